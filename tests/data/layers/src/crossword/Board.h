#pragma once
#include "engine/Node.h"
#include "quiz/Quiz.h"

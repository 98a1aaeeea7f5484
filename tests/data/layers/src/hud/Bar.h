#pragma once
#include <SDL2/SDL.h>

#include "platform/sdl/Window.h"
#include "quiz/Quiz.h"

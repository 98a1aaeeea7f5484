#pragma once
#include "hud/Bar.h"

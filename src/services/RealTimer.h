#pragma once
#include "engine/Time.h"

namespace Quillhaven {

// Real (unscaled) seconds since it was made; time in the background counts too.
class RealTimer {
public:
    RealTimer() : startTime(static_cast<float>(Engine::Time::realtimeSinceStartup)) {}
    float GetElapsedTime() const { return static_cast<float>(Engine::Time::realtimeSinceStartup) - startTime; }
    float startTime;
};

}  // namespace Quillhaven

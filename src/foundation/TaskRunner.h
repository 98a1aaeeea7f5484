#pragma once
#include <functional>

#include "engine/Task.h"
#include "foundation/MonoSingleton.h"

namespace Quillhaven {

// The one host for timed sequences that must outlive the screen or popup that started them.
class TaskRunner : public MonoSingleton<TaskRunner> {
public:
    // Runs the sequence on the runner, so hiding its starter does not stop it.
    static Engine::TaskHandle StartStaticTask(Engine::Task sequence);
    // Calls action (if set) after delay seconds of game time, from the frame loop.
    static Engine::TaskHandle RunAfterDelay(float delay, std::function<void()> action);
};

}  // namespace Quillhaven

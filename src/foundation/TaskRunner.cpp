#include "foundation/TaskRunner.h"

#include "engine/Scene.h"

namespace Quillhaven {

namespace {
Engine::Task DelayedCall(float delay, std::function<void()> action) {
    co_await Engine::WaitSeconds(delay);
    if (action) action();
}
}  // namespace

Engine::TaskHandle TaskRunner::StartStaticTask(Engine::Task sequence) {
    if (TaskRunner* runner = Instance()) return runner->StartTask(std::move(sequence));
    // No runner while the app shuts down: the scene's own scheduler still finishes the work.
    return Engine::Scene::Current().Tasks().Start(std::move(sequence));
}

Engine::TaskHandle TaskRunner::RunAfterDelay(float delay, std::function<void()> action) {
    return StartStaticTask(DelayedCall(delay, std::move(action)));
}

}  // namespace Quillhaven

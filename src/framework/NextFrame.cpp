/*
 * Starts a task on the current scene's task list that waits one frame and then runs the given
 * action.
 */
#include "framework/NextFrame.h"

#include "engine/Scene.h"
#include "engine/Task.h"

namespace Quillhaven {

namespace {
Engine::Task RunNextFrame(std::weak_ptr<bool> alive, std::function<void()> action) {
    co_await Engine::WaitFrame();
    // Checked after the wait, so an owner that died meanwhile is noticed.
    auto flag = alive.lock();
    if (flag && *flag) action();
}
}  // namespace

void CallNextFrame(std::weak_ptr<bool> alive, std::function<void()> action) {
    Engine::Scene::Current().Tasks().Start(RunNextFrame(std::move(alive), std::move(action)));
}

}  // namespace Quillhaven

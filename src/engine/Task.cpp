/*
 * Drives coroutines across frames: Start runs a task up to its first wait, the awaiters store that
 * wait in the shared TaskState, and Tick polls it and resumes the leaf coroutine it names. A child
 * awaited inline shares its parent's state, so one state carries one wait however deep the
 * nesting. Both Start and Tick go through Resume, which hands a completed root to Finish. Stopping
 * a handle or a component only marks the task, and its coroutine frame is freed later, in the last
 * loop of Tick.
 */
#include "engine/Task.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace Engine {

long TaskCurrentFrame() { return Time::frameCount; }
double TaskCurrentTime() { return Time::time; }
double TaskCurrentRealTime() { return Time::realtimeSinceStartup; }

// A child hands control straight to its waiting parent within the same Resume. A root has no
// parent, so control falls back to Resume, which then sees done().
std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.root) p.root->wait = {};
    return std::noop_coroutine();
}

void TaskHandle::Stop() {
    // Only a flag, so a task may stop itself without destroying the frame it is running in.
    if (state && !state->done) state->cancelled = true;
}

TaskScheduler::~TaskScheduler() { StopAll(); }

TaskHandle TaskScheduler::Start(Task task, std::weak_ptr<int> scope, bool hosted) {
    if (!task.Valid()) return {};
    auto state = std::make_shared<TaskState>();
    state->rootHandle = task.Release();
    state->rootHandle.promise().root = state;
    state->scope = std::move(scope);
    state->hosted = hosted;
    // A task that ends before its first wait is already done when Start returns, but stays listed
    // until the next Tick.
    running.push_back(state);
    Resume(state, state->rootHandle);
    return TaskHandle(state);
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& s, std::coroutine_handle<> h) {
    // Cleared before resuming because the coroutine may store its next wait during the call. The
    // handle is a copy, so clearing the wait it came from does no harm.
    s->wait = {};
    h.resume();
    if (s->rootHandle.done()) Finish(s);
}

void TaskScheduler::Finish(const std::shared_ptr<TaskState>& s) {
    if (s->done) return;
    if (s->rootHandle) {
        if (std::exception_ptr error = s->rootHandle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(std::string("A task ended with an error: ") + e.what());
            } catch (...) {
                Log::Error("A task ended with an unknown error");
            }
        }
        s->rootHandle.promise().root.reset();
        s->rootHandle.destroy();
        s->rootHandle = {};
    }
    s->done = true;
}

void TaskScheduler::Tick() {
    // A resumed task may start others and grow the list, so the loop walks a copy. New tasks are
    // first polled on the next Tick.
    auto snapshot = running;
    for (auto& s : snapshot) {
        if (s->done) continue;
        // The hosted flag is needed because a global task's empty scope also counts as expired.
        if (s->hosted && s->scope.expired()) s->cancelled = true;
        if (s->cancelled) continue;
        const TaskWait& w = s->wait;
        bool ready = false;
        switch (w.kind) {
            case TaskWait::Kind::None:
                ready = false;
                break;
            case TaskWait::Kind::Frame:
                // Strictly greater: a wait stored in frame 10 ends in frame 11, never in the same
                // frame.
                ready = Time::frameCount > w.frame;
                break;
            case TaskWait::Kind::Seconds:
                ready = Time::time >= w.until;
                break;
            case TaskWait::Kind::RealSeconds:
                ready = Time::realtimeSinceStartup >= w.until;
                break;
            case TaskWait::Kind::Until:
                ready = w.predicate && w.predicate();
                break;
        }
        if (ready && w.leaf) Resume(s, w.leaf);
    }
    // Drop finished tasks and free the frames of stopped ones (never while they run).
    for (auto& s : running) {
        // Checked again because a task resumed above may have stopped itself or another one.
        if (!s->done && (s->cancelled || (s->hosted && s->scope.expired()))) {
            s->cancelled = true;
            if (s->rootHandle) {
                s->rootHandle.promise().root.reset();
                s->rootHandle.destroy();
                s->rootHandle = {};
            }
            s->done = true;
        }
    }
    running.erase(std::remove_if(running.begin(), running.end(), [](auto& s) { return s->done; }), running.end());
}

void TaskScheduler::StopAll() {
    auto all = std::move(running);
    running.clear();
    for (auto& s : all) {
        if (s->rootHandle) {
            s->rootHandle.promise().root.reset();
            s->rootHandle.destroy();
            s->rootHandle = {};
        }
        s->cancelled = true;
        s->done = true;
    }
}

TaskHandle Component::StartTask(Task task) {
    if (!attachedNode || !attachedNode->ActiveInHierarchy()) {
        Log::Warning("A task cannot start on an inactive node: " + (attachedNode ? attachedNode->Path() : std::string("(none)")));
        return {};
    }
    // One scope serves all tasks of the component until StopAllTasks drops it; the next start
    // makes a new one, so later tasks are unaffected.
    if (!taskScope) taskScope = std::make_shared<int>(0);
    return Scene::Current().Tasks().Start(std::move(task), taskScope, true);
}

void Component::StopAllTasks() { taskScope.reset(); }

}  // namespace Engine

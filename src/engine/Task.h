#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Tasks: coroutines that run across frames, resumed by the frame loop after the per-frame step.
//
//   Task Blink(Image* img) {
//       co_await WaitSeconds(0.5f);      // game time
//       co_await WaitFrame();            // the next frame
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherTask();            // runs another task inline and waits for it
//       co_await someHandle;             // waits for a task started elsewhere
//   }
//
// Starting a task runs it at once up to its first wait, like the engine the game was designed on.

struct TaskState;

class Task {
public:
    struct promise_type {
        std::shared_ptr<TaskState> root;       // the running task this frame belongs to
        std::coroutine_handle<> continuation;  // the awaiting parent, when run inline
        std::exception_ptr error;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    ~Task() { Reset(); }
    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a Task runs it inline as a child of the awaiting task.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().root = parent.promise().root;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle}; }
    Awaiter operator co_await() & noexcept { return Awaiter{handle}; }

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// What a running task waits for.
struct TaskWait {
    enum class Kind { None, Frame, Seconds, RealSeconds, Until } kind = Kind::None;
    double until = 0;  // time to reach for Seconds / RealSeconds
    long frame = 0;    // frame to pass for Frame
    std::function<bool()> predicate;
    std::coroutine_handle<> leaf;  // the coroutine to resume
};

struct TaskState {
    Task::Handle rootHandle;
    TaskWait wait;
    bool done = false;
    bool cancelled = false;
    std::weak_ptr<int> scope;  // empty = global; expired scope = the host stopped
    bool hosted = false;
};

// A handle to a started task: ask whether it finished, stop it, or co_await it from another task.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<TaskState> s) : state(std::move(s)) {}
    bool IsDone() const { return !state || state->done; }
    bool IsRunning() const { return state && !state->done; }
    void Stop();
    bool operator==(const TaskHandle& o) const { return state == o.state; }

    struct Awaiter;
    Awaiter operator co_await() const;

    std::shared_ptr<TaskState> state;
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

struct WaitSecondsRealtime {
    float seconds;
    explicit WaitSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

struct TaskHandle::Awaiter {
    std::shared_ptr<TaskState> other;
    bool await_ready() const noexcept { return !other || other->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};
inline TaskHandle::Awaiter TaskHandle::operator co_await() const { return Awaiter{state}; }

// Runs and resumes tasks; one per scene. Tasks started with no host run until they end.
class TaskScheduler {
public:
    ~TaskScheduler();
    TaskHandle Start(Task task, std::weak_ptr<int> scope = {}, bool hosted = false);
    // Resumes every task whose wait is over (called by the frame loop once per frame).
    void Tick();
    void StopAll();
    std::size_t RunningCount() const { return running.size(); }

    static void SetWait(TaskState& state, TaskWait wait);

private:
    void Resume(const std::shared_ptr<TaskState>& s, std::coroutine_handle<> h);
    void Finish(const std::shared_ptr<TaskState>& s);
    std::vector<std::shared_ptr<TaskState>> running;
};

// --- inline parts of the awaiters

inline void TaskScheduler::SetWait(TaskState& state, TaskWait wait) { state.wait = std::move(wait); }

long TaskCurrentFrame();
double TaskCurrentTime();
double TaskCurrentRealTime();

// Parks a suspended coroutine on its running task until the wait is over.
template <class P>
void Park(std::coroutine_handle<P> h, TaskWait w) {
    w.leaf = h;
    TaskScheduler::SetWait(*h.promise().root, std::move(w));
}

template <class P>
void WaitFrame::await_suspend(std::coroutine_handle<P> h) {
    Park(h, {TaskWait::Kind::Frame, 0, TaskCurrentFrame(), {}, {}});
}
template <class P>
void WaitSeconds::await_suspend(std::coroutine_handle<P> h) {
    Park(h, {TaskWait::Kind::Seconds, TaskCurrentTime() + seconds, 0, {}, {}});
}
template <class P>
void WaitSecondsRealtime::await_suspend(std::coroutine_handle<P> h) {
    Park(h, {TaskWait::Kind::RealSeconds, TaskCurrentRealTime() + seconds, 0, {}, {}});
}
template <class P>
void WaitUntil::await_suspend(std::coroutine_handle<P> h) {
    Park(h, {TaskWait::Kind::Until, 0, 0, predicate, {}});
}
template <class P>
void WaitWhile::await_suspend(std::coroutine_handle<P> h) {
    Park(h, {TaskWait::Kind::Until, 0, 0, [p = predicate] { return !p(); }, {}});
}
template <class P>
void TaskHandle::Awaiter::await_suspend(std::coroutine_handle<P> h) {
    Park(h, {TaskWait::Kind::Until, 0, 0, [o = other] { return o->done; }, {}});
}

}  // namespace Engine

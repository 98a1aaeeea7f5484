/*
 * Checks on which frame a waiting coroutine task continues and what ends it early. A task runs at
 * once up to its first wait, and later steps of the harness resume it. Tasks started through a
 * component stop when its node is deactivated, while tasks started on the scene carry on. The last
 * case checks that the offline sign-in answers on a later frame.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/PhoneToolkit.h"
#include "engine/Task.h"
#include "engine/Time.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {
Task Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await WaitSeconds(0.5f);
    log.push_back("child end");
}
// The log and the flag are held by reference across waits, so the caller's variables must outlive
// the task.
Task Parent(std::vector<std::string>& log, bool& flag) {
    log.push_back("start");
    co_await WaitFrame();
    log.push_back("frame");
    co_await Child(log);
    log.push_back("after child");
    co_await WaitUntil([&] { return flag; });
    log.push_back("flag");
}
struct Host : Component {};
Task Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await WaitFrame();
    }
}
Task Waiter(TaskHandle other, bool& done) {
    co_await other;
    done = true;
}
}  // namespace

TEST(Tasks, WaitsResumeAtTheRightFrames) {
    Harness h;
    std::vector<std::string> log;
    bool flag = false;
    TaskHandle t = Scene::Current().Tasks().Start(Parent(log, flag));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs to its first wait at once
    h.Step();
    // The frame wait ends and the awaited child starts within the same step.
    EXPECT_EQ(log.back(), "child start");
    h.StepSeconds(0.45f);
    EXPECT_EQ(log.back(), "child start");
    // 0.45 s and then 0.1 s bracket the child's 0.5 s wait: it is still waiting after the first
    // and over after the second. The parent continues in the frame in which the child ends.
    h.StepSeconds(0.1f);
    EXPECT_EQ(log.back(), "after child");
    h.Step(5);
    EXPECT_TRUE(t.IsRunning());
    flag = true;
    h.Step();
    EXPECT_EQ(log.back(), "flag");
    EXPECT_TRUE(t.IsDone());
}

TEST(Tasks, HostedTasksStopWithTheirHostAndOthersCanAwaitThem) {
    Harness h;
    Node* n = Scene::Current().CreateRoot("Host");
    auto* host = n->AddComponent<Host>();
    int ticks = 0;
    TaskHandle t = host->StartTask(Forever(ticks));
    bool done = false;
    Scene::Current().Tasks().Start(Waiter(t, done));
    h.Step(3);
    // One tick when the task starts, then one for each of the three steps.
    EXPECT_EQ(ticks, 4);
    n->SetActive(false);  // deactivating the host stops its tasks
    h.Step(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(t.IsDone());
    h.Step();
    // The waiter was started on the scene, so it survives the deactivation, and a stopped task
    // counts as finished for whoever awaits it.
    EXPECT_TRUE(done);
    // A task cannot start on an inactive host.
    EXPECT_TRUE(host->StartTask(Forever(ticks)).IsDone());
    EXPECT_TRUE(h.Logged("inactive"));
}

TEST(Tasks, OfflineSignInAnswersOnALaterFrameEvenWhenOtherServicesWereInstalledMeanwhile) {
    Harness h;
    int failed = 0;
    Platform::GameServices().onUserLoginFailed.Add([&] { ++failed; });
    Platform::GameServices().Initialize();
    EXPECT_EQ(failed, 0);
    // The answer is still pending here, so it has to reach the listener even though the services
    // that owe it have been replaced.
    Platform::SetGameServices(nullptr);  // the program installs its own; the offline one is let go
    h.Step(2);
    EXPECT_EQ(failed, 1);
}

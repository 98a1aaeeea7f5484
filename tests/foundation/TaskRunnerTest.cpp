/*
 * Checks work that runs outside the caller: delayed actions and tasks hosted by the TaskRunner
 * singleton. Each test schedules something, steps frames through the harness and compares
 * counters, since nothing may run before a frame does.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "foundation/TaskRunner.h"
#include "harness/Harness.h"

using namespace Engine;
using namespace Engine::Testing;
using Quillhaven::TaskRunner;

TEST(TaskRunner, RunAfterDelayCallsOnceAfterTheGameTime) {
    Harness h;
    int calls = 0;
    TaskRunner::RunAfterDelay(0.5f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);  // never inside the call
    h.StepSeconds(0.45f);
    EXPECT_EQ(calls, 0);
    // The total is now 0.55 s, just past the delay of 0.5 s.
    h.StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
    h.StepSeconds(2);
    EXPECT_EQ(calls, 1);
}

TEST(TaskRunner, DelayFollowsGameTimeNotRealTime) {
    Harness h;
    int calls = 0;
    Time::timeScale = 0.5f;
    TaskRunner::RunAfterDelay(0.5f, [&] { ++calls; });
    // At half speed 0.9 s of real time is 0.45 s of game time; the next 0.2 s brings it to 0.55 s.
    h.StepSeconds(0.9f);
    EXPECT_EQ(calls, 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    Time::timeScale = 1;
}

TEST(TaskRunner, ZeroDelayAndNoActionAreFine) {
    Harness h;
    int calls = 0;
    TaskRunner::RunAfterDelay(0, [&] { ++calls; });
    TaskRunner::RunAfterDelay(0, nullptr);
    EXPECT_EQ(calls, 0);
    h.Step();
    EXPECT_EQ(calls, 1);
}

namespace {
Task Counting(int& steps) {
    for (;;) {
        ++steps;
        co_await WaitFrame();
    }
}
}  // namespace

TEST(TaskRunner, StaticTaskOutlivesTheHiddenStarter) {
    Harness h;
    Node* screen = Scene::Current().CreateRoot("Screen");
    int hosted = 0, onRunner = 0;
    screen->AddComponent<Component>()->StartTask(Counting(hosted));
    TaskRunner::StartStaticTask(Counting(onRunner));
    h.Step(3);
    screen->SetActive(false);
    int hostedBefore = hosted, runnerBefore = onRunner;
    h.Step(3);
    EXPECT_EQ(hosted, hostedBefore);
    // One step per frame, so three frames add exactly 3, while the task on the hidden screen
    // stands still.
    EXPECT_EQ(onRunner, runnerBefore + 3);
    ASSERT_NE(TaskRunner::Instance(), nullptr);
    EXPECT_EQ(TaskRunner::Instance()->GetNode()->Name(), "Quillhaven::TaskRunner");
}

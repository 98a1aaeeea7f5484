/*
 * Runs tweens and sequences on a stepped harness clock and checks the floats, node properties and
 * callback logs they leave behind. Starting a tween only changes its state: the first movement and
 * the start callback come with a later step, so most checks follow h.Step or h.StepSeconds.
 * Complete and Rewind are the exceptions, and their values are read straight after the call.
 * Values in mid-flight are compared with a tolerance because a frame rarely lands on the exact
 * moment, while end values are compared exactly or almost so.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/TweenShortcuts.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {
// The getter and setter capture this, so a Box must stay at its address for as long as its tween
// runs. Linear easing makes the value equal to the share of time passed: 0.25 s of a 0.5 s tween
// to 1 gives 0.5.
struct Box {
    float v = 0;
    Tween Make(float to, float dur) {
        return Tweens::To<float>([this] { return v; }, [this](float x) { v = x; }, to, dur).SetEase(Ease::Linear);
    }
};
}  // namespace

TEST(Tweens, ForwardBackwardRewindCallbackAndCompleteJump) {
    Harness h;
    Box b;
    std::vector<std::string> calls;
    // Without auto kill the handle stays usable after the end, which the backward and repeated
    // plays below depend on.
    Tween t = b.Make(1, 0.5f).SetAutoKill(false).Pause();
    t.OnComplete([&] { calls.push_back("complete"); }).OnRewind([&] { calls.push_back("rewind"); });
    h.StepSeconds(1);
    EXPECT_EQ(b.v, 0);  // paused: nothing moves

    t.PlayForward();
    EXPECT_TRUE(calls.empty());  // nothing runs inside the call that started it
    h.StepSeconds(0.25f);
    EXPECT_NEAR(b.v, 0.5f, 0.02f);
    // 0.25 + 0.3 = 0.55 s is past the 0.5 s length, so the value must be clamped to exactly 1.
    h.StepSeconds(0.3f);
    EXPECT_EQ(b.v, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete"}));
    EXPECT_TRUE(t.IsActive());  // kept after finishing

    t.PlayBackwards();
    h.StepSeconds(0.6f);
    EXPECT_EQ(b.v, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "rewind"}));

    // Start values are read once: playing forward again goes 0 -> 1 even if the value was changed.
    t.PlayForward();
    h.Step();
    // Complete jumps to the end with no further step. The log ended in "rewind" before, so a last
    // entry of "complete" proves that the callback ran again inside this call.
    t.Complete();
    EXPECT_EQ(b.v, 1);
    EXPECT_EQ(calls.back(), "complete");
}

TEST(Tweens, TurnedBackAndForwardInOneFrameCompletesAgain) {
    Harness h;
    Box b;
    int completes = 0;
    Tween t = b.Make(1, 0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
    h.StepSeconds(0.6f);
    ASSERT_EQ(completes, 1);
    t.PlayBackwards();
    // No step runs between the two turns, so the value never leaves 1. The tween must still count
    // as playing and report one more completion on the next step.
    t.PlayForward();
    EXPECT_TRUE(t.IsPlaying());
    h.Step();
    EXPECT_EQ(b.v, 1);
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(t.IsPlaying());
}

TEST(Tweens, DelayKillAndAutoRelease) {
    Harness h;
    Box b;
    bool completed = false, killed = false;
    Tween t = b.Make(10, 0.5f).SetDelay(0.5f).OnComplete([&] { completed = true; });
    // 0.45 s is inside the 0.5 s delay. The next step reaches 0.75 s, a quarter second into the
    // movement, and the last one 1.25 s, past the end at 1 s.
    h.StepSeconds(0.45f);
    EXPECT_EQ(b.v, 0);
    h.StepSeconds(0.3f);
    EXPECT_GT(b.v, 0);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());  // released once finished by default

    Box c;
    // The completion callback clears a flag that the first tween left true, so the flag is still
    // true later only if this callback never ran.
    Tween k = c.Make(10, 1).OnKill([&] { killed = true; }).OnComplete([&] { completed = false; });
    h.StepSeconds(0.5f);
    k.Kill();
    // Taken after the kill, so any later write by the tween would show up as a difference.
    float at = c.v;
    h.StepSeconds(1);
    EXPECT_TRUE(killed);
    EXPECT_TRUE(completed);  // the kill did not complete it
    EXPECT_EQ(c.v, at);
}

TEST(Tweens, SequenceJoinRunsTogetherAppendRunsAfterIntervalWaits) {
    Harness h;
    Box a, b, c;
    std::vector<std::string> order;
    Sequence s = Tweens::NewSequence();
    // The timeline is a and b from 0 to 0.5 s, the wait until 1 s, then c until 1.5 s. The closing
    // callback adds no length.
    s.Append(a.Make(1, 0.5f).OnStart([&] { order.push_back("a"); }));
    s.Join(b.Make(1, 0.5f).OnStart([&] { order.push_back("b"); }));
    s.AppendInterval(0.5f);
    s.Append(c.Make(1, 0.5f).OnStart([&] { order.push_back("c"); }));
    s.AppendCallback([&] { order.push_back("end"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    h.StepSeconds(0.25f);
    EXPECT_NEAR(a.v, b.v, 1e-6);
    EXPECT_GT(a.v, 0);
    h.StepSeconds(0.5f);
    EXPECT_EQ(a.v, 1);
    EXPECT_EQ(c.v, 0);  // still in the interval
    // The total is now 1.55 s, just past the end, so c has finished and the closing callback has
    // run.
    h.StepSeconds(0.8f);
    EXPECT_EQ(c.v, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "end"}));

    // A join after an interval starts with the interval, not with the tween before it.
    Box d, e;
    Sequence j = Tweens::NewSequence();
    // d fills 0 to 0.5 s and the interval 0.5 to 1 s. e joins at 0.5 s and ends at 0.75 s, so the
    // length stays 1. At 0.3 s e has not started, and at 0.6 s it is moving.
    j.Append(d.Make(1, 0.5f)).AppendInterval(0.5f).Join(e.Make(1, 0.25f));
    EXPECT_FLOAT_EQ(j.Duration(), 1.f);
    h.StepSeconds(0.3f);
    EXPECT_EQ(e.v, 0);
    h.StepSeconds(0.3f);
    EXPECT_GT(e.v, 0);
}

TEST(Tweens, BoundTweenDiesWithItsNodeMidFlight) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* n = MakeRect(canvas, "N", {10, 10});
    bool completed = false;
    Tween t = Tweens::DOAnchorPos(n, {100, 0}, 1).SetLink(n).OnComplete([&] { completed = true; });
    h.StepSeconds(0.5f);
    n->Destroy();
    h.StepSeconds(1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
    // The dead tween must also leave the scene's list, not merely stop moving.
    EXPECT_EQ(Scene::Current().Tweens().ActiveCount(), 0u);
}

TEST(Tweens, EasingAndCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The expected values follow from the formulas: OutQuad at 0.5 is 1 - 0.5² = 0.75, InOutQuad
    // at 0.25 is 2 · 0.25² = 0.125. The two InOutQuart cases cover both halves of the curve: 8 ·
    // 0.25⁴ = 0.03125, and 1 minus that.
    for (auto c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::InOutQuad, 0.25f, 0.125f},
                   Case{Ease::InOutQuart, 0.25f, 0.03125f}, Case{Ease::InOutQuart, 0.75f, 0.96875f}}) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease);
    }
    AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 1, 1e-6);
    // With flat tangents at both keys the curve is symmetric between them, so halfway in time is
    // halfway in value. Time 2 lies past the last key and gives that key's value, 0.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.5f, 1e-6);
    EXPECT_EQ(curve.Evaluate(2), 0);
}

TEST(Tweens, VanishStyleSequenceRewindsToItsStartAndReplays) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* n = MakeRect(canvas, "Button", {80, 80});
    auto* img = n->AddComponent<Image>();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::DOScale(n, 0.3f, 0.5f)).Join(Tweens::DOFade(img, 0, 0.5f));
    s.SetAutoKill(false).SetLink(n).Pause();
    // Rewinding a sequence that has never played must not spoil its start values: the play that
    // follows still has to run from scale 1 and alpha 1.
    s.Rewind();
    s.PlayForward();
    h.StepSeconds(0.6f);
    EXPECT_NEAR(n->localScale.x, 0.3f, 1e-5);
    EXPECT_NEAR(img->color.a, 0, 1e-5);
    s.Rewind();
    EXPECT_NEAR(n->localScale.x, 1, 1e-5);
    EXPECT_NEAR(img->color.a, 1, 1e-5);
    s.PlayForward();
    h.StepSeconds(0.25f);
    EXPECT_GT(n->localScale.x, 0.3f);
    EXPECT_LT(n->localScale.x, 1.f);
}

TEST(Tweens, StartCallbackWaitsForTheFirstFrameWhateverStartedIt) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> start;
    };
    // Each case starts a paused tween at position 0 in a different way. The count must be 0 right
    // after the call and 1 after a single step.
    for (const auto& c : {Case{"restart", [](Tween& t) { t.Restart(); }},
                          Case{"rewind then play",
                               [](Tween& t) {
                                   t.Rewind();
                                   t.Play();
                               }},
                          Case{"goto and play", [](Tween& t) { t.Goto(0, true); }}}) {
        Harness h;
        Box b;
        int starts = 0;
        Tween t = b.Make(1, 0.5f).SetAutoKill(false).Pause().OnStart([&] { ++starts; });
        c.start(t);
        EXPECT_EQ(starts, 0) << c.name;
        h.Step();
        EXPECT_EQ(starts, 1) << c.name;
    }
}

TEST(Tweens, YoyoLoopsComeBackForTweensAndSequences) {
    for (bool inSequence : {false, true}) {
        Harness h;
        Box b;
        Tween t = b.Make(1, 0.5f);
        if (inSequence) {
            Sequence s = Tweens::NewSequence();
            s.Append(t);
            // From here t is the sequence, so the loops below are set on the whole sequence and
            // not on the tween inside it.
            t = s;
        }
        t.SetLoops(2, LoopType::Yoyo);
        // One pass takes 0.5 s, so 0.75 s is halfway back, at 0.5. At 1.05 s both loops are over
        // and an even number of yoyo loops ends at the start value.
        h.StepSeconds(0.75f);
        EXPECT_NEAR(b.v, 0.5f, 0.02f) << inSequence;
        h.StepSeconds(0.3f);
        EXPECT_EQ(b.v, 0) << inSequence;
    }
    // The way back mirrors the ease in time, as playing backwards does.
    Harness h;
    Box b;
    b.Make(1, 0.5f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
    // 0.625 s is a quarter of the way back, so the ease is read at 1 - 0.25 = 0.75 and gives
    // 0.9375. Easing the return afresh would give 1 - 0.4375 = 0.5625 instead.
    h.StepSeconds(0.625f);
    EXPECT_NEAR(b.v, EaseValue(Ease::OutQuad, 0.75f), 0.02f);
}

TEST(Tweens, CallbackMayReplaceItselfWhileRunning) {
    Harness h;
    Box b;
    std::vector<std::string> calls;
    Tween t = b.Make(1, 0.1f).SetAutoKill(false);
    // A capture too long for the small-string buffer: reading it after its own replacement
    // would read freed memory.
    std::string tag = "the first completion callback of this tween";
    t.OnComplete([&t, &calls, tag] {
        t.OnComplete([&calls] { calls.push_back("second"); });
        calls.push_back(tag);
    });
    t.OnRewind([&t, &calls, tag] {
        // Replacing a callback with nullptr from inside itself clears it, and the captured tag
        // must still be readable on the next line.
        t.OnRewind(nullptr);
        calls.push_back(tag + " rewind");
    });
    h.StepSeconds(0.2f);
    t.PlayBackwards();
    h.StepSeconds(0.2f);
    // This second completion runs the replacement, which logs "second" instead of the tag.
    t.Restart();
    h.StepSeconds(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{tag, tag + " rewind", "second"}));
}

// Every value kind takes both options: relative (the end is the start plus the given value) and
// from (the given value is where it starts, the current one where it ends). Colours were missed.
TEST(Tweens, EveryValueKindTakesRelativeAndFrom) {
    Harness h;
    // The tweens write to a local of this lambda, so each one has to finish, and be released,
    // before the call returns. The 0.3 s steps outlast the 0.2 s tweens. The inputs are whole
    // numbers, halves and quarters, whose sums are exact in float, so the results can be compared
    // with equality.
    auto check = [&h]<class T>(T start, T by, T sum) {
        T value = start;
        Tweens::To<T>([&value] { return value; }, [&value](T v) { value = v; }, by, 0.2f).SetRelative();
        h.StepSeconds(0.3f);
        EXPECT_EQ(value, sum) << "relative";

        value = start;
        Tweens::To<T>([&value] { return value; }, [&value](T v) { value = v; }, by, 0.2f).From().SetEase(Ease::Linear);
        h.Step();
        EXPECT_NE(value, start) << "from: starts at the given value";
        h.StepSeconds(0.3f);
        EXPECT_EQ(value, start) << "from: ends where it was";
    };
    check(1.5f, 2.f, 3.5f);
    check(Vector2{1, 2}, Vector2{10, 20}, Vector2{11, 22});
    check(Vector3{1, 2, 3}, Vector3{1, 1, 1}, Vector3{2, 3, 4});
    check(Color(0.25f, 0.5f, 0, 0.5f), Color(0.5f, 0.25f, 0.5f, 0.25f), Color(0.75f, 0.75f, 0.5f, 0.75f));
}

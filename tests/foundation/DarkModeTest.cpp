/*
 * Checks the global dark mode switch, the sprite pair that reads it and the components that follow
 * it. Every assignment raises the change event, and active components subscribe to that event. A
 * component also applies the current mode when it is activated, unless it has recorded that it
 * already shows it. The switch outlives a single test, so the fixture turns it off before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene.h"
#include "foundation/DarkMode.h"
#include "harness/Harness.h"

using namespace Engine;
using namespace Quillhaven;

namespace {

// Records its calls; `remembers` says whether it keeps the applied mode like the ready-made ones.
class Recorder : public DarkModeComponent {
public:
    bool remembers = true;
    std::vector<bool> calls;
    void DarkModeChanged(bool d) override {
        calls.push_back(d);
        if (remembers) darkMode = d;
    }
};

class DarkModeTest : public ::testing::Test {
protected:
    void SetUp() override { DarkMode::SetUseDarkMode(false); }
    void TearDown() override { DarkMode::SetUseDarkMode(false); }
    // The node is inactive while the component is added and set up, because activation already
    // makes the first call and remembers must be in place by then.
    Recorder* Make(bool remembers) {
        Node* n = Scene::Current().CreateRoot("Element");
        n->SetActive(false);
        auto* r = n->AddComponent<Recorder>();
        r->remembers = remembers;
        n->SetActive(true);
        return r;
    }
    Engine::Testing::Harness h;
};

}  // namespace

TEST_F(DarkModeTest, EveryAssignmentRaisesAlsoWithTheSameValue) {
    std::vector<bool> seen;
    // Only the address of token matters: it is the key under which the handler is added and
    // removed.
    int token = 0;
    DarkMode::DrakModeChangeAction.Add(&token, [&](bool v) { seen.push_back(v); });
    DarkMode::SetUseDarkMode(true);
    DarkMode::SetUseDarkMode(true);
    DarkMode::SetUseDarkMode(false);
    // The handler writes to a local vector, and TearDown raises the event once more, so it must be
    // removed before the test body ends.
    DarkMode::DrakModeChangeAction.Remove(&token);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST_F(DarkModeTest, SpritePairFollowsTheSwitchAtEachCall) {
    auto dark = std::make_shared<Sprite>(), light = std::make_shared<Sprite>();
    DarkModeSprite pair{dark, light};
    EXPECT_EQ(pair.ActiveModeSprite(), light);
    DarkMode::SetUseDarkMode(true);
    EXPECT_EQ(pair.ActiveModeSprite(), dark);
}

TEST_F(DarkModeTest, ComponentAppliesOnActivationAndFollowsWhileActive) {
    Recorder* r = Make(true);
    EXPECT_EQ(r->calls, std::vector<bool>{false});
    DarkMode::SetUseDarkMode(true);
    DarkMode::SetUseDarkMode(true);  // same value: applied again
    EXPECT_EQ(r->calls, (std::vector<bool>{false, true, true}));

    r->GetNode()->SetActive(false);
    DarkMode::SetUseDarkMode(false);
    DarkMode::SetUseDarkMode(true);
    // Two assignments while the node is inactive add no call.
    EXPECT_EQ(r->calls.size(), 3u);
    r->GetNode()->SetActive(true);  // already shows dark: nothing to apply
    EXPECT_EQ(r->calls.size(), 3u);
    r->GetNode()->SetActive(false);
    DarkMode::SetUseDarkMode(false);
    r->GetNode()->SetActive(true);  // only the final mode
    EXPECT_EQ(r->calls, (std::vector<bool>{false, true, true, false}));
}

TEST_F(DarkModeTest, ComponentThatDoesNotRecordIsCalledOnEveryActivation) {
    Recorder* r = Make(false);
    r->GetNode()->SetActive(false);
    r->GetNode()->SetActive(true);
    // With no recorded mode there is nothing to compare against, so the same value is applied
    // again.
    EXPECT_EQ(r->calls, (std::vector<bool>{false, false}));
    EXPECT_FALSE(r->darkMode.has_value());
}

TEST_F(DarkModeTest, DestroyedComponentIsNoLongerCalled) {
    Recorder* r = Make(true);
    EXPECT_EQ(DarkMode::DrakModeChangeAction.Count(), 1u);
    r->GetNode()->Destroy();
    // The step lets the destruction run its course before the subscriptions are counted.
    h.Step();
    EXPECT_EQ(DarkMode::DrakModeChangeAction.Count(), 0u);
    DarkMode::SetUseDarkMode(true);  // would touch freed memory otherwise (sanitizer build)
}

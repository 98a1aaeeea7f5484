/*
 * Feeds made-up pointer events into the input system and checks the swipe detectors, the pointer
 * helpers and the press checker. Both swipers run through the same table of cases, so they have to
 * agree on direction and threshold. Their actions append to one string, which the tests compare
 * after each gesture. Input is read frame by frame, so a gesture is spread over several steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "foundation/PressChecker.h"
#include "foundation/Swiper.h"
#include "foundation/UpdateSwiper.h"
#include "foundation/Utility.h"
#include "harness/Harness.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;

namespace {

struct SwipeCase {
    const char* what;
    float fromX, toX;
    const char* expected;  // "left", "right" or ""
};
// variation 100: press x - release x >= 100 is a right swipe, <= -100 a left one.
const SwipeCase SWIPES[] = {
    {"finger right to left", 400, 250, "right"},
    {"finger left to right", 150, 300, "left"},
    {"exactly the variation", 300, 200, "right"},
    {"exactly minus the variation", 200, 300, "left"},
    {"too short", 300, 201, ""},
    {"no movement", 300, 300, ""},
};

class SwipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        area = MakeRect(canvas, "Area", REFERENCE_SIZE);
        area->AddComponent<Image>();
    }
    // The popup check is static and one test gives it a lambda that refers to a local variable, so
    // it must not survive into the next test.
    void TearDown() override { UpdateSwiper::isAnyPopupOpen = nullptr; }
    // Each phase gets its own step, so press, move and release are seen in separate frames. The
    // height stays at 500 and only x decides the result.
    void Swipe(float fromX, float toX) {
        Input::PointerDown({fromX, 500});
        h.Step();
        Input::PointerMove({(fromX + toX) / 2, 500});
        h.Step();
        Input::PointerUp({toX, 500});
        h.Step();
    }
    template <class S>
    void Wire(S* s) {
        // Appending instead of assigning makes a swipe that fires twice visible, as "leftleft".
        s->leftSwipeAction = [this] { got += "left"; };
        s->rightSwipeAction = [this] { got += "right"; };
    }
    Harness h;
    Node* canvas = nullptr;
    Node* area = nullptr;
    std::string got;
};

}  // namespace

TEST_F(SwipeTest, SwiperDirections) {
    Wire(area->AddComponent<Swiper>());
    // One swiper serves all cases in turn, so state left over from one gesture would show in the
    // next. The "too short" case moves 99, one less than the limit.
    for (const auto& c : SWIPES) {
        SCOPED_TRACE(c.what);
        got.clear();
        Swipe(c.fromX, c.toX);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(SwipeTest, UpdateSwiperDirections) {
    // This swiper sits on a node of its own outside the canvas, so it has to follow the pointer
    // wherever it is pressed.
    Wire(Scene::Current().CreateRoot("Pager")->AddComponent<UpdateSwiper>());
    for (const auto& c : SWIPES) {
        SCOPED_TRACE(c.what);
        got.clear();
        Swipe(c.fromX, c.toX);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(SwipeTest, UpdateSwiperIgnoresAReleaseWhosePressItDidNotSee) {
    // The tap that opens a page is pressed before the page's swiper is active.
    Input::PointerDown({288, 500});
    h.Step();
    Node* pager = Scene::Current().CreateRoot("Pager");
    Wire(pager->AddComponent<UpdateSwiper>());
    // If the unseen press counted as x = 0, then 0 - 288 would be beyond -100 and pass for a left
    // swipe. The full gesture afterwards shows that the swiper still works.
    Input::PointerUp({288, 500});
    h.Step();
    EXPECT_EQ(got, "");
    Swipe(150, 300);
    EXPECT_EQ(got, "left");
}

TEST_F(SwipeTest, UpdateSwiperIgnoresSwipesWhileAPopupIsOpen) {
    auto* s = Scene::Current().CreateRoot("Pager")->AddComponent<UpdateSwiper>();
    Wire(s);
    bool popupOpen = true;
    // The check is asked again for later gestures, so flipping the local flag is enough to let the
    // second swipe through.
    UpdateSwiper::isAnyPopupOpen = [&] { return popupOpen; };
    Swipe(400, 200);
    EXPECT_EQ(got, "");
    popupOpen = false;
    Swipe(400, 200);
    EXPECT_EQ(got, "right");
}

TEST_F(SwipeTest, SwipeWithoutActionsDoesNothing) {
    area->AddComponent<Swiper>();
    Scene::Current().CreateRoot("Pager")->AddComponent<UpdateSwiper>();
    // Both directions go past the limit with no action assigned, so a missing action has to be
    // skipped.
    Swipe(400, 100);
    Swipe(100, 400);
}

TEST(Utility, PointerHelpersReadTheFirstTouchOnly) {
    Harness h;
    EXPECT_EQ(Utility::MousePosition().x, 0);
    EXPECT_EQ(Utility::MousePosition().y, 0);
    EXPECT_FALSE(Utility::MouseDown());

    // A mouse pointer other than the first touch: its position is not used.
    Input::PointerDown({30, 40}, 1);
    // The first touch is the one pressed earliest, not the one with the lowest id: pointer 1 at x
    // = 30 wins over pointer 0 at 70.
    Input::PointerDown({70, 80}, 0);
    EXPECT_TRUE(Utility::MouseDown());
    EXPECT_EQ(Utility::MousePosition().x, 30);
    h.Step();
    // The press is reported only in its own frame, although both pointers are still held.
    EXPECT_FALSE(Utility::MouseDown());
    Input::PointerUp({31, 41}, 1);
    EXPECT_TRUE(Utility::MouseUp());
    // The position can still be read in the frame of the release, and it is the release point.
    EXPECT_EQ(Utility::MousePosition().y, 41);
    h.Step();
    Input::PointerUp({70, 80}, 0);
    h.Step();
    EXPECT_EQ(Utility::MousePosition().x, 0);
}

TEST(PressChecker, ReportsHoldAndRelease) {
    Harness h;
    Node* button = MakeRect(MakeCanvas(), "Zoom", {100, 100});
    button->AddComponent<Image>();
    auto* pc = button->AddComponent<PressChecker>();
    std::vector<std::string> log;
    // The handlers log the state they see while running, so the pressing flag must be updated
    // before each event is raised.
    pc->onPointerDown.Add([&] { log.push_back(std::string("down ").append(pc->IsPressing() ? "pressing" : "idle")); });
    pc->onPointerUp.Add([&] { log.push_back(std::string("up ").append(pc->IsPressing() ? "pressing" : "idle")); });
    Vector2 c = Harness::CenterOf(button);
    Input::PointerDown(c);
    // Holding for three frames must give a single down event.
    h.Step(3);
    EXPECT_TRUE(pc->IsPressing());
    Input::PointerUp(c);
    h.Step();
    EXPECT_FALSE(pc->IsPressing());
    EXPECT_EQ(log, (std::vector<std::string>{"down pressing", "up idle"}));
}

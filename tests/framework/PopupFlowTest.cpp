/*
 * Opens and closes popups through PopupMgr and checks when they show, exit and report back.
 * PopupScene builds a canvas, three popups and the manager; a test then enters a popup with an
 * animation, runs frames and reads the window position, the current state and the callbacks.
 * Showing takes effect inside the call, but a closing popup stays current until its hide has
 * finished, so many checks depend on whether the frames run so far fall short of or exceed the
 * 0.25 s slide. The last test adds a screen manager to see who gets the back key.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Screen.h"
#include "engine/Widgets.h"
#include "foundation/UpdateSwiper.h"
#include "framework/BackKey.h"
#include "framework/MoveTweenPopupAnimation.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;
using namespace Quillhaven::Popups;
using Quillhaven::StateMachine::MakeArgs;
using MoveDirection = MoveTweenPopupAnimation::MoveDirection;

namespace {

// Counts and then passes the call on, so the closing callback of the base class keeps working
// while the counts are checked.
class CountingPopup : public CallbackPopup {
public:
    int enters = 0, exits = 0;
    void Enter(const ArgList& args) override {
        ++enters;
        CallbackPopup::Enter(args);
    }
    void Exit(const ArgList& args) override {
        ++exits;
        CallbackPopup::Exit(args);
    }
};

// Like the login popup: the back key is taken and ignored.
class StubbornPopup : public Popup {
public:
    void Escape() override {}
};

// The slide moves the inner window, not the popup's own node, so both are needed. The id and
// window are set here, before PopupScene hands the popup to the manager, which finds popups by id.
template <class P>
P* AddPopup(Node* canvas, const std::string& name, PopupID id) {
    Node* n = MakeRect(canvas, name, REFERENCE_SIZE);
    auto* p = n->AddComponent<P>();
    p->popupID = id;
    p->window = MakeRect(n, "Window", {400, 300});
    return p;
}

// Makes a new animation for each use, because the unique_ptr passes ownership to the manager. The
// frame counts in the tests are chosen around the default of 0.25 s.
std::unique_ptr<IPopupAnimation> Slide(float seconds = 0.25f) {
    return std::make_unique<MoveTweenPopupAnimation>(MoveDirection::BottonToCenter, seconds);
}

struct PopupScene {
    Harness h;
    // Members are initialised in the order written and the popup initialisers use canvas, so it
    // has to stay above them and below the harness.
    Node* canvas = MakeCanvas();
    CountingPopup* shop = AddPopup<CountingPopup>(canvas, "Shop Popup", PopupID::Shop);
    CountingPopup* option = AddPopup<CountingPopup>(canvas, "Option Popup", PopupID::Option);
    StubbornPopup* login = AddPopup<StubbornPopup>(canvas, "Login Popup", PopupID::Login);
    PopupMgr* mgr = nullptr;

    PopupScene() {
        auto* m = canvas->CreateChild("PopupMgr")->AddComponent<PopupMgr>();
        // The list is filled before Instance() is called. The first test finds the popups already
        // registered and moved under the manager without running a frame.
        m->popups = {shop, option, login};
        mgr = PopupMgr::Instance();
    }
    Popup* Current() const { return mgr->StateMachine()->CurrentState(); }
};

}  // namespace

TEST(Popups, RegisteredHiddenUnderTheManagerAndFoundByIdInTheSceneList) {
    PopupScene f;
    EXPECT_EQ(f.shop->GetNode()->Parent(), f.mgr->GetNode());
    EXPECT_FALSE(f.shop->GetNode()->ActiveSelf());
    EXPECT_EQ(f.shop->stateMachine, f.mgr->StateMachine());
    // An id that was registered gives its popup, and one that was not gives null. With nothing
    // open CloseOpenedPopup returns false, which tells the caller that the key is still free.
    EXPECT_EQ(f.mgr->GetPopupById(PopupID::Option), f.option);
    EXPECT_EQ(f.mgr->GetPopupById(PopupID::WordData), nullptr);
    EXPECT_FALSE(f.mgr->CloseOpenedPopup());
}

TEST(Popups, SlideInCallsBackOnlyWhenTheShowHasFinished) {
    PopupScene f;
    int shown = 0;
    auto anim = Slide();
    // OnAnimationStart is raised when the show has ended, not when it begins: the count is 0 after
    // 7 frames and 1 after 17. The listener has to be added here, since anim is moved into the
    // manager on the next line.
    anim->OnAnimationStart().Add([&] { ++shown; });
    f.mgr->EnterWithAnimation(PopupID::Shop, std::move(anim), {});
    EXPECT_TRUE(f.shop->IsShowing());
    // The window is at its start, one reference height below the centre, before any frame has run,
    // so it cannot first appear in its final place.
    EXPECT_EQ(f.shop->window->anchoredPosition, (Vector2{0, -1024}));
    f.h.Step(7);
    EXPECT_EQ(shown, 0);
    EXPECT_GT(f.shop->window->anchoredPosition.y, -1024);
    EXPECT_LT(f.shop->window->anchoredPosition.y, 0);
    f.h.Step(10);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.shop->window->anchoredPosition, (Vector2{0, 0}));
}

TEST(Popups, BackKeyHidesOnlyTheTopPopupAndASecondPressWhileItHidesSparesTheOneBeneath) {
    PopupScene f;
    f.mgr->EnterWithAnimation(PopupID::Shop, Slide(), {});
    f.mgr->EnterWithAnimation(PopupID::Option, Slide(), {});
    f.h.StepSeconds(0.3f);
    // The newest is drawn on top.
    EXPECT_EQ(f.option->GetNode()->GetSiblingIndex(), f.mgr->GetNode()->ChildCount() - 1);
    EXPECT_EQ(f.Current(), f.option);

    EXPECT_TRUE(f.mgr->CloseOpenedPopup());
    f.h.Step(5);
    EXPECT_EQ(f.Current(), f.option);  // still hiding: still the top popup
    EXPECT_TRUE(f.option->IsShowing());
    // A press during the hide is taken, hence true, but starts nothing new: Option exits once, and
    // Shop, which becomes current only after that, is not closed by it.
    EXPECT_TRUE(f.mgr->CloseOpenedPopup());
    f.h.StepSeconds(0.4f);
    EXPECT_FALSE(f.option->IsShowing());
    EXPECT_FALSE(f.option->GetNode()->ActiveSelf());
    EXPECT_EQ(f.option->exits, 1);
    EXPECT_TRUE(f.shop->IsShowing());
    EXPECT_EQ(f.shop->exits, 0);
    EXPECT_EQ(f.Current(), f.shop);
}

// The callback gets the string passed to ExitWithAnimation. The back key passes none and
// MakeArgs(3) passes an int, and both arrive as an empty string rather than as no call. Without a
// callback the popup just closes, so the expected list is empty.
TEST(Popups, CallbackPopupReportsHowItWasClosedAfterTheSlideOut) {
    struct Case {
        const char* how;
        bool withCallback;
        std::function<void(PopupScene&)> close;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"exit button", true, [](PopupScene& f) { f.mgr->ExitWithAnimation(PopupID::Shop, MakeArgs("exit")); }, {"exit"}},
        {"continue button",
         true,
         [](PopupScene& f) { f.mgr->ExitWithAnimation(PopupID::Shop, MakeArgs("continue")); },
         {"continue"}},
        {"back key", true, [](PopupScene& f) { f.mgr->CloseOpenedPopup(); }, {""}},
        {"not a string", true, [](PopupScene& f) { f.mgr->ExitWithAnimation(PopupID::Shop, MakeArgs(3)); }, {""}},
        {"opened without callback", false, [](PopupScene& f) { f.mgr->ExitWithAnimation(PopupID::Shop, MakeArgs("exit")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new scene for each case, so no popup or callback is carried over from the one before.
        PopupScene f;
        std::vector<std::string> got;
        // ArgList is written out because both arms of the conditional need one type, and a bare {}
        // is not allowed there.
        auto args = c.withCallback ? MakeArgs(PopupClosedDelegate([&](const std::string& m) { got.push_back(m); }))
                                   : Quillhaven::StateMachine::ArgList{};
        f.mgr->EnterWithAnimation(PopupID::Shop, Slide(), args);
        f.h.StepSeconds(0.3f);
        c.close(f);
        f.h.Step(10);
        EXPECT_TRUE(got.empty());  // not before the 0.25 s slide-out
        f.h.StepSeconds(0.2f);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Popups, ReopeningWhileItHidesCancelsTheHide) {
    PopupScene f;
    std::vector<std::string> got;
    f.mgr->EnterWithAnimation(PopupID::Shop, Slide(),
                              MakeArgs(PopupClosedDelegate([&](const std::string& m) { got.push_back(m); })));
    f.h.StepSeconds(0.3f);
    f.mgr->ExitWithAnimation(PopupID::Shop, MakeArgs("exit"));
    f.h.Step(5);
    // Enter during the hide turns the popup back to showing without another Enter call on it, so
    // the count stays 1. The 0.5 s that follow are longer than either slide, so a hide still
    // running would have exited and reported by then.
    f.mgr->EnterWithAnimation(PopupID::Shop, Slide(), {});
    EXPECT_EQ(f.shop->enters, 1);  // already open: not entered again
    f.h.StepSeconds(0.5f);
    EXPECT_TRUE(f.shop->IsShowing());
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(f.shop->window->anchoredPosition, (Vector2{0, 0}));
}

// The hide is requested before the show has advanced a frame, so the window is still at its start.
// The exit then comes within 2 frames instead of the full 0.25 s, but not inside
// ExitWithAnimation, so a caller can rely on the popup still being open when it returns.
TEST(Popups, HidingBeforeTheShowMovedStillExitsOnALaterFrame) {
    PopupScene f;
    f.mgr->EnterWithAnimation(PopupID::Shop, Slide(), {});
    f.mgr->ExitWithAnimation(PopupID::Shop, {});
    EXPECT_TRUE(f.shop->IsShowing());  // never inside the call
    f.h.Step(2);
    EXPECT_FALSE(f.shop->IsShowing());
    EXPECT_EQ(f.Current(), nullptr);
}

TEST(Popups, BackKeyOnAPopupThatIgnoresItIsStillConsumed) {
    PopupScene f;
    f.mgr->EnterWithAnimation(PopupID::Login, Slide(), {});
    f.h.StepSeconds(0.3f);
    // True means that a popup was there to take the key, not that it will close. The wait of twice
    // the slide shows that no hide was started.
    EXPECT_TRUE(f.mgr->CloseOpenedPopup());
    f.h.StepSeconds(0.5f);
    EXPECT_TRUE(f.login->IsShowing());
}

// The window starts a full reference width or height away on the side named by the flag, and flags
// on different axes combine. Of two opposite flags one wins: left over right, and bottom over top.
TEST(Popups, StartPositionFollowsTheDirectionFlags) {
    struct Case {
        MoveDirection d;
        Vector2 expected;
    };
    const float width = 576, height = 1024;
    const std::vector<Case> cases = {
        {MoveDirection::None, {0, 0}},
        {MoveDirection::LeftToCenter, {-width, 0}},
        {MoveDirection::RightToCenter, {width, 0}},
        {MoveDirection::TopToCenter, {0, height}},
        {MoveDirection::BottonToCenter, {0, -height}},
        {MoveDirection::LeftToCenter | MoveDirection::RightToCenter, {-width, 0}},
        {MoveDirection::TopToCenter | MoveDirection::BottonToCenter, {0, -height}},
        {MoveDirection::RightToCenter | MoveDirection::TopToCenter, {width, height}},
    };
    // Pins the number itself, so renumbering the flags fails here even if the directions still
    // work.
    EXPECT_EQ(static_cast<int>(MoveDirection::BottonToCenter), 8);
    PopupScene f;
    for (const Case& c : cases) {
        MoveTweenPopupAnimation anim(c.d, 0.25f);
        anim.Init(f.shop);
        EXPECT_EQ(anim.CalculateStartPosInDirection(c.d), c.expected) << static_cast<int>(c.d);
        // All cases share one popup, so each animation is released before the next is initialised
        // on it.
        anim.Dispose();
    }
}

TEST(Popups, StartPositionIsInCanvasUnitsOnAScaledScreen) {
    PopupScene f;
    Screen::SetSize(1152, 2048);  // twice the reference: canvas scale 2
    // The frame lets the canvas take up the new screen size before Init. Measured in pixels the
    // start would be (-1152, -2048); divided by the scale of 2 it is (-576, -1024).
    f.h.Step();
    MoveTweenPopupAnimation anim(MoveDirection::LeftToCenter | MoveDirection::BottonToCenter, 0.25f);
    anim.Init(f.shop);
    EXPECT_EQ(anim.CalculateStartPosInDirection(anim.moveDirection), (Vector2{-576, -1024}));
}

// With no distance to move, the animation must still wait out its duration: 10 frames are too few
// and 18 are enough, for the show and for the hide. OnAnimationEnd marks the end of the hide, and
// the popup exits no earlier.
TEST(Popups, WithoutDirectionTheWindowStaysButBothCallbacksComeAfterTheDuration) {
    PopupScene f;
    int shown = 0, hidden = 0;
    auto anim = std::make_unique<MoveTweenPopupAnimation>(MoveDirection::None, 0.25f);
    anim->OnAnimationStart().Add([&] { ++shown; });
    anim->OnAnimationEnd().Add([&] { ++hidden; });
    f.mgr->EnterWithAnimation(PopupID::Shop, std::move(anim), {});
    f.h.Step(10);
    EXPECT_EQ(shown, 0);
    f.h.Step(8);
    EXPECT_EQ(shown, 1);
    f.mgr->ExitWithAnimation(PopupID::Shop, {});
    f.h.Step(10);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(f.shop->IsShowing());
    f.h.Step(8);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(f.shop->IsShowing());
    EXPECT_EQ(f.shop->window->anchoredPosition, (Vector2{0, 0}));
}

// This animation scales the popup's own node, not its window. The scale must land exactly on 1 and
// on 0, as EXPECT_EQ allows no rounding, and it stays 0 after the popup has closed.
TEST(Popups, ScaleAnimationGrowsThePopupFromNothing) {
    PopupScene f;
    f.mgr->EnterWithAnimation(PopupID::Shop, std::make_unique<ScaleTweenPopupAnimation>(), {});
    EXPECT_EQ(f.shop->GetNode()->localScale.x, 0);
    f.h.StepSeconds(0.6f);
    EXPECT_EQ(f.shop->GetNode()->localScale.x, 1);
    f.mgr->ExitWithAnimation(PopupID::Shop, {});
    f.h.StepSeconds(0.6f);
    EXPECT_FALSE(f.shop->IsShowing());
    EXPECT_EQ(f.shop->GetNode()->localScale.x, 0);
}

TEST(Popups, SwipesAreIgnoredWhileAPopupIsOpen) {
    PopupScene f;
    // The hook has to be in place once the scene is built. It is checked with ASSERT because the
    // next line calls it.
    ASSERT_TRUE(UpdateSwiper::isAnyPopupOpen);
    EXPECT_FALSE(UpdateSwiper::isAnyPopupOpen());
    f.mgr->EnterWithAnimation(PopupID::Shop, Slide(), {});
    EXPECT_TRUE(UpdateSwiper::isAnyPopupOpen());
}

// ---------------------------------------------------------------- the back key

namespace {
class EscapeScreen : public GameScreens::GameScreen {
public:
    int escapes = 0;
    void Escape() override { ++escapes; }
};
}  // namespace

// The flag given to HandleBackKey says whether the back button is visible. An open popup gets the
// key first, and the screen's count shows whether the key went further.
TEST(BackKey, PopupTakesTheKeyBeforeTheScreenAndAHiddenBackButtonStopsIt) {
    PopupScene f;
    auto* screen = MakeRect(f.canvas, "Title Screen", REFERENCE_SIZE)->AddComponent<EscapeScreen>();
    screen->id = GameScreens::ScreenID::Title;
    auto* sm = f.canvas->CreateChild("ScreenMgr")->AddComponent<GameScreens::ScreenMgr>();
    sm->screens = {screen};
    GameScreens::ScreenMgr::Instance()->Enter(GameScreens::ScreenID::Title, {});

    f.mgr->EnterWithAnimation(PopupID::Shop, Slide(), {});
    f.h.StepSeconds(0.3f);
    EXPECT_TRUE(HandleBackKey(true));
    // Long enough for the popup to finish hiding, so the next presses find none open.
    f.h.StepSeconds(0.3f);
    EXPECT_FALSE(f.shop->IsShowing());
    EXPECT_EQ(screen->escapes, 0);

    // With the button hidden and no popup open, the key is not taken: the result is false and the
    // screen's Escape is not called.
    EXPECT_FALSE(HandleBackKey(false));
    EXPECT_EQ(screen->escapes, 0);
    EXPECT_TRUE(HandleBackKey(true));
    EXPECT_EQ(screen->escapes, 1);
}

/*
 * Drives game screens through ScreenMgr: registering, entering, changing, leaving and sliding
 * between them. A change swaps the active state at once, while the alpha fades run on for 0.2 s,
 * and the hooks that report a finished fade write to a log shared by the two screens of a scene.
 * The tests step a chosen number of frames at 60 a second, then compare the log, the alpha, the
 * active flags and the positions. Further tests cover template screens that come and go, elements
 * that scale with their screen, and the timed slide that keeps both screens active until it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Harness.h"
#include "engine/Resources.h"
#include "engine/Widgets.h"
#include "foundation/ResourceLoader.h"
#include "framework/FadeAndScaleTweenScreen.h"
#include "framework/GameScreenTransition.h"
#include "framework/ScreenMgr.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;
using namespace Quillhaven::GameScreens;
using Quillhaven::StateMachine::ArgList;
using Quillhaven::StateMachine::MakeArgs;

namespace {

// A fading screen with one button that counts its clicks and logs its fade hooks.
class TestScreen : public FadeScreen {
public:
    int clicks = 0;
    // Points to a list owned by the scene struct and may stay null, in which case the hooks record
    // nothing.
    std::vector<std::string>* log = nullptr;
    void OnEnterFadeComplete(const ArgList& args) override { Note("entered", args); }
    void OnExitFadeComplete(const ArgList& args) override { Note("exited", args); }
    void Note(const std::string& what, const ArgList& args) {
        // Arg gives a null pointer when the list has no int in first place, so an empty list logs
        // "Title exited" and a list holding 7 logs "Title exited 7".
        const int* n = Arg<int>(args, 0);
        // Name() follows the screen's id, not its node, which is why the node "Stage Screen"
        // appears in the log as "StageSelect".
        if (log) log->push_back(Name() + " " + what + (n ? " " + std::to_string(*n) : ""));
    }
};

// A template screen: takes itself out of the machine once it has faded out.
class TemplateScreen : public FadeScreen {
public:
    // The name stays taken until this hook runs, so another copy from the same template can be
    // registered only after the fade-out.
    void OnExitFadeComplete(const ArgList&) override { ScreenMgr::Instance()->UnRegisterState(this); }
};

// Adds no screen component and no id, so each caller can put its own kind of screen on the same
// picture and button.
Node* BuildScreen(Node* parent, const std::string& name) {
    Node* n = MakeRect(parent, name, REFERENCE_SIZE);
    n->AddComponent<Image>()->color = Color::White();
    Node* b = MakeRect(n, "Button", {200, 80});
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    return n;
}

TestScreen* AddTestScreen(Node* parent, const std::string& name, ScreenID id, std::vector<std::string>* log) {
    Node* n = BuildScreen(parent, name);
    auto* s = n->AddComponent<TestScreen>();
    s->id = id;
    s->log = log;
    // The handler keeps a plain pointer to the screen, which works because the button is a child
    // of that screen's node.
    n->Find("Button")->GetComponent<Button>()->onClick.Add([s] { ++s->clicks; });
    return s;
}

// The harness is declared first so that it exists before the canvas is made, and the log exists
// before the constructor hands out its address.
struct Screens {
    Harness h;
    Node* canvas = MakeCanvas();
    std::vector<std::string> log;
    TestScreen* title = nullptr;
    TestScreen* stage = nullptr;
    ScreenMgr* mgr = nullptr;

    Screens() {
        Node* holder = MakeRect(canvas, "Screens", REFERENCE_SIZE);
        title = AddTestScreen(canvas, "Title Screen", ScreenID::Title, &log);
        // The title alone gets a CanvasGroup in advance. The two screens thus cover both cases: a
        // group already on the node is used, and an absent one is supplied.
        title->GetNode()->AddComponent<CanvasGroup>();
        stage = AddTestScreen(canvas, "Stage Screen", ScreenID::StageSelect, &log);
        auto* m = canvas->CreateChild("ScreenMgr")->AddComponent<ScreenMgr>();
        // The screens and the holder are set before Instance() is called, because registration is
        // expected to be complete when it returns.
        m->screens = {title, stage};
        m->screenHolder = holder;
        mgr = ScreenMgr::Instance();
    }
    float Alpha(TestScreen* s) const { return s->canvasGroup->alpha; }
};

}  // namespace

TEST(Screens, RegistrationHidesScreensUnderTheHolderAndTakesTheNodesOwnCanvasGroup) {
    Screens f;
    EXPECT_EQ(f.mgr, f.canvas->Find("ScreenMgr")->GetComponent<ScreenMgr>());
    Node* holder = f.canvas->Find("Screens");
    // Each one is put first, so the later one lies beneath.
    ASSERT_EQ(holder->ChildCount(), 2);
    EXPECT_EQ(holder->GetChild(0), f.stage->GetNode());
    EXPECT_FALSE(f.title->GetNode()->ActiveSelf());
    EXPECT_EQ(f.title->canvasGroup, f.title->GetNode()->GetComponent<CanvasGroup>());
    EXPECT_NE(f.stage->canvasGroup, nullptr);
    // Registering does not enter anything, so there is no current screen until the first Enter.
    EXPECT_EQ(f.mgr->GetCurrentScreen(), nullptr);
    EXPECT_EQ(f.title->stateMachine, f.mgr->StateMachine());
}

TEST(Screens, ChangeFadesBothAtOnceOldLeavesAtOnceNewTakesTapsOnlyAtFullAlpha) {
    Screens f;
    f.mgr->Enter(ScreenID::Title, MakeArgs(1));
    f.h.StepSeconds(0.3f);
    EXPECT_EQ(f.Alpha(f.title), 1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Title entered 1"}));

    f.mgr->ChangeState(ScreenID::StageSelect, MakeArgs(2));
    EXPECT_EQ(f.mgr->GetCurrentScreen(), f.stage);
    // The old screen has left the active states although its node is still visible, so code that
    // asks which screen is active must not go by the node.
    EXPECT_FALSE(f.mgr->StateMachine()->ContainsStateInActiveStates("Title"));
    EXPECT_TRUE(f.title->GetNode()->ActiveSelf());

    f.h.Step(6);  // 0.1 s: both halfway through
    EXPECT_TRUE(f.title->GetNode()->ActiveSelf());
    EXPECT_GT(f.Alpha(f.title), 0);
    EXPECT_LT(f.Alpha(f.title), 1);
    EXPECT_GT(f.Alpha(f.stage), 0);
    EXPECT_LT(f.Alpha(f.stage), 1);
    EXPECT_EQ(f.mgr->GetCurrentScreen(), f.stage);
    // A tap halfway through the fade must not count, as a screen accepts input only when it is
    // fully visible. The same tap after the fade gives the one click.
    f.h.Tap(f.stage->GetNode()->Find("Button"));
    EXPECT_EQ(f.stage->clicks, 0);

    // 16 frames in all, about 0.27 s, so both 0.2 s fades are over.
    f.h.Step(10);
    EXPECT_FALSE(f.title->GetNode()->ActiveSelf());
    EXPECT_EQ(f.Alpha(f.stage), 1);
    // The old screen was exited with an empty list; the new one got the change's arguments. Both
    // fades end on the same frame, in no set order.
    std::sort(f.log.begin() + 1, f.log.end());
    EXPECT_EQ(f.log, (std::vector<std::string>{"Title entered 1", "StageSelect entered 2", "Title exited"}));
    f.h.Tap(f.stage->GetNode()->Find("Button"));
    EXPECT_EQ(f.stage->clicks, 1);
}

TEST(Screens, ScreenLeftInTheFrameItWasEnteredIsStillHidden) {
    Screens f;
    f.mgr->Enter(ScreenID::Title, {});
    f.mgr->ChangeState(ScreenID::StageSelect, {});
    // Two frames are too few for a full fade, so the title, which had not begun to appear, is
    // hidden without waiting. The stage is still fading in, which is why the log has one entry.
    f.h.Step(2);
    EXPECT_FALSE(f.title->GetNode()->ActiveSelf());
    EXPECT_EQ(f.log, (std::vector<std::string>{"Title exited"}));
    // Coming back to it fades it in as usual.
    f.mgr->ChangeState(ScreenID::Title, {});
    f.h.StepSeconds(0.3f);
    EXPECT_TRUE(f.title->GetNode()->ActiveSelf());
    EXPECT_EQ(f.Alpha(f.title), 1);
    EXPECT_FALSE(f.stage->GetNode()->ActiveSelf());
}

TEST(Screens, ReturningDuringTheFadeOutKeepsTheScreenShown) {
    Screens f;
    f.mgr->Enter(ScreenID::Title, {});
    f.h.StepSeconds(0.3f);
    f.mgr->ChangeState(ScreenID::StageSelect, {});
    f.h.Step(5);
    f.mgr->ChangeState(ScreenID::Title, {});
    // Longer than a whole fade, so a fade-out that was not cancelled would have hidden the title
    // by now.
    f.h.StepSeconds(0.5f);
    EXPECT_TRUE(f.title->GetNode()->ActiveSelf());
    EXPECT_EQ(f.Alpha(f.title), 1);
    EXPECT_TRUE(f.title->canvasGroup->interactable);
    EXPECT_EQ(f.mgr->GetCurrentScreen(), f.title);
}

// Left and entered again in one frame (a change to the current screen, or a tap and a back
// press together): the screen fades in again and takes taps, and its exit never finishes.
TEST(Screens, AScreenLeftAndEnteredInOneFrameFadesInAgain) {
    // The lambdas capture nothing, so they convert to plain function pointers, and each case
    // receives the manager of its own fresh scene.
    struct Case {
        const char* name;
        void (*leaveAndReturn)(ScreenMgr*);
    } cases[] = {
        {"change to itself", [](ScreenMgr* m) { m->ChangeState(ScreenID::Title, MakeArgs(2)); }},
        {"there and back",
         [](ScreenMgr* m) {
             m->ChangeState(ScreenID::StageSelect, {});
             m->ChangeState(ScreenID::Title, MakeArgs(2));
         }},
    };
    for (const auto& c : cases) {
        Screens f;
        f.mgr->Enter(ScreenID::Title, MakeArgs(1));
        f.h.StepSeconds(0.3f);
        c.leaveAndReturn(f.mgr);
        f.h.StepSeconds(0.5f);
        EXPECT_TRUE(f.title->GetNode()->ActiveSelf()) << c.name;
        EXPECT_EQ(f.Alpha(f.title), 1) << c.name;
        EXPECT_TRUE(f.title->canvasGroup->interactable) << c.name;
        EXPECT_EQ(f.mgr->GetCurrentScreen(), f.title) << c.name;
        // The second entry must finish its fade exactly once with its own argument, and the
        // abandoned exit must not report at all.
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Title entered 2"), 1) << c.name;
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "Title exited"), 0) << c.name;
        f.h.Tap(f.title->GetNode()->Find("Button"));
        EXPECT_EQ(f.title->clicks, 1) << c.name;
    }
}

TEST(Screens, TemplateScreenIsRegisteredAgainAfterItsFadeWithoutADuplicateName) {
    Screens f;
    // The builder sets the id itself, so each node made from this path claims the same state name.
    Resources::RegisterTemplate("Prefabs/Play Screen", [](Node* parent) {
        Node* n = BuildScreen(parent, "Play Screen");
        n->AddComponent<TemplateScreen>()->id = ScreenID::Play;
        return n;
    });
    // Loads, registers and enters in that order, since a screen has to be known to the machine
    // before a change can name it. EXPECT is used because ASSERT returns without a value and would
    // not compile in a lambda that returns one.
    auto visit = [&] {
        auto* play = ResourceLoader::LoadAndInstaniate<TemplateScreen>("Prefabs/Play Screen", f.mgr->GetNode());
        EXPECT_NE(play, nullptr);
        f.mgr->RegisterState(play);
        f.mgr->ChangeState(ScreenID::Play, {});
        return play;
    };
    f.mgr->Enter(ScreenID::Title, {});
    TemplateScreen* first = visit();
    // A Ref can still be asked after the node has been destroyed, which a plain pointer cannot.
    Ref<Node> firstNode = first->GetNode()->GetRef();
    f.h.StepSeconds(0.3f);

    f.mgr->ChangeState(ScreenID::StageSelect, {});
    // 5 frames are about 0.08 s of the 0.2 s fade.
    f.h.Step(5);
    // Still fading out: its name is taken.
    auto* early = ResourceLoader::LoadAndInstaniate<TemplateScreen>("Prefabs/Play Screen", f.mgr->GetNode());
    EXPECT_THROW(f.mgr->RegisterState(early), Quillhaven::StateMachine::DuplicateStateError);
    // The machine refused this copy and so will not remove it; the test destroys the node itself.
    early->GetNode()->Destroy();
    f.h.StepSeconds(0.3f);
    EXPECT_FALSE(firstNode.Valid());

    TemplateScreen* second = nullptr;
    // The fade is over and the first copy has unregistered itself, so the name is free and the
    // same steps succeed.
    EXPECT_NO_THROW(second = visit());
    f.h.StepSeconds(0.3f);
    EXPECT_EQ(f.mgr->GetCurrentScreen(), second);
    EXPECT_EQ(second->canvasGroup->alpha, 1);
}

TEST(Screens, ScaleElementsPopInWithTheirScreenAndShrinkOnTheWayOut) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* n = BuildScreen(canvas, "Title Screen");
    auto* screen = n->AddComponent<FadeAndScaleTweenScreen>();
    screen->id = ScreenID::Title;
    auto* pop = n->Find("Button")->AddComponent<ScaleTweenAnimation>();
    auto* m = canvas->CreateChild("ScreenMgr")->AddComponent<ScreenMgr>();
    m->screens = {screen};
    ScreenMgr* mgr = ScreenMgr::Instance();

    mgr->Enter(ScreenID::Title, {});
    // The element is set to half size inside Enter, before a frame is drawn, and grows to full
    // size from there.
    EXPECT_EQ(pop->GetNode()->localScale.x, 0.5f);
    h.Step(6);
    float mid = pop->GetNode()->localScale.x;
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 1.f);
    h.StepSeconds(0.3f);
    EXPECT_EQ(pop->GetNode()->localScale.x, 1.f);
    // Nothing here adds the element to this list, so the screen must have collected it from its
    // children by itself.
    ASSERT_EQ(screen->scaleTweenAnimations.size(), 1u);

    // Left without a successor this time; the screen must shrink its element and hide itself all
    // the same.
    mgr->Exit(ScreenID::Title, {});
    h.Step(6);
    EXPECT_LT(pop->GetNode()->localScale.x, 1.f);
    h.StepSeconds(0.3f);
    EXPECT_EQ(pop->GetNode()->localScale.x, 0.5f);
    EXPECT_FALSE(n->ActiveSelf());

    // Entered again: from 0.5 to 1 once more.
    mgr->Enter(ScreenID::Title, {});
    h.StepSeconds(0.3f);
    EXPECT_EQ(pop->GetNode()->localScale.x, 1.f);
}

TEST(Screens, SlideWithoutDirectionKeepsPlacesButStillExitsTheOldScreenAfterTheDuration) {
    Screens f;
    auto* slide = f.canvas->CreateChild("Transition")->AddComponent<GameScreenTransition>();
    slide->animationDuration = 0.5f;
    f.mgr->Enter(ScreenID::Title, {});
    f.h.StepSeconds(0.3f);

    using X = GameScreenTransition::XMoveDir;
    using Y = GameScreenTransition::YMoveDir;
    // The first list goes to the screen that leaves and the second to the one that arrives, so the
    // log ends up with 8 for the stage's entry and 7 for the title's exit.
    slide->SwitchScreen(ScreenID::StageSelect, X::None, Y::None, MakeArgs(7), MakeArgs(8));
    EXPECT_TRUE(slide->IsAnimating());
    EXPECT_EQ(f.mgr->GetCurrentScreen(), f.stage);
    // Unlike a plain change, the slide keeps the old screen active until its time is up, even when
    // nothing moves.
    EXPECT_TRUE(f.mgr->StateMachine()->ContainsStateInActiveStates("Title"));
    // Dropped while the slide runs.
    slide->SwitchScreen(ScreenID::Title, X::Right, Y::None, {}, {});
    // 0.3 s of the 0.5 s have passed here and 0.6 s after the next step, so the old screen's exit
    // falls between the two checks.
    f.h.StepSeconds(0.3f);
    EXPECT_TRUE(f.mgr->StateMachine()->ContainsStateInActiveStates("Title"));
    f.h.StepSeconds(0.3f);
    EXPECT_FALSE(slide->IsAnimating());
    EXPECT_FALSE(f.mgr->StateMachine()->ContainsStateInActiveStates("Title"));
    EXPECT_EQ(f.title->GetNode()->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(f.stage->GetNode()->anchoredPosition, (Vector2{0, 0}));
    // The title starts fading only after the slide has ended, so its exit needs this extra time to
    // reach the log.
    f.h.StepSeconds(0.3f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Title entered", "StageSelect entered 8", "Title exited 7"}));
}

TEST(Screens, SlideToTheRightBringsTheNewScreenFromTheRightEdge) {
    Screens f;
    auto* slide = f.canvas->CreateChild("Transition")->AddComponent<GameScreenTransition>();
    slide->animationDuration = 0.5f;
    f.mgr->Enter(ScreenID::Title, {});
    slide->SwitchScreen(ScreenID::StageSelect, GameScreenTransition::XMoveDir::Right, GameScreenTransition::YMoveDir::None, {},
                        {});
    // The new screen waits one reference width to the right, and both then move left together, the
    // old one ending at -576.
    EXPECT_EQ(f.stage->GetNode()->anchoredPosition, (Vector2{576, 0}));
    // 15 frames are 0.25 s, half of the slide, so the new screen must be between its start and the
    // centre.
    f.h.Step(15);
    EXPECT_GT(f.stage->GetNode()->anchoredPosition.x, 0);
    EXPECT_LT(f.stage->GetNode()->anchoredPosition.x, 576);
    EXPECT_LT(f.title->GetNode()->anchoredPosition.x, 0);
    f.h.StepSeconds(0.5f);
    EXPECT_EQ(f.stage->GetNode()->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(f.title->GetNode()->anchoredPosition, (Vector2{-576, 0}));
}

TEST(Screens, SlideToAScreenActiveBeneathMovesThatScreenAndExitsTheCurrentOne) {
    Screens f;
    auto* slide = f.canvas->CreateChild("Transition")->AddComponent<GameScreenTransition>();
    slide->animationDuration = 0.5f;
    // The order matters: the title is entered second and becomes the current screen, while the
    // stage stays active beneath it.
    f.mgr->Enter(ScreenID::StageSelect, {});
    f.mgr->Enter(ScreenID::Title, {});
    slide->SwitchScreen(ScreenID::StageSelect, GameScreenTransition::XMoveDir::Right, GameScreenTransition::YMoveDir::None, {},
                        {});
    // The target is the screen that gets moved, even though it was active before the call. The
    // title is still in place at this moment and must be the one to exit, leaving the stage as
    // current.
    EXPECT_EQ(f.stage->GetNode()->anchoredPosition, (Vector2{576, 0}));
    EXPECT_EQ(f.title->GetNode()->anchoredPosition, (Vector2{0, 0}));
    f.h.StepSeconds(0.6f);
    EXPECT_EQ(f.stage->GetNode()->anchoredPosition, (Vector2{0, 0}));
    EXPECT_FALSE(f.mgr->StateMachine()->ContainsStateInActiveStates("Title"));
    EXPECT_EQ(f.mgr->GetCurrentScreen(), f.stage);
}

// A screen entered a second time enables its buttons under a group that the last fade-out left
// closed: once the fade-in ends they look usable again, not disabled.
TEST(Screens, AScreenEnteredAgainShowsItsButtonsUsableAfterTheFade) {
    Screens f;
    auto* button = f.title->GetNode()->Find("Button")->GetComponent<Button>();
    f.mgr->Enter(ScreenID::Title, {});
    f.h.StepSeconds(0.5f);
    f.mgr->ChangeState(ScreenID::StageSelect, {});
    // Half a second is well beyond the 0.2 s fade, so the title's group is fully closed before the
    // screen is entered again.
    f.h.StepSeconds(0.5f);
    f.mgr->ChangeState(ScreenID::Title, {});
    f.h.StepSeconds(0.5f);
    EXPECT_EQ(button->TintColor(), button->colors.normalColor);
}

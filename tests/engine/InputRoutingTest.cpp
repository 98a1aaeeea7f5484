/*
 * Sends taps, drags and key presses into a small scene and checks which control reacts. A tap goes
 * to the topmost active node under the point that accepts input, which depends on sibling order,
 * activity and canvas groups. Four cases share Fixture, two overlapping buttons that count their
 * own clicks; the others build their own trees. Nodes are laid out by a Step() before the first
 * input, and input sent directly through Input is followed by a Step() before its effect is
 * checked.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {
// Member order matters: the harness comes first so a scene exists when the initialisers below
// create nodes, and the canvas precedes its children. Front is created after Back, so it lies on
// top. The click handlers capture this, so a Fixture must stay where it was built.
struct Fixture {
    Harness h;
    Node* canvas = MakeCanvas();
    int backClicks = 0, frontClicks = 0;
    Node* back = MakeRect(canvas, "Back", {200, 200});
    Node* front = MakeRect(canvas, "Front", {100, 100});
    Fixture() {
        for (Node* n : {back, front}) {
            n->AddComponent<Image>();
            n->AddComponent<Button>();
        }
        back->GetComponent<Button>()->onClick.Add([this] { ++backClicks; });
        front->GetComponent<Button>()->onClick.Add([this] { ++frontClicks; });
        h.Step();
    }
};
}  // namespace

TEST(InputRouting, TopmostTargetGetsTheTapAndGroupsCanBlockIt) {
    Fixture f;
    f.h.Tap("Canvas/Front");
    EXPECT_EQ(f.frontClicks, 1);
    EXPECT_EQ(f.backClicks, 0);

    // Outside the front box but inside the back box.
    f.h.TapAt(Harness::CenterOf(f.back) + Vector2{80, 80});
    // The front box reaches 50 from its centre and the back box 100, so an offset of 80 on both
    // axes hits only the back one.
    EXPECT_EQ(f.backClicks, 1);

    // A canvas group that takes no input lets the tap fall through to what lies beneath.
    auto* g = f.front->AddComponent<CanvasGroup>();
    g->blocksRaycasts = false;
    f.h.Tap("Canvas/Front");
    EXPECT_EQ(f.frontClicks, 1);
    EXPECT_EQ(f.backClicks, 2);

    // Input on but not interactable: the front box catches the tap and ignores it.
    g->blocksRaycasts = true;
    g->interactable = false;
    f.h.Tap("Canvas/Front");
    EXPECT_EQ(f.frontClicks, 1);
    EXPECT_EQ(f.backClicks, 2);
}

TEST(InputRouting, ButtonShowsThePictureOfItsState) {
    Fixture f;
    auto picture = [](const char* name) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        return SpritePtr(s);
    };
    // The normal picture is the Image's own sprite; spriteState holds just the ones that replace
    // it.
    f.front->GetComponent<Image>()->sprite = picture("normal");
    auto* b = f.front->GetComponent<Button>();
    b->transition = Selectable::Transition::SpriteSwap;
    b->spriteState.pressedSprite = picture("pressed");
    b->spriteState.disabledSprite = picture("disabled");
    b->spriteState.selectedSprite = picture("selected");
    // Press and release are sent apart, with a step after each, so the pressed picture can be seen
    // before the release.
    Input::PointerDown(Harness::CenterOf(f.front));
    f.h.Step();
    EXPECT_EQ(f.h.SpriteOf("Canvas/Front"), "pressed");
    Input::PointerUp(Harness::CenterOf(f.front));
    f.h.Step();
    EXPECT_EQ(f.h.SpriteOf("Canvas/Front"), "selected");  // the last control pressed
    f.h.TapAt({5, 5});                                    // pressing nothing clears the selection
    EXPECT_EQ(f.h.SpriteOf("Canvas/Front"), "normal");
    b->SetInteractable(false);
    // Read without a step in between: the picture must change within SetInteractable().
    EXPECT_EQ(f.h.SpriteOf("Canvas/Front"), "disabled");
    // A wrong path yields a readable text instead of a crash, so a misspelt node shows up plainly
    // in a failed comparison.
    EXPECT_EQ(f.h.SpriteOf("Canvas/Nowhere"), "<no node Canvas/Nowhere>");
}

TEST(InputRouting, SiblingOrderAndActivityDecideWhatIsOnTop) {
    Fixture f;
    f.front->SetAsFirstSibling();  // now drawn beneath the back box
    f.h.Tap("Canvas/Front");
    EXPECT_EQ(f.backClicks, 1);
    EXPECT_EQ(f.frontClicks, 0);
    // An inactive node takes no part in hit testing, so the same tap now reaches the front box
    // although it is still the first sibling.
    f.back->SetActive(false);
    f.h.Tap("Canvas/Front");
    EXPECT_EQ(f.frontClicks, 1);
}

TEST(InputRouting, ReleaseOutsideThePressedControlIsNoClick) {
    Fixture f;
    Input::PointerDown(Harness::CenterOf(f.front));
    f.h.Step();
    // The back box spans 188 to 388 across and 412 to 612 up around the canvas centre (288, 512),
    // so (5, 5) lies outside both boxes and neither may count a click.
    Input::PointerUp({5, 5});
    f.h.Step();
    EXPECT_EQ(f.frontClicks, 0);
    EXPECT_EQ(f.backClicks, 0);
}

TEST(InputRouting, ScreenPointToLocalPointFollowsPivotAndScale) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* r = MakeRect(canvas, "R", {200, 100}, {50, 0});
    r->pivot = {0, 1};  // top-left
    r->localScale = {2, 2, 1};
    h.Step();
    Vector2 local;
    // The pivot sits at the canvas centre moved by (50, 0).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {288 + 50 + 20, 512 - 10}, local));
    // The pivot is at screen (338, 512). The point (358, 502) is 20 right of it and 10 below, and
    // dividing by the scale of 2 gives (10, -5).
    EXPECT_FLOAT_EQ(local.x, 10);
    EXPECT_FLOAT_EQ(local.y, -5);
    r->localScale = {0, 0, 1};
    // A scale of zero cannot be inverted, so no local point exists and the call has to report that
    // instead of dividing by zero.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {0, 0}, local));
}

TEST(InputRouting, DragInAScrollViewCancelsTheTapOnItsItem) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* view = MakeRect(canvas, "View", {300, 300});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    Node* content = MakeRect(view, "Content", {300, 900});
    // Pivot and anchors at the top edge hang the content from the top of the view: position 0 is
    // the top, and a larger y scrolls further down the list. With 900 units of content in a view
    // of 300 there are 600 to scroll.
    content->pivot = {0.5f, 1};
    content->anchorMin = content->anchorMax = {0.5f, 1};
    scroll->content = content;
    scroll->horizontal = false;
    Node* item = MakeRect(content, "Item", {300, 100}, {0, -50});
    item->anchorMin = item->anchorMax = {0.5f, 1};
    item->AddComponent<Image>();
    int clicks = 0;
    item->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    h.Step();
    Vector2 start = Harness::CenterOf(item);
    h.Drag(start, start + Vector2{0, 120});
    EXPECT_EQ(clicks, 0);
    // The bound is well under the 120 dragged, so the test does not fix how much movement is used
    // up before scrolling starts.
    EXPECT_GT(content->anchoredPosition.y, 50);
    // Content cannot be dragged past its top.
    h.Drag(Harness::CenterOf(view), Harness::CenterOf(view) - Vector2{0, 2000});
    // Gives the content a second of frames to come to rest before its position is compared with
    // the top.
    h.StepSeconds(1);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 0.01);
}

TEST(InputRouting, BackKeyIsReadForOneFrame) {
    Harness h;
    bool seen = false;
    struct Reader : Component {
        bool* seen;
        void Update() override {
            if (Input::GetKeyDown(KeyCode::Escape)) *seen = true;
        }
    };
    Node* n = Scene::Current().CreateRoot("R");
    // The pointer is set after AddComponent() returns, which is early enough because Update()
    // first runs in a later step.
    n->AddComponent<Reader>()->seen = &seen;
    h.PressKey(KeyCode::Escape);
    EXPECT_TRUE(seen);
    // Reader only ever sets the flag to true, so it must be cleared here for the next frame to
    // prove anything.
    seen = false;
    h.Step();
    EXPECT_FALSE(seen);
}

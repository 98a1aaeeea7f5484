/*
 * Checks three rules of the scene kit: a template with an unset field fails with an error that
 * names it, graphics take the colours of the current mode, and a held button looks pressed until
 * it is released. Each test makes its own harness and canvas, then compares a control before and
 * after a change, a tap or a press. The dark mode setting is static, so the tests that read
 * colours or tints set it first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Harness.h"
#include "foundation/DarkMode.h"
#include "scene/Kit.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;

namespace {

struct Holder {
    Text* title = nullptr;
    Button* ok = nullptr;
};

TEST(SceneKit, AMissingSceneReferenceNamesTheTemplateAndTheField) {
    Harness h;
    Node* root = MakeCanvas();
    Holder holder;
    holder.title = Kit::Label(root, "Title", "제목");
    EXPECT_THROW(Kit::CheckSetInScene("Prefabs/Test", {GV_SCENE_FIELD(&holder, title), GV_SCENE_FIELD(&holder, ok)}),
                 std::logic_error);
    EXPECT_TRUE(h.Logged("Template \"Prefabs/Test\": the field ok is not set in the scene"));
    // Only the unset field may be reported; title was filled in above.
    EXPECT_FALSE(h.Logged("the field title"));
    holder.ok = Kit::TextButton(root, "OK", "확인", Kit::ControlSize::BUTTON);
    EXPECT_TRUE(Kit::CheckSetInScene("Prefabs/Test", {GV_SCENE_FIELD(&holder, title), GV_SCENE_FIELD(&holder, ok)}));
}

TEST(SceneKit, KitGraphicsFollowDarkModeAndSwitchesSlide) {
    Harness h;
    DarkMode::SetUseDarkMode(false);
    Node* root = MakeCanvas();
    Text* label = Kit::Label(root, "Label", "글자");
    Toggle* toggle = Kit::Switch(root, "Switch");
    h.Step();
    EXPECT_EQ(label->color, Kit::LIGHT.Of(Kit::Role::Ink));
    DarkMode::SetUseDarkMode(true);
    // No frame is stepped since the switch, so the label must recolour within the call itself.
    EXPECT_EQ(label->color, Kit::DARK.Of(Kit::Role::Ink));
    DarkMode::SetUseDarkMode(false);

    Node* knob = toggle->GetNode()->Find("Knob");
    // The switch starts on with its knob right of centre, so off is the same distance to the left:
    // x becomes -x.
    float onX = knob->anchoredPosition.x;
    EXPECT_GT(onX, 0);
    h.Tap(toggle->GetNode());
    EXPECT_FALSE(toggle->IsOn());
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, -onX);
}

TEST(SceneKit, AHeldButtonShowsItUntilLetGoBoxlessOnesIncluded) {
    Harness h;
    DarkMode::SetUseDarkMode(false);
    Node* root = MakeCanvas();
    Button* filled = Kit::TextButton(root, "Filled", "확인", Kit::ControlSize::BUTTON, {0, 200});
    // Placed 400 units below the other button so that a press on one centre does not land on the
    // other.
    Button* ghost = Kit::IconButton(root, "Ghost", "none", Kit::ControlSize::ICON_BUTTON, {0, -200});
    h.Step();
    for (Button* b : {filled, ghost}) {
        Image* box = Kit::ButtonBox(b);
        Node* content = b->GetNode()->GetChild(0);
        // Taken before the press, as the colour that the release has to bring back.
        Color restColor = box->color;
        Vector2 at = Harness::CenterOf(b->GetNode());
        Input::PointerDown(at);
        h.Step(2);
        EXPECT_NE(b->TintColor(), Color::White()) << b->GetNode()->Name();
        EXPECT_LT(content->localScale.x, 1.f) << b->GetNode()->Name();
        if (b == ghost) {
            EXPECT_GT(box->color.a, 0.5f);  // a box appears under the icon
        }
        Input::PointerUp(at);
        h.Step(2);
        EXPECT_EQ(b->TintColor(), Color::White()) << b->GetNode()->Name();
        EXPECT_FLOAT_EQ(content->localScale.x, 1.f) << b->GetNode()->Name();
        EXPECT_EQ(box->color, restColor) << b->GetNode()->Name();
    }
}

}  // namespace

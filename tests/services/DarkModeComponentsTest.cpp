/*
 * Tests the components that change a colour, a picture or a button's pressed picture with the dark
 * mode switch. Each test puts a component on a node, flips the global mode and reads the result
 * from the text, image or button beside it. Active nodes follow a change at once, while inactive
 * ones catch up when they are shown again.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "services/DarkModeComponents.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;

namespace {
// A sprite with a name and no picture data; the tests tell sprites apart by name alone.
SpritePtr Pic(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}
struct Dark {
    Harness h;
    Node* canvas = MakeCanvas();
    // The mode is global, so it is set to light both before and after each test; otherwise one
    // test's dark mode would leak into the next.
    Dark() { DarkMode::SetUseDarkMode(false); }
    ~Dark() { DarkMode::SetUseDarkMode(false); }
};
}  // namespace

TEST(DarkModeComponents, ColourWithoutSceneValuesIsBlackInLightAndWhiteInDark) {
    Dark d;
    Node* n = MakeRect(d.canvas, "Label", {100, 40});
    auto* text = n->AddComponent<Text>();
    n->AddComponent<DarkModeColor>();
    EXPECT_EQ(text->color, Color::Black());
    DarkMode::SetUseDarkMode(true);
    EXPECT_EQ(text->color, Color::White());
}

TEST(DarkModeComponents, InactiveElementAppliesOnlyTheFinalModeWhenShownAgain) {
    Dark d;
    Node* n = MakeRect(d.canvas, "Icon", {40, 40});
    auto* image = n->AddComponent<Image>();
    auto* swap = n->AddComponent<DarkModeImage>();
    swap->lightModeSprite = Pic("sun");
    swap->darkModeSprite = Pic("moon");
    // The component was added to an active node before its two sprites were set. Setting the same
    // mode again makes it apply them, so an unchanged value must not be ignored.
    DarkMode::SetUseDarkMode(false);  // same value: applied again
    EXPECT_EQ(image->sprite->name, "sun");
    n->SetActive(false);
    DarkMode::SetUseDarkMode(true);
    // A marker picture: if the hidden component reacted to either change below, it would overwrite
    // this one.
    image->sprite = Pic("untouched");
    DarkMode::SetUseDarkMode(false);
    DarkMode::SetUseDarkMode(true);
    EXPECT_EQ(image->sprite->name, "untouched");
    // Showing the node applies the mode in force now, dark, so the moon appears without the
    // earlier changes being replayed.
    n->SetActive(true);
    EXPECT_EQ(image->sprite->name, "moon");
    EXPECT_EQ(swap->darkMode, true);
}

TEST(DarkModeComponents, ButtonPressedPictureFollowsTheModeAndTheRestOfTheSetStays) {
    Dark d;
    Node* n = MakeRect(d.canvas, "Button", {100, 40});
    n->SetActive(false);  // set up like a scene: fields first, then shown
    n->AddComponent<Image>();
    auto* button = n->AddComponent<Button>();
    button->spriteState.disabledSprite = Pic("grey");
    auto* pressed = n->AddComponent<DarkModeButtonPressedSprite>();
    pressed->lightModePressedSprite = Pic("light pressed");
    pressed->darkModePressedSprite = Pic("dark pressed");
    n->SetActive(true);
    ASSERT_NE(button->spriteState.pressedSprite, nullptr);
    EXPECT_EQ(button->spriteState.pressedSprite->name, "light pressed");
    DarkMode::SetUseDarkMode(true);
    EXPECT_EQ(button->spriteState.pressedSprite->name, "dark pressed");
    // Only the pressed entry of the sprite set may change. Replacing the whole set would lose the
    // disabled picture.
    EXPECT_EQ(button->spriteState.disabledSprite->name, "grey");
}

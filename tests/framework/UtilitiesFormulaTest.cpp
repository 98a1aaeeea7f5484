// The ready-made helpers next to the framework: only the formulas that can go wrong.
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "foundation/CameraHelpers.h"
#include "foundation/EditorDebug.h"
#include "foundation/LayerSorter.h"
#include "foundation/ScrollingImage.h"
#include "foundation/SpriteSwap.h"
#include "foundation/TextureUtilities.h"
#include "foundation/UIUtilities.h"
#include "foundation/Utility.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;

// A draw is a share of the total weight, and a boundary belongs to the next index. With {1, 1, 2}
// the total is 4: 0.24 is 0.96 and stays in index 0, while 0.25 is exactly 1 and moves to index 1.
// A draw of 1.0, or weights that are all zero, ends on the last index; {0, 3} at 0 skips the
// weightless first entry.
TEST(UtilityFormulas, WeightedChoiceWalksTheWeightsAndEndsOnTheLastIndex) {
    struct Case {
        std::vector<float> probs;
        float draw;
        int expected;
    };
    const std::vector<Case> cases = {
        {{1, 1, 2}, 0.0f, 0}, {{1, 1, 2}, 0.24f, 0}, {{1, 1, 2}, 0.25f, 1}, {{1, 1, 2}, 0.49f, 1},
        {{1, 1, 2}, 0.5f, 2}, {{1, 1, 2}, 1.0f, 2},  {{0, 0, 0}, 0.3f, 2},  {{0, 3}, 0.0f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Utility::RandomChoose(c.probs, c.draw), c.expected) << c.draw;
}

TEST(UtilityFormulas, AnglesTurnTheWayTheWorldUpAxisSays) {
    // The plain angle is 90 degrees, and x cross z is (0, -1, 0), so the result is 360 - 90.
    // Swapping the vectors turns the cross product up and leaves 90.
    EXPECT_FLOAT_EQ(Utility::Vector3AngleWith360({1, 0, 0}, {0, 0, 1}), 270);  // the cross product points down
    EXPECT_FLOAT_EQ(Utility::Vector3AngleWith360({0, 0, 1}, {1, 0, 0}), 90);
    EXPECT_FLOAT_EQ(Utility::Vector3AngleWith360({1, 0, 0}, {1, 0, 0}), 0);
    EXPECT_EQ(Utility::AngleDir({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -1);
    EXPECT_EQ(Utility::AngleDir({1, 0, 0}, {2, 0, 0}, {0, 1, 0}), 0);
    // A direction at a right angle, with dot product 0, still counts as in front; the next one has
    // dot product -1 and does not.
    EXPECT_TRUE(Utility::IsFront({1, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(Utility::IsFront({1, 0, 0}, {-1, 0.1f, 0}));
}

TEST(UtilityFormulas, TextureBlocksAreMeasuredFromTheBottomUnlessReversed) {
    // 2 x 3 picture; rows from the top hold red 10, 20, 30.
    Sprite pic;
    pic.width = 2;
    pic.height = 3;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) pic.rgba.insert(pic.rgba.end(), {static_cast<std::uint8_t>(10 * (row + 1)), 0, 0, 255});
    auto bottom = TextureUtilities::CopyTexture(pic, {0, 0, 2, 1});
    auto top = TextureUtilities::CopyTextureReverse(pic, {0, 0, 2, 1});
    // Column 1, rows 1 and 2 counted from the bottom, which hold 20 and 10. The copy is stored top
    // row first like its source, so 10 is at byte 0 and 20 at byte 4, one four-byte pixel later.
    auto middleUp = TextureUtilities::CopyTexture(pic, {1, 1, 1, 2});
    EXPECT_EQ(bottom->rgba[0], 30);
    EXPECT_EQ(top->rgba[0], 10);
    ASSERT_EQ(middleUp->width, 1);
    EXPECT_EQ(middleUp->rgba[0], 10);
    EXPECT_EQ(middleUp->rgba[4], 20);

    // The flat list is read row by row: [1][0] is element 1 * 3 + 0 = 3, and [0][2] is element 2.
    auto grid = TextureUtilities::OneDimensionalColorToTwoDimensionalColor(
        {Color(0, 0, 0), Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0), Color(0, 1, 1)}, 3, 2);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[1][0], Color(0, 0, 1));
    EXPECT_EQ(grid[0][2], Color(0, 1, 0));
}

TEST(UtilityFormulas, CameraSizesForTallAndWideScreens) {
    Harness h;
    CameraSizeAdjuster adj;
    // Height match: 5.12 on the reference, widened when the screen is narrower than it.
    EXPECT_FLOAT_EQ(adj.SizeFor(576, 1024), 5.12f);
    // 720 / 1600 is 0.45, narrower than the reference 576 / 1024 = 0.5625. The size grows to 2.88
    // / 0.45 = 6.4 so that a width of 5.76 still fits.
    EXPECT_FLOAT_EQ(adj.SizeFor(720, 1600), 5.76f / 2 / (720.f / 1600));
    EXPECT_FLOAT_EQ(adj.SizeFor(1024, 768), 5.12f);
    adj.m_MatchMode = CameraSizeAdjuster::MatchMode::Width;
    EXPECT_FLOAT_EQ(adj.SizeFor(1080, 1920), 9.6f);
    EXPECT_FLOAT_EQ(adj.SizeFor(1024, 768), 5.12f);  // fitted up to half the reference height

    // Letterboxed to 16:9: bands above and below on narrower screens, at the sides on wider ones.
    Rect tall = ControllingCameraAspectScript::ViewportFor(1080, 2400);
    // The height share is the screen's aspect over 16:9, 0.45 / 1.7778 = 0.253125, and the rest is
    // split evenly above and below. On the wide screen it is the other way round: 1.7778 / 2.2222
    // = 0.8 of the width, leaving 0.1 on each side.
    EXPECT_NEAR(tall.height, 0.253125f, 1e-5f);
    EXPECT_NEAR(tall.y, (1 - 0.253125f) / 2, 1e-5f);
    EXPECT_EQ(tall.x, 0);
    Rect wide = ControllingCameraAspectScript::ViewportFor(2400, 1080);
    EXPECT_NEAR(wide.width, 0.8f, 1e-5f);
    EXPECT_NEAR(wide.x, 0.1f, 1e-5f);
    EXPECT_EQ(wide.height, 1);
    EXPECT_FLOAT_EQ(ControllingCameraAspectScript::MainSizeFor(576, 1024), 5.12f);

    // The calls below take no size and read the global Screen, so it has to be set before each of
    // them.
    Screen::SetSize(720, 1600);
    EXPECT_FLOAT_EQ(CameraOrthographicSetter::SizeForScreen(), 6.24f);
    Screen::SetSize(1024, 768);
    EXPECT_FLOAT_EQ(CameraOrthographicSetter::SizeForScreen(), 5.12f);
    EXPECT_EQ(UIUtilities::MatchWidthOrHeight(), 1.f);
}

TEST(UtilityFormulas, LetterWrapBreaksBeforeTheLetterThatReachesTheWidth) {
    Harness h;
    Node* canvas = MakeCanvas();
    auto* text = MakeRect(canvas, "Box", {100, 40})->AddComponent<Text>();
    text->fontSize = 20;  // a Hangul letter is 20 wide headless
    // Five letters of 20 reach the box width of 100 exactly, and reaching it already breaks, so a
    // line holds four. A newline in the text starts the count again, as the next check shows.
    EXPECT_EQ(UIUtilities::LetterWrapText(text, "가나다라마바"), "가나다라\n마바");
    EXPECT_EQ(UIUtilities::LetterWrapText(text, "가나\n다라마바사"), "가나\n다라마바\n사");
    text->GetNode()->sizeDelta = {10, 40};
    EXPECT_EQ(UIUtilities::LetterWrapText(text, "가나"), "가\n나");  // a line keeps one letter
    // Wrapping only returns the string; the component's own text is still empty.
    EXPECT_EQ(text->GetText(), "");
}

// The values fit a factor of 5 per unit: 1.3 gives -6.5 and becomes -6, where rounding down would
// give -7. With base 10, 10 - 10.5 = -0.5 becomes 0.
TEST(UtilityFormulas, SortingOrderIsTruncatedTowardZero) {
    EXPECT_EQ(LayerSorter::SortingOrderFor(0, SortingAxis::Y, {0, 1.3f}), -6);
    EXPECT_EQ(LayerSorter::SortingOrderFor(0, SortingAxis::Y, {0, -1.3f}), 6);
    EXPECT_EQ(LayerSorter::SortingOrderFor(10, SortingAxis::X, {2.1f, 0}), 0);
}

TEST(UtilityFormulas, ScrollingImageWrapsEachCopyBehindTheOther) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* a = MakeRect(canvas, "A", {200, 100});
    Node* b = MakeRect(canvas, "B", {200, 100}, {0, 30});
    auto* s = canvas->CreateChild("Scroller")->AddComponent<ScrollingImage>();
    s->transfromsToScroll = {a, b};
    s->moveSpeed = 600;
    s->Play();
    // Play lines B up directly behind A, one width of 200 to the right, and keeps its own y of 30.
    EXPECT_EQ(b->anchoredPosition, (Vector2{200, 30}));
    h.StepSeconds(0.25f);  // 150 to the left
    EXPECT_NEAR(a->anchoredPosition.x, -150, 1e-2f);
    h.StepSeconds(0.1f);  // A passes -200 and goes behind B
    // After 0.35 seconds at 600 both have moved 210. A would be at -210, past its width, so it is
    // placed 200 behind B, which is at -10: 190.
    EXPECT_NEAR(a->anchoredPosition.x, 190, 1e-2f);
    EXPECT_NEAR(b->anchoredPosition.x, -10, 1e-2f);
    EXPECT_EQ(b->anchoredPosition.y, 30);
}

TEST(UtilityFormulas, DebugFormatFillsNumberedPlaces) {
    // A place whose number has no argument, and one that is not a number, stay in the text as
    // written.
    EXPECT_EQ(EditorDebug::Format("{1} of {0}, {2} {x}", 3, "two"), "two of 3, {2} {x}");
}

TEST(UtilityFormulas, SpriteSwapStartsActiveWhenThePictureIsTheActivatedOne) {
    // Both sprites are default-made and differ only in address, so the cases test identity and not
    // content.
    auto on = std::make_shared<Sprite>(), off = std::make_shared<Sprite>();
    struct Case {
        SpritePtr activated, shown;
        bool active;
    };
    // Neither set counts as showing the activated picture.
    for (const Case& c : {Case{on, on, true}, Case{on, off, false}, Case{nullptr, nullptr, true}, Case{on, nullptr, false}}) {
        Harness h;
        Node* n = MakeRect(MakeCanvas(), "Mark", {40, 40});
        n->AddComponent<Image>()->sprite = c.shown;
        auto* swap = n->AddComponent<SpriteSwap>();
        swap->activatedSprite = c.activated;
        swap->deadtivatedSprite = off;
        // The sprites are assigned after the component is added, so the state is read only after a
        // frame has run with them set.
        h.Step();
        EXPECT_EQ(swap->IsActive(), c.active) << (c.activated ? "activated set" : "nothing set");
    }
}

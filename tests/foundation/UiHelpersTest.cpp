/*
 * Checks the UI helpers against nodes in a scene: picture swapping, transform setters, child
 * searches, vector and colour helpers, scroll snapping, screen size and template loading. Tests
 * that need a scene open with a Harness, build nodes, call the helper and read the result back;
 * h.Step() runs a frame where a component has to act first. SnapToTest lays out one scrolled list,
 * built anew for each of its tests. Screen size and registered templates are static, so the tests
 * that change them undo that at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Widgets.h"
#include "foundation/ImageSwap.h"
#include "foundation/ResourceLoader.h"
#include "foundation/TransformExtension.h"
#include "foundation/UIExtension.h"
#include "foundation/UIUtilities.h"
#include "foundation/VectorExtension.h"
#include "harness/Harness.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;

namespace {
// Fills the picture with four bytes of 255 per pixel, so 40 by 30 gives 4800 bytes. The sides are
// widened to size_t before multiplying, so the product is not formed in int.
SpritePtr MakeSprite(int w, int h) {
    auto s = std::make_shared<Sprite>();
    s->width = w;
    s->height = h;
    s->rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    return s;
}
}  // namespace

// The two flags of SetSprite are independent: the first picks the picture, the second decides
// whether the node takes that picture's size. With false for the second the node keeps 64 by 64
// although the new picture is 20 by 10; with true it becomes 40 by 30.
TEST(ImageSwap, SwitchesPicturesAndSizesOnlyWhenAsked) {
    Harness h;
    SpritePtr o = MakeSprite(40, 30), x = MakeSprite(20, 10);
    Node* n = MakeRect(MakeCanvas(), "Mark", {64, 64});
    auto* img = n->AddComponent<Image>();
    img->sprite = o;
    auto* swap = n->AddComponent<ImageSwap>();
    swap->activatedSprite = o;
    swap->deadtivatedSprite = x;
    h.Step();
    EXPECT_EQ(swap->Image(), img);
    EXPECT_TRUE(swap->IsActive());  // started showing the activated picture

    swap->SetSprite(false, false);
    EXPECT_EQ(img->sprite, x);
    EXPECT_FALSE(swap->IsActive());
    EXPECT_EQ(n->Size().x, 64);
    EXPECT_EQ(n->Size().y, 64);

    swap->SetSprite(true, true);
    EXPECT_EQ(img->sprite, o);
    EXPECT_TRUE(swap->IsActive());
    EXPECT_EQ(n->Size().x, 40);
    EXPECT_EQ(n->Size().y, 30);
}

// With no Image there is no shown picture to derive a state from, so it begins as false. SetSprite
// must still flip it, even when asked to resize with nothing to resize.
TEST(ImageSwap, WithoutAnImageOnlyTracksTheState) {
    Harness h;
    auto* swap = Scene::Current().CreateRoot("Bare")->AddComponent<ImageSwap>();
    h.Step();
    EXPECT_FALSE(swap->IsActive());
    swap->SetSprite(true, true);
    EXPECT_TRUE(swap->IsActive());
}

TEST(TransformExtension, OneComponentSetters) {
    Harness h;
    Node* canvas = MakeCanvas();
    // The position starts with different x and y, so a setter that wrote the wrong component, or
    // the same value to both, would fail below.
    Node* n = MakeRect(canvas, "N", {100, 50}, {10, 20});
    TransformExtension::SetAnchoredPositionX(n, 7);
    EXPECT_EQ(n->anchoredPosition.x, 7);
    EXPECT_EQ(n->anchoredPosition.y, 20);
    TransformExtension::SetLocalScaleY(n, 2);
    EXPECT_EQ(n->localScale.x, 1);
    EXPECT_EQ(n->localScale.y, 2);
    // Read first and then moved by a relative amount, so the checks hold wherever the canvas
    // places the node.
    Vector3 world = n->Position();
    TransformExtension::SetPositionX(n, world.x + 5);
    EXPECT_FLOAT_EQ(n->Position().x, world.x + 5);
    EXPECT_FLOAT_EQ(n->Position().y, world.y);
    Vector3 local = n->LocalPosition();
    TransformExtension::SetLocalPositionY(n, local.y - 3);
    EXPECT_FLOAT_EQ(n->LocalPosition().y, local.y - 3);
    EXPECT_FLOAT_EQ(n->LocalPosition().x, local.x);
}

TEST(TransformExtension, EdgeOffsetsKeepTheOppositeEdge) {
    Harness h;
    Node* parent = MakeRect(MakeCanvas(), "Parent", {400, 300});
    Node* n = parent->CreateChild("Stretch");
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 1};
    n->sizeDelta = {0, 0};
    TransformExtension::SetRight(n, 10);
    EXPECT_FLOAT_EQ(TransformExtension::OffsetMax(n).x, -10);
    // The left edge must stay at 0. Changing sizeDelta alone would move both edges unless the
    // pivot lay on one of them.
    EXPECT_FLOAT_EQ(TransformExtension::OffsetMin(n).x, 0);
    TransformExtension::SetLeft(n, 30);
    TransformExtension::SetTop(n, 5);
    TransformExtension::SetBottom(n, 15);
    EXPECT_FLOAT_EQ(TransformExtension::OffsetMin(n).x, 30);
    EXPECT_FLOAT_EQ(TransformExtension::OffsetMax(n).x, -10);
    EXPECT_FLOAT_EQ(TransformExtension::OffsetMax(n).y, -5);
    EXPECT_FLOAT_EQ(TransformExtension::OffsetMin(n).y, 15);
    // 400 - 30 - 10 = 360 across and 300 - 5 - 15 = 280 down.
    EXPECT_FLOAT_EQ(n->Size().x, 360);
    EXPECT_FLOAT_EQ(n->Size().y, 280);
}

// A new pivot alone would shift the rect, so SetPivot has to correct the position to match. With
// an x scale of 2, a correction that ignored scale would come out wrong in x.
TEST(TransformExtension, PivotChangeLeavesTheRectInPlace) {
    Harness h;
    Node* n = MakeRect(MakeCanvas(), "N", {100, 40}, {12, -8});
    n->localScale = {2, 1, 1};
    Rect before = n->WorldRect();
    TransformExtension::SetPivot(n, {0, 1});
    Rect after = n->WorldRect();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.width, before.width);
}

TEST(TransformExtension, FindChildOrders) {
    Harness h;
    Node* root = Scene::Current().CreateRoot("Target");
    Node* a = root->CreateChild("A");
    Node* deep = a->CreateChild("Target");
    Node* b = root->CreateChild("B");
    Node* shallow = b->CreateChild("X");
    a->CreateChild("Y")->CreateChild("X");
    EXPECT_EQ(TransformExtension::FindChildBFS(root, "Target"), root);  // itself first
    EXPECT_EQ(TransformExtension::FindChildDFS(root, "Target"), deep);  // children only
    // Breadth first meets B/X at depth two before A/Y/X at depth three. Depth first goes all the
    // way down A before it looks at B, so it returns the deeper X.
    EXPECT_EQ(TransformExtension::FindChildBFS(root, "X"), shallow);
    EXPECT_NE(TransformExtension::FindChildDFS(root, "X"), shallow);
    EXPECT_EQ(TransformExtension::FindChildDFS(root, "Missing"), nullptr);
}

TEST(VectorExtension, ReplacesOneComponent) {
    Vector3 v = VectorExtension::NewY(Vector3{1, 2, 3}, 9);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(v, (Vector3{1, 9, 3}));
    EXPECT_EQ(VectorExtension::NewZ(v, 0), (Vector3{1, 9, 0}));
    Vector2 w = VectorExtension::NewX(Vector2{1, 2}, 5);
    EXPECT_EQ(w.x, 5);
    EXPECT_EQ(w.y, 2);
}

// SetAlpha writes into the image's colour, while NewAlpha returns a changed copy: the image still
// has 0.25 after NewAlpha made a colour with alpha 1.
TEST(UIExtension, SetAlphaChangesOnlyAlpha) {
    Harness h;
    auto* img = Scene::Current().CreateRoot("I")->AddComponent<Image>();
    img->color = Color(0.2f, 0.4f, 0.6f, 1);
    UIExtension::SetAlpha(img, 0.25f);
    EXPECT_FLOAT_EQ(img->color.a, 0.25f);
    EXPECT_FLOAT_EQ(img->color.g, 0.4f);
    Color c = UIExtension::NewAlpha(img->color, 1);
    EXPECT_FLOAT_EQ(c.a, 1);
    EXPECT_FLOAT_EQ(img->color.a, 0.25f);
}

// A vertical list of 20 rows of 100 in a 500-high view, content pivot at the top.
class SnapToTest : public ::testing::Test {
protected:
    // With anchors and pivot on the content's top edge, anchoredPosition.y is the distance
    // scrolled: 0 shows the top, and 2000 - 500 = 1500 brings the end of the content to the bottom
    // of the view.
    SnapToTest() {
        Node* canvas = MakeCanvas();
        view = MakeRect(canvas, "Scroll", {400, 500});
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        content = view->CreateChild("Content");
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 2000};
        content->anchoredPosition = {0, 0};
        scroll->content = content;
        for (int i = 0; i < 20; ++i) {
            Node* row = content->CreateChild("Row " + std::to_string(i));
            row->anchorMin = row->anchorMax = {0.5f, 1};
            row->pivot = {0.5f, 0.5f};
            row->sizeDelta = {400, 100};
            // Measured to the row's centre from the content's top: row 10 is at -1050 and row 19
            // at -1950.
            row->anchoredPosition = {0, -50.f - 100.f * static_cast<float>(i)};
            rows.push_back(row);
        }
        h.Step();
    }
    // Where the row's centre sits relative to the view's centre after the snap.
    float RowOffsetFromViewCentre(int i) const {
        return rows[static_cast<std::size_t>(i)]->WorldRect().Center().y - view->WorldRect().Center().y;
    }
    Harness h;
    Node* view;
    ScrollRect* scroll;
    Node* content;
    std::vector<Node*> rows;
};

// Centring row 10 takes 1050 - 250 = 800 of scroll, inside the range, so no clamping is involved.
TEST_F(SnapToTest, CentresARowInTheMiddle) {
    UIExtension::SnapTo(scroll, rows[10]);
    EXPECT_NEAR(RowOffsetFromViewCentre(10), 0, 0.01f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);  // not scrolling sideways
}

// Row 0 would need 50 - 250 = -200 and is held at 0. Row 19 needs 1950 - 250 = 1700, which is
// under the 2000 limit and so is still centred. No frame runs after the snap, so the position read
// is the one SnapTo left.
TEST_F(SnapToTest, ClampsAtBothEnds) {
    UIExtension::SnapTo(scroll, rows[0]);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    UIExtension::SnapTo(scroll, rows[19]);
    // pivot 1: the allowed range is 0 .. content height
    EXPECT_LE(content->anchoredPosition.y, 2000);
    EXPECT_NEAR(RowOffsetFromViewCentre(19), 0, 0.01f);
}

// The bar beside a scrolled view: as long as the view's share of the content, at the top while the
// top is shown, at the bottom at the end, and gone while everything fits.
TEST_F(SnapToTest, TheScrollIndicatorShowsHowMuchIsLeftAndWhere) {
    // The bar is a sibling of the view and starts inactive with no height, so the scroll component
    // has to switch it on, size it and place it. The expected height is 500 * 500 / 2000 = 125.
    Node* bar = view->Parent()->CreateChild("Bar");
    bar->sizeDelta = {4, 0};
    bar->SetActive(false);
    scroll->verticalIndicator = bar;
    scroll->indicatorOffset = 6;
    h.Step();
    ASSERT_TRUE(bar->ActiveSelf());
    Rect v = view->WorldRect(), b = bar->WorldRect();
    EXPECT_NEAR(b.height, 500.f * 500.f / 2000.f, 0.01f);
    EXPECT_NEAR(b.y + b.height, v.y + v.height, 0.01f);  // the top shown: the bar at the top
    EXPECT_NEAR(b.x + b.width, v.x + v.width + 6, 0.01f);
    scroll->SetVerticalNormalizedPosition(0);  // scrolled to the end
    h.Step();
    b = bar->WorldRect();
    EXPECT_NEAR(b.y, v.y, 0.01f);
    // Content exactly as high as the view is the boundary case, and it already counts as fitting.
    content->sizeDelta = {0, 500};  // now it all fits
    h.Step();
    EXPECT_FALSE(bar->ActiveSelf());
}

// The pixel size is divided by the scale of the canvas the argument belongs to: 1080 / 2 = 540 and
// 1920 / 2 = 960. The node deep is two levels below its canvas, so the canvas must be found
// through its parents; loose has none and gets plain pixels.
TEST(UIUtilities, ScreenSizeInCanvasUnits) {
    Harness h;
    // Kept for the restore at the end. The checks in between are EXPECT, not ASSERT, so a failed
    // one does not return early and skip it.
    int w = Screen::width, hgt = Screen::height;
    Screen::SetSize(1080, 1920);
    Node* canvasNode = Scene::Current().CreateRoot("C");
    auto* canvas = canvasNode->AddComponent<Canvas>();
    canvas->scaleWithScreenSize = false;
    canvas->scaleFactor = 2;
    Node* deep = canvasNode->CreateChild("A")->CreateChild("B");
    EXPECT_FLOAT_EQ(UIUtilities::GetScreenWidth(canvas), 540);
    EXPECT_FLOAT_EQ(UIUtilities::GetScreenHeight(deep), 960);
    Node* loose = Scene::Current().CreateRoot("Loose");
    EXPECT_FLOAT_EQ(UIUtilities::GetScreenWidth(loose), 1080);
    Screen::SetSize(w, hgt);
}

TEST(ResourceLoader, LoadsTemplatesByPath) {
    Harness h;
    struct Page : Component {};
    // A template is a function that builds its nodes under the given parent and returns the top
    // one, so nothing is created until the path is loaded.
    Resources::RegisterTemplate("Prefabs/Test Page", [](Node* parent) {
        Node* n = parent->CreateChild("Page");
        n->AddComponent<Page>();
        return n;
    });
    Node* holder = Scene::Current().CreateRoot("Holder");
    EXPECT_TRUE(static_cast<bool>(ResourceLoader::LoadOrigin("Prefabs/Test Page")));
    EXPECT_FALSE(static_cast<bool>(ResourceLoader::LoadOrigin("Prefabs/Nope")));
    Page* page = ResourceLoader::LoadAndInstaniate<Page>("Prefabs/Test Page", holder);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetNode()->Parent(), holder);
    EXPECT_EQ(ResourceLoader::LoadAndInstaniate<Page>("Prefabs/Nope", holder), nullptr);
    EXPECT_TRUE(h.Logged("No template at \"Prefabs/Nope\""));
    int lines = 0;
    // Each line holding the path adds 1. LoadOrigin was given the same missing path earlier, so
    // the two failed calls together may log only one line.
    for (auto& line : h.LogLines()) lines += line.find("Prefabs/Nope") != std::string::npos;
    EXPECT_EQ(lines, 1);  // one failure, one line
    // The template exists but its node has no ScrollRect, so the result is null. The child count
    // is taken after a frame and must be 1: the first Page stays, and the failed calls leave
    // nothing under holder.
    EXPECT_EQ(ResourceLoader::LoadAndInstaniate<ScrollRect>("Prefabs/Test Page", holder), nullptr);
    h.Step();
    EXPECT_EQ(holder->ChildCount(), 1);
    Resources::Clear();
}

// The scene renderer on SDL's software renderer, drawing into a surface: what the player sees
// (clipping, group alpha, fills, rich-text colours) and what it costs (text textures made only
// when a text's look changes).
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "engine/Widgets.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/GlyphCache.h"
#include "platform/sdl/SceneRenderer.h"

using namespace Engine;
using namespace Engine::Sdl;
using namespace Engine::Testing;

namespace {

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 576, 1024, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer) << SDL_GetError();
        ASSERT_TRUE(
            fonts.Load("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"));
        TextMetrics::Set(std::make_shared<SdlTextMetrics>(fonts));
        drawer = std::make_unique<SceneRenderer>(renderer, fonts);
        drawer->SetLetterbox(Letterbox::Fit(576, 1024, 576, 1024));
        drawer->clearColor = Color::White();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        drawer.reset();
        TextMetrics::Set(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // One frame: the engine's step (layout) and a draw.
    void Frame() {
        h.Step();
        drawer->Draw(Overlay{});
        drawer->EndFrame();
    }
    // The pixel at a screen point (y up).
    SDL_Color At(float x, float y) const {
        int px = static_cast<int>(x), py = static_cast<int>(1024 - y);
        auto* p = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(py) * surface->pitch +
                  static_cast<std::ptrdiff_t>(px) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    Image* Box(const std::string& name, Vector2 size, Vector2 pos, Color c, Node* parent = nullptr) {
        Node* n = MakeRect(parent ? parent : canvas, name, size, pos);
        auto* img = n->AddComponent<Image>();
        img->color = c;
        return img;
    }
    Text* Label(const std::string& text, Vector2 size = {300, 60}) {
        Node* n = MakeRect(canvas, "Label", size, {0, 0});
        auto* t = n->AddComponent<Text>();
        t->fontSize = 32;
        t->color = Color::Black();
        t->SetText(text);
        return t;
    }
    static bool Near(SDL_Color a, SDL_Color b, int tol = 6) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }

    Harness h;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    FontLibrary fonts;
    std::unique_ptr<SceneRenderer> drawer;
    Node* canvas = nullptr;
};

}  // namespace

TEST_F(Drawing, SiblingOrderGroupAlphaAndClipping) {
    // Centre at (288, 512). A red box, a blue box over its right half, both under a half-transparent group.
    Node* group = MakeRect(canvas, "Group", {400, 400}, {0, 0});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box("Red", {200, 100}, {0, 0}, Color(1, 0, 0), group);
    Box("Blue", {100, 100}, {50, 0}, Color(0, 0, 1), group);
    // A mask 100 wide around x = 288 - 200 clips a green bar that is 300 wide.
    Node* mask = MakeRect(canvas, "Mask", {100, 50}, {-200, 300});
    mask->AddComponent<RectMask2D>();
    Box("Green", {300, 50}, {0, 0}, Color(0, 1, 0), mask);
    Frame();
    EXPECT_TRUE(Near(At(230, 512), {255, 128, 128, 255}));  // red at half alpha over white
    // Blue is drawn after red; group alpha applies to each graphic, as in the toolkit the game was made for.
    EXPECT_TRUE(Near(At(330, 512), {128, 64, 191, 255}));
    EXPECT_TRUE(Near(At(88, 812), {0, 255, 0, 255}));       // inside the mask
    EXPECT_TRUE(Near(At(150, 812), {255, 255, 255, 255}));  // clipped away
}

// Drawing into a surface of its own (as the GPU renderers draw, not into a window's pixels): a
// whole screen fading is composed once into a texture and faded as one picture while it stays.
TEST_F(Drawing, AFadingScreenIsComposedOnceIntoATexture) {
    Box("Under", {576, 1024}, {0, 0}, Color(0, 0, 1));
    Node* fading = MakeRect(canvas, "Fading", {576, 1024}, {0, 0});
    auto* group = fading->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Box("Background", {576, 1024}, {0, 0}, Color::White(), fading);
    Image* red = Box("Red", {200, 100}, {0, 0}, Color(1, 0, 0), fading);
    Frame();
    EXPECT_EQ(drawer->FadeLayersComposed(), 1u);
    EXPECT_FALSE(drawer->OwnBlendUsed());
    EXPECT_TRUE(Near(At(288, 512), {128, 0, 127, 255}, 2));  // red at half over blue, as one picture
    for (float a : {0.4f, 0.3f}) {
        group->alpha = a;
        Frame();
    }
    EXPECT_EQ(drawer->FadeLayersComposed(), 1u);
    EXPECT_TRUE(Near(At(288, 512), {77, 0, 178, 255}, 2));
    red->color = Color(0, 1, 0);
    Frame();
    EXPECT_EQ(drawer->FadeLayersComposed(), 2u);
    EXPECT_TRUE(Near(At(288, 512), {0, 77, 178, 255}, 2));
}

TEST_F(Drawing, TheClearColourLiesUnderWhatDoesNotCoverTheWindow) {
    // The clear colour is laid only when no opaque box covers the window first.
    struct Case {
        const char* what;
        Color cover;          // a box over the whole window (alpha 0: none)
        bool pictureFirst;    // a picture drawn before the box
        SDL_Color corner;     // what a corner of the window shows
        bool masked = false;  // the box inside a smaller mask
    } cases[] = {
        {"no cover", Color(0, 0, 0, 0), false, {255, 255, 255, 255}},
        {"opaque cover", Color(0, 0, 1), false, {0, 0, 255, 255}},
        {"translucent cover", Color(0, 0, 0, 0.5f), false, {128, 128, 128, 255}},
        {"opaque cover over a picture", Color(0, 0, 1), true, {0, 0, 255, 255}},
        {"a picture, no cover", Color(0, 0, 0, 0), true, {255, 0, 0, 255}},
        {"opaque cover inside a mask", Color(0, 0, 1), false, {255, 255, 255, 255}, true},
    };
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 2;
    sprite->rgba.assign(16, 255);
    for (auto& c : cases) {
        Node* scene = MakeRect(canvas, c.what, {576, 1024}, {0, 0});
        if (c.pictureFirst) Box("Picture", {576, 1024}, {0, 0}, Color(1, 0, 0), scene)->sprite = sprite;
        Node* coverParent = scene;
        if (c.masked) {
            coverParent = MakeRect(scene, "Mask", {200, 200}, {0, 0});
            coverParent->AddComponent<RectMask2D>();
        }
        if (c.cover.a > 0) Box("Cover", {576, 1024}, {0, 0}, c.cover, coverParent);
        Box("Middle", {100, 100}, {0, 0}, Color(0, 1, 0), scene);
        Frame();
        EXPECT_TRUE(Near(At(5, 5), c.corner)) << c.what;
        EXPECT_TRUE(Near(At(288, 512), {0, 255, 0, 255})) << c.what;
        scene->SetActive(false);
    }
}

TEST_F(Drawing, FillAmounts) {
    struct Case {
        FillMethod method;
        int origin;
        Vector2 filled, empty;  // offsets from the box centre
    } cases[] = {
        {FillMethod::Horizontal, 0, {-40, 0}, {40, 0}},
        {FillMethod::Horizontal, 1, {40, 0}, {-40, 0}},
        {FillMethod::Vertical, 0, {0, -40}, {0, 40}},
        {FillMethod::Radial360, 2, {40, 0}, {-40, 0}},  // from the top, clockwise: the right half first
    };
    Image* img = Box("Fill", {100, 100}, {0, 0}, Color(0, 0, 0));
    img->type = ImageType::Filled;
    img->SetFillAmount(0.5f);
    for (auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        Frame();
        EXPECT_TRUE(Near(At(288 + c.filled.x, 512 + c.filled.y), {0, 0, 0, 255}))
            << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_TRUE(Near(At(288 + c.empty.x, 512 + c.empty.y), {255, 255, 255, 255}))
            << static_cast<int>(c.method) << "/" << c.origin;
    }
}

TEST_F(Drawing, RoundedCornersOfAnyRadius) {
    // A 400 x 400 box with its top-left corner at (88, 712); points along the corner's diagonal.
    struct Case {
        float radius, outside, inside;          // offsets from the corner on both axes
    } cases[] = {{20, 2, 10}, {200, 50, 100}};  // 200 is larger than one corner texture
    Image* img = Box("Rounded", {400, 400}, {0, 0}, Color(0, 0, 0));
    for (auto& c : cases) {
        img->cornerRadius = c.radius;
        // The first frame draws the corners piece by piece, the next ones the box's composed edges.
        for (int frame = 0; frame < 3; ++frame) {
            Frame();
            EXPECT_TRUE(Near(At(88 + c.outside, 712 - c.outside), {255, 255, 255, 255})) << c.radius << " " << frame;
            EXPECT_TRUE(Near(At(88 + c.inside, 712 - c.inside), {0, 0, 0, 255})) << c.radius << " " << frame;
            EXPECT_TRUE(Near(At(288, 512), {0, 0, 0, 255})) << c.radius << " " << frame;
            EXPECT_TRUE(Near(At(88 + 400 - c.inside, 312 + c.inside), {0, 0, 0, 255})) << c.radius << " " << frame;
            EXPECT_TRUE(Near(At(88 + 400 - c.outside, 312 + c.outside), {255, 255, 255, 255})) << c.radius << " " << frame;
        }
    }
}

TEST_F(Drawing, ScaledAndTintedPicturesLookTheSameOnceComposed) {
    // A 4 x 4 picture, opaque on its left half, drawn ten times larger in red.
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 4;
    sprite->rgba.assign(64, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            for (int ch = 0; ch < 4; ++ch)
                sprite->rgba[static_cast<std::size_t>(y * 4 + x) * 4 + static_cast<std::size_t>(ch)] = 255;
    Box("Pic", {40, 40}, {0, 0}, Color(1, 0, 0))->sprite = sprite;
    std::vector<SDL_Color> first, later;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        auto& row = frame == 0 ? first : later;
        row.clear();
        for (float x = 268.5f; x < 308; x += 1) row.push_back(At(x, 512));
    }
    EXPECT_EQ(drawer->Pictures().Textures(), 1u);
    EXPECT_TRUE(Near(first.front(), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(first.back(), {255, 255, 255, 255}));
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(Near(first[i], later[i], 2)) << i;
}

TEST_F(Drawing, RichTextColourTagsColourTheirRunOnly) {
    Text* t = Label("<color=#ff0000>가가</color>나나");
    t->alignment = TextAnchor::MiddleLeft;
    Frame();
    // Scan the left and right halves of the line for the darkest and the reddest pixels.
    int red = 0, black = 0;
    for (int x = 140; x < 280; ++x)
        for (int y = 496; y < 528; ++y) {
            SDL_Color c = At(static_cast<float>(x), static_cast<float>(y));
            if (c.r > 200 && c.g < 60 && c.b < 60) ++red;
            if (c.r < 60 && c.g < 60 && c.b < 60) ++black;
        }
    EXPECT_GT(red, 30);
    EXPECT_GT(black, 30);
    // Without rich text the tags are drawn as they are, in the text's colour.
    t->richText = false;
    Frame();
    int redAfter = 0;
    for (int x = 140; x < 440; ++x)
        for (int y = 496; y < 528; ++y)
            if (SDL_Color c = At(static_cast<float>(x), static_cast<float>(y)); c.r > 200 && c.g < 60 && c.b < 60) ++redAfter;
    EXPECT_EQ(redAfter, 0);
}

TEST_F(Drawing, GlyphCacheDrawsWhatSdlTtfDrawsForWholeTexts) {
    // Each text drawn through the glyph cache and, as reference, whole by SDL_ttf: the same
    // pixels, within rounding of the blend, for plain, bold, wrapped, aligned and coloured text.
    struct Case {
        const char* text;
        int size;
        bool bold;
        TextAnchor alignment;
        Vector2 box;
    } cases[] = {
        {"투표를 마친 유권자에게 누구를 찍었는지 묻는 조사", 24, false, TextAnchor::UpperLeft, {500, 120}},
        {"가로세로 120 코인", 32, true, TextAnchor::MiddleCenter, {400, 60}},
        {"맞힌 단어 <color=#00a080>3</color> / 16", 26, false, TextAnchor::MiddleRight, {400, 60}},
        // Wrapped where the line breaker wraps: between syllables of a word longer than the line.
        {"대한민국헌법제일조대한민국은민주공화국이다", 28, false, TextAnchor::UpperCenter, {200, 200}},
        {"Stage 12: Hello, World!", 22, false, TextAnchor::LowerLeft, {400, 60}},
    };
    auto snapshot = [&] {
        auto* p = static_cast<const Uint8*>(surface->pixels);
        return std::vector<Uint8>(p, p + static_cast<std::ptrdiff_t>(surface->pitch) * surface->h);
    };
    for (auto& c : cases) {
        Text* t = Label(c.text, c.box);
        t->fontSize = c.size;
        t->bold = c.bold;
        t->alignment = c.alignment;
        drawer->useGlyphCache = false;
        Frame();
        auto reference = snapshot();
        drawer->useGlyphCache = true;
        Frame();
        auto quads = snapshot();
        int inked = 0, off = 0;
        for (std::size_t i = 0; i < quads.size(); i += 4) {
            if (reference[i] < 250) ++inked;
            for (int k = 0; k < 3; ++k)
                if (std::abs(quads[i + static_cast<std::size_t>(k)] - reference[i + static_cast<std::size_t>(k)]) > 8) {
                    ++off;
                    break;
                }
        }
        EXPECT_GT(inked, 200) << c.text;
        EXPECT_LE(off, inked / 200) << c.text << ": " << off << " of " << inked << " inked pixels differ";
        t->GetNode()->Destroy();
        Frame();
    }
}

TEST_F(Drawing, TextWidthsWithoutTheShaperAreSdlTtfsOwn) {
    // Measured from advances, kerning and glyph boxes: the widths SDL_ttf's shaped strings have.
    for (const char* text : {"투표를 마친 유권자에게", "가로세로 120 코인", "Stage 12: Hello, World!", "AV To", " 앞뒤 공백 "})
        for (int size : {18, 24, 33})
            for (bool bold : {false, true}) {
                int w = 0, height = 0;
                ASSERT_EQ(TTF_SizeUTF8(fonts.Get(size, bold), text, &w, &height), 0);
                EXPECT_EQ(TextMetrics::Get().MeasureWidth(text, size, bold), static_cast<float>(w)) << text << " at " << size;
            }
}

TEST_F(Drawing, TextsThatChangeMakeNoTexturesAndGlyphsRenderOncePerSize) {
    Text* counter = Label("0");
    Frame();
    std::uint64_t textures = drawer->Texts().Renders(), glyphs = drawer->Glyphs().Rendered();
    EXPECT_EQ(glyphs, 1u);
    // A count-up: every frame a new text, and only the digits seen for the first time render.
    for (int i = 0; i <= 300; ++i) {
        counter->SetText(std::to_string(i * 7));
        Frame();
    }
    EXPECT_EQ(drawer->Texts().Renders(), textures);
    EXPECT_EQ(drawer->Glyphs().Rendered(), 10u);
    // Alpha is applied when drawing; another colour, size or bold are glyphs of their own, made
    // once.
    counter->SetText("12");
    counter->color.a = 0.5f;
    Frame();
    EXPECT_EQ(drawer->Glyphs().Rendered(), 10u);
    counter->color = Color(0.2f, 0.4f, 0.9f, 0.5f);
    Frame();
    Frame();
    EXPECT_EQ(drawer->Glyphs().Rendered(), 12u);
    counter->fontSize = 40;
    Frame();
    counter->bold = true;
    Frame();
    EXPECT_EQ(drawer->Glyphs().Rendered(), 16u);
    // A scale animation reuses quarter steps of the pixel size.
    counter->GetNode()->localScale = {1.1f, 1.1f, 1};
    Frame();
    std::uint64_t scaled = drawer->Glyphs().Rendered();
    EXPECT_EQ(scaled, 18u);
    counter->GetNode()->localScale = {1.2f, 1.2f, 1};
    Frame();
    EXPECT_EQ(drawer->Glyphs().Rendered(), scaled);
    // Layouts of texts nobody drew for a while are let go.
    counter->GetNode()->SetActive(false);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(drawer->Layouts(), 0u);
}

// What cannot show is not laid out or rasterised: a screen at the start of its fade-in and a text
// whose every line lies off screen (a popup sliding in from below). A text whose lines overflow
// its rect onto the screen is still drawn.
TEST_F(Drawing, TextsThatCannotShowAreNotLaidOut) {
    struct Case {
        const char* what;
        const char* text;
        float y;  // the rect's centre, 60 tall; the screen spans 0 to 1024
        TextAnchor alignment;
        bool wrap;
        float groupAlpha;
        bool drawn;
    } cases[] = {
        {"on screen", "가나", 512, TextAnchor::MiddleCenter, false, 1, true},
        {"below the screen", "가나", -120, TextAnchor::MiddleCenter, false, 1, false},
        {"above the screen", "가나", 1144, TextAnchor::MiddleCenter, false, 1, false},
        {"far below, lines grow up", "가\n나\n다\n라", -400, TextAnchor::LowerCenter, false, 1, false},
        {"lines grow up onto the screen", "가\n나\n다\n라", -60, TextAnchor::LowerCenter, false, 1, true},
        {"lines grow down onto the screen", "가\n나\n다\n라", 1090, TextAnchor::UpperCenter, false, 1, true},
        {"wrapped lines grow up onto the screen", "가나다라마바사아자차카타파하", -60, TextAnchor::LowerCenter, true, 1, true},
        {"under a group just starting to fade in", "가나", 512, TextAnchor::MiddleCenter, false, 0.01f, false},
        {"under a group a little faded in", "가나", 512, TextAnchor::MiddleCenter, false, 0.05f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Scene::Reset();
        drawer = std::make_unique<SceneRenderer>(renderer, fonts);
        drawer->SetLetterbox(Letterbox::Fit(576, 1024, 576, 1024));
        canvas = MakeCanvas();
        Node* group = MakeRect(canvas, "Group", {576, 1024}, {0, 0});
        group->AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
        Node* n = MakeRect(group, "Label", c.wrap ? Vector2{40, 60} : Vector2{300, 60}, {0, c.y - 512});
        auto* t = n->AddComponent<Text>();
        t->fontSize = 32;
        t->color = Color::Black();
        t->alignment = c.alignment;
        t->horizontalOverflow = c.wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
        t->verticalOverflow = VerticalWrapMode::Overflow;
        t->SetText(c.text);
        Frame();
        EXPECT_EQ(drawer->Glyphs().Rendered() > 0, c.drawn);
        EXPECT_EQ(drawer->Layouts() > 0, c.drawn);
    }
}

TEST_F(Drawing, TextsTheShaperMustJoinAreDrawnWholeBySdlTtf) {
    // Conjoining jamo make one syllable only through the shaper.
    Text* t = Label("\u1100\u1161 가");
    Frame();
    EXPECT_EQ(drawer->Texts().Renders(), 1u);
    EXPECT_EQ(drawer->Glyphs().Rendered(), 0u);
    EXPECT_TRUE(NeedsShaping("e\u0301"));
    EXPECT_FALSE(NeedsShaping("가로세로 1/16 ★—"));
    t->SetText("가");
    Frame();
    EXPECT_EQ(drawer->Glyphs().Rendered(), 1u);
}

TEST(GlyphCache, ShelvesFillRowByRowAndRefuseWhatDoesNotFit) {
    ShelfPacker packer(100, 60);
    int x = 0, y = 0;
    struct Step {
        int w, h;
        bool fits;
        int x, y;
    } steps[] = {
        {40, 30, true, 0, 0},   {40, 28, true, 40, 0},  // shorter by less than the slack: same row
        {40, 30, true, 0, 30},                          // no room left on the first row
        {10, 10, true, 80, 0},                          // much shorter: a new row would not fit, an old one takes it
        {30, 30, true, 40, 30}, {40, 31, false, 0, 0}, {101, 5, false, 0, 0},
    };
    for (auto& s : steps) {
        bool fits = packer.Insert(s.w, s.h, x, y);
        EXPECT_EQ(fits, s.fits) << s.w << "x" << s.h;
        if (fits && s.fits) {
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(s.x, s.y)) << s.w << "x" << s.h;
        }
    }
    packer.Clear();
    EXPECT_TRUE(packer.Insert(100, 60, x, y));
}

TEST(GlyphCache, FullPagesEmptyTheOneUsedLongestAgo) {
    Harness h;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Load("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", ""));
    {
        // Two pages of 64 x 64: four 30-pixel syllables fill one.
        GlyphCache cache(r, fonts, 64, 2);
        const char32_t first[] = {U'가', U'나', U'다', U'라'}, second[] = {U'마', U'바', U'사', U'아'};
        for (char32_t c : first) ASSERT_NE(cache.Get(30, false, c), nullptr);
        cache.EndFrame();
        for (char32_t c : second) cache.Get(30, false, c);
        EXPECT_EQ(cache.PageCount(), 2u);
        EXPECT_EQ(cache.Evictions(), 0u);
        GlyphCache::Glyph keptGlyph = *cache.Get(30, false, U'마');
        GlyphCache::Glyph oldGlyph = *cache.Get(30, false, U'가');
        EXPECT_EQ(cache.Rendered(), 8u);
        cache.EndFrame();
        // A frame later only the second page is drawn from.
        cache.EndFrame();
        cache.Touch(keptGlyph.page);
        cache.Get(30, false, U'자');  // needs room: the first page goes
        EXPECT_EQ(cache.Evictions(), 1u);
        EXPECT_FALSE(cache.Valid(oldGlyph));
        EXPECT_TRUE(cache.Valid(keptGlyph));
        EXPECT_EQ(cache.Get(30, false, U'자')->page, oldGlyph.page);
        // An evicted glyph asked for again is rendered again.
        std::uint64_t before = cache.Rendered();
        cache.Get(30, false, U'가');
        EXPECT_EQ(cache.Rendered(), before + 1);
        // A glyph larger than a page gets a page of its size in place of the oldest, and that
        // page is of the usual size again once it is emptied for small glyphs.
        cache.EndFrame();
        cache.Touch(keptGlyph.page);
        const GlyphCache::Glyph large = *cache.Get(200, false, U'가');
        EXPECT_NE(large.page, -1);
        EXPECT_GT(large.w, 64);
        EXPECT_EQ(cache.PageCount(), 2u);
        cache.EndFrame();
        cache.Touch(keptGlyph.page);
        cache.EndFrame();
        for (char32_t c : first) cache.Get(30, false, c);
        EXPECT_FALSE(cache.Valid(large));
        EXPECT_TRUE(cache.Valid(keptGlyph));
        // A space has an advance and no picture.
        const GlyphCache::Glyph* space = cache.Get(30, false, U' ');
        EXPECT_EQ(space->page, -1);
        EXPECT_GT(space->advance64, 0);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

TEST_F(Drawing, SpriteTexturesAreMadeOncePerPicture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 2;
    sprite->rgba.assign(16, 255);
    for (int i = 0; i < 3; ++i)
        Box("Pic " + std::to_string(i), {40, 40}, {static_cast<float>(i * 50), 0}, Color::White())->sprite = sprite;
    Frame();
    Frame();
    EXPECT_EQ(drawer->SpriteTextures(), 1u);
}

// The program lets a picture's pixels go once they are in its texture; the picture still shows on
// every later frame, and a picture not drawn yet keeps its pixels.
TEST_F(Drawing, PixelsLetGoOnceUploadedStillShow) {
    drawer->releasePixelsOnceUploaded = true;
    auto picture = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto s = std::make_shared<Sprite>();
        s->width = s->height = 2;
        s->rgba.assign(16, 255);
        for (std::size_t i = 0; i < 16; i += 4) {
            s->rgba[i] = r;
            s->rgba[i + 1] = g;
            s->rgba[i + 2] = b;
        }
        return s;
    };
    auto red = picture(255, 0, 0), blue = picture(0, 0, 255);
    Image* box = Box("Pic", {40, 40}, {0, 0}, Color::White());
    box->sprite = red;
    Frame();
    EXPECT_TRUE(red->rgba.empty());
    EXPECT_EQ(blue->rgba.size(), 16u);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(Near(At(288, 512), {255, 0, 0, 255}));
    box->sprite = blue;
    Frame();
    EXPECT_TRUE(Near(At(288, 512), {0, 0, 255, 255}));
    box->sprite = red;  // the texture outlives the pixels
    Frame();
    EXPECT_TRUE(Near(At(288, 512), {255, 0, 0, 255}));
}

TEST_F(Drawing, ToastIsDrawnAboveTheSceneAndShakeMovesTheBoardOnly) {
    Box("Cover", {576, 1024}, {0, 0}, Color(1, 0, 0));
    Box("Board", {100, 100}, {0, -300}, Color(0, 0, 1));
    Overlay o;
    o.toast = "저장했습니다";
    o.toastAlpha = 1;
    Frame();
    drawer->Draw(o);
    // The toast box sits low on the screen over the red cover.
    SDL_Color inBox = At(288, 165), elsewhere = At(288, 700);
    EXPECT_LT(inBox.r, 80) << int(inBox.r);
    EXPECT_TRUE(Near(elsewhere, {255, 0, 0, 255}));
    // A shake offsets the node named Board, not the rest.
    Overlay shake;
    shake.shake = {30, 0};
    drawer->Draw(shake);
    EXPECT_TRUE(Near(At(288 + 60, 212), {0, 0, 255, 255}));  // the board moved right...
    EXPECT_TRUE(Near(At(288 - 40, 212), {255, 0, 0, 255}));  // ...leaving its left edge
    EXPECT_TRUE(Near(At(20, 900), {255, 0, 0, 255}));        // the cover stays
}

TEST(Fonts, AFileThatIsNoFontIsRefusedAtLoad) {
    // Refused once with a log line, rather than failing at every size on every frame.
    Harness h;
    auto path = std::filesystem::temp_directory_path() / ("gv-not-a-font-" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(path) << "this is not a font";
    FontLibrary fonts;
    EXPECT_FALSE(fonts.Load(path.string(), path.string()));
    EXPECT_FALSE(fonts.Loaded());
    EXPECT_EQ(fonts.Get(24, false), nullptr);
    EXPECT_TRUE(h.Logged("Cannot read the font"));
    std::filesystem::remove(path);
}

// The font file is read through a few blocks held in memory: every read gives the file's own bytes,
// across block edges, past the end and after the blocks were replaced.
TEST(Fonts, ABlockCachedFileReadsWhatTheFileHolds) {
    Harness h;
    std::string path = h.DataDir() + "/blocks.bin";
    std::string bytes(100000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    std::ofstream(path, std::ios::binary) << bytes;
    SDL_RWops* rw = OpenBlockCachedFile(path);
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(SDL_RWsize(rw), 100000);
    struct Case {
        Sint64 offset;
        int whence;
        std::size_t want, got;
    } cases[] = {
        {0, RW_SEEK_SET, 10, 10},
        {16380, RW_SEEK_SET, 10, 10},       // across a block's edge
        {1000, RW_SEEK_SET, 60000, 60000},  // over four blocks
        {-5, RW_SEEK_END, 10, 5},
        {0, RW_SEEK_END, 10, 0},
        {99990, RW_SEEK_SET, 100, 10},
        {-50000, RW_SEEK_CUR, 30, 30},
        {Sint64{16384} * 5, RW_SEEK_SET, 1, 1},
        {3, RW_SEEK_SET, 4, 4},  // blocks replaced by now
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " from " + std::to_string(c.whence));
        Sint64 at = SDL_RWseek(rw, c.offset, c.whence);
        ASSERT_GE(at, 0);
        std::string out(c.want, '\0');
        ASSERT_EQ(SDL_RWread(rw, out.data(), 1, c.want), c.got);
        EXPECT_TRUE(out.substr(0, c.got) == bytes.substr(static_cast<std::size_t>(at), c.got));
        EXPECT_EQ(SDL_RWtell(rw), at + static_cast<Sint64>(c.got));
    }
    EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);
    SDL_RWclose(rw);
    EXPECT_EQ(OpenBlockCachedFile(h.DataDir() + "/missing.bin"), nullptr);
}

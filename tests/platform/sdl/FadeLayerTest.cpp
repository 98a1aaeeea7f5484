// Fading screens and popup dims on the software renderer drawing into a window: a whole screen
// fading is drawn as one picture, composed again only when what it shows changes, and the game's
// own blend gives what SDL's blend gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Harness.h"
#include "engine/Widgets.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/SceneRenderer.h"

using namespace Engine;
using namespace Engine::Sdl;
using namespace Engine::Testing;

namespace {

constexpr int W = 576, H = 1024;

class FadingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("fade", 0, 0, W, H, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_TRUE(renderer) << SDL_GetError();
        ASSERT_TRUE(
            fonts.Load("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"));
        TextMetrics::Set(std::make_shared<SdlTextMetrics>(fonts));
        drawer = std::make_unique<SceneRenderer>(renderer, fonts);
        drawer->SetLetterbox(Letterbox::Fit(W, H, W, H));
        drawer->clearColor = Color::White();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        drawer.reset();
        TextMetrics::Set(nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // One frame drawn and read back (what the window shows).
    std::vector<Uint8> Frame() {
        h.Step();
        drawer->Draw(Overlay{});
        std::vector<Uint8> px(static_cast<std::size_t>(W) * H * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), W * 4);
        drawer->EndFrame();
        return px;
    }
    static SDL_Color At(const std::vector<Uint8>& px, float x, float y) {  // y up
        std::size_t i = (static_cast<std::size_t>(H - 1 - static_cast<int>(y)) * W + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2], 255};
    }
    static int LargestDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
        int most = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (i % 4 != 3) most = std::max(most, std::abs(a[i] - b[i]));
        return most;
    }
    Image* Box(Node* parent, const std::string& name, Vector2 size, Vector2 pos, Color c, float radius = 0) {
        Node* n = MakeRect(parent, name, size, pos);
        auto* img = n->AddComponent<Image>();
        img->color = c;
        img->cornerRadius = radius;
        return img;
    }
    // A screen: an opaque background over the whole window and what stands on it.
    Node* Screen(const std::string& name, Color background) {
        Node* s = MakeRect(canvas, name, {W, H}, {0, 0});
        Box(s, "Background", {W, H}, {0, 0}, background);
        return s;
    }

    Harness h;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    FontLibrary fonts;
    std::unique_ptr<SceneRenderer> drawer;
    Node* canvas = nullptr;
};

}  // namespace

// What a pixel of one colour at alpha a over another shows.
static void ExpectMix(SDL_Color got, Color layer, Color under, float a, const std::string& what) {
    auto mix = [&](float l, float u) { return (l * a + u * (1 - a)) * 255; };
    EXPECT_NEAR(got.r, mix(layer.r, under.r), 2.5) << what;
    EXPECT_NEAR(got.g, mix(layer.g, under.g), 2.5) << what;
    EXPECT_NEAR(got.b, mix(layer.b, under.b), 2.5) << what;
}

TEST_F(FadingWindow, AFadingScreenIsOnePictureComposedAgainOnlyWhenItChanges) {
    struct Case {
        const char* what;
        bool overScreen, ownBlend;
        // Times composed after each frame below: a first frame, two more of the same picture
        // fainter, a text changed, a box added.
        std::uint64_t composed[5];
    } cases[] = {
        // Drawn into the window, kept once it stands still.
        {"own blend over the window's colour", false, true, {1, 2, 2, 3, 4}},
        {"SDL's blend over the window's colour", false, false, {1, 2, 2, 3, 4}},
        // Drawn into the window every frame, nothing kept (no picture to hold in memory).
        {"own blend over another screen", true, true, {1, 2, 3, 4, 5}},
        {"SDL's blend over another screen", true, false, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawer->useOwnBlend = c.ownBlend;
        bool overScreen = c.overScreen;
        Color under = overScreen ? Color(0, 0, 1) : Color::White();
        Node* below = overScreen ? Screen("Under", under) : nullptr;
        Node* fading = Screen("Fading", Color::White());
        auto* group = fading->AddComponent<CanvasGroup>();
        group->alpha = 0.5f;
        Box(fading, "Red", {200, 100}, {0, 0}, Color(1, 0, 0));
        Node* label = MakeRect(fading, "Label", {300, 60}, {0, -300});
        auto* text = label->AddComponent<Text>();
        text->fontSize = 40;
        text->color = Color::Black();
        text->SetText("가나다");
        std::uint64_t composed = drawer->FadeLayersComposed();

        auto first = Frame();
        EXPECT_EQ(drawer->FadeLayers(), 1u);
        EXPECT_EQ(drawer->FadeLayersComposed(), composed + c.composed[0]);
        EXPECT_EQ(drawer->OwnBlendUsed(), c.ownBlend);
        // As one picture: the red box at half over what lies under the screen, not over the
        // screen's own half-faded white.
        ExpectMix(At(first, 288, 512), Color(1, 0, 0), under, 0.5f, "red");
        ExpectMix(At(first, 20, 20), Color::White(), under, 0.5f, "background");

        // The fade goes on: the same picture, fainter.
        group->alpha = 0.25f;
        auto fainter = Frame();
        EXPECT_EQ(drawer->FadeLayersComposed(), composed + c.composed[1]);
        ExpectMix(At(fainter, 288, 512), Color(1, 0, 0), under, 0.25f, "red, fainter");
        group->alpha = 0.2f;
        auto kept = Frame();
        EXPECT_EQ(drawer->FadeLayersComposed(), composed + c.composed[2]);
        ExpectMix(At(kept, 288, 512), Color(1, 0, 0), under, 0.2f, "red, from the picture kept");

        // What it shows changes: composed again, and the change shows, frame after frame.
        text->SetText("라마바사아");
        auto changed = Frame();
        EXPECT_EQ(drawer->FadeLayersComposed(), composed + c.composed[3]);
        EXPECT_GT(LargestDifference(kept, changed), 20);
        Box(fading, "Green", {50, 50}, {0, 300}, Color(0, 1, 0));
        auto added = Frame();
        EXPECT_EQ(drawer->FadeLayersComposed(), composed + c.composed[4]);
        ExpectMix(At(added, 288, 812), Color(0, 1, 0), under, 0.2f, "green");

        // The fade over: drawn as before, and the picture let go.
        group->alpha = 1;
        for (int i = 0; i < 4; ++i) Frame();
        EXPECT_EQ(drawer->FadeLayers(), 0u);
        fading->SetActive(false);
        if (below) below->SetActive(false);
    }
}

TEST_F(FadingWindow, ScreensThatCannotBeOnePictureAreDrawnAsBefore) {
    struct Case {
        const char* what;
        Color background;  // alpha 0: none
        Vector2 size;
    } cases[] = {
        {"no background of its own", Color(0, 0, 0, 0), {W, H}},
        {"a translucent background", Color(1, 1, 1, 0.5f), {W, H}},
        {"smaller than the window", Color::White(), {400, 400}},
    };
    for (const Case& c : cases) {
        Node* s = MakeRect(canvas, c.what, c.size, {0, 0});
        if (c.background.a > 0) Box(s, "Background", c.size, {0, 0}, c.background);
        Box(s, "Red", {100, 100}, {0, 0}, Color(1, 0, 0));
        s->AddComponent<CanvasGroup>()->alpha = 0.5f;
        auto px = Frame();
        EXPECT_EQ(drawer->FadeLayers(), 0u) << c.what;
        EXPECT_GT(At(px, 288, 512).r, 200) << c.what;  // the red box over what lies under it
        s->SetActive(false);
    }
}

// Light and dark, a screen fading and a popup's dim over it at rest: the game's loops against
// SDL's blend of the same layers.
TEST_F(FadingWindow, TheGamesOwnBlendGivesWhatSdlsGives) {
    struct Case {
        const char* what;
        Color background, ink, scrim;
        float fade;
    } cases[] = {
        {"light", Color::Hex(0xF4F1EA), Color::Hex(0x1F2430), Color(0.09f, 0.09f, 0.14f, 0.55f), 0.37f},
        {"dark", Color::Hex(0x1B1F2A), Color::Hex(0xE8E6E1), Color(0, 0, 0, 0.62f), 0.81f},
    };
    for (const Case& c : cases) {
        Node* under = Screen(std::string(c.what) + " under", c.ink);
        Node* fading = Screen(c.what, c.background);
        fading->AddComponent<CanvasGroup>()->alpha = c.fade;
        Box(fading, "Card", {496, 560}, {0, 40}, c.ink, 24);
        Box(fading, "Glow", {200, 200}, {0, 300}, Color(0.9f, 0.7f, 0.2f, 0.25f), 100);  // translucent, inside
        Node* label = MakeRect(fading, "Label", {400, 60}, {0, -300});
        auto* text = label->AddComponent<Text>();
        text->fontSize = 36;
        text->color = c.background;
        text->SetText("클리어!");
        Node* popup = MakeRect(canvas, "Popup", {W, H}, {0, 0});
        Box(popup, "Dim", {W, H}, {0, 0}, c.scrim);
        Box(popup, "Window", {420, 300}, {0, 0}, c.background, 24);
        std::vector<Uint8> ownFade, ownDim;
        for (bool own : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (own ? " own blend" : " SDL's blend"));
            drawer->useOwnBlend = own;
            // A few frames of each, so that both ways draw every box as it is drawn once it stands
            // still.
            auto frames = [&](bool dim) {
                popup->SetActive(dim);
                std::vector<Uint8> last;
                for (int i = 0; i < 4; ++i) last = Frame();
                return last;
            };
            auto fade = frames(false);
            EXPECT_EQ(drawer->OwnBlendUsed(), own);
            auto dimmed = frames(true);
            if (own) {
                ownFade = fade;
                ownDim = dimmed;
            } else {
                EXPECT_LE(LargestDifference(ownFade, fade), 2);
                EXPECT_LE(LargestDifference(ownDim, dimmed), 2);
                EXPECT_GT(LargestDifference(fade, dimmed), 40);  // the dim is there
            }
        }
        under->SetActive(false);
        fading->SetActive(false);
        popup->SetActive(false);
    }
}

TEST_F(FadingWindow, ADimOverAStillScreenIsKeptWhileWhatItCoversStandsStill) {
    Node* screen = Screen("Screen", Color::Hex(0xF4F1EA));
    Image* box = Box(screen, "Box", {200, 100}, {0, -400}, Color(1, 0, 0));
    Node* popup = MakeRect(canvas, "Popup", {W, H}, {0, 0});
    Box(popup, "Dim", {W, H}, {0, 0}, Color(0, 0, 0, 0.55f));
    Image* panel = Box(popup, "Window", {420, 300}, {0, -100}, Color::White(), 24);

    std::vector<std::vector<Uint8>> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(Frame());
    EXPECT_EQ(drawer->DimBlits(), 1u);  // seen, seen again and kept, then copied
    for (const auto& f : frames) EXPECT_EQ(LargestDifference(frames[0], f), 0);

    // Over the dim: drawn every frame as it is.
    panel->GetNode()->anchoredPosition = {0, 100};
    auto moved = Frame();
    EXPECT_EQ(drawer->DimBlits(), 2u);
    EXPECT_NEAR(At(moved, 288, 612).r, 255, 2);
    EXPECT_LT(At(moved, 288, 312).r, 150);

    // Under it: a change shows at once, and the new picture is kept again once it stands.
    box->color = Color(0, 1, 0);
    auto changed = Frame();
    EXPECT_EQ(drawer->DimBlits(), 2u);
    EXPECT_GT(At(changed, 288, 112).g, 100);
    EXPECT_LT(At(changed, 288, 112).r, 10);
    Frame();
    auto kept = Frame();
    EXPECT_EQ(drawer->DimBlits(), 3u);
    EXPECT_EQ(LargestDifference(changed, kept), 0);

    // The same frames with SDL's blend and nothing kept.
    drawer->useOwnBlend = false;
    auto reference = Frame();
    EXPECT_LE(LargestDifference(reference, kept), 2);
}

// The window resized while a screen fades over another and while a dim stands still: every frame
// after it shows what SDL's blend shows at the new size, the game's own loops and SDL's alike.
TEST_F(FadingWindow, AWindowResizedMidFadeShowsTheNewSizeBothWays) {
    Node* below = Screen("Under", Color(0, 0, 1));
    Node* fading = Screen("Fading", Color::White());
    fading->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box(fading, "Red", {200, 100}, {0, 0}, Color(1, 0, 0));
    Node* popup = MakeRect(canvas, "Popup", {W, H}, {0, 0});
    Box(popup, "Dim", {W, H}, {0, 0}, Color(0, 0, 0, 0.55f));
    Box(popup, "Window", {420, 300}, {0, -100}, Color::White(), 24);
    auto sized = [&](int w, int hgt) {
        std::vector<Uint8> px(static_cast<std::size_t>(w) * hgt * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
        return px;
    };
    for (bool dim : {false, true}) {
        popup->SetActive(dim);
        for (int sizeIndex = 0; sizeIndex < 3; ++sizeIndex) {
            const int sizes[3][2] = {{W, H}, {W + 64, H + 120}, {W - 96, H - 200}};
            int w = sizes[sizeIndex][0], hgt = sizes[sizeIndex][1];
            SCOPED_TRACE(std::string(dim ? "dim " : "fade ") + std::to_string(w) + "x" + std::to_string(hgt));
            SDL_SetWindowSize(window, w, hgt);
            SDL_PumpEvents();
            drawer->SetLetterbox(Letterbox::Fit(w, hgt, W, H));
            std::vector<Uint8> own, sdl;
            for (bool useOwn : {true, false}) {
                drawer->useOwnBlend = useOwn;
                for (int i = 0; i < 3; ++i) {
                    h.Step();
                    drawer->Draw(Overlay{});
                    (useOwn ? own : sdl) = sized(w, hgt);
                    drawer->EndFrame();
                }
            }
            int outW = 0, outH = 0;
            SDL_GetRendererOutputSize(renderer, &outW, &outH);
            EXPECT_EQ(outW, w);
            EXPECT_LE(LargestDifference(own, sdl), 2);
        }
    }
    below->SetActive(false);
    fading->SetActive(false);
    popup->SetActive(false);
}

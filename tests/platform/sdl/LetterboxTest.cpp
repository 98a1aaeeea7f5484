/*
 * Checks how the 576 x 1024 reference screen is fitted into a window, and how keys and locale
 * codes are translated. Letterbox::Fit takes the size in drawable pixels and in window units,
 * which differ on high-DPI displays, and yields one scale and the offsets of the bars. FromWindow
 * then turns input points into screen space, and ToPixels turns those into drawable pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlPlatform.h"

using namespace Engine;
using namespace Engine::Sdl;

TEST(Letterbox, FitsTheReferenceScreenWholeAndCentred) {
    struct Case {
        const char* what;
        // Drawable size in pixels, then window size in its own units.
        int dw, dh, ww, wh;
        float scale, offX, offY;
    } cases[] = {
        {"exact", 576, 1024, 576, 1024, 1, 0, 0},
        {"wide window: bars left and right", 1200, 1024, 1200, 1024, 1, 312, 0},
        {"tall window: bars above and below", 576, 1200, 576, 1200, 1, 0, 88},
        {"half size", 288, 512, 288, 512, 0.5f, 0, 0},
        {"high-DPI: twice the pixels of the window", 1152, 2048, 576, 1024, 2, 0, 0},
        {"odd bar width is floored", 577, 1024, 577, 1024, 1, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The scale is the smaller of dw / 576 and dh / 1024, and the rest is split between two
        // bars: (1200 - 576) / 2 = 312. For 577 the half pixel is floored to 0.
        Letterbox b = Letterbox::Fit(c.dw, c.dh, c.ww, c.wh);
        EXPECT_FLOAT_EQ(b.scale, c.scale);
        EXPECT_FLOAT_EQ(b.offsetX, c.offX);
        EXPECT_FLOAT_EQ(b.offsetY, c.offY);
    }
}

TEST(Letterbox, WindowPointsMapToScreenSpaceWithYUp) {
    // 2x high-DPI window of 700 x 1024 units: the game area is 576 wide, 62 units in from the left.
    Letterbox b = Letterbox::Fit(1400, 2048, 700, 1024);
    // Height decides: 2048 / 1024 = 2, while 1400 / 576 is about 2.43. The side bars are (1400 -
    // 1152) / 2 = 124 pixels, or 62 window units.
    EXPECT_FLOAT_EQ(b.scale, 2);
    struct Case {
        Vector2 window, screen;
    } cases[] = {
        {{62, 1024}, {0, 0}},      // bottom-left corner of the game
        {{62, 0}, {0, 1024}},      // top-left
        {{638, 0}, {576, 1024}},   // top-right
        {{350, 512}, {288, 512}},  // centre
        {{0, 1024}, {-62, 0}},     // on the bar: outside the screen, as it should be
    };
    for (auto& c : cases) {
        Vector2 s = b.FromWindow(c.window);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.window.x << "," << c.window.y;
        // The centre (350, 512) is (288, 512) on screen, and 288 * 2 + 124 = 700 pixels, twice its
        // window x. Y is flipped back on the way.
        Vector2 back = b.ToPixels(s);  // and into drawable pixels
        EXPECT_NEAR(back.x, c.window.x * 2, 1e-3);
        EXPECT_NEAR(back.y, c.window.y * 2, 1e-3);
    }
    EXPECT_EQ(b.GameArea(), (Rect{124, 0, 1152, 2048}));
}

TEST(Keys, DeviceKeysAndScriptNames) {
    EXPECT_EQ(MapKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(MapKey(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), KeyCode::Escape);  // the Android back key
    EXPECT_EQ(MapKey(SDLK_a, SDL_SCANCODE_A), KeyCode::A);
    EXPECT_EQ(MapKey(SDLK_b, SDL_SCANCODE_B), KeyCode::B);
    EXPECT_EQ(MapKey(SDLK_d, SDL_SCANCODE_D), KeyCode::D);
    EXPECT_EQ(MapKey(SDLK_q, SDL_SCANCODE_Q), KeyCode::None);
    EXPECT_EQ(KeyByName("Back"), KeyCode::Escape);
    EXPECT_EQ(KeyByName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyByName("D"), KeyCode::D);
    EXPECT_EQ(KeyByName("f1"), KeyCode::None);
}

// Case and a region after "_" or "-" make no difference, and an empty or unknown code falls back
// to English.
TEST(Keys, SystemLanguageFromLocaleCodes) {
    struct Case {
        const char* code;
        const char* language;
    } cases[] = {{"ko", "Korean"},   {"ko_KR", "Korean"}, {"en-US", "English"},
                 {"JA", "Japanese"}, {"", "English"},     {"xx", "English"}};
    for (auto& c : cases) EXPECT_EQ(LanguageName(c.code), c.language) << c.code;
}

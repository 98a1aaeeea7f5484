// The composed-picture cache: which pictures are worth making, and when they are let go.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/PictureCache.h"

using namespace Engine::Sdl;

namespace {

// Never dereferenced: a distinct handle per number.
SDL_Texture* Fake(std::uintptr_t n) { return reinterpret_cast<SDL_Texture*>(n); }  // NOLINT(performance-no-int-to-ptr)

// Only width and colour vary, so two boxes are the same picture exactly when both of these match.
PictureKey Box(int width, std::uint32_t rgb = 0xFFFFFF) { return {PictureKey::Kind::Picture, 7, width, 48, rgb}; }

// Records what the cache makes and destroys. The callback holds this, so the object must stay
// where it was built, and destroyed is declared before cache so that it outlives it.
struct Counting {
    std::vector<SDL_Texture*> destroyed;
    int makes = 0;
    PictureCache cache{[this](SDL_Texture* t) { destroyed.push_back(t); }};
    // Returns null until the cache finds the picture worth making. The makes are numbered from 1,
    // so a made texture is never null.
    SDL_Texture* Draw(const PictureKey& k) {
        return cache.Get(k, [this] { return Fake(static_cast<std::uintptr_t>(++makes)); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) cache.EndFrame();
    }
};

TEST(PictureCache, MakesOnlyWhatStandsStillForTwoFrames) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> frames;  // the box widths drawn on each frame
        int makes;
    } cases[] = {
        {"drawn on one frame only", {{100}}, 0},
        {"standing still", {{100}, {100}, {100}, {100}}, 1},
        {"three boxes of one size", {{100, 100, 100}, {100, 100, 100}}, 1},
        {"growing every frame", {{100}, {101}, {102}, {103}, {104}}, 0},
        {"two sizes taking turns", {{100}, {120}, {100}, {120}, {100}}, 0},
        {"growing, then resting", {{100}, {101}, {102}, {102}, {102}}, 1},
        {"gone for a frame, then back", {{100}, {}, {100}}, 0},
    };
    for (auto& c : cases) {
        // A new cache for each case, as widths seen in an earlier case would count as history.
        Counting k;
        SDL_Texture* last = nullptr;
        for (auto& frame : c.frames) {
            for (int w : frame) last = k.Draw(Box(w));
            k.Frames(1);
        }
        // In "growing, then resting", 102 is first drawn on the third frame and made on the
        // fourth, and the fifth reuses it: one make.
        EXPECT_EQ(k.makes, c.makes) << c.what;
        EXPECT_EQ(last != nullptr, c.makes > 0) << c.what;
    }
}

TEST(PictureCache, ANewColourIsANewPictureAndTheOldOneIsLetGo) {
    Counting k;
    const std::uint32_t light = 0xEDEBF7, dark = 0x3A3D52;
    for (int i = 0; i < 3; ++i, k.Frames(1)) k.Draw(Box(100, light));
    SDL_Texture* lightTexture = k.Draw(Box(100, light));
    ASSERT_NE(lightTexture, nullptr);
    k.Frames(1);
    // Dark mode: the same box in another colour, drawn from now on.
    k.Draw(Box(100, dark));
    k.Frames(1);
    SDL_Texture* darkTexture = k.Draw(Box(100, dark));
    ASSERT_NE(darkTexture, nullptr);
    EXPECT_NE(darkTexture, lightTexture);
    // Runs past KEEP_FRAMES with only the dark box drawn, so the light texture expires while the
    // dark one, used on every frame, stays.
    for (std::uint64_t i = 0; i <= PictureCache::KEEP_FRAMES + 30; ++i, k.Frames(1)) k.Draw(Box(100, dark));
    EXPECT_EQ(k.destroyed, std::vector<SDL_Texture*>{lightTexture});
    EXPECT_EQ(k.cache.Textures(), 1u);
    EXPECT_EQ(k.Draw(Box(100, dark)), darkTexture);
    // Back to light: made anew, as any new picture.
    k.Frames(1);
    EXPECT_EQ(k.Draw(Box(100, light)), nullptr);
    k.Frames(1);
    EXPECT_NE(k.Draw(Box(100, light)), nullptr);
    // Light, dark, and light once more after its first texture was let go.
    EXPECT_EQ(k.makes, 3);
    k.cache.Clear();
    EXPECT_EQ(k.destroyed.size(), 3u);
}

TEST(PictureCache, PastItsBudgetWhatWasNotDrawnLastGoesFirst) {
    // Pictures of 160 kB each: two are past the budget.
    static_assert(200UL * 200 * 4 < PictureCache::BUDGET_BYTES && 2UL * 200 * 200 * 4 > PictureCache::BUDGET_BYTES);
    auto big = [](int n) { return PictureKey{PictureKey::Kind::Picture, static_cast<std::uint64_t>(n), 200, 200, 0}; };
    Counting k;
    for (int i = 0; i < 3; ++i, k.Frames(1)) k.Draw(big(1));
    for (int i = 0; i < 3; ++i, k.Frames(1)) k.Draw(big(2));
    // The first, not drawn lately, went as soon as the second was made.
    EXPECT_EQ(k.destroyed.size(), 1u);
    EXPECT_EQ(k.cache.Textures(), 1u);
    EXPECT_LE(k.cache.Bytes(), PictureCache::BUDGET_BYTES);
    // Drawn on every frame, both stay, budget or not.
    for (int i = 0; i < 5; ++i, k.Frames(1)) {
        k.Draw(big(1));
        k.Draw(big(2));
    }
    EXPECT_EQ(k.cache.Textures(), 2u);
    EXPECT_EQ(k.destroyed.size(), 1u);
    k.cache.Clear();
    EXPECT_EQ(k.cache.Bytes(), 0u);
}

TEST(PictureCache, APictureThatCannotBeMadeIsNotTriedOnEveryFrame) {
    std::vector<SDL_Texture*> destroyed;
    PictureCache cache{[&](SDL_Texture* t) { destroyed.push_back(t); }};
    int tries = 0;
    for (int i = 0; i < 20; ++i, cache.EndFrame())
        EXPECT_EQ(cache.Get(Box(100),
                            [&] {
                                ++tries;
                                return static_cast<SDL_Texture*>(nullptr);
                            }),
                  nullptr);
    // The one try comes on the second frame, when the box has stood still. The failure is
    // remembered through the other 18 frames, and the null never reaches the destroy callback.
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(destroyed.empty());
}

}  // namespace

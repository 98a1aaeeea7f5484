// What a whole-screen translucent layer costs SDL's software renderer, beside an opaque blit of the
// same 576 x 1024 picture: a fading screen and a popup's dim layer are one of these every frame
// (drawn however the picture was made), so they bound how close a fade frame can come to a blit.
// Beside them the game's own loops (engine/Blend.h) doing the same into the same pixels, as the
// scene renderer uses them on the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/Blend.h"

namespace {

constexpr int W = 576, H = 1024;

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* Picture(Uint32 argb) {
        std::vector<Uint32> px(static_cast<std::size_t>(W) * H, argb);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, W, H);
        SDL_UpdateTexture(t, nullptr, px.data(), W * 4);
        return t;
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void Run(benchmark::State& state, Target& t, void (*draw)(Target&, SDL_Texture*), SDL_Texture* picture) {
    for (auto _ : state) {
        draw(t, picture);
        SDL_RenderFlush(t.renderer);
    }
}

void BM_OpaqueBlit(benchmark::State& state) {
    Target t;
    SDL_Texture* p = t.Picture(0xFF204080);
    SDL_SetTextureBlendMode(p, SDL_BLENDMODE_NONE);
    Run(
        state, t, [](Target& x, SDL_Texture* tex) { SDL_RenderCopy(x.renderer, tex, nullptr, nullptr); }, p);
}
BENCHMARK(BM_OpaqueBlit)->Unit(benchmark::kMicrosecond);

void BM_TranslucentFill(benchmark::State& state) {
    Target t;
    SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(t.renderer, 0, 0, 0, 140);
    Run(
        state, t, [](Target& x, SDL_Texture*) { SDL_RenderFillRect(x.renderer, nullptr); }, nullptr);
}
BENCHMARK(BM_TranslucentFill)->Unit(benchmark::kMicrosecond);

void BM_PictureFadedByAlphaMod(benchmark::State& state) {
    Target t;
    SDL_Texture* p = t.Picture(0xFF204080);
    SDL_SetTextureBlendMode(p, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(p, 140);
    Run(
        state, t, [](Target& x, SDL_Texture* tex) { SDL_RenderCopy(x.renderer, tex, nullptr, nullptr); }, p);
}
BENCHMARK(BM_PictureFadedByAlphaMod)->Unit(benchmark::kMicrosecond);

void BM_PictureWithItsOwnAlpha(benchmark::State& state) {
    Target t;
    SDL_Texture* p = t.Picture(0x8C204080);
    SDL_SetTextureBlendMode(p, SDL_BLENDMODE_BLEND);
    Run(
        state, t, [](Target& x, SDL_Texture* tex) { SDL_RenderCopy(x.renderer, tex, nullptr, nullptr); }, p);
}
BENCHMARK(BM_PictureWithItsOwnAlpha)->Unit(benchmark::kMicrosecond);

// The game's loops into the target's own pixels (what the renderer does after flushing SDL's queue).
void BM_GameTranslucentFill(benchmark::State& state) {
    Target t;
    auto* px = static_cast<std::uint8_t*>(t.surface->pixels);
    std::uint32_t pixel = SDL_MapRGBA(t.surface->format, 0, 0, 0, 255);
    for (auto _ : state) {
        SDL_RenderFlush(t.renderer);
        Engine::Blend::FillColor(px, static_cast<std::size_t>(t.surface->pitch), W, H, pixel, 140);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameTranslucentFill)->Unit(benchmark::kMicrosecond);

void BM_GamePictureFaded(benchmark::State& state) {
    Target t;
    std::vector<Uint32> picture(static_cast<std::size_t>(W) * H, 0xFF204080);
    auto* px = static_cast<std::uint8_t*>(t.surface->pixels);
    for (auto _ : state) {
        SDL_RenderFlush(t.renderer);
        Engine::Blend::FadePicture(px, static_cast<std::size_t>(t.surface->pitch),
                                   reinterpret_cast<const std::uint8_t*>(picture.data()), W * 4, W, H, 140);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GamePictureFaded)->Unit(benchmark::kMicrosecond);

// A screen fading over the window's own colour (nothing drawn under it yet): one pass, no reading back.
void BM_GamePictureFadedOverColour(benchmark::State& state) {
    Target t;
    std::vector<Uint32> picture(static_cast<std::size_t>(W) * H, 0xFF204080);
    auto* px = static_cast<std::uint8_t*>(t.surface->pixels);
    std::uint32_t under = SDL_MapRGBA(t.surface->format, 0xF4, 0xF1, 0xEA, 255);
    for (auto _ : state) {
        SDL_RenderFlush(t.renderer);
        Engine::Blend::FadePictureOverColor(px, static_cast<std::size_t>(t.surface->pitch),
                                            reinterpret_cast<const std::uint8_t*>(picture.data()), W * 4, W, H, under, 140);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GamePictureFadedOverColour)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}

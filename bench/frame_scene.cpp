// Frame time of the game's real screens against their floor, and what a label whose text changes
// every frame costs.
//
// Screens: the main scene is built and played to a screen (the play screen of the first stage,
// reached through the title and stage selection as a player does). The floor draws the same
// picture with plain SDL calls, captured once (BenchSupport.h says how game and floor are timed).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "platform/sdl/SdlPlatform.h"

using namespace Engine;

using namespace Gridverse::Bench;

namespace {

constexpr int BLOCK = 20;  // frames per block
constexpr int PAIRS = 30;  // game/floor block pairs

ScreenFigures playFigures;

void BM_PlayScreenAgainstFloor(benchmark::State& state) {
    MainSceneGame game;
    if (!game.Start("frame") || !game.ToPlay(90)) {
        state.SkipWithError("the play screen was not reached");
        return;
    }
    Floor floorProgram;
    if (!floorProgram.Open()) {
        state.SkipWithError("no floor window");
        return;
    }
    auto frame = [&] { game.Frame(); };
    CaptureThenWarm(game, floorProgram, 1, 30, frame);
    playFigures = MeasureAgainstFloor(state, game, floorProgram, PAIRS, BLOCK, frame);
}
BENCHMARK(BM_PlayScreenAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- a label that changes every frame

// LABELS counters whose text changes every frame (as the coin count-up and the quiz clock do),
// drawn by the scene renderer in a window; the figures are the draw, and the draw and present, of
// one frame divided by the labels, through the glyph cache and through a texture per text, and
// the same labels standing still.
constexpr int LABELS = 50;
void LabelFrames(benchmark::State& state, bool glyphCache, bool changing) {
    SDL_Window* window = SDL_CreateWindow("labels", 0, 0, 576, 1024, 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0);
    {
        Sdl::FontLibrary fonts;
        fonts.Load(FONT, BOLD);
        TextMetrics::Set(std::make_shared<Sdl::SdlTextMetrics>(fonts));
        Sdl::SceneRenderer drawer(r, fonts);
        drawer.useGlyphCache = glyphCache;
        drawer.SetLetterbox(Sdl::Letterbox::Fit(576, 1024, 576, 1024));
        Node* canvas = Scene::Current().CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        std::vector<Text*> labels;
        for (int i = 0; i < LABELS; ++i) {
            Node* n = canvas->CreateChild("Counter " + std::to_string(i));
            n->sizeDelta = {160, 40};
            n->anchoredPosition = {-200.f + static_cast<float>(i % 3) * 200, -480.f + static_cast<float>(i / 3) * 58};
            auto* t = n->AddComponent<Text>();
            t->fontSize = 30;
            t->alignment = TextAnchor::MiddleCenter;
            t->color = Color::Hex(0x333333);
            t->SetText("1200");
            labels.push_back(t);
        }
        int count = 1200;
        double drawUs = 0;
        auto frame = [&] {
            ++count;
            if (changing)
                for (int i = 0; i < LABELS; ++i)
                    labels[static_cast<std::size_t>(i)]->SetText(std::to_string(count * 64 + i));  // never seen before
            auto t0 = Clock::now();
            drawer.Draw({});
            drawer.EndFrame();
            drawUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            SDL_RenderPresent(r);
        };
        Scene::Current().Step(STEP, STEP);
        for (int i = 0; i < 200; ++i) frame();  // every digit seen, caches in their steady state
        std::uint64_t textures = drawer.Texts().Renders();
        std::vector<double> us, drawn;
        for (auto _ : state) {
            auto t0 = Clock::now();
            frame();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / LABELS);
            drawn.push_back(drawUs / LABELS);
        }
        // Drawn: the renderer's own work (what a phone's CPU does; the pixels are the graphics
        // chip's). With present: the software renderer's pixels too.
        state.counters["us_per_label_drawn"] = Median(drawn);
        state.counters["us_per_label_with_present"] = Median(us);
        state.counters["textures_per_frame"] =
            static_cast<double>(drawer.Texts().Renders() - textures) / static_cast<double>(state.iterations());
        Scene::Reset();
        TextMetrics::Set(nullptr);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
}
void BM_LabelChangingGlyphCache(benchmark::State& s) { LabelFrames(s, true, true); }
void BM_LabelChangingTexturePerText(benchmark::State& s) { LabelFrames(s, false, true); }
void BM_LabelStaticGlyphCache(benchmark::State& s) { LabelFrames(s, true, false); }
void BM_LabelStaticTexturePerText(benchmark::State& s) { LabelFrames(s, false, false); }
BENCHMARK(BM_LabelChangingGlyphCache)->Iterations(2000);
BENCHMARK(BM_LabelChangingTexturePerText)->Iterations(2000);
BENCHMARK(BM_LabelStaticGlyphCache)->Iterations(2000);
BENCHMARK(BM_LabelStaticTexturePerText)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    if (RunFrameBenchmarks(argc, argv) < 0) return 1;
    const ScreenFigures& f = playFigures;
    const PairFigures& p = f.pairs;
    if (p.game > 0 && p.floor > 0)
        std::printf(
            "play screen: game median %.2f ms (p95 %.2f), floor median %.2f ms; ratio %.2fx (median of %d block pairs, "
            "%.2f-%.2f); %d images, %d texts (floor: %zu items); text textures made while playing: %llu, pictures: %llu\n",
            p.game, p.gameP95, p.floor, p.ratio, p.pairs, p.ratioMin, p.ratioMax, f.images, f.texts, f.items,
            static_cast<unsigned long long>(f.texturesMade), static_cast<unsigned long long>(f.picturesMade));
    return 0;
}

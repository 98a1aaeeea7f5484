// A popup's dim layer over the play screen, against a blit of the same frame: the exit popup at
// rest (the screen under it standing still) and sliding in and out.
//
// The main scene is played to the first stage, as a player does, and the exit popup opened with
// the back button. Each game frame (update + render + present, software renderer, 576 x 1024,
// offscreen video driver) is captured once as the picture it shows; the floor copies that picture
// whole, opaque. Game and floor frames run in alternating blocks in one process, pinned to one
// core (the last it may use, or GV_BENCH_CORE); the figure is the median of the per-pair ratios.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "crossword/PlayScreen.h"
#include "engine/Scene.h"
#include "framework/PopupMgr.h"

using namespace Engine;
using namespace Gridverse::Bench;

namespace {

constexpr int CYCLE = 60;  // opened on the first frame, closed on the 30th: 0.3 s each way and a rest
constexpr int BLOCK = 20;  // frames per block
constexpr int PAIRS = 30;  // game/floor block pairs

struct Game : MainSceneGame {
    Quillhaven::Crossword::UI::PlayScreen* play = nullptr;
    int frame = 0;
    bool ToPlayScreen() {
        if (!ToPlay(60)) return false;
        Node* n = Scene::Current().Find("Main/Screens/Play Screen");
        play = n ? n->GetComponent<Quillhaven::Crossword::UI::PlayScreen>() : nullptr;
        StepFrames(30);
        return play != nullptr;
    }
    void Open() { play->OnBackButtonClick(); }
    static bool IsOpen() { return Quillhaven::Popups::PopupMgr::AnyOpen(); }
    void CycleFrame() {
        int k = frame++ % CYCLE;
        if (k == 0) Open();
        if (k == CYCLE / 2) Quillhaven::Popups::PopupMgr::Instance()->CloseOpenedPopup();
        Frame();
    }
};

struct Figures {
    ScreenFigures screen;
    std::uint64_t ownBlends = 0;
    bool measured = false;
};
Figures rest, sliding;

void Measure(benchmark::State& state, bool atRest, Figures& out) {
    Game game;
    if (!game.Start(atRest ? "frame-popup-rest" : "frame-popup-sliding") || !game.ToPlayScreen()) {
        state.SkipWithError("the play screen was not reached");
        return;
    }
    Floor floorProgram;
    if (!floorProgram.Open()) {
        state.SkipWithError("no floor window");
        return;
    }
    std::function<void()> frame = [&] { game.CycleFrame(); };
    if (atRest) {
        game.Open();
        if (!StepUntil(Game::IsOpen, 2)) {
            state.SkipWithError("the exit popup did not open");
            return;
        }
        StepFrames(60);
        frame = [&] { game.Frame(); };
    }
    CaptureThenWarm(game, floorProgram, atRest ? BLOCK : CYCLE, CYCLE, frame, true);
    std::uint64_t before = game.platform.Drawer().OwnBlends();
    out.screen = MeasureAgainstFloor(state, game, floorProgram, PAIRS, BLOCK, frame);
    out.ownBlends = game.platform.Drawer().OwnBlends() - before;
    out.measured = true;
}

void BM_PopupAtRestAgainstBlit(benchmark::State& state) { Measure(state, true, rest); }
BENCHMARK(BM_PopupAtRestAgainstBlit)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PopupSlidingAgainstBlit(benchmark::State& state) { Measure(state, false, sliding); }
BENCHMARK(BM_PopupSlidingAgainstBlit)->Iterations(1)->Unit(benchmark::kMillisecond);

void Print(const char* what, const Figures& f) {
    const PairFigures& p = f.screen.pairs;
    if (!f.measured || p.floor <= 0) return;
    std::printf(
        "%s: game median %.2f ms (p95 %.2f), blit median %.3f ms; ratio %.2fx (median of %d block pairs, %.2f-%.2f); %llu "
        "layers blended by the game's own loops in %d frames\n",
        what, p.game, p.gameP95, p.floor, p.ratio, p.pairs, p.ratioMin, p.ratioMax, static_cast<unsigned long long>(f.ownBlends),
        PAIRS * BLOCK);
}

}  // namespace

int main(int argc, char** argv) {
    const int core = RunFrameBenchmarks(argc, argv);
    if (core < 0) return 1;
    Print("exit popup at rest over the play screen", rest);
    Print("exit popup sliding in and out", sliding);
    std::printf("core %d\n", core);
    return 0;
}

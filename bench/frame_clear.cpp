// The busiest frame of the crossword stages against its floor: the clear screen's gauge filling
// and the reward coins flying to the top bar, over the play screen fading out.
//
// The main scene is played to the first stage and the stage cleared, as a player does. Then a
// cycle of CYCLE frames repeats: a play screen of that stage lies under the clear screen fading
// from 1 to 0, the gauge fills from 0.3 to 0.4 and 30 coins fly in six icons. The floor draws the
// same pictures with plain SDL calls: every visible picture, box and text of each frame of one
// cycle, captured as lists of textures and rectangles (texts as SDL_ttf textures made
// beforehand), replayed in the same order. Game and floor frames run in alternating blocks in one
// process; the figure is the median of the per-block-pair ratios. Software renderer, 576 x 1024,
// offscreen video driver; a game frame is update + render + present.
//
// Then the same frames against a blit of each (its picture read back from the game's window and
// copied whole, opaque): what the fade costs beyond showing the frame at all. The process is
// pinned to one core (the last it may use, or GV_BENCH_CORE).
//
// Last the crossfades as a player sees them: the clear screen to stage selection, stage selection
// to the first stage, the stage cleared to the clear screen, round and round. Only the frames in
// which a screen fades are timed; the floor blits the pictures of one round's fade frames. A pair
// is one round of the game's fade frames and one of the floor's.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "crossword/ClearScreen.h"
#include "crossword/GameController.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TweenShortcuts.h"
#include "engine/Widgets.h"
#include "hud/TopUIController.h"

using namespace Engine;

using namespace Gridverse::Bench;

namespace {

constexpr int CYCLE = 72;  // 1.2 s: the last coin lands after 0.85 + 5 x 0.05 s
constexpr int BLOCK = 24;  // frames per block
constexpr int PAIRS = 30;  // game/floor block pairs

struct Game : MainSceneGame {
    Node* fading = nullptr;  // a play screen of the stage, under the clear screen
    CanvasGroup* fadingGroup = nullptr;
    Quillhaven::Crossword::UI::ClearUIController* clear = nullptr;
    int frame = 0;

    // The first stage played and cleared, as a player reaches the clear screen.
    bool ToClear() {
        if (!ToPlay(60)) return false;
        Node* play = Scene::Current().Find("Main/Screens/Play Screen");
        if (!play) return false;
        play->GetComponent<Quillhaven::Crossword::GameController>()->OnClear();
        if (!StepUntil([] { return Current() == ScreenID::Clear; }, 5)) return false;
        StepFrames(120);  // the first gauge and flight are over, the play screen is gone
        Node* screen = Scene::Current().Find("Main/Screens/Clear Screen");
        clear = screen ? screen->GetComponent<Quillhaven::Crossword::UI::ClearUIController>() : nullptr;
        // A play screen of the same stage lies under the clear screen, as it does while it fades.
        Node* holder = Scene::Current().Find("Main/Screens");
        fading = Resources::Instantiate("Prefabs/Play Screen", holder);
        if (!clear || !fading) return false;
        fading->SetAsFirstSibling();
        fading->SetActive(true);
        fadingGroup = fading->GetComponent<CanvasGroup>();
        StepFrames(2);
        return true;
    }
    // One frame of the cycle: it starts the gauge and the flight again on its first frame.
    void CycleFrame() {
        int k = frame++ % CYCLE;
        if (k == 0) {
            clear->gaugeImage->SetFillAmount(0.3f);
            Tweens::DOFillAmount(clear->gaugeImage, 0.4f, 0.5f).SetLink(clear->gaugeImage->GetNode());
            Quillhaven::Crossword::UI::TopUIController::Instance()->PlayCoinFlyAnimation(clear->coinIconTf->Position(), 30, 5,
                                                                                         false);
        }
        fadingGroup->alpha = 1 - static_cast<float>(k) / CYCLE;
        Frame();
    }
};

ScreenFigures clearFigures, blitFigures;
std::uint64_t composed = 0, ownBlends = 0;

void Measure(benchmark::State& state, bool asBlits, ScreenFigures& figures) {
    Game game;
    if (!game.Start("frame-clear") || !game.ToClear()) {
        state.SkipWithError("the clear screen was not reached");
        return;
    }
    Floor floorProgram;
    if (!floorProgram.Open()) {
        state.SkipWithError("no floor window");
        return;
    }
    // One cycle captured frame by frame, then both warmed.
    auto frame = [&] { game.CycleFrame(); };
    CaptureThenWarm(game, floorProgram, CYCLE, CYCLE, frame, asBlits);
    auto& drawer = game.platform.Drawer();
    std::uint64_t composedBefore = drawer.FadeLayersComposed(), blendsBefore = drawer.OwnBlends();
    figures = MeasureAgainstFloor(state, game, floorProgram, PAIRS, BLOCK, frame);
    composed = drawer.FadeLayersComposed() - composedBefore;
    ownBlends = drawer.OwnBlends() - blendsBefore;
}

// The crossfades: the game through every screen change of a round, its fade frames timed.
struct Crossfades : MainSceneGame {
    std::vector<double> times;  // this round's fade frames, ms
    Floor* capture = nullptr;   // the round whose pictures the floor blits
    static bool Fading() {
        Node* screens = Scene::Current().Find("Main/Screens");
        if (!screens) return false;
        for (auto& ch : screens->Children()) {
            if (!ch->ActiveSelf()) continue;
            auto* g = ch->GetComponent<CanvasGroup>();
            if (g && g->alpha > 0 && g->alpha < 1) return true;
        }
        return false;
    }
    void Timed() {
        auto t0 = Clock::now();
        Frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (capture) capture->CaptureBlit(platform.Renderer());
    }
    // Frames from a screen change until no screen fades.
    void FadeFrames() {
        for (int i = 0; i < 90 && (i < 2 || Fading()); ++i) Timed();
    }
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    bool TapDrawn(const std::string& path) {
        Node* n = Scene::Current().Find(path);
        if (!n || !n->ActiveInHierarchy()) return false;
        Vector2 at = n->WorldRect().Center();
        Input::PointerDown(at);
        Timed();
        Input::PointerUp(at);
        FadeFrames();
        return true;
    }
    bool Round() {
        times.clear();
        Node* clearNode = Scene::Current().Find("Main/Screens/Clear Screen");
        auto* clearScreen = clearNode ? clearNode->GetComponent<Quillhaven::Crossword::UI::ClearScreen>() : nullptr;
        if (!clearScreen || Current() != ScreenID::Clear) return false;
        clearScreen->OnExitButtonClick();
        FadeFrames();
        Settle(30);
        if (Current() != ScreenID::StageSelect || !TapDrawn("Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0"))
            return false;
        Settle(60);
        Node* play = Scene::Current().Find("Main/Screens/Play Screen");
        if (Current() != ScreenID::Play || !play) return false;
        play->GetComponent<Quillhaven::Crossword::GameController>()->OnClear();
        FadeFrames();
        Settle(120);
        return true;
    }
};

PairFigures crossfadeFigures;
std::size_t crossfadeFrames = 0;

void BM_CrossfadesAgainstBlit(benchmark::State& state) {
    Crossfades game;
    if (!game.Start("frame-crossfade") || !game.ToPlay(60)) {
        state.SkipWithError("the first stage was not reached");
        return;
    }
    Node* play = Scene::Current().Find("Main/Screens/Play Screen");
    play->GetComponent<Quillhaven::Crossword::GameController>()->OnClear();
    if (!StepUntil([] { return Current() == ScreenID::Clear; }, 5)) {
        state.SkipWithError("the clear screen was not reached");
        return;
    }
    game.Settle(120);
    Floor floorProgram;
    if (!floorProgram.Open()) {
        state.SkipWithError("no floor window");
        return;
    }
    // A round to warm up, one whose fade frames the floor keeps, then the pairs.
    game.capture = nullptr;
    bool ok = game.Round();
    game.capture = &floorProgram;
    ok = ok && game.Round();
    game.capture = nullptr;
    if (!ok) {
        state.SkipWithError("a screen change did not happen");
        return;
    }
    crossfadeFrames = game.times.size();
    for (int i = 0; i < static_cast<int>(crossfadeFrames); ++i) floorProgram.Frame(i);
    constexpr int ROUNDS = 15;
    for (auto _ : state) {
        std::vector<double> ratios, gameAll, floorAll;
        for (int round = 0; round < ROUNDS && ok; ++round) {
            ok = game.Round();
            std::vector<double> fl;
            for (std::size_t i = 0; i < crossfadeFrames; ++i) {
                auto t0 = Clock::now();
                floorProgram.Frame(static_cast<int>(i));
                fl.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            ratios.push_back(Median(game.times) / Median(fl));
            gameAll.insert(gameAll.end(), game.times.begin(), game.times.end());
            floorAll.insert(floorAll.end(), fl.begin(), fl.end());
        }
        if (!ok) {
            state.SkipWithError("a screen change did not happen");
            return;
        }
        crossfadeFigures.pairs = ROUNDS;
        crossfadeFigures.game = Median(gameAll);
        crossfadeFigures.gameP95 = Percentile(gameAll, 0.95);
        crossfadeFigures.floor = Median(floorAll);
        crossfadeFigures.ratio = Median(ratios);
        crossfadeFigures.ratioMin = *std::min_element(ratios.begin(), ratios.end());
        crossfadeFigures.ratioMax = *std::max_element(ratios.begin(), ratios.end());
    }
    state.counters["ratio_median"] = crossfadeFigures.ratio;
}
BENCHMARK(BM_CrossfadesAgainstBlit)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClearScreenAgainstFloor(benchmark::State& state) { Measure(state, false, clearFigures); }
BENCHMARK(BM_ClearScreenAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClearScreenAgainstBlit(benchmark::State& state) { Measure(state, true, blitFigures); }
BENCHMARK(BM_ClearScreenAgainstBlit)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int core = RunFrameBenchmarks(argc, argv);
    if (core < 0) return 1;
    const ScreenFigures& f = clearFigures;
    const PairFigures& p = f.pairs;
    if (p.game > 0 && p.floor > 0)
        std::printf(
            "clear screen over the fading play screen: game median %.2f ms (p95 %.2f), floor median %.2f ms; ratio %.2fx "
            "(median of %d block pairs, %.2f-%.2f); %d images, %d texts (floor: up to %zu items); made in %d cycles: %llu "
            "text textures, %llu pictures\n",
            p.game, p.gameP95, p.floor, p.ratio, p.pairs, p.ratioMin, p.ratioMax, f.images, f.texts, f.items,
            PAIRS * BLOCK / CYCLE, static_cast<unsigned long long>(f.texturesMade),
            static_cast<unsigned long long>(f.picturesMade));
    const PairFigures& b = blitFigures.pairs;
    if (b.game > 0 && b.floor > 0)
        std::printf(
            "the same frames against a blit of each: game median %.2f ms, blit median %.3f ms; ratio %.2fx (median of %d block "
            "pairs, %.2f-%.2f); the fading screen composed %llu times in %d frames, %llu layers blended by the game's own loops; "
            "core %d\n",
            b.game, b.floor, b.ratio, b.pairs, b.ratioMin, b.ratioMax, static_cast<unsigned long long>(composed), PAIRS * BLOCK,
            static_cast<unsigned long long>(ownBlends), core);
    const PairFigures& x = crossfadeFigures;
    if (x.game > 0 && x.floor > 0)
        std::printf(
            "crossfades (clear -> stage selection -> stage -> clear), %zu fade frames a round: game median %.2f ms (p95 %.2f), "
            "blit median %.3f ms; ratio %.2fx (median of %d rounds, %.2f-%.2f)\n",
            crossfadeFrames, x.game, x.gameP95, x.floor, x.ratio, x.pairs, x.ratioMin, x.ratioMax);
    return 0;
}

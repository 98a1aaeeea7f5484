// The quiz's busiest steady frame against its floor: the ability test's play screen with its clock
// counting down (a label that changes every second), the question's meaning, board and letter
// buttons.
//
// The main scene is played from the title into the ability test, as a player does (the
// explanation closed, the count-down over). Then cycles of CYCLE frames (one second of the clock)
// repeat; the floor draws the same pictures, captured frame by frame over one cycle, with plain
// SDL calls (BenchSupport.h says how game and floor are timed).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "engine/Scene.h"

using namespace Engine;

using namespace Gridverse::Bench;

namespace {

constexpr int CYCLE = 60;  // one tick of the clock
constexpr int BLOCK = 20;  // frames per block
constexpr int PAIRS = 30;  // game/floor block pairs
const std::string PLAY = "Main/Screens/Word Matching Play Canvas";

struct Game : MainSceneGame {
    // The ability test's first question, reached from the title.
    bool ToQuiz() {
        if (!ToTitle() || !Tap("Main/Screens/Title Screen/wordMatchingGameButton")) return false;
        const std::string cont = "Main/Popups/Message Popup/Window/continueButton";
        auto shown = [&] {
            Node* n = Scene::Current().Find(cont);
            return n && n->ActiveInHierarchy();
        };
        if (!StepUntil(shown, 3)) return false;
        StepFrames(30);
        if (!Tap(cont)) return false;
        if (!StepUntil([] { return Current() == ScreenID::WordMatchingPlay; }, 5)) return false;
        StepFrames(240);  // the count-down is over, the first question is shown
        Node* clock = Scene::Current().Find(PLAY + "/Header/Time/Clock/Text");
        return clock && clock->ActiveInHierarchy();
    }
    std::string Clock() {
        Node* n = Scene::Current().Find(PLAY + "/Header/Time/Clock/Text");
        auto* t = n ? n->GetComponent<Text>() : nullptr;
        return t ? t->GetText() : "";
    }
};

ScreenFigures quizFigures;
std::string clockFrom, clockTo;

void BM_QuizAgainstFloor(benchmark::State& state) {
    Game game;
    if (!game.Start("frame-quiz") || !game.ToQuiz()) {
        state.SkipWithError("the quiz was not reached");
        return;
    }
    Floor floorProgram;
    if (!floorProgram.Open()) {
        state.SkipWithError("no floor window");
        return;
    }
    auto frame = [&] { game.Frame(); };
    CaptureThenWarm(game, floorProgram, CYCLE, CYCLE, frame);
    clockFrom = game.Clock();
    quizFigures = MeasureAgainstFloor(state, game, floorProgram, PAIRS, BLOCK, frame);
    clockTo = game.Clock();
}
BENCHMARK(BM_QuizAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (RunFrameBenchmarks(argc, argv) < 0) return 1;
    const ScreenFigures& f = quizFigures;
    const PairFigures& p = f.pairs;
    if (p.game > 0 && p.floor > 0)
        std::printf(
            "quiz with its clock (%s to %s): game median %.2f ms (p95 %.2f), floor median %.2f ms; ratio %.2fx (median of %d "
            "block pairs, %.2f-%.2f); %d images, %d texts (floor: up to %zu items); text textures made while playing: %llu, "
            "pictures: %llu\n",
            clockFrom.c_str(), clockTo.c_str(), p.game, p.gameP95, p.floor, p.ratio, p.pairs, p.ratioMin, p.ratioMax, f.images,
            f.texts, f.items, static_cast<unsigned long long>(f.texturesMade), static_cast<unsigned long long>(f.picturesMade));
    return 0;
}

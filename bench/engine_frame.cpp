// One frame of engine update (no rendering) for a game-sized scene: ~400 nodes with images, texts
// and buttons, 150 running tweens and 100 running sequences.
#include <benchmark/benchmark.h>

#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/TweenShortcuts.h"
#include "engine/Widgets.h"

using namespace Engine;

namespace {
// Gives each Deco node an Update override, so a step also pays for per-component virtual calls.
struct Spinner : Component {
    float t = 0;
    void Update() override { t += 0.016f; }
};

// Builds the scene from an empty one, because the benchmark library calls BM_EngineFrame several
// times and nodes or tweens must not pile up between runs.
void BuildScene() {
    Scene::Reset();
    Screen::SetSize(576, 1024);
    Node* canvas = Scene::Current().CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    Node* board = canvas->CreateChild("Board");
    // Ten columns by nine rows of 54-unit cells: 540 x 486 holds the 90 cells exactly.
    board->sizeDelta = {540, 486};
    auto* grid = board->AddComponent<GridLayoutGroup>();
    grid->cellSize = {54, 54};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 10;
    std::vector<Node*> nodes;
    for (int i = 0; i < 90; ++i) {
        Node* cell = board->CreateChild("Cell");
        cell->AddComponent<Image>();
        Node* letter = cell->CreateChild("Letter");
        letter->AddComponent<Text>()->SetText("가");
        nodes.push_back(cell);
    }
    Node* row = canvas->CreateChild("Buttons");
    row->sizeDelta = {576, 100};
    row->AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 12; ++i) {
        Node* b = row->CreateChild("Button");
        b->sizeDelta = {44, 44};
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        b->CreateChild("Text")->AddComponent<Text>()->SetText("나");
        nodes.push_back(b);
    }
    // 90 cells and 12 buttons are in the list by now, so this adds 198 nodes, at indices 102 to
    // 299.
    while (nodes.size() < 300) {
        Node* n = canvas->CreateChild("Deco");
        n->AddComponent<Image>();
        n->AddComponent<Spinner>();
        nodes.push_back(n);
    }
    for (int i = 0; i < 150; ++i) {
        Node* n = nodes[static_cast<std::size_t>(i)];
        // Lengths run from 0.50 to 1.99 s, so the tweens turn round on different frames.
        Tweens::DOScale(n, 1.2f, 0.5f + 0.01f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo).SetLink(n);
    }
    for (int i = 0; i < 100; ++i) {
        // Indices 150 to 249 are all Deco nodes, clear of the scale tweens on 0 to 149, and each
        // has the Image that the fade needs.
        Node* n = nodes[static_cast<std::size_t>(150 + i)];
        auto* img = n->GetComponent<Image>();
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::DOAnchorPos(n, {10, 10}, 0.4f)).Join(Tweens::DOFade(img, 0.2f, 0.4f)).AppendInterval(0.1f);
        s.SetLoops(-1, LoopType::Yoyo).SetLink(n);
    }
    // One step before timing keeps first-frame work out of the measured loop.
    Scene::Current().Step(1.f / 60);
}

void BM_EngineFrame(benchmark::State& state) {
    BuildScene();
    // The fixed step advances the animations equally per iteration, whatever the machine's speed.
    for (auto _ : state) Scene::Current().Step(1.f / 60);
    state.counters["tweens"] = static_cast<double>(Scene::Current().Tweens().ActiveCount());
}
}  // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();

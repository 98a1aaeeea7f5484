// Map catalogue loading: SetUpDatabase over 1,000 generated maps and GetCrosswordMap of one
// typical map, against the JSON library's own parse of the same text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <random>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "wordplay/CrosswordMapManager.h"
#include "wordplay/CrosswordMapValidator.h"
#include "wordplay/LetterDatabase.h"

using namespace Quillhaven::Crossword;

namespace {

// A map like the shipped ones: 12 words of 2-5 syllables with clues of about 40 syllables. The
// words are read off a board filled with random syllables, so crossings always agree.
std::string GeneratedMap(std::mt19937& rng) {
    auto syllable = [&] { return static_cast<Letter>(0xAC00 + rng() % 11172); };
    Letter board[9][10];
    for (auto& row : board)
        for (auto& c : row) c = syllable();
    CrosswordMap map;
    map.mapSizeX = 10;
    map.mapSizeY = 9;
    while (map.wordDatas.size() < 12) {
        int i = static_cast<int>(map.wordDatas.size());
        auto w = std::make_shared<WordDataForGame>();
        int length = 2 + static_cast<int>(rng() % 4);
        w->direction = i % 2 ? Direction::Vertical : Direction::Horizontal;
        bool across = w->direction == Direction::Horizontal;
        w->x = static_cast<int>(rng() % (across ? 11 - length : 10));
        w->y = static_cast<int>(rng() % (across ? 9 : 10 - length));
        for (int k = 0; k < length; ++k) w->word += LetterToUtf8(across ? board[w->y][w->x + k] : board[w->y + k][w->x]);
        for (int k = 0; k < 40; ++k) w->info += k % 6 == 5 ? std::string(" ") : LetterToUtf8(syllable());
        w->wordType = static_cast<WordType>(1 + rng() % 10);
        if (!map.GetWordData(w->word)) map.wordDatas.push_back(w);  // word texts are distinct in a map
    }
    return map.ToJson(2);
}

std::vector<TextAsset> GeneratedCatalogue(int count, std::size_t& bytes) {
    std::mt19937 rng(42);
    std::vector<TextAsset> out;
    bytes = 0;
    for (int i = 0; i < count; ++i) {
        out.push_back({std::to_string(i) + ".json", GeneratedMap(rng)});
        bytes += out.back().text.size();
    }
    return out;
}

// The manager with its catalogue, checked as at start-up.
CrosswordMapManager* Manager(std::vector<TextAsset> maps) {
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
    Engine::Scene::Reset();
    auto* m = Engine::Scene::Current().CreateRoot("Maps")->AddComponent<CrosswordMapManager>();
    m->crosswordTextAssets = std::move(maps);
    CrosswordMapManager::Instance();
    return m;
}

void BM_SetUpDatabase1000Maps(benchmark::State& state) {
    std::size_t bytes = 0;
    auto* m = Manager(GeneratedCatalogue(1000, bytes));
    int playable = 0;
    for (int i = 0; i < m->MaxStage(); ++i) playable += m->IsPlayable(i);
    for (auto _ : state) {
        m->SetUpDatabase();
        benchmark::DoNotOptimize(LetterDatabase::database.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["playable"] = playable;
    state.counters["time_per_map"] =
        benchmark::Counter(playable, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetUpDatabase1000Maps)->Unit(benchmark::kMillisecond);

void BM_GetCrosswordMap(benchmark::State& state) {
    std::size_t bytes = 0;
    auto* m = Manager(GeneratedCatalogue(1, bytes));
    for (auto _ : state) benchmark::DoNotOptimize(m->GetCrosswordMap(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_GetCrosswordMap)->Unit(benchmark::kMicrosecond);

void BM_ValidateMap(benchmark::State& state) {
    std::size_t bytes = 0;
    auto maps = GeneratedCatalogue(1, bytes);
    for (auto _ : state) benchmark::DoNotOptimize(ValidateCrosswordMap(maps[0].text, maps[0].name));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ValidateMap)->Unit(benchmark::kMicrosecond);

// The yardstick: the JSON library building its own tree of the same 1,000 documents.
void BM_JsonLibraryParse1000Maps(benchmark::State& state) {
    std::size_t bytes = 0;
    auto maps = GeneratedCatalogue(1000, bytes);
    for (auto _ : state)
        for (const auto& a : maps) benchmark::DoNotOptimize(nlohmann::json::parse(a.text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonLibraryParse1000Maps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The map generator: the whole 160-map catalogue from the word bank (goal: well under a minute), one
// level, and the catalogue check that CI runs. Counters give the catalogue's quality figures.
#include <benchmark/benchmark.h>

#include <sstream>

#include "Bank.h"
#include "Catalogue.h"
#include "Generator.h"
#include "Layout.h"
#include "Rules.h"
#include "Text.h"
#include "Themes.h"

using namespace Quillhaven::Tools;

namespace {

// The static local loads the bank on the first call and hands back the same object afterwards, so
// the disk read is paid once per process.
const Bank& TheBank() {
    static const Bank bank = LoadBank(GV_SOURCE_DIR "/content/words");
    return bank;
}

// The level themes and the bank's words, as `mapgen generate` passes them.
const std::vector<Theme>& TheThemes() {
    static const std::vector<Theme> themes = [] {
        std::string text;
        std::vector<Fault> faults;
        // A failed read gives an empty list, not an error.
        return ReadFile(GV_SOURCE_DIR "/content/words/themes.tsv", text) ? ReadThemes("themes.tsv", text, faults)
                                                                         : std::vector<Theme>{};
    }();
    return themes;
}

const KnownWords& TheKnownWords() {
    static const KnownWords known = [] {
        KnownWords k;
        // Words are keyed by their code points, not by their UTF-8 bytes.
        for (const auto& w : TheBank().words) k.insert(CodePoints(w.word));
        return k;
    }();
    return known;
}

void Generate(benchmark::State& state) {
    GeneratorOptions options;
    options.levels = static_cast<int>(state.range(0));
    // The options hold plain pointers, valid because both targets are static. Fetching them here
    // also loads the bank before the timed loop starts.
    options.themes = &TheThemes();
    options.known = &TheKnownWords();
    std::vector<Quillhaven::Crossword::CrosswordMap> maps;
    for (auto _ : state) {
        maps = GenerateCatalogue(TheBank().words, options);
        benchmark::DoNotOptimize(maps.data());
    }
    double perWord = 0, words = 0, cells = 0;
    for (const auto& m : maps) {
        auto st = MeasureLayout(m);
        // This sums a ratio per map, so the counter is a mean of ratios: maps at 1.0 and 2.0 give
        // 1.5, however many words each has.
        perWord += st.CrossingsPerWord();
        words += st.words;
        cells += st.filledCells;
    }
    auto n = static_cast<double>(maps.size());
    state.counters["maps"] = n;
    state.counters["crossings_per_word"] = perWord / n;
    state.counters["words_per_map"] = words / n;
    state.counters["filled_cells"] = cells / n;
}
// Wall time decides the iteration count, while the CPU column covers all threads of the process.
BENCHMARK(Generate)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void LoadTheBank(benchmark::State& state) {
    // LoadBank is called directly because TheBank() would read the files only once.
    for (auto _ : state) benchmark::DoNotOptimize(LoadBank(GV_SOURCE_DIR "/content/words").words.size());
}
BENCHMARK(LoadTheBank)->Unit(benchmark::kMillisecond);

void CheckCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh stream each pass keeps report text from piling up across iterations.
        std::ostringstream out;
        benchmark::DoNotOptimize(CheckMaps({GV_SOURCE_DIR "/content/maps"}, out));
    }
}
BENCHMARK(CheckCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

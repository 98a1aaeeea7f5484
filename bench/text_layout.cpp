// Laying out one long wrapped line (the longest text the game takes from outside is a daily
// explanation): the cost must grow with the length, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/TextMetrics.h"

namespace {
std::string LongLine(std::size_t bytes, bool hangul) {
    std::string out;
    while (out.size() < bytes) out += hangul ? "가나다라마바사 아자차카 " : "the quick brown fox ";
    return out;
}

void LayoutOfALongLine(benchmark::State& state, bool hangul) {
    auto runs = Engine::ParseRichText(LongLine(static_cast<std::size_t>(state.range(0)), hangul), false);
    for (auto _ : state) benchmark::DoNotOptimize(Engine::LayoutTextLines(runs, 24, false, 480));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
}  // namespace

BENCHMARK_CAPTURE(LayoutOfALongLine, ascii, false)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 4 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayoutOfALongLine, hangul, true)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 4 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

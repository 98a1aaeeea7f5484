// The music is made while it plays, on the audio thread: what a second of each track costs to
// make there, in the blocks of 1,024 samples the mixer asks for. The time per iteration is the
// audio thread's time per second of music (1 ms is a thousandth of a core).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "scene/SoundBank.h"
#include "scene/Synth.h"

using namespace Quillhaven;

namespace {

void MusicSecond(benchmark::State& state, const char* name) {
    auto score = std::make_shared<const Synth::Score>(SoundBank::MusicScore(name));
    Synth::Player player(score);
    std::vector<std::int16_t> block(1024);
    for (auto _ : state) {
        for (int made = 0; made < Synth::RATE; made += static_cast<int>(block.size())) player.Read(block.data(), block.size());
        benchmark::DoNotOptimize(block.data());
    }
}
void BM_MusicSecondTrackOne(benchmark::State& s) { MusicSecond(s, SoundBank::BGM1); }
void BM_MusicSecondTrackTwo(benchmark::State& s) { MusicSecond(s, SoundBank::BGM2); }
BENCHMARK(BM_MusicSecondTrackOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusicSecondTrackTwo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

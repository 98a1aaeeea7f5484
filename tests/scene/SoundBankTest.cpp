// The music is made block by block while it plays: whatever the blocks, it must be the same
// samples as the same notes rendered whole, across the block borders and the loop point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "scene/SoundBank.h"
#include "scene/Synth.h"

using namespace Quillhaven;

namespace {

// The score's notes put down one after the other for rounds of its loop, then its room over the
// whole buffer at once.
std::vector<std::int16_t> RenderedWhole(const Synth::Score& score, std::size_t samples) {
    std::vector<float> dry(samples, 0.f);
    for (std::size_t round = 0; round * score.length < samples; ++round)
        for (const auto& e : score.events) {
            Synth::Sounding note(e);
            for (std::size_t i = round * score.length + e.start; i < samples && !note.Done(); ++i) dry[i] += note.Next();
        }
    std::vector<float> wet(samples, 0.f);
    for (std::size_t i = 0; i < samples; ++i)
        wet[i] = dry[i] + 0.42f * (i >= Synth::ECHO_1 ? wet[i - Synth::ECHO_1] : 0.f) +
                 0.33f * (i >= Synth::ECHO_2 ? wet[i - Synth::ECHO_2] : 0.f);
    std::vector<std::int16_t> out(samples);
    for (std::size_t i = 0; i < samples; ++i) out[i] = Synth::ToSample(dry[i] + (wet[i] - dry[i]) * score.room, score.gain);
    return out;
}

}  // namespace

TEST(Music, StreamedInBlocksIsTheWholeRenderingAcrossBordersAndTheLoopPoint) {
    for (const char* name : {SoundBank::BGM1, SoundBank::BGM2}) {
        auto score = std::make_shared<const Synth::Score>(SoundBank::MusicScore(name));
        ASSERT_TRUE(score->loops);
        // Two rounds and a bit: the second starts with the first's notes still ringing.
        const std::size_t samples = score->length * 2 + Synth::RATE;
        const auto whole = RenderedWhole(*score, samples);
        // Block sizes: single samples, odd sizes that straddle every border, the mixer's own.
        for (std::size_t blockSize : {std::size_t{1}, std::size_t{777}, std::size_t{1024}, score->length - 3}) {
            Synth::Player player(score);
            std::vector<std::int16_t> streamed(samples);
            for (std::size_t at = 0; at < samples; at += blockSize)
                player.Read(streamed.data() + at, std::min(blockSize, samples - at));
            auto differ = std::mismatch(whole.begin(), whole.end(), streamed.begin());
            EXPECT_EQ(differ.first, whole.end())
                << name << ", blocks of " << blockSize << ": first differs at sample " << (differ.first - whole.begin());
        }
        // Loud enough, never clipped.
        int loudest = 0;
        for (auto s : whole) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        EXPECT_GT(loudest, 32767 / 2) << name;
        EXPECT_LT(loudest, 32767 * 7 / 10) << name;
    }
}

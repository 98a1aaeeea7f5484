// The mixer that feeds SDL's audio output: voices summed at their volumes, clipped at the 16-bit
// range, resampled from the clip's rate, looped, paused and ended.
#include <gtest/gtest.h>

#include "platform/sdl/Mixer.h"

using namespace Engine;
using namespace Engine::Sdl;

namespace {
AudioClipPtr Clip(std::vector<std::int16_t> samples, int rate = 8, int channels = 1) {
    auto c = std::make_shared<AudioClip>();
    c->name = "clip";
    c->sampleRate = rate;
    c->channels = channels;
    c->samples = std::move(samples);
    return c;
}
std::vector<std::int16_t> MixFrames(Mixer& m, int frames, int channels = 1) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames * channels));
    m.Mix(out.data(), frames);
    return out;
}
}  // namespace

TEST(Mixer, VoicesAddUpAtTheirVolumesAndClipAtTheRange) {
    struct Case {
        std::int16_t a, b;
        float volumeA, volumeB;
        int expected;
    } cases[] = {
        {1000, 2000, 1, 1, 3000},       {1000, 2000, 0.5f, 0.25f, 1000},
        {30000, 30000, 1, 1, 32767},  // clipped, not wrapped round
        {-30000, -30000, 1, 1, -32768}, {12000, -12000, 1, 1, 0},
    };
    for (auto& c : cases) {
        Mixer m(8, 1);
        ASSERT_TRUE(m.Play(1, Clip(std::vector<std::int16_t>(16, c.a)), c.volumeA, false));
        ASSERT_TRUE(m.Play(2, Clip(std::vector<std::int16_t>(16, c.b)), c.volumeB, false));
        auto out = MixFrames(m, 4);
        for (auto s : out) EXPECT_NEAR(s, c.expected, 1) << c.a << " + " << c.b;
    }
}

TEST(Mixer, ClipsAreResampledLoopedAndEnded) {
    // A ramp at 8 Hz played at 16 Hz stereo: every other frame halfway between two samples, the
    // mono clip on both speakers.
    Mixer m(16, 2);
    ASSERT_TRUE(m.Play(1, Clip({0, 100, 200, 300}), 1, false));
    auto out = MixFrames(m, 8, 2);
    const int expected[] = {0, 50, 100, 150, 200, 250, 300, 300};
    for (int f = 0; f < 8; ++f) {
        EXPECT_NEAR(out[static_cast<std::size_t>(f * 2)], expected[f], 1) << f;
        EXPECT_EQ(out[static_cast<std::size_t>(f * 2)], out[static_cast<std::size_t>(f * 2 + 1)]) << f;
    }
    EXPECT_FALSE(m.IsPlaying(1));  // played to its end
    EXPECT_EQ(MixFrames(m, 2, 2), std::vector<std::int16_t>(4, 0));
    m.Collect();
    EXPECT_EQ(m.ActiveVoices(), 0);

    // A loop goes round, interpolating from its last sample back to its first.
    Mixer loop(8, 1);
    loop.Play(7, Clip({0, 100, 200, 300}), 1, true);
    auto twice = MixFrames(loop, 10);
    EXPECT_EQ(twice, (std::vector<std::int16_t>{0, 100, 200, 300, 0, 100, 200, 300, 0, 100}));
    EXPECT_TRUE(loop.IsPlaying(7));

    // Stereo clips keep their sides; on a mono output they are averaged.
    Mixer stereo(8, 2), mono(8, 1);
    auto lr = Clip({1000, -1000, 1000, -1000}, 8, 2);
    stereo.Play(1, lr, 1, false);
    mono.Play(1, lr, 1, false);
    EXPECT_EQ(MixFrames(stereo, 1, 2), (std::vector<std::int16_t>{1000, -1000}));
    EXPECT_EQ(MixFrames(mono, 1), (std::vector<std::int16_t>{0}));
}

TEST(Mixer, PauseHoldsThePlaceStopFreesTheVoiceAndVolumeGlides) {
    Mixer m(8, 1);
    m.Play(1, Clip({10, 20, 30, 40, 50, 60}), 1, false);
    EXPECT_EQ(MixFrames(m, 2), (std::vector<std::int16_t>{10, 20}));
    m.Pause(1);
    EXPECT_FALSE(m.IsPlaying(1));
    EXPECT_EQ(MixFrames(m, 2), (std::vector<std::int16_t>{0, 0}));
    m.Resume(1);
    EXPECT_EQ(MixFrames(m, 2), (std::vector<std::int16_t>{30, 40}));
    m.Stop(1);
    EXPECT_FALSE(m.Exists(1));
    m.Stop(1);  // twice is harmless

    // A volume change moves there over a few milliseconds, not in one step.
    Mixer fade(8000, 1);
    fade.Play(3, Clip(std::vector<std::int16_t>(8000, 10000), 8000), 1, true);
    MixFrames(fade, 10);
    fade.SetVolume(3, 0);
    auto out = MixFrames(fade, 80);
    EXPECT_GT(out[0], 9000);
    EXPECT_LT(out[0], 10000);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]);
    EXPECT_EQ(out.back(), 0);
    EXPECT_TRUE(fade.IsPlaying(3));  // silent but still playing: the sound manager decides when it stops

    // Voices run out: the effect asked for last is dropped; empty clips never play.
    Mixer busy(8, 1);
    for (int i = 0; i < Mixer::MAX_VOICES; ++i) EXPECT_TRUE(busy.Play(i + 1, Clip({1, 2}), 1, true));
    EXPECT_FALSE(busy.Play(99, Clip({1, 2}), 1, false));
    EXPECT_FALSE(m.Play(5, Clip({}), 1, false));
    EXPECT_FALSE(m.Play(5, nullptr, 1, false));
}

namespace {
// A stream of the samples f(frame) for ever, and the same samples as a whole clip.
struct Counting : AudioStream {
    std::size_t next = 0;
    std::size_t Read(std::int16_t* out, std::size_t frames) override {
        for (std::size_t i = 0; i < frames; ++i) out[i] = Value(next++);
        return frames;
    }
    static std::int16_t Value(std::size_t frame) { return static_cast<std::int16_t>(static_cast<int>(frame * 37 % 2001) - 1000); }
};
AudioClipPtr Streamed(int rate, std::size_t frames) {
    auto c = std::make_shared<AudioClip>();
    c->name = "stream";
    c->sampleRate = rate;
    c->openStream = [] { return std::make_unique<Counting>(); };
    c->streamFrames = frames;
    return c;
}
}  // namespace

TEST(Mixer, AStreamedClipPlaysTheSameAsTheWholeClipAcrossItsBlocks) {
    const std::size_t length = Mixer::STREAM_BLOCK * 3 + 100;
    std::vector<std::int16_t> samples(length);
    for (std::size_t i = 0; i < length; ++i) samples[i] = Counting::Value(i);
    // Same rate, twice the rate (every other frame interpolated, across the block borders too) and
    // a rate that does not divide; mixed in calls of odd sizes.
    for (int outputRate : {8000, 16000, 11025}) {
        Mixer whole(outputRate, 1), streamed(outputRate, 1);
        ASSERT_TRUE(whole.Play(1, Clip(samples, 8000), 1, false));
        ASSERT_TRUE(streamed.Play(1, Streamed(8000, length), 1, false));
        for (int call = 0; call < 40 && whole.IsPlaying(1); ++call) {
            int frames = 1 + call * 97 % 700;
            ASSERT_EQ(MixFrames(whole, frames), MixFrames(streamed, frames)) << outputRate << " Hz, call " << call;
        }
        // Played once it ends after its length, like the whole clip.
        EXPECT_FALSE(whole.IsPlaying(1));
        MixFrames(streamed, 1);
        EXPECT_FALSE(streamed.IsPlaying(1)) << outputRate;
    }
    // Looping, it goes on past its length (the stream makes what comes next).
    Mixer loop(8000, 1);
    loop.Play(1, Streamed(8000, 10), 1, true);
    auto out = MixFrames(loop, 30);
    EXPECT_EQ(out[25], Counting::Value(25));
    EXPECT_TRUE(loop.IsPlaying(1));
}

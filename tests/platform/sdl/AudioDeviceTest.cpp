/*
 * Runs the SDL audio device through SDL's dummy driver and through a driver name that cannot open,
 * and checks what the game is told about its voices. Play hands out a nonzero id, which Pause,
 * Resume, Stop and IsPlaying then take. A device opened in the background accepts voices at once
 * and opens its output in Poll. Each test sets SDL_AUDIODRIVER before it opens a device, because
 * SDL reads it when audio starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/SdlAudioDevice.h"

using namespace Engine;
using namespace Engine::Sdl;

namespace {
// A constant level of 1000 for the given time; 30 seconds is 661500 samples, long enough not to
// run out during a test.
AudioClipPtr Tone(float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = "tone";
    c->sampleRate = 22050;
    c->samples.assign(static_cast<std::size_t>(seconds * 22050), 1000);
    return c;
}
}  // namespace

TEST(SdlAudio, VoicesAreTheirOwnEvenWhenChannelsAreReused) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    auto clip = Tone(30);
    int a = device->Play(clip, 1, false);
    ASSERT_NE(a, 0);
    EXPECT_TRUE(device->IsPlaying(a));
    device->Pause(a);
    EXPECT_FALSE(device->IsPlaying(a));  // a paused voice does not count as playing
    device->Resume(a);
    EXPECT_TRUE(device->IsPlaying(a));
    device->Stop(a);
    EXPECT_FALSE(device->IsPlaying(a));
    int b = device->Play(clip, 0.5f, true);
    EXPECT_NE(b, a);
    EXPECT_TRUE(device->IsPlaying(b));
    EXPECT_FALSE(device->IsPlaying(a));  // the old voice stays stopped on its reused channel
    device->Stop(a);                     // and stopping it again leaves the new one alone
    EXPECT_TRUE(device->IsPlaying(b));
    EXPECT_EQ(device->Play(nullptr, 1, false), 0);
    // It has samples, so the refusal is due to the zero channel count and not to an empty clip.
    auto broken = std::make_shared<AudioClip>();
    broken->channels = 0;
    broken->samples = {1, 2, 3};
    EXPECT_EQ(device->Play(broken, 1, false), 0);
}

TEST(SdlAudio, SoundsAskedForBeforeTheOutputOrTheSamplesStartWhenTheyCan) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = SdlAudioDevice::OpenInBackground();
    auto music = std::make_shared<AudioClip>();  // samples still being made
    music->name = "music";
    music->sampleRate = 22050;
    int early = device->Play(Tone(30), 1, true);
    int later = device->Play(music, 1, true);
    ASSERT_NE(early, 0);
    ASSERT_NE(later, 0);
    EXPECT_TRUE(device->IsPlaying(early));  // playing as far as the game can tell
    // Paused before there is an output or a sample; the pause has to survive the opening in Poll,
    // as checked below.
    device->Pause(later);
    EXPECT_FALSE(device->IsPlaying(later));
    device->Poll(true);  // opens the output
    ASSERT_FALSE(device->Silent());
    EXPECT_TRUE(device->IsPlaying(early));
    EXPECT_FALSE(device->IsPlaying(later));
    // Filled in after Play, through the clip pointer shared with the device. The next Poll lets
    // the voice start.
    music->samples.assign(22050, 500);
    device->Resume(later);
    device->Poll();
    EXPECT_TRUE(device->IsPlaying(later));
    device->Stop(early);
    EXPECT_FALSE(device->IsPlaying(early));
    EXPECT_TRUE(device->IsPlaying(later));
}

TEST(SdlAudio, WithoutAnOutputVoicesKeepTheSilentDevicesTiming) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto device = SdlAudioDevice::OpenInBackground();
    int loop = device->Play(Tone(1), 1, true);
    device->Poll(true);
    EXPECT_TRUE(device->Silent());
    EXPECT_TRUE(device->IsPlaying(loop));  // a loop asked for before goes on "playing"
    int shot = device->Play(Tone(1), 1, false);
    EXPECT_TRUE(device->IsPlaying(shot));
    device->Stop(loop);
    EXPECT_FALSE(device->IsPlaying(loop));
    // The environment belongs to the whole process, so a working driver is put back for the tests
    // that follow.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

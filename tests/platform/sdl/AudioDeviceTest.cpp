#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/SdlAudioDevice.h"

using namespace Engine;
using namespace Engine::Sdl;

namespace {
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
    auto broken = std::make_shared<AudioClip>();
    broken->channels = 0;
    broken->samples = {1, 2, 3};
    EXPECT_EQ(device->Play(broken, 1, false), 0);
}

#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace Engine::Sdl {

// The engine's audio device on SDL_mixer: every voice is a mixer channel playing a chunk made
// once per clip.
class SdlAudioDevice : public IAudioDevice {
public:
    // Opens the sound output; nullptr (and one log line) when there is none, so the game can go
    // on with the silent device.
    static std::shared_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    int Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    // Starts voices whose clips were asked for before they had samples (clips made on a
    // loading thread); call once a frame.
    void Poll();

private:
    SdlAudioDevice() = default;
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    int ChannelOf(int voice) const;

    struct ChunkEntry {
        Mix_Chunk* chunk;
        std::weak_ptr<const AudioClip> owner;
        std::vector<std::int16_t> pcm;  // the samples in the device's format, when converted here
    };
    int deviceRate = 44100, deviceChannels = 2;
    bool deviceS16 = false;
    std::unordered_map<std::uint64_t, ChunkEntry> chunks;
    std::vector<int> voiceOnChannel;  // the voice each channel plays (0 = none)
    std::vector<bool> paused;
    int nextVoice = 1;
    struct Waiting {
        int voice;
        AudioClipPtr clip;
        float volume;
        bool loop, paused;
        int polls;
    };
    std::vector<Waiting> waiting;
    int Start(const AudioClipPtr& clip, float volume, bool loop, int voice);
};

}  // namespace Engine::Sdl

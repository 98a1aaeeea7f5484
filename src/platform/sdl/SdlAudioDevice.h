#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace Engine::Sdl {

// The engine's audio device on SDL_mixer: every voice is a mixer channel playing a chunk made
// once per clip. Opening the output is slow, so a game can leave it until its first frame is up.
class SdlAudioDevice : public IAudioDevice {
public:
    // Opens the sound output now; nullptr (and one log line) when there is none, so the game can
    // go on with the silent device.
    static std::shared_ptr<SdlAudioDevice> Open();
    // A device that is usable at once: the output is opened by a later Poll(). Sounds asked for meanwhile start then. Without any
    // sound output it goes on silently, after one log line, with the engine's silent device's timing.
    static std::shared_ptr<SdlAudioDevice> OpenInBackground();
    // Starts getting the mixer ready (a game can wait until its first frame is on screen).
    void StartLoading();
    ~SdlAudioDevice() override;

    int Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    // Finishes opening the output once the mixer is ready (waits for it with wait) and starts
    // voices whose clips were asked for before they could play; call once a frame.
    void Poll(bool wait = false);
    bool Silent() const { return state == State::Silent; }

private:
    SdlAudioDevice() = default;
    enum class State { Loading, Ready, Silent };
    State state = State::Loading;
    bool OpenOutput();
    void GoSilent(const std::string& why);
    struct Loader;
    std::shared_ptr<Loader> loader;
    NullAudioDevice silent;                    // used when there is no sound output
    std::unordered_map<int, int> silentVoice;  // our voice -> the silent device's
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

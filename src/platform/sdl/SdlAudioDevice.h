#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"
#include "platform/sdl/Mixer.h"

namespace Engine::Sdl {

// The engine's audio device on SDL's own audio output: the voices are mixed by our mixer straight
// from the clips' samples. Opening the output is slow, so a game can leave it until its first
// frame is up.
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
    std::unique_ptr<Mixer> mixer;
    std::uint32_t output = 0;  // SDL's audio device id
    int deviceRate = 44100, deviceChannels = 2;
    static void Fill(void* self, std::uint8_t* stream, int bytes);
    struct Locked;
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

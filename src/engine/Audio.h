#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Engine {

// A sound made while it plays (long music): the clip keeps none of its samples.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Writes the next frames (interleaved at the clip's rate and channels) and returns how many
    // there were; fewer once a stream that ends has ended. Called on the audio thread.
    virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
};

// A sound: 16-bit PCM samples (interleaved when stereo), or a stream of them.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;
    // Set for a streamed clip: a new stream from the start for each voice that plays it.
    std::function<std::unique_ptr<AudioStream>()> openStream;
    std::size_t streamFrames = 0;  // a streamed clip's length (one round when it loops)
    std::uint64_t id = NextId();
    bool Streamed() const { return static_cast<bool>(openStream); }
    float Length() const {
        auto values = Streamed() ? streamFrames * static_cast<std::size_t>(std::max(channels, 0)) : samples.size();
        return sampleRate > 0 && channels > 0 ? static_cast<float>(values) / static_cast<float>(sampleRate * channels) : 0;
    }
    static std::uint64_t NextId() {
        static std::uint64_t n = 1;
        return n++;
    }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The sound output. Voices are handles of playing clips.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual int Play(const AudioClipPtr& clip, float volume, bool loop) = 0;  // 0 = could not play
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) = 0;  // false once a non-looping clip has ended
};

// No sound: a voice "plays" for the clip's length in game time (tests rely on it).
class NullAudioDevice : public IAudioDevice {
public:
    int Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    // What was played, for tests.
    struct Record {
        std::string clip;
        float volume;
        bool loop;
    };
    std::vector<Record> played;
    float VolumeOf(int voice) const;

private:
    struct Voice {
        int id;
        AudioClipPtr clip;
        float volume;
        bool loop;
        double start;
        double pausedAt = -1;
        bool stopped = false;
    };
    std::vector<Voice> voices;
    int next = 1;
    Voice* Find(int id);
};

namespace Audio {
IAudioDevice& Device();
void SetDevice(std::shared_ptr<IAudioDevice> device);  // nullptr restores the null device
}  // namespace Audio

// Plays clips on a node: a main clip (with loop, pause and stop) and one-shots on top.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;

    float Volume() const { return volume; }
    void SetVolume(float v);
    bool Mute() const { return mute; }
    void SetMute(bool m);
    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const { return mute ? 0.f : volume; }
    float volume = 1;
    bool mute = false;
    int voice = 0;
    bool paused = false;
    std::vector<std::pair<int, float>> oneShots;  // voice, scale
};

}  // namespace Engine

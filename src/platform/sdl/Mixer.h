#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Audio.h"

namespace Engine::Sdl {

// Mixes the playing voices into 16-bit output, reading each clip where it lies (any rate, mono
// or stereo) with linear interpolation, so no converted copy of a clip is ever made. Volume
// changes glide over a few milliseconds (no clicks, and a cross-fade done by volume is smooth).
// A streamed clip is read a block ahead of where it plays.
// Not thread-safe: the audio device locks round every call.
class Mixer {
public:
    static constexpr int MAX_VOICES = 24;
    static constexpr std::size_t STREAM_BLOCK = 1024;  // frames of a streamed clip read at once
    Mixer(int outputRate, int outputChannels);

    // Starts a clip as the given voice id; false when every voice is busy or the clip is empty.
    bool Play(int id, const AudioClipPtr& clip, float volume, bool loop);
    void SetVolume(int id, float volume);
    void Pause(int id);
    void Resume(int id);
    void Stop(int id);
    // False once a clip that does not loop has played to its end (or the voice is unknown).
    bool IsPlaying(int id) const;
    bool Exists(int id) const { return Find(id) != nullptr; }
    // Drops voices that ended (their clips are released here, not on the audio thread).
    void Collect();
    // Fills frames of interleaved output; sums beyond the 16-bit range are clipped.
    void Mix(std::int16_t* out, int frames);
    int ActiveVoices() const { return static_cast<int>(voices.size()); }

private:
    struct Voice {
        int id;
        AudioClipPtr clip;
        std::unique_ptr<AudioStream> stream;
        std::vector<std::int16_t> block;  // a stream's frames from the one playing on
        std::size_t blockFrames = 0;      // frames in block
        std::size_t streamRead = 0;       // frames read from the stream so far
        bool streamEnded = false;
        double position = 0;  // in the clip's frames (a stream's: from the block's first)
        double step = 1;      // clip frames per output frame
        float volume = 1, current = 1;
        bool loop = false, paused = false, ended = false;
    };
    Voice* Find(int id);
    // Makes sure the frame after position is in a stream's block; false at the stream's end.
    static bool Refill(Voice& v);
    const Voice* Find(int id) const;
    int rate, channels;
    float glide;  // volume change per output frame at most
    std::vector<Voice> voices;
    std::vector<float> accumulator;
};

}  // namespace Engine::Sdl

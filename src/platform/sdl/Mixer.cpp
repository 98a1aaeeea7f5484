/*
 * Keeps a list of playing voices and sums them into one output buffer. Play adds a voice with its
 * own read position and step, the control calls change its target volume or flags, and Mix moves
 * each voice forward frame by frame. Clips in memory are read directly, while streamed ones pass
 * through a block that Refill tops up. Mix only marks a voice as ended; it stays in the list until
 * Collect, which Play also calls, or Stop removes it.
 */
#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine::Sdl {

// glide is the step that takes a volume from 0 to 1 in 5 ms: at 48000 Hz that is 240 frames, so
// 1/240 per frame.
Mixer::Mixer(int outputRate, int outputChannels)
    : rate(std::max(1, outputRate)),
      channels(std::clamp(outputChannels, 1, 8)),
      glide(1.f / (0.005f * static_cast<float>(rate))) {
    voices.reserve(MAX_VOICES);
}

// When voices share an id, the one started first is found, whereas Stop removes them all. The
// pointer holds only until a voice is added or removed.
Mixer::Voice* Mixer::Find(int id) {
    for (auto& v : voices)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(int id) const {
    for (auto& v : voices)
        if (v.id == id) return &v;
    return nullptr;
}

// A clip in memory needs at least one whole frame, because Mix wraps the position by the clip's
// length.
bool Mixer::Play(int id, const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0 ||
        (!clip->Streamed() && clip->samples.size() < static_cast<std::size_t>(clip->channels)))
        return false;
    // Ended voices still count towards the limit until they are dropped, so this comes before the
    // check.
    Collect();
    if (static_cast<int>(voices.size()) >= MAX_VOICES) return false;
    Voice v;
    v.id = id;
    v.clip = clip;
    if (clip->Streamed()) {
        v.stream = clip->openStream();
        if (!v.stream) return false;
        v.block.resize(STREAM_BLOCK * static_cast<std::size_t>(clip->channels));
    }
    // A 22050 Hz clip on a 44100 Hz output moves half a clip frame per output frame.
    v.step = static_cast<double>(clip->sampleRate) / rate;
    // current starts at the target, so a new voice does not fade in.
    v.volume = v.current = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    voices.push_back(std::move(v));
    return true;
}

// Sets only the target; Mix moves current towards it, and not while the voice is paused.
void Mixer::SetVolume(int id, float volume) {
    if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.f, 1.f);
}

void Mixer::Pause(int id) {
    if (Voice* v = Find(id)) v->paused = true;
}

void Mixer::Resume(int id) {
    if (Voice* v = Find(id)) v->paused = false;
}

void Mixer::Stop(int id) {
    std::erase_if(voices, [id](const Voice& v) { return v.id == id; });
}

// A paused voice counts as not playing, though Exists still finds it.
bool Mixer::IsPlaying(int id) const {
    const Voice* v = Find(id);
    return v && !v->ended && !v->paused;
}

void Mixer::Collect() {
    std::erase_if(voices, [](const Voice& v) { return v.ended; });
}

bool Mixer::Refill(Voice& v) {
    const auto in = static_cast<std::size_t>(v.clip->channels);
    auto i0 = static_cast<std::size_t>(v.position);
    if (i0 + 1 < v.blockFrames) return true;
    // No more frames will come, so the last one may play without a successor.
    if (v.streamEnded) return i0 < v.blockFrames;
    // The frame playing now moves to the front (it is interpolated from), the rest is new.
    std::size_t keep = i0 < v.blockFrames ? v.blockFrames - i0 : 0;
    if (i0 > 0 && keep > 0) std::copy_n(v.block.begin() + static_cast<long>(i0 * in), keep * in, v.block.begin());
    // Position follows the shift: at 1023.5 in a block of 1024, one frame is kept and position
    // becomes 0.5. If a large step went past the end, at 1025.2, none is kept and the rest, 1.2,
    // is skipped in the new block.
    v.position -= static_cast<double>(std::min(i0, v.blockFrames));
    std::size_t want = STREAM_BLOCK - keep;
    // Played once, a stream ends after its length even if it would go on.
    if (!v.loop && v.clip->streamFrames > 0)
        want = std::min(want, v.clip->streamFrames - std::min(v.clip->streamFrames, v.streamRead));
    // The outer min bounds the count by what was asked for, so blockFrames cannot exceed the
    // block.
    std::size_t got = want > 0 ? std::min(want, v.stream->Read(v.block.data() + keep * in, want)) : 0;
    v.streamRead += got;
    v.blockFrames = keep + got;
    if (got < want) v.streamEnded = true;
    return static_cast<std::size_t>(v.position) < v.blockFrames;
}

void Mixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    auto total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    accumulator.assign(total, 0.f);
    for (auto& v : voices) {
        // A paused voice adds nothing and keeps its position.
        if (v.ended || v.paused) continue;
        const int in = v.clip->channels;
        const bool streamed = v.stream != nullptr;
        const std::size_t frameCount = v.clip->samples.size() / static_cast<std::size_t>(in);  // whole frames
        const auto length = static_cast<double>(frameCount);
        const std::size_t last = frameCount > 0 ? frameCount - 1 : 0;
        for (int f = 0; f < frames; ++f) {
            const std::int16_t* s = nullptr;
            std::size_t i0 = 0, i1 = 0;
            if (streamed) {
                // A stream loops by itself; it ends when it runs out or has played once.
                if (!Refill(v)) {
                    v.ended = true;
                    break;
                }
                s = v.block.data();
                i0 = static_cast<std::size_t>(v.position);
                i1 = i0 + 1 < v.blockFrames ? i0 + 1 : i0;
            } else {
                // The fraction survives the wrap, so a loop keeps its pitch: 100.25 in a clip of
                // 100 frames becomes 0.25.
                if (v.position >= length) v.position = std::fmod(v.position, length);
                s = v.clip->samples.data();
                i0 = static_cast<std::size_t>(v.position);
                // The sample after the last is the first again when the clip loops.
                i1 = i0 < last ? i0 + 1 : (v.loop ? 0 : last);
            }
            auto t = static_cast<float>(v.position - static_cast<double>(i0));
            // min and max stop at the target exactly, so the glide does not swing around it.
            if (v.current != v.volume)
                v.current = v.current < v.volume ? std::min(v.volume, v.current + glide) : std::max(v.volume, v.current - glide);
            // Scales samples to about -1 to 1; the output loop multiplies by 32768 again.
            float gain = v.current / 32768.f;
            float* dst = &accumulator[static_cast<std::size_t>(f) * static_cast<std::size_t>(channels)];
            auto sample = [&](int c) {
                float a = s[i0 * static_cast<std::size_t>(in) + static_cast<std::size_t>(c)];
                float b = s[i1 * static_cast<std::size_t>(in) + static_cast<std::size_t>(c)];
                return (a + (b - a) * t) * gain;
            };
            if (in == 1) {
                float m = sample(0);
                for (int c = 0; c < channels; ++c) dst[c] += m;
            } else if (channels == 1) {
                dst[0] += (sample(0) + sample(1)) * 0.5f;
            } else {
                dst[0] += sample(0);
                dst[1] += sample(1);
                // Further speakers get the middle.
                for (int c = 2; c < channels; ++c) dst[c] += (sample(0) + sample(1)) * 0.5f;
            }
            v.position += v.step;
            // Ended right after its last frame, so IsPlaying is false without waiting for another
            // Mix.
            if (!streamed && v.position >= length && !v.loop) {
                v.ended = true;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < total; ++i) {
        // Clamped after all voices are summed and before narrowing, which could wrap: a sum of 1.5
        // gives 49152 and is written as 32767.
        float x = std::clamp(accumulator[i] * 32768.f, -32768.f, 32767.f);
        out[i] = static_cast<std::int16_t>(std::lround(x));
    }
}

}  // namespace Engine::Sdl

#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine::Sdl {

Mixer::Mixer(int outputRate, int outputChannels)
    : rate(std::max(1, outputRate)),
      channels(std::clamp(outputChannels, 1, 8)),
      glide(1.f / (0.005f * static_cast<float>(rate))) {
    voices.reserve(MAX_VOICES);
}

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

bool Mixer::Play(int id, const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0 ||
        clip->samples.size() < static_cast<std::size_t>(clip->channels))
        return false;
    Collect();
    if (static_cast<int>(voices.size()) >= MAX_VOICES) return false;
    Voice v;
    v.id = id;
    v.clip = clip;
    v.step = static_cast<double>(clip->sampleRate) / rate;
    v.volume = v.current = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    voices.push_back(std::move(v));
    return true;
}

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

bool Mixer::IsPlaying(int id) const {
    const Voice* v = Find(id);
    return v && !v->ended && !v->paused;
}

void Mixer::Collect() {
    std::erase_if(voices, [](const Voice& v) { return v.ended; });
}

void Mixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    auto total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    accumulator.assign(total, 0.f);
    for (auto& v : voices) {
        if (v.ended || v.paused) continue;
        const std::int16_t* s = v.clip->samples.data();
        const int in = v.clip->channels;
        const std::size_t frameCount = v.clip->samples.size() / static_cast<std::size_t>(in);  // whole frames
        const auto length = static_cast<double>(frameCount);
        const std::size_t last = frameCount - 1;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) v.position = std::fmod(v.position, length);
            auto i0 = static_cast<std::size_t>(v.position);
            // The sample after the last is the first again when the clip loops.
            std::size_t i1 = i0 < last ? i0 + 1 : (v.loop ? 0 : last);
            auto t = static_cast<float>(v.position - static_cast<double>(i0));
            if (v.current != v.volume)
                v.current = v.current < v.volume ? std::min(v.volume, v.current + glide) : std::max(v.volume, v.current - glide);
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
            if (v.position >= length && !v.loop) {
                v.ended = true;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < total; ++i) {
        float x = std::clamp(accumulator[i] * 32768.f, -32768.f, 32767.f);
        out[i] = static_cast<std::int16_t>(std::lround(x));
    }
}

}  // namespace Engine::Sdl

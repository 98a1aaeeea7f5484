#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace Engine::Sdl {

namespace {
constexpr int CHANNELS = 24;

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(b, static_cast<std::uint16_t>(v >> 16));
}

// A RIFF WAVE image of a clip, so SDL_mixer converts it to the device's format.
std::vector<std::uint8_t> ToWav(const AudioClip& clip) {
    std::vector<std::uint8_t> b;
    auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    b.reserve(44 + dataBytes);
    const char* riff = "RIFF";
    b.insert(b.end(), riff, riff + 4);
    Put32(b, 36 + dataBytes);
    const char* wave = "WAVEfmt ";
    b.insert(b.end(), wave, wave + 8);
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<std::uint16_t>(clip.channels));
    Put32(b, static_cast<std::uint32_t>(clip.sampleRate));
    Put32(b, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    Put16(b, static_cast<std::uint16_t>(clip.channels * 2));
    Put16(b, 16);
    const char* data = "data";
    b.insert(b.end(), data, data + 4);
    Put32(b, dataBytes);
    for (std::int16_t s : clip.samples) Put16(b, static_cast<std::uint16_t>(s));
    return b;
}
}  // namespace

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: the audio system cannot start (") + SDL_GetError() + "); the game goes on silently");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No sound: no audio device can be opened (") + Mix_GetError() + "); the game goes on silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(CHANNELS);
    auto d = std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice());
    Uint16 format = 0;
    if (Mix_QuerySpec(&d->deviceRate, &format, &d->deviceChannels) != 0)
        d->deviceS16 = format == AUDIO_S16SYS && d->deviceRate > 0 && d->deviceChannels >= 1 && d->deviceChannels <= 8;
    d->voiceOnChannel.assign(CHANNELS, 0);
    d->paused.assign(CHANNELS, false);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [id, e] : chunks) Mix_FreeChunk(e.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip) {
    if (auto it = chunks.find(clip->id); it != chunks.end()) return it->second.chunk;
    if (clip->samples.empty() || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0) return nullptr;
    // Clips that are gone and not playing give their chunk back.
    for (auto it = chunks.begin(); it != chunks.end();) {
        bool inUse = false;
        for (int ch = 0; ch < CHANNELS; ++ch)
            if (voiceOnChannel[static_cast<std::size_t>(ch)] && Mix_GetChunk(ch) == it->second.chunk && Mix_Playing(ch)) inUse = true;
        if (it->second.owner.expired() && !inUse) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks.erase(it);
        } else {
            ++it;
        }
    }
    if (deviceS16) {
        // Straight into the device's format with linear interpolation: SDL's own converter is
        // many times slower on a music loop, and this runs when the sound is first played.
        ChunkEntry e{nullptr, clip, {}};
        const auto& in = clip->samples;
        std::size_t frames = in.size() / static_cast<std::size_t>(clip->channels);
        auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) * deviceRate / clip->sampleRate);
        e.pcm.resize(outFrames * static_cast<std::size_t>(deviceChannels));
        double step = static_cast<double>(clip->sampleRate) / deviceRate;
        for (std::size_t f = 0; f < outFrames; ++f) {
            double pos = static_cast<double>(f) * step;
            auto i0 = static_cast<std::size_t>(pos);
            std::size_t i1 = std::min(i0 + 1, frames - 1);
            auto t = static_cast<float>(pos - static_cast<double>(i0));
            for (int c = 0; c < deviceChannels; ++c) {
                int src = std::min(c, clip->channels - 1);
                float a = in[i0 * static_cast<std::size_t>(clip->channels) + static_cast<std::size_t>(src)];
                float b = in[i1 * static_cast<std::size_t>(clip->channels) + static_cast<std::size_t>(src)];
                e.pcm[f * static_cast<std::size_t>(deviceChannels) + static_cast<std::size_t>(c)] = static_cast<std::int16_t>(a + (b - a) * t);
            }
        }
        e.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(e.pcm.data()), static_cast<Uint32>(e.pcm.size() * 2));
        if (!e.chunk) {
            Log::Warning("Cannot load the sound " + clip->name + ": " + Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* c = e.chunk;
        chunks[clip->id] = std::move(e);
        return c;
    }
    auto wav = ToWav(*clip);
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!c) {
        Log::Warning("Cannot load the sound " + clip->name + ": " + Mix_GetError());
        return nullptr;
    }
    // The mixer keeps its own converted copy of the samples.
    chunks[clip->id] = {c, clip, {}};
    return c;
}

int SdlAudioDevice::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    for (int ch = 0; ch < CHANNELS; ++ch)
        if (voiceOnChannel[static_cast<std::size_t>(ch)] == voice) return ch;
    return -1;
}

int SdlAudioDevice::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    if (clip->samples.empty() && clip->channels >= 1 && clip->channels <= 2 && clip->sampleRate > 0) {
        // Not made yet: the voice exists at once and starts when the samples are there.
        int id = nextVoice++;
        waiting.push_back({id, clip, volume, loop, false, 0});
        return id;
    }
    return Start(clip, volume, loop, nextVoice++);
}

int SdlAudioDevice::Start(const AudioClipPtr& clip, float volume, bool loop, int id) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= CHANNELS) return 0;  // every channel busy: the effect is dropped
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    voiceOnChannel[static_cast<std::size_t>(ch)] = id;
    paused[static_cast<std::size_t>(ch)] = false;
    return id;
}

void SdlAudioDevice::Poll() {
    for (std::size_t i = 0; i < waiting.size();) {
        Waiting& w = waiting[i];
        if (!w.clip->samples.empty()) {
            Waiting ready = w;
            waiting.erase(waiting.begin() + static_cast<long>(i));
            // A short effect asked for long ago is better dropped than played late.
            if (!ready.loop && ready.polls > 30) continue;
            if (Start(ready.clip, ready.volume, ready.loop, ready.voice) && ready.paused) Pause(ready.voice);
            continue;
        }
        if (++w.polls > 600) {
            Log::Warning("The sound " + w.clip->name + " never got its samples; it is not played");
            waiting.erase(waiting.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    for (auto& w : waiting)
        if (w.voice == voice) w.volume = volume;
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Pause(int voice) {
    for (auto& w : waiting)
        if (w.voice == voice) w.paused = true;
    if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_Pause(ch);
        paused[static_cast<std::size_t>(ch)] = true;
    }
}

void SdlAudioDevice::Resume(int voice) {
    for (auto& w : waiting)
        if (w.voice == voice) w.paused = false;
    if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_Resume(ch);
        paused[static_cast<std::size_t>(ch)] = false;
    }
}

void SdlAudioDevice::Stop(int voice) {
    std::erase_if(waiting, [voice](const Waiting& w) { return w.voice == voice; });
    if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        voiceOnChannel[static_cast<std::size_t>(ch)] = 0;
        paused[static_cast<std::size_t>(ch)] = false;
    }
}

bool SdlAudioDevice::IsPlaying(int voice) {
    for (auto& w : waiting)
        if (w.voice == voice) return !w.paused;
    int ch = ChannelOf(voice);
    return ch >= 0 && !paused[static_cast<std::size_t>(ch)] && Mix_Playing(ch);
}

}  // namespace Engine::Sdl

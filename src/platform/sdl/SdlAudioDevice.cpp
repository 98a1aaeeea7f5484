#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

#include "engine/Log.h"

namespace Engine::Sdl {

namespace {
constexpr int CHANNELS = 24;

// The SDL_mixer functions the device uses.
struct Mixer {
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    int (*QuerySpec)(int*, Uint16*, int*) = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    void (*CloseAudio)() = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
    Mix_Chunk* (*QuickLoad_RAW)(Uint8*, Uint32) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*Volume)(int, int) = nullptr;
    void (*Pause)(int) = nullptr;
    void (*Resume)(int) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    int (*Playing)(int) = nullptr;
    Mix_Chunk* (*GetChunk)(int) = nullptr;
};
Mixer mix;

// Binds the SDL_mixer functions the device uses; "" on success.
std::string LoadMixer() {
    static std::string result = [] {
        Mixer m;
        m.OpenAudio = &Mix_OpenAudio;
        m.QuerySpec = &Mix_QuerySpec;
        m.AllocateChannels = &Mix_AllocateChannels;
        m.CloseAudio = &Mix_CloseAudio;
        m.LoadWAV_RW = &Mix_LoadWAV_RW;
        m.QuickLoad_RAW = &Mix_QuickLoad_RAW;
        m.FreeChunk = &Mix_FreeChunk;
        m.PlayChannelTimed = &Mix_PlayChannelTimed;
        m.Volume = &Mix_Volume;
        m.Pause = &Mix_Pause;
        m.Resume = &Mix_Resume;
        m.HaltChannel = &Mix_HaltChannel;
        m.Playing = &Mix_Playing;
        m.GetChunk = &Mix_GetChunk;
        mix = m;
        return std::string();
    }();
    return result;
}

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

struct SdlAudioDevice::Loader {
    std::future<std::string> done;
};

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    auto d = std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice());
    std::string why = LoadMixer();
    if (!why.empty()) {
        Log::Warning("No sound: " + why + "; the game goes on silently");
        return nullptr;
    }
    if (!d->OpenOutput()) return nullptr;
    return d;
}

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::OpenInBackground() {
    auto d = std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice());
    d->loader = std::make_shared<Loader>();
    return d;
}

void SdlAudioDevice::StartLoading() {
    if (loader && !loader->done.valid() && state == State::Loading) loader->done = std::async(std::launch::async, LoadMixer);
}

bool SdlAudioDevice::OpenOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: the audio system cannot start (") + SDL_GetError() + "); the game goes on silently");
        return false;
    }
    if (mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No sound: no audio device can be opened (") + SDL_GetError() + "); the game goes on silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix.AllocateChannels(CHANNELS);
    Uint16 format = 0;
    if (mix.QuerySpec(&deviceRate, &format, &deviceChannels) != 0)
        deviceS16 = format == AUDIO_S16SYS && deviceRate > 0 && deviceChannels >= 1 && deviceChannels <= 8;
    voiceOnChannel.assign(CHANNELS, 0);
    paused.assign(CHANNELS, false);
    state = State::Ready;
    Log::Info("Sound output " + std::to_string(deviceRate) + " Hz, " + std::to_string(deviceChannels) + " channels");
    return true;
}

void SdlAudioDevice::GoSilent(const std::string& why) {
    if (!why.empty()) Log::Warning("No sound: " + why + "; the game goes on silently");
    state = State::Silent;
    // What was asked for meanwhile plays on the silent device, so its timing still holds.
    for (auto& w : waiting) {
        silentVoice[w.voice] = silent.Play(w.clip, w.volume, w.loop);
        if (w.paused) silent.Pause(silentVoice[w.voice]);
    }
    waiting.clear();
}

SdlAudioDevice::~SdlAudioDevice() {
    if (loader && loader->done.valid()) loader->done.wait();
    if (state != State::Ready) return;
    mix.HaltChannel(-1);
    for (auto& [id, e] : chunks) mix.FreeChunk(e.chunk);
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip) {
    if (auto it = chunks.find(clip->id); it != chunks.end()) return it->second.chunk;
    if (clip->samples.empty() || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0) return nullptr;
    // Clips that are gone and not playing give their chunk back.
    for (auto it = chunks.begin(); it != chunks.end();) {
        bool inUse = false;
        for (int ch = 0; ch < CHANNELS; ++ch)
            if (voiceOnChannel[static_cast<std::size_t>(ch)] && mix.GetChunk(ch) == it->second.chunk && mix.Playing(ch))
                inUse = true;
        if (it->second.owner.expired() && !inUse) {
            mix.FreeChunk(it->second.chunk);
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
                e.pcm[f * static_cast<std::size_t>(deviceChannels) + static_cast<std::size_t>(c)] =
                    static_cast<std::int16_t>(a + (b - a) * t);
            }
        }
        e.chunk = mix.QuickLoad_RAW(reinterpret_cast<Uint8*>(e.pcm.data()), static_cast<Uint32>(e.pcm.size() * 2));
        if (!e.chunk) {
            Log::Warning("Cannot load the sound " + clip->name + ": " + SDL_GetError());
            return nullptr;
        }
        Mix_Chunk* c = e.chunk;
        chunks[clip->id] = std::move(e);
        return c;
    }
    auto wav = ToWav(*clip);
    Mix_Chunk* c = mix.LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!c) {
        Log::Warning("Cannot load the sound " + clip->name + ": " + SDL_GetError());
        return nullptr;
    }
    // The mixer keeps its own converted copy of the samples.
    chunks[clip->id] = {c, clip, {}};
    return c;
}

int SdlAudioDevice::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    for (std::size_t ch = 0; ch < voiceOnChannel.size(); ++ch)
        if (voiceOnChannel[ch] == voice) return static_cast<int>(ch);
    return -1;
}

int SdlAudioDevice::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    if (state == State::Silent) {
        int v = silent.Play(clip, volume, loop);
        if (!v) return 0;
        int id = nextVoice++;
        silentVoice[id] = v;
        return id;
    }
    bool waitForClip = clip->samples.empty() && clip->channels >= 1 && clip->channels <= 2 && clip->sampleRate > 0;
    if (state == State::Loading || waitForClip) {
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
    int ch = mix.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (ch < 0 || ch >= CHANNELS) return 0;  // every channel busy: the effect is dropped
    mix.Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    voiceOnChannel[static_cast<std::size_t>(ch)] = id;
    paused[static_cast<std::size_t>(ch)] = false;
    return id;
}

void SdlAudioDevice::Poll(bool wait) {
    if (state == State::Loading) {
        if (wait) StartLoading();
        if (!loader || !loader->done.valid()) return;
        if (!wait && loader->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        std::string why = loader->done.get();
        if (!why.empty())
            GoSilent(why);
        else if (!OpenOutput())
            GoSilent("");
        if (state != State::Ready) return;
    }
    if (state != State::Ready) return;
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
    if (state == State::Silent) {
        if (auto it = silentVoice.find(voice); it != silentVoice.end()) silent.SetVolume(it->second, volume);
        return;
    }
    for (auto& w : waiting)
        if (w.voice == voice) w.volume = volume;
    if (int ch = ChannelOf(voice); ch >= 0)
        mix.Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Pause(int voice) {
    if (state == State::Silent) {
        if (auto it = silentVoice.find(voice); it != silentVoice.end()) silent.Pause(it->second);
        return;
    }
    for (auto& w : waiting)
        if (w.voice == voice) w.paused = true;
    if (int ch = ChannelOf(voice); ch >= 0) {
        mix.Pause(ch);
        paused[static_cast<std::size_t>(ch)] = true;
    }
}

void SdlAudioDevice::Resume(int voice) {
    if (state == State::Silent) {
        if (auto it = silentVoice.find(voice); it != silentVoice.end()) silent.Resume(it->second);
        return;
    }
    for (auto& w : waiting)
        if (w.voice == voice) w.paused = false;
    if (int ch = ChannelOf(voice); ch >= 0) {
        mix.Resume(ch);
        paused[static_cast<std::size_t>(ch)] = false;
    }
}

void SdlAudioDevice::Stop(int voice) {
    if (state == State::Silent) {
        if (auto it = silentVoice.find(voice); it != silentVoice.end()) silent.Stop(it->second);
        return;
    }
    std::erase_if(waiting, [voice](const Waiting& w) { return w.voice == voice; });
    if (int ch = ChannelOf(voice); ch >= 0) {
        mix.HaltChannel(ch);
        voiceOnChannel[static_cast<std::size_t>(ch)] = 0;
        paused[static_cast<std::size_t>(ch)] = false;
    }
}

bool SdlAudioDevice::IsPlaying(int voice) {
    if (state == State::Silent) {
        auto it = silentVoice.find(voice);
        return it != silentVoice.end() && silent.IsPlaying(it->second);
    }
    for (auto& w : waiting)
        if (w.voice == voice) return !w.paused;
    int ch = ChannelOf(voice);
    return ch >= 0 && !paused[static_cast<std::size_t>(ch)] && mix.Playing(ch);
}

}  // namespace Engine::Sdl

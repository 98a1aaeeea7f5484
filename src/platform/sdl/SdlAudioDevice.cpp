#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

#include "engine/Log.h"

namespace Engine::Sdl {

// Holds the output's lock for a scope: the mixer is also used by SDL's audio thread.
struct SdlAudioDevice::Locked {
    explicit Locked(std::uint32_t id) : device(id) { SDL_LockAudioDevice(device); }
    ~Locked() { SDL_UnlockAudioDevice(device); }
    // A copy would unlock the device a second time.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    std::uint32_t device;
};

// SDL already holds the device lock while it runs this callback, so no Locked is taken here.
void SdlAudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    // One frame is a sample for each channel: with 2 channels it is 4 bytes, so a 4096-byte buffer
    // asks the mixer for 1024 frames.
    int frameBytes = static_cast<int>(sizeof(std::int16_t)) * d->deviceChannels;
    d->mixer->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / frameBytes);
}

struct SdlAudioDevice::Loader {
    std::future<std::string> done;
};

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    auto d = std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice());
    if (!d->OpenOutput()) return nullptr;
    return d;
}

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::OpenInBackground() {
    auto d = std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice());
    // The loader's future is not valid yet, and Poll does nothing until StartLoading supplies one.
    d->loader = std::make_shared<Loader>();
    return d;
}

void SdlAudioDevice::StartLoading() {
    // Nothing is loaded any more: the output opens at the next Poll.
    if (loader && !loader->done.valid() && state == State::Loading) {
        std::promise<std::string> ready;
        ready.set_value("");
        loader->done = ready.get_future();
    }
}

bool SdlAudioDevice::OpenOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: the audio system cannot start (") + SDL_GetError() + "); the game goes on silently");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Fill;
    want.userdata = this;
    // Rate and channel count may differ from the request, so the mixer is built from what SDL
    // returns in have. The sample format may not change, because Fill writes 16-bit samples.
    output = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (output == 0) {
        Log::Warning(std::string("No sound: no audio device can be opened (") + SDL_GetError() + "); the game goes on silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceRate = have.freq;
    deviceChannels = have.channels;
    mixer = std::make_unique<Mixer>(deviceRate, deviceChannels);
    // SDL opens a device paused; the callback first runs after this line, when the mixer already
    // exists.
    SDL_PauseAudioDevice(output, 0);
    state = State::Ready;
    Log::Info("Sound output " + std::to_string(deviceRate) + " Hz, " + std::to_string(deviceChannels) + " channels");
    return true;
}

void SdlAudioDevice::GoSilent(const std::string& why) {
    // An empty reason means OpenOutput has already logged the failure.
    if (!why.empty()) Log::Warning("No sound: " + why + "; the game goes on silently");
    state = State::Silent;
    // What was asked for meanwhile plays on the silent device, so its timing still holds.
    for (auto& w : waiting) {
        // The caller keeps the id it got from Play, and this map leads from it to the silent
        // device's own id.
        silentVoice[w.voice] = silent.Play(w.clip, w.volume, w.loop);
        if (w.paused) silent.Pause(silentVoice[w.voice]);
    }
    waiting.clear();
}

SdlAudioDevice::~SdlAudioDevice() {
    if (loader && loader->done.valid()) loader->done.wait();
    if (state != State::Ready) return;
    // Closing ends the callback before the mixer it uses is destroyed with the other members.
    SDL_CloseAudioDevice(output);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    // Only a clip with a usable format and no samples yet is worth waiting for; a streamed clip
    // keeps its samples empty and starts directly.
    bool waitForClip =
        clip->samples.empty() && !clip->Streamed() && clip->channels >= 1 && clip->channels <= 2 && clip->sampleRate > 0;
    if (state == State::Loading || waitForClip) {
        // Not made yet: the voice exists at once and starts when the samples are there.
        int id = nextVoice++;
        waiting.push_back({id, clip, volume, loop, false, 0});
        return id;
    }
    return Start(clip, volume, loop, nextVoice++);
}

// The id is chosen by the caller, so a voice that waited keeps the number Play returned for it.
int SdlAudioDevice::Start(const AudioClipPtr& clip, float volume, bool loop, int id) {
    if (!mixer) return 0;
    Locked lock(output);
    // Every voice busy: the effect is dropped.
    return mixer->Play(id, clip, volume, loop) ? id : 0;
}

void SdlAudioDevice::Poll(bool wait) {
    if (state == State::Loading) {
        if (wait) StartLoading();
        if (!loader || !loader->done.valid()) return;
        // A zero timeout only asks whether the result is there; with wait set, get() below blocks
        // instead.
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
        if (!w.clip->samples.empty() || w.clip->Streamed()) {
            // Copied first, because the erase invalidates w. The index stays put after an erase,
            // since the next entry has moved into its place.
            Waiting ready = w;
            waiting.erase(waiting.begin() + static_cast<long>(i));
            // A short effect asked for long ago is better dropped than played late.
            if (!ready.loop && ready.polls > 30) continue;
            if (Start(ready.clip, ready.volume, ready.loop, ready.voice) && ready.paused) Pause(ready.voice);
            continue;
        }
        // Counted only while the output is ready. A one-shot whose samples are found after 30
        // counted polls still starts, after 31 it is dropped, and a clip still empty at the 601st
        // poll is given up.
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
    // A waiting voice only records the change, and Poll applies it when the voice starts.
    for (auto& w : waiting)
        if (w.voice == voice) w.volume = volume;
    if (!mixer) return;
    Locked lock(output);
    mixer->SetVolume(voice, volume);
}

void SdlAudioDevice::Pause(int voice) {
    if (state == State::Silent) {
        if (auto it = silentVoice.find(voice); it != silentVoice.end()) silent.Pause(it->second);
        return;
    }
    for (auto& w : waiting)
        if (w.voice == voice) w.paused = true;
    if (!mixer) return;
    Locked lock(output);
    mixer->Pause(voice);
}

void SdlAudioDevice::Resume(int voice) {
    if (state == State::Silent) {
        if (auto it = silentVoice.find(voice); it != silentVoice.end()) silent.Resume(it->second);
        return;
    }
    for (auto& w : waiting)
        if (w.voice == voice) w.paused = false;
    if (!mixer) return;
    Locked lock(output);
    mixer->Resume(voice);
}

void SdlAudioDevice::Stop(int voice) {
    if (state == State::Silent) {
        if (auto it = silentVoice.find(voice); it != silentVoice.end()) silent.Stop(it->second);
        return;
    }
    // Without this a voice stopped while waiting would start once its samples came.
    std::erase_if(waiting, [voice](const Waiting& w) { return w.voice == voice; });
    if (!mixer) return;
    Locked lock(output);
    mixer->Stop(voice);
}

bool SdlAudioDevice::IsPlaying(int voice) {
    if (state == State::Silent) {
        auto it = silentVoice.find(voice);
        return it != silentVoice.end() && silent.IsPlaying(it->second);
    }
    for (auto& w : waiting)
        if (w.voice == voice) return !w.paused;
    if (!mixer) return false;
    Locked lock(output);
    return mixer->IsPlaying(voice);
}

}  // namespace Engine::Sdl

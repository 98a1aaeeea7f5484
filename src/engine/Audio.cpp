/*
 * Plays clips through one replaceable output device, with a silent device as the default.
 * AudioSource keeps the handle of its main voice and a list of one-shot voices, and passes volume
 * changes on to both. Handle 0 means no voice. The silent device works out from game time whether
 * a voice is still playing.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Time.h"

namespace Engine {

// The pointer goes into the vector and is valid only until Play adds or removes voices.
NullAudioDevice::Voice* NullAudioDevice::Find(int id) {
    for (auto& v : voices)
        if (v.id == id) return &v;
    return nullptr;
}

int NullAudioDevice::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    // Forget voices that ended long ago so the list stays short.
    voices.erase(std::remove_if(voices.begin(), voices.end(), [this](Voice& v) { return !IsPlaying(v.id) && v.pausedAt < 0; }),
                 voices.end());
    voices.push_back({next, clip, volume, loop, Time::time});
    played.push_back({clip->name, volume, loop});
    return next++;
}
void NullAudioDevice::SetVolume(int id, float volume) {
    if (auto* v = Find(id)) v->volume = volume;
}
float NullAudioDevice::VolumeOf(int id) const {
    for (auto& v : voices)
        if (v.id == id) return v.volume;
    return 0;
}
void NullAudioDevice::Pause(int id) {
    if (auto* v = Find(id); v && v->pausedAt < 0) v->pausedAt = Time::time;
}
// Moves the start forward by the length of the pause: started at 10, paused at 12 and resumed at
// 20, the start becomes 18 and 2 seconds count as played.
void NullAudioDevice::Resume(int id) {
    if (auto* v = Find(id); v && v->pausedAt >= 0) {
        v->start += Time::time - v->pausedAt;
        v->pausedAt = -1;
    }
}
void NullAudioDevice::Stop(int id) {
    if (auto* v = Find(id)) v->stopped = true;
}
// A paused voice reports false too, which is why Play checks pausedAt before forgetting a voice.
bool NullAudioDevice::IsPlaying(int id) {
    Voice* v = Find(id);
    if (!v || v->stopped || v->pausedAt >= 0) return false;
    return v->loop || Time::time - v->start < v->clip->Length();
}

namespace Audio {
namespace {
std::shared_ptr<IAudioDevice>& Slot() {
    static std::shared_ptr<IAudioDevice> d = std::make_shared<NullAudioDevice>();
    return d;
}
}  // namespace
IAudioDevice& Device() { return *Slot(); }
// The slot is never left null, so Device can dereference it unchecked.
void SetDevice(std::shared_ptr<IAudioDevice> d) { Slot() = d ? std::move(d) : std::make_shared<NullAudioDevice>(); }
}  // namespace Audio

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.f, 1.f);
    if (voice) Audio::Device().SetVolume(voice, EffectiveVolume());
    // Each one-shot keeps its own scale, so a scale of 0.5 at volume 0.5 plays at 0.25.
    for (auto& [id, scale] : oneShots) Audio::Device().SetVolume(id, EffectiveVolume() * scale);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    // Sends the effective volume again without changing the stored one, so unmuting brings back
    // the old level.
    SetVolume(volume);
}

// Restarts from the beginning; the previous main voice is stopped first, as its handle is about to
// be overwritten.
void AudioSource::Play() {
    if (voice) Audio::Device().Stop(voice);
    voice = clip ? Audio::Device().Play(clip, EffectiveVolume(), loop) : 0;
    paused = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    // Drops finished one-shots here, so the list doesn't grow with every sound played.
    oneShots.erase(std::remove_if(oneShots.begin(), oneShots.end(), [](auto& p) { return !Audio::Device().IsPlaying(p.first); }),
                   oneShots.end());
    int id = Audio::Device().Play(oneShot, EffectiveVolume() * volumeScale, false);
    if (id) oneShots.push_back({id, volumeScale});
}

void AudioSource::Pause() {
    if (voice && !paused) {
        Audio::Device().Pause(voice);
        paused = true;
    }
}

void AudioSource::UnPause() {
    if (voice && paused) {
        Audio::Device().Resume(voice);
        paused = false;
    }
}

void AudioSource::Stop() {
    if (voice) Audio::Device().Stop(voice);
    voice = 0;
    paused = false;
}

bool AudioSource::IsPlaying() const { return voice && !paused && Audio::Device().IsPlaying(voice); }

// Ends the main voice only; one-shots play on until they finish or the component is destroyed.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    for (auto& [id, s] : oneShots) Audio::Device().Stop(id);
    oneShots.clear();
}

}  // namespace Engine

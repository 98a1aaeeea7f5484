/*
 * Plays short effects on one source and music on a pair, under two on/off choices kept in
 * PlayerPrefs. Init creates the three sources; before it, the play calls find null pointers and do
 * nothing audible. The choices are read from the preferences at each query, so writing the
 * preference is what changes them, and muting brings the sources into line. Pause, resume and play
 * steer by musicState, while activeBgmSourceIndex tells which of the pair carries the current
 * track.
 */
#include "services/SoundMgr.h"

#include <algorithm>

#include "engine/PlayerPrefs.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "framework/ButtonSound.h"

namespace Quillhaven {

namespace {
// Each source gets a child node of its own, and playOnAwake is off so that nothing sounds before a
// play call.
Engine::AudioSource* MakeSource(Engine::Node* parent, const char* name, bool loop) {
    auto* source = parent->CreateChild(name)->AddComponent<Engine::AudioSource>();
    source->loop = loop;
    source->playOnAwake = false;
    return source;
}

// Gives back the slot that PlayAutoVolume took. It writes through the pointer after the wait,
// which is why the sound has to outlive it.
Engine::Task AutoVolumeRelease(SoundMgr::Sound* sound, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    --sound->simultaneousPlayCount;
}

Engine::Task CrossFade(Engine::AudioSource* in, Engine::AudioSource* out, float fadeDuration) {
    float p = 0;
    while (true) {
        co_await Engine::WaitFrame();
        // Progress is the share of the fade that has passed: with a 2 s fade and 0.5 s frames p
        // grows by 0.25 and the fade ends on the fourth. A zero or negative duration finishes on
        // the first frame and never divides by zero.
        p = fadeDuration > 0 ? p + Engine::Time::deltaTime / fadeDuration : 1.f;
        // The last frame usually overshoots 1; the clamp keeps both volumes between 0 and 1.
        float t = std::clamp(p, 0.f, 1.f);
        in->SetVolume(t);
        out->SetVolume(1 - t);
        if (p >= 1) {
            out->Stop();
            co_return;
        }
    }
}
}  // namespace

void SoundMgr::Init() {
    // Popups and the crossword live below the services: they reach the click through this hook.
    ButtonSound::Install([] {
        // The instance is looked up at each click and not captured, so the hook holds no pointer
        // to a manager that may be gone.
        if (auto* sound = SoundMgr::Instance()) sound->PlayOneShotButtonSound();
    });
    bgmSource[0] = MakeSource(GetNode(), "Bgm Source 1", true);
    bgmSource[1] = MakeSource(GetNode(), "Bgm Source 2", true);
    sfxSource = MakeSource(GetNode(), "Sfx source", false);
    // Applies the stored choices to the new sources; nothing changes, so nothing is raised.
    SetMusicOn(IsMusicON());
    SetSoundOn(IsSoundOn());
}

void SoundMgr::PlayOneShot(const Sound& sound) {
    if (IsSoundOn() && sfxSource) sfxSource->PlayOneShot(sound.clip, efxVolum);
}

void SoundMgr::PlayOneShot(Engine::AudioSource* source, const Sound& sound) {
    if (IsSoundOn() && source) source->PlayOneShot(sound.clip, efxVolum);
}

void SoundMgr::PlayOneShotButtonSound() { PlayOneShot(button); }

void SoundMgr::PlayAutoVolume(Sound& sound) {
    // With the starting count of 1 and a limit of 7, six plays can overlap and a seventh is
    // dropped until a slot is released.
    if (sound.simultaneousPlayCount >= maxSimultaneousSounds) return;
    ++sound.simultaneousPlayCount;
    // The count already includes this play: starting from 1, the first play makes it 2 and sounds
    // at 1/2, the next at 1/3. Plays already running keep the scale they started with.
    float scale = sound.simultaneousPlayCount < 2 ? 1.f : 1.f / static_cast<float>(sound.simultaneousPlayCount);
    // No IsSoundOn test here: a muted source stays silent anyway.
    if (sfxSource) sfxSource->PlayOneShot(sound.clip, scale);
    float length = sound.clip ? sound.clip->Length() : 0.f;
    // The slot is freed before the clip ends, after 1.4 s for a 2 s clip. A null clip has length 0
    // and asks for no waiting time.
    StartTask(AutoVolumeRelease(&sound, 0.7f * length));
}

bool SoundMgr::IsSoundOn() const { return Engine::PlayerPrefs::GetInt(SOUND_PREF_KEY, SOUND_ON) == SOUND_ON; }

void SoundMgr::SetSoundOn(bool isOn) {
    // Read before the write, since the event is raised only on a real change. A missing preference
    // counts as on, so switching on for the first time raises nothing.
    int prev = Engine::PlayerPrefs::GetInt(SOUND_PREF_KEY, SOUND_ON);
    int value = isOn ? SOUND_ON : SOUND_OFF;
    Engine::PlayerPrefs::SetInt(SOUND_PREF_KEY, value);
    if (sfxSource) sfxSource->SetMute(!isOn);
    if (prev != value) SoundStatusChanged.Invoke(isOn);
}

void SoundMgr::ToggleSound() { SetSoundOn(!IsSoundOn()); }

void SoundMgr::StopSound() {
    if (sfxSource) sfxSource->Stop();
}

bool SoundMgr::IsMusicON() const { return Engine::PlayerPrefs::GetInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_ON; }

// Mutes or unmutes without touching musicState, so a playing track runs on silently. ToggleMusic
// pauses it instead.
void SoundMgr::SetMusicOn(bool isOn) {
    int prev = Engine::PlayerPrefs::GetInt(MUSIC_PREF_KEY, MUSIC_ON);
    int value = isOn ? MUSIC_ON : MUSIC_OFF;
    Engine::PlayerPrefs::SetInt(MUSIC_PREF_KEY, value);
    MuteMusicSources(!isOn);
    if (prev != value) MusicStatusChanged.Invoke(isOn);
}

void SoundMgr::ToggleMusic() {
    if (IsMusicON()) {
        // The preference and the pause come before the event, so a listener that asks IsMusicON or
        // reads musicState sees the new state.
        Engine::PlayerPrefs::SetInt(MUSIC_PREF_KEY, MUSIC_OFF);
        if (musicState == PlayingState::Playing) PauseMusic();
        MusicStatusChanged.Invoke(false);
        MuteMusicSources(true);
    } else {
        Engine::PlayerPrefs::SetInt(MUSIC_PREF_KEY, MUSIC_ON);
        // Only paused music is resumed; music that was stopped stays stopped when the choice is
        // switched on.
        if (musicState == PlayingState::Paused) ResumeMusic();
        MusicStatusChanged.Invoke(true);
        MuteMusicSources(false);
    }
}

void SoundMgr::PlayMusic(const Sound& music, bool loop) {
    Engine::AudioSource* active = ActiveBgmSource();
    if (!active) return;
    // A paused source is released first and then given the new clip. The early return applies only
    // while playing, so asking for the same clip during a pause still calls Play.
    if (musicState == PlayingState::Paused) {
        active->UnPause();
    } else if (musicState == PlayingState::Playing && SameClip(active->clip, music.clip)) {
        return;
    }
    active->clip = music.clip;
    active->loop = loop;
    active->Play();
    musicState = PlayingState::Playing;
}

void SoundMgr::PlayCrossFadeMusic(const Sound& music, float fadeDuration) {
    if (!bgmSource[0] || !bgmSource[1]) return;
    if (SameClip(ActiveBgmSource()->clip, music.clip)) return;
    if (musicState == PlayingState::Paused) {
        bgmSource[0]->UnPause();
        bgmSource[1]->UnPause();
    }
    // Flips between 0 and 1. It must come before the lines below, which use the active source for
    // the incoming track and the other one for the track that fades out.
    activeBgmSourceIndex = 1 - activeBgmSourceIndex;
    ActiveBgmSource()->clip = music.clip;
    ActiveBgmSource()->Play();
    StartTask(CrossFade(ActiveBgmSource(), UnActiveBgmSource(), fadeDuration));
}

void SoundMgr::PauseMusic() {
    if (musicState != PlayingState::Playing) return;
    // Both sources are paused because a cross-fade may have the two sounding at once.
    for (auto* s : bgmSource)
        if (s) s->Pause();
    musicState = PlayingState::Paused;
}

void SoundMgr::ResumeMusic() {
    if (musicState != PlayingState::Paused) return;
    for (auto* s : bgmSource)
        if (s) s->UnPause();
    musicState = PlayingState::Playing;
}

void SoundMgr::StopMusic() {
    for (auto* s : bgmSource) {
        if (!s) continue;
        s->Stop();
        // Clearing the clip matters to PlayCrossFadeMusic, which would otherwise take the stopped
        // track for the current one and return.
        s->clip = nullptr;
    }
    musicState = PlayingState::Stopped;
}

void SoundMgr::MuteMusicSources(bool mute) {
    for (auto* s : bgmSource)
        if (s) s->SetMute(mute);
}

// Clips match by name, so two separate objects with one name count as the same track. A null clip
// matches nothing, not even another null.
bool SoundMgr::SameClip(const Engine::AudioClipPtr& a, const Engine::AudioClipPtr& b) { return a && b && a->name == b->name; }

}  // namespace Quillhaven

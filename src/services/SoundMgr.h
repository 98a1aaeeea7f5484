#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/Audio.h"
#include "foundation/EventList.h"
#include "foundation/MonoSingleton.h"

namespace Quillhaven {

// Short effects on one source, the player's effects and music choices, and a two-source music
// player with cross-fade (background music itself is a SoundPlayList).
class SoundMgr : public MonoSingleton<SoundMgr> {
public:
    struct Sound {
        Engine::AudioClipPtr clip;
        // Running plays of PlayAutoVolume; the scene's initial value is 1.
        std::int32_t simultaneousPlayCount = 1;
    };
    enum class PlayingState : std::int32_t { Playing = 0, Paused = 1, Stopped = 2 };

    using MusicStatusChangedHandler = std::function<void(bool isOn)>;
    using SoundStatusChangedHandler = std::function<void(bool isOn)>;

    static constexpr const char* MUSIC_PREF_KEY = "MusicPreference";
    static constexpr int MUSIC_ON = 1;
    static constexpr int MUSIC_OFF = 0;
    static constexpr const char* SOUND_PREF_KEY = "SoundPreference";
    static constexpr int SOUND_ON = 1;
    static constexpr int SOUND_OFF = 0;

    std::int32_t maxSimultaneousSounds = 7;
    Sound rightAnswer, wrongAnswer, success, countDown, playSuccess, button;

    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    EventList<bool> MusicStatusChanged;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    EventList<bool> SoundStatusChanged;

    PlayingState musicState = PlayingState::Stopped;
    std::array<Engine::AudioSource*, 2> bgmSource{};
    Engine::AudioSource* sfxSource = nullptr;
    std::int32_t activeBgmSourceIndex = 0;
    float efxVolum = 1;

    Engine::AudioSource* ActiveBgmSource() const { return bgmSource[static_cast<std::size_t>(activeBgmSourceIndex)]; }
    Engine::AudioSource* UnActiveBgmSource() const { return bgmSource[static_cast<std::size_t>(1 - activeBgmSourceIndex)]; }

    void Init() override;

    void PlayOneShot(const Sound& sound);
    void PlayOneShot(Engine::AudioSource* source, const Sound& sound);
    void PlayOneShotButtonSound();
    // Overlapping plays of one sound share the volume; `sound` must outlive the play (~0.7 of its length).
    void PlayAutoVolume(Sound& sound);

    bool IsSoundOn() const;
    void SetSoundOn(bool isOn);
    void ToggleSound();
    void StopSound();

    bool IsMusicON() const;
    void SetMusicOn(bool isOn);
    void ToggleMusic();

    void PlayMusic(const Sound& music, bool loop);
    void PlayCrossFadeMusic(const Sound& music, float fadeDuration);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();

private:
    void MuteMusicSources(bool mute);
    static bool SameClip(const Engine::AudioClipPtr& a, const Engine::AudioClipPtr& b);
};

}  // namespace Quillhaven

/*
 * Tests sound effects, music playback and the two-track play list against an audio device that
 * makes no sound but records each play. Clips are silent and short, so stepping the clock is
 * enough to reach their end. The first group drives SoundMgr directly and looks at volumes, events
 * and stored settings. The second drives the play list through switches that a test can flip, and
 * checks which track plays after each change.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Audio.h"
#include "engine/PlayerPrefs.h"
#include "persistence/SettingMgr.h"
#include "services/SoundMgr.h"
#include "services/SoundPlayListController.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;

namespace {

// A silent clip at 100 samples a second, so its length comes straight from the sample count: 0.1 s
// is 10 samples and 30 s is 3000.
AudioClipPtr Clip(const std::string& name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 100;
    c->samples.assign(static_cast<std::size_t>(seconds * 100), 0);
    return c;
}

struct Audible {
    Harness h;
    std::shared_ptr<NullAudioDevice> device = std::make_shared<NullAudioDevice>();
    // The device is global, so the destructor takes it out again and the next test doesn't play
    // into this one's record.
    Audible() { Audio::SetDevice(device); }
    ~Audible() { Audio::SetDevice(nullptr); }
    // Gives the volume of each play of a clip in the order they started, so the size of the result
    // is also the number of plays.
    std::vector<float> VolumesOf(const std::string& clip) const {
        std::vector<float> v;
        for (auto& r : device->played)
            if (r.clip == clip) v.push_back(r.volume);
        return v;
    }
};

}  // namespace

TEST(SoundMgr, EffectsChoiceCountsAsOnOnlyWhenTheStoredValueIsOne) {
    struct Case {
        int stored;  // -1: nothing stored
        bool on;
    };
    // A missing value means on, but a stored value other than 1 means off, so 2 is off just like
    // 0.
    for (Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        Audible a;
        if (c.stored >= 0) PlayerPrefs::SetInt(SoundMgr::SOUND_PREF_KEY, c.stored);
        EXPECT_EQ(SoundMgr::Instance()->IsSoundOn(), c.on);
        EXPECT_EQ(SoundMgr::Instance()->sfxSource->Mute(), !c.on);
    }
}

TEST(SoundMgr, StatusEventOnlyOnARealChangeOfTheStoredValue) {
    Audible a;
    PlayerPrefs::SetInt(SoundMgr::SOUND_PREF_KEY, 2);
    SoundMgr* s = SoundMgr::Instance();
    std::vector<bool> events;
    s->SoundStatusChanged.Add([&](bool on) { events.push_back(on); });
    // The stored 2 becomes 1, which is a change. The second false below finds 0 already stored and
    // is silent, which leaves three events from four calls.
    s->SetSoundOn(true);  // stored 0 or 2 -> 1
    s->SetSoundOn(false);
    s->SetSoundOn(false);
    s->ToggleSound();
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(PlayerPrefs::GetInt(SoundMgr::SOUND_PREF_KEY), 1);
}

TEST(SoundMgr, OneShotsPlayOnlyWhileEffectsAreOn) {
    Audible a;
    SoundMgr* s = SoundMgr::Instance();
    s->button.clip = Clip("click", 0.1f);
    s->efxVolum = 0.8f;
    s->PlayOneShotButtonSound();
    s->SetSoundOn(false);
    s->PlayOneShotButtonSound();
    // One entry only: the second call came with effects off and never reached the device.
    EXPECT_EQ(a.VolumesOf("click"), (std::vector<float>{0.8f}));
}

TEST(SoundMgr, AutoVolumeSharesTheVolumeBetweenOverlappingPlays) {
    Audible a;
    SoundMgr* s = SoundMgr::Instance();
    // The count starts at 1 and rises before the volume is worked out, so the three plays get 1/2,
    // 1/3 and 1/4. It is lowered later on this same object, which must therefore live until then.
    SoundMgr::Sound sound{Clip("coin", 1.f), 1};
    s->PlayAutoVolume(sound);
    s->PlayAutoVolume(sound);
    s->PlayAutoVolume(sound);
    auto v = a.VolumesOf("coin");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0], 1.f / 2);
    EXPECT_FLOAT_EQ(v[1], 1.f / 3);
    EXPECT_FLOAT_EQ(v[2], 1.f / 4);
    EXPECT_EQ(sound.simultaneousPlayCount, 4);
    a.h.StepSeconds(0.75f);  // each play is counted for 0.7 of the clip
    EXPECT_EQ(sound.simultaneousPlayCount, 1);

    // From a count of 1 the first two plays raise it to 3, the limit, and the third is refused.
    // That makes 3 + 2 = 5 plays in all.
    s->maxSimultaneousSounds = 3;
    for (int i = 0; i < 3; ++i) s->PlayAutoVolume(sound);
    EXPECT_EQ(a.VolumesOf("coin").size(), 5u);  // the third one is dropped
    EXPECT_EQ(sound.simultaneousPlayCount, 3);
}

TEST(SoundMgr, CrossFadeMovesTheVolumeToTheOtherSourceAndStopsTheOld) {
    Audible a;
    SoundMgr* s = SoundMgr::Instance();
    SoundMgr::Sound first{Clip("theme a", 30), 1}, second{Clip("theme b", 30), 1};
    s->PlayMusic(first, true);
    AudioSource* oldSource = s->ActiveBgmSource();
    s->PlayCrossFadeMusic(second, 0.5f);
    // The new source is the active one as soon as the fade begins, so both must be fetched around
    // the call to compare them.
    AudioSource* newSource = s->ActiveBgmSource();
    ASSERT_NE(oldSource, newSource);
    // Halfway through the 0.5 s fade both volumes are near a half; the tolerance covers the uneven
    // frame steps.
    a.h.StepSeconds(0.25f);
    EXPECT_NEAR(newSource->Volume(), 0.5f, 0.05f);
    EXPECT_NEAR(oldSource->Volume(), 0.5f, 0.05f);
    a.h.StepSeconds(0.3f);
    EXPECT_EQ(newSource->Volume(), 1.f);
    EXPECT_FALSE(oldSource->IsPlaying());
    EXPECT_TRUE(newSource->IsPlaying());
    // Without this check for the same clip, the track would fade into itself and start again from
    // the beginning.
    s->PlayCrossFadeMusic(second, 0.5f);  // already playing: nothing
    EXPECT_EQ(s->ActiveBgmSource(), newSource);
}

TEST(SoundMgr, ToggleMusicPausesAndResumesThePlayer) {
    Audible a;
    SoundMgr* s = SoundMgr::Instance();
    std::vector<bool> events;
    s->MusicStatusChanged.Add([&](bool on) { events.push_back(on); });
    s->PlayMusic({Clip("theme", 30), 1}, true);
    s->ToggleMusic();
    EXPECT_EQ(s->musicState, SoundMgr::PlayingState::Paused);
    EXPECT_TRUE(s->ActiveBgmSource()->Mute());
    s->ToggleMusic();
    EXPECT_EQ(s->musicState, SoundMgr::PlayingState::Playing);
    EXPECT_FALSE(s->ActiveBgmSource()->Mute());
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    // Unlike pausing, stopping also takes the clip off the source, so nothing is left to resume.
    s->StopMusic();
    EXPECT_EQ(s->musicState, SoundMgr::PlayingState::Stopped);
    EXPECT_EQ(s->ActiveBgmSource()->clip, nullptr);
}

// ---------------------------------------------------------------- play list

namespace {
// Adds a play list whose on and off switches are fields of the test, in place of the player's
// settings. Start is separate from the constructor so a test can set the switches first.
struct Music : Audible {
    bool use1 = true, use2 = true;
    EventList<bool> changed1, changed2;
    AudioClipPtr bgm1 = Clip("bgm1", 1), bgm2 = Clip("bgm2", 1);
    SoundPlayListController* controller = nullptr;
    SoundPlayList* list = nullptr;

    Music() {
        auto& sw = SoundPlayListController::Switches();
        sw.useBgm1 = [this] { return use1; };
        sw.useBgm2 = [this] { return use2; };
        sw.useBgm1Changed = [this] { return &changed1; };
        sw.useBgm2Changed = [this] { return &changed2; };
    }
    ~Music() {
        // The body of a destructor runs before the members go, so the controller is still able to
        // reach changed1 and changed2 while the scene is torn down. The switches hold this and are
        // replaced next.
        Scene::Reset();  // the controller unsubscribes from the events below before they go
        SoundPlayListController::Switches() = SoundPlayListController::SettingsSwitches();
    }
    void Start() {
        Node* n = Scene::Current().CreateRoot("Music");
        list = n->AddComponent<SoundPlayList>();
        controller = n->AddComponent<SoundPlayListController>();
        controller->bgm1 = bgm1;
        controller->bgm2 = bgm2;
        h.Step();
    }
    void Set1(bool v) {
        // The value is set before the event, so a listener that asks the switch during the call
        // gets the new answer.
        use1 = v;
        changed1.Invoke(v);
    }
    void Set2(bool v) {
        use2 = v;
        changed2.Invoke(v);
    }
    std::string Playing() const {
        // An empty result covers no source, no clip and a stopped clip alike.
        AudioSource* s = list->audioSource;
        return s && s->clip && s->IsPlaying() ? s->clip->name : "";
    }
};
}  // namespace

TEST(SoundPlayList, BothTracksPlayInTurnAndWrapAround) {
    Music m;
    m.Start();
    EXPECT_EQ(m.Playing(), "bgm1");
    // Each track lasts 1 s, so bgm2 plays at 1.05 s and the list is back at bgm1 at 2.05 s.
    m.h.StepSeconds(1.05f);
    EXPECT_EQ(m.Playing(), "bgm2");
    m.h.StepSeconds(1.f);
    EXPECT_EQ(m.Playing(), "bgm1");
}

TEST(SoundPlayList, TurningOffTheTrackThatPlaysJumpsToTheOther) {
    Music m;
    m.Start();
    m.h.StepSeconds(1.05f);
    ASSERT_EQ(m.Playing(), "bgm2");
    m.Set2(false);
    // No step in between: the jump happens inside the event and doesn't wait for the track to end.
    EXPECT_EQ(m.Playing(), "bgm1");
}

TEST(SoundPlayList, TurningOffTheOtherTrackLetsTheCurrentOneRepeatAlone) {
    Music m;
    m.Start();
    m.Set2(false);
    EXPECT_EQ(m.Playing(), "bgm1");
    m.h.StepSeconds(2.1f);
    EXPECT_EQ(m.Playing(), "bgm1");
    // Started at 0, 1 and about 2 s, so three plays within 2.1 s show that the track repeats when
    // it is alone.
    EXPECT_EQ(m.VolumesOf("bgm1").size(), 3u);
    EXPECT_TRUE(m.VolumesOf("bgm2").empty());
}

TEST(SoundPlayList, BothOffIsSilenceAndOneBackOnStartsItAtOnce) {
    Music m;
    m.Start();
    m.Set1(false);
    m.Set2(false);
    EXPECT_EQ(m.Playing(), "");
    EXPECT_FALSE(m.list->IsPlaying());
    m.h.StepSeconds(2.f);
    EXPECT_EQ(m.Playing(), "");
    m.Set2(true);
    EXPECT_EQ(m.Playing(), "bgm2");
    EXPECT_TRUE(m.list->IsPlaying());
    m.Set2(true);  // already listed: nothing
    // Listing the track twice would leave a copy behind after one switch-off.
    EXPECT_EQ(m.list->playList.size(), 1u);
}

TEST(SoundPlayList, StartsWithWhatTheSettingsSayAndStopsListeningWhenDestroyed) {
    Music m;
    m.use1 = false;
    m.Start();
    EXPECT_EQ(m.Playing(), "bgm2");
    // The controller listens to both events even though track 1 is off, since it must hear when
    // that track is turned on.
    EXPECT_EQ(m.changed1.Count(), 1u);
    m.controller->GetNode()->Destroy();
    m.h.Step();
    EXPECT_EQ(m.changed1.Count(), 0u);
    EXPECT_EQ(m.changed2.Count(), 0u);
}

TEST(SoundPlayList, FollowsThePlayersMusicSettingsByDefault) {
    Music m;
    // Puts the real settings back over the test switches. This must come before Start, where the
    // controller is created and reads them.
    SoundPlayListController::Switches() = SoundPlayListController::SettingsSwitches();
    m.Start();
    ASSERT_EQ(m.Playing(), "bgm1");
    Quillhaven::Crossword::Save::SettingMgr::SetUseBgm1(false);
    EXPECT_EQ(m.Playing(), "bgm2");
    Quillhaven::Crossword::Save::SettingMgr::SetUseBgm1(true);
    // Drops the loaded settings so that the changes made here don't carry over to other tests.
    Quillhaven::Crossword::Save::SettingMgr::Unload();
}

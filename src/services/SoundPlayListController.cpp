/*
 * Keeps a play list in step with two music switches. Start applies the current value of each
 * switch and then subscribes to its changes, and both routes end in the same two handlers, which
 * add or remove a clip. The switches are a set of replaceable functions, filled from the player's
 * settings by default.
 */
#include "services/SoundPlayListController.h"

#include "engine/Node.h"
#include "persistence/SettingMgr.h"

namespace Quillhaven {

SoundPlayListController::MusicSwitches SoundPlayListController::SettingsSwitches() {
    using Crossword::Save::SettingMgr;
    MusicSwitches s;
    s.useBgm1 = [] { return SettingMgr::UseBgm1(); };
    s.useBgm2 = [] { return SettingMgr::UseBgm2(); };
    s.useBgm1Changed = [] { return &SettingMgr::UseBgm1ChangedAction(); };
    s.useBgm2Changed = [] { return &SettingMgr::UseBgm2ChangedAction(); };
    return s;
}

SoundPlayListController::MusicSwitches& SoundPlayListController::Switches() {
    // Built once, on the first call, and handed out by reference, so functions assigned to it
    // before Start take effect there.
    static MusicSwitches switches = SettingsSwitches();
    return switches;
}

void SoundPlayListController::Start() {
    soundPlayList = GetNode()->GetComponent<SoundPlayList>();
    if (!soundPlayList) soundPlayList = GetNode()->AddComponent<SoundPlayList>();
    const MusicSwitches& s = Switches();
    // A missing function counts as on. With both on, bgm1 is added first and therefore leads in an
    // empty list.
    OnUseBgm1Changed(s.useBgm1 ? s.useBgm1() : true);
    OnUseBgm2Changed(s.useBgm2 ? s.useBgm2() : true);
    // The lists are remembered so that OnDestroy unsubscribes from the same ones even if the
    // switches were replaced meanwhile.
    subscribedBgm1 = s.useBgm1Changed ? s.useBgm1Changed() : nullptr;
    subscribedBgm2 = s.useBgm2Changed ? s.useBgm2Changed() : nullptr;
    if (subscribedBgm1) subscribedBgm1->Add(this, &SoundPlayListController::OnUseBgm1Changed);
    if (subscribedBgm2) subscribedBgm2->Add(this, &SoundPlayListController::OnUseBgm2Changed);
}

void SoundPlayListController::OnDestroy() {
    if (subscribedBgm1) subscribedBgm1->Remove(this, &SoundPlayListController::OnUseBgm1Changed);
    if (subscribedBgm2) subscribedBgm2->Remove(this, &SoundPlayListController::OnUseBgm2Changed);
    subscribedBgm1 = subscribedBgm2 = nullptr;
}

// Repeated values do no harm: the play list ignores a clip it already has and the removal of one
// it lacks.
void SoundPlayListController::OnUseBgm1Changed(bool value) {
    if (!soundPlayList) return;
    if (value)
        soundPlayList->AddSound(bgm1);
    else
        soundPlayList->RemoveSound(bgm1);
}

void SoundPlayListController::OnUseBgm2Changed(bool value) {
    if (!soundPlayList) return;
    if (value)
        soundPlayList->AddSound(bgm2);
    else
        soundPlayList->RemoveSound(bgm2);
}

}  // namespace Quillhaven

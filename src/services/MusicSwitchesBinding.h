#pragma once
// Header only: include it where the persistence library is linked (the root object's side).
#include "persistence/SettingMgr.h"
#include "services/SoundPlayListController.h"

namespace Quillhaven {

// Points the play-list controller at the player's two music settings.
inline void BindMusicSwitchesToSettings() {
    using Crossword::Save::SettingMgr;
    auto& s = SoundPlayListController::Switches();
    s.useBgm1 = [] { return SettingMgr::UseBgm1(); };
    s.useBgm2 = [] { return SettingMgr::UseBgm2(); };
    s.useBgm1Changed = [] { return &SettingMgr::UseBgm1ChangedAction(); };
    s.useBgm2Changed = [] { return &SettingMgr::UseBgm2ChangedAction(); };
}

}  // namespace Quillhaven

#pragma once
#include "foundation/EventList.h"

namespace Quillhaven::Crossword::Save {

// The player's four switches, kept per device in the player preferences (never in the save or the
// cloud). Read once, before the first use of any member; written on every change.
class SettingMgr {
public:
    SettingMgr() = delete;

    static bool UseBgm1();
    static bool UseBgm2();
    static bool UseVibration();
    static bool UseDarkMode();

    // Each raises its event (also when the value is unchanged), then stores and flushes.
    static void SetUseBgm1(bool value);
    static void SetUseBgm2(bool value);
    static void SetUseVibration(bool value);
    static void SetUseDarkMode(bool value);

    static EventList<bool>& UseBgm1ChangedAction();
    static EventList<bool>& UseBgm2ChangedAction();
    static EventList<bool>& UseVibrationChangedAction();
    static EventList<bool>& UseDarkModeChangedAction();

    // Writes all four settings and flushes once; raises nothing.
    static void SaveToLocal();

    // Forgets the values read and every subscriber; the next use reads the player preferences
    // again, as a new process would (tests).
    static void Unload();

    static constexpr const char* USE_BGM1_KEY = "use_bgm1";
    static constexpr const char* USE_BGM2_KEY = "use_bgm2";
    static constexpr const char* USE_VIBRATION_KEY = "use_vibration";
    static constexpr const char* USE_DARK_MODE_KEY = "use_dark_mode";

private:
    struct State;
    static State& Loaded();
    static void LoadAtLocal(State& state);
};

}  // namespace Quillhaven::Crossword::Save

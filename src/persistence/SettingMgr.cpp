/*
 * Holds four on/off player settings in one process-wide state that is filled from the player
 * preferences on first access. Readers, setters and event accessors go through Loaded(), so
 * whichever is called first triggers the read. A change passes through Change, which updates
 * memory, tells the subscribers and then writes the preference.
 */
#include "persistence/SettingMgr.h"

#include "engine/PlayerPrefs.h"

namespace Quillhaven::Crossword::Save {
using Engine::PlayerPrefs;

// The initial values here never reach a caller, because Loaded() overwrites them first; the
// defaults that count are those LoadAtLocal passes to ReadSetting.
struct SettingMgr::State {
    bool loaded = false;
    bool useBgm1 = true;
    bool useBgm2 = true;
    bool useVibration = true;
    bool useDarkMode = false;
    EventList<bool> useBgm1ChangedAction;
    EventList<bool> useBgm2ChangedAction;
    EventList<bool> useVibrationChangedAction;
    EventList<bool> useDarkModeChangedAction;
};

namespace {

// Only the stored 1 means on: a 2 or -1 left by some other writer reads as off.
bool ReadSetting(const char* key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue) == 1; }

// The field is set before the event, so a subscriber that reads the setting back gets the new
// value. PlayerPrefs still holds the old one until the subscribers have returned.
void Change(bool& field, const EventList<bool>& changed, const char* key, bool value) {
    field = value;
    changed.Invoke(value);
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    PlayerPrefs::Save();
}
}  // namespace

// The flag is tested on each call, not just when the static is built, because Unload clears it to
// force another read.
SettingMgr::State& SettingMgr::Loaded() {
    static State state;
    if (!state.loaded) LoadAtLocal(state);
    return state;
}

void SettingMgr::LoadAtLocal(State& s) {
    s.loaded = true;
    s.useBgm1 = ReadSetting(USE_BGM1_KEY, 1);
    s.useBgm2 = ReadSetting(USE_BGM2_KEY, 1);
    s.useVibration = ReadSetting(USE_VIBRATION_KEY, 1);
    s.useDarkMode = ReadSetting(USE_DARK_MODE_KEY, 0);
}

bool SettingMgr::UseBgm1() { return Loaded().useBgm1; }
bool SettingMgr::UseBgm2() { return Loaded().useBgm2; }
bool SettingMgr::UseVibration() { return Loaded().useVibration; }
bool SettingMgr::UseDarkMode() { return Loaded().useDarkMode; }

void SettingMgr::SetUseBgm1(bool v) { Change(Loaded().useBgm1, Loaded().useBgm1ChangedAction, USE_BGM1_KEY, v); }
void SettingMgr::SetUseBgm2(bool v) { Change(Loaded().useBgm2, Loaded().useBgm2ChangedAction, USE_BGM2_KEY, v); }
void SettingMgr::SetUseVibration(bool v) {
    Change(Loaded().useVibration, Loaded().useVibrationChangedAction, USE_VIBRATION_KEY, v);
}
void SettingMgr::SetUseDarkMode(bool v) { Change(Loaded().useDarkMode, Loaded().useDarkModeChangedAction, USE_DARK_MODE_KEY, v); }

EventList<bool>& SettingMgr::UseBgm1ChangedAction() { return Loaded().useBgm1ChangedAction; }
EventList<bool>& SettingMgr::UseBgm2ChangedAction() { return Loaded().useBgm2ChangedAction; }
EventList<bool>& SettingMgr::UseVibrationChangedAction() { return Loaded().useVibrationChangedAction; }
EventList<bool>& SettingMgr::UseDarkModeChangedAction() { return Loaded().useDarkModeChangedAction; }

void SettingMgr::SaveToLocal() {
    State& s = Loaded();
    PlayerPrefs::SetInt(USE_BGM1_KEY, s.useBgm1 ? 1 : 0);
    PlayerPrefs::SetInt(USE_BGM2_KEY, s.useBgm2 ? 1 : 0);
    PlayerPrefs::SetInt(USE_VIBRATION_KEY, s.useVibration ? 1 : 0);
    PlayerPrefs::SetInt(USE_DARK_MODE_KEY, s.useDarkMode ? 1 : 0);
    PlayerPrefs::Save();
}

// Assigning a fresh State resets the object in place, so references to the event lists handed out
// earlier stay valid, though their subscribers are gone.
void SettingMgr::Unload() {
    State& s = Loaded();
    s = State{};
}

}  // namespace Quillhaven::Crossword::Save

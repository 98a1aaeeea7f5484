// The four switches and the boolean helper over the player preferences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "engine/PlayerPrefs.h"
#include "persistence/PlayerPrefsDatas.h"

namespace PersistenceTesting {
namespace {
using Engine::PlayerPrefs;
using Quillhaven::Crossword::PlayerPrefsDatas;

// One row for each switch, holding its key and pointers to its getter, setter and change event, so
// every loop below puts the same checks to all of them. A new switch is covered by adding a row.
struct Setting {
    const char* key;
    bool (*get)();
    void (*set)(bool);
    Quillhaven::EventList<bool>& (*changed)();
    bool whenAbsent;
};
const Setting SETTINGS[] = {
    {"use_bgm1", SettingMgr::UseBgm1, SettingMgr::SetUseBgm1, SettingMgr::UseBgm1ChangedAction, true},
    {"use_bgm2", SettingMgr::UseBgm2, SettingMgr::SetUseBgm2, SettingMgr::UseBgm2ChangedAction, true},
    {"use_vibration", SettingMgr::UseVibration, SettingMgr::SetUseVibration, SettingMgr::UseVibrationChangedAction, true},
    {"use_dark_mode", SettingMgr::UseDarkMode, SettingMgr::SetUseDarkMode, SettingMgr::UseDarkModeChangedAction, false},
};

// What a later run reads from the file, not from memory.
int StoredOnDisk(const char* key) {
    // Unload drops the values held in memory, including ones set but never flushed, so GetInt has
    // to read the file again. The default of -100 stands for a missing key, as the switches write
    // only 0 or 1.
    PlayerPrefs::Unload();
    return PlayerPrefs::GetInt(key, -100);
}

using Settings = PersistenceTest;

TEST_F(Settings, AFirstRunHasMusicAndVibrationOnAndDarkModeOff) {
    for (const auto& s : SETTINGS) EXPECT_EQ(s.get(), s.whenAbsent) << s.key;
}

TEST_F(Settings, OnlyAStoredOneReadsAsOn) {
    struct Case {
        int stored;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& s : SETTINGS) {
        for (const auto& c : cases) {
            PlayerPrefs::SetInt(s.key, c.stored);
            // Drops the value cached by the previous case. Without it the getter would go on
            // returning what it read first.
            SettingMgr::Unload();
            EXPECT_EQ(s.get(), c.expected) << s.key << " = " << c.stored;
        }
    }
    // The helper reads the same 2 as true, whatever its default.
    PlayerPrefs::SetInt("use_dark_mode", 2);
    // Asked with both defaults, to show that the answer comes from the stored 2 and not from the
    // fallback.
    EXPECT_TRUE(PlayerPrefsDatas::GetBoolData("use_dark_mode", false));
    EXPECT_TRUE(PlayerPrefsDatas::GetBoolData("use_dark_mode", true));
}

TEST_F(Settings, SettingsAreReadOnceAtFirstUse) {
    EXPECT_TRUE(SettingMgr::UseBgm2());
    // Written behind the back of SettingMgr, which already took its value in the line before and
    // so still answers true.
    PlayerPrefs::SetInt("use_bgm2", 0);
    EXPECT_TRUE(SettingMgr::UseBgm2());
}

TEST_F(Settings, EveryChangeIsAnnouncedBeforeTheKeyIsWrittenAndFlushed) {
    for (const auto& s : SETTINGS) {
        std::vector<bool> heard;
        std::vector<int> storedWhenHeard;
        int token = 0;
        // The address of token identifies the listener, so Remove needs the same one. The lambda
        // holds references to locals of this loop pass and has to be removed before they go.
        s.changed().Add(&token, [&](bool v) {
            heard.push_back(v);
            storedWhenHeard.push_back(PlayerPrefs::GetInt(s.key, -100));
        });
        s.set(s.whenAbsent);  // the value it already has: still announced and written
        s.set(!s.whenAbsent);
        s.changed().Remove(&token);
        EXPECT_EQ(heard, (std::vector<bool>{s.whenAbsent, !s.whenAbsent})) << s.key;
        // For use_bgm1, set(true) is heard while no key exists (-100) and then stores 1. Next,
        // set(false) is heard while 1 is still stored, and leaves 0 on disk.
        EXPECT_EQ(storedWhenHeard, (std::vector<int>{-100, s.whenAbsent ? 1 : 0})) << s.key;
        EXPECT_EQ(s.get(), !s.whenAbsent) << s.key;
        EXPECT_EQ(StoredOnDisk(s.key), s.whenAbsent ? 0 : 1) << s.key;
    }
}

TEST_F(Settings, SaveToLocalWritesAllFourAndAnnouncesNothing) {
    int heard = 0;
    for (const auto& s : SETTINGS) s.changed().Add(&heard, [&](bool) { ++heard; });
    SettingMgr::SaveToLocal();
    EXPECT_EQ(heard, 0);
    for (const auto& s : SETTINGS) EXPECT_EQ(StoredOnDisk(s.key), s.whenAbsent ? 1 : 0) << s.key;
}

TEST_F(Settings, AChangeIsThereInTheNextRun) {
    SettingMgr::SetUseVibration(false);
    SettingMgr::SetUseDarkMode(true);
    // Both layers have to forget: PlayerPrefs so that the file is read again, SettingMgr so that
    // its cached switches are.
    PlayerPrefs::Unload();
    SettingMgr::Unload();
    EXPECT_FALSE(SettingMgr::UseVibration());
    EXPECT_TRUE(SettingMgr::UseDarkMode());
    EXPECT_TRUE(SettingMgr::UseBgm1());
}

TEST_F(Settings, BoolDataIsReadBackBeforeAnyFlushButReachesDiskOnlyWithOne) {
    EXPECT_TRUE(PlayerPrefsDatas::GetBoolData("abilityFisrtVisit", true));
    EXPECT_FALSE(PlayerPrefsDatas::GetBoolData("abilityFisrtVisit", false));
    PlayerPrefsDatas::SetBoolData("abilityFisrtVisit", false);
    EXPECT_FALSE(PlayerPrefsDatas::GetBoolData("abilityFisrtVisit", true));
    EXPECT_EQ(StoredOnDisk("abilityFisrtVisit"), -100);  // never flushed: a crash forgets it

    PlayerPrefsDatas::SetBoolData("statisticsFisrtVisit", false);
    // The flush writes the whole store, so the statistics key set through the helper reaches disk
    // along with the switch.
    SettingMgr::SetUseBgm1(true);  // any setting change flushes
    EXPECT_EQ(StoredOnDisk("statisticsFisrtVisit"), 0);
}
}  // namespace
}  // namespace PersistenceTesting

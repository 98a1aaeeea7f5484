#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "engine/FileSystem.h"
#include "engine/PlayerPrefs.h"

using namespace Engine;
using namespace Engine::Testing;

TEST(PlayerPrefs, ValuesSurviveANewProcessOnlyAfterSave) {
    Harness h;
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    PlayerPrefs::SetInt("use_bgm1", 1);
    PlayerPrefs::SetFloat("MusicPreference", 0.5f);
    PlayerPrefs::SetString("get_reward_time", "20261223");
    PlayerPrefs::Unload();  // a crash before saving
    EXPECT_FALSE(PlayerPrefs::HasKey("use_bgm1"));

    PlayerPrefs::SetInt("use_bgm1", 1);
    PlayerPrefs::SetFloat("MusicPreference", 0.5f);
    PlayerPrefs::SetString("get_reward_time", "20261223");
    PlayerPrefs::Save();
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("use_bgm1"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicPreference"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("get_reward_time"), "20261223");
    EXPECT_EQ(PlayerPrefs::GetString("use_bgm1", "dflt"), "dflt");  // a value of another type reads as absent
}

TEST(PlayerPrefs, BrokenFileStartsEmptyWithAWarning) {
    Harness h;
    std::ofstream(PlayerPrefs::FilePath()) << "{not json";
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("use_bgm1", 3), 3);
    EXPECT_TRUE(h.Logged("warning: Player preferences are unreadable"));

    // A damaged entry is dropped alone; the others keep their values.
    for (const char* bad :
         {R"({"t":"f","v":null})", R"({"t":"i","v":"x"})", R"({"t":"i","v":1e20})", R"({"t":"f","v":1e300})", R"({"v":1})"}) {
        std::ofstream(PlayerPrefs::FilePath()) << R"({"use_bgm1":{"t":"i","v":1},"bad":)" << bad << "}";
        PlayerPrefs::Unload();
        EXPECT_EQ(PlayerPrefs::GetInt("use_bgm1", 3), 1) << bad;
        EXPECT_FALSE(PlayerPrefs::HasKey("bad")) << bad;
        EXPECT_TRUE(h.Logged("warning: Player preferences: 1 unreadable entries were dropped")) << bad;
    }
    PlayerPrefs::SetFloat("MusicPreference", std::nanf(""));
    PlayerPrefs::Save();
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("use_bgm1", 3), 1);
}

TEST(FileSystem, WriteReplacesWholeAndLeavesNoTemporaryFiles) {
    Harness h;
    std::string p = FileSystem::PathInData("save.dat");
    // What a write killed half-way leaves behind (no process can have this number).
    std::ofstream(FileSystem::PathInData(".save.dat.tmp99999999_0")) << "half";
    ASSERT_TRUE(FileSystem::WriteAllText(p, "first"));
    ASSERT_TRUE(FileSystem::WriteAllText(p, "second"));
    EXPECT_EQ(FileSystem::ReadAllText(p).value_or(""), "second");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(h.DataDir())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(FileSystem::WriteAllText("/proc/definitely/not/here", "x"));

    // Another install writing the same file in a shared folder keeps its temporary file.
    std::string running = FileSystem::PathInData(".save.dat.tmp" + std::to_string(getppid()) + "_0");
    std::ofstream(running) << "in flight";
    ASSERT_TRUE(FileSystem::WriteAllText(p, "third"));
    EXPECT_TRUE(std::filesystem::exists(running));
}

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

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
    // Setters change memory alone; with no Save() there is nothing to load back.
    EXPECT_FALSE(PlayerPrefs::HasKey("use_bgm1"));

    // Unload() dropped the first set of values, so they are set again before saving.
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

TEST(PlayerPrefs, ASaveWithNothingNewLeavesTheFileAsItIs) {
    Harness h;
    // Every write replaces the file by a rename, so a new write is a new inode.
    auto inode = [] {
        struct stat st {};
        return ::stat(PlayerPrefs::FilePath().c_str(), &st) == 0 ? st.st_ino : ::ino_t{0};
    };
    PlayerPrefs::SetInt("use_bgm1", 1);
    PlayerPrefs::Save();
    const auto written = inode();
    ASSERT_NE(written, 0u);
    PlayerPrefs::SetInt("use_bgm1", 1);  // the same value again (a pause saves the settings, then everything)
    PlayerPrefs::Save();
    EXPECT_EQ(inode(), written) << "the file was written again";
    PlayerPrefs::Unload();  // a new process that changes nothing writes nothing either
    PlayerPrefs::Save();
    EXPECT_EQ(inode(), written);
    PlayerPrefs::SetInt("use_bgm1", 0);
    PlayerPrefs::Save();
    EXPECT_NE(inode(), written);
    std::filesystem::remove(PlayerPrefs::FilePath());  // a file gone is written again
    PlayerPrefs::Save();
    EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath()));
    const auto rewritten = inode();
    PlayerPrefs::DeleteKey("use_bgm1");  // a removed entry is a change too
    PlayerPrefs::Save();
    EXPECT_NE(inode(), rewritten);
    EXPECT_FALSE(PlayerPrefs::HasKey("use_bgm1"));
}

TEST(PlayerPrefs, BrokenFileStartsEmptyWithAWarning) {
    Harness h;
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(PlayerPrefs::FilePath()) << "{not json";
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("use_bgm1", 3), 3);
    EXPECT_TRUE(h.Logged("warning: Player preferences are unreadable"));

    // A damaged entry is dropped alone; the others keep their values.
    for (const char* bad :
         {R"({"t":"f","v":null})", R"({"t":"i","v":"x"})", R"({"t":"i","v":1e20})", R"({"t":"f","v":1e300})", R"({"v":1})"}) {
        // Each bad entry is well-formed JSON, so the file parses and only the entry is at fault:
        // null or text where a number belongs, 1e20 beyond any 64-bit integer, 1e300 beyond the
        // float limit of about 3.4e38, and an entry without its type.
        std::ofstream(PlayerPrefs::FilePath()) << R"({"use_bgm1":{"t":"i","v":1},"bad":)" << bad << "}";
        PlayerPrefs::Unload();
        EXPECT_EQ(PlayerPrefs::GetInt("use_bgm1", 3), 1) << bad;
        EXPECT_FALSE(PlayerPrefs::HasKey("bad")) << bad;
        EXPECT_TRUE(h.Logged("warning: Player preferences: 1 unreadable entries were dropped")) << bad;
    }
    // The file that lost an entry is kept beside the new one.
    PlayerPrefs::Save();
    int copies = 0;
    // rfind with position 0 can match only at the start, so this counts names that begin with the
    // prefix.
    for (const auto& e : std::filesystem::directory_iterator(h.DataDir()))
        copies += e.path().filename().string().rfind("playerprefs.json.unreadable-", 0) == 0;
    // Six damaged files were read in this test, but only the last was followed by Save(), and one
    // copy is expected.
    EXPECT_EQ(copies, 1);
    // JSON has no way to write NaN. Saving one must not spoil the file for the other entries.
    PlayerPrefs::SetFloat("MusicPreference", std::nanf(""));
    PlayerPrefs::Save();
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("use_bgm1", 3), 1);
}

// A file over the cap is moved aside unread, under its dated name; an empty one is named.
TEST(PlayerPrefs, AnOversizeFileIsMovedAsideUnreadAndAnEmptyOneNamed) {
    Harness h;
    const auto big = FileSystem::MaxDataFileBytes() * 12 + 1;
    std::ofstream(PlayerPrefs::FilePath()) << R"({"use_bgm1":{"t":"i","v":0}})";
    std::filesystem::resize_file(PlayerPrefs::FilePath(), big);  // sparse: nothing written past the entry
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("use_bgm1", 3), 3);
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath()));
    EXPECT_TRUE(h.Logged("warning: Player preferences are unreadable and start empty: the file is " + std::to_string(big) +
                         " bytes, larger than the " + std::to_string(FileSystem::MaxDataFileBytes()) +
                         " read; it is moved aside as " + PlayerPrefs::FilePath() + ".unreadable-"));
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(h.DataDir()))
        if (e.path().filename().string().rfind("playerprefs.json.unreadable-", 0) == 0) aside += e.file_size() == big;
    EXPECT_EQ(aside, 1);

    std::ofstream(PlayerPrefs::FilePath()).close();
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("use_bgm1", 3), 3);
    EXPECT_TRUE(h.Logged("warning: Player preferences are empty (0 bytes) and start empty"));
}

// A damaged file costs only the entries the damage touches, and is kept beside the new one.
TEST(PlayerPrefs, ADamagedFileKeepsEveryReadableEntryAndACopy) {
    const std::string lines =
        "{\n\"a\":{\"t\":\"i\",\"v\":1},\n\"b\":{\"t\":\"s\",\"v\":\"20261223\"},\n\"c\":{\"t\":\"f\",\"v\":0.5}\n}\n";
    const std::string indented =
        "{\n \"a\": {\n  \"t\": \"i\",\n  \"v\": 1\n },\n \"b\": {\n  \"t\": \"s\",\n  \"v\": \"20261223\"\n },\n"
        " \"c\": {\n  \"t\": \"f\",\n  \"v\": 0.5\n }\n}";
    // Cuts from the last occurrence of the given text to the end. Cutting lines at "}" removes
    // just the closing brace and its newline; cutting at ".5}" leaves the last entry ending in
    // "v":0 with no brace of its own.
    auto without = [](const std::string& text, const std::string& cut) { return text.substr(0, text.rfind(cut)); };
    std::string badByte = lines;
    // 0xC3 opens a two-byte UTF-8 sequence, but the digit after it cannot continue one. The bad
    // byte is expected back as U+FFFD, followed by the remaining 0261223. That expected text is
    // split into two literals because a hex escape would swallow the digits after it.
    badByte[badByte.find("2026")] = '\xC3';
    std::string badKeyByte = lines;
    // The +1 steps over the quote, so the key's only letter is replaced. 0xFF never occurs in
    // UTF-8, and the entry is expected under the key U+FFFD.
    badKeyByte[badKeyByte.find("\"a\"") + 1] = '\xFF';
    struct Case {
        const char* name;
        std::string text;
        // Empty only for the oversized case: its JSON is intact, but the added spaces push it past
        // MaxDataFileBytes(), so nothing is read from it.
        std::vector<std::string> kept;  // keys read back
        std::string b;                  // the string entry as read
    } cases[] = {
        {"no final brace", without(lines, "}"), {"a", "b", "c"}, "20261223"},
        {"an older file without its final brace", without(indented, "}"), {"a", "b", "c"}, "20261223"},
        {"an invalid byte in a value",
         badByte,
         {"a", "b", "c"},
         "\xEF\xBF\xBD"
         "0261223"},
        {"an invalid byte in a key", badKeyByte, {"\xEF\xBF\xBD", "b", "c"}, "20261223"},
        {"cut inside the last entry", without(lines, ".5}"), {"a", "b"}, "20261223"},
        {"a stray line",
         "{\n\"a\":{\"t\":\"i\",\"v\":1},\nxx\n\"b\":{\"t\":\"s\",\"v\":\"20261223\"}\n}",
         {"a", "b"},
         "20261223"},
        {"too large", lines + std::string(FileSystem::MaxDataFileBytes(), ' '), {}, ""},
    };
    for (const auto& c : cases) {
        // A new harness for each case, so copies and log lines of one case are not counted in the
        // next.
        Harness h;
        namespace fs = std::filesystem;
        std::ofstream(PlayerPrefs::FilePath(), std::ios::binary) << c.text;
        PlayerPrefs::Unload();
        // All four possible keys are checked each time, so an entry that should have been lost
        // fails the case just as a missing one does.
        for (const char* key : {"a", "b", "c", "\xEF\xBF\xBD"}) {
            bool expected = std::find(c.kept.begin(), c.kept.end(), key) != c.kept.end();
            EXPECT_EQ(PlayerPrefs::HasKey(key), expected) << c.name << ": " << key;
        }
        EXPECT_EQ(PlayerPrefs::GetString("b"), c.b) << c.name;
        EXPECT_TRUE(h.Logged("warning: Player preferences are unreadable")) << c.name;
        PlayerPrefs::Save();
        std::vector<std::string> copies;
        for (const auto& e : fs::directory_iterator(h.DataDir()))
            if (e.path().filename().string().rfind("playerprefs.json.unreadable-", 0) == 0) copies.push_back(e.path().string());
        ASSERT_EQ(copies.size(), 1u) << c.name;
        EXPECT_EQ(FileSystem::ReadAllText(copies[0]).value_or(""), c.text) << c.name;
        // The new file is one JSON object, one entry per line, as older builds read it.
        std::string saved = FileSystem::ReadAllText(PlayerPrefs::FilePath()).value_or("");
        // One newline follows the opening brace, one each entry and one the closing brace: three
        // entries give 5, none gives 2.
        EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), static_cast<long>(c.kept.size()) + 2) << c.name;
        // With exceptions turned off, a parse failure gives a discarded value that is not an
        // object, so bad output fails the check instead of throwing.
        EXPECT_TRUE(nlohmann::json::parse(saved, nullptr, false).is_object()) << c.name;
        PlayerPrefs::Unload();
        // Clears the earlier warning, so the empty log below proves the rewritten file loads
        // without complaint.
        h.ClearLog();
        EXPECT_EQ(PlayerPrefs::GetString("b"), c.b) << c.name;
        EXPECT_TRUE(h.LogLines().empty()) << c.name;
        PlayerPrefs::Save();
        copies.clear();
        for (const auto& e : fs::directory_iterator(h.DataDir()))
            if (e.path().filename().string().rfind("playerprefs.json.unreadable-", 0) == 0) copies.push_back(e.path().string());
        // Still one copy: a save after an undamaged load must not set another file aside.
        EXPECT_EQ(copies.size(), 1u) << c.name;
        // The store is static and outlives the harness, so its values are dropped before the next
        // case begins.
        PlayerPrefs::Unload();
    }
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
    // Only save.dat is left: the writes removed the half-written file of the dead process as well
    // as their own temporaries.
    EXPECT_EQ(files, 1);
    // Nothing can be created under /proc, so the write has to report failure by its return value.
    EXPECT_FALSE(FileSystem::WriteAllText("/proc/definitely/not/here", "x"));

    // Another install writing the same file in a shared folder keeps its temporary file.
    std::string running = FileSystem::PathInData(".save.dat.tmp" + std::to_string(getppid()) + "_0");
    // The parent's process number belongs to a running process other than this one, so the name
    // looks like another program's write in progress.
    std::ofstream(running) << "in flight";
    ASSERT_TRUE(FileSystem::WriteAllText(p, "third"));
    EXPECT_TRUE(std::filesystem::exists(running));
}

// Loading threads may write the same file at once: the sweep of stale temporary files must not
// take another thread's file in flight.
TEST(FileSystem, TwoThreadsWritingOneFileBothSucceed) {
    Harness h;
    std::string p = FileSystem::PathInData("progress.dat");
    std::atomic<int> failed{0};
    auto writer = [&](char c) {
        // Many rounds make the two threads overlap often. Each writes 64 copies of its own letter,
        // so a file mixed from both would be noticed.
        for (int i = 0; i < 400; ++i)
            if (!FileSystem::WriteAllText(p, std::string(64, c))) ++failed;
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    EXPECT_EQ(failed.load(), 0);
    std::string last = FileSystem::ReadAllText(p).value_or("");
    // Either thread may finish last, but its text must be there whole.
    EXPECT_TRUE(last == std::string(64, 'a') || last == std::string(64, 'b'));
    int files = 0;
    // Temporary names start with a dot; each match adds 1, and none may remain.
    for (auto& e : std::filesystem::directory_iterator(h.DataDir())) files += e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0);
}

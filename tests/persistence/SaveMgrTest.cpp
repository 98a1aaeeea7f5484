// The save manager: the record before and after Load, coins, list growth, the two files and the
// fallbacks for damaged ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "persistence/Base64.h"
#include "persistence/EncryptUtils.h"

namespace PersistenceTesting {
namespace {
using Engine::FileSystem;
using Quillhaven::EncryptUtils;
using LoginType = SaveData::LoginType;

using SaveManager = PersistenceTest;

// Drives the one SaveMgr instance against real files in the harness's data folder and checks what
// each call leaves in memory, on disk and in the log. A typical case writes a file, plain or
// through EncryptUtils::Encrypt, calls Load, and compares the record with what was written.
// Restart separates one run of the game from the next: a second Load within a run keeps the record
// already in memory, so a test that wants its files read again must call Restart first. The
// table-driven loops also clear the log for each case, so that their counts of warnings belong to
// that case alone.
SaveMgr& S() { return SaveMgr::Instance(); }

TEST_F(SaveManager, BeforeLoadGettersAnswerNoRecordAndSettersDoNothing) {
    std::vector<int> events;
    S().CoinChangeAction.Add(&events, [&](int v) { events.push_back(v); });
    S().CoinAddAction.Add(&events, [&](int v) { events.push_back(v); });

    S().SetCoin(50);
    S().AddCoin(10);
    S().SetCompleteData(2, true);
    S().SetLevelData(1, std::make_shared<LevelData>(LevelData{true, {}}));
    S().SetProgressData(3, std::make_shared<ProgressData>(ProgressData{{"사과"}}));
    S().DeleteProgressData(3);
    S().SetLoginType(LoginType::Google);
    S().SetPlayedCommonSenseTest(true);
    S().Save();
    S().SaveProgressData();
    S().SaveGoogleService();
    // Frames are stepped so that a write or an event put off to a later frame would show up in the
    // checks below.
    h.Step(3);

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(S().GetCoin(), 0);
    EXPECT_FALSE(S().GetCompleteData(2));
    EXPECT_EQ(S().GetLevelData(1), nullptr);
    EXPECT_EQ(S().GetUnlockLevel(), 0);
    // Starts as a real object on purpose: the nullptr check below then proves that a miss clears
    // the out parameter instead of leaving it as it was.
    std::shared_ptr<ProgressData> p = std::make_shared<ProgressData>();
    EXPECT_FALSE(S().TryGetProgressData(3, p));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(S().GetLoginType(), LoginType::None);
    EXPECT_FALSE(S().GetPlayedCommonSenseTest());
    EXPECT_FALSE(S().Loaded());
    // A save made before Load would replace a record nobody has read yet, so none of the three
    // save calls above may create a file.
    EXPECT_FALSE(FileSystem::Exists(SaveFile()));
    EXPECT_FALSE(FileSystem::Exists(ProgressFile()));
    EXPECT_FALSE(FileSystem::Exists(CloudFile()));
}

TEST_F(SaveManager, AFirstStartHasANewRecordAndGettersGrowTheLists) {
    S().Load(false, nullptr);
    EXPECT_TRUE(S().Loaded());
    EXPECT_EQ(S().GetCoin(), 200);
    EXPECT_EQ(S().GetUnlockLevel(), 0);
    EXPECT_EQ(S().GetLoginType(), LoginType::None);
    // Reading past the end of a list grows it: index 5 of an empty list leaves 6 entries, and
    // GetLevelData(3) further down leaves 4. The added entries are not completed, so neither
    // unlock value moves from 0.
    EXPECT_FALSE(S().GetCompleteData(5));
    EXPECT_EQ(S().Data()->completeDatas.size(), 6u);
    EXPECT_EQ(S().Data()->LastUnlockPackIndex(), 0);
    auto level = S().GetLevelData(3);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->completed);
    EXPECT_EQ(S().Data()->levelDatas.size(), 4u);
    EXPECT_EQ(S().GetUnlockLevel(), 0);
    EXPECT_TRUE(h.LogLines().empty());
    EXPECT_FALSE(FileSystem::Exists(SaveFile()));  // nothing is written by itself
}

TEST_F(SaveManager, CoinsClampAtZeroAndSaturateAtTheTop) {
    S().Load(false, nullptr);
    std::vector<std::string> events;
    S().CoinChangeAction.Add(&events, [&](int v) { events.push_back("change " + std::to_string(v)); });
    S().CoinAddAction.Add(&events, [&](int v) { events.push_back("add " + std::to_string(v)); });

    S().SetCoin(3);
    // 3 - 5 would be -2 and ends at 0. The add event still carries the requested -5, not the 3
    // coins really taken.
    S().AddCoin(-5);
    EXPECT_EQ(S().GetCoin(), 0);
    S().SetCoin(-1);
    EXPECT_EQ(S().GetCoin(), 0);
    // One below the largest 32-bit value, so adding 10 would overflow; the balance must stop at
    // 2147483647.
    S().SetCoin(std::numeric_limits<std::int32_t>::max() - 1);
    S().AddCoin(10);
    EXPECT_EQ(S().GetCoin(), std::numeric_limits<std::int32_t>::max());
    // The lowest 32-bit value cannot be negated in 32 bits. Here the sum is 2147483647 -
    // 2147483648 = -1, which clamps to 0.
    S().AddCoin(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(S().GetCoin(), 0);
    // Pins the order as well: AddCoin raises the change event with the new balance first, then the
    // add event with the amount. The second "change 0" comes from SetCoin(-1), so a change is
    // reported even when the balance was 0 already.
    EXPECT_EQ(events, (std::vector<std::string>{"change 3", "change 0", "add -5", "change 0", "change 2147483646",
                                                "change 2147483647", "add 10", "change 0", "add -2147483648"}));

    // A file may bring a negative balance: spending from it still ends at 0, never wraps to the top.
    FileSystem::WriteAllText(SaveFile(), EncryptUtils::Encrypt(R"({"coin":-50})"));
    Restart();
    S().Load(false, nullptr);
    // Were the balance still -50 here, a 32-bit sum would wrap to 2147483598. The load itself
    // already reads a negative coin as 0, which the "negative coin" case further down checks.
    S().AddCoin(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(S().GetCoin(), 0);
}

TEST_F(SaveManager, LevelRecordsAreSharedWithTheSave) {
    S().Load(false, nullptr);
    auto level = S().GetLevelData(0);
    level->completed = true;
    auto mine = std::make_shared<LevelData>();
    S().SetLevelData(2, mine);
    // Changed after SetLevelData and never set again: the save holds the same object, so Save must
    // write these later values too.
    mine->completed = true;
    // The length matters: these 11 entries come back whole after the restart, while a list of 1
    // entry is dropped on load, as ADamagedCountListIsDroppedWithAWarningAndTheRestKept shows.
    mine->rightAnswerCountDatas.assign(11, {1, 2});
    EXPECT_EQ(S().GetLevelData(2), mine);
    // Levels 0 and 2 are completed but 1 is not, and the answer is 1: a completed level behind a
    // gap does not count.
    EXPECT_EQ(S().GetUnlockLevel(), 1);
    S().Save();

    Restart();
    S().Load(false, nullptr);
    EXPECT_TRUE(S().GetLevelData(0)->completed);
    EXPECT_FALSE(S().GetLevelData(1)->completed);
    // Compares contents, not pointers, because the new run has built its own object from the file.
    EXPECT_EQ(*S().GetLevelData(2), *mine);
}

TEST_F(SaveManager, LoadReadsTheFilesOnceAndCallsNoSecondCallback) {
    S().Load(false, nullptr);
    S().SetCoin(77);
    S().Save();
    // Replaces the file behind the manager's back. If the second Load read it, the balance would
    // turn from 77 to 5.
    FileSystem::WriteAllText(SaveFile(), EncryptUtils::Encrypt(R"({"coin":5})"));
    int calls = 0;
    S().Load(true, [&](bool) { ++calls; });
    h.Step(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(S().GetCoin(), 77);
}

TEST_F(SaveManager, TheFileHoldsOnlyTheBase64TextOfTheRecord) {
    S().Load(false, nullptr);
    // Setting index 1 of an empty list also creates index 0 as false, which is the [false,true] in
    // the text expected below.
    S().SetCompleteData(1, true);
    S().SetLoginType(LoginType::Guest);
    S().Save();
    auto text = FileSystem::ReadAllText(SaveFile());
    ASSERT_TRUE(text);
    // A line break, a byte order mark or a header around the text would fail here.
    EXPECT_EQ(text->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
    // The exact string pins the member names, their order, the lack of spaces and the login type
    // stored as a number, so a change to the file format shows up here first.
    EXPECT_EQ(EncryptUtils::Decrypt(*text),
              R"({"completeDatas":[false,true],"levelDatas":[],"coin":200,"playedCommonSenseTest":false,"loginType":1})");
}

TEST_F(SaveManager, ProgressIsKeptByPuzzleIndexAcrossRuns) {
    S().Load(false, nullptr);
    std::shared_ptr<ProgressData> p;
    EXPECT_FALSE(S().TryGetProgressData(3, p));
    EXPECT_EQ(p, nullptr);

    auto stored = std::make_shared<ProgressData>(ProgressData{{"가로", "세로"}});
    S().SetProgressData(3, stored);
    S().SetProgressData(8, std::make_shared<ProgressData>(ProgressData{{"낱말"}}));
    ASSERT_TRUE(S().TryGetProgressData(3, p));
    // The same object comes back, not a copy, as with the level records.
    EXPECT_EQ(p, stored);
    S().DeleteProgressData(8);
    // Nothing was ever stored under 40; deleting it must do no harm and leave entry 3 in place.
    S().DeleteProgressData(40);
    // Progress has a file of its own: Save is not called in this test, yet entry 3 returns after
    // the restart. Entry 8 was deleted before this write and so stays away.
    S().SaveProgressData();

    Restart();
    S().Load(false, nullptr);
    ASSERT_TRUE(S().TryGetProgressData(3, p));
    EXPECT_EQ(p->matchedWords, (std::vector<std::string>{"가로", "세로"}));
    EXPECT_FALSE(S().TryGetProgressData(8, p));
}

TEST_F(SaveManager, DamagedFilesGiveANewRecordWithOneLine) {
    const std::string garbledJson = EncryptUtils::Encrypt(R"({"coin":12,"completeDatas":[tru)");
    std::string cut = EncryptUtils::Encrypt(R"({"coin":12})");
    // Eight characters are two whole Base64 groups, so what is left still decodes. The damage is
    // found only when the shortened envelope is opened, which is why this case expects the warning
    // and not the Base64 line.
    cut.resize(cut.size() - 8);
    struct Case {
        const char* name;
        std::string content;
        const char* line;  // the start of the one line logged
    } cases[] = {
        {"random text", "this is not a save file at all", "info: The input is not a valid Base64 string"},
        {"broken JSON", garbledJson, "warning: save.dat is unreadable, a new record is used: "},
        {"a JSON string", EncryptUtils::Encrypt(R"("save")"), "warning: save.dat is unreadable, a new record is used: "},
        {"cut envelope", cut, "warning: save.dat is unreadable, a new record is used: "},
        {"a JSON array", EncryptUtils::Encrypt("[]"), "warning: save.dat is unreadable, a new record is used: "},
        {"JSON null", EncryptUtils::Encrypt("null"), nullptr},
        {"empty text", EncryptUtils::Encrypt(""), nullptr},
    };
    for (const auto& c : cases) {
        Restart();
        h.ClearLog();
        FileSystem::WriteAllText(SaveFile(), c.content);
        S().Load(false, nullptr);
        EXPECT_EQ(S().GetCoin(), 200) << c.name;
        EXPECT_TRUE(S().Data()->completeDatas.empty()) << c.name;
        // Cases without a line hold an encrypted null or an encrypted empty text. Both open
        // properly and simply contain no record, so the new record comes without a word in the
        // log.
        if (!c.line) {
            EXPECT_TRUE(h.LogLines().empty()) << c.name;
            continue;
        }
        // At least one line, not exactly one: the random text logs the Base64 info line first and
        // the warning after it. The warning itself is counted below and must appear once.
        ASSERT_GE(h.LogLines().size(), 1u) << c.name;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(h.LogLines()[0].rfind(c.line, 0), 0u) << c.name << ": " << h.LogLines()[0];
        EXPECT_EQ(LinesWith("warning: save.dat is unreadable, a new record is used: ").size(), 1u) << c.name;
        EXPECT_EQ(*FileSystem::ReadAllText(SaveFile()), c.content) << c.name;  // kept until the next Save
    }
}

// A file that did not load, or only in part, may still be read by a person or a later build: the
// first save that replaces it keeps it beside it first, at most a few such copies.
TEST_F(SaveManager, AFileThatDidNotLoadWhollyIsKeptBeforeTheSaveReplacesIt) {
    // Coin 4321 and two cleared stages differ from a new record's 200 and 0, so each case shows
    // which values were really read and which fell back.
    const std::string full =
        R"({"completeDatas":[true,true],"levelDatas":[],"coin":4321,"playedCommonSenseTest":true,"loginType":1})";
    std::string flipped = EncryptUtils::Encrypt(full);  // one byte of the first block (the IV) flipped
    {
        auto bytes = *Quillhaven::Base64::Decode(flipped).bytes;
        // Byte 2 of the IV acts on byte 2 of the decoded text, so 'c' (0x63) becomes 'b' (0x62)
        // and only the first member's name is spoilt. The rest decodes as written, which is what
        // lets the loader restore the start.
        bytes[2] ^= 0x01;  // '{"c' -> '{"b'
        flipped = Quillhaven::Base64::Encode(bytes);
    }
    std::string cut = EncryptUtils::Encrypt(full);
    cut.resize(cut.size() / 2);
    std::string ivCharFlipped = EncryptUtils::Encrypt(full);  // one Base64 character of the IV changed
    // Character 3 carries the low six bits of byte 2, so the same byte is hit, by a different
    // change. Choosing between 'A' and 'B' makes sure the character really differs, whatever the
    // IV holds.
    ivCharFlipped[3] = ivCharFlipped[3] == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::string content;
        std::int32_t coin;    // what the game reads
        int cleared;          // and the stages it keeps
        const char* warning;  // a fragment of the warning that names the reason
    } cases[] = {
        {"hand-edited plain JSON", full, 200, 0, "save.dat is unreadable, a new record is used: it is not an encrypted save"},
        {"coin as text, the rest kept",
         EncryptUtils::Encrypt(
             R"({"completeDatas":[true,true],"levelDatas":[],"coin":"4321","playedCommonSenseTest":true,"loginType":1})"),
         200, 2, "coin is string, expected a 32-bit integer"},
        {"coin as a float", EncryptUtils::Encrypt(R"({"coin":4321.0})"), 200, 0, "coin is number, expected a 32-bit integer"},
        {"cut in half", cut, 200, 0, "save.dat is unreadable, a new record is used: "},
        {"a bit of the IV flipped", flipped, 4321, 2, "the start of the save record was damaged and is restored"},
        {"a character of the IV changed", ivCharFlipped, 4321, 2, "the start of the save record was damaged and is restored"},
        {"a member missing", EncryptUtils::Encrypt(R"({"levelDatas":[],"coin":7,"playedCommonSenseTest":false,"loginType":1})"),
         7, 0, "the save record lacks completeDatas"},
        {"negative coin",
         EncryptUtils::Encrypt(R"({"completeDatas":[],"levelDatas":[],"coin":-50,"playedCommonSenseTest":false,"loginType":1})"),
         0, 0, "coin -50 is below 0 and is read as 0"},
        {"an unknown login type",
         EncryptUtils::Encrypt(
             R"({"completeDatas":[true],"levelDatas":[],"coin":60,"playedCommonSenseTest":false,"loginType":99})"),
         60, 1, "loginType 99 is no sign-in choice"},
    };
    namespace fs = std::filesystem;
    auto copies = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(h.DataDir()))
            if (e.path().filename().string().rfind("save.dat.unreadable-", 0) == 0) names.push_back(e.path().string());
        // Oldest first: the date, then the number of a second copy in the same second.
        auto age = [](const std::string& path) {
            // 11 is the length of "unreadable-". The date and time take 15 characters, so a stamp
            // ending in "-2" is 17 long and its number starts at 16; a stamp without a number
            // counts as 1.
            std::string stamp = path.substr(path.rfind("unreadable-") + 11);  // yyyyMMdd-HHmmss[-n]
            return std::make_pair(stamp.substr(0, 15), stamp.size() > 16 ? std::stoi(stamp.substr(16)) : 1);
        };
        // The number is compared as a number: as text, "-10" would sort before "-2" and the newest
        // copy would not be last.
        std::sort(names.begin(), names.end(), [&age](const std::string& a, const std::string& b) { return age(a) < age(b); });
        return names;
    };
    for (const auto& c : cases) {
        // Copies of the previous case go first, so that the counts of 0 and 1 below speak of this
        // case only.
        for (const auto& old : copies()) fs::remove(old);
        Restart();
        h.ClearLog();
        FileSystem::WriteAllText(SaveFile(), c.content);
        S().Load(false, nullptr);
        EXPECT_EQ(S().GetCoin(), c.coin) << c.name;
        EXPECT_EQ(S().Data()->LastUnlockPackIndex(), c.cleared) << c.name;
        EXPECT_EQ(LinesWith(c.warning).size(), 1u) << c.name;
        for (const auto& l : LinesWith(c.warning)) EXPECT_EQ(l.rfind("warning: ", 0), 0u) << c.name << ": " << l;
        EXPECT_TRUE(copies().empty()) << c.name;  // nothing is copied until a save would replace the file
        S().Save();
        auto kept = copies();
        ASSERT_EQ(kept.size(), 1u) << c.name;
        // The copy holds the damaged text byte for byte, not the record the loader made of it.
        EXPECT_EQ(*FileSystem::ReadAllText(kept[0]), c.content) << c.name;
        EXPECT_EQ(LinesWith("is kept as " + kept[0]).size(), 1u) << c.name;
        S().Save();  // only the first save keeps a copy
        EXPECT_EQ(copies().size(), 1u) << c.name;
        // The save has written a whole file, so another run must read the same balance from it and
        // have nothing to log.
        Restart();
        h.ClearLog();
        S().Load(false, nullptr);
        EXPECT_EQ(S().GetCoin(), c.coin) << c.name;
        EXPECT_TRUE(h.LogLines().empty()) << c.name;
    }

    // At most three copies stay, the newest.
    for (int i = 0; i < 5; ++i) {
        Restart();
        FileSystem::WriteAllText(SaveFile(), "damaged " + std::to_string(i));
        S().Load(false, nullptr);
        S().Save();
    }
    // Six copies were made by now, the last case's and these five. The loop runs fast enough for
    // several to fall in the same second, where only the number in the name tells their age.
    auto kept = copies();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(*FileSystem::ReadAllText(kept.back()), "damaged 4");

    // A whole, plain file is never copied.
    for (const auto& old : copies()) fs::remove(old);
    // The file here is the one written by the last Save in the loop above, so it is whole.
    Restart();
    S().Load(false, nullptr);
    S().Save();
    EXPECT_TRUE(copies().empty());
}

TEST_F(SaveManager, AnUnreadableProgressFileIsKeptToo) {
    // Valid JSON, but not encrypted, and therefore unreadable as a progress file.
    FileSystem::WriteAllText(ProgressFile(), R"({"3":{"matchedWords":["가로"]}})");
    S().Load(false, nullptr);
    EXPECT_EQ(LinesWith("warning: progress.dat is unreadable").size(), 1u);
    // The progress file gets its copy from its own save call, with no call to Save.
    S().SaveProgressData();
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(h.DataDir()))
        if (e.path().filename().string().rfind("progress.dat.unreadable-", 0) == 0) {
            ++kept;
            EXPECT_EQ(*FileSystem::ReadAllText(e.path().string()), R"({"3":{"matchedWords":["가로"]}})");
        }
    EXPECT_EQ(kept, 1);
}

TEST_F(SaveManager, ADamagedProgressEntryIsDroppedAlone) {
    FileSystem::WriteAllText(ProgressFile(),
                             EncryptUtils::Encrypt(R"({"abc":{"matchedWords":[]},"5":{"matchedWords":["가로"]}})"));
    FileSystem::WriteAllText(SaveFile(), EncryptUtils::Encrypt(R"({"coin":12})"));
    S().Load(false, nullptr);
    // The bad progress entry must not touch the other file: the coins load as usual.
    EXPECT_EQ(S().GetCoin(), 12);
    ASSERT_TRUE(S().progressDatas);
    ASSERT_EQ(S().progressDatas->size(), 1u);
    EXPECT_EQ(S().progressDatas->at(5)->matchedWords, std::vector<std::string>{"가로"});
    // Two warnings are expected: one names the dropped entry, the other says that the file as a
    // whole was not fully read.
    EXPECT_EQ(LinesWith("warning: progress.dat: progress \"abc\" is not a 32-bit puzzle index; the entry is dropped").size(), 1u);
    EXPECT_EQ(LinesWith("warning: progress.dat was not read whole").size(), 1u);
}

// A file over the cap is never read: it is moved aside by a rename at once, under its dated name,
// and play goes on with a new record. An empty file is said to be empty.
TEST_F(SaveManager, OversizeFilesAreMovedAsideUnreadAndEmptyOnesNamed) {
    namespace fs = std::filesystem;
    const auto big = FileSystem::MaxDataFileBytes() * 12 + 1;  // 50 MB at the shipped cap, a sparse file
    struct Case {
        std::string file;
        const char* warning;
    } cases[] = {{SaveFile(), "warning: save.dat is unreadable, a new record is used: it is "},
                 {ProgressFile(), "warning: progress.dat is unreadable, a new record is used: it is "}};
    for (const auto& c : cases) {
        Restart();
        h.ClearLog();
        { std::ofstream(c.file, std::ios::binary) << "x"; }
        // resize_file needs an existing file, which the closed stream above leaves behind; growing
        // it avoids writing the bytes one by one.
        fs::resize_file(c.file, big);
        S().Load(false, nullptr);
        EXPECT_EQ(S().GetCoin(), 200);
        // Already gone after Load, unlike a damaged file of normal size, which stays in place
        // until a save replaces it.
        EXPECT_FALSE(fs::exists(c.file)) << c.file;
        auto lines = LinesWith(c.warning);
        ASSERT_EQ(lines.size(), 1u) << c.file;
        EXPECT_NE(
            lines[0].find(std::to_string(big) + " bytes, larger than the " + std::to_string(FileSystem::MaxDataFileBytes()) +
                          " read; it is moved aside as " + c.file + ".unreadable-"),
            std::string::npos)
            << lines[0];
        // Takes everything from the path to the end of the line as the new name, so the message
        // must end with that name.
        std::string aside = lines[0].substr(lines[0].find(c.file + ".unreadable-"));
        EXPECT_EQ(fs::file_size(aside), big);
        S().Save();
        S().SaveProgressData();
        EXPECT_EQ(fs::file_size(aside), big) << "the save makes a new file beside it";
        fs::remove(aside);
    }
    Restart();
    h.ClearLog();
    // A file of 0 bytes is warned about, while an encrypted empty text, tested above, loads in
    // silence.
    FileSystem::WriteAllText(SaveFile(), "");
    FileSystem::WriteAllText(ProgressFile(), "");
    S().Load(false, nullptr);
    EXPECT_EQ(S().GetCoin(), 200);
    EXPECT_EQ(LinesWith("warning: save.dat is empty (0 bytes), a new record is used").size(), 1u);
    EXPECT_EQ(LinesWith("warning: progress.dat is empty (0 bytes), a new record is used").size(), 1u);
}

TEST_F(SaveManager, ADamagedCountListIsDroppedWithAWarningAndTheRestKept) {
    FileSystem::WriteAllText(SaveFile(), EncryptUtils::Encrypt(R"({"levelDatas":[{"completed":true,"rightAnswerCountDatas":[)"
                                                               R"({"rightAnswerCount":1,"answerCount":1}]}],"coin":40})"));
    S().Load(false, nullptr);
    EXPECT_EQ(S().GetCoin(), 40);
    // Only the count list is lost: the level around it stays completed and the coins stay 40.
    EXPECT_TRUE(S().GetLevelData(0)->completed);
    EXPECT_TRUE(S().GetLevelData(0)->rightAnswerCountDatas.empty());
    EXPECT_EQ(LinesWith("warning: save.dat: levelDatas[0].rightAnswerCountDatas has 1 entries").size(), 1u);
}

TEST_F(SaveManager, AFailedWriteKeepsTheRecordAndTheNextSaveTriesAgain) {
    std::filesystem::create_directories(SaveFile());  // a folder where the file should be
    S().Load(false, nullptr);
    S().SetCoin(99);
    S().Save();
    EXPECT_TRUE(h.Logged("warning: Cannot write"));
    EXPECT_EQ(S().GetCoin(), 99);
    // The throwing form of remove fails on a folder with something in it, so this also shows that
    // the failed save left nothing inside.
    std::filesystem::remove(SaveFile());
    S().Save();
    Restart();
    S().Load(false, nullptr);
    EXPECT_EQ(S().GetCoin(), 99);
}

TEST_F(SaveManager, ASaveLeavesNoTemporaryFileBehind) {
    S().Load(false, nullptr);
    // The first round creates the files and the later ones replace them, so both ways of writing
    // are covered.
    for (int i = 0; i < 3; ++i) {
        S().Save();
        S().SaveProgressData();
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(h.DataDir())) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"progress.dat", "save.dat"}));
}
}  // namespace
}  // namespace PersistenceTesting

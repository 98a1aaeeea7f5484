// The start-up merge of the local record with the cloud record, and the pushes to the cloud.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// One instance serves the whole process, so state left by one case reaches the next; the
// table-driven tests therefore call Restart at the head of each row.
SaveMgr& S() { return SaveMgr::Instance(); }

// A record with the three progress measures given: cleared puzzles, passed level tests, coins.
SaveData Record(int packs, int levels, int coin, bool played) {
    SaveData d;
    d.completeDatas.assign(static_cast<std::size_t>(packs), true);
    // The closing false is the first puzzle not cleared: packs = 3 gives true, true, true, false,
    // so its index equals the number cleared.
    d.completeDatas.push_back(false);
    for (int i = 0; i < levels; ++i) d.levelDatas.push_back(std::make_shared<LevelData>(LevelData{true, {}}));
    d.coin = coin;
    d.playedCommonSenseTest = played;
    // The cloud push skips players with None or Guest, so a record that has to reach the cloud
    // needs this login type.
    d.loginType = LoginType::Google;
    return d;
}

std::shared_ptr<SaveData> ReadEnvelopeText(const std::string& text) { return SaveDataFromJson(EncryptUtils::Decrypt(text)); }

// The local file holds the envelope as Base64 text and the cloud slot holds the same envelope as
// raw bytes, so the bytes are encoded again before the common decrypt and parse.
std::shared_ptr<SaveData> ReadBlob(const std::string& bytes) { return ReadEnvelopeText(Quillhaven::Base64::Encode(bytes)); }

class CloudMerge : public PersistenceTest {
protected:
    void WriteCloud(const SaveData& d) {
        auto blob = SaveDataToBlob(d);
        std::filesystem::create_directories(cloud.settings->cloudDir);
        // Building the string from the iterator range keeps zero bytes inside the binary blob,
        // where a C-string constructor would stop at the first one.
        FileSystem::WriteAllText(CloudFile(), std::string(blob.begin(), blob.end()));
    }
    // Goes straight to disk, past the manager, so it has to run before the Load that is meant to
    // see it.
    void WriteLocal(const SaveData& d) { FileSystem::WriteAllText(SaveFile(), EncryptUtils::Encrypt(ToJson(d))); }

    // Files named NAME.unreadable-... in a folder: the kept copies.
    static std::vector<std::string> CopiesIn(const std::string& dir, const std::string& name) {
        std::vector<std::string> out;
        // With the error code, a folder that does not exist yields an empty list instead of an
        // exception, so this can run before any cloud folder was made.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.path().filename().string().rfind(name + ".unreadable-", 0) == 0) out.push_back(e.path().string());
        return out;
    }
    std::vector<std::string> KeptBeside() const {
        return CopiesIn(cloud.settings->cloudDir, "com.quillhaven.gridverse2_save_game");
    }
    std::vector<std::string> KeptLocally() const { return CopiesIn(h.DataDir(), SaveMgr::CLOUD_COPY_FILE_NAME); }

    // The loading screen's order: local files, sign-in and open, then the merge.
    std::vector<bool> LoadAndMerge() {
        // False leaves the cloud step out, so the local record is in memory before the merge
        // compares it with the cloud one.
        S().Load(false, nullptr);
        EXPECT_TRUE(SignInAndOpen());
        // Collecting every answer in a list also checks the count: comparing with a one-element
        // vector fails if the callback runs twice or not at all.
        std::vector<bool> answers;
        S().LoadGoogleGameService([&answers](bool ok) { answers.push_back(ok); });
        // The answer arrives over the following frames, and the callback writes to a local by
        // reference, so the frames run before the return.
        h.Step(4);
        return answers;
    }
};

// The measures are compared in order, and a later one counts only when the earlier ones are equal:
// 3 cleared puzzles beat 2 even against 5 level tests and 999 coins.
TEST_F(CloudMerge, TheRecordWithMoreProgressWins) {
    struct Case {
        int local[3];
        int cloud[3];
        bool cloudWins;
    } cases[] = {
        {{3, 1, 50}, {3, 1, 80}, true},    // only the coins differ
        {{3, 1, 50}, {2, 5, 999}, false},  // more cleared puzzles beat everything else
        {{3, 1, 50}, {3, 1, 50}, false},   // a tie keeps the local record
        {{3, 1, 50}, {3, 2, 0}, true},    {{3, 2, 50}, {3, 1, 999}, false},
        {{2, 9, 999}, {3, 0, 0}, true},   {{0, 0, 200}, {0, 0, 199}, false},
    };
    for (const auto& c : cases) {
        Restart();
        // The flag is false in the local record and true in the cloud one, so even rows with equal
        // measures show which record was kept.
        SaveData local = Record(c.local[0], c.local[1], c.local[2], false);
        SaveData cloudRecord = Record(c.cloud[0], c.cloud[1], c.cloud[2], true);
        WriteLocal(local);
        WriteCloud(cloudRecord);
        // Both files are captured before the merge, so the winner's own file can be shown to stay
        // byte for byte as it was.
        const std::string localText = *FileSystem::ReadAllText(SaveFile());
        const std::string cloudBytes = *FileSystem::ReadAllText(CloudFile());
        std::string label = std::to_string(c.local[0]) + "," + std::to_string(c.local[1]) + "," + std::to_string(c.local[2]) +
                            " vs " + std::to_string(c.cloud[0]) + "," + std::to_string(c.cloud[1]) + "," +
                            std::to_string(c.cloud[2]);

        EXPECT_EQ(LoadAndMerge(), std::vector<bool>{true}) << label;
        const SaveData& winner = c.cloudWins ? cloudRecord : local;
        EXPECT_TRUE(S().Data()->SameAs(winner)) << label;  // the loser's flags go with it
        // Only the losing side is rewritten. A cloud win replaces the local file, and a local win,
        // a tie included, is pushed to the cloud slot.
        if (c.cloudWins) {
            EXPECT_TRUE(ReadEnvelopeText(*FileSystem::ReadAllText(SaveFile()))->SameAs(cloudRecord)) << label;
            EXPECT_EQ(*FileSystem::ReadAllText(CloudFile()), cloudBytes) << label;
        } else {
            EXPECT_EQ(*FileSystem::ReadAllText(SaveFile()), localText) << label;
            EXPECT_TRUE(ReadBlob(*FileSystem::ReadAllText(CloudFile()))->SameAs(local)) << label;
        }
    }
}

// Load is not called here, so the manager holds no record when the merge runs and the cloud record
// is taken in memory only. After a Load that found no file, the merge writes the local file too,
// as the new-phone test below shows.
TEST_F(CloudMerge, WithoutALocalRecordTheCloudRecordIsTakenAndNothingWritten) {
    WriteCloud(Record(4, 1, 321, true));
    ASSERT_TRUE(SignInAndOpen());
    bool answer = false;
    S().LoadGoogleGameService([&](bool ok) { answer = ok; });
    h.Step(4);
    EXPECT_TRUE(answer);
    EXPECT_EQ(S().GetCoin(), 321);
    EXPECT_FALSE(FileSystem::Exists(SaveFile()));
}

// The answer tells whether bytes came back from the cloud, not whether they were usable:
// unreadable content answers true with a warning, while a missing, failed or oversized read
// answers false without one.
TEST_F(CloudMerge, NoMergeWhenTheCloudHasNothingUsable) {
    struct Case {
        const char* name;
        std::string cloudBytes;  // "" = no cloud file
        bool failRead;
        bool answer;
        const char* warning;
    } cases[] = {
        {"never written", "", false, false, nullptr},
        {"read fails", "x", true, false, nullptr},
        {"not an envelope", std::string(40, '\x07'), false, true, "warning: The cloud save is unreadable and is not merged: "},
        {"a broken record", "", false, true, "warning: The cloud save is unreadable and is not merged: "},
        {"too large for the desktop cloud", "", false, false, nullptr},
    };
    for (const auto& c : cases) {
        Restart();
        cloud.settings->failRead = c.failRead;
        std::filesystem::create_directories(cloud.settings->cloudDir);
        FileSystem::Delete(CloudFile());
        // The copies are counted further down, so those of an earlier row must go first.
        for (const auto& old : KeptBeside()) std::filesystem::remove(old);
        std::string bytes = c.cloudBytes;
        if (std::string(c.name) == "a broken record") {
            // The JSON stops in the middle of a value but is encrypted properly, so decryption
            // succeeds and it is the parsing that fails, unlike the row that is no envelope at
            // all.
            auto env = Quillhaven::Base64::Decode(EncryptUtils::Encrypt(R"({"coin":12,"completeDatas":[tru)"));
            bytes.assign(env.bytes->begin(), env.bytes->end());
        }
        if (!bytes.empty()) FileSystem::WriteAllText(CloudFile(), bytes);
        const bool tooLarge = std::string(c.name) == "too large for the desktop cloud";
        // bytes stays empty for this row although a file is written, because the slot is expected
        // to be vacant after the move, just as if it had never been written.
        if (tooLarge) {
            // A sparse file far over the cap: the stand-in moves it aside unread and answers false.
            std::ofstream(CloudFile(), std::ios::binary) << "x";
            std::filesystem::resize_file(CloudFile(), FileSystem::MaxDataFileBytes() * 12);
        }
        WriteLocal(Record(1, 0, 10, false));
        const std::string localText = *FileSystem::ReadAllText(SaveFile());
        // Cleared after the set-up, so the line counts below cover only the load and the merge.
        h.ClearLog();

        EXPECT_EQ(LoadAndMerge(), std::vector<bool>{c.answer}) << c.name;
        EXPECT_EQ(S().GetCoin(), 10) << c.name;
        EXPECT_EQ(*FileSystem::ReadAllText(SaveFile()), localText) << c.name;
        EXPECT_EQ(FileSystem::ReadAllText(CloudFile()).value_or(""), bytes) << c.name;
        if (tooLarge) {
            // This line must not carry "warning:", since the row expects a warning count of zero.
            EXPECT_EQ(LinesWith("is " + std::to_string(FileSystem::MaxDataFileBytes() * 12) + " bytes, larger than the").size(),
                      1u);
            EXPECT_EQ(KeptBeside().size(), 1u) << "moved aside in the cloud folder";
            for (const auto& k : KeptBeside()) std::filesystem::remove(k);
        }
        // The total is checked as well as the text, so a second, unexpected warning fails the row.
        EXPECT_EQ(LinesWith("warning:").size(), c.warning ? 1u : 0u) << c.name;
        if (c.warning) {
            EXPECT_EQ(LinesWith(c.warning).size(), 1u) << c.name;
        }
    }
}

// A richer cloud record this build cannot read whole is kept, in the data folder at once and
// beside the slot in the cloud, before anything replaces it; the quit's push then replaces the
// slot only. What reads of a record read in part is merged.
TEST_F(CloudMerge, ACloudRecordNotReadWholeIsKeptBeforeAnythingReplacesIt) {
    // Eight cleared puzzles against none locally: this record would win on the first measure if it
    // could be read, so a result of 0 proves that it was not merged.
    const std::string rich =
        R"({"completeDatas":[true,true,true,true,true,true,true,true,false],"levelDatas":[],"coin":777,"playedCommonSenseTest":true,"loginType":2})";
    auto blobOf = [](const std::string& json) {
        auto env = Quillhaven::Base64::Decode(EncryptUtils::Encrypt(json));
        return std::string(env.bytes->begin(), env.bytes->end());
    };
    std::string cut = blobOf(rich);
    // Losing its last five bytes makes the whole envelope unreadable, so nothing of the record can
    // be salvaged.
    cut.resize(cut.size() - 5);
    std::string wrongType = rich;
    // Turns the coin number into a string inside a valid envelope. Only that member fails to read;
    // the eight cleared puzzles still do, and they win the merge.
    wrongType.replace(wrongType.find("777"), 3, "\"777\"");
    struct Case {
        const char* name;
        std::string blob;
        int clearedAfterMerge;  // the local record starts with none
        bool slotRewritten;     // by the merge: a record that won having read in part is written whole
        const char* warning;
    } cases[] = {
        {"a cut blob", cut, 0, false, "warning: The cloud save is unreadable and is not merged: "},
        {"garbage", std::string(64, '\x5a'), 0, false, "warning: The cloud save is unreadable and is not merged: "},
        {"a member of the wrong type", blobOf(wrongType), 8, true,
         "warning: The cloud save was not read whole; what read is merged"},
    };
    for (const auto& c : cases) {
        Restart();
        for (const auto& old : KeptLocally()) std::filesystem::remove(old);
        for (const auto& old : KeptBeside()) std::filesystem::remove(old);
        std::filesystem::create_directories(cloud.settings->cloudDir);
        FileSystem::WriteAllText(CloudFile(), c.blob);
        SaveData local;
        // Without the Google login the push at the end would write nothing and the slot would keep
        // the old blob.
        local.loginType = LoginType::Google;
        WriteLocal(local);
        h.ClearLog();

        LoadAndMerge();
        EXPECT_EQ(S().Data()->LastUnlockPackIndex(), c.clearedAfterMerge) << c.name;
        auto lines = LinesWith(c.warning);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // The local copy must exist as soon as the merge has run, before the further frames that
        // the copy in the cloud is given, and the warning must name its full path.
        auto local0 = KeptLocally();
        ASSERT_EQ(local0.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("it is kept as " + local0[0]), std::string::npos) << lines[0];
        EXPECT_EQ(*FileSystem::ReadAllText(local0[0]), c.blob) << c.name;
        h.Step(4);
        auto beside = KeptBeside();
        ASSERT_EQ(beside.size(), 1u) << c.name;
        EXPECT_EQ(*FileSystem::ReadAllText(beside[0]), c.blob) << c.name;
        EXPECT_TRUE(h.Logged("The unreadable cloud save is kept beside it as com.quillhaven.gridverse2_save_game.unreadable-"));
        // Compares two truths: an unreadable slot still holds the original blob here, and only the
        // record read in part has been replaced.
        EXPECT_EQ(*FileSystem::ReadAllText(CloudFile()) != c.blob, c.slotRewritten) << c.name;
        if (c.slotRewritten) {
            std::vector<std::string> warnings;
            // The rewritten slot is parsed with a warning list, since parsing alone would also
            // succeed for a record read in part; an empty list shows that each member now reads.
            auto healed = SaveDataFromJson(
                EncryptUtils::Decrypt(Quillhaven::Base64::Encode(*FileSystem::ReadAllText(CloudFile()))), &warnings);
            ASSERT_TRUE(healed) << c.name;
            EXPECT_EQ(healed->LastUnlockPackIndex(), 8) << c.name;
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(warnings.empty()) << c.name << ": " << warnings.front();
        }

        // From here the slot is replaced in each row, the unreadable ones included, while both
        // kept copies must still equal the original blob.
        S().SaveGoogleService();  // the quit's push
        h.Step(4);
        EXPECT_NE(*FileSystem::ReadAllText(CloudFile()), c.blob) << c.name;
        EXPECT_EQ(*FileSystem::ReadAllText(local0[0]), c.blob) << c.name;
        EXPECT_EQ(*FileSystem::ReadAllText(beside[0]), c.blob) << c.name;
    }
}

TEST_F(CloudMerge, LoadWithTheCloudStepMergesAfterReadingTheFiles) {
    // The cloud record has more cleared puzzles but fewer coins, so ending with 5 coins shows that
    // the cloud record won as a whole.
    WriteLocal(Record(1, 0, 10, false));
    WriteCloud(Record(2, 0, 5, false));
    ASSERT_TRUE(SignInAndOpen());
    bool answer = false;
    S().Load(true, [&](bool ok) { answer = ok; });
    h.Step(4);
    EXPECT_TRUE(answer);
    EXPECT_EQ(S().GetCoin(), 5);
}

TEST_F(CloudMerge, OnlyAGooglePlayerIsWrittenToTheCloud) {
    S().Load(false, nullptr);
    ASSERT_TRUE(SignInAndOpen());
    // Sign-in and open have already succeeded, so the login type alone decides that no file
    // appears; the same call with Google then writes one.
    for (LoginType type : {LoginType::None, LoginType::Guest}) {
        S().SetLoginType(type);
        S().SaveGoogleService();
        h.Step(3);
        EXPECT_FALSE(FileSystem::Exists(CloudFile()));
    }
    S().SetLoginType(LoginType::Google);
    S().SaveGoogleService();
    h.Step(3);
    ASSERT_TRUE(FileSystem::Exists(CloudFile()));
    EXPECT_TRUE(ReadBlob(*FileSystem::ReadAllText(CloudFile()))->SameAs(*S().Data()));
}

TEST_F(CloudMerge, AWriteThatWaitsForTheOpenCarriesTheRecordOfThatMoment) {
    S().Load(false, nullptr);
    S().SetLoginType(LoginType::Google);
    bool signedIn = false;
    // Signs in without opening the saved game, so the first push below has to open it before it
    // can write.
    GPGSMgr::Instance().Initialized([&](bool ok) { signedIn = ok; });
    h.Step(2);
    ASSERT_TRUE(signedIn);
    ASSERT_FALSE(GPGSMgr::Instance().IsOpened());

    S().SetCoin(10);
    S().SaveGoogleService();  // opens first
    // The record is turned into bytes when the open answers, not when the push is asked for, so
    // the slot gets 11 and not 10.
    S().SetCoin(11);          // before the open answers
    h.Step(4);
    ASSERT_TRUE(GPGSMgr::Instance().IsOpened());
    EXPECT_EQ(ReadBlob(*FileSystem::ReadAllText(CloudFile()))->coin, 11);

    // A closed handle is opened again before writing.
    cloud.savedGames->CloseOpenGames();
    S().SetCoin(12);
    S().SaveGoogleService();
    h.Step(4);
    EXPECT_EQ(ReadBlob(*FileSystem::ReadAllText(CloudFile()))->coin, 12);

    // A failed open writes nothing.
    cloud.savedGames->CloseOpenGames();
    cloud.settings->failOpen = true;
    S().SetCoin(13);
    S().SaveGoogleService();
    h.Step(4);
    // The slot still holds 12 from the push before, so the 13 coins never reached it.
    EXPECT_EQ(ReadBlob(*FileSystem::ReadAllText(CloudFile()))->coin, 12);
}

TEST_F(CloudMerge, ANewProcessReadsWhatThePreviousOneWrote) {
    S().Load(false, nullptr);
    S().SetCompleteData(0, true);
    S().SetCompleteData(1, true);
    auto level = std::make_shared<LevelData>();
    level->completed = true;
    level->rightAnswerCountDatas.assign(11, {3, 4});
    S().SetLevelData(0, level);
    S().SetCoin(1234);
    S().SetPlayedCommonSenseTest(true);
    S().SetLoginType(LoginType::Google);
    S().SetProgressData(2, std::make_shared<ProgressData>(ProgressData{{"가로"}}));
    S().Save();
    S().SaveProgressData();
    ASSERT_TRUE(SignInAndOpen());
    S().SaveGoogleService();
    h.Step(3);
    // Copied by value, to have the expected record at hand after the restart.
    SaveData written = *S().Data();

    // A new phone of the same player: no local files, the cloud copy comes in.
    Restart();
    // Restart leaves the files on disk, so both are removed to stand for a phone that has none.
    std::filesystem::remove(SaveFile());
    std::filesystem::remove(ProgressFile());
    EXPECT_EQ(LoadAndMerge(), std::vector<bool>{true});
    EXPECT_TRUE(S().Data()->SameAs(written));
    // The merged record has to be on disk too, so that the next start finds it without the cloud.
    auto local = ReadEnvelopeText(FileSystem::ReadAllText(SaveFile()).value_or(""));
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->SameAs(written));
    std::shared_ptr<ProgressData> p;
    EXPECT_FALSE(S().TryGetProgressData(2, p));  // progress never goes to the cloud
}
}  // namespace
}  // namespace PersistenceTesting

// The support tool, run as a program, on files the game wrote and for files the game reads.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PersistenceFixture.h"
#include "persistence/EncryptUtils.h"

namespace PersistenceTesting {
namespace {
using Engine::FileSystem;

// Runs the savetool program through the shell and checks it against the game in both directions:
// the game saves and the tool decodes, or the tool encodes and the game loads. Both sides meet in
// the data folder of the SaveTool fixture. Tool returns the exit code and the printed text as a
// ToolRun, with -1 as the code when the command could not be started or did not exit normally.
struct ToolRun {
    int exitCode;
    std::string out;
};

// Uses the build folder named by GV_BUILD_DIR, or the current folder when the variable is not set.
std::string ToolPath() {
    const char* build = std::getenv("GV_BUILD_DIR");
    return std::string(build ? build : ".") + "/tools/savetool/savetool";
}

// The arguments reach the shell unquoted, so paths passed here must not contain spaces or shell
// characters. Error output is merged into out, which lets the tests look for messages there. The
// output is read to its end before pclose, so the program cannot block on a full pipe.
ToolRun Tool(const std::string& args) {
    std::string command = ToolPath() + " " + args + " 2>&1";
    ToolRun r{-1, ""};
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class SaveTool : public PersistenceTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing program is
    // reported by its path and not as a series of wrong outputs.
    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(ToolPath())) << "savetool is not built at " << ToolPath(); }
    std::string In(const std::string& name) const { return h.DataDir() + "/" + name; }
    void WriteJson(const std::string& name, const std::string& json) { FileSystem::WriteAllText(In(name), json); }
};

TEST_F(SaveTool, DecodesWhatTheGameWrote) {
    SaveMgr& s = SaveMgr::Instance();
    s.Load(false, nullptr);
    s.SetCompleteData(1, true);
    s.SetProgressData(4, std::make_shared<ProgressData>(ProgressData{{"가로세로"}}));
    s.SetLoginType(SaveData::LoginType::Google);
    s.Save();
    s.SaveProgressData();

    ToolRun save = Tool("decode " + SaveFile());
    EXPECT_EQ(save.exitCode, 0);
    EXPECT_EQ(save.out, R"({"completeDatas":[false,true],"levelDatas":[],"coin":200,"playedCommonSenseTest":false,"loginType":2})"
                        "\n");
    ToolRun progress = Tool("decode " + ProgressFile());
    EXPECT_EQ(progress.out, "{\"4\":{\"matchedWords\":[\"가로세로\"]}}\n");

    // The saved game must be open before SaveGoogleService can write the cloud file.
    ASSERT_TRUE(SignInAndOpen());
    s.SaveGoogleService();
    h.Step(3);
    ToolRun blob = Tool("decode " + CloudFile());
    EXPECT_EQ(blob.exitCode, 0);
    // The cloud file decodes to the same text as save.dat without an extra option; encode, in
    // contrast, is given --blob to produce that form.
    EXPECT_EQ(blob.out, save.out);
    EXPECT_NE(Tool("decode " + CloudFile() + " --pretty").out.find("\n  \"coin\": 200,\n"), std::string::npos);
}

TEST_F(SaveTool, EncodesFilesTheGameReads) {
    // Members out of order, missing and unknown: the tool has to bring all this into the game's
    // form, with defaults for what is missing and without the unknown member.
    WriteJson("save.json", "{\n  \"coin\": 4321,\n  \"completeDatas\": [true, true],\n  \"unknown\": 1\n}\n");
    WriteJson("progress.json", R"({"7":{"matchedWords":["낱말"]}})");
    ASSERT_EQ(Tool("encode " + In("save.json") + " " + SaveFile()).exitCode, 0);
    ASSERT_EQ(Tool("encode " + In("progress.json") + " " + ProgressFile()).exitCode, 0);
    // Written in the game's own compact form.
    EXPECT_EQ(Quillhaven::EncryptUtils::Decrypt(*FileSystem::ReadAllText(SaveFile())),
              R"({"completeDatas":[true,true],"levelDatas":[],"coin":4321,"playedCommonSenseTest":false,"loginType":0})");

    SaveMgr& s = SaveMgr::Instance();
    s.Load(false, nullptr);
    EXPECT_EQ(s.GetCoin(), 4321);
    EXPECT_EQ(s.Data()->LastUnlockPackIndex(), 2);
    std::shared_ptr<ProgressData> p;
    ASSERT_TRUE(s.TryGetProgressData(7, p));
    EXPECT_EQ(p->matchedWords, std::vector<std::string>{"낱말"});
    // An empty log shows that the game found no unknown or missing members, so the tool wrote a
    // complete record.
    EXPECT_TRUE(h.LogLines().empty());

    // A cloud blob for the merge: a Google player with more coins wins it.
    WriteJson("cloud.json", R"({"completeDatas":[true,true],"coin":5000,"loginType":2})");
    // The tool writes straight into the cloud folder, so the folder is created first, and the blob
    // must be in place before the game opens it.
    std::filesystem::create_directories(cloud.settings->cloudDir);
    ASSERT_EQ(Tool("encode " + In("cloud.json") + " " + CloudFile() + " --blob").exitCode, 0);
    ASSERT_TRUE(SignInAndOpen());
    s.LoadGoogleGameService(nullptr);
    h.Step(3);
    EXPECT_EQ(s.GetCoin(), 5000);
}

TEST_F(SaveTool, RefusesWhatTheGameCouldNotRead) {
    WriteJson("bad-type.json", R"({"coin":"abc"})");
    WriteJson("broken.json", R"({"coin":)");
    WriteJson("not-a-save.dat", "hello there");
    // The same bad-type.json is called a save record for out.dat and a progress record for
    // progress.dat, so the name of the target decides which kind is expected.
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"encode " + In("bad-type.json") + " " + In("out.dat"), "is not a save record the game can read"},
        {"encode " + In("broken.json") + " " + In("out.dat"), "is not a save record the game can read"},
        {"encode " + In("bad-type.json") + " " + In("progress.dat"), "is not a progress record the game can read"},
        {"decode " + In("not-a-save.dat"), "is not an encrypted save"},
        {"decode " + In("missing.dat"), "cannot read"},
        {"decode", "usage:"},
    };
    for (const auto& c : cases) {
        ToolRun r = Tool(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << " -> " << r.out;
    }
    // Input is checked before anything is written, so a refused encode leaves no output file.
    EXPECT_FALSE(FileSystem::Exists(In("out.dat")));

    // An envelope made with another key, or damaged, is named as such.
    std::string cut = Quillhaven::EncryptUtils::Encrypt(R"({"coin":1})");
    // Four characters are one Base64 group, so the text still decodes as Base64 and the failure
    // belongs to decryption.
    FileSystem::WriteAllText(In("cut.dat"), cut.substr(0, cut.size() - 4));
    ToolRun r = Tool("decode " + In("cut.dat"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("cannot be decrypted"), std::string::npos) << r.out;
}

// The copies the game keeps of files it could not read are what a supporter opens with the tool.
TEST_F(SaveTool, ReadsTheCopiesTheGameKept) {
    const std::string plain =
        R"({"completeDatas":[true],"levelDatas":[],"coin":4321,"playedCommonSenseTest":false,"loginType":1})";
    const std::string garbled = R"({"bompleteDatas":[true],"coin":4321})";
    // The first content is plain JSON, which the game rejects but decode accepts; the second is
    // encrypted and loads in part.
    for (const std::string& content : {plain, Quillhaven::EncryptUtils::Encrypt(garbled)}) {
        Restart();
        // Leaves no copy from the round before, so the one found after Save is from this round.
        for (const auto& e : std::filesystem::directory_iterator(h.DataDir()))
            if (e.path().filename().string().rfind("save.dat.unreadable-", 0) == 0) std::filesystem::remove(e.path());
        FileSystem::WriteAllText(SaveFile(), content);
        SaveMgr::Instance().Load(false, nullptr);
        // Load alone copies nothing; the copy appears when Save is about to replace the file.
        SaveMgr::Instance().Save();
        std::string copy;
        for (const auto& e : std::filesystem::directory_iterator(h.DataDir()))
            if (e.path().filename().string().rfind("save.dat.unreadable-", 0) == 0) copy = e.path().string();
        ASSERT_FALSE(copy.empty());
        ToolRun r = Tool("decode " + copy);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // Decode shows the text as it was stored, with the garbled name and without added
        // defaults, so a supporter sees what the file really held.
        EXPECT_NE(r.out.find(content == plain ? plain : garbled), std::string::npos) << r.out;
    }
}
}  // namespace
}  // namespace PersistenceTesting

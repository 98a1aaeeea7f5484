// The word-matching quiz in the real program: the ability test from the title and the level test
// from stage selection, answered right through scripts. A script cannot look before it taps, so
// each quiz is played twice with the same seed (script runs draw from a fixed seed): the first
// run answers anything and reads the questions and the letter buttons through `dump`, the second
// spells every answer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Player.h"

using Gridverse::E2E::BuildDir;
using Gridverse::E2E::Slurp;

namespace fs = std::filesystem;

namespace {

const std::string PLAY = "Main/Screens/Word Matching Play Canvas/";
const std::string RESULT = "Main/Screens/Common Sense Result/";
const std::string WORD_POPUP = "Main/Popups/Word Data Popup/Window/";
constexpr int QUESTIONS = 20;
constexpr int BUTTONS = 12;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// UTF-8 text split into its characters (each Hangul syllable is one).
std::vector<std::string> Characters(const std::string& s) { return Gridverse::E2E::Syllables(s); }

// Appended piece by piece: "'" + std::string trips a false -Wrestrict in GCC 12.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}

std::string ButtonPath(int i) {
    return PLAY + "Letter Buttons/Slot " + std::to_string(i) + "/Letter Button " + std::to_string(i);
}

class Quiz : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("gv-quiz-e2e-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ASSERT_TRUE(fs::exists(BuildDir() + "/gridverse")) << "build the gridverse program first";
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
    }

    // One run of the program on a fresh copy of the data folder; the status and standard output.
    int Run(const std::string& script, std::string& out, const fs::path& data) {
        fs::path s = dir / "script.txt";
        std::ofstream(s) << script;
        // No interstitial: an ad loads in real seconds, which a fixed-step run cannot time.
        std::string cmd = "GV_ADS_NOT_READY=1 SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy '" +
                          BuildDir() + "/gridverse' --data-dir '" + data.string() +
                          "' --content-url http://127.0.0.1:9 --script '" + s.string() + "' >'" + (dir / "out.txt").string() +
                          "' 2>'" + (dir / "err.txt").string() + "'";
        int status = std::system(cmd.c_str());
        out = Slurp(dir / "out.txt");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ADD_FAILURE() << "script failed:\n" << Slurp(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path FreshData(const std::string& name, const fs::path& from) {
        fs::path d = dir / name;
        fs::remove_all(d);
        fs::create_directories(d);
        if (!from.empty()) fs::copy(from, d, fs::copy_options::recursive);
        return d;
    }

    // The questions in asking order and each question's twelve button letters, from a run that
    // dumps at every question and once on the result screen.
    struct Reading {
        std::vector<std::string> words;
        std::vector<std::vector<std::string>> buttons;
    };
    static Reading Read(const std::string& out) {
        Reading r;
        const std::string buttonPrefix = "control: " + PLAY + "Letter Buttons/Slot ";
        const std::string rowPrefix = "text: " + RESULT + "Answer Items/View/Content/Answer Item ";
        std::map<int, std::string> rows;
        for (const std::string& line : Lines(out)) {
            auto bar = line.find(" | ");
            if (line.rfind("screen: ", 0) == 0) {
                r.buttons.emplace_back(BUTTONS);
            } else if (!r.buttons.empty() && line.rfind(buttonPrefix, 0) == 0 && bar != std::string::npos) {
                int slot = std::stoi(line.substr(buttonPrefix.size()));
                if (slot >= 0 && slot < BUTTONS) r.buttons.back()[static_cast<std::size_t>(slot)] = line.substr(bar + 3);
            } else if (line.rfind(rowPrefix, 0) == 0 && bar != std::string::npos &&
                       line.find("/Box/Word/Text | ") != std::string::npos) {
                rows[std::stoi(line.substr(rowPrefix.size()))] = line.substr(bar + 3);
            }
        }
        for (auto& [index, word] : rows) r.words.push_back(word);
        return r;
    }

    // Dumps, then fills the board from the buttons in order (almost surely wrong), then lets the
    // X and the correct word play.
    static std::string ReadingRun(int questions) {
        std::string s;
        for (int q = 0; q < questions; ++q) {
            s += "dump\n";
            for (int i = 0; i < BUTTONS; ++i) s += "tap " + ButtonPath(i) + "\n";
            s += "wait 3\n";
        }
        s += "wait 3\ndump\n";
        return s;
    }
    // Spells each word with the buttons that show its letters.
    static std::string AnsweringRun(const Reading& r) {
        std::string s;
        for (std::size_t q = 0; q < r.words.size(); ++q) {
            std::vector<bool> used(BUTTONS, false);
            for (const std::string& letter : Characters(r.words[q])) {
                int at = -1;
                for (int i = 0; i < BUTTONS && at < 0; ++i)
                    if (!used[static_cast<std::size_t>(i)] && r.buttons[q][static_cast<std::size_t>(i)] == letter) at = i;
                EXPECT_GE(at, 0) << "no button for " << letter << " of " << r.words[q];
                if (at < 0) return s;
                used[static_cast<std::size_t>(at)] = true;
                s += "tap " + ButtonPath(at) + "\n";
            }
            s += "wait 1.2\n";
        }
        return s;
    }

    static int QuestionCount(const std::string& out) {
        const std::string key = "text: " + PLAY + "Header/Progress/Text | 1/";
        auto at = out.find(key);
        return at == std::string::npos ? 0 : std::stoi(out.substr(at + key.size()));
    }

    fs::path dir;
};

const char* TO_ABILITY_TEST =
    "wait 3\n"
    "tap Main/Popups/Login Popup/Window/guestLoginButton\n"
    "wait 4\n"
    "tap Main/Screens/Title Screen/wordMatchingGameButton\n"
    "wait 1\n"
    "expect popup Message\n"
    "tap Main/Popups/Message Popup/Window/continueButton\n"
    "wait 4\n"
    "expect screen WordMatchingPlay\n";

TEST_F(Quiz, AbilityTestAnsweredRightPaysTwoCoinsAnAnswerAndPagesThroughEveryWord) {
    std::string out;
    Run(std::string(TO_ABILITY_TEST) + ReadingRun(QUESTIONS) + "quit\n", out, FreshData("read", {}));
    Reading r = Read(out);
    ASSERT_EQ(r.words.size(), static_cast<std::size_t>(QUESTIONS)) << out;
    ASSERT_GE(r.buttons.size(), static_cast<std::size_t>(QUESTIONS));

    std::string last = r.words.back();
    std::string script = std::string(TO_ABILITY_TEST) + AnsweringRun(r) +
                         "wait 1\n"
                         "expect screen CommonSenseResult\n"
                         "expect text " +
                         RESULT +
                         "Reward/Amount 40\n"
                         "expect coins 240\n"
                         "wait 3\n"
                         "tap " +
                         RESULT +
                         "Answer Items/View/Content/Answer Item 1/Box/Plus Button\n"
                         "wait 1\n"
                         "expect popup WordData\n"
                         "expect text " +
                         WORD_POPUP + "Word " + r.words.front() + "\n";
    for (int i = 1; i < QUESTIONS; ++i) script += "tap " + WORD_POPUP + "Next Button\n";
    script += "expect text " + WORD_POPUP + "Word " + last +
              "\n"
              "dump\n"
              "tap " +
              WORD_POPUP +
              "Close Button\n"
              "wait 1\n"
              "expect nopopup\n"
              "tap " +
              RESULT +
              "Close Button\n"
              "wait 1\n"
              "expect screen Title\n"
              "expect coins 240\n"
              "quit\n";
    ASSERT_EQ(Run(script, out, FreshData("answer", {})), 0) << out;
    // On the last page the next arrow takes no taps.
    EXPECT_EQ(out.find("control: " + WORD_POPUP + "Next Button"), std::string::npos);
    EXPECT_NE(out.find("control: " + WORD_POPUP + "Prev Button"), std::string::npos);
}

const char* TO_LEVEL_TEST =
    "wait 4\n"
    "tap Main/Screens/Title Screen/gameStartButton\n"
    "wait 2\n"
    "tap Main/Screens/Stage Select Screen/Page/Level Card/Badge Area/badgeButton\n"
    "wait 1\n"
    "expect popup Message\n"
    "tap Main/Popups/Message Popup/Window/continueButton\n"
    "wait 4\n"
    "expect screen WordMatchingPlay\n";

const char* NEXT_LEVEL_FIRST_STAGE =
    "tap Main/Screens/Stage Select Screen/Page/Pager/nextButton\n"
    "wait 1\n"
    "tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0\n"
    "wait 1\n";

TEST_F(Quiz, LevelTestFromStageSelectionUnlocksTheNextLevel) {
    // A guest who has solved the eight stages of level 1.
    fs::path seed = dir / "seed";
    fs::create_directories(seed);
    std::ofstream(dir / "save.json")
        << R"({"completeDatas":[true,true,true,true,true,true,true,true],"levelDatas":[],"coin":200,)"
           R"("playedCommonSenseTest":false,"loginType":1})";
    std::string tool = Cat({"'", BuildDir(), "/tools/savetool/savetool' encode '", (dir / "save.json").string(), "' '",
                            (seed / "save.dat").string(), "' >/dev/null"});
    ASSERT_EQ(std::system(tool.c_str()), 0);

    std::string out;
    // Level 2 is locked: its first stage does not open.
    Run(std::string("wait 4\ntap Main/Screens/Title Screen/gameStartButton\nwait 2\n") + NEXT_LEVEL_FIRST_STAGE +
            "expect screen StageSelect\nquit\n",
        out, FreshData("locked", seed));

    Run(std::string(TO_LEVEL_TEST) + "dump\nquit\n", out, FreshData("count", seed));
    int questions = QuestionCount(out);
    ASSERT_GT(questions, 0) << out;
    Run(std::string(TO_LEVEL_TEST) + ReadingRun(questions) + "quit\n", out, FreshData("read", seed));
    Reading r = Read(out);
    ASSERT_EQ(r.words.size(), static_cast<std::size_t>(questions)) << out;

    std::string script = std::string(TO_LEVEL_TEST) + AnsweringRun(r) +
                         "wait 1\n"
                         "expect screen CommonSenseResult\n"
                         "expect text " +
                         RESULT +
                         "Reward/Amount 20\n"
                         "expect coins 220\n"
                         "wait 3\n"
                         "expect text " +
                         RESULT +
                         "Summary/Badge/Level 1\n"
                         "tap " +
                         RESULT +
                         "Close Button\n"
                         "wait 1\n"
                         "expect screen StageSelect\n" +
                         NEXT_LEVEL_FIRST_STAGE + "expect screen Play\nquit\n";
    fs::path data = FreshData("answer", seed);
    ASSERT_EQ(Run(script, out, data), 0) << out;
    std::string decoded;
    std::string decode = Cat({"'", BuildDir(), "/tools/savetool/savetool' decode '", (data / "save.dat").string(), "' >'",
                              (dir / "decoded.json").string(), "'"});
    ASSERT_EQ(std::system(decode.c_str()), 0);
    EXPECT_NE(Slurp(dir / "decoded.json").find(R"("levelDatas":[{"completed":true)"), std::string::npos)
        << Slurp(dir / "decoded.json");
}

}  // namespace

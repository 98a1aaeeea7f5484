// The word-matching quiz in the real program: the ability test from the title and the level test
// from stage selection, answered right by a player who reads each question's meaning from the
// screen (the words from the map files), as the journeys do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Player.h"

using Gridverse::E2E::BuildDir;
using Gridverse::E2E::Player;
using Gridverse::E2E::Slurp;

namespace fs = std::filesystem;

namespace {

// The trailing slash matters: element names are appended directly to make full paths, here and in
// WORD_POPUP.
const std::string RESULT = "Main/Screens/Common Sense Result/";
const std::string WORD_POPUP = "Main/Popups/Word Data Popup/Window/";
// Holds for the ability test only; the level test takes its count from the progress text on
// screen.
constexpr int QUESTIONS = 20;

// Appended piece by piece: "'" + std::string trips a false -Wrestrict in GCC 12.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}

// Each test gets its own folder under the temp directory. Saves, seeds and decoded files all go
// there, so a test never touches a real player's data.
class Quiz : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests apart when several run at once.
        dir = fs::temp_directory_path() /
              ("gv-quiz-e2e-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A failed test leaves its folder behind, and a process id can come round again, so old
        // contents are cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // A fatal failure here makes gtest skip the test body, though TearDown still runs.
        ASSERT_TRUE(fs::exists(BuildDir() + "/gridverse")) << "build the gridverse program first";
        // No interstitial: an ad loads in real seconds, which a fixed-step run cannot time.
        setenv("GV_ADS_NOT_READY", "1", 1);
    }
    void TearDown() override {
        // The variable belongs to the whole test process and would otherwise carry over into tests
        // that run later.
        unsetenv("GV_ADS_NOT_READY");
        std::error_code ec;
        // The folder of a failed test stays for inspection. With the error code overload, a
        // removal that fails does not throw out of TearDown.
        if (!HasFailure()) fs::remove_all(dir, ec);
    }

    // Gives a run its own data folder. An empty `from` means a player with no save; otherwise the
    // contents of `from` are copied in, so several runs can start from one seed without changing
    // it.
    fs::path FreshData(const std::string& name, const fs::path& from) {
        fs::path d = dir / name;
        fs::remove_all(d);
        fs::create_directories(d);
        if (!from.empty()) fs::copy(from, d, fs::copy_options::recursive);
        return d;
    }
    // The game on that data folder, with no content server to reach.
    static std::vector<std::string> Offline() { return {"--content-url", "http://127.0.0.1:9"}; }

    // The number of questions, from the progress text ("1/20") of the first question's dump.
    static int QuestionCount(const std::vector<std::string>& dump) {
        std::string progress = Player::TextAt(dump, "Header/Progress/Text");
        auto slash = progress.find('/');
        // For "1/20" the slash is at index 1 and atoi reads "20", giving 20. A missing text or
        // slash gives 0, which the callers' assertions reject.
        return slash == std::string::npos ? 0 : std::atoi(progress.c_str() + slash + 1);
    }
    // The asked words in asking order, from the result screen's answer list.
    static std::vector<std::string> AnsweredWords(const std::vector<std::string>& dump) {
        // Ends just before the row number, so stoi on the rest of the line reads the number and
        // stops at the next slash.
        const std::string rowPrefix = "text: " + RESULT + "Answer Items/View/Content/Answer Item ";
        // Keyed by number rather than by path text, so row 10 comes after row 9 and not after row
        // 1.
        std::map<int, std::string> rows;
        for (const std::string& line : dump) {
            auto bar = line.find(" | ");
            // A row may show other texts too; only its word box counts.
            if (line.rfind(rowPrefix, 0) == 0 && bar != std::string::npos && line.find("/Box/Word/Text | ") != std::string::npos)
                rows[std::stoi(line.substr(rowPrefix.size()))] = line.substr(bar + 3);
        }
        std::vector<std::string> words;
        for (auto& [index, word] : rows) words.push_back(word);
        return words;
    }

    fs::path dir;
};

// Starts from a folder with no save, so the guest login comes first. Every line ends in a newline
// because the game reads the script line by line.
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

// The guest starts with 200 coins; 20 right answers at 2 coins each pay 40, hence the 240 expected
// on the result screen and again on the title.
TEST_F(Quiz, AbilityTestAnsweredRightPaysTwoCoinsAnAnswerAndPagesThroughEveryWord) {
    Player p(FreshData("answer", {}), Offline());
    ASSERT_TRUE(p.Do(TO_ABILITY_TEST));
    // The count must be read now, since SolveQuiz plays on until the quiz screen is gone.
    ASSERT_EQ(QuestionCount(p.Dump()), QUESTIONS);
    ASSERT_EQ(p.SolveQuiz(0), QUESTIONS);
    ASSERT_TRUE(
        p.Do("expect screen CommonSenseResult\n"
             "expect text " +
             RESULT +
             "Reward/Amount 40\n"
             "expect coins 240\n"
             "wait 3"));
    std::vector<std::string> words = AnsweredWords(p.Dump());
    // Also guards the front() and back() calls below against an empty list.
    ASSERT_EQ(words.size(), static_cast<std::size_t>(QUESTIONS));

    std::string pages = "tap " + RESULT +
                        "Answer Items/View/Content/Answer Item 1/Box/Plus Button\n"
                        "wait 1\n"
                        "expect popup WordData\n"
                        "expect text " +
                        WORD_POPUP + "Word " + words.front() + "\n";
    // The popup opens on word 1, so 19 taps reach word 20.
    for (int i = 1; i < QUESTIONS; ++i) pages += "tap " + WORD_POPUP + "Next Button\n";
    pages += "expect text " + WORD_POPUP + "Word " + words.back();
    ASSERT_TRUE(p.Do(pages));
    // On the last page the next arrow takes no taps.
    std::vector<std::string> lastPage = p.Dump();
    EXPECT_FALSE(Player::HasControl(lastPage, WORD_POPUP + "Next Button"));
    // Finding the previous arrow also shows that the popup is in the dump, so the missing next
    // arrow is not just an empty reading.
    EXPECT_TRUE(Player::HasControl(lastPage, WORD_POPUP + "Prev Button"));
    ASSERT_TRUE(p.Do("tap " + WORD_POPUP +
                     "Close Button\n"
                     "wait 1\n"
                     "expect nopopup\n"
                     "tap " +
                     RESULT +
                     "Close Button\n"
                     "wait 1\n"
                     "expect screen Title\n"
                     "expect coins 240"));
    EXPECT_EQ(p.game.Finish(), 0);
}

// No login step here: the seeded save already carries a login type.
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

// Run twice, before and after the level test. Only the screen expected afterwards differs:
// StageSelect while locked, Play once unlocked.
const char* NEXT_LEVEL_FIRST_STAGE =
    "tap Main/Screens/Stage Select Screen/Page/Pager/nextButton\n"
    "wait 1\n"
    "tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0\n"
    "wait 1\n";

TEST_F(Quiz, LevelTestFromStageSelectionUnlocksTheNextLevel) {
    // A guest who has solved the eight stages of level 1.
    fs::path seed = dir / "seed";
    fs::create_directories(seed);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool reads it.
    std::ofstream(dir / "save.json")
        << R"({"completeDatas":[true,true,true,true,true,true,true,true],"levelDatas":[],"coin":200,)"
           R"("playedCommonSenseTest":false,"loginType":1})";
    std::string tool = Cat({"'", BuildDir(), "/tools/savetool/savetool' encode '", (dir / "save.json").string(), "' '",
                            (seed / "save.dat").string(), "' >/dev/null"});
    ASSERT_EQ(std::system(tool.c_str()), 0);

    {
        // Level 2 is locked: its first stage does not open.
        Player p(FreshData("locked", seed), Offline());
        ASSERT_TRUE(p.Do(std::string("wait 4\ntap Main/Screens/Title Screen/gameStartButton\nwait 2\n") + NEXT_LEVEL_FIRST_STAGE +
                         "expect screen StageSelect"));
        EXPECT_EQ(p.game.Finish(), 0);
    }

    // A second copy of the seed, so nothing the locked run saved can affect this one.
    fs::path data = FreshData("answer", seed);
    Player p(data, Offline());
    ASSERT_TRUE(p.Do(TO_LEVEL_TEST));
    int questions = QuestionCount(p.Dump());
    ASSERT_GT(questions, 0);
    ASSERT_EQ(p.SolveQuiz(0), questions);
    // The reward here is 20 in total, taking the seeded 200 coins to 220.
    ASSERT_TRUE(p.Do(std::string("expect screen CommonSenseResult\n"
                                 "expect text ") +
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
                     NEXT_LEVEL_FIRST_STAGE + "expect screen Play"));
    // The game has to end before its save file is decoded.
    ASSERT_EQ(p.game.Finish(), 0);
    std::string decode = Cat({"'", BuildDir(), "/tools/savetool/savetool' decode '", (data / "save.dat").string(), "' >'",
                              (dir / "decoded.json").string(), "'"});
    ASSERT_EQ(std::system(decode.c_str()), 0);
    // The seed's levelDatas was empty, so a completed first entry can only come from this run.
    EXPECT_NE(Slurp(dir / "decoded.json").find(R"("levelDatas":[{"completed":true)"), std::string::npos)
        << Slurp(dir / "decoded.json");
}

}  // namespace

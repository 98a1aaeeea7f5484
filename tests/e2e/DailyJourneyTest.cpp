// The daily word and the statistics in the real program, against the real content server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "E2ESupport.h"

namespace fs = std::filesystem;
using namespace Gridverse::E2E;

namespace {

// Plays the daily word from a first guest login to the statistics screen, against a content server
// that each test starts for itself. The fixture gives every test an empty folder; Play writes a
// script there, runs the game to its end and hands back its exit status and output, so a failed
// expectation in a script shows up as a nonzero code. The date comes from the server's reply, not
// from this machine's clock. Runs within one test share a data folder, which is how the second run
// meets the coins and the reward left by the first.
const char* FIXED = "Thu, 31 Dec 2026 15:30:00 GMT";  // 1 January 2027 in Korea

class DailyJourney : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running side by side, and the counter separates
        // the tests within one process.
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() / ("gv-e2e-daily-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // An earlier process with the same id may have left a folder behind, and its save would
        // make the player no longer new.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw, so a failed cleanup cannot fail the test.
        fs::remove_all(dir, ec);
    }
    // The name gives each run its own script file, while "data" stays the same for all runs of a
    // test. RunGame puts its output files beside that folder, inside dir, so dir must exist first.
    GameRun Play(const ContentServer& server, const std::string& name, const std::string& lines) {
        fs::path script = dir / (name + ".txt");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game starts.
        std::ofstream(script) << lines;
        return RunGame(dir / "data", {"--content-url", server.Url(), "--script", script.string()});
    }
    fs::path dir;
};

TEST_F(DailyJourney, TitleOpensTheDailyWordWhoseRevealPaysOnceThenStatisticsAndBack) {
    ContentServer server({"--fixed-date", FIXED});
    ASSERT_FALSE(server.Url().empty());
    // The shipped file of the fixed day: its first line is the word.
    std::string word = Slurp(ContentDir() + "/daily/crossword/20270101.txt");
    // Without a newline, find gives npos and the whole text is kept.
    word = word.substr(0, word.find('\n'));
    ASSERT_FALSE(word.empty());
    const std::string popup = "Main/Popups/DailyCommonSense/Window/";
    // The reveal pays 20 coins, from 200 to 220. On the second opening the word is shown without
    // another tap on the question mark, which proves that the reveal was remembered.
    GameRun first = Play(server, "first",
                         "expect popup Login\n"
                         "tap Main/Popups/Login Popup/Window/guestLoginButton\n"
                         "expect screen Title\n"
                         "expect popup DailyCommonSense\n"
                         "wait 0.6\n"
                         "expect text " +
                             popup +
                             "dateText 2027/01/01\n"
                             "expect coins 200\n"
                             "tap " +
                             popup +
                             "WordCard/questionMarkObject\n"
                             "wait 1.5\n"
                             "expect coins 220\n"
                             "expect text " +
                             popup + "WordCard/wordText " + word +
                             "\n"
                             "tap " +
                             popup +
                             "closeButton\n"
                             "expect nopopup\n"
                             "wait 0.3\n"
                             "tap Main/Screens/Title Screen/dailyCommonsenseButton\n"
                             "expect popup DailyCommonSense\n"
                             "wait 0.6\n"
                             "expect text " +
                             popup + "WordCard/wordText " + word +
                             "\n"
                             "tap " +
                             popup +
                             "closeButton\n"
                             "expect nopopup\n"
                             "wait 0.3\n"
                             "tap Main/Screens/Title Screen/statisticsButton\n"
                             "expect screen Statistics\n"
                             "wait 0.5\n"
                             "expect text Main/Screens/Statistics/treeRT/topText 1~1 레벨 테스트의 통계 자료입니다.\n"
                             "tap Main/Screens/Statistics/howto/Card/closeButton\n"
                             "key back\n"
                             "expect screen Title\n"
                             "quit\n");
    // Fatal, because the second run means something only with the save that a completed first run
    // leaves.
    ASSERT_EQ(first.code, 0) << first.err;
    std::string prefs = Slurp(dir / "data" / "playerprefs.json");
    // The quotes are part of the search, so the day has to be stored as a whole string and not as
    // part of a longer one.
    EXPECT_NE(prefs.find("\"20270101\""), std::string::npos) << prefs;

    // The same server day in a new run: the reward is taken, so the title opens nothing by itself.
    GameRun second = Play(server, "second",
                          "expect screen Title\n"
                          "wait 2\n"
                          "expect nopopup\n"
                          "expect coins 220\n"
                          "quit\n");
    EXPECT_EQ(second.code, 0) << second.err;
}

TEST_F(DailyJourney, AServerWithoutADateLetsTheGameStartAndTheDailyButtonTryAgain) {
    // The server runs and answers but sends no date, which is a different case from a server that
    // cannot be reached.
    ContentServer server({"--no-date"});
    ASSERT_FALSE(server.Url().empty());
    GameRun run = Play(server, "nodate",
                       "expect popup Login\n"
                       "tap Main/Popups/Login Popup/Window/guestLoginButton\n"
                       "expect screen Title\n"
                       "wait 1\n"
                       "expect nopopup\n"
                       "tap Main/Screens/Title Screen/dailyCommonsenseButton\n"
                       "expect popup InternetConnectionWarning\n"
                       "expect text Main/Popups/InternetConnectionWarning/Window/Message "
                       "오늘의 상식을 불러오지 못했습니다.\\n잠시 후 다시 시도해 주세요.\n"
                       "tap Main/Popups/InternetConnectionWarning/Window | 다시 시도\n"
                       "expect popup InternetConnectionWarning\n"
                       "quit\n");
    // The tap loads again; the server still gives no date, so the warning says so, and its retry
    // tries once more.
    EXPECT_EQ(run.code, 0) << run.err;
    // The same warning could come from another failure; the log ties it to the absent date.
    EXPECT_NE(run.err.find("no Date header"), std::string::npos) << run.err;
}

}  // namespace

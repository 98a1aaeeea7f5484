// Journeys through the whole game as players make them, on the real program and the real
// content server, from an empty data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Player.h"

namespace fs = std::filesystem;
using namespace Gridverse::E2E;

namespace {

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("gv-journey-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
    }
    fs::path root;
};

// A fixed server day, so the daily files exist whatever day the tests run.
const std::vector<std::string> SERVER_DAY = {"--fixed-date", "Fri, 25 Dec 2026 03:00:00 GMT"};

// From the clear screen: past the interstitial, on to the next stage (or back to stage
// selection after the level's last stage).
bool LeaveClearScreen(Player& p, bool next) {
    auto dump = p.Dump();
    if (Player::HasControl(dump, "Local Ad Overlay/Close") && !(p.Tap("Local Ad Overlay/Close") && p.Wait(1))) return false;
    return p.Tap(next ? "Main/Screens/Clear Screen/Card/nextStageButton" : "Main/Screens/Clear Screen/Card/exitButton");
}

TEST_F(Journey, NewPlayer) {
    ContentServer server(SERVER_DAY);
    Player p(root / "data", {"--content-url", server.Url()});
    // Login popup → guest → title, with the day's word opening by itself.
    ASSERT_TRUE(p.ExpectPopup("Login"));
    ASSERT_TRUE(p.CheckCoins());
    ASSERT_TRUE(p.TapLabel("Main/Popups/Login Popup", "게스트로 시작"));
    ASSERT_TRUE(p.ExpectScreen("Title"));
    ASSERT_TRUE(p.ExpectPopup("DailyCommonSense"));
    ASSERT_TRUE(p.Tap("Main/Popups/DailyCommonSense/Window/WordCard/questionMarkObject"));
    p.coins += 20;
    ASSERT_TRUE(p.Wait(2));
    ASSERT_TRUE(p.CheckCoins());
    ASSERT_TRUE(p.Tap("Main/Popups/DailyCommonSense/Window/closeButton"));
    ASSERT_TRUE(p.ExpectNoPopup());

    // The eight stages of level 1, a hint on the first, a wrong answer on the second; each first
    // clear pays 30.
    ASSERT_TRUE(p.TapLabel("Main/Screens/Title Screen", "게임 시작"));
    ASSERT_TRUE(p.ExpectScreen("StageSelect"));
    ASSERT_TRUE(p.Tap("Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0"));
    for (int stage = 0; stage < 8; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        ASSERT_TRUE(p.ExpectScreen("Play"));
        ASSERT_TRUE(p.SolveStage(stage, stage == 0, stage == 1));
        ASSERT_TRUE(p.ExpectScreen("Clear"));
        p.coins += 30;
        ASSERT_TRUE(p.Wait(3));
        ASSERT_TRUE(p.CheckCoins());
        ASSERT_TRUE(LeaveClearScreen(p, stage < 7));
    }
    ASSERT_TRUE(p.ExpectScreen("StageSelect"));
    for (auto& l : p.Dump()) std::printf("%s\n", l.c_str());
}

}  // namespace

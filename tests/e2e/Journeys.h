#pragma once
// The journeys' shared steps: the new player's whole first session (journey 1), used by the
// journey tests and by the kill run.
#include <string>
#include <vector>

#include "Player.h"

namespace Gridverse::E2E {

// A fixed server day, so the daily files exist whatever day the tests run.
inline const std::vector<std::string> SERVER_DAY = {"--fixed-date", "Fri, 25 Dec 2026 03:00:00 GMT"};

// From the clear screen: past the interstitial, on to the next stage (or back to stage
// selection after the level's last stage).
inline bool LeaveClearScreen(Player& p, bool next) {
    auto dump = p.Dump();
    if (Player::HasControl(dump, "Local Ad Overlay/Close") && !(p.Tap("Local Ad Overlay/Close") && p.Wait(1))) return false;
    return p.Tap(next ? "Main/Screens/Clear Screen/Card/nextStageButton" : "Main/Screens/Clear Screen/Card/exitButton");
}

// From the title through stage selection to stage 1, solved (with one hint if asked) up to its
// first clear's 30 coins on the counter.
inline void ClearStageOneFromTitle(Player& p, bool useHint) {
    ASSERT_TRUE(p.TapLabel("Main/Screens/Title Screen", "게임 시작"));
    ASSERT_TRUE(p.ExpectScreen("StageSelect"));
    ASSERT_TRUE(p.Tap("Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0"));
    ASSERT_TRUE(p.ExpectScreen("Play"));
    ASSERT_TRUE(p.Tap("Main/Screens/Play Screen/Guide/skipButton"));  // the first-stage guide
    ASSERT_TRUE(p.SolveStage(0, useHint, false));
    ASSERT_TRUE(p.ExpectScreen("Clear"));
    p.coins += 30;
    ASSERT_TRUE(p.Wait(3));
    ASSERT_TRUE(p.CheckCoins());
}

// Every reward and spend once, short: a guest takes the day's word (20), solves stage 1 with a
// hint (-5) for its first clear (30) and watches the shop's ad (30). The boundary kill run kills
// it at each file rename.
inline void RewardJourney(Player& p) {
    ASSERT_TRUE(p.ExpectPopup("Login"));
    ASSERT_TRUE(p.TapLabel("Main/Popups/Login Popup", "게스트로 시작"));
    ASSERT_TRUE(p.ExpectScreen("Title"));
    ASSERT_TRUE(p.ExpectPopup("DailyCommonSense"));
    ASSERT_TRUE(p.Tap("Main/Popups/DailyCommonSense/Window/WordCard/questionMarkObject"));
    p.coins += 20;
    ASSERT_TRUE(p.Wait(1.5));
    ASSERT_TRUE(p.Tap("Main/Popups/DailyCommonSense/Window/closeButton"));
    ASSERT_TRUE(p.ExpectNoPopup());
    ClearStageOneFromTitle(p, true);
    ASSERT_TRUE(LeaveClearScreen(p, false));
    ASSERT_TRUE(p.ExpectScreen("StageSelect"));
    ASSERT_TRUE(p.Tap("Main/Top/Top Bar/coinObject"));
    ASSERT_TRUE(p.ExpectPopup("Shop"));
    ASSERT_TRUE(p.Tap("Main/Popups/Shop Popup/Window/rewardButton"));
    ASSERT_TRUE(p.Wait(2.5));
    p.coins += 30;
    ASSERT_TRUE(p.CheckCoins());
    ASSERT_TRUE(p.Do("key escape"));
    ASSERT_TRUE(p.ExpectNoPopup());
}

// Journey 1: a new player from the login popup to a second ability test; the coin balance is
// checked at every step against the rules of the game. Leaves the balance in p.coins.
inline void NewPlayerJourney(Player& p) {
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
        ASSERT_TRUE(stage > 0 || p.Tap("Main/Screens/Play Screen/Guide/skipButton"));  // the first-stage guide
        ASSERT_TRUE(p.SolveStage(stage, stage == 0, stage == 1));
        ASSERT_TRUE(p.ExpectScreen("Clear"));
        p.coins += 30;
        ASSERT_TRUE(p.Wait(3));
        ASSERT_TRUE(p.CheckCoins());
        ASSERT_TRUE(LeaveClearScreen(p, stage < 7));
    }
    ASSERT_TRUE(p.ExpectScreen("StageSelect"));
    ASSERT_TRUE(p.Tap("Main/Screens/Stage Select Screen/Page/Level Card/Badge Area/badgeButton"));
    ASSERT_TRUE(p.ExpectScreen("WordMatchingPlay"));
    ASSERT_TRUE(p.ExpectPopup("Message"));
    ASSERT_TRUE(p.Tap("Main/Popups/Message Popup/Window/continueButton"));
    ASSERT_TRUE(p.Do("wait 3"));
    int right = p.SolveQuiz(2);
    ASSERT_EQ(right, 18);
    ASSERT_TRUE(p.ExpectScreen("CommonSenseResult"));
    p.coins += 20;  // the first pass of the level test
    ASSERT_TRUE(p.Wait(3));
    ASSERT_TRUE(p.CheckCoins());
    ASSERT_TRUE(p.Tap("Main/Screens/Common Sense Result/Close Button"));

    // Stage 9, the first of level 2, is open now.
    ASSERT_TRUE(p.ExpectScreen("StageSelect"));
    ASSERT_TRUE(p.Tap("Main/Screens/Stage Select Screen/Page/Pager/nextButton"));
    ASSERT_TRUE(p.Do("wait 1\nexpect text Main/Screens/Stage Select Screen/Page/Pager/pageText 2/20"));
    ASSERT_TRUE(p.Tap("Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0"));
    ASSERT_TRUE(p.ExpectScreen("Play"));
    ASSERT_TRUE(p.Do("key escape"));
    ASSERT_TRUE(p.ExpectPopup("PlayExit"));
    ASSERT_TRUE(p.Tap("Main/Popups/Play Exit Popup/Window/exitButton"));
    ASSERT_TRUE(p.ExpectScreen("StageSelect"));

    // Statistics show the passed level.
    ASSERT_TRUE(p.Tap("Main/Top/Top Bar/backButton"));
    ASSERT_TRUE(p.ExpectScreen("Title"));
    ASSERT_TRUE(p.TapLabel("Main/Screens/Title Screen", "통계"));
    ASSERT_TRUE(p.ExpectScreen("Statistics"));
    ASSERT_TRUE(p.Do("expect text Main/Screens/Statistics/treeRT/topText 1~5 레벨 테스트의 통계 자료입니다."));
    ASSERT_TRUE(p.Tap("Main/Screens/Statistics/howto/Card/closeButton"));  // shown by itself on the first visit
    ASSERT_TRUE(p.Tap("Main/Top/Top Bar/backButton"));
    ASSERT_TRUE(p.ExpectScreen("Title"));

    // Options: dark mode on, effects off.
    ASSERT_TRUE(p.Tap("Main/Top/Top Bar/optionButton"));
    ASSERT_TRUE(p.ExpectPopup("Option"));
    ASSERT_TRUE(p.Tap("Main/Popups/Option Popup/Window/Dark Mode Row/Control/darkModeToggleController"));
    ASSERT_TRUE(p.Tap("Main/Popups/Option Popup/Window/Efx Row/Control/efxToggleController"));
    ASSERT_TRUE(p.Do("wait 0.5\nkey escape"));
    ASSERT_TRUE(p.ExpectNoPopup());

    // Shop: a rewarded ad pays 30.
    ASSERT_TRUE(p.Tap("Main/Top/Top Bar/coinObject"));
    ASSERT_TRUE(p.ExpectPopup("Shop"));
    ASSERT_TRUE(p.Tap("Main/Popups/Shop Popup/Window/rewardButton"));
    ASSERT_TRUE(p.Wait(0.5));
    ASSERT_TRUE(Player::HasControl(p.Dump(), "Local Ad Overlay/Close")) << "the rewarded ad is not shown";
    ASSERT_TRUE(p.Wait(3));
    p.coins += 30;
    ASSERT_TRUE(p.CheckCoins());
    ASSERT_TRUE(p.Do("key escape"));
    ASSERT_TRUE(p.ExpectNoPopup());

    // The first ability test is free and pays 2 a right answer.
    ASSERT_TRUE(p.TapLabel("Main/Screens/Title Screen", "능력 테스트"));
    ASSERT_TRUE(p.ExpectScreen("WordMatchingPlay"));
    ASSERT_TRUE(p.ExpectPopup("Message"));
    ASSERT_TRUE(p.Tap("Main/Popups/Message Popup/Window/continueButton"));
    ASSERT_TRUE(p.Wait(3));
    right = p.SolveQuiz(3);
    ASSERT_EQ(right, 17);
    ASSERT_TRUE(p.ExpectScreen("CommonSenseResult"));
    p.coins += 2 * right;
    ASSERT_TRUE(p.Wait(3));
    ASSERT_TRUE(p.CheckCoins());
    ASSERT_TRUE(p.Tap("Main/Screens/Common Sense Result/Close Button"));
    ASSERT_TRUE(p.ExpectScreen("Title"));
    // The second asks for a rewarded ad first.
    ASSERT_TRUE(p.TapLabel("Main/Screens/Title Screen", "능력 테스트"));
    ASSERT_TRUE(p.Wait(0.3));
    auto asked = p.Dump();
    EXPECT_TRUE(Player::HasControl(asked, "Local Ad Overlay/Close")) << "no rewarded ad before the second ability test";
    EXPECT_EQ(InteractiveGame::Field(asked, "screen"), "Title");
}

}  // namespace Gridverse::E2E

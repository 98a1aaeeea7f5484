// Journeys through the whole game as players make them, on the real program and the real
// content server, from an empty data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Journeys.h"
#include "persistence/EncryptUtils.h"
#include "persistence/SaveData.h"
#include "persistence/SaveMgr.h"

namespace fs = std::filesystem;
using namespace Gridverse::E2E;
using namespace Quillhaven;
using namespace Quillhaven::Crossword::Save;

namespace {

// Plays whole sessions of the game through a Player and then checks both what the screen shows and
// what the files on disk hold. Each test gets its own folder under root, and sessions that must
// share progress are given the same data or cloud folder. A session ends with Finish before its
// save is read through ReadSave. The expected balance is carried by hand in p.coins, which
// CheckCoins compares with the game, so it has to be copied from one Player to the next. The
// folder is deleted after a pass and kept after a failure, so its files can be examined.
class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and the tests of one run out of each
        // other's folders.
        root = fs::temp_directory_path() /
               ("gv-journey-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder kept by an earlier failed run may have this very
        // name; the journeys need to start from nothing.
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
    }
    fs::path root;
};

// Decrypts and parses the save of one data folder. A throw becomes a non-fatal failure and a null
// result, so callers assert the pointer before they read through it.
std::shared_ptr<SaveData> ReadSave(const fs::path& data) {
    try {
        return SaveDataFromJson(EncryptUtils::Decrypt(Slurp(data / SaveMgr::SAVE_FILE_NAME)));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "save.dat: " << e.what();
        return nullptr;
    }
}

TEST_F(Journey, ANewPlayerPlaysEverythingThenComesBack) {
    // The environment is set before the first Player, because a process takes its environment over
    // when it is launched.
    setenv("GV_ADS_LOAD_SECONDS", "0", 1);
    setenv("GV_ADS_SHOW_SECONDS", "1", 1);
    ContentServer server(SERVER_DAY);
    int coins = 0;
    {
        SCOPED_TRACE("journey 1: a new player");
        Player p(root / "data", {"--content-url", server.Url()});
        NewPlayerJourney(p);
        // A failed ASSERT inside NewPlayerJourney returns only from that function, so the test has
        // to ask for it and stop by itself.
        if (HasFatalFailure()) return;
        EXPECT_EQ(p.game.Finish(), 0);
        // Copied out because p ends with this block. The journey itself adds 20 + 8 × 30 + 20 + 30
        // + 2 × 17 = 344 coins; what a hint costs is apart from that.
        coins = p.coins;
    }
    auto saved = ReadSave(root / "data");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coin, coins);
    // Stages count from 0 in the code: clearing 0 to 7 makes 8 the last one open, which players
    // see as stage 9.
    EXPECT_EQ(saved->LastUnlockPackIndex(), 8) << "stages 1-8 cleared";
    EXPECT_EQ(saved->GetUnlockLevel(), 1) << "level 1's test passed";
    // Only the presence of the key is checked, not its value. The quotes are part of the search,
    // so a longer key that contains this name does not match.
    EXPECT_NE(Slurp(root / "data" / "playerprefs.json").find("\"use_dark_mode\""), std::string::npos);
    {
        SCOPED_TRACE("journey 2: the same player restarts");
        Player p(root / "data", {"--content-url", server.Url()});
        p.coins = coins;
        // No login popup, and the day's word, already paid, does not open by itself.
        ASSERT_TRUE(p.ExpectScreen("Title"));
        // A popup that opens by itself needs time to do so; checked at once, its absence would
        // prove nothing.
        ASSERT_TRUE(p.Wait(1.5));
        ASSERT_TRUE(p.ExpectNoPopup());
        ASSERT_TRUE(p.CheckCoins());
        ASSERT_TRUE(p.Do("expect text Main/Screens/Title Screen/Badge/badgeLevelText 1"));
        // The daily word shows today's word at once and pays nothing again.
        ASSERT_TRUE(p.TapLabel("Main/Screens/Title Screen", "오늘의 상식"));
        ASSERT_TRUE(p.ExpectPopup("DailyCommonSense"));
        // This is the control journey 1 taps for the day's 20 coins, so its absence means there is
        // nothing left to claim.
        EXPECT_FALSE(Player::HasControl(p.Dump(), "questionMarkObject")) << "the reward is offered twice on one server day";
        ASSERT_TRUE(p.Tap("Main/Popups/DailyCommonSense/Window/closeButton"));
        ASSERT_TRUE(p.ExpectNoPopup());
        // Stage selection opens on the page left last (stage 9's), and stage 1 replays without pay.
        ASSERT_TRUE(p.TapLabel("Main/Screens/Title Screen", "게임 시작"));
        ASSERT_TRUE(p.ExpectScreen("StageSelect"));
        ASSERT_TRUE(p.Do("expect text Main/Screens/Stage Select Screen/Page/Pager/pageText 2/20"));
        ASSERT_TRUE(p.CheckCoins());
        EXPECT_EQ(p.game.Finish(), 0);
    }
    auto again = ReadSave(root / "data");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->SameAs(*saved)) << "the restart changed the record";
}

// A first session of a Google player on one install: sign in, past the day's word, and the
// given stages solved from stage selection; then quit (the cloud copy is written at quit).
void GoogleSession(Player& p, const std::vector<int>& stages, bool newPlayer) {
    if (newPlayer) {
        ASSERT_TRUE(p.ExpectPopup("Login"));
        ASSERT_TRUE(p.TapLabel("Main/Popups/Login Popup", "Google 로그인"));
    }
    ASSERT_TRUE(p.ExpectScreen("Title"));
    ASSERT_TRUE(p.Wait(1.5));
    // The popup may or may not be there. It is closed without a tap on the question mark, so the
    // 20 coins stay unclaimed and p.coins does not change.
    if (InteractiveGame::Field(p.Dump(), "popups") == "DailyCommonSense") {
        ASSERT_TRUE(p.Tap("Main/Popups/DailyCommonSense/Window/closeButton"));
    }
    ASSERT_TRUE(p.ExpectNoPopup());
    ASSERT_TRUE(p.CheckCoins());
    // An empty list makes this a check of the title and the balance only, as the return to install
    // A uses it.
    if (stages.empty()) return;
    ASSERT_TRUE(p.TapLabel("Main/Screens/Title Screen", "게임 시작"));
    ASSERT_TRUE(p.ExpectScreen("StageSelect"));
    for (int stage : stages) {
        // The button numbers start again on each page (stage 9 is button 0 of page 2) and no page
        // is turned here, so the list may hold only stages of the page that opens.
        ASSERT_TRUE(p.Tap("Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton" + std::to_string(stage)));
        ASSERT_TRUE(p.ExpectScreen("Play"));
        // The left side short-circuits: the guide is skipped for stage 0 and no tap is made for
        // later ones.
        ASSERT_TRUE(stage > 0 || p.Tap("Main/Screens/Play Screen/Guide/skipButton"));  // the first-stage guide
        ASSERT_TRUE(p.SolveStage(stage, false, false));
        ASSERT_TRUE(p.ExpectScreen("Clear"));
        // Right only for a first clear, so a stage given here must not be cleared in the player's
        // record yet.
        p.coins += 30;
        ASSERT_TRUE(p.Wait(3));
        ASSERT_TRUE(p.CheckCoins());
        // Leaves by the exit button, not to the next stage, because the loop picks each stage from
        // stage selection.
        ASSERT_TRUE(LeaveClearScreen(p, false));
        ASSERT_TRUE(p.ExpectScreen("StageSelect"));
    }
}

// Journey 3: one Google player on two installs sharing the cloud folder (two phones).
TEST_F(Journey, AGooglePlayerOnTwoInstallsCarriesProgressBothWays) {
    fs::create_directories(root / "cloud");
    setenv("GV_CLOUD_DIR", (root / "cloud").c_str(), 1);
    ContentServer server(SERVER_DAY);
    int coins = 0;
    {
        SCOPED_TRACE("install A: stage 1");
        Player a(root / "a", {"--content-url", server.Url()});
        GoogleSession(a, {0}, true);
        if (HasFatalFailure()) return;
        // The cloud copy is written at quit, so A must have ended before B starts, or B would find
        // nothing to merge.
        EXPECT_EQ(a.game.Finish(), 0);
        coins = a.coins;
    }
    {
        SCOPED_TRACE("install B: the cloud record wins the merge, then stage 2");
        Player b(root / "b", {"--content-url", server.Url()});
        b.coins = coins;  // A's record, merged in by the loading screen
        GoogleSession(b, {1}, true);
        if (HasFatalFailure()) return;
        EXPECT_EQ(b.game.Finish(), 0);
        coins = b.coins;
    }
    auto onB = ReadSave(root / "b");
    ASSERT_TRUE(onB);
    EXPECT_EQ(onB->LastUnlockPackIndex(), 2) << "stage 1 from A and stage 2 from B";
    {
        SCOPED_TRACE("install A again: B's newer record wins");
        Player a(root / "a", {"--content-url", server.Url()});
        a.coins = coins;
        // A's folder still holds its first session, so no login popup is expected. The balance
        // check inside, with B's coins and before any play, is what shows that B's record arrived.
        GoogleSession(a, {}, false);
        if (HasFatalFailure()) return;
        EXPECT_EQ(a.game.Finish(), 0);
    }
    auto onA = ReadSave(root / "a");
    ASSERT_TRUE(onA);
    EXPECT_EQ(onA->coin, coins);
    EXPECT_EQ(onA->LastUnlockPackIndex(), 2);
    unsetenv("GV_CLOUD_DIR");
}

// Plays as a guest from the login popup through stage 1 to its clear screen.
void GuestClearsStageOne(Player& p) {
    ASSERT_TRUE(p.ExpectPopup("Login"));
    ASSERT_TRUE(p.TapLabel("Main/Popups/Login Popup", "게스트로 시작"));
    ASSERT_TRUE(p.ExpectScreen("Title"));
    ASSERT_TRUE(p.Wait(1));
    // Callers come here with and without a content server, so the day's word is accepted but not
    // required.
    if (InteractiveGame::Field(p.Dump(), "popups") == "DailyCommonSense") {
        ASSERT_TRUE(p.Tap("Main/Popups/DailyCommonSense/Window/closeButton"));
    }
    ASSERT_TRUE(p.ExpectNoPopup());
    ClearStageOneFromTitle(p, false);
}

// Journey 4: what a hostile network, a failing phone toolkit and a broken disk do to a player.
TEST_F(Journey, FailuresLeaveTheGamePlayable) {
    {
        SCOPED_TRACE("the content server is down");
        Player p(root / "down", {"--content-url", "http://127.0.0.1:9"});
        GuestClearsStageOne(p);
        if (HasFatalFailure()) return;
        EXPECT_EQ(p.game.Finish(), 0);
    }
    ContentServer server(SERVER_DAY);
    {
        SCOPED_TRACE("sign-in fails");
        setenv("GV_FAIL_SIGNIN", "1", 1);
        Player p(root / "signin", {"--content-url", server.Url()});
        ASSERT_TRUE(p.ExpectPopup("Login"));
        ASSERT_TRUE(p.TapLabel("Main/Popups/Login Popup", "Google 로그인"));
        ASSERT_TRUE(p.ExpectScreen("Title"));
        ASSERT_TRUE(p.CheckCoins());
        EXPECT_EQ(p.game.Finish(), 0);
        EXPECT_NE(p.game.ErrorOutput().find("User login failed."), std::string::npos) << p.game.ErrorOutput();
        // The variable belongs to the whole test process; left set, it would make the Google
        // sign-in of the next scenario fail too.
        unsetenv("GV_FAIL_SIGNIN");
    }
    {
        SCOPED_TRACE("the cloud write fails");
        fs::create_directories(root / "cloud");
        setenv("GV_CLOUD_DIR", (root / "cloud").c_str(), 1);
        setenv("GV_FAIL_WRITE", "1", 1);
        Player p(root / "cloudwrite", {"--content-url", server.Url()});
        GoogleSession(p, {0}, true);
        if (HasFatalFailure()) return;
        // The write that fails happens during this quit, and the game must still exit with 0.
        EXPECT_EQ(p.game.Finish(), 0);
        auto saved = ReadSave(root / "cloudwrite");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->LastUnlockPackIndex(), 1) << "the local save keeps the clear";
        unsetenv("GV_FAIL_WRITE");
        unsetenv("GV_CLOUD_DIR");
    }
    {
        SCOPED_TRACE("a broken save.dat");
        fs::create_directories(root / "broken");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the game starts.
        std::ofstream(root / "broken" / SaveMgr::SAVE_FILE_NAME) << "this is not a save";
        Player p(root / "broken", {"--content-url", server.Url()});
        ASSERT_TRUE(p.ExpectPopup("Login"));  // a fresh record: the choice is asked again
        ASSERT_TRUE(p.CheckCoins());
        // Read while the login popup is still open: starting up must leave the unreadable file as
        // it was.
        EXPECT_EQ(Slurp(root / "broken" / SaveMgr::SAVE_FILE_NAME), "this is not a save") << "replaced before a save";
        ASSERT_TRUE(p.TapLabel("Main/Popups/Login Popup", "게스트로 시작"));
        ASSERT_TRUE(p.ExpectScreen("Title"));
        EXPECT_EQ(p.game.Finish(), 0);
        EXPECT_NE(p.game.ErrorOutput().find("save.dat"), std::string::npos) << "no warning names the file";
        auto saved = ReadSave(root / "broken");
        ASSERT_TRUE(saved) << "the next save replaces the broken file";
        bool kept = false;
        // rfind with position 0 tests for a prefix, so whatever follows "save.dat.unreadable" is
        // accepted, while the new save.dat does not count.
        for (auto& e : fs::directory_iterator(root / "broken"))
            kept = kept || e.path().filename().string().rfind("save.dat.unreadable", 0) == 0;
        EXPECT_TRUE(kept) << "the broken file is not kept beside the new one";
    }
    {
        SCOPED_TRACE("the data folder is read-only");
        fs::path ro = root / "readonly";
        fs::create_directories(ro);
        bool mounted = false;
        if (geteuid() == 0) {
            // Root writes through permissions: a read-only mount is what refuses it.
            mounted = std::system(("mount -t tmpfs -o ro,size=1m tmpfs '" + ro.string() + "' 2>/dev/null").c_str()) == 0;
        } else {
            // Read and execute let the game enter and list the folder but not create files in it.
            fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
        }
        // Without the mount, root would save normally and the expected warning would never come,
        // so only this scenario is left out.
        if (geteuid() == 0 && !mounted) {
            std::printf("read-only data folder: skipped (no read-only mount possible here)\n");
        } else {
            Player p(ro, {"--content-url", server.Url()});
            GuestClearsStageOne(p);
            // No early return stands before this, unlike in the other scenarios, so the unmount
            // and the permissions below are reached even when play fails.
            EXPECT_EQ(p.game.Finish(), 0);
            EXPECT_NE(p.game.ErrorOutput().find("save.dat"), std::string::npos) << "no line says the save failed";
            // Finish has ended the game, so it no longer keeps the mount busy; TearDown could not
            // remove a folder that is still a mount point.
            if (mounted) std::system(("umount '" + ro.string() + "'").c_str());
            fs::permissions(ro, fs::perms::owner_all);
        }
    }
}

}  // namespace

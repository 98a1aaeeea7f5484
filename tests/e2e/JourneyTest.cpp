// Journeys through the whole game as players make them, on the real program and the real
// content server, from an empty data folder.
#include <gtest/gtest.h>

#include <filesystem>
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

std::shared_ptr<SaveData> ReadSave(const fs::path& data) {
    try {
        return SaveDataFromJson(EncryptUtils::Decrypt(Slurp(data / SaveMgr::SAVE_FILE_NAME)));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "save.dat: " << e.what();
        return nullptr;
    }
}

TEST_F(Journey, ANewPlayerPlaysEverythingThenComesBack) {
    setenv("GV_ADS_LOAD_SECONDS", "0", 1);
    setenv("GV_ADS_SHOW_SECONDS", "1", 1);
    ContentServer server(SERVER_DAY);
    int coins = 0;
    {
        SCOPED_TRACE("journey 1: a new player");
        Player p(root / "data", {"--content-url", server.Url()});
        NewPlayerJourney(p);
        if (HasFatalFailure()) return;
        EXPECT_EQ(p.game.Finish(), 0);
        coins = p.coins;
    }
    auto saved = ReadSave(root / "data");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coin, coins);
    EXPECT_EQ(saved->LastUnlockPackIndex(), 8) << "stages 1-8 cleared";
    EXPECT_EQ(saved->GetUnlockLevel(), 1) << "level 1's test passed";
    EXPECT_NE(Slurp(root / "data" / "playerprefs.json").find("\"use_dark_mode\""), std::string::npos);
    {
        SCOPED_TRACE("journey 2: the same player restarts");
        Player p(root / "data", {"--content-url", server.Url()});
        p.coins = coins;
        // No login popup, and the day's word, already paid, does not open by itself.
        ASSERT_TRUE(p.ExpectScreen("Title"));
        ASSERT_TRUE(p.Wait(1.5));
        ASSERT_TRUE(p.ExpectNoPopup());
        ASSERT_TRUE(p.CheckCoins());
        ASSERT_TRUE(p.Do("expect text Main/Screens/Title Screen/Badge/badgeLevelText 1"));
        // The daily word shows today's word at once and pays nothing again.
        ASSERT_TRUE(p.TapLabel("Main/Screens/Title Screen", "오늘의 상식"));
        ASSERT_TRUE(p.ExpectPopup("DailyCommonSense"));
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

}  // namespace

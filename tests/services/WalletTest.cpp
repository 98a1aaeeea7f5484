/*
 * Checks how coins are earned, spent and shown while they fly to a counter, and when the balance
 * reaches the save. The wallet works on the coins held by SaveMgr, so the tests compare the
 * balance in memory with a record loaded afresh. A new save starts with 200 coins, on which the
 * expected sums rest.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "persistence/SaveMgr.h"
#include "services/Wallet.h"

using namespace Quillhaven::Crossword;
using Quillhaven::Crossword::Save::SaveMgr;
using Reason = Wallet::Reason;

namespace {
struct WalletTest : ::testing::Test {
    Engine::Testing::Harness h;
    Wallet& wallet = Wallet::Instance();

    void SetUp() override {
        SaveMgr::Instance().Unload();
        SaveMgr::Instance().Load(false, nullptr);
    }
    void TearDown() override { SaveMgr::Instance().Unload(); }
    // What the next process reads.
    static std::shared_ptr<const Save::SaveData> OnDisk() {
        // Unloading drops changes not yet saved, so the load returns only what was written. The
        // wallet goes on with that reloaded record afterwards.
        SaveMgr::Instance().Unload();
        SaveMgr::Instance().Load(false, nullptr);
        return SaveMgr::Instance().Data();
    }
};
}  // namespace

TEST_F(WalletTest, ARewardReachesDiskInTheSameWriteAsItsMark) {
    // The callback sets the mark as part of the earning; no Save call follows here, so Earn itself
    // must write both.
    wallet.Earn(20, Reason::DailyWord, [] { SaveMgr::Instance().SetRewardTime("20261225"); });
    EXPECT_EQ(wallet.LastChange().amount, 20);
    EXPECT_EQ(wallet.LastChange().why, Reason::DailyWord);
    auto record = OnDisk();
    EXPECT_EQ(record->coin, 220);
    EXPECT_EQ(record->rewardTime, "20261225");
    // A repeat clear pays nothing but still writes its mark.
    wallet.Earn(0, Reason::StageClear, [] { SaveMgr::Instance().SetCompleteData(3, true); });
    record = OnDisk();
    EXPECT_EQ(record->coin, 220);
    EXPECT_TRUE(SaveMgr::Instance().GetCompleteData(3));
}

TEST_F(WalletTest, SpendsWaitForTheNextSaveAndAHintNeedsItsPrice) {
    struct Case {
        Reason why;
        int balance, price, after;
        bool taken;
    };
    for (const Case& c : {Case{Reason::Hint, 5, 5, 0, true}, Case{Reason::Hint, 4, 5, 4, false},
                          Case{Reason::WrongAnswer, 0, 1, 0, true}, Case{Reason::WrongAnswer, 3, 1, 2, true}}) {
        SaveMgr::Instance().SetCoin(c.balance);
        // Puts the starting balance on disk, so that a spend written too early would show as a
        // different number there.
        SaveMgr::Instance().Save();
        EXPECT_EQ(wallet.Spend(c.price, c.why), c.taken) << c.balance;
        EXPECT_EQ(wallet.Balance(), c.after);
        EXPECT_EQ(OnDisk()->coin, c.balance) << "a spend is written by the next save";
    }
    SaveMgr::Instance().Unload();  // before the save is loaded nothing can be afforded
    EXPECT_FALSE(wallet.Spend(5, Reason::Hint));
}

TEST_F(WalletTest, EachCounterShowsTheBalanceLessTheCoinsFlyingToItUntilItGoes) {
    auto bar = std::make_shared<bool>(true), shop = std::make_shared<bool>(true);
    // The balance goes from 200 to 260 over both earnings, and each counter lacks only its own 30,
    // hence 230 twice.
    wallet.Earn(30, Reason::StageClear);
    wallet.StartFlight(bar, 30);
    wallet.Earn(30, Reason::ShopAd);
    wallet.StartFlight(shop, 30);
    EXPECT_EQ(wallet.Shown(bar), 230);
    EXPECT_EQ(wallet.Shown(shop), 230);
    // 20 of the 30 are still in the air: 260 - 20 = 240.
    wallet.Land(bar, 10);
    EXPECT_EQ(wallet.Shown(bar), 240);
    wallet.Land(bar, 50);  // more than flew: never above the balance
    EXPECT_EQ(wallet.Shown(bar), 260);
    shop.reset();  // a counter that goes takes its flight along
    auto next = std::make_shared<bool>(true);
    // The new counter inherits nothing from the one that went: 5 flying, 260 - 5 = 255 shown.
    wallet.StartFlight(next, 5);
    EXPECT_EQ(wallet.Flying(next), 5);
    EXPECT_EQ(wallet.Shown(next), 255);
}

/*
 * Checks the split of a coin total into flying coins against a table, then the zero division on
 * its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hud/CoinFlyAnimation.h"

using Quillhaven::Crossword::UI::CoinFlyAnimation;

TEST(CoinFly, DivisionCoinAmountsGivesEveryCoinTheDivisionAndTheLastTheRemainder) {
    struct Case {
        std::int32_t coin, division;
        std::vector<std::int32_t> amounts;
    };
    // 12 by 5 gives 5, 5 and a last 2; a total of zero or below gives no coins.
    const Case cases[] = {
        {20, 4, {4, 4, 4, 4, 4}}, {30, 10, {10, 10, 10}}, {12, 5, {5, 5, 2}}, {0, 5, {}}, {7, 10, {7}}, {1, 1, {1}}, {-5, 5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoinFlyAnimation::DivisionCoinAmounts(c.coin, c.division), c.amounts) << c.coin << " / " << c.division;
    EXPECT_TRUE(CoinFlyAnimation::DivisionCoinAmounts(10, 0).empty()) << "a zero division flies nothing rather than never ending";
}

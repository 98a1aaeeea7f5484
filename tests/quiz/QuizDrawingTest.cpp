/*
 * Draws question sets from small in-memory map catalogues and checks how many words each category
 * yields, that no text comes twice and that each word lies horizontally at the origin. Each draw
 * test first fills the shared CrosswordMapManager, then calls a static creator on
 * WordMatchingPlayScreen, which takes no arguments and so depends on the maps and active level set
 * there. The last test checks the clock and percent texts.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Harness.h"
#include "QuizMaps.h"
#include "foundation/Random.h"
#include "quiz/WordMatchingGameController.h"
#include "quiz/WordMatchingPlayScreen.h"

using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;
using Quillhaven::Crossword::UI::WordMatchingPlayScreen;

namespace {

struct Drawing : ::testing::Test {
    Engine::Testing::Harness h;
    void SetUp() override { Random::Seed(7); }

    // Keyed by category number. Reading a category that was never drawn gives 0, so the checks can
    // index the result directly.
    static std::map<int, int> PerCategory(const std::vector<WordDataForGamePtr>& qs) {
        std::map<int, int> out;
        for (const auto& q : qs) out[static_cast<int>(q->wordType)]++;
        return out;
    }
    static void ExpectDistinctAndPlaced(const std::vector<WordDataForGamePtr>& qs) {
        std::set<std::string> texts;
        for (const auto& q : qs) {
            EXPECT_TRUE(texts.insert(q->word).second) << "twice: " << q->word;
            EXPECT_EQ(q->x, 0);
            EXPECT_EQ(q->y, 0);
            EXPECT_EQ(q->direction, Direction::Horizontal);
        }
    }
};

TEST_F(Drawing, AbilityTestAsksTwoOfEachCategoryWithDistinctTexts) {
    LoadCatalogue(FullCatalogue());
    // Five rounds need ten words of each category while the catalogue holds five, so words must be
    // free to come back in a later round.
    for (int round = 0; round < 5; ++round) {
        auto qs = WordMatchingPlayScreen::CreateAbilityTestAnswers();
        ASSERT_EQ(qs.size(), 20u);
        for (int t = 1; t <= 10; ++t) EXPECT_EQ(PerCategory(qs)[t], 2) << "category " << t;
        ExpectDistinctAndPlaced(qs);
    }
}

TEST_F(Drawing, AbilityTestSkipsRepeatedTextsAndStopsWhenTheMapsRunOut) {
    // One Idiom word in the whole catalogue, and a second map repeating the first map's words.
    std::vector<TextAsset> assets;
    std::vector<QuizWord> first, repeat, rest;
    for (int t = 1; t <= 10; ++t)
        if (t != 5) first.push_back({WordNumber(t), t});
    first.resize(5);
    repeat = first;
    for (int t = 1; t <= 10; ++t)
        if (t != 5) rest.push_back({WordNumber(100 + t), t});
    // The tail is copied before rest is cut to five words; after the resize nothing would be left
    // past begin() + 5. rest keeps categories 1-4 and 6, rest2 gets 7-10.
    std::vector<QuizWord> rest2(rest.begin() + 5, rest.end());
    rest.resize(5);
    std::vector<QuizWord> more;
    for (int t = 1; t <= 10; ++t)
        if (t != 5) more.push_back({WordNumber(200 + t), t});
    std::vector<QuizWord> more2(more.begin() + 5, more.end());
    more.resize(5);
    more2.push_back({WordNumber(300), 5});
    for (auto* m : {&first, &repeat, &rest, &rest2, &more, &more2}) assets.push_back(MapOf(*m, "m.json"));
    // Categories 6-10 appear in rest2/more2 only once each: add one more map for them.
    std::vector<QuizWord> last;
    for (int t = 6; t <= 10; ++t) last.push_back({WordNumber(400 + t), t});
    assets.push_back(MapOf(last, "m.json"));
    CrosswordMapManager::Instance()->AddCrosswordMaps(assets);

    auto qs = WordMatchingPlayScreen::CreateAbilityTestAnswers();
    // Nine categories give two words each and Idiom its only one: 9 * 2 + 1 = 19.
    EXPECT_EQ(qs.size(), 19u);
    EXPECT_EQ(PerCategory(qs)[5], 1);
    ExpectDistinctAndPlaced(qs);
    EXPECT_TRUE(h.Logged("too few words"));
}

TEST_F(Drawing, LevelTestUsesTheLevelsOwnMaps) {
    // Level 0: eight maps with a single Idiom word; level 1: three maps (the last level).
    std::vector<std::vector<int>> maps;
    // Categories 1 and 3 get exactly two words here, 5 gets one (at m == 3) and the rest at least
    // two, so level 0 also yields 19.
    for (int m = 0; m < 8; ++m) maps.push_back({1 + m % 4, 6 + m % 5, m == 3 ? 5 : 2, 6 + (m + 2) % 5, 4});
    maps.push_back({1, 2, 3});
    maps.push_back({1, 2, 3});
    maps.push_back({4, 4, 4});
    LoadCatalogue(maps);
    auto* catalogue = CrosswordMapManager::Instance();

    catalogue->SetActiveLevelIndex(0);
    auto level0 = WordMatchingPlayScreen::CreateBadgePlayAnswers();
    EXPECT_EQ(level0.size(), 19u);
    EXPECT_EQ(PerCategory(level0)[5], 1);
    ExpectDistinctAndPlaced(level0);

    catalogue->SetActiveLevelIndex(1);
    auto level1 = WordMatchingPlayScreen::CreateBadgePlayAnswers();
    EXPECT_EQ(level1.size(), 8u);  // two each of categories 1-4
    for (const auto& q : level1) EXPECT_LE(static_cast<int>(q->wordType), 4);
}

TEST(QuizTexts, ClockAndAnswerRate) {
    struct Clock {
        float seconds;
        const char* shown;
    };
    // Part seconds are dropped, not rounded: 299.5 shows 04:59 and 0.4 already shows 00:00.
    for (Clock c : {Clock{300, "05:00"}, {299.5f, "04:59"}, {9.2f, "00:09"}, {0.4f, "00:00"}, {61, "01:01"}})
        EXPECT_EQ(WordMatchingGameController::FormatTime(c.seconds), c.shown) << c.seconds;
    struct Rate {
        int right, asked;
        const char* shown;
    };
    // 1/8 is exactly 12.5%, so 13% pins rounding halves up; rounding to even would give 12%.
    for (Rate r : {Rate{1, 1, "100%"}, {1, 2, "50%"}, {2, 3, "67%"}, {1, 8, "13%"}, {0, 3, "0%"}})
        EXPECT_EQ(WordMatchingGameController::FormatPercent(static_cast<float>(r.right) / static_cast<float>(r.asked)), r.shown)
            << r.right << "/" << r.asked;
}

}  // namespace

#include <gtest/gtest.h>

#include <limits>

#include "Layout.h"
#include "wordplay/CrosswordMapValidator.h"

using namespace Quillhaven::Tools;
using Quillhaven::Crossword::CrosswordMap;
using Quillhaven::Crossword::Direction;
using Quillhaven::Crossword::WordDataForGame;
using Quillhaven::Crossword::WordType;

namespace {

struct W {
    const char* word;
    int x, y;
    char dir;  // 'a' across, 'd' down
    int type = 1;
};

CrosswordMap Map(std::initializer_list<W> words) {
    CrosswordMap m;
    m.mapSizeX = 10;
    m.mapSizeY = 9;
    for (const auto& w : words) {
        auto p = std::make_shared<WordDataForGame>();
        p->word = w.word;
        p->info = "뜻풀이";
        p->wordType = static_cast<WordType>(w.type);
        p->x = w.x;
        p->y = w.y;
        p->direction = w.dir == 'a' ? Direction::Horizontal : Direction::Vertical;
        m.wordDatas.push_back(p);
    }
    return m;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

// A valid map of eight words: a rectangle of four words with a tail of four more.
//   col:  0  1  2  3  4  5  6
//   row0: 가 나 다
//   row1: 라    마
//   row2: 바 사 아 자 차
//   row3:          카    타
//   row4:          파 하 거
//   row5:                너
//   row6:             더 러
CrosswordMap EightWordMap() {
    return Map({
        {"가나다", 0, 0, 'a', 1},
        {"가라바", 0, 0, 'd', 2},
        {"다마아", 2, 0, 'd', 3},
        {"바사아자차", 0, 2, 'a', 4},
        {"자카파", 3, 2, 'd', 5},
        {"파하거", 3, 4, 'a', 6},
        {"거너러", 5, 4, 'd', 7},
        {"더러", 4, 6, 'a', 8},
    });
}

}  // namespace

TEST(Layout, AGoodMapPassesBothCheckers) {
    auto map = EightWordMap();
    EXPECT_TRUE(Quillhaven::Crossword::ValidateCrosswordMap(map).empty());
    EXPECT_EQ(Joined(CheckLayout(map)), "");
    auto st = MeasureLayout(map);
    EXPECT_EQ(st.words, 8);
    EXPECT_EQ(st.crossings, 8);  // 4 in the loop, 4 along the tail
    EXPECT_DOUBLE_EQ(st.CrossingsPerWord(), 2.0);
    EXPECT_EQ(st.filledCells, 3 + 2 + 2 + 3 + 2 + 2 + 2 + 1);
    EXPECT_EQ(st.twoLetterWords, 1);
}

TEST(Layout, EachLayoutFaultIsFound) {
    struct Case {
        const char* name;
        CrosswordMap map;
        const char* message;
    } cases[] = {
        {"too few words", Map({{"가나다", 0, 0, 'a'}, {"가라바", 0, 0, 'd'}}), "holds 2 words"},
        {"side by side", Map({{"가나다", 0, 0, 'a'}, {"가라바", 0, 0, 'd'}, {"라마", 0, 1, 'a'}}), "is not exactly one word"},
        {"end to end", Map({{"가나다", 0, 0, 'a'}, {"라마", 3, 0, 'a'}, {"가라", 0, 0, 'd'}, {"라바", 3, 0, 'd'}}),
         "across run of 5 letters from (0,0)"},
        {"crosses nothing", Map({{"가나다", 0, 0, 'a'}, {"가라바", 0, 0, 'd'}, {"사아", 5, 5, 'a'}}),
         "\"사아\" crosses no other word"},
        {"two groups", Map({{"가나다", 0, 0, 'a'}, {"가라바", 0, 0, 'd'}, {"사아자", 5, 5, 'a'}, {"사차카", 5, 5, 'd'}}),
         "2 separate groups"},
        {"same-direction overlap", Map({{"가나다", 0, 0, 'a'}, {"나다", 1, 0, 'a'}, {"가라", 0, 0, 'd'}}),
         "overlap across at (1,0)"},
    };
    for (auto& c : cases) {
        auto all = Joined(CheckLayout(c.map));
        EXPECT_NE(all.find(c.message), std::string::npos) << c.name << ":\n" << all;
    }
}

TEST(Layout, MissingClueAndOneLetterWordAreFaults) {
    auto map = EightWordMap();
    map.wordDatas[0]->info.clear();
    map.wordDatas.push_back(std::make_shared<WordDataForGame>());
    map.wordDatas.back()->word = "하";
    map.wordDatas.back()->info = "뜻";
    map.wordDatas.back()->x = 9;
    map.wordDatas.back()->y = 8;
    map.wordDatas.back()->direction = Direction::Horizontal;
    auto all = Joined(CheckLayout(map));
    EXPECT_NE(all.find("\"가나다\" has no clue"), std::string::npos) << all;
    EXPECT_NE(all.find("\"하\" is a single letter"), std::string::npos) << all;
}

TEST(Layout, WordsTheGameRejectsAreLeftToTheGameChecker) {
    // Off the board and a bad direction: the game's checker reports them; the layout rules skip
    // them without reading outside the board.
    auto map = EightWordMap();
    map.wordDatas[7]->x = 9;                                  // "더러" now runs off the board
    map.wordDatas[6]->direction = static_cast<Direction>(3);  // "거너러" has no usable direction
    map.wordDatas[5]->x = std::numeric_limits<int>::max();    // "파하거" starts where its last cell would overflow
    auto game = Quillhaven::Crossword::JoinFaults(Quillhaven::Crossword::ValidateCrosswordMap(map));
    EXPECT_NE(game.find("\"더러\""), std::string::npos) << game;
    EXPECT_NE(game.find("\"거너러\""), std::string::npos) << game;
    EXPECT_NE(game.find("\"파하거\""), std::string::npos) << game;
    auto all = Joined(CheckLayout(map));
    EXPECT_EQ(all.find("\"더러\""), std::string::npos) << all;
    EXPECT_EQ(all.find("\"거너러\""), std::string::npos) << all;
    EXPECT_EQ(all.find("\"파하거\""), std::string::npos) << all;
    EXPECT_GT(MeasureLayout(map).words, 0);
}

TEST(Layout, GridPatternKeepsEveryRunAWord) {
    Grid g;
    g.Place({0, 0, true, 3}, u"가나다");
    std::u16string p;
    struct Case {
        Slot slot;
        bool ok;
        std::u16string pattern;
    } cases[] = {
        {{0, 0, false, 3}, true, std::u16string(u"가\0\0", 3)},  // crossing the first letter
        {{2, 0, false, 2}, true, std::u16string(u"다\0", 2)},    // crossing the last letter
        {{1, 1, true, 2}, false, {}},                            // side by side under the word
        {{3, 0, false, 3}, false, {}},                           // touching the word's end
        {{1, 0, true, 2}, false, {}},                            // overlapping it the same way
        {{8, 0, true, 3}, false, {}},                            // off the board
        {{0, 2, true, 4}, true, std::u16string(4, u'\0')},       // one free row between: fine
        {{4, 0, true, 2}, true, std::u16string(2, u'\0')},       // one free cell after the end: fine
        {{3, 0, true, 2}, false, {}},                            // end to end
    };
    for (const auto& c : cases) {
        bool ok = g.Pattern(c.slot, p);
        EXPECT_EQ(ok, c.ok) << c.slot.x << "," << c.slot.y << (c.slot.across ? " across " : " down ") << c.slot.length;
        if (ok && c.ok) {
            EXPECT_EQ(p, c.pattern);
        }
    }
}

TEST(Levels, EveryLevelNeedsEachCategoryTwiceAndNoRepeatedWord) {
    std::vector<CrosswordMap> maps;
    std::vector<std::string> names;
    for (int m = 0; m < 8; ++m) {
        auto map = EightWordMap();
        // Categories 1-8 in every map; 9 and 10 only where set below.
        for (auto& w : map.wordDatas) w->word += std::to_string(m);
        maps.push_back(map);
        std::string name = "m";  // appended: "m" + ... trips a false -Wrestrict in GCC 12
        name += std::to_string(m);
        names.push_back(name);
    }
    maps[0].wordDatas[0]->wordType = WordType::Politics;
    maps[1].wordDatas[0]->wordType = WordType::Politics;
    maps[2].wordDatas[0]->wordType = WordType::Economy;  // only one Economy word in the level
    maps[5].wordDatas[1]->word = maps[3].wordDatas[2]->word;
    auto all = Joined(CheckLevels(maps, names));
    EXPECT_EQ(all.find("category 9"), std::string::npos) << all;
    EXPECT_NE(all.find("level 1 (m0-m7): category 10 has 1 word(s)"), std::string::npos) << all;
    EXPECT_NE(all.find("is in m3 and m5"), std::string::npos) << all;

    maps.pop_back();
    names.pop_back();
    EXPECT_NE(Joined(CheckLevels(maps, names)).find("not whole levels"), std::string::npos);
}

TEST(Layout, AClueThatNamesAnotherAnswerOfTheMapIsFound) {
    auto map = EightWordMap();
    EXPECT_TRUE(CheckClueLeaks(map).empty());
    map.wordDatas[0]->info = "바사아자차와 짝을 이루는 말";
    map.wordDatas[2]->info = "가나다를 거꾸로 읽은 듯한 말";  // names the same answer again
    auto faults = CheckClueLeaks(map);
    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    EXPECT_NE(faults[0].find("clue of \"가나다\" names \"바사아자차\""), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("clue of \"다마아\" names \"가나다\""), std::string::npos) << faults[1];
}

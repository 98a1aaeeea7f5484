/*
 * Checks how themes are read, matched and reported. InTheme decides for a single answer, and
 * MeasureTheme turns such matches into shares per map and per level. ReportThemes complains about
 * levels that miss their theme or have none. ReadThemes is fed broken and sound lines, and the
 * last test writes a catalogue to a temporary folder so that CheckTitles can compare its titles
 * with the themes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "Catalogue.h"
#include "Themes.h"
#include "ToolsTestUtil.h"

using namespace Quillhaven::Tools;
using Quillhaven::Crossword::CrosswordMap;
using Quillhaven::Crossword::WordDataForGame;

namespace {

// Builds a map from answers and category numbers alone; no positions are set, as theme shares
// count answers, not crossings. The fixed clue holds none of the keywords used here, so only the
// answer or its category can match.
CrosswordMap MapOf(std::initializer_list<std::pair<const char*, int>> words) {
    CrosswordMap map;
    for (const auto& [word, category] : words) {
        auto w = std::make_shared<WordDataForGame>();
        w->word = word;
        w->info = "시험용으로 쓰는 뜻풀이";
        w->wordType = static_cast<Quillhaven::Crossword::WordType>(category);
        map.wordDatas.push_back(std::move(w));
    }
    return map;
}

}  // namespace

TEST(Themes, AWordIsTheThemesByCategoryOrByAKeyword) {
    // The fields are title, keywords and categories. 고려 matches by category 7 alone, 가을비 by its
    // answer, and 단풍 by the two-syllable 가을 in its clue.
    Theme t{"가을 들녘", {"가을", "밤"}, {7}};
    struct Case {
        const char* word;
        const char* clue;
        int category;
        bool in;
    } cases[] = {
        {"고려", "왕건이 세운 나라", 7, true},
        {"가을비", "찬 기운을 부르는 비", 3, true},
        {"단풍", "가을에 붉고 노랗게 물드는 잎", 3, true},
        {"밤나무", "가시 돋친 송이에 열매가 드는 나무", 3, true},
        // A one-syllable keyword counts in the answer only: 밤 in a clue is often another word.
        {"야경", "밤에 내려다보는 도시의 경치", 3, false},
        {"철학", "세계와 인간 삶의 근본 원리를 따지는 학문", 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(InTheme(t, c.word, c.clue, c.category), c.in) << c.word;
}

TEST(Themes, EachBrokenThemeLineIsReportedWithItsLine) {
    struct Case {
        const char* line;
        const char* fault;
    } cases[] = {
        {"1\t봄\t", "needs keywords or categories"},
        {"2\t봄\t꽃", "expected level 1"},
        {"1\t봄이 오는 길에 핀 꽃과 나무들\t꽃", "the title has 17 characters"},
        {"1\t봄\t꽃\t11", "category \"11\""},
        {"1\t봄", "expected level<TAB>title"},
    };
    for (const auto& c : cases) {
        std::vector<Fault> faults;
        auto themes = ReadThemes("t.tsv", std::string("# head\n") + c.line + "\n", faults);
        EXPECT_TRUE(themes.empty()) << c.line;
        ASSERT_EQ(faults.size(), 1u) << c.line;
        EXPECT_EQ(faults[0].line, 2);
        EXPECT_NE(faults[0].message.find(c.fault), std::string::npos) << c.line << " -> " << faults[0].message;
    }
    std::vector<Fault> faults;
    // The space after the comma is not part of the keyword, and an empty keyword column is fine
    // when categories follow.
    auto themes = ReadThemes("t.tsv", "1\t봄\t꽃, 새싹\n2\t역사\t\t7,9\n", faults);
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0].keywords, (std::vector<std::string>{"꽃", "새싹"}));
    EXPECT_EQ(themes[1].categories, (std::vector<int>{7, 9}));
}

TEST(Themes, ALevelFollowsItsThemeWhenMostOfItsMapsDoAndItsTitleIsWrittenBesideTheMaps) {
    Theme spring{"봄", {"봄"}, {}};
    // Three of ten answers is a map that follows; two of ten is not.
    auto follows = MapOf({{"봄비", 3},
                          {"봄꽃", 3},
                          {"봄날", 3},
                          {"철학", 1},
                          {"사자", 3},
                          {"호수", 3},
                          {"기린", 3},
                          {"가요", 6},
                          {"민요", 6},
                          {"동요", 6}});
    auto strays = follows;
    // The whole slot is replaced because the copied map may share its word objects with follows;
    // changing the word through the pointer could alter both.
    strays.wordDatas[2] = MapOf({{"여름", 3}}).wordDatas[0];
    // Five maps at 3/10 and three at 2/10 make a level share of 2.1 / 8 = 0.2625. Five of eight is
    // enough for the level to follow.
    std::vector<CrosswordMap> level(5, follows);
    level.insert(level.end(), 3, strays);
    auto f = MeasureTheme(spring, level);
    EXPECT_EQ(f.mapsFollowing, 5);
    EXPECT_NEAR(f.share, (5 * 0.3 + 3 * 0.2) / 8, 1e-9);
    std::ostringstream out;
    EXPECT_TRUE(ReportThemes(level, {spring}, out).empty()) << out.str();
    // One map fewer leaves 4 of 8, and exactly half is not enough.
    level[0] = strays;
    auto missed = ReportThemes(level, {spring}, out);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_NE(missed[0].find("level 1 (봄): 4 of 8 maps follow its theme"), std::string::npos) << missed[0];
    EXPECT_NE(ReportThemes(level, {}, out).at(0).find("level 1 has no theme"), std::string::npos);

    ToolsTest::TempDir dir;
    std::string error;
    std::vector<Theme> themes{spring};
    ASSERT_TRUE(WriteCatalogue(dir.Path().string(), level, error, &themes)) << error;
    EXPECT_TRUE(CheckTitles(dir.Path().string(), themes, 1).empty());
    // Only the theme in memory changes; the catalogue on disk keeps the title 봄, so the two now
    // disagree.
    themes[0].title = "새봄";
    auto wrong = CheckTitles(dir.Path().string(), themes, 1);
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_NE(wrong[0].find("level 1 is titled \"봄\", its theme \"새봄\""), std::string::npos) << wrong[0];
    // The catalogue was written for one level, so asking for two must report the count first,
    // ahead of any title that differs.
    EXPECT_NE(CheckTitles(dir.Path().string(), themes, 2).at(0).find("1 level titles for 2 levels"), std::string::npos);
}

#include <gtest/gtest.h>

#include "Daily.h"
#include "ToolsTestUtil.h"

using namespace Quillhaven::Tools;

namespace {

DailyRules FewRules() {
    DailyRules r;
    r.minEntries = 0;
    return r;
}

const char* kGoodRow = "광합성\t식물이 빛으로 양분을 만드는 과정입니다. 산소가 함께 나옵니다.";

}  // namespace

TEST(Daily, SentencesAreCountedAtTheirEnds) {
    struct Case {
        const char* text;
        int sentences;
    } cases[] = {
        {"하나입니다. 둘입니다.", 2}, {"약 3.5배입니다. 끝입니다.", 2}, {"정말일까요?! 그렇습니다.", 2},
        {"음... 그렇습니다.", 2},     {"마침표가 없습니다", 0},         {"첫째. 둘째! 셋째? 넷째. 다섯째.", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(CountSentences(c.text), c.sentences) << c.text;
}

TEST(Daily, EachBrokenRowIsReportedWithItsLine) {
    struct Case {
        const char* row;
        const char* message;
    } cases[] = {
        {"광합성", "found 1 field(s)"},
        {"광합성\t하나입니다. 둘입니다.\t셋", "found 3 field(s)"},
        {"\t하나입니다. 둘입니다.", "empty word"},
        {" 광합성\t하나입니다. 둘입니다.", "space at an end"},
        {"광합성\t한 문장뿐입니다.", "has 1 sentence(s)"},
        {"광합성\t하나. 둘. 셋. 넷. 다섯.", "has 5 sentence(s)"},
        {"광합성\t하나입니다. 둘입니다. 셋이 끝나지 않음", "does not end a sentence"},
        {"광합성\t광합성은 식물의 일입니다. 잎에서 일어납니다.", "gives away the word"},
        {"광합성\t", "explanation is empty"},
        {"광합성\t하나입니다. 둘\xED\xA0\x80입니다.", "broken UTF-8"},  // a surrogate
        {"광합\xC0\xAE\t하나입니다. 둘입니다.", "broken UTF-8"},        // an overlong '.'
    };
    for (const auto& c : cases) {
        std::vector<Fault> faults;
        auto entries = LoadEntries("e.tsv", std::string("# head\n") + c.row + "\n", FewRules(), faults);
        ASSERT_FALSE(faults.empty()) << c.row;
        EXPECT_EQ(faults[0].line, 2) << c.row;
        EXPECT_NE(faults[0].message.find(c.message), std::string::npos) << c.row << " -> " << faults[0].message;
        EXPECT_TRUE(entries.empty()) << c.row;
    }
}

TEST(Daily, DuplicatesAndTooShortAListAreFaults) {
    std::vector<Fault> faults;
    DailyRules rules;
    rules.minEntries = 3;
    auto text = std::string(kGoodRow) + "\n" +
                "노블레스 오블리주\t높은 신분에 따르는 도덕적 의무를 말합니다. 프랑스어에서 왔습니다.\n" + kGoodRow + "\n";
    auto entries = LoadEntries("e.tsv", text, rules, faults);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].word, "노블레스 오블리주");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].line, 3);
    EXPECT_NE(faults[0].message.find("already at line 1"), std::string::npos);
    EXPECT_EQ(faults[1].line, 0);
    EXPECT_NE(faults[1].message.find("2 good entries, at least 3"), std::string::npos);
}

TEST(Daily, DaysRunAcrossYearEndsAndLeapDays) {
    Day a, b;
    ASSERT_TRUE(ParseDay("20261230", a));
    ASSERT_TRUE(ParseDay("20270102", b));
    auto days = DaysBetween(a, b);
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[1].Name(), "20261231");
    EXPECT_EQ(days[2].Name(), "20270101");
    ASSERT_TRUE(ParseDay("20280228", a));
    ASSERT_TRUE(ParseDay("20280301", b));
    EXPECT_EQ(DaysBetween(a, b)[1].Name(), "20280229");
    ASSERT_TRUE(ParseDay("20260101", a));
    ASSERT_TRUE(ParseDay("20271231", b));
    EXPECT_EQ(DaysBetween(a, b).size(), 730u);
    for (const char* bad : {"20270229", "2027011", "2027-1-01", "20271301", "abcdefgh"}) EXPECT_FALSE(ParseDay(bad, a)) << bad;
}

TEST(Daily, TheListRepeatsAndFilesReadAsTheGameReadsThem) {
    std::vector<DailyEntry> entries = {{"가", "하나. 둘.", 1}, {"나", "셋. 넷.\n다섯.", 2}};
    EXPECT_EQ(EntryForDay(entries, 2).word, "가");
    EXPECT_EQ(EntryForDay(entries, 5).word, "나");
    EXPECT_EQ(DailyFileText(entries[1]), "나\n셋. 넷.\n다섯.");

    ToolsTest::TempDir dir;
    Day first, last;
    ASSERT_TRUE(ParseDay("20261231", first));
    ASSERT_TRUE(ParseDay("20270104", last));
    auto days = DaysBetween(first, last);  // 5 days
    dir.File("20261231.txt", DailyFileText(entries[0]));
    dir.File("20270101.txt", "나\r\n셋. 넷.\n다섯.");  // CR LF after the word: still well formed
    dir.File("20270102.txt", "가");                    // no explanation
    dir.File("20270103.txt", "\n하나. 둘.");           // no word
    std::vector<std::string> stale;
    auto faults = CheckDailyFiles(dir.Path().string(), entries, days, stale);
    std::string all;
    for (const auto& f : faults) all += f.ToString() + "\n";
    EXPECT_EQ(faults.size(), 3u) << all;
    EXPECT_NE(all.find("20270102.txt:2: no explanation"), std::string::npos) << all;
    EXPECT_NE(all.find("20270103.txt:1: no word"), std::string::npos) << all;
    EXPECT_NE(all.find("20270104.txt: missing"), std::string::npos) << all;
    // Well formed but not what the list gives now: noted, not a fault.
    EXPECT_EQ(stale.size(), 3u);
    EXPECT_NE(stale[0].find("20270101.txt"), std::string::npos);
}

TEST(Daily, TheShippedListAndFilesPass) {
    std::string text;
    auto file = (ToolsTest::ContentDir() / "daily" / "entries.tsv").string();
    ASSERT_TRUE(ReadFile(file, text));
    std::vector<Fault> faults;
    auto entries = LoadEntries(file, text, DailyRules{}, faults);
    for (const auto& f : faults) ADD_FAILURE() << f.ToString();
    EXPECT_GE(entries.size(), 365u);
}

/*
 * Tests the steps that turn a list of words with explanations into one text for each calendar day.
 * LoadEntries parses the rows, the day and rule functions decide which dates a word fits, Schedule
 * picks an entry for each day, and CheckCalendar and CheckDailyFiles judge the outcome. Problems
 * are collected as Fault values instead of being thrown, so a test can look at the result and its
 * faults side by side.
 */
#include <gtest/gtest.h>

#include "Daily.h"
#include "ToolsTestUtil.h"

using namespace Quillhaven::Tools;

namespace {

// Lifts the minimum length, so a list of one row is not reported as too short; the other rules
// keep their defaults.
DailyRules FewRules() {
    DailyRules r;
    r.minEntries = 0;
    return r;
}

const char* kGoodRow = "광합성\t식물이 빛으로 양분을 만드는 과정입니다. 산소가 함께 나옵니다.";

}  // namespace

TEST(Daily, SentencesAreCountedAtTheirEnds) {
    struct Case {
        // The point in 3.5 has a digit after it and ends nothing. A run such as "?!" or "..."
        // counts once, and text without an end mark counts as 0.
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
        // The optional third field is a kind, a colon and a value. The values are checked against
        // the calendar too: a lunar month has no day 31, and February no day 30.
        const char* row;
        const char* message;
    } cases[] = {
        {"광합성", "found 1 field(s)"},
        {"광합성\t하나입니다. 둘입니다.\ton:0101\t넷", "found 4 field(s)"},
        {"광합성\t하나입니다. 둘입니다.\t0101", "has no kind"},
        {"광합성\t하나입니다. 둘입니다.\ton:1301", "needs a month and day"},
        {"광합성\t하나입니다. 둘입니다.\tlunar:0131", "needs a month and day"},
        {"광합성\t하나입니다. 둘입니다.\tterm:봄", "names no solar term"},
        {"광합성\t하나입니다. 둘입니다.\tseason:13-02", "needs months as MM-MM"},
        {"광합성\t하나입니다. 둘입니다.\tdates:20260230", "not yyyyMMdd"},
        {"광합성\t하나입니다. 둘입니다.\tweek:1", "unknown kind"},
        {"푄현상\t산을 넘는 바람이 덥고 건조해지는 현상입니다. 높새바람이 그 예입니다.", "gives away the word"},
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
        // A row may bring more than one fault, but the one looked for has to come first.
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
    // Both ends are included: 30 and 31 December, then 1 and 2 January.
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[1].Name(), "20261231");
    EXPECT_EQ(days[2].Name(), "20270101");
    ASSERT_TRUE(ParseDay("20280228", a));
    ASSERT_TRUE(ParseDay("20280301", b));
    EXPECT_EQ(DaysBetween(a, b)[1].Name(), "20280229");
    ASSERT_TRUE(ParseDay("20260101", a));
    ASSERT_TRUE(ParseDay("20271231", b));
    // Two years without a leap day, 2 times 365.
    EXPECT_EQ(DaysBetween(a, b).size(), 730u);
    for (const char* bad : {"20270229", "2027011", "2027-1-01", "20271301", "abcdefgh"}) EXPECT_FALSE(ParseDay(bad, a)) << bad;
}

// The first word has 6 syllables and its clue repeats just 효과, 2 of them, so it stays. The second
// has 8 without the space and its clue repeats 노블레스, 4 of them, so it is refused.
TEST(Daily, HalfOfALongWordSpoilsItAShortPartDoesNot) {
    std::vector<Fault> faults;
    auto entries = LoadEntries("e.tsv",
                               "플라시보효과\t가짜 약으로도 나아지는 효과입니다. 믿음이 몸을 바꿉니다.\n"
                               "노블레스 오블리주\t높은 신분에 따르는 의무입니다. 노블레스는 귀족이라는 뜻입니다.\n",
                               FewRules(), faults);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].word, "플라시보효과");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, 2);
}

TEST(Daily, TheCalendarKnowsTheLunarDaysAndSolarTerms) {
    struct Case {
        // The year is the lunar one, so day 29 of month 12 of 2025 falls on 20260216, the eve of
        // the next new year. In 2028, month 6 starts 177 days after the new year, six moons and
        // not five, because of the leap month.
        int lunarYear, month, day;
        const char* solar;  // 설날, 정월 대보름, 부처님오신날, 추석 (2028 has a leap fifth month)
    } cases[] = {
        {2026, 1, 1, "20260217"},  {2027, 1, 1, "20270207"},  {2028, 1, 1, "20280127"},   {2026, 1, 15, "20260303"},
        {2026, 4, 8, "20260524"},  {2027, 4, 8, "20270513"},  {2028, 4, 8, "20280502"},   {2026, 8, 15, "20260925"},
        {2027, 8, 15, "20270915"}, {2028, 8, 15, "20281003"}, {2025, 12, 29, "20260216"}, {2028, 6, 1, "20280722"},
    };
    for (const auto& c : cases) {
        Day d;
        ASSERT_TRUE(LunarToSolar(c.lunarYear, c.month, c.day, d)) << c.solar;
        EXPECT_EQ(d.Name(), c.solar);
    }
    Day d;
    EXPECT_FALSE(LunarToSolar(2025, 12, 30, d));  // that month has 29 days
    // A year outside the range the calendar covers gives false instead of a guessed date.
    EXPECT_FALSE(LunarToSolar(2030, 1, 1, d));
    ASSERT_TRUE(SolarTermDay(2026, "입춘", d));
    EXPECT_EQ(d.Name(), "20260204");
    ASSERT_TRUE(SolarTermDay(2028, "동지", d));
    EXPECT_EQ(d.Name(), "20281221");
    ASSERT_TRUE(SolarTermDay(2027, "경칩", d));
    EXPECT_EQ(d.Name(), "20270306");

    DayRule rule;
    std::string error;
    // The first month is later than the last, so the season runs over the year end: November and
    // January fit, July does not.
    ASSERT_TRUE(ParseDayRule("season:11-02", rule, error));
    EXPECT_TRUE(RuleFits(rule, {2027, 1, 10}));
    EXPECT_TRUE(RuleFits(rule, {2027, 11, 1}));
    EXPECT_FALSE(RuleFits(rule, {2027, 7, 1}));
    ASSERT_TRUE(ParseDayRule("lunar:0101", rule, error));
    // 7 February 2027 is the lunar new year in the table above.
    EXPECT_TRUE(RuleFits(rule, {2027, 2, 7}));
    EXPECT_FALSE(RuleFits(rule, {2027, 7, 1}));
}

TEST(Daily, TheScheduleKeepsBoundWordsOnTheirDaysAndNoneComesBackTooSoon) {
    std::vector<Fault> faults;
    auto entries = LoadEntries("e.tsv",
                               "설날\t음력 새해 첫날입니다. 떡국을 먹습니다.\tlunar:0101\n"
                               "삼계탕\t닭에 인삼을 넣어 끓인 음식입니다. 복날에 먹습니다.\tseason:07-08\n"
                               "갑\t하나입니다. 둘입니다.\n을\t하나입니다. 둘입니다.\n병\t하나입니다. 둘입니다.\n",
                               FewRules(), faults);
    ASSERT_TRUE(faults.empty()) << faults[0].ToString();
    DailyRules rules;
    rules.minDistinctDays = 3;
    rules.minGapDays = 5;
    // Eight days with the lunar new year on the 17th, which is index 2 in the plan.
    Day first{2026, 2, 15}, last{2026, 2, 22};
    auto days = DaysBetween(first, last);
    // The plan holds one index into entries for each day, negative where no word fits. With a gap
    // of 5, a word fits at most twice into eight days, so three words cover at most six of the
    // seven days left beside 설날.
    auto plan = Schedule(entries, days, rules, faults);
    ASSERT_EQ(plan.size(), 8u);
    std::vector<std::string> words;
    for (int e : plan) words.push_back(e < 0 ? "" : entries[static_cast<std::size_t>(e)].word);
    EXPECT_EQ(words[2], "설날");  // 2026-02-17
    for (const auto& w : words) EXPECT_NE(w, "삼계탕") << "out of season";
    EXPECT_FALSE(faults.empty());  // three everyday words cannot fill eight days five apart
    // Days left empty are no fault for CheckCalendar; Schedule has already reported them.
    EXPECT_TRUE(CheckCalendar(entries, days, words, rules).empty());

    // The same words on the wrong days, back too soon and unknown.
    std::vector<std::string> bad = {"설날", "갑", "갑", "삼계탕", "라", "", "", ""};
    auto calendar = CheckCalendar(entries, days, bad, rules);
    std::string all;
    for (const auto& f : calendar) all += f.ToString() + "\n";
    EXPECT_NE(all.find("20260215: \"설날\" is bound to other days"), std::string::npos) << all;
    EXPECT_NE(all.find("20260217: \"갑\" comes back within the first 3 days"), std::string::npos) << all;
    EXPECT_NE(all.find("20260218: \"삼계탕\" is bound to other days"), std::string::npos) << all;
    EXPECT_NE(all.find("20260219: the word \"라\" is not in the list"), std::string::npos) << all;
    rules.minDistinctDays = 0;
    // With the rule on distinct days off, the repeat on the 17th falls to the gap rule: 1 day
    // after the 16th, where 5 are asked for. It is the second fault, after the misplaced 설날.
    EXPECT_NE(CheckCalendar(entries, days, bad, rules)[1].message.find("comes back after 1 days"), std::string::npos);
}

TEST(Daily, FilesReadAsTheGameReadsThem) {
    std::vector<DailyEntry> entries = {{"가", "하나. 둘.", 1, {}}, {"나", "셋. 넷.\n다섯.", 2, {}}};
    // The word is the first line and the explanation is the rest, which may hold line breaks of
    // its own.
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
    DailyRules rules;
    // With both limits at zero, repeats do not count, and the faults left are about the files
    // themselves.
    rules.minDistinctDays = rules.minGapDays = 0;
    auto faults = CheckDailyFiles(dir.Path().string(), entries, days, rules, stale);
    std::string all;
    for (const auto& f : faults) all += f.ToString() + "\n";
    // Two misshapen files and one that is missing; the first two days are well formed.
    EXPECT_EQ(faults.size(), 3u) << all;
    EXPECT_NE(all.find("20270102.txt:2: no explanation"), std::string::npos) << all;
    EXPECT_NE(all.find("20270103.txt:1: no word"), std::string::npos) << all;
    EXPECT_NE(all.find("20270104.txt: missing"), std::string::npos) << all;
    // Well formed but not what the schedule gives now: noted, not a fault.
    EXPECT_FALSE(stale.empty());
}

TEST(Daily, TheShippedListAndFilesPass) {
    std::string text;
    auto file = (ToolsTest::ContentDir() / "daily" / "entries.tsv").string();
    ASSERT_TRUE(ReadFile(file, text));
    std::vector<Fault> faults;
    // The default rules apply here, including the minimum length that FewRules lifts.
    auto entries = LoadEntries(file, text, DailyRules{}, faults);
    for (const auto& f : faults) ADD_FAILURE() << f.ToString();
    // Enough for 730 days, two years of 365, without using a word twice.
    EXPECT_GE(entries.size(), 730u);
}

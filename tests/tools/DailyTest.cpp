/*
 * Checks the daily-word tools from the raw list down to the files read back from disk.
 * Tab-separated text goes through LoadEntries, which returns the usable entries and appends what
 * it refuses to a fault list; Schedule then turns entries and a run of days into one entry index
 * per day, and CheckCalendar and TallyBoundDays judge the resulting words. The tests between pin
 * down what that path rests on: date arithmetic, the sun and moon calculations, lunar dates and
 * solar terms, and the rules that bind a word to its days. Expected dates are written out as
 * constants, so an error in the calendar code cannot hide by appearing on both sides of a
 * comparison.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Astronomy.h"
#include "Daily.h"
#include "ToolsTestUtil.h"

using namespace Quillhaven::Tools;

namespace {

// With minEntries at 0 a list of one or two rows draws no complaint about its length, so a test
// that expects no faults, or an exact number of them, sees only what its rows cause. The other
// rules keep their defaults.
DailyRules FewRules() {
    DailyRules r;
    r.minEntries = 0;
    return r;
}

// Two sentences, no binding in a third field, and no part of the word in the explanation, so the
// row loads without a fault. The duplicate test puts it in twice.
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
    // Each row breaks one rule on purpose. In the bindings, on:1301 asks for a 13th month,
    // lunar:0131 for a 31st day that no lunar month has, and dates:20260230 for 30 February. The
    // 푄현상 row shows that a part of the word is enough to give it away: its text holds 현상, two of
    // the three syllables.
    struct Case {
        const char* row;
        const char* message;
    } cases[] = {
        {"광합성", "found 1 field(s)"},
        {"광합성\t하나입니다. 둘입니다.\ton:0101\t넷", "found 4 field(s)"},
        {"광합성\t하나입니다. 둘입니다.\t0101", "has no kind"},
        {"광합성\t하나입니다. 둘입니다.\ton:1301", "needs a month and day"},
        {"광합성\t하나입니다. 둘입니다.\tlunar:0131", "needs a month and day"},
        {"광합성\t하나입니다. 둘입니다.\tlunar-eve:1300", "needs a month and day"},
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
        // This has to be an ASSERT, since the next checks read faults[0].
        ASSERT_FALSE(faults.empty()) << c.row;
        EXPECT_EQ(faults[0].line, 2) << c.row;
        EXPECT_NE(faults[0].message.find(c.message), std::string::npos) << c.row << " -> " << faults[0].message;
        // A row with a fault is dropped as well as reported, so later steps never receive it.
        EXPECT_TRUE(entries.empty()) << c.row;
    }
}

// Three rows with one repeated leave two good entries, one below the minimum of 3. The first copy
// is kept and the later one is reported with the line of the first.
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
    // Neither 2026 nor 2027 is a leap year, so the two full years give 2 x 365 days.
    EXPECT_EQ(DaysBetween(a, b).size(), 730u);
    // The refused forms are a 29 February outside a leap year, seven digits, dashes, a 13th month
    // and letters.
    for (const char* bad : {"20270229", "2027011", "2027-1-01", "20271301", "abcdefgh"}) EXPECT_FALSE(ParseDay(bad, a)) << bad;
}

// The first explanation holds 효과, two of the six syllables of 플라시보효과, and passes. The second holds
// 노블레스, four of the eight syllables of its word, and is refused. Moving the limit in either
// direction breaks one of the two rows.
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

// The tolerances are in the unit of the value compared. Longitudes are in degrees, so 0.5 / 3600
// is half an arc second; moments are in days, so 2.0 / 86400 is two seconds.
TEST(Astronomy, TheWorkedExamplesOfTheAlgorithmsComeOut) {
    namespace A = Quillhaven::Tools::Astronomy;
    // The Sun on 1992 October 13.0 TD: 199 deg 54' 21.8" (to the 0.5" of the short nutation).
    EXPECT_NEAR(A::SunApparentLongitude(2448908.5), 199.906060, 0.5 / 3600);
    // The June solstice of 1962: 21 June, 21:24:42 TD, found to the second.
    EXPECT_NEAR(A::SunLongitudeMoment(90, A::JulianDay(1962, 6, 1)), 2437837.39215, 2.0 / 86400);
    // The new moon of February 1977: 18 February, 3:37:42 TD.
    EXPECT_NEAR(A::NewMoon(-283), 2443192.65118, 1.0 / 86400);
    // The new moon checked above comes about 0.65 days after this moment, so the search must be
    // able to answer with a moon that is still ahead, not just the last one past.
    EXPECT_EQ(A::LunationNear(2443192.0), -283);
    // Julian days begin at noon, which is why a date at midnight ends in .5.
    EXPECT_EQ(A::JulianDay(2000, 1, 1), 2451544.5);
    // The first day of the Gregorian calendar.
    EXPECT_EQ(A::JulianDay(1582, 10, 15), 2299160.5);
}

TEST(Daily, TheCalendarKnowsTheLunarDaysInKoreaTime) {
    struct Case {
        // The lunar year is not the year of the solar date: the 29th of the twelfth month of lunar
        // 2025 falls in February 2026. The month is the ordinary one of that number, never the
        // leap month: month 7 of 2025 starts on 23 August, after the leap sixth month that began
        // on 25 July.
        int lunarYear, month, day;
        const char* solar;
    } cases[] = {
        // 설날 of 2019-2028: 2027's new moon is at 00:56 in Korea, still 6 February in China.
        {2019, 1, 1, "20190205"},
        {2020, 1, 1, "20200125"},
        {2021, 1, 1, "20210212"},
        {2022, 1, 1, "20220201"},
        {2023, 1, 1, "20230122"},
        {2024, 1, 1, "20240210"},
        {2025, 1, 1, "20250129"},
        {2026, 1, 1, "20260217"},
        {2027, 1, 1, "20270207"},
        {2028, 1, 1, "20280127"},
        // 정월 대보름, 부처님오신날, 추석, the last of a 29-day month, the month after a leap month.
        {2026, 1, 15, "20260303"},
        {2026, 4, 8, "20260524"},
        {2027, 4, 8, "20270513"},
        {2028, 4, 8, "20280502"},
        {2024, 8, 15, "20240917"},
        {2026, 8, 15, "20260925"},
        {2027, 8, 15, "20270915"},
        {2028, 8, 15, "20281003"},
        {2025, 12, 29, "20260216"},
        {2026, 12, 30, "20270206"},
        {2028, 6, 1, "20280722"},
        {2025, 7, 1, "20250823"},
    };
    for (const auto& c : cases) {
        Day d;
        ASSERT_TRUE(LunarToSolar(c.lunarYear, c.month, c.day, d)) << c.solar;
        EXPECT_EQ(d.Name(), c.solar);
    }
    Day d;
    EXPECT_FALSE(LunarToSolar(2025, 12, 30, d));  // that month has 29 days
    // The first day of a first month exists in any lunar year, so it is the year itself that is
    // refused here.
    EXPECT_FALSE(LunarToSolar(2101, 1, 1, d));

    // Leap months: the first month of a thirteen-month stretch holding no major term.
    struct Leap {
        // 0 stands for a year without a leap month, which must then have 12 months instead of 13.
        int lunarYear, month;
        const char* start;  // "" for none
    } leaps[] = {{2020, 4, "20200523"}, {2023, 2, "20230322"}, {2025, 6, "20250725"},
                 {2026, 0, ""},         {2027, 0, ""},         {2028, 5, "20280623"}};
    for (const auto& l : leaps) {
        const auto& months = LunarYear(l.lunarYear);
        ASSERT_EQ(months.size(), l.month ? 13u : 12u) << l.lunarYear;
        for (std::size_t i = 0; i < months.size(); ++i) {
            const auto& m = months[i];
            EXPECT_GE(m.length, 29);
            EXPECT_LE(m.length, 30);
            if (i + 1 < months.size()) {
                // The months must join without a gap or an overlap: each start plus its length is
                // the next start. The last month has no successor in the list to compare with.
                EXPECT_EQ(ToSysDays(m.start) + std::chrono::days{m.length}, ToSysDays(months[i + 1].start));
            }
            // A leap month repeats the number of the month before it, so months[i - 1] must carry
            // the same number. In a year listed with month 0 a month marked as leap fails here,
            // because its number would have to be 0.
            if (m.leap) {
                EXPECT_EQ(m.month, l.month) << l.lunarYear;
                EXPECT_EQ(m.start.Name(), l.start);
                EXPECT_EQ(months[i - 1].month, l.month);
            }
        }
    }
}

TEST(Daily, TheSolarTermsFallOnTheAlmanacsDays) {
    // The days of the Korean almanac for 2026-2028, in the order of TERM_NAMES (소한 ... 동지).
    struct Year {
        int year;
        // Month times 100 plus day, so 105 is 5 January and 1222 is 22 December.
        int mmdd[24];
    } years[] = {
        {2026, {105, 120, 204, 219, 305, 320, 405,  420,  505,  521,  606,  621,
                707, 723, 807, 823, 907, 923, 1008, 1023, 1107, 1122, 1207, 1222}},
        {2027, {105, 120, 204, 219, 306, 321, 405,  420,  506,  521,  606,  621,
                707, 723, 808, 823, 908, 923, 1008, 1024, 1108, 1122, 1207, 1222}},
        {2028, {106, 120, 204, 219, 305, 320, 404,  419,  505,  520,  605,  621,
                706, 722, 807, 822, 907, 922, 1008, 1023, 1107, 1122, 1206, 1221}},
    };
    for (const auto& y : years)
        for (int k = 0; k < 24; ++k) {
            Day d;
            ASSERT_TRUE(SolarTermDay(y.year, TERM_NAMES[k], d));
            // The day is packed the same way as the table: 5 March gives 3 * 100 + 5 = 305.
            EXPECT_EQ(d.month * 100 + d.day, y.mmdd[k]) << y.year << " " << TERM_NAMES[k];
        }
    Day d;
    EXPECT_FALSE(SolarTermDay(2027, "봄", d));
    // 입춘 is a real term, so this refusal comes from the year, while the one above comes from the
    // name.
    EXPECT_FALSE(SolarTermDay(1999, "입춘", d));

    DayRule rule;
    std::string error;
    // A season may run over the end of the year: 11-02 takes in November to February. January fits
    // although 1 is less than 11, and a plain "from <= month <= to" test would match nothing.
    ASSERT_TRUE(ParseDayRule("season:11-02", rule, error));
    EXPECT_TRUE(RuleFits(rule, {2027, 1, 10}));
    EXPECT_TRUE(RuleFits(rule, {2027, 11, 1}));
    EXPECT_FALSE(RuleFits(rule, {2027, 7, 1}));
    ASSERT_TRUE(ParseDayRule("lunar:0101", rule, error));
    EXPECT_TRUE(RuleFits(rule, {2027, 2, 7}));
    EXPECT_FALSE(RuleFits(rule, {2027, 2, 6}));
    // 섣달그믐: the eve of 설날, the 29th or the 30th of the twelfth month.
    ASSERT_TRUE(ParseDayRule("lunar-eve:0101", rule, error));
    for (Day eve : {Day{2026, 2, 16}, Day{2027, 2, 6}, Day{2028, 1, 26}}) EXPECT_TRUE(RuleFits(rule, eve)) << eve.Name();
    EXPECT_FALSE(RuleFits(rule, {2027, 2, 7}));
    ASSERT_TRUE(ParseDayRule("term:경칩", rule, error));
    // 경칩 is the fifth entry of the table above: 306 in 2027 but 305 in 2026. The same 6 March
    // therefore fits in one year and not in the other.
    EXPECT_TRUE(RuleFits(rule, {2027, 3, 6}));
    EXPECT_FALSE(RuleFits(rule, {2026, 3, 6}));
}

TEST(Daily, TheScheduleKeepsBoundWordsOnTheirDaysAndNoneComesBackTooSoon) {
    std::vector<Fault> faults;
    auto entries = LoadEntries("e.tsv",
                               "설날\t음력 새해 첫날입니다. 떡국을 먹습니다.\tlunar:0101\n"
                               "삼계탕\t닭에 인삼을 넣어 끓인 음식입니다. 복날에 먹습니다.\tseason:07-08\n"
                               "갑\t하나입니다. 둘입니다.\n을\t하나입니다. 둘입니다.\n병\t하나입니다. 둘입니다.\n",
                               FewRules(), faults);
    // The streamed text is evaluated only when the assertion fails, which means that faults[0]
    // exists whenever it is read.
    ASSERT_TRUE(faults.empty()) << faults[0].ToString();
    DailyRules rules;
    rules.minDistinctDays = 3;
    rules.minGapDays = 5;
    // Eight days around 설날, which is 17 February in 2026 and so has index 2.
    Day first{2026, 2, 15}, last{2026, 2, 22};
    auto days = DaysBetween(first, last);
    auto plan = Schedule(entries, days, rules, faults);
    // The plan holds one entry index for each day, in the order of the days; a negative index is a
    // day left without a word.
    ASSERT_EQ(plan.size(), 8u);
    std::vector<std::string> words;
    for (int e : plan) words.push_back(e < 0 ? "" : entries[static_cast<std::size_t>(e)].word);
    EXPECT_EQ(words[2], "설날");  // 2026-02-17
    for (const auto& w : words) EXPECT_NE(w, "삼계탕") << "out of season";
    // The list was empty before Schedule ran, so these faults are its own. 설날 takes one day and
    // leaves seven; with a gap of five days a word fits at most twice into eight days, so three
    // words cover six at the most.
    EXPECT_FALSE(faults.empty());  // three everyday words cannot fill eight days five apart
    // Days without a word are no fault to CheckCalendar; it was Schedule that reported them.
    EXPECT_TRUE(CheckCalendar(entries, days, words, rules).empty());

    // The same words on the wrong days, back too soon and unknown.
    std::vector<std::string> bad = {"설날", "갑", "갑", "삼계탕", "라", "", "", ""};
    // The words stand for 15 to 22 February in order. 설날 is two days early, 갑 is repeated on the
    // 17th, which is also the day of 설날, 삼계탕 is outside July and August, and 라 is in no row.
    auto calendar = CheckCalendar(entries, days, bad, rules);
    std::string all;
    for (const auto& f : calendar) all += f.ToString() + "\n";
    EXPECT_NE(all.find("20260215: \"설날\" is bound to other days"), std::string::npos) << all;
    EXPECT_NE(all.find("20260217: \"갑\" comes back within the first 3 days"), std::string::npos) << all;
    EXPECT_NE(all.find("20260218: \"삼계탕\" is bound to other days"), std::string::npos) << all;
    EXPECT_NE(all.find("20260219: the word \"라\" is not in the list"), std::string::npos) << all;
    EXPECT_NE(all.find("20260217: the day of 설날 shows \"갑\", a word bound to no day"), std::string::npos) << all;
    // The 17th is the third day, so the repeat of 갑 was reported under the rule for the first 3
    // days. With that rule at 0 the same pair falls to the gap rule: one day apart where five are
    // asked for.
    rules.minDistinctDays = 0;
    all.clear();
    for (const auto& f : CheckCalendar(entries, days, bad, rules)) all += f.ToString() + "\n";
    EXPECT_NE(all.find("20260217: \"갑\" comes back after 1 days"), std::string::npos) << all;
}

TEST(Daily, DateBoundWordsComeBackEveryYearTakeTurnsOnASharedDayAndATermGivesWayToAHoliday) {
    std::vector<Fault> faults;
    auto entries = LoadEntries("e.tsv",
                               "설날\t음력 새해 첫날입니다. 떡국을 먹습니다.\tlunar:0101\n"
                               "세배\t새해 인사입니다. 큰절을 올립니다.\tlunar:0101\n"
                               "섣달그믐\t한 해의 마지막 날입니다. 밤을 새웁니다.\tlunar-eve:0101\n"
                               "식목일\t나무를 심는 날입니다. 4월 5일입니다.\ton:0405\n"
                               "청명\t하늘이 맑아지는 때입니다. 한식 무렵입니다.\tterm:청명\n"
                               "갑\t하나입니다. 둘입니다.\n을\t하나입니다. 둘입니다.\n",
                               FewRules(), faults);
    ASSERT_TRUE(faults.empty()) << faults[0].ToString();
    // The real rules: two everyday words leave most days empty, which is not what this looks at.
    DailyRules rules;
    auto days = DaysBetween({2026, 1, 1}, {2028, 12, 31});
    auto plan = Schedule(entries, days, rules, faults);
    std::vector<std::string> words;
    for (int e : plan) words.push_back(e < 0 ? "" : entries[static_cast<std::size_t>(e)].word);
    // Finds the word of a date through its position in days, which words shares. The date must lie
    // within the three years, or the index would run past the end.
    auto on = [&](const char* yyyymmdd) {
        Day d;
        EXPECT_TRUE(ParseDay(yyyymmdd, d));
        auto at = std::find(days.begin(), days.end(), d) - days.begin();
        return words[static_cast<std::size_t>(at)];
    };
    struct Case {
        const char* day;
        const char* word;
    } cases[] = {
        {"20260216", "섣달그믐"},
        {"20260217", "설날"},
        {"20270206", "섣달그믐"},
        {"20270207", "세배"},
        {"20280126", "섣달그믐"},
        {"20280127", "설날"},
        // 청명 falls on 식목일 in 2026 and 2027 and gives way; 2028 has a day for each.
        {"20260405", "식목일"},
        {"20270405", "식목일"},
        {"20280404", "청명"},
        {"20280405", "식목일"},
    };
    // 설날 and 세배 are bound to the same lunar day and alternate: 2026 and 2028 go to the first, 2027
    // to the second.
    for (const auto& c : cases) EXPECT_EQ(on(c.day), c.word) << c.day;
    std::string all;
    for (const auto& f : CheckCalendar(entries, days, words, rules)) all += f.ToString() + "\n";
    EXPECT_TRUE(all.empty()) << all;
    std::vector<YearTally> tally = TallyBoundDays(entries, days, words);
    ASSERT_EQ(tally.size(), 3u);
    for (const auto& t : tally) {
        // Days are counted, not words. In 2026 and 2027 these are 섣달그믐, 설날 and the shared 5 April;
        // in 2028 청명 has 4 April to itself, which makes four.
        EXPECT_EQ(t.boundDays, t.year == 2028 ? 4 : 3) << t.year;
        EXPECT_EQ(t.shown, t.boundDays) << t.year;
    }

    // An everyday word on 설날 and a term on 식목일 are faults and leave their days uncounted; so is
    // an everyday word back too soon, while the bound words' yearly returns are not.
    auto wrong = words;
    auto at = [&](Day d) { return static_cast<std::size_t>(std::find(days.begin(), days.end(), d) - days.begin()); };
    // This day has index 365 + 37 = 402, inside the first 730 days, so the word is both on a bound
    // day and back too soon.
    wrong[at({2027, 2, 7})] = "갑";
    // 청명 does fall on this day in 2026. It is still a fault, because a holiday is bound to the
    // same day.
    wrong[at({2026, 4, 5})] = "청명";
    all.clear();
    for (const auto& f : CheckCalendar(entries, days, wrong, rules)) all += f.ToString() + "\n";
    EXPECT_NE(all.find("20270207: the day of 설날, 세배 shows \"갑\", a word bound to no day"), std::string::npos) << all;
    EXPECT_NE(all.find("20260405: the day of 식목일 shows \"청명\", a solar term that gives way to it"), std::string::npos)
        << all;
    EXPECT_NE(all.find("20270207: \"갑\" comes back within the first 730 days"), std::string::npos) << all;
    // 설날 returns in 2028, less than 730 days after a showing that lies in the same plan. The
    // repeat rules must leave bound words out, or no yearly word could pass.
    EXPECT_EQ(all.find("설날\" comes back"), std::string::npos) << all;
    auto tallyWrong = TallyBoundDays(entries, days, wrong);
    // Each year has three bound days and one of them now shows a wrong word.
    EXPECT_EQ(tallyWrong[0].shown, 2);
    EXPECT_EQ(tallyWrong[1].shown, 2);
}

TEST(Daily, ABoundWordWithoutADayInAWholeYearIsAFault) {
    std::vector<Fault> faults;
    // Lunar 2025's twelfth month has 29 days, 2026's has 30 (its 30th is 2027-02-06).
    auto entries = LoadEntries("e.tsv", "그믐\t한 해의 끝입니다. 서른째 날입니다.\tlunar:1230\n", FewRules(), faults);
    ASSERT_TRUE(faults.empty());
    DailyRules rules;
    struct Case {
        Day first, last;
        const char* fault;  // nullptr: none
    } cases[] = {
        {{2026, 1, 1}, {2026, 12, 31}, "2026: \"그믐\" (line 1) falls on no day of the year"},
        {{2027, 1, 1}, {2027, 12, 31}, nullptr},
        {{2026, 1, 1}, {2026, 12, 30}, nullptr},  // not a whole year
    };
    for (const auto& c : cases) {
        auto days = DaysBetween(c.first, c.last);
        // All words are empty, so the only thing left to report is a bound word without a day. The
        // 2027 case shows that even an empty 2027-02-06, the day of 그믐, draws no fault.
        auto found = CheckCalendar(entries, days, std::vector<std::string>(days.size()), rules);
        if (!c.fault) {
            EXPECT_TRUE(found.empty()) << found[0].ToString();
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].ToString(), c.fault);
    }
}

TEST(Daily, FilesReadAsTheGameReadsThem) {
    std::vector<DailyEntry> entries = {{"가", "하나. 둘.", 1, {}}, {"나", "셋. 넷.\n다섯.", 2, {}}};
    // The word is the first line and the rest is the explanation. Line breaks inside it are kept,
    // and none is added at the end.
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
    // With both at 0 the repeat rules stay out of the way, and the count below holds only faults
    // of the files themselves.
    rules.minDistinctDays = rules.minGapDays = 0;
    auto faults = CheckDailyFiles(dir.Path().string(), entries, days, rules, stale);
    std::string all;
    for (const auto& f : faults) all += f.ToString() + "\n";
    // Five days, of which the first two have good files; the other three lack an explanation, a
    // word and the whole file.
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
    DailyRules rules;
    auto entries = LoadEntries(file, text, rules, faults);
    EXPECT_GE(entries.size(), 730u);
    // Every holiday, anniversary and solar term of each year shows a word of its own on its day.
    auto days = DaysBetween({2026, 1, 1}, {2028, 12, 31});
    // CheckDailyFiles fills words with what the files show, and TallyBoundDays needs them in the
    // order of days. What lands in stale is not asserted here, so files that differ from the
    // present schedule do not fail this test.
    std::vector<std::string> stale, words;
    auto fileFaults =
        CheckDailyFiles((ToolsTest::ContentDir() / "daily" / "crossword").string(), entries, days, rules, stale, &words);
    faults.insert(faults.end(), fileFaults.begin(), fileFaults.end());
    // Faults of the list and of the files are reported one by one, so a single run shows them all
    // instead of stopping at the first.
    for (const auto& f : faults) ADD_FAILURE() << f.ToString();
    for (const auto& t : TallyBoundDays(entries, days, words)) {
        // The lower limit matters because the next check alone would also pass with no bound days
        // at all, 0 shown out of 0.
        EXPECT_GE(t.boundDays, 53) << t.year;
        EXPECT_EQ(t.shown, t.boundDays) << t.year;
    }
}

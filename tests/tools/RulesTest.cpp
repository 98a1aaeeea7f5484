/*
 * Checks the rules that keep a crossword map's answers apart and its clues fair. ShareRoot is
 * tried on pairs of words directly, while CheckWordRules runs on small maps built in memory by
 * Add. Its findings are narrowed to one rule by AllOf and searched for a piece of the expected
 * message. The pointers handed to CheckWordRules choose what it can judge: a test passes null for
 * the data it does without.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Rules.h"
#include "ToolsTestUtil.h"

using namespace Quillhaven::Tools;
using Quillhaven::Crossword::CrosswordMap;
using Quillhaven::Crossword::Direction;
using Quillhaven::Crossword::WordDataForGame;

namespace {

void Add(CrosswordMap& map, const char* word, int x, int y, bool across, const char* clue = "시험용으로 쓰는 뜻풀이 한 줄",
         const char* hanja = "") {
    auto w = std::make_shared<WordDataForGame>();
    w->word = word;
    w->info = clue;
    w->hanja = hanja;
    w->wordType = Quillhaven::Crossword::WordType::Term;
    w->x = x;
    w->y = y;
    w->direction = across ? Direction::Horizontal : Direction::Vertical;
    map.wordDatas.push_back(std::move(w));
}

// Joins the messages of one rule, a line each, so a test can search them whatever their order and
// ignore what other rules found. No finding gives an empty string.
std::string AllOf(const std::vector<RuleFinding>& findings, const char* rule) {
    std::string s;
    for (const auto& f : findings)
        if (f.rule == rule) s += f.message + "\n";
    return s;
}

}  // namespace

TEST(WordRules, TwoAnswersShareARootWhenOneHoldsTheOtherOrBothHoldOneMorpheme) {
    // Only the 신소설 and 웹소설 pair needs this list: 웹소설 comes without Hanja, so 소설 counts as shared
    // because it is a known word. 열사병 and 일사병 share 사병 through the same Hanja 射病, and 레인지 has
    // three syllables.
    KnownWords known{U"소설", U"가요"};
    struct Case {
        const char32_t* a;
        const char32_t* hanjaA;
        const char32_t* b;
        const char32_t* hanjaB;
        const char* why;  // "" when they share none
    } cases[] = {
        {U"가요", U"歌謠", U"대중가요", U"大衆歌謠", "one holds the other"},
        {U"구슬", U"", U"구슬치기", U"", "one holds the other"},
        {U"신소설", U"新小說", U"웹소설", U"", "both hold \"소설\""},
        {U"열사병", U"熱射病", U"일사병", U"日射病", "both hold \"사병\""},
        {U"전자레인지", U"", U"가스레인지", U"", "both hold \"레인지\""},
        // Alike in sound only: another Hanja, or two syllables that are no word of their own.
        {U"수도권", U"首都圈", U"상수도", U"上水道", ""},
        {U"스케이트", U"", U"아르바이트", U"", ""},
        {U"한뉘", U"", U"볕뉘", U"", ""},
    };
    for (const auto& c : cases) {
        std::string why;
        bool shared = ShareRoot(c.a, c.hanjaA, c.b, c.hanjaB, &known, &why);
        // An empty reason in the table means the pair must not share a root.
        EXPECT_EQ(shared, *c.why != 0) << c.why;
        if (shared) {
            EXPECT_EQ(why, c.why);
        }
    }
}

TEST(WordRules, RareWordsAreFewCrossedTwiceAndNeverCrossEachOtherAndHardWordsLeaveOneLetterOpen) {
    // 다람쥐 across, 다리 and 쥐구멍 down from its ends, 구두 across from 구멍's 구.
    CrosswordMap map;
    // Crossings: 다람쥐 two, at (0,0) and (2,0); 쥐구멍 two, at (2,0) and (2,1); 다리 and 구두 one each. The
    // expected counts below follow from these positions. 구두 has to stay last, since pop_back takes
    // it away later.
    Add(map, "다람쥐", 0, 0, true);
    Add(map, "다리", 0, 0, false);
    Add(map, "쥐구멍", 2, 0, false);
    Add(map, "구두", 2, 1, true);
    struct Case {
        std::unordered_map<std::string, int> difficulty;
        const char* finding;  // "" for none
    } cases[] = {
        {{{"다람쥐", 5}, {"다리", 4}, {"쥐구멍", 4}, {"구두", 1}}, ""},  // 다리 and 쥐구멍 leave one letter open
        {{{"다람쥐", 5}, {"다리", 5}}, "rare words \"다람쥐\" and \"다리\" cross"},
        {{{"다리", 5}}, "rare word \"다리\" is crossed 1 time(s), at least 2"},
        {{{"구두", 5}, {"다람쥐", 5}, {"쥐구멍", 5}}, "holds 3 rare words (difficulty 5), at most 2"},
    };
    for (auto& c : cases) {
        // Just the difficulties are given, and other rules may still report, so only the "rare"
        // findings are compared.
        auto findings = CheckWordRules(map, {&c.difficulty, nullptr, nullptr, nullptr});
        auto rare = AllOf(findings, "rare");
        if (*c.finding == 0)
            EXPECT_EQ(rare, "") << findings.size();
        else
            EXPECT_NE(rare.find(c.finding), std::string::npos) << rare;
    }
    // 쥐구멍 crossed once by 다람쥐 when 구두 is gone: two letters open.
    map.wordDatas.pop_back();
    std::unordered_map<std::string, int> hard{{"쥐구멍", 4}};
    EXPECT_NE(AllOf(CheckWordRules(map, {&hard, nullptr, nullptr, nullptr}), "rare")
                  .find("\"쥐구멍\" (difficulty 4) leaves 2 of its letters uncrossed, at most 1"),
              std::string::npos);
}

TEST(WordRules, AMapsCluesAndAnswersAreCheckedUnderTheirRules) {
    CrosswordMap map;
    Add(map, "가요", 0, 0, true, "대중이 즐겨 부르는 노래", "歌謠");
    Add(map, "가방", 0, 0, false, "○○을 메고 학교에 간다");
    // Neither 대중가요 nor 노래 crosses 가요, yet both pairs must be reported: shared roots and synonyms
    // are looked for across the whole map.
    Add(map, "대중가요", 0, 4, true, "누구나 따라 부르는 유행 노래");
    Add(map, "노래", 4, 4, false, "곡조에 맞춰 부르는 소리");
    KnownWords known{U"가요"};
    SynonymList synonyms{{"가요", {"노래"}}, {"노래", {"가요"}}};
    auto findings = CheckWordRules(map, {nullptr, nullptr, &synonyms, &known});
    EXPECT_NE(AllOf(findings, "root").find("\"가요\" and \"대중가요\" share a root"), std::string::npos);
    EXPECT_NE(AllOf(findings, "root").find("\"가요\" and \"노래\" are listed synonyms"), std::string::npos);
    EXPECT_NE(AllOf(findings, "gloss").find("\"가방\": a blank sentence needs a gloss"), std::string::npos);
    EXPECT_EQ(AllOf(findings, "rare"), "") << "no difficulty, no rare-word rules";
}

/*
 * Checks how a crossword map is read from JSON, written back and searched, and how words are
 * measured in letters. FromJson returns false for text that is no JSON object, but true for a
 * readable map with wrong values, which it reports through the fault list. The round trips send a
 * map through ToJson and FromJson and compare the results. The lookup, category name and letter
 * tests need no JSON.
 */
#include <gtest/gtest.h>

#include "CrosswordTestSupport.h"
#include "wordplay/WordMeaningController.h"

using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;

// The word nested in the unknown comment member must not end up in the map. Enum members are given
// once as numbers and once as names, since both forms are accepted.
TEST(CrosswordMapJson, ReadsMembersByNameKeepsDefaultsAndIgnoresUnknownMembers) {
    const char* doc = R"({
        "comment": {"nested": [1, {"word": "가짜"}]}, "mapSizeY": 9,
        "wordDatas": [
            {"word": "사과", "info": "빨간 과일", "wordType": 8, "x": 2, "y": 4, "direction": 1, "extra": [true, null]},
            {"word": "과일", "wordType": "Economy", "direction": "Vertical", "x": 3.0, "y": 4},
            {}
        ]})";
    CrosswordMap m;
    std::vector<std::string> faults;
    ASSERT_TRUE(CrosswordMap::FromJson(doc, m, &faults));
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(m.mapSizeX, 0);
    EXPECT_EQ(m.mapSizeY, 9);
    ASSERT_EQ(m.wordDatas.size(), 3u);
    const auto& a = *m.wordDatas[0];
    EXPECT_EQ(a.word, "사과");
    EXPECT_EQ(a.info, "빨간 과일");
    EXPECT_EQ(a.wordType, WordType::Science);
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.y, 4);
    EXPECT_EQ(a.direction, Direction::Horizontal);
    const auto& b = *m.wordDatas[1];
    EXPECT_EQ(b.wordType, WordType::Economy);
    EXPECT_EQ(b.direction, Direction::Vertical);
    // Written as 3.0 in the document: a number with a zero fraction counts as an integer, while
    // 1.5 is a fault.
    EXPECT_EQ(b.x, 3);
    EXPECT_EQ(b.info, "");
    const auto& c = *m.wordDatas[2];
    EXPECT_EQ(c.word, "");
    EXPECT_EQ(c.wordType, WordType::Total);
    // An empty object still yields a word, with Total and None marking the category and direction
    // as not given.
    EXPECT_EQ(c.direction, Direction::None);
}

TEST(CrosswordMapJson, DocumentWithoutWordDatasGivesAnEmptyList) {
    CrosswordMap m;
    ASSERT_TRUE(CrosswordMap::FromJson(R"({"mapSizeX": 10})", m));
    EXPECT_EQ(m.mapSizeX, 10);
    EXPECT_TRUE(m.wordDatas.empty());
}

TEST(CrosswordMapJson, BrokenDocumentsAreRefusedWithAReason) {
    struct Case {
        const char* doc;
        // What FromJson returns: false when the whole text is refused, true when the map is read
        // but a value in it is at fault.
        bool read;
        const char* fault;
    } cases[] = {
        {R"({"wordDatas": [)", false, "not valid JSON"},
        {R"([1, 2])", false, "not a JSON object"},
        {R"("text")", false, "not a JSON object"},
        {R"({"a": 1} trailing)", false, "not valid JSON"},
        {R"({"wordDatas": [{"word": 5}]})", true, "wordDatas[0].word must be a string"},
        {R"({"wordDatas": [{"x": "3"}]})", true, "wordDatas[0].x must be an integer"},
        {R"({"wordDatas": [{"y": 1.5}]})", true, "wordDatas[0].y must be an integer"},
        {R"({"wordDatas": [{"x": 99999999999}]})", true, "wordDatas[0].x is out of range"},
        {R"({"wordDatas": [{"wordType": "Sports"}]})", true, "names no known member: \"Sports\""},
        {R"({"wordDatas": [{"direction": 300}]})", true, "wordDatas[0].direction is out of range"},
        {R"({"wordDatas": [{"word": "가"}, 7]})", true, "wordDatas[1] is an integer, not a word object"},
        {R"({"wordDatas": {"word": "가"}})", true, "wordDatas is an object"},
        {R"({"mapSizeX": [1]})", true, "mapSizeX is an array"},
    };
    for (const auto& c : cases) {
        CrosswordMap m;
        std::vector<std::string> faults;
        EXPECT_EQ(CrosswordMap::FromJson(c.doc, m, &faults), c.read) << c.doc;
        // Must be an ASSERT, because front() below needs at least one fault; a failure here ends
        // the remaining cases too.
        ASSERT_FALSE(faults.empty()) << c.doc;
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.doc << " -> " << faults.front();
    }
}

TEST(CrosswordMapJson, WrittenMapReadsBackTheSame) {
    CrosswordMap m = Map({Word("사과", 2, 4, H, WordType::Idiom), Word("과일", 3, 4, V, WordType::History)});
    // A quote and a line break have to be escaped in the JSON, or the written text could not be
    // read back.
    m.wordDatas[1]->info = "따옴표 \" 와 줄바꿈\n";
    CrosswordMap back;
    ASSERT_TRUE(CrosswordMap::FromJson(m.ToJson(), back));
    EXPECT_EQ(back.ToJson(-1), m.ToJson(-1));
    EXPECT_EQ(back.mapSizeX, 10);
    EXPECT_EQ(back.wordDatas[1]->info, m.wordDatas[1]->info);
    // Equal positions mean the first wordType in the compact text is directly followed by 5: Idiom
    // is written as its number, not its name.
    EXPECT_EQ(m.ToJson(-1).find("\"wordType\":5"), m.ToJson(-1).find("\"wordType\""));
}

TEST(CrosswordMapJson, HanjaIsOptionalAndFollowsTheMeaning) {
    CrosswordMap m;
    ASSERT_TRUE(CrosswordMap::FromJson(
        R"({"wordDatas": [{"word": "철학", "info": "삶의 근본을 묻는 학문", "hanja": "哲學"}, {"word": "하늘", "info": "머리 위"}]})",
        m));
    ASSERT_EQ(m.wordDatas.size(), 2u);
    EXPECT_EQ(m.wordDatas[0]->InfoWithHanja(), "삶의 근본을 묻는 학문 (哲學)");
    EXPECT_EQ(m.wordDatas[1]->InfoWithHanja(), "머리 위");
    CrosswordMap back;
    ASSERT_TRUE(CrosswordMap::FromJson(m.ToJson(), back));
    EXPECT_EQ(back.wordDatas[0]->hanja, "哲學");
    // The search starts at 하늘, the second word, so the hanja member of 철학 does not count.
    EXPECT_EQ(m.ToJson(-1).find("\"hanja\"", m.ToJson(-1).find("하늘")), std::string::npos);  // no empty member
}

TEST(CrosswordMapLookups, GetWordDataAndSameTypeKeepMapOrder) {
    CrosswordMap m = Map(
        {Word("가나", 0, 0, H, WordType::Term), Word("가다", 0, 0, V, WordType::Idiom), Word("다리", 0, 1, H, WordType::Term)});
    EXPECT_EQ(m.GetWordData("가다"), m.wordDatas[1]);
    // 가 begins two of the words, yet finds neither: the whole text must match.
    EXPECT_EQ(m.GetWordData("가"), nullptr);
    EXPECT_EQ(m.GetWordData("없음"), nullptr);
    auto terms = m.GetWordDataToSameTpye(WordType::Term);
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(terms[0]->word, "가나");
    EXPECT_EQ(terms[1]->word, "다리");
    EXPECT_TRUE(m.GetWordDataToSameTpye(WordType::Economy).empty());
}

// Numbers 1 to 10 have a display name; 0 and the numbers from 11 up give an empty text instead of
// failing.
TEST(WordTypeToString, DisplayNamesOfEveryNumber) {
    struct Case {
        int number;
        const char* name;
    } cases[] = {{0, ""},
                 {1, "인문"},
                 {2, "용어"},
                 {3, "일반상식"},
                 {4, "시사상식"},
                 {5, "사자성어,속담"},
                 {6, "문화(미디어)"},
                 {7, "역사"},
                 {8, "과학,수학,IT"},
                 {9, "정치,법률"},
                 {10, "경제,경영"},
                 {11, ""},
                 {12, ""},
                 {200, ""},
                 {255, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(WordMeaningController::WordTypeToString(static_cast<WordType>(c.number)), c.name) << c.number;
}

TEST(CrosswordLetters, OneCodeUnitPerSyllableAndSurrogatePairsCountTwo) {
    EXPECT_EQ(LetterCount("사자성어"), 4);
    EXPECT_EQ(ToLetters("사과"), u"사과");
    EXPECT_EQ(LetterCount(""), 0);
    // One unit for the A and a surrogate pair for the emoji: 1 + 2 = 3.
    EXPECT_EQ(LetterCount("A\xF0\x9F\x98\x80"), 3);  // an emoji needs two code units
    EXPECT_EQ(LetterCount("\xEA\xB0"), 2);           // a cut-off sequence still counts, letter by byte
    EXPECT_EQ(LetterToUtf8(u'힣'), "힣");
    // Letter 0 gives an empty string, not a string holding a zero byte.
    EXPECT_EQ(LetterToUtf8(0), "");
}

/*
 * Feeds small tab-separated word lists to the bank checker and looks at the words it keeps and the
 * faults it reports. The row tests go through CheckText, which checks one text in memory with the
 * limits on totals set to zero. The folder tests write files into a temporary directory and call
 * LoadBank. Both ways end in a Bank, whose words, faults and counts by category and clue style are
 * then read.
 */
#include <gtest/gtest.h>

#include "Bank.h"
#include "ToolsTestUtil.h"

using namespace Quillhaven::Tools;

namespace {

// Rules without the catalogue-wide counts, so a few rows make a whole bank.
BankRules RowRules() {
    BankRules r;
    r.minWords = 0;
    r.minPerCategory = 0;
    r.minOtherStylePercent = 0;
    return r;
}

// The name given here is the one that row faults carry as their file, so the tests compare against
// it.
Bank CheckText(const std::string& text) {
    Bank bank;
    CheckBankText("w.tsv", text, RowRules(), bank);
    return bank;
}

}  // namespace

TEST(BankCheck, GoodRowsAreKeptWithTheirLetters) {
    Bank bank = CheckText(
        "# comment\n\n철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\t哲學\n고구마\t3\t2\t땅속 덩이뿌리를 쪄 먹는 달콤한 "
        "작물\r\n");
    // The streamed message is evaluated only when the check fails, so faults[0] is not read from
    // an empty list.
    EXPECT_TRUE(bank.faults.empty()) << bank.faults[0].ToString();
    ASSERT_EQ(bank.words.size(), 2u);
    EXPECT_EQ(bank.words[0].hanja, "哲學");
    EXPECT_EQ(bank.words[1].letters.size(), 3u);
    EXPECT_EQ(bank.words[1].line, 4);
    // The index is the category number as written in the row, with no shift to zero.
    EXPECT_EQ(bank.perCategory[3], 1);
}

TEST(BankCheck, EachBrokenRuleIsReportedWithFileAndLine) {
    struct Case {
        // The fields are word, category, difficulty, clue and an optional hanja. Leaving the hanja
        // out is fine, but a trailing tab opens an empty field, which is a fault. Lengths count
        // characters, not bytes: the short clue is five syllables and a space, so 6.
        const char* row;
        // A fragment that has to occur somewhere in the message, not the full text.
        const char* message;
    } cases[] = {
        {"철학\t1", "found 2 field(s)"},
        {"철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\t哲學\t더", "found 6 field(s)"},
        {"\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문", "empty word"},
        {"철 학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문", "contains a space"},
        {"IT기업\t8\t2\t정보 기술을 다루는 회사를 이르는 말", "not a Hangul syllable"},
        {"학\t1\t2\t배우고 익히는 일을 한 글자로 이르는 말", "has 1 syllables"},
        {"가나다라마바\t1\t2\t여섯 글자로 된 너무 긴 낱말의 예시", "has 6 syllables"},
        {"철학\t11\t2\t세계와 인간 삶의 근본 원리를 따지는 학문", "not a number from 1 to 10"},
        {"철학\t0\t2\t세계와 인간 삶의 근본 원리를 따지는 학문", "not a number from 1 to 10"},
        {"철학\t1a\t2\t세계와 인간 삶의 근본 원리를 따지는 학문", "not a number from 1 to 10"},
        {"철학\t1\t2\t짧은 뜻풀이", "clue has 6 characters"},
        {"철학\t1\t2\t가나다라마바사아자차카타파하거가나다라마바사아자차카타파하거가나다라마바사아자차카타파하거가나다라마바사아"
         "자차"
         "카타파하거너",
         "clue has 61 characters"},
        {"철학\t1\t2\t 세계와 인간 삶의 근본 원리를 따지는 학문", "starts or ends with a space"},
        {"철학\t1\t2\t세계와 인간 삶의 근본 \xEC\x9B원리를 따지는 학문", "broken UTF-8"},
        {"철학\t1\t2\t세계와 인간 삶의 근본\x0B원리를 따지는 학문", "control character"},
        {"철학자\t1\t2\t철학자는 철학을 연구하는 사람을 이르는 말", "gives away the answer"},
        {"철학자\t1\t2\t지혜를 사랑하며 철학을 연구하는 사람", "holds \"철학\", a run of syllables"},
        {"대기업\t10\t2\t자본과 직원 수의 규모가 큰 기업", "holds \"기업\""},
        {"애국가\t6\t2\t행사 때 부르는 우리나라의 국가", "holds \"국가\""},
        {"독거노인\t4\t3\t가족 없이 혼자 사는 노인을 이르는 말", "holds \"노인\""},
        {"애국가\t6\t2\t나라를 愛하는 마음을 담은 노래\t愛國歌", "愛, a Hanja of the answer"},
        {"철학\t1\t0\t세계와 인간 삶의 근본 원리를 따지는 학문", "difficulty \"0\" is not a number from 1 to 5"},
        {"철학\t1\t6\t세계와 인간 삶의 근본 원리를 따지는 학문", "difficulty \"6\""},
        {"철학\t1\t\t세계와 인간 삶의 근본 원리를 따지는 학문", "difficulty \"\""},
        {"철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\tphil", "not a Chinese character"},
        {"철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\t哲", "has 1 characters for a word of 2"},
        {"철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\t", "empty hanja field"},
    };
    for (const auto& c : cases) {
        Bank bank = CheckText(std::string("# header\n") + c.row + "\n");
        // Exactly one fault, so a row added to the table must break a single rule. The ASSERT also
        // stops the test before faults[0] is read from an empty list.
        ASSERT_EQ(bank.faults.size(), 1u) << c.row;
        EXPECT_EQ(bank.faults[0].file, "w.tsv");
        EXPECT_EQ(bank.faults[0].line, 2) << c.row;
        EXPECT_NE(bank.faults[0].message.find(c.message), std::string::npos) << c.row << " -> " << bank.faults[0].message;
        EXPECT_TRUE(bank.words.empty()) << "a rejected row must not reach the generator: " << c.row;
    }
}

// The four rows land in one style each: the plain clue is a Definition, the quotation with circles
// a Blank, the one that calls its word 순우리말 a Native, and the title a Work.
TEST(BankCheck, AOneSyllableEchoOrABlankedAnswerIsNoLeak) {
    Bank bank = CheckText(
        "대기업\t10\t3\t직원이 많고 자본이 큰 회사\n"
        "가뭄\t3\t1\t“오랜 ○○ 끝에 단비가 내렸다.”\n"
        "윤슬\t3\t4\t햇빛이나 달빛에 반짝이는 잔물결을 이르는 순우리말\n"
        "토지\t1\t3\t박경리의 대하소설, 『○○』\n");
    EXPECT_TRUE(bank.faults.empty()) << bank.faults[0].ToString();
    ASSERT_EQ(bank.words.size(), 4u);
    EXPECT_EQ(bank.words[0].difficulty, 3);
    EXPECT_EQ(bank.perStyle[static_cast<int>(ClueStyle::Definition)], 1);
    EXPECT_EQ(bank.perStyle[static_cast<int>(ClueStyle::Blank)], 1);
    EXPECT_EQ(bank.perStyle[static_cast<int>(ClueStyle::Work)], 1);  // a title wins over its blank
    EXPECT_EQ(bank.perStyle[static_cast<int>(ClueStyle::Native)], 1);
    EXPECT_EQ(StyleOfClue("『구운몽』을 지은 조선의 문인"), ClueStyle::Work);
}

// 대사 has another meaning and category in the second file, but the spelling alone makes it a
// duplicate. The fault sits on the later row and quotes the earlier one, which is kept, so two
// words remain.
TEST(BankCheck, DuplicatesAcrossFilesNameTheFirstRow) {
    ToolsTest::TempDir dir;
    dir.File("01-a.tsv", "# a\n대사\t1\t2\t연극이나 영화에서 배우가 하는 말\n");
    dir.File("09-b.tsv", "정당\t9\t2\t정치적 뜻을 함께하는 사람들의 모임\n대사\t9\t2\t나라를 대표해 외국에 머무는 외교관\n");
    // If this file were read, its 대사 would add another duplicate and the single fault expected
    // below would no longer hold.
    dir.File("notes.txt", "대사\t1\t2\t이 파일은 단어 파일이 아니므로 읽지 않음\n");
    Bank bank = LoadBank(dir.Path().string(), RowRules());
    ASSERT_EQ(bank.faults.size(), 1u);
    EXPECT_EQ(bank.faults[0].line, 2);
    EXPECT_NE(bank.faults[0].file.find("09-b.tsv"), std::string::npos);
    EXPECT_NE(bank.faults[0].message.find("01-a.tsv:2"), std::string::npos) << bank.faults[0].message;
    EXPECT_EQ(bank.words.size(), 2u);
}

TEST(BankCheck, TotalsNeedEnoughWordsInEveryCategoryAndMostlyFourSyllableIdioms) {
    ToolsTest::TempDir dir;
    dir.File("05.tsv",
             "새옹지마\t5\t2\t좋고 나쁜 일은 늘 바뀌어 알 수 없음\n티끌모아\t5\t2\t작은 것도 쌓이면 크게 된다는 옛말\n"
             "고진\t5\t2\t두 글자로 줄인 말의 예시로 쓰는 뜻풀이\n누워떡\t5\t2\t세 글자로 줄인 말의 예시로 쓰는 뜻풀이\n"
             "소귀에\t5\t2\t세 글자로 줄인 말의 예시로 쓰는 뜻풀이\n");
    // minOtherStylePercent keeps its default here, unlike in RowRules, so the fault about clue
    // styles can appear.
    BankRules rules;
    rules.minWords = 6;
    rules.minPerCategory = 1;
    Bank bank = LoadBank(dir.Path().string(), rules);
    // The faults are joined into one text, so the checks do not depend on the order in which the
    // totals are reported.
    std::string all;
    for (const auto& f : bank.faults) all += f.ToString() + "\n";
    EXPECT_NE(all.find("5 good words, at least 6"), std::string::npos) << all;
    EXPECT_NE(all.find("category 1 holds 0"), std::string::npos) << all;
    EXPECT_EQ(all.find("category 5 holds"), std::string::npos) << all;
    EXPECT_NE(all.find("2 four-syllable idioms of 5"), std::string::npos) << all;
    EXPECT_NE(all.find("0 of 5 clues are in another style"), std::string::npos) << all;
}

TEST(BankCheck, MissingFolderIsAFaultNotACrash) {
    // Called without rules, so the default limits apply; the fault about the folder still has to
    // come first.
    Bank bank = LoadBank("/nonexistent/gv-words");
    ASSERT_FALSE(bank.faults.empty());
    EXPECT_NE(bank.faults[0].message.find("cannot read the folder"), std::string::npos);
}

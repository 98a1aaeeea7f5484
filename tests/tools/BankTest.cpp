/*
 * Checks the word bank's rules: text rows go in, and out come either kept words or faults with a
 * file, a line, a rule and a message. Single rows go through CheckBankText, whole folders through
 * LoadBank, and the goals for the finished bank through CheckBankTotals. The later tests add a
 * Hanja table and a synonym list, which catch clues that give the answer away by meaning or by a
 * shared morpheme. Most tests relax the totals with RowRules, so that a bank of a few rows yields
 * only the faults under test.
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
    r.minWordplayPercent = 0;
    return r;
}

// Sets no Hanja table on the bank, so the tests using this see the rules that need none. The name
// w.tsv is what the faults then carry.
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
    // The text after << is evaluated only when the check fails, so faults[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(bank.faults.empty()) << bank.faults[0].ToString();
    ASSERT_EQ(bank.words.size(), 2u);
    EXPECT_EQ(bank.words[0].hanja, "哲學");
    EXPECT_EQ(bank.words[1].letters.size(), 3u);
    EXPECT_EQ(bank.words[1].line, 4);
    EXPECT_EQ(bank.perCategory[3], 1);
}

TEST(BankCheck, EachBrokenRuleIsReportedWithFileAndLine) {
    // The message is a piece of the expected text. Lengths in it are characters, not bytes, and
    // spaces count: 짧은 뜻풀이 has 6.
    struct Case {
        const char* row;
        const char* message;
    } cases[] = {
        {"철학\t1", "found 2 field(s)"},
        {"철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\t哲學\tdef\t더", "found 7 field(s)"},
        {"철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\t哲學\t더", "style \"더\" is none of"},
        {"철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\t\tnative", "style \"native\""},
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
        // Exactly one fault: a row breaking one rule must not set off a second message. It also
        // guards the faults[0] below.
        ASSERT_EQ(bank.faults.size(), 1u) << c.row;
        EXPECT_EQ(bank.faults[0].file, "w.tsv");
        EXPECT_EQ(bank.faults[0].line, 2) << c.row;
        EXPECT_NE(bank.faults[0].message.find(c.message), std::string::npos) << c.row << " -> " << bank.faults[0].message;
        EXPECT_TRUE(bank.words.empty()) << "a rejected row must not reach the generator: " << c.row;
    }
}

TEST(BankCheck, AOneSyllableEchoOrABlankedAnswerIsNoLeak) {
    // 가뭄 shares only the syllable 가 with 단비가 in its clue, which is allowed, whereas the
    // two-syllable runs of the test above are not. None of these rows has a style column, so the
    // style is worked out from the clue.
    Bank bank = CheckText(
        "대기업\t10\t3\t직원이 많고 자본이 큰 회사\n"
        "가뭄\t3\t1\t“오랜 ○○ 끝에 단비가 내렸다.” — 비가 오래 오지 않는 날씨\n"
        "윤슬\t3\t4\t햇빛이나 달빛에 반짝이는 잔물결을 이르는 순우리말\n"
        "토지\t1\t3\t박경리의 대하소설, 『○○』 — 평사리 최 참판 댁 이야기\n");
    EXPECT_TRUE(bank.faults.empty()) << bank.faults[0].ToString();
    ASSERT_EQ(bank.words.size(), 4u);
    EXPECT_EQ(bank.words[0].difficulty, 3);
    EXPECT_EQ(bank.perStyle[static_cast<int>(ClueStyle::Definition)], 1);
    EXPECT_EQ(bank.perStyle[static_cast<int>(ClueStyle::Blank)], 1);
    EXPECT_EQ(bank.perStyle[static_cast<int>(ClueStyle::Work)], 1);  // a title wins over its blank
    EXPECT_EQ(bank.perStyle[static_cast<int>(ClueStyle::Native)], 1);
    // A title in 『』 is enough for this style, even without a blank in the clue.
    EXPECT_EQ(StyleOfClue("『구운몽』을 지은 조선의 문인"), ClueStyle::Work);
}

TEST(BankCheck, DuplicatesAcrossFilesNameTheFirstRow) {
    ToolsTest::TempDir dir;
    dir.File("01-a.tsv", "# a\n대사\t1\t2\t연극이나 영화에서 배우가 하는 말\n");
    dir.File("09-b.tsv", "정당\t9\t2\t정치적 뜻을 함께하는 사람들의 모임\n대사\t9\t2\t나라를 대표해 외국에 머무는 외교관\n");
    // Holds the same word once more, so reading it by mistake would add a second fault.
    dir.File("notes.txt", "대사\t1\t2\t이 파일은 단어 파일이 아니므로 읽지 않음\n");
    Bank bank = LoadBank(dir.Path().string(), RowRules());
    ASSERT_EQ(bank.faults.size(), 1u);
    EXPECT_EQ(bank.faults[0].line, 2);
    EXPECT_NE(bank.faults[0].file.find("09-b.tsv"), std::string::npos);
    EXPECT_NE(bank.faults[0].message.find("01-a.tsv:2"), std::string::npos) << bank.faults[0].message;
    // 정당 and the first 대사 stay; only the repeated row is dropped.
    EXPECT_EQ(bank.words.size(), 2u);
}

TEST(BankCheck, TotalsNeedEnoughWordsInEveryCategoryAndMostlyFourSyllableIdioms) {
    ToolsTest::TempDir dir;
    dir.File("05.tsv",
             "새옹지마\t5\t2\t좋고 나쁜 일은 늘 바뀌어 알 수 없음\n티끌모아\t5\t2\t작은 것도 쌓이면 크게 된다는 옛말\n"
             "고진\t5\t2\t두 글자로 줄인 말의 예시로 쓰는 뜻풀이\n누워떡\t5\t2\t세 글자로 줄인 말의 예시로 쓰는 뜻풀이\n"
             "소귀에\t5\t2\t세 글자로 줄인 말의 예시로 쓰는 뜻풀이\n");
    // Starts from the default rules, not RowRules, so the style goals stay in force; only the two
    // minimums are lowered to suit five rows.
    BankRules rules;
    // One more than the five good rows, so the total just misses. Category 5 holds all five and
    // passes its minimum of 1, while category 1 is empty.
    rules.minWords = 6;
    rules.minPerCategory = 1;
    Bank bank = LoadBank(dir.Path().string(), rules);
    std::string all;
    // Several totals fail at once, so the faults are joined and searched, leaving their order and
    // number open.
    for (const auto& f : bank.faults) all += f.ToString() + "\n";
    EXPECT_NE(all.find("5 good words, at least 6"), std::string::npos) << all;
    EXPECT_NE(all.find("category 1 holds 0"), std::string::npos) << all;
    EXPECT_EQ(all.find("category 5 holds"), std::string::npos) << all;
    // 새옹지마 and 티끌모아 have four syllables; the other three rows have two or three.
    EXPECT_NE(all.find("2 four-syllable idioms of 5"), std::string::npos) << all;
    EXPECT_NE(all.find("0 of 5 clues are in another style"), std::string::npos) << all;
}

TEST(BankCheck, MissingFolderIsAFaultNotACrash) {
    Bank bank = LoadBank("/nonexistent/gv-words");
    // More faults may follow, but the unreadable folder has to be the first.
    ASSERT_FALSE(bank.faults.empty());
    EXPECT_NE(bank.faults[0].message.find("cannot read the folder"), std::string::npos);
}

namespace {

// A few lines in the Debian table's own form: the usual spelling of a reading comes first.
const HanjaTable& SmallTable() {
    // Built once and kept until the program ends, so a bank may hold a pointer to it.
    static const HanjaTable TABLE = [] {
        HanjaTable t;
        // 증인 and 전파 stand here twice with different Hanja, and the leak messages must quote the
        // first: 전파 gives 電波, not 傳播.
        t.Read(
            "# comment\n증인:證人:\n증인:證印:\n증가:增加:\n행성:行星:\n전파:電波:\n전파:傳播:\n대기층:大氣層:\n"
            "차이:差異:\n법정:法庭:\n강국:強國:\n어긋:맞지않음:\n학:學:배울 학\n");
        return t;
    }();
    return TABLE;
}

// Returns the leaks found, one per line, or an empty string for none. The synonym list is the same
// in each call, so a clue can also fail by naming 탈북민 or 탈북자 for 새터민, or the other way round.
std::string Leaks(const std::string& word, const std::string& hanja, const std::string& clue) {
    SynonymList synonyms;
    std::vector<Fault> faults;
    ReadSynonyms("s.tsv", "새터민\t탈북민, 탈북자\n", synonyms, faults);
    std::string all;
    for (const auto& m : MorphemeLeaks(word, hanja, clue, &SmallTable(), &synonyms)) all += m + "\n";
    return all;
}

}  // namespace

// A word of the clue is spelled in Hanja through the table and compared with the answer's own
// Hanja: 증인 becomes 證人, which shares 證 with 僞證.
TEST(BankCheck, AClueCarryingAMorphemeOfItsAnswerIsALeak) {
    struct Case {
        const char* word;
        const char* hanja;
        const char* clue;
        const char* leak;  // "" for no leak
    } cases[] = {
        {"위증", "僞證", "증인이 법정에서 일부러 하는 거짓말", "\"증인\" (證人) carries 證"},
        {"화성", "火星", "붉게 보이는 태양계의 넷째 행성", "carries 星"},
        // The bank's standard form 强 against the table's traditional 強 of 강국.
        {"강대국", "强大國", "힘센 나라, 곧 강국이라 할 만한 큰 나라", "carries 强"},
        {"전리층", "電離層", "전파를 되받아 보내는 높은 대기층", "\"전파\" (電波)"},  // both 電 and 層 found
        {"전리층", "電離層", "전파를 되받아 보내는 높은 대기층", "\"대기층\" (大氣層) carries 層"},
        {"오차", "誤差", "잰 값과 참값 사이의 차이", "\"차이\" (差異)"},
        {"볕뉘", "", "볕이 드는 작은 틈을 이르는 말", "\"볕\" on its own"},
        {"한라산", "漢拏山", "제주도 한가운데 솟은 가장 높은 산", "\"산\" on its own"},
        {"새터민", "", "탈북민을 달리 부르는 말, 새 터전에 온 사람", "names \"탈북민\""},
        {"탈북자", "", "새터민을 달리 이르는 말로, 북녘을 떠나온 사람", "names \"새터민\""},  // a pair counts both ways
        // Same syllable, other morpheme: 증가 is 增加, not the 證 of 위증.
        {"위증", "僞證", "증가하는 재판에서 사실과 다르게 한 진술", ""},
        // Bound nouns and native words that only look like a syllable and a particle.
        {"수학", "數學", "셈과 도형을 다룰 수 있는 학문의 한 갈래", ""},
        {"지름길", "", "가장 짧은 길이로 질러가는 가까운 통로", ""},
        // Without Hanja in the bank, the clue's Sino words are not weighed.
        {"화성", "", "붉게 보이는 태양계의 넷째 행성", ""},
    };
    for (const auto& c : cases) {
        std::string found = Leaks(c.word, c.hanja, c.clue);
        // A good clue must yield nothing at all, while for a bad one it is enough that the
        // expected leak is among those found, since 전리층 yields two.
        if (*c.leak == 0)
            EXPECT_EQ(found, "") << c.word << " / " << c.clue;
        else
            EXPECT_NE(found.find(c.leak), std::string::npos) << c.word << " / " << c.clue << " -> " << found;
    }
    // Within a bank the leak is a finding at the row, under its rule.
    Bank bank;
    // The table has to be on the bank before the text is checked, as the rule is applied row by
    // row. 행성 becomes 行星 and shares 星 with 火星.
    bank.hanja = &SmallTable();
    CheckBankText("w.tsv", "# h\n화성\t8\t2\t붉게 보이는 태양계의 넷째 행성\t火星\n", RowRules(), bank);
    ASSERT_EQ(bank.faults.size(), 1u);
    EXPECT_EQ(bank.faults[0].line, 2);
    EXPECT_EQ(bank.faults[0].rule, "leak");
    EXPECT_TRUE(bank.words.empty()) << "a leaking row is left out of the generator's pool";
}

// The gloss is the part after the dash. It has to explain the answer by itself, so it may be
// neither missing, nor too short, nor hold a blank of its own.
TEST(BankCheck, ABlankSentenceNeedsAGlossAndMayRunLonger) {
    struct Case {
        const char* clue;
        const char* fault;  // "" when the row is good
    } cases[] = {
        {"○○ 트럭이 짐을 싣고 떠났다", "needs a gloss"},
        {"○○ 트럭 — 실어 나르는 짐", ""},
        {"○○ 트럭 — ○○을 실은 차", "holds a blank"},
        {"○○ 트럭이 떠났다 — 짐", "too short"},
        // 64 and 62 characters: too long for a definition, within the cap of a blank sentence.
        {"“어제 떠난 ○○ 트럭이 오늘 아침 부산항에 닿았다고 한다.” — 배나 차에 실어 먼 곳까지 옮기는 짐을 이르는 말", ""},
        {"어제 떠난 짐차가 오늘 아침 부산항에 닿았다고 하는데, 그 배나 차에 실어 먼 곳까지 옮기는 짐을 이르는 말이다",
         "characters"},
    };
    for (const auto& c : cases) {
        // The last column says blank in all these rows. The clue without ○○ still fails at 62
        // characters while the one with it passes at 64, so the column alone does not grant the
        // longer limit.
        Bank bank = CheckText(std::string("화물\t2\t2\t") + c.clue + "\t貨物\tblank\n");
        // A good row has no fault to index, so it is done here.
        if (*c.fault == 0) {
            EXPECT_TRUE(bank.faults.empty()) << c.clue << " -> " << bank.faults[0].message;
            continue;
        }
        ASSERT_EQ(bank.faults.size(), 1u) << c.clue;
        EXPECT_NE(bank.faults[0].message.find(c.fault), std::string::npos) << c.clue << " -> " << bank.faults[0].message;
    }
}

TEST(BankCheck, TheStyleColumnNamesTheStyleAndTheHanjaBeforeItMayBeEmpty) {
    // Two tabs after the clue leave the Hanja empty, which is allowed because a style follows; an
    // empty Hanja field at the end of a row is a fault. The last row has no style column and falls
    // back to what its clue looks like.
    Bank bank = CheckText(
        "청주\t3\t2\t충청북도의 도청 소재지이자, 맑게 거른 술\t\twordplay\n"
        "실존주의\t1\t3\t“인간은 자유롭도록 선고받았다” — 사르트르의 사상\t實存主義\tquote\n"
        "철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\t哲學\n");
    ASSERT_TRUE(bank.faults.empty()) << bank.faults[0].ToString();
    ASSERT_EQ(bank.words.size(), 3u);
    EXPECT_EQ(bank.words[0].hanja, "");
    EXPECT_EQ(bank.words[0].style, ClueStyle::Wordplay);
    EXPECT_EQ(bank.words[1].style, ClueStyle::Quote);  // the column wins over the blank-less dash
    EXPECT_EQ(bank.words[2].style, ClueStyle::Definition);
    // The mix goals: the quote and the wordplay are other styles, one of three is wordplay.
    BankRules rules = RowRules();
    // Both goals lie one point above what the bank reaches: 2 of 3 is 66 %, and 1 of 3 is 33 %.
    rules.minOtherStylePercent = 67;
    rules.minWordplayPercent = 34;
    // Adds its faults to the bank, which had none, so the two below come from the totals alone,
    // the general style goal before the wordplay one.
    CheckBankTotals("dir", rules, bank);
    ASSERT_EQ(bank.faults.size(), 2u);
    EXPECT_NE(bank.faults[0].message.find("2 of 3 clues are in another style"), std::string::npos) << bank.faults[0].message;
    EXPECT_NE(bank.faults[1].message.find("1 of 3 clues are wordplay, at least 34 %"), std::string::npos);
    EXPECT_EQ(bank.faults[1].rule, "style");
}

TEST(BankCheck, TheSynonymListAndTheHanjaTableComeFromTheirFiles) {
    ToolsTest::TempDir dir;
    dir.File("01-a.tsv", "새터민\t4\t2\t탈북민을 달리 부르는 말, 새 터전에 온 사람\n");
    // Lies among the word files with the same ending but must not be read as one: its rows would
    // add faults to the two expected below. Its third line has no tab and is the broken one.
    dir.File("synonyms.tsv", "# word<TAB>synonyms\n새터민\t탈북민\n망가진 줄\n");
    dir.File("table.txt", "행성:行星:\n");
    BankRules rules = RowRules();
    // The table is not looked for in the folder; its path comes from the rules.
    rules.hanjaTable = (dir.Path() / "table.txt").string();
    Bank bank = LoadBank(dir.Path().string(), rules);
    ASSERT_EQ(bank.faults.size(), 2u);
    // The synonym fault comes first although 01-a.tsv sorts before synonyms.tsv: the list has to
    // be read before the clues can be checked against it.
    EXPECT_NE(bank.faults[0].ToString().find("synonyms.tsv:3: expected word<TAB>synonym"), std::string::npos)
        << bank.faults[0].ToString();
    EXPECT_NE(bank.faults[1].ToString().find("01-a.tsv:1: clue names \"탈북민\""), std::string::npos)
        << bank.faults[1].ToString();
    EXPECT_EQ(bank.faults[1].rule, "synonym");
    ASSERT_NE(bank.hanja, nullptr);
    EXPECT_EQ(bank.hanja->SpellingOf(U"행성"), U"行星");
    // A missing table is a finding, not a silent pass of the Hanja rule.
    rules.hanjaTable = (dir.Path() / "none.txt").string();
    bank = LoadBank(dir.Path().string(), rules);
    EXPECT_EQ(bank.hanja, nullptr);
    bool named = false;
    // The same folder still gives its earlier faults, so the one about the table is searched for
    // instead of expected at a fixed place.
    for (const auto& f : bank.faults) named = named || f.message.find("cannot read the Hanja table") != std::string::npos;
    EXPECT_TRUE(named);
}

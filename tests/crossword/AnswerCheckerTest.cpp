/*
 * Tests the answer checker: which words count as solved, when the puzzle is finished and which
 * open word is offered next. With a board, solved crossings are found from fixed cells, so a
 * word's cells are fixed before AddMatchedWord reports it. Tests without a board cover the order
 * of open words, distances and counting alone.
 */
#include <gtest/gtest.h>

#include "CrosswordTestSupport.h"
#include "wordplay/AnswerChecker.h"

using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;

namespace {
struct CrosswordChecker : BoardFixture {
    // Fixes a word's cells as a right answer does, before the checker is told.
    void Fix(const WordDataForGamePtr& word) { w.board->SetCompleteWord(*word); }
};
}  // namespace

// The down word takes its cells from the first letters of both across words. It is never reported
// itself, yet the second answer completes it and makes AddMatchedWord return true.
TEST_F(CrosswordChecker, WordCompletedThroughCrossingsIsMatchedAndFinishesThePuzzle) {
    auto a = Word("가나", 0, 0, H), b = Word("다라", 0, 1, H), c = Word("가다", 0, 0, V);
    std::vector<WordDataForGamePtr> words{a, b, c};
    w.board->GenerateBoard(Map(words));
    AnswerChecker checker(words, w.board);
    EXPECT_EQ(checker.MAX_ANSWER_COUNT, 3);
    Fix(a);
    EXPECT_FALSE(checker.AddMatchedWord("가나"));
    // Its lower cell at (0,1) is still open at this point.
    EXPECT_FALSE(checker.IsMatchedWord(*c));
    Fix(b);
    EXPECT_TRUE(checker.AddMatchedWord("다라"));
    EXPECT_TRUE(checker.IsMatchedWord(*c));
    EXPECT_EQ(checker.GetUnMatchedWord(), nullptr);
    EXPECT_EQ(checker.GetUnMatchedWordOrderByRange({0, 0}), nullptr);
    EXPECT_EQ(checker.GetUnMatchedWordByConnecte(*a, w.board), nullptr);
}

TEST_F(CrosswordChecker, OneAnswerCanCompleteSeveralCrossingWords) {
    // Down words at columns 0 and 2 are fixed except for their top cells, which the across word covers.
    auto across = Word("가나다", 0, 0, H), left = Word("가라", 0, 0, V), right = Word("다마", 2, 0, V),
         open = Word("바사", 5, 5, H);
    std::vector<WordDataForGamePtr> words{left, across, open, right};
    w.board->GenerateBoard(Map(words));
    // These are the lower cells of the two down words, so only their top cells, at columns 0 and 2
    // of the across word, are missing.
    Cell(0, 1)->SetCompleteState();
    Cell(2, 1)->SetCompleteState();
    AnswerChecker checker(words, w.board);
    Fix(across);
    // One report solves three of the four words; the result is false because the word at (5,5)
    // remains.
    EXPECT_FALSE(checker.AddMatchedWord("가나다"));
    EXPECT_TRUE(checker.IsMatchedWord(*left));
    EXPECT_TRUE(checker.IsMatchedWord(*right));
    EXPECT_EQ(checker.UnmatchedCount(), 1);
    EXPECT_EQ(checker.GetUnMatchedWord(), open);
}

// The down word stands first in the list, before the words that complete it, so being found solved
// cannot depend on list order.
TEST_F(CrosswordChecker, RestoredWordsAndWordsCompletedByThemStartSolved) {
    auto a = Word("가나", 0, 0, H), b = Word("다라", 0, 1, H), c = Word("가다", 0, 0, V), d = Word("마바", 5, 5, H);
    std::vector<WordDataForGamePtr> words{c, d, a, b};
    w.board->GenerateBoard(Map(words));
    Fix(a);
    Fix(b);
    AnswerChecker checker(words, w.board);
    EXPECT_EQ(checker.MatchedWords().size(), 3u);
    EXPECT_EQ(checker.GetUnMatchedWord(), d);
    // Three words counted at construction, so this single report finishes the puzzle.
    EXPECT_TRUE(checker.AddMatchedWord("마바"));
}

// The words at (3,0) and (0,3) are equally far from (0,0), so the list order has to decide between
// them. No board is given, which leaves out completion through crossings.
TEST_F(CrosswordChecker, NearestOpenWordTiesGoToMapOrderAndRemovalsKeepTheOrder) {
    auto first = Word("가나", 3, 0, H), second = Word("다라", 0, 3, V), far = Word("마바", 8, 8, H), near = Word("사아", 1, 1, H);
    {
        std::vector<WordDataForGamePtr> words{first, second, far};
        AnswerChecker checker(words, nullptr);
        EXPECT_EQ(checker.GetUnMatchedWordOrderByRange({0, 0}), first);
    }
    {
        std::vector<WordDataForGamePtr> words{second, first, far};
        AnswerChecker checker(words, nullptr);
        EXPECT_EQ(checker.GetUnMatchedWordOrderByRange({0, 0}), second);
        // The word at (8,8) is one column away from here, so it wins although it is last in the
        // list.
        EXPECT_EQ(checker.GetUnMatchedWordOrderByRange({9, 8}), far);
        checker.AddMatchedWord("다라");
        EXPECT_EQ(checker.GetUnMatchedWord(), first);
        EXPECT_EQ(checker.GetUnMatchedWordOrderByRange({0, 0}), first);
    }
    {
        std::vector<WordDataForGamePtr> words{far, first, near, second};
        AnswerChecker checker(words, nullptr);
        EXPECT_EQ(checker.GetUnMatchedWordOrderByRange({0, 0}), near);
        checker.AddMatchedWord("사아");
        EXPECT_EQ(checker.GetUnMatchedWordOrderByRange({0, 0}), first);
        checker.AddMatchedWord("마바");
        // Catches a removal that fills the gap with the last entry: taking out the first word that
        // way would put second ahead of first.
        EXPECT_EQ(checker.GetUnMatchedWord(), first);
    }
}

// The across word covers x 2 to 6 in row 2, so the down words at x 3 and x 5 cross its letters 1
// and 3. The list names the later crossing first, to show that letter position decides and not
// list order.
TEST_F(CrosswordChecker, ConnectedOpenWordIsTheFirstByLetterPosition) {
    // Across word with down words crossing it at letters 1 and 3.
    auto across = Word("가나다라마", 2, 2, H), at3 = Word("라바", 5, 2, V), at1 = Word("사나", 3, 1, V),
         other = Word("자차", 8, 8, H);
    std::vector<WordDataForGamePtr> words{other, at3, across, at1};
    w.board->GenerateBoard(Map(words));
    AnswerChecker checker(words, w.board);
    EXPECT_EQ(checker.GetUnMatchedWordByConnecte(*across, w.board), at1);
    // Fixes only the crossing's own two cells; the across word keeps open cells and can still be
    // offered further down.
    Fix(at1);
    checker.AddMatchedWord("사나");
    EXPECT_EQ(checker.GetUnMatchedWordByConnecte(*across, w.board), at3);
    Fix(at3);
    checker.AddMatchedWord("라바");
    EXPECT_EQ(checker.GetUnMatchedWordByConnecte(*across, w.board), nullptr);
    // From a down word the crossing words are the across ones.
    EXPECT_EQ(checker.GetUnMatchedWordByConnecte(*at1, w.board), across);
    EXPECT_EQ(checker.GetUnMatchedWordByConnecte(*other, w.board), nullptr);
    // Crossings are looked up in the board's cells, so without a board there is none to find.
    EXPECT_EQ(checker.GetUnMatchedWordByConnecte(*at1, nullptr), nullptr);
}

TEST(CrosswordCheckerWithoutBoard, CountsAndRepeats) {
    {
        AnswerChecker empty({}, nullptr);
        // With no words to solve, the puzzle counts as finished whatever text is given.
        EXPECT_TRUE(empty.AddMatchedWord("아무거나"));
        EXPECT_EQ(empty.GetUnMatchedWord(), nullptr);
    }
    auto a = Word("가나", 0, 0, H), b = Word("다라", 0, 1, H);
    AnswerChecker checker({a, b}, nullptr);
    EXPECT_FALSE(checker.AddMatchedWord("가나"));
    EXPECT_FALSE(checker.AddMatchedWord("가나"));  // twice: no change
    EXPECT_EQ(checker.MatchedWords().size(), 1u);
    EXPECT_EQ(checker.UnmatchedCount(), 1);
    EXPECT_FALSE(checker.IsMatchedWord(*b));
    // A text never given still counts, as callers are trusted to pass the puzzle's words.
    EXPECT_TRUE(checker.AddMatchedWord("모름"));
    // Two different texts against two words were enough for true, yet the word never reported is
    // still listed as open.
    EXPECT_EQ(checker.GetUnMatchedWord(), b);
}

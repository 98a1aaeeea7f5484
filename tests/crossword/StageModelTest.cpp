// The stage model alone: no scene, no components.
#include <gtest/gtest.h>

#include <algorithm>

#include "CrosswordTestSupport.h"
#include "wordplay/StageModel.h"

using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;
using CellState = StageModel::CellState;
using Match = StageModel::Match;
using ButtonState = LetterRow::ButtonState;

namespace {
// 사과나무 across at (0,0), crossed by 사람 down at (0,0) and 나비 down at (2,0); 바다 across apart.
struct CrosswordStageModel : ::testing::Test {
    // 사과나무 shares 사 (letter 0) with 사람 and 나 (letter 2) with 나비, so solving a down word fixes one
    // letter of the across word. 바다 shares no cell with them, which makes it the word to switch to
    // or to find by distance.
    WordDataForGamePtr tree = Word("사과나무", 0, 0, H), person = Word("사람", 0, 0, V), butterfly = Word("나비", 2, 0, V),
                       sea = Word("바다", 5, 5, H);
    StageModel stage;

    // The next-word test calls this again by hand between its cases, so it has to rebuild the
    // grid, the words and the answers from the start.
    void SetUp() override {
        stage.ResetGrid(BOARD_SIZE_Y, BOARD_SIZE_X);
        ASSERT_TRUE(stage.PlaceWords({tree, person, butterfly, sea}));
        stage.StartAnswers({tree, person, butterfly, sea});
    }
    // The database is a static that outlives the fixture. The letter row test fills it, and
    // clearing it here keeps that from reaching a later test in the same process.
    void TearDown() override { LetterDatabase::database.clear(); }

    // Selects for entry as the highlight does: true when a letter is awaited.
    bool Enter(const WordDataForGamePtr& word) {
        stage.Select(word, true);
        stage.ClearTypedLetters();
        stage.DropHighlight();
        stage.AddHighlightCells();
        // Comes last because it moves the cursor past fixed letters: with 사람 solved, entering 사과나무
        // leaves the cursor at 1.
        return stage.SkipFixed();
    }
    // A letter of 0 prints as ?, which tells a cell nothing was written to from one erased to a
    // space. Two typed letters, the newer taken back, read "사 나?" when 나 is fixed and the last
    // cell is untouched.
    std::string Shown(const WordDataForGame& word) const {
        std::string out;
        for (int i = 0; i < word.Length(); ++i) {
            Letter l = stage.At(word.CellOf(i))->letter;
            out += l == 0 ? std::string("?") : LetterToUtf8(l);
        }
        return out;
    }
    // Indexes "NUC" by the numeric value of the state, so the string has to follow the order of
    // the enum. The tests see C on fixed cells and N on open ones, typed or not.
    std::string States(const WordDataForGame& word) const {
        std::string out;
        for (int i = 0; i < word.Length(); ++i) out += "NUC"[static_cast<int>(stage.At(word.CellOf(i))->state)];
        return out;
    }
    // Gives the letters consecutive button numbers from firstButton on. It returns void because
    // ASSERT_TRUE needs that.
    void TypeAll(const std::u16string& letters, int firstButton = 0) {
        for (Letter l : letters) ASSERT_TRUE(stage.Type(l, firstButton++));
    }
};
}  // namespace

TEST_F(CrosswordStageModel, GridHoldsEachWordInItsCellsAndDropsLettersOutside) {
    EXPECT_EQ(stage.At({0, 0})->across, tree);
    EXPECT_EQ(stage.At({0, 0})->down, person);
    // (2,1) holds 비, the second letter of 나비, which no across word passes through.
    EXPECT_EQ(stage.At({2, 1})->down, butterfly);
    EXPECT_EQ(stage.At({2, 1})->across, nullptr);
    EXPECT_EQ(stage.At({10, 0}), nullptr);
    EXPECT_EQ(stage.At({0, -1}), nullptr);

    StageModel broken;
    broken.ResetGrid(BOARD_SIZE_Y, BOARD_SIZE_X);
    // The word would cover columns 8, 9 and 10. Column 10 is outside the grid, so the placement
    // reports failure.
    EXPECT_FALSE(broken.PlaceWords({Word("가나다", 8, 0, H)}));
    EXPECT_NE(broken.At({9, 0})->across, nullptr);  // the letters inside stay
}

TEST_F(CrosswordStageModel, RightAnswerFixesTheCellsAndCompletesCrossingWords) {
    // Solving the two down words fixes 사 and 나, letters 0 and 2 of 사과나무, so 과 and 무 are left to
    // type.
    stage.SetCompleteWord(*person);
    stage.SetCompleteWord(*butterfly);
    ASSERT_TRUE(Enter(tree));
    EXPECT_EQ(stage.Cursor(), 1);  // 사 is fixed
    TypeAll(u"과");
    EXPECT_TRUE(stage.SkipFixed());  // skips 나
    EXPECT_EQ(stage.Cursor(), 3);
    EXPECT_EQ(stage.AwaitedLetter(), u'무');
    TypeAll(u"무");
    // False means that no open cell is left, which is the moment to call EndMatch.
    EXPECT_FALSE(stage.SkipFixed());
    EXPECT_EQ(States(*tree), "CNCN");  // typed letters are not fixed before the check
    EXPECT_EQ(stage.EndMatch(), Match::Right);
    EXPECT_EQ(States(*tree), "CCCC");
    EXPECT_EQ(stage.Cursor(), -1);
    EXPECT_TRUE(stage.IsCompletedWord(*tree));
    // False because EndMatch has already recorded the word; a word counts once.
    EXPECT_FALSE(stage.Answers()->AddMatchedWord(tree->word));
    // The crossing words were fixed before and count as solved with it.
    EXPECT_TRUE(stage.IsSolved(*person));
    EXPECT_TRUE(stage.IsSolved(*butterfly));
    EXPECT_FALSE(stage.IsSolved(*sea));
}

TEST_F(CrosswordStageModel, WrongAnswerKeepsTheTypedLettersUntilTheWordIsEnteredAgain) {
    ASSERT_TRUE(Enter(sea));
    // The right letters in the wrong order: the check goes by position.
    TypeAll(u"다바");
    EXPECT_EQ(stage.EndMatch(), Match::Wrong);
    EXPECT_EQ(Shown(*sea), "다바");
    EXPECT_EQ(States(*sea), "NN");
    EXPECT_FALSE(stage.Type(u'바', 0));  // nothing awaited after the check
    EXPECT_EQ(stage.TakeBack(), std::nullopt);
    ASSERT_TRUE(Enter(sea));
    EXPECT_EQ(Shown(*sea), "  ");
    EXPECT_EQ(stage.Cursor(), 0);
}

TEST_F(CrosswordStageModel, LeavingAWordErasesOnlyWhatWasTyped) {
    stage.SetCompleteWord(*person);
    ASSERT_TRUE(Enter(tree));
    // 나 is the right letter for its cell, yet it is erased below like 과, because it was typed and
    // never fixed.
    TypeAll(u"과나");
    Enter(sea);
    EXPECT_EQ(Shown(*tree), "사   ");
    // Viewing a solved word has no cursor and takes no letter.
    stage.Select(person, false);
    stage.DropHighlight();
    stage.AddHighlightCells();
    EXPECT_EQ(stage.Cursor(), -1);
    EXPECT_FALSE(stage.SkipFixed());
    EXPECT_FALSE(stage.Type(u'사', 0));
    EXPECT_FALSE(stage.FixAwaited());
}

TEST_F(CrosswordStageModel, TakeBackReturnsTheButtonOfEachTypedLetterNewestFirst) {
    stage.SetCompleteWord(*butterfly);  // 나 at letter 2 of 사과나무 is fixed
    ASSERT_TRUE(Enter(tree));
    // The button number is kept with its letter, 7 with 사 and 2 with 가, and comes back in reverse
    // order as 2, then 7.
    ASSERT_TRUE(stage.Type(u'사', 7));
    ASSERT_TRUE(stage.Type(u'가', 2));
    ASSERT_TRUE(stage.SkipFixed());
    EXPECT_EQ(stage.Cursor(), 3);
    struct Step {
        std::optional<int> button;
        int cursor;
        const char* shown;
    };
    // The first step goes from cursor 3 back over the fixed 나 to cell 1. The last one finds
    // nothing typed and leaves cursor and cells as they are.
    for (const Step& s : {Step{2, 1, "사 나?"}, Step{7, 0, "  나?"}, Step{std::nullopt, 0, "  나?"}}) {
        EXPECT_EQ(stage.TakeBack(), s.button);
        EXPECT_EQ(stage.Cursor(), s.cursor);
        EXPECT_EQ(Shown(*tree), s.shown);
    }
    // A hinted letter is fixed and stays; only the typed one after it comes back.
    ASSERT_TRUE(stage.FixAwaited());
    ASSERT_TRUE(stage.Type(u'과', 4));
    EXPECT_EQ(stage.TakeBack(), 4);
    EXPECT_EQ(stage.Cursor(), 1);
    EXPECT_EQ(States(*tree), "CNCN");
    EXPECT_EQ(stage.TakeBack(), std::nullopt);
}

TEST_F(CrosswordStageModel, HintOnTheLastOpenCellLeavesTheCheckToTheWholeWord) {
    ASSERT_TRUE(Enter(tree));
    ASSERT_TRUE(stage.FixAwaited());
    // The hint fixed 사 and moved the cursor on, so these land in cells 1 and 2.
    TypeAll(u"가나");
    ASSERT_TRUE(stage.SkipFixed());
    ASSERT_TRUE(stage.FixAwaited());
    EXPECT_FALSE(stage.SkipFixed());
    EXPECT_EQ(stage.EndMatch(), Match::Wrong);  // 가 is not 과
    EXPECT_EQ(Shown(*tree), "사가나무");
    // The typed 나 is correct but stays open, since a wrong word fixes none of its typed letters.
    // The two hinted letters keep their state and survive entering the word again.
    EXPECT_EQ(States(*tree), "CNNC");
    ASSERT_TRUE(Enter(tree));
    EXPECT_EQ(Shown(*tree), "사  무");
    EXPECT_EQ(stage.Cursor(), 1);
}

TEST_F(CrosswordStageModel, NextWordCrossesFirstThenTheNearestThenTheFirstOpen) {
    struct Case {
        const char* name;
        std::vector<WordDataForGamePtr> solved;
        WordDataForGamePtr selected;
        WordDataForGamePtr next;
    };
    // From 사과나무, 사람 comes before 나비 because it crosses at letter 0 and the other at letter 2.
    const std::vector<Case> cases = {
        {"nothing selected: the first open word", {}, nullptr, tree},
        {"crossing by letter position", {}, tree, person},
        {"the later crossing when the first is solved", {person}, tree, butterfly},
        {"the nearest when no crossing is open", {person, butterfly, tree}, tree, sea},
        {"nothing when all are solved", {tree, person, butterfly, sea}, sea, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const auto& word : c.solved) {
            // Sets by hand both things EndMatch does for a right answer: the cells are fixed and
            // the word is recorded.
            stage.SetCompleteWord(*word);
            stage.Answers()->AddMatchedWord(word->word);
        }
        stage.Select(c.selected, true);
        EXPECT_EQ(stage.NextWord(), c.next);
    }
}

TEST_F(CrosswordStageModel, WordsReadAcrossThenDownEachRowByRow) {
    StageModel other;
    other.ResetGrid(BOARD_SIZE_Y, BOARD_SIZE_X);
    auto lowAcross = Word("가나", 1, 4, H), highAcross = Word("다라", 6, 0, H), leftAcross = Word("마바", 0, 0, H),
         rightDown = Word("사아", 7, 0, V), leftDown = Word("자차", 3, 2, V);
    // Placed out of order on purpose, so the expected order cannot come from the order of
    // placement.
    other.PlaceWords({rightDown, lowAcross, leftDown, highAcross, leftAcross});
    std::vector<std::string> order;
    for (const auto& e : other.WordsInReadingOrder())
        order.push_back(e.word->word + "@" + std::to_string(e.first.x) + "," + std::to_string(e.first.y));
    // Across words sort by row and then column, (0,0), (6,0), (1,4); the down words follow by the
    // same rule, although 사아 starts in row 0.
    EXPECT_EQ(order, (std::vector<std::string>{"마바@0,0", "다라@6,0", "가나@1,4", "사아@7,0", "자차@3,2"}));
}

TEST_F(CrosswordStageModel, LetterRowDealsTheWordAndTracksEachButton) {
    // With a single letter to draw from, the filler buttons are known in advance.
    LetterDatabase::database = {u'가'};
    Random::Seed(3);
    LetterRow& row = stage.Letters();
    WordData word;
    word.word = "나다나";
    row.Deal(word);
    std::u16string dealt;
    for (int i = 0; i < LetterRow::COUNT; ++i) dealt += row.LetterOf(i);
    std::sort(dealt.begin(), dealt.end());
    // Compared after sorting, since the places of the letters are not part of the check: 나 twice
    // and 다 once from the word, the rest filler.
    EXPECT_EQ(dealt, u"가가가가가가가가가나나다");

    // Dims one button with this letter and returns its index, lowest first. Two buttons carry 나,
    // so a third call returns -1.
    int first = row.DimSameLetter(u'나');
    ASSERT_GE(first, 0);
    EXPECT_EQ(row.StateOf(first), ButtonState::AlreadySelected);
    EXPECT_FALSE(row.Press(first));  // a dimmed button takes no tap
    int second = row.DimSameLetter(u'나');
    EXPECT_GT(second, first);
    EXPECT_EQ(row.DimSameLetter(u'나'), -1);
    row.Return(second);  // only a used button comes back
    EXPECT_EQ(row.StateOf(second), ButtonState::AlreadySelected);
    row.AllBasic();
    // AllBasic made the dimmed button usable again; now that it has been pressed, Return does
    // bring it back.
    EXPECT_TRUE(row.Press(second));
    row.Return(second);
    EXPECT_EQ(row.StateOf(second), ButtonState::Basic);

    stage.SetCompleteWord(*person);
    EXPECT_EQ(stage.FixedLettersOf(*tree), (std::vector<Letter>{u'사'}));
}

/*
 * Checks the play of one word at a time: a tap on a letter button goes to the highlight
 * controller, which writes the letter into the awaited cell, moves the cursor on and, after the
 * last open cell, compares the word and raises a right or wrong event. Fixed cells are skipped by
 * the cursor and survive when a word is left, while typed letters are erased. The fixture wires
 * board, controller and letter row together and records the events as text and the button sounds
 * through a silent audio device.
 */
#include <gtest/gtest.h>

#include "CrosswordTestSupport.h"
#include "engine/Audio.h"
#include "services/SoundMgr.h"

using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;
using ButtonState = LetterSelectionButton::ButtonState;

namespace {
// The play loop's wiring of board, highlight and letter row, on a map with
// 사과나무 across at (0,0) crossed by 사람 and 나비 down.
struct CrosswordHighlight : BoardFixture {
    // Crossings matter to several tests: 사 at (0,0) belongs to tree and person, 나 at (2,0) to tree
    // and butterfly. The word sea touches none of them.
    WordDataForGamePtr tree = Word("사과나무", 0, 0, H), person = Word("사람", 0, 0, V), butterfly = Word("나비", 2, 0, V),
                       sea = Word("바다", 5, 5, H);
    std::vector<std::string> results;  // "right 사과나무" / "wrong 바다", in order
    // Records the clips that are played. It is shared with Engine::Audio until TearDown takes it
    // away again.
    std::shared_ptr<Engine::NullAudioDevice> audio = std::make_shared<Engine::NullAudioDevice>();

    void SetUp() override {
        // The base builds the widgets in w, which the lines below use.
        BoardFixture::SetUp();
        // Letters for the filler buttons. The hint test taps 가, which is in none of the four
        // words.
        LetterDatabase::database = {u'가', u'나', u'다', u'라', u'마'};
        Random::Seed(11);
        w.board->GenerateBoard(Map({tree, person, butterfly, sea}));
        w.highlight->Init(w.board);
        w.letterButtons->Init();
        // This link carries a button tap to the controller; without it taps would reach no cell.
        w.letterButtons->letterSelectionButtonClickHandler.Add(w.highlight,
                                                               &BoardHighlightController::OnLetterSelectionBoardClick);
        w.highlight->onCorrectAnswer.Add(this, [this](const WordDataForGamePtr& word) {
            // The cells are fixed before anyone hears of the right answer.
            EXPECT_TRUE(w.board->IsCompletedWord(*word));
            results.push_back("right " + word->word);
        });
        w.highlight->onWrongAnswer.Add(this,
                                       [this](const WordDataForGamePtr& word) { results.push_back("wrong " + word->word); });
        Engine::Audio::SetDevice(audio);
        auto click = std::make_shared<Engine::AudioClip>();
        click->name = "click";
        click->samples.assign(100, 0);
        SoundMgr::Instance()->button.clip = click;
    }
    void TearDown() override {
        // Detaches the device first, so no sound from later code ends up in this fixture's record.
        Engine::Audio::SetDevice(nullptr);
        BoardFixture::TearDown();
    }
    int ButtonSounds() const {
        int n = 0;
        for (const auto& r : audio->played) n += r.clip == "click";
        return n;
    }

    // Selecting takes two steps, the cells and the letter row. Tests that call only
    // SetUpHighlightCells leave the buttons as they were.
    void Select(const WordDataForGamePtr& word) {
        w.highlight->SetUpHighlightCells(word);
        w.letterButtons->SetButtonsLetter(*word);
    }
    // Taps the first tappable button showing the letter, through the real input routing.
    void TapLetter(Letter l) {
        // A tapped button is no longer Basic, so a letter that is needed twice has to be on two
        // buttons.
        for (auto* b : w.letterButtons->letterSelectionButtons)
            if (b->GetButtonState() == ButtonState::Basic && b->GetLetter() == l) {
                h.Tap(b->GetNode());
                return;
            }
        // Not fatal: the test goes on, so a missing letter can cause further failures after this
        // one.
        ADD_FAILURE() << "no tappable button for " << LetterToUtf8(l);
    }
    void TapLetters(const std::u16string& letters) {
        // Each Hangul syllable here is a single UTF-16 unit, so one loop step is one tap.
        for (Letter l : letters) TapLetter(l);
    }
    std::string Pictures(const WordDataForGame& word) const {
        std::string out;
        for (int i = 0; i < word.Length(); ++i) {
            if (i) out += ' ';
            out += Background(word.CellOf(i).x, word.CellOf(i).y);
        }
        return out;
    }
    Engine::Node* CursorParent() const { return w.highlight->boardGradation->Parent(); }
};
}  // namespace

TEST_F(CrosswordHighlight, RightAnswerFixesTheCellsBeforeTheEvent) {
    Select(tree);
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 0);
    // One cell is awaited and drawn as selected; the remaining cells of the word get the plain
    // highlight.
    EXPECT_EQ(Pictures(*tree), "cell_selected cell_highlight cell_highlight cell_highlight");
    EXPECT_EQ(CursorParent(), Cell(0, 0)->GetNode());
    EXPECT_TRUE(w.highlight->boardGradation->ActiveInHierarchy());
    TapLetters(u"사과");
    // A question mark is a cell whose letter is still zero. Cells that have been erased hold a
    // space instead, which other tests rely on.
    EXPECT_EQ(Shown(*tree), "사과??");
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 2);
    EXPECT_EQ(Pictures(*tree), "cell_highlight cell_highlight cell_selected cell_highlight");
    EXPECT_EQ(CursorParent(), Cell(2, 0)->GetNode());
    EXPECT_EQ(Cell(0, 0)->State(), BoardCell::CellState::None);  // typed, not fixed
    TapLetters(u"나무");
    EXPECT_EQ(results, (std::vector<std::string>{"right 사과나무"}));
    // -1 means that no cell is awaited.
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), -1);
    EXPECT_EQ(Pictures(*tree), "cell_complete cell_complete cell_complete cell_complete");
    EXPECT_FALSE(w.highlight->boardGradation->ActiveSelf());
    // The cursor goes back under the controller's own node rather than staying a child of a board
    // cell.
    EXPECT_EQ(CursorParent(), w.highlight->GetNode());
    EXPECT_EQ(ButtonSounds(), 4);
}

TEST_F(CrosswordHighlight, WrongAnswerKeepsTheTypedLettersUntilTheWordIsSelectedAgain) {
    Select(sea);
    // Both letters belong to the word but in the wrong order, so the comparison has to look at
    // positions.
    TapLetter(u'다');
    TapLetter(u'바');
    EXPECT_EQ(results, (std::vector<std::string>{"wrong 바다"}));
    EXPECT_EQ(Shown(*sea), "다바");
    EXPECT_EQ(Cell(5, 5)->State(), BoardCell::CellState::None);
    // Taps while nothing is awaited change no cell.
    w.letterButtons->ChangeButtonsStateToAllBasic();
    TapLetter(u'바');
    EXPECT_EQ(Shown(*sea), "다바");
    EXPECT_EQ(results.size(), 1u);
    w.highlight->SetUpHighlightCells(sea);
    // Selecting the same word again erases the typed letters, which leaves spaces.
    EXPECT_EQ(Shown(*sea), "  ");
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 0);
}

TEST_F(CrosswordHighlight, FixedCellsAreSkippedAndKeptWhenLeavingAWord) {
    // Also fixes 람 at (0,1), which is not part of tree.
    w.board->SetCompleteWord(*person);  // fixes 사 at (0,0)
    Cell(1, 0)->SetLetter(u'과');
    Cell(1, 0)->SetCompleteState();  // and 과 at (1,0)
    Select(tree);
    // Indexes 0 and 1 are fixed, so the cursor starts on the first open cell.
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 2);
    // Fixed cells of the word are highlighted too.
    EXPECT_EQ(Pictures(*tree), "cell_highlight cell_highlight cell_selected cell_highlight");
    TapLetter(u'나');
    EXPECT_EQ(Shown(*tree), "사과나?");
    Select(sea);  // leaving the word unfinished erases only what was typed
    // The last cell was never typed in, yet it turns from zero to a space as well: leaving a word
    // clears its open cells.
    EXPECT_EQ(Shown(*tree), "사과  ");
    EXPECT_EQ(Pictures(*tree), "cell_complete cell_complete cell_basic cell_basic");
    Select(tree);
    TapLetters(u"나무");
    // Only two letters were typed; the fixed ones count in the comparison too.
    EXPECT_EQ(results, (std::vector<std::string>{"right 사과나무"}));
}

TEST_F(CrosswordHighlight, WordWhoseCellsAreAllFixedIsComparedAtOnce) {
    w.board->SetCompleteWord(*tree);
    // Its 나 was fixed through tree, but the cell at (2,1) is open, so there is nothing to compare
    // yet.
    w.highlight->SetUpHighlightCells(butterfly);  // 나 fixed, 비 open
    EXPECT_TRUE(results.empty());
    w.board->SetCompleteWord(*butterfly);
    w.highlight->SetUpHighlightCells(person);
    // Likewise person has 사 fixed and 람 open.
    EXPECT_TRUE(results.empty());
    w.highlight->SetUpHighlightCells(butterfly);
    // No tap was needed: with no open cell left, the selection itself compares the word and raises
    // the event.
    EXPECT_EQ(results, (std::vector<std::string>{"right 나비"}));
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), -1);
    EXPECT_FALSE(w.highlight->boardGradation->ActiveSelf());
}

TEST_F(CrosswordHighlight, HintFixesTheAwaitedLetterAndOnTheLastCellCompares) {
    Select(tree);
    // Writes the right letter into the awaited cell, fixes that cell and moves the cursor to the
    // next open one.
    w.highlight->SetCompleteHighlightCell();
    EXPECT_EQ(Shown(*tree), "사???");
    EXPECT_EQ(Cell(0, 0)->State(), BoardCell::CellState::Completed);
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 1);
    TapLetters(u"가");  // a filler, wrong for 과
    TapLetter(u'나');
    EXPECT_TRUE(results.empty());
    // The awaited cell is index 3. The hint puts 무 there, and the comparison then sees 사가나무, which
    // is wrong at index 1.
    w.highlight->SetCompleteHighlightCell();  // the last open cell: compares the whole word now
    EXPECT_EQ(results, (std::vector<std::string>{"wrong 사과나무"}));
    EXPECT_EQ(Shown(*tree), "사가나무");
    EXPECT_EQ(Cell(3, 0)->State(), BoardCell::CellState::Completed);
    EXPECT_EQ(Cell(1, 0)->State(), BoardCell::CellState::None);
    w.highlight->SetCompleteHighlightCell();  // nothing awaited: nothing happens
    EXPECT_EQ(results.size(), 1u);

    Select(tree);  // retry: typed letters erased, hinted ones kept; cursor on the first open cell
    // 나 was right but only typed, so it is erased along with 가. The hinted 사 and 무 stay.
    EXPECT_EQ(Shown(*tree), "사  무");
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 1);
    w.highlight->SetCompleteHighlightCell();
    // The second hint fills index 2, the last open cell, because index 3 is already fixed; that
    // sets off the comparison.
    w.highlight->SetCompleteHighlightCell();
    EXPECT_EQ(results, (std::vector<std::string>{"wrong 사과나무", "right 사과나무"}));
}

TEST_F(CrosswordHighlight, NoWordSelectedIgnoresTapsAndHints) {
    // Fills the letter row without selecting a word, so the buttons can be tapped while the
    // controller has no target.
    w.letterButtons->SetButtonsLetter(*sea);
    TapLetter(u'바');
    w.highlight->SetCompleteHighlightCell();
    EXPECT_EQ(Shown(*sea), "??");
    EXPECT_EQ(w.highlight->GetHighlightCell(), nullptr);
    EXPECT_EQ(ButtonSounds(), 0);  // an ignored tap plays nothing
    Select(sea);
    TapLetter(u'바');
    w.highlight->SetUpHighlightCells(nullptr);  // deselecting clears the word and hides the cursor
    EXPECT_EQ(Shown(*sea), "  ");
    EXPECT_EQ(Pictures(*sea), "cell_basic cell_basic");
    EXPECT_FALSE(w.highlight->boardGradation->ActiveSelf());
    EXPECT_EQ(w.highlight->SelectedWordData(), nullptr);
}

TEST_F(CrosswordHighlight, ViewingASolvedWordHighlightsWithoutCursorOrComparison) {
    w.board->SetCompleteWord(*person);
    Select(tree);
    // 사 is already fixed through person, so the first awaited cell is index 1, where 과 fits.
    TapLetter(u'과');
    w.highlight->SetHighlightMatchedWord(person);
    // Turning to the solved word leaves tree, which erases the typed 과.
    EXPECT_EQ(Shown(*tree), "사   ");
    EXPECT_EQ(Pictures(*person), "cell_highlight cell_highlight");
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), -1);
    EXPECT_FALSE(w.highlight->boardGradation->ActiveSelf());
    // All cells of person are fixed, yet no event comes: SetHighlightMatchedWord only shows a
    // word, while SetUpHighlightCells would compare it.
    EXPECT_TRUE(results.empty());
}

TEST_F(CrosswordHighlight, TakingBackALetterGivesItsButtonBackAndMovesTheCursorBack) {
    Select(tree);
    TapLetters(u"사과");
    // Gives the index of the button that typed the letter. The controller clears the cell and
    // steps back; handing the index to ReturnButton is left to the caller.
    std::optional<int> button = w.highlight->TakeBackLastLetter();
    ASSERT_TRUE(button.has_value());
    LetterSelectionButton* given = w.letterButtons->letterSelectionButtons[static_cast<std::size_t>(*button)];
    EXPECT_EQ(given->GetLetter(), u'과');
    EXPECT_EQ(given->GetButtonState(), ButtonState::Selected);  // until the row shows it again
    w.letterButtons->ReturnButton(*button);
    EXPECT_EQ(given->GetButtonState(), ButtonState::Basic);
    // The cleared cell holds a space, while the two cells not reached yet are still zero.
    EXPECT_EQ(Shown(*tree), "사 ??");
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 1);
    EXPECT_EQ(Pictures(*tree), "cell_highlight cell_selected cell_highlight cell_highlight");
    EXPECT_EQ(CursorParent(), Cell(1, 0)->GetNode());
    TapLetters(u"과나무");  // the same button types it again
    EXPECT_EQ(results, (std::vector<std::string>{"right 사과나무"}));
    EXPECT_EQ(w.highlight->TakeBackLastLetter(), std::nullopt);  // a checked word gives nothing back
}

TEST_F(CrosswordHighlight, DarkModeChangeKeepsTheHighlightInTheSameFrame) {
    Select(tree);
    TapLetter(u'사');
    DarkMode::SetUseDarkMode(true);
    // The cells redraw their state pictures at once; the late step puts the highlight back.
    EXPECT_EQ(Pictures(*tree), "cell_basic_dark cell_basic_dark cell_basic_dark cell_basic_dark");
    // The highlight returns only with this frame, so a test that reads pictures right after a mode
    // change sees the plain ones.
    h.Step();
    // The cursor position survives the change: 사 was typed, so index 1 is the selected cell.
    EXPECT_EQ(Pictures(*tree), "cell_highlight_dark cell_selected_dark cell_highlight_dark cell_highlight_dark");
    EXPECT_EQ(Background(5, 5), "cell_basic_dark");
}

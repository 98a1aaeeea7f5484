#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "wordplay/AnswerChecker.h"
#include "wordplay/CrosswordMap.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Crossword {

// The twelve letters under the board and what became of each: still tappable, used for the word
// being typed, or dimmed because the board already holds it.
class LetterRow {
public:
    static constexpr int COUNT = 12;
    enum class ButtonState : std::int32_t { Basic = 0, Selected = 1, AlreadySelected = 2 };

    // The word's letters plus random fillers up to twelve, shuffled, all tappable.
    void Deal(const WordData& word);
    // Marks button i used; false when it was not tappable.
    bool Press(int i);
    void AllBasic();
    // Dims the first tappable button showing the letter; its index, or -1 when none shows it.
    int DimSameLetter(Letter letter);
    // A used button becomes tappable again (its letter was taken back).
    void Return(int i);

    Letter LetterOf(int i) const { return InRange(i) ? letters[static_cast<std::size_t>(i)] : Letter{0}; }
    ButtonState StateOf(int i) const { return InRange(i) ? states[static_cast<std::size_t>(i)] : ButtonState::Basic; }
    static bool InRange(int i) { return i >= 0 && i < COUNT; }

private:
    std::array<Letter, COUNT> letters{};
    std::array<ButtonState, COUNT> states{};
};

// What one crossword stage (or one quiz question on a one-row board) is, apart from how it looks:
// the cells with their words, typed and fixed letters, the word being entered and its cursor, the
// letter row, the solved words and the choice of the next word. The board, its cells, the
// highlight and the letter buttons draw this and forward taps to it.
class StageModel {
public:
    enum class CellState : std::int32_t { None = 0, Unuse = 1, Completed = 2 };
    struct Cell {
        WordDataForGamePtr across;
        WordDataForGamePtr down;
        Letter letter = 0;
        CellState state = CellState::None;
    };
    enum class Match : std::uint8_t { Nothing, Right, Wrong };
    struct Entry {
        WordDataForGamePtr word;
        CellIndex first;
    };

    StageModel() = default;
    StageModel(const StageModel&) = delete;  // the answer bookkeeping points back here
    StageModel& operator=(const StageModel&) = delete;

    // ---- the grid
    // A grid of empty cells with no words; drops the selection and the solved words.
    void ResetGrid(int rows, int columns);
    // Records every word in its cells, later words over earlier ones of the same direction; false
    // when a letter fell outside the grid (it is dropped).
    bool PlaceWords(const std::vector<WordDataForGamePtr>& words);
    int Rows() const { return rows; }
    int Columns() const { return columns; }
    bool Contains(CellIndex index) const { return index.x >= 0 && index.x < columns && index.y >= 0 && index.y < rows; }
    const Cell* At(CellIndex index) const;
    Cell* At(CellIndex index);
    void SetLetter(CellIndex index, Letter letter);
    void SetState(CellIndex index, CellState state);
    // True when none of the word's cells waits for its letter (fixed through crossings counts).
    bool IsCompletedWord(const WordDataForGame& word) const;
    // Fixes the word's right letters in its cells.
    void SetCompleteWord(const WordDataForGame& word);

    // ---- the words and which are solved
    // Starts the bookkeeping over these words; those already complete on the grid count as solved.
    void StartAnswers(const std::vector<WordDataForGamePtr>& words);
    AnswerChecker* Answers() { return answers ? &*answers : nullptr; }
    const AnswerChecker* Answers() const { return answers ? &*answers : nullptr; }
    // The placed words, across ones first, each group by its first cell row by row (the order
    // clue numbers and a clue list read them in).
    std::vector<Entry> WordsInReadingOrder() const;
    bool IsSolved(const WordDataForGame& word) const { return answers && answers->IsMatchedWord(word); }
    // The word to offer next: an open one crossing the selected word, else the open one nearest
    // its first letter, else (nothing selected) the first open word; nullptr when all are solved.
    WordDataForGamePtr NextWord() const;

    // ---- the word being entered
    // Selects a word, for entry (cursor on letter 0, before skipping fixed cells) or for viewing a
    // solved one (no cursor). The highlight of the previous word stays until DropHighlight.
    void Select(WordDataForGamePtr word, bool forEntry);
    // Erases the letters typed into the highlighted cells; fixed letters stay.
    void ClearTypedLetters();
    // Forgets the highlighted cells; returns them so their looks can be restored.
    std::vector<CellIndex> DropHighlight();
    // Highlights the selected word's cells that lie on the grid, in letter order.
    void AddHighlightCells();
    // Moves the cursor past fixed cells; true when a letter is still awaited.
    bool SkipFixed();
    // Writes a tapped letter (from letter button `button`, -1 for none) into the awaited cell and
    // moves the cursor on; false when no letter is awaited.
    bool Type(Letter letter, int button);
    // Erases the last letter typed into the word and puts the cursor back on its cell; the letter
    // button it came from (to be shown again; -1 when it came from none), or nothing when no
    // letter is awaited or none was typed.
    std::optional<int> TakeBack();
    // Fixes the right letter in the awaited cell (a hint) and moves the cursor on; false when no
    // letter is awaited.
    bool FixAwaited();
    // The answer check: once every cell of the selected word holds a letter, compares them with
    // the word. Right fixes the cells; wrong leaves the typed letters as they are. Either way no
    // letter is awaited afterwards.
    Match EndMatch();

    const WordDataForGamePtr& Selected() const { return selected; }
    int Cursor() const { return cursor; }
    void SetCursor(int value) { cursor = value; }
    const std::vector<CellIndex>& Highlight() const { return highlight; }
    // The letter the cursor waits for; the zero letter when none is awaited.
    Letter AwaitedLetter() const;

    // ---- the letter row
    LetterRow& Letters() { return letterRow; }
    const LetterRow& Letters() const { return letterRow; }
    // The letters of the word's fixed cells, in letter order (their buttons are shown dimmed).
    std::vector<Letter> FixedLettersOf(const WordDataForGame& word) const;

private:
    struct Typed {
        int letterIndex;
        int button;
    };

    int rows = 0;
    int columns = 0;
    std::vector<Cell> cells;  // [row * columns + column]
    std::vector<WordDataForGamePtr> placed;
    std::optional<AnswerChecker> answers;

    WordDataForGamePtr selected;
    std::u16string selectedLetters;
    int cursor = -1;
    std::vector<CellIndex> highlight;
    std::vector<Typed> typed;  // letters typed into the selected word, oldest first

    LetterRow letterRow;
};

}  // namespace Quillhaven::Crossword

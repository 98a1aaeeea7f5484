/*
 * Holds the rules of a crossword stage without drawing anything: a row of twelve letter buttons,
 * and a grid whose cells, selection and cursor change as letters are entered. ResetGrid comes
 * first and drops the answer checker, so PlaceWords and StartAnswers must follow before NextWord
 * can offer a word. Entry then runs Select, AddHighlightCells, SkipFixed, Type and finally
 * EndMatch. The cursor and the typed list index into the highlight, so these change together. A
 * cell's state, not its letter, tells a fixed letter from a typed one.
 */
#include "wordplay/StageModel.h"

#include <algorithm>
#include <tuple>

#include "foundation/ExtensionMethod.h"
#include "wordplay/LetterDatabase.h"

namespace Quillhaven::Crossword {

// ---------------------------------------------------------------- LetterRow

void LetterRow::Deal(const WordData& word) {
    std::u16string text = word.Letters();
    std::vector<Letter> dealt(text.begin(), text.end());
    while (static_cast<int>(dealt.size()) < COUNT) dealt.push_back(LetterDatabase::GetRandomValue());
    // The word's letters come first in the list until here; without the shuffle the leftmost
    // buttons would spell the answer. A five-letter word has seven fillers mixed in.
    ExtensionMethod::Shuffle(dealt);
    for (int i = 0; i < COUNT; ++i) {
        letters[static_cast<std::size_t>(i)] = dealt[static_cast<std::size_t>(i)];
        states[static_cast<std::size_t>(i)] = ButtonState::Basic;
    }
}

bool LetterRow::Press(int i) {
    // Only a Basic button can be used, so a second tap on the same button, or a tap on a dimmed
    // one, changes nothing.
    if (!InRange(i) || states[static_cast<std::size_t>(i)] != ButtonState::Basic) return false;
    states[static_cast<std::size_t>(i)] = ButtonState::Selected;
    return true;
}

void LetterRow::AllBasic() { states.fill(ButtonState::Basic); }

// Dims one button per call, so a letter fixed in two cells needs two calls; the second finds the
// next Basic button with that letter.
int LetterRow::DimSameLetter(Letter letter) {
    for (int i = 0; i < COUNT; ++i)
        if (states[static_cast<std::size_t>(i)] == ButtonState::Basic && letters[static_cast<std::size_t>(i)] == letter) {
            states[static_cast<std::size_t>(i)] = ButtonState::AlreadySelected;
            return i;
        }
    return -1;
}

void LetterRow::Return(int i) {
    // A dimmed button stays dimmed, because its letter is fixed on the board and was not typed
    // from the row.
    if (InRange(i) && states[static_cast<std::size_t>(i)] == ButtonState::Selected)
        states[static_cast<std::size_t>(i)] = ButtonState::Basic;
}

// ---------------------------------------------------------------- the grid

void StageModel::ResetGrid(int newRows, int newColumns) {
    rows = newRows;
    columns = newColumns;
    // Replaces every cell, which also lets go of the old words and ends the life of pointers
    // obtained from At.
    cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), Cell{});
    placed.clear();
    answers.reset();
    selected.reset();
    selectedLetters.clear();
    cursor = -1;
    highlight.clear();
    typed.clear();
}

// Null entries are skipped. A letter off the grid makes the result false, but the remaining
// letters and words are still placed. Since directions are read as flags, a word with
// Direction::All is entered both across and down.
bool StageModel::PlaceWords(const std::vector<WordDataForGamePtr>& words) {
    bool inside = true;
    for (const auto& w : words) {
        if (!w) continue;
        placed.push_back(w);
        int n = w->Length();
        for (int i = 0; i < n; ++i) {
            if (HasFlag(w->direction, Direction::Horizontal)) {
                if (Cell* c = At({w->x + i, w->y}))
                    c->across = w;
                else
                    inside = false;
            }
            if (HasFlag(w->direction, Direction::Vertical)) {
                if (Cell* c = At({w->x, w->y + i}))
                    c->down = w;
                else
                    inside = false;
            }
        }
    }
    return inside;
}

const StageModel::Cell* StageModel::At(CellIndex index) const {
    return Contains(index) ? &cells[CellSlot(index.x, index.y, columns)] : nullptr;
}

StageModel::Cell* StageModel::At(CellIndex index) {
    // Cells lie row by row: in a grid of 5 columns, x 2, y 1 is slot 1 * 5 + 2 = 7.
    return Contains(index) ? &cells[CellSlot(index.x, index.y, columns)] : nullptr;
}

void StageModel::SetLetter(CellIndex index, Letter letter) {
    if (Cell* c = At(index)) c->letter = letter;
}

void StageModel::SetState(CellIndex index, CellState state) {
    if (Cell* c = At(index)) c->state = state;
}

bool StageModel::IsCompletedWord(const WordDataForGame& word) const {
    int n = word.Length();
    for (int i = 0; i < n; ++i) {
        const Cell* c = At(word.CellOf(i));
        // Looks at the state alone: a typed letter leaves its cell at None, so a word filled in
        // but not yet checked is not complete. A cell off the grid also makes it incomplete.
        if (!c || c->state == CellState::None) return false;
    }
    return true;
}

void StageModel::SetCompleteWord(const WordDataForGame& word) {
    std::u16string letters = word.Letters();
    for (int i = 0; i < static_cast<int>(letters.size()); ++i)
        if (Cell* c = At(word.CellOf(i))) {
            // The cell is shared with any crossing word, so this can complete that word too.
            c->letter = letters[static_cast<std::size_t>(i)];
            c->state = CellState::Completed;
        }
}

// ---------------------------------------------------------------- words and answers

void StageModel::StartAnswers(const std::vector<WordDataForGamePtr>& words) { answers.emplace(words, this); }

std::vector<StageModel::Entry> StageModel::WordsInReadingOrder() const {
    std::vector<Entry> out;
    for (const auto& w : placed) out.push_back({w, {w->x, w->y}});
    // False sorts before true, so across words lead; then the row counts before the column. Across
    // words at (3,0) and (0,1) come in that order, and a down word at (0,0) follows both.
    auto key = [](const Entry& e) { return std::tuple(e.word->direction != Direction::Horizontal, e.first.y, e.first.x); };
    std::stable_sort(out.begin(), out.end(), [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
    return out;
}

WordDataForGamePtr StageModel::NextWord() const {
    if (!answers) return nullptr;
    if (!selected) return answers->GetUnMatchedWord();
    // A crossing word is preferred over a nearer one that shares no cell with the selection.
    if (WordDataForGamePtr crossing = answers->GetUnMatchedWordByConnecte(*selected, this)) return crossing;
    return answers->GetUnMatchedWordOrderByRange({selected->x, selected->y});
}

// ---------------------------------------------------------------- the word being entered

void StageModel::Select(WordDataForGamePtr word, bool forEntry) {
    selected = std::move(word);
    // Kept as UTF-16 so that the cursor, a highlight position and a letter of the word can share
    // one index.
    selectedLetters = selected ? selected->Letters() : std::u16string();
    cursor = forEntry && selected ? 0 : -1;
    typed.clear();
}

// Finds its cells through the highlight, so it has to run before DropHighlight. It leaves the
// cursor and the typed list alone.
void StageModel::ClearTypedLetters() {
    for (CellIndex index : highlight)
        if (Cell* c = At(index); c && c->state == CellState::None) c->letter = u' ';
}

std::vector<CellIndex> StageModel::DropHighlight() {
    std::vector<CellIndex> old;
    old.swap(highlight);
    return old;
}

// Appends to the highlight, so the previous word's cells must have been dropped first or they
// would be mixed with the new ones.
void StageModel::AddHighlightCells() {
    if (!selected) return;
    for (int i = 0; i < static_cast<int>(selectedLetters.size()); ++i)
        if (Contains(selected->CellOf(i))) highlight.push_back(selected->CellOf(i));
}

// The highlight holds only cells on the grid, so At finds each of them. With cells 0 and 1 fixed,
// a cursor at 0 moves to 2; when all the rest are fixed it stops at the length and the result is
// false.
bool StageModel::SkipFixed() {
    int length = static_cast<int>(highlight.size());
    if (cursor < 0) return false;
    while (cursor < length && At(highlight[static_cast<std::size_t>(cursor)])->state == CellState::Completed) ++cursor;
    return cursor < length;
}

// Writes to the cursor's cell whatever its state, so SkipFixed has to move the cursor off fixed
// cells beforehand. The cell stays at None, which lets the letter be erased again.
bool StageModel::Type(Letter letter, int button) {
    if (!selected || cursor < 0) return false;
    if (cursor < static_cast<int>(highlight.size())) {
        At(highlight[static_cast<std::size_t>(cursor)])->letter = letter;
        typed.push_back({cursor, button});
    }
    ++cursor;
    return true;
}

std::optional<int> StageModel::TakeBack() {
    if (!selected || cursor < 0 || typed.empty()) return std::nullopt;
    Typed last = typed.back();
    typed.pop_back();
    At(highlight[static_cast<std::size_t>(last.letterIndex)])->letter = u' ';
    // Goes back to the recorded position, not one step. With cell 1 fixed and letters typed into 0
    // and 2, the cursor goes from 3 to 2, then to 0.
    cursor = last.letterIndex;
    return last.button;
}

// Adds nothing to the typed list, so TakeBack passes over a hinted letter and erases the typed one
// before it.
bool StageModel::FixAwaited() {
    if (!selected || cursor < 0 || cursor >= static_cast<int>(highlight.size()) ||
        cursor >= static_cast<int>(selectedLetters.size()))
        return false;
    Cell* c = At(highlight[static_cast<std::size_t>(cursor)]);
    c->letter = selectedLetters[static_cast<std::size_t>(cursor)];
    c->state = CellState::Completed;
    ++cursor;
    return true;
}

StageModel::Match StageModel::EndMatch() {
    // Cleared before any result is known, so Type, TakeBack and FixAwaited refuse until a word is
    // selected for entry again or the cursor is set.
    cursor = -1;
    if (!selected) return Match::Nothing;
    // A word partly off the grid has fewer highlighted cells than letters and counts as wrong;
    // equal sizes also keep the index below within both lists.
    bool right = highlight.size() == selectedLetters.size();
    for (std::size_t i = 0; right && i < highlight.size(); ++i) right = At(highlight[i])->letter == selectedLetters[i];
    if (!right) return Match::Wrong;
    for (CellIndex index : highlight) At(index)->state = CellState::Completed;
    return Match::Right;
}

Letter StageModel::AwaitedLetter() const {
    if (!selected || cursor < 0 || cursor >= static_cast<int>(highlight.size()) ||
        cursor >= static_cast<int>(selectedLetters.size()))
        return 0;
    return selectedLetters[static_cast<std::size_t>(cursor)];
}

// Keeps repeated letters, so that dimming one button for each entry matches the number of fixed
// cells.
std::vector<Letter> StageModel::FixedLettersOf(const WordDataForGame& word) const {
    std::vector<Letter> out;
    std::u16string letters = word.Letters();
    for (int i = 0; i < static_cast<int>(letters.size()); ++i)
        if (const Cell* c = At(word.CellOf(i)); c && c->state == CellState::Completed)
            out.push_back(letters[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace Quillhaven::Crossword

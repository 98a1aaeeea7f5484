/*
 * Keeps the drawing of the word being entered in step with the stage model. Selecting a word
 * clears the old highlight, collects the new cells and moves to the first open one; each typed
 * letter or hint then goes to the stage, redraws its cell and ends in SetNextSelectedBoardCell.
 * That method either shows the cursor on the next open cell or, when none is left, has the answer
 * checked and the matching event raised. highlightCells mirrors the stage's highlight through weak
 * references, so cells are checked before use.
 */
#include "wordplay/BoardHighlightController.h"

#include "framework/ButtonSound.h"

namespace Quillhaven::Crossword {

const WordDataForGamePtr& BoardHighlightController::SelectedWordData() const { return Stage().Selected(); }

int BoardHighlightController::SelectedLetterIndex() const { return Stage().Cursor(); }

void BoardHighlightController::SetUpHighlightCells(WordDataForGamePtr word) {
    Stage().Select(std::move(word), true);
    // Letters are cleared while highlightCells still lists the old cells. OffHighlightCellsSprite
    // empties the list, after which the old cells could no longer be redrawn.
    ClearHighlightCellsLetter();
    OffHighlightCellsSprite();
    if (SelectedWordData()) {
        AddHighlightCells();
        SetNextSelectedBoardCell();
    } else {
        // Nothing is awaited any more: the cursor must not stay on the old word's cell.
        OffCellGradation();
    }
}

std::vector<BoardCell*> BoardHighlightController::HighlightCells() const {
    std::vector<BoardCell*> out;
    // Cells that are gone are left out, so a position in the result need not match
    // SelectedLetterIndex().
    for (const auto& c : highlightCells)
        if (c) out.push_back(c.Get());
    return out;
}

Engine::Node* BoardHighlightController::Gradation() {
    // The node may be destroyed while boardGradation still holds its address. The raw pointer is
    // therefore used only when it has changed, to take a weak reference; after that only the
    // reference is asked.
    if (boardGradation != gradationSeen) {
        gradationSeen = boardGradation;
        gradationRef = boardGradation ? boardGradation->GetRef() : Engine::Ref<Engine::Node>();
    }
    return gradationRef.Get();
}

void BoardHighlightController::ShowHighlightLetters() {
    for (const auto& c : highlightCells)
        if (c) c->ShowLetter();
}

void BoardHighlightController::ClearHighlightCellsLetter() {
    Stage().ClearTypedLetters();
    ShowHighlightLetters();
}

void BoardHighlightController::OffHighlightCellsSprite() {
    for (const auto& c : highlightCells)
        if (c) c->SetSpriteToCurrentState();
    highlightCells.clear();
    Stage().DropHighlight();
}

void BoardHighlightController::AddHighlightCells() {
    if (!boardController) return;
    Stage().AddHighlightCells();
    for (CellIndex index : Stage().Highlight())
        if (BoardCell* c = boardController->GetBoardCell(index)) highlightCells.emplace_back(c, c->AliveToken());
}

void BoardHighlightController::SetNextSelectedBoardCell() {
    // False means that no cell awaits a letter, so the word is full and is checked at once.
    if (Stage().SkipFixed()) {
        OnHighlightCellsSprite();
        OnHighlightCellGradation();
    } else {
        OnEndMatch();
        OffCellGradation();
    }
}

void BoardHighlightController::OnHighlightCellsSprite() {
    int cursor = SelectedLetterIndex();
    for (int i = 0; i < HighlightCount(); ++i)
        if (BoardCell* c = CellAt(i))
            c->SetSprite(i == cursor ? cellHighlightSelectedSprite.ActiveModeSprite() : cellHighlightSprite.ActiveModeSprite());
}

void BoardHighlightController::OnHighlightCellGradation() {
    BoardCell* cell = GetHighlightCell();
    Engine::Node* g = Gradation();
    if (!g || !cell) return;
    g->SetActive(true);
    g->SetParent(cell->GetNode(), false);
}

void BoardHighlightController::OffCellGradation() {
    Engine::Node* g = Gradation();
    if (!g) return;
    g->SetActive(false);
    g->SetParent(GetNode(), false);
}

void BoardHighlightController::OnLetterSelectionBoardClick(LetterSelectionButtonController*,
                                                           const LetterSelectionButtonClickEventArgs& args) {
    // Fetched before Type, so that the letter is drawn on the cell that awaited it even if the
    // cursor moves on. A refused letter changes no cell and plays no sound.
    BoardCell* cell = GetHighlightCell();
    if (!Stage().Type(args.letter, args.button)) return;
    if (cell) cell->ShowLetter();
    SetNextSelectedBoardCell();
    ButtonSound::Play();
}

std::optional<int> BoardHighlightController::TakeBackLastLetter() {
    std::optional<int> button = Stage().TakeBack();
    if (!button) return button;
    // The stage returns the button, not the cell it erased, so the whole word is redrawn.
    ShowHighlightLetters();
    OnHighlightCellsSprite();
    OnHighlightCellGradation();
    return button;
}

void BoardHighlightController::OnEndMatch() {
    WordDataForGamePtr word = SelectedWordData();  // a handler may select another word
    switch (Stage().EndMatch()) {
        case StageModel::Match::Nothing:
            return;
        case StageModel::Match::Wrong:
            onWrongAnswer.Invoke(word);
            return;
        case StageModel::Match::Right:
            // Done before the handlers run: one that selects another word empties highlightCells.
            for (const auto& c : highlightCells)
                if (c) c->SetCompleteState();
            onCorrectAnswer.Invoke(word);
            return;
    }
}

// Highlights a word without asking for input: the cursor effect is off, and since
// SetNextSelectedBoardCell is not called, no answer is checked and no event raised.
void BoardHighlightController::SetHighlightMatchedWord(WordDataForGamePtr word) {
    Stage().Select(std::move(word), false);
    ClearHighlightCellsLetter();
    OffHighlightCellsSprite();
    OffCellGradation();
    if (SelectedWordData()) {
        AddHighlightCells();
        OnHighlightCellsSprite();
    }
}

// Fills in the awaited cell as a hint. When that was the last open cell, the call at the end leads
// to the answer check, just as typing the last letter does.
void BoardHighlightController::SetCompleteHighlightCell() {
    BoardCell* cell = GetHighlightCell();
    if (!cell || !Stage().FixAwaited()) return;
    cell->ShowLetter();
    cell->SetCompleteState();
    SetNextSelectedBoardCell();
}

BoardCell* BoardHighlightController::GetHighlightCell() const {
    int cursor = SelectedLetterIndex();
    if (cursor < 0 || cursor >= HighlightCount()) return nullptr;
    return CellAt(cursor);
}

// The cells answer the same switch by putting back the picture of their state, which would cover
// the highlight if they were told later. Waiting for LateUpdate draws the highlight after them.
void BoardHighlightController::DarkModeChanged(bool) { darkModeChangeTrigger = true; }

void BoardHighlightController::LateUpdate() {
    if (!darkModeChangeTrigger) return;
    darkModeChangeTrigger = false;
    OnHighlightCellsSprite();
}

}  // namespace Quillhaven::Crossword

#include "wordplay/BoardHighlightController.h"

#include "framework/ButtonSound.h"

namespace Quillhaven::Crossword {

void BoardHighlightController::SetUpHighlightCells(WordDataForGamePtr word) {
    selectedWordData = std::move(word);
    selectedLetters = selectedWordData ? selectedWordData->Letters() : std::u16string();
    selectedLetterIndex = 0;
    ClearHighlightCellsLetter();
    OffHighlightCellsSprite();
    if (selectedWordData) {
        AddHighlightCells();
        SetNextSelectedBoardCell();
    } else {
        // Nothing is awaited any more: the cursor must not stay on the old word's cell.
        selectedLetterIndex = -1;
        OffCellGradation();
    }
}

std::vector<BoardCell*> BoardHighlightController::HighlightCells() const {
    std::vector<BoardCell*> out;
    for (const auto& c : highlightCells)
        if (c) out.push_back(c.Get());
    return out;
}

Engine::Node* BoardHighlightController::Gradation() {
    if (boardGradation != gradationSeen) {
        gradationSeen = boardGradation;
        gradationRef = boardGradation ? boardGradation->GetRef() : Engine::Ref<Engine::Node>();
    }
    return gradationRef.Get();
}

void BoardHighlightController::ClearHighlightCellsLetter() {
    for (const auto& c : highlightCells)
        if (c && c->State() == BoardCell::CellState::None) c->SetLetter(u' ');
}

void BoardHighlightController::OffHighlightCellsSprite() {
    for (const auto& c : highlightCells)
        if (c) c->SetSpriteToCurrentState();
    highlightCells.clear();
}

void BoardHighlightController::AddHighlightCells() {
    if (!selectedWordData || !boardController) return;
    for (int i = 0; i < static_cast<int>(selectedLetters.size()); ++i)
        if (BoardCell* c = boardController->GetBoardCell(selectedWordData->CellOf(i)))
            highlightCells.emplace_back(c, c->AliveToken());
}

void BoardHighlightController::SetNextSelectedBoardCell() {
    int length = HighlightCount();
    auto fixed = [this](int i) {
        BoardCell* c = CellAt(i);
        return c && c->State() == BoardCell::CellState::Completed;
    };
    while (selectedLetterIndex < length && fixed(selectedLetterIndex)) ++selectedLetterIndex;
    if (selectedLetterIndex < length) {
        OnHighlightCellsSprite();
        OnHighlightCellGradation();
    } else {
        OnEndMatch();
        OffCellGradation();
    }
}

void BoardHighlightController::OnHighlightCellsSprite() {
    for (int i = 0; i < HighlightCount(); ++i)
        if (BoardCell* c = CellAt(i))
            c->SetSprite(i == selectedLetterIndex ? cellHighlightSelectedSprite.ActiveModeSprite()
                                                  : cellHighlightSprite.ActiveModeSprite());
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
    if (!selectedWordData || selectedLetterIndex == -1) return;
    if (BoardCell* cell = GetHighlightCell()) cell->SetLetter(args.letter);
    ++selectedLetterIndex;
    SetNextSelectedBoardCell();
    ButtonSound::Play();
}

void BoardHighlightController::OnEndMatch() {
    selectedLetterIndex = -1;
    if (!selectedWordData) return;
    WordDataForGamePtr word = selectedWordData;  // a handler may select another word
    bool right = highlightCells.size() == selectedLetters.size();
    for (int i = 0; right && i < HighlightCount(); ++i)
        right = CellAt(i) && CellAt(i)->GetLetter() == selectedLetters[static_cast<std::size_t>(i)];
    if (!right) {
        onWrongAnswer.Invoke(word);
        return;
    }
    for (const auto& c : highlightCells)
        if (c) c->SetCompleteState();
    onCorrectAnswer.Invoke(word);
}

void BoardHighlightController::SetHighlightMatchedWord(WordDataForGamePtr word) {
    selectedWordData = std::move(word);
    selectedLetters = selectedWordData ? selectedWordData->Letters() : std::u16string();
    selectedLetterIndex = -1;
    ClearHighlightCellsLetter();
    OffHighlightCellsSprite();
    OffCellGradation();
    if (selectedWordData) {
        AddHighlightCells();
        OnHighlightCellsSprite();
    }
}

void BoardHighlightController::SetCompleteHighlightCell() {
    BoardCell* cell = GetHighlightCell();
    if (!cell) return;
    cell->SetLetter(selectedLetters[static_cast<std::size_t>(selectedLetterIndex)]);
    cell->SetCompleteState();
    ++selectedLetterIndex;
    SetNextSelectedBoardCell();
}

BoardCell* BoardHighlightController::GetHighlightCell() const {
    if (selectedLetterIndex < 0 || selectedLetterIndex >= HighlightCount()) return nullptr;
    return CellAt(selectedLetterIndex);
}

void BoardHighlightController::DarkModeChanged(bool) { darkModeChangeTrigger = true; }

void BoardHighlightController::LateUpdate() {
    if (!darkModeChangeTrigger) return;
    darkModeChangeTrigger = false;
    OnHighlightCellsSprite();
}

}  // namespace Quillhaven::Crossword

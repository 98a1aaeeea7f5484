/*
 * Draws one square from the cell that Data() finds: the bound stage's cell or, with no stage or no
 * cell at that position, the square's own. The setters write that cell and then refresh the
 * picture or text, so the next redraw, such as after a dark-mode switch, reads the same state
 * back.
 */
#include "wordplay/BoardCell.h"

namespace Quillhaven::Crossword {

void BoardCell::Bind(StageModel* model, CellIndex cell) {
    stage = model;
    at = cell;
}

StageModel::Cell& BoardCell::Data() {
    StageModel::Cell* c = stage ? stage->At(at) : nullptr;
    return c ? *c : own;
}

const StageModel::Cell& BoardCell::Data() const {
    const StageModel::Cell* c = stage ? static_cast<const StageModel*>(stage)->At(at) : nullptr;
    return c ? *c : own;
}

// Clears the word links of whatever Data() finds, so Bind has to come first for the stage's cell
// to be the one cleared.
void BoardCell::Init(CellIndex i) {
    index = i;
    Data().across.reset();
    Data().down.reset();
}

void BoardCell::SetUnuseState() {
    Data().state = CellState::Unuse;
    GetNode()->SetActive(false);
}

void BoardCell::SetCompleteState() {
    Data().state = CellState::Completed;
    SetSprite(cellCompleteSprite.ActiveModeSprite());
}

void BoardCell::SetSpriteToCurrentState() {
    switch (State()) {
        case CellState::None:
            SetSprite(cellUnCompleteSprite.ActiveModeSprite());
            break;
        case CellState::Completed:
            SetSprite(cellCompleteSprite.ActiveModeSprite());
            break;
        // SetUnuseState has hidden the node, so there is no picture to choose.
        case CellState::Unuse:
            break;
    }
}

void BoardCell::SetSprite(const Engine::SpritePtr& sprite) {
    if (cellImage) cellImage->sprite = sprite;
}

void BoardCell::SetLetter(Letter l) {
    Data().letter = l;
    ShowLetter();
}

void BoardCell::ShowLetter() {
    if (letterText) letterText->SetText(LetterToUtf8(GetLetter()));
}

void BoardCell::DarkModeChanged(bool) { SetSpriteToCurrentState(); }

void BoardCell::SetNumber(const std::string& number) {
    if (!numberText) return;
    numberText->SetText(number);
    numberText->GetNode()->SetActive(!number.empty());
}

}  // namespace Quillhaven::Crossword

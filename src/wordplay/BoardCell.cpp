#include "wordplay/BoardCell.h"

namespace Quillhaven::Crossword {

void BoardCell::Init(CellIndex i) {
    index = i;
    horizontalWordData.reset();
    verticalWordData.reset();
}

void BoardCell::SetUnuseState() {
    state = CellState::Unuse;
    GetNode()->SetActive(false);
}

void BoardCell::SetCompleteState() {
    state = CellState::Completed;
    SetSprite(cellCompleteSprite.ActiveModeSprite());
}

void BoardCell::SetSpriteToCurrentState() {
    switch (state) {
        case CellState::None:
            SetSprite(cellUnCompleteSprite.ActiveModeSprite());
            break;
        case CellState::Completed:
            SetSprite(cellCompleteSprite.ActiveModeSprite());
            break;
        case CellState::Unuse:
            break;
    }
}

void BoardCell::SetSprite(const Engine::SpritePtr& sprite) {
    if (cellImage) cellImage->sprite = sprite;
}

void BoardCell::SetLetter(Letter l) {
    letter = l;
    if (letterText) letterText->SetText(LetterToUtf8(l));
}

void BoardCell::DarkModeChanged(bool) { SetSpriteToCurrentState(); }

}  // namespace Quillhaven::Crossword

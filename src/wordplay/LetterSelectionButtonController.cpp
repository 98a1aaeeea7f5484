#include "wordplay/LetterSelectionButtonController.h"

#include <vector>

#include "foundation/ExtensionMethod.h"
#include "wordplay/LetterDatabase.h"

namespace Quillhaven::Crossword {

void LetterSelectionButtonController::Init() {
    for (auto* b : letterSelectionButtons)
        if (b) b->onClick.Add(this, &LetterSelectionButtonController::OnLetterSelectionButtonClick);
}

void LetterSelectionButtonController::SetButtonsLetter(const WordData& wordData) {
    std::u16string word = wordData.Letters();
    std::vector<Letter> letters(word.begin(), word.end());
    while (static_cast<int>(letters.size()) < BUTTON_COUNT) letters.push_back(LetterDatabase::GetRandomValue());
    ExtensionMethod::Shuffle(letters);
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        auto* b = letterSelectionButtons[static_cast<std::size_t>(i)];
        if (!b) continue;
        b->SetLetter(letters[static_cast<std::size_t>(i)]);
        b->SetState(LetterSelectionButton::ButtonState::Basic);
    }
}

void LetterSelectionButtonController::OnLetterSelectionButtonClick(LetterSelectionButton* button) {
    button->SetState(LetterSelectionButton::ButtonState::Selected);
    letterSelectionButtonClickHandler.Invoke(this, LetterSelectionButtonClickEventArgs{button->GetLetter()});
}

void LetterSelectionButtonController::ChangeButtonsStateToAllBasic() {
    for (auto* b : letterSelectionButtons)
        if (b) b->SetState(LetterSelectionButton::ButtonState::Basic);
}

void LetterSelectionButtonController::LetterSelectionButtonStateChangeSameLetter(Letter letter) {
    LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(letter);
}

bool LetterSelectionButtonController::LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(Letter letter) {
    for (auto* b : letterSelectionButtons)
        if (b && b->GetButtonState() == LetterSelectionButton::ButtonState::Basic && b->GetLetter() == letter) {
            b->SetState(LetterSelectionButton::ButtonState::AlreadySelected);
            return true;
        }
    return false;
}

void LetterSelectionButtonController::SetButtonBlocksRaycasts(bool active) {
    if (buttonCanvasGroup) buttonCanvasGroup->blocksRaycasts = active;
}

}  // namespace Quillhaven::Crossword

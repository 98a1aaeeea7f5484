#pragma once
#include <array>

#include "engine/Widgets.h"
#include "foundation/EventList.h"
#include "wordplay/LetterSelectionButton.h"

namespace Quillhaven::Crossword {

struct LetterSelectionButtonClickEventArgs {
    Letter letter = 0;
};

// The row of twelve letter buttons: the selected word's letters plus random fillers, shuffled.
class LetterSelectionButtonController : public Engine::Component {
public:
    static constexpr int BUTTON_COUNT = 12;

    // Set in the scene, in screen order.
    std::array<LetterSelectionButton*, BUTTON_COUNT> letterSelectionButtons{};
    Engine::CanvasGroup* buttonCanvasGroup = nullptr;

    EventList<LetterSelectionButtonController*, const LetterSelectionButtonClickEventArgs&> letterSelectionButtonClickHandler;

    void Init();
    void SetButtonsLetter(const WordData& wordData);
    void OnLetterSelectionButtonClick(LetterSelectionButton* letterSelectionButton);
    void ChangeButtonsStateToAllBasic();
    void LetterSelectionButtonStateChangeSameLetter(Letter letter);
    // The same change; true when a button was dimmed (the name is spelled so).
    bool LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(Letter letter);
    // False makes the whole row ignore taps without changing how it looks.
    void SetButtonBlocksRaycasts(bool active);
};

}  // namespace Quillhaven::Crossword

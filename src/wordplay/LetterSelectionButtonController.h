#pragma once
#include <array>

#include "engine/Widgets.h"
#include "foundation/EventList.h"
#include "wordplay/LetterSelectionButton.h"
#include "wordplay/StageModel.h"

namespace Quillhaven::Crossword {

struct LetterSelectionButtonClickEventArgs {
    Letter letter = 0;
    int button = -1;  // which of the twelve was tapped
};

// The row of twelve letter buttons, drawing a LetterRow (the stage's once bound): the selected
// word's letters plus random fillers, shuffled.
class LetterSelectionButtonController : public Engine::Component {
public:
    static constexpr int BUTTON_COUNT = 12;

    // Set in the scene, in screen order.
    std::array<LetterSelectionButton*, BUTTON_COUNT> letterSelectionButtons{};
    Engine::CanvasGroup* buttonCanvasGroup = nullptr;

    EventList<LetterSelectionButtonController*, const LetterSelectionButtonClickEventArgs&> letterSelectionButtonClickHandler;

    void Init();
    // Draws and changes this row from now on (the stage model's); until then the controller's own.
    void Bind(LetterRow& row);
    // Shows button i again after its letter was taken back from the board.
    void ReturnButton(int i);
    const LetterRow& Row() const { return *row; }
    void SetButtonsLetter(const WordData& wordData);
    void OnLetterSelectionButtonClick(LetterSelectionButton* letterSelectionButton);
    void ChangeButtonsStateToAllBasic();
    void LetterSelectionButtonStateChangeSameLetter(Letter letter);
    // The same change; true when a button was dimmed (the name is spelled so).
    bool LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(Letter letter);
    // False makes the whole row ignore taps without changing how it looks.
    void SetButtonBlocksRaycasts(bool active);
    // Letters typed on a keyboard tap the first free button showing them, when a finger could
    // tap it (nothing covers the row, the row takes taps).
    void Update() override;

private:
    void Show(int i);

    LetterRow ownRow;
    LetterRow* row = &ownRow;
};

}  // namespace Quillhaven::Crossword

/*
 * Keeps the on-screen letter buttons in step with a LetterRow, which holds the letters and states.
 * Each operation changes the row first and then calls Show to copy the result to the button at the
 * same index. Bind must therefore run before letters are dealt or buttons pressed, since row is
 * used without a null test. Taps and typed letters end in the same click handler.
 */
#include "wordplay/LetterSelectionButtonController.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/TextMetrics.h"

namespace Quillhaven::Crossword {

void LetterSelectionButtonController::Init() {
    for (auto* b : letterSelectionButtons)
        if (b) b->onClick.Add(this, &LetterSelectionButtonController::OnLetterSelectionButtonClick);
}

void LetterSelectionButtonController::Bind(LetterRow& stageRow) { row = &stageRow; }

void LetterSelectionButtonController::Show(int i) {
    auto* b = letterSelectionButtons[static_cast<std::size_t>(i)];
    if (!b) return;
    // Skips setting the text again when the letter is unchanged; the state is applied regardless.
    if (b->GetLetter() != row->LetterOf(i)) b->SetLetter(row->LetterOf(i));
    b->SetState(row->StateOf(i));
}

void LetterSelectionButtonController::SetButtonsLetter(const WordData& wordData) {
    row->Deal(wordData);
    for (int i = 0; i < BUTTON_COUNT; ++i) Show(i);
}

void LetterSelectionButtonController::OnLetterSelectionButtonClick(LetterSelectionButton* button) {
    int i = 0;
    while (i < BUTTON_COUNT && letterSelectionButtons[static_cast<std::size_t>(i)] != button) ++i;
    if (i == BUTTON_COUNT) return;
    row->Press(i);
    Show(i);
    // Raised last, so listeners find the row and the button already updated.
    letterSelectionButtonClickHandler.Invoke(this, LetterSelectionButtonClickEventArgs{button->GetLetter(), i});
}

void LetterSelectionButtonController::ReturnButton(int i) {
    if (!LetterRow::InRange(i)) return;
    row->Return(i);
    Show(i);
}

void LetterSelectionButtonController::ChangeButtonsStateToAllBasic() {
    row->AllBasic();
    for (int i = 0; i < BUTTON_COUNT; ++i) Show(i);
}

void LetterSelectionButtonController::LetterSelectionButtonStateChangeSameLetter(Letter letter) {
    LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(letter);
}

bool LetterSelectionButtonController::LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(Letter letter) {
    int i = row->DimSameLetter(letter);
    // A negative index means no button was dimmed, and the caller gets false.
    if (i < 0) return false;
    Show(i);
    return true;
}

void LetterSelectionButtonController::SetButtonBlocksRaycasts(bool active) {
    if (buttonCanvasGroup) buttonCanvasGroup->blocksRaycasts = active;
}

void LetterSelectionButtonController::Update() {
    const std::string& typed = Engine::Input::TypedText();
    if (typed.empty()) return;
    for (char32_t c : Engine::DecodeUtf8(typed)) {
        for (int i = 0; i < BUTTON_COUNT; ++i) {
            LetterSelectionButton* button = letterSelectionButtons[static_cast<std::size_t>(i)];
            // Taking the first Basic match lets a letter typed twice use two buttons, once the row
            // no longer reports the first as Basic.
            if (!button || row->StateOf(i) != LetterRow::ButtonState::Basic || row->LetterOf(i) != static_cast<Letter>(c))
                continue;
            Engine::Node* n = button->GetNode();
            Engine::Node* top = Engine::Scene::Current().Events().RaycastTop(n->WorldRect().Center());
            // Typing obeys whatever blocks touch, such as a covering panel. The break drops this
            // character instead of trying another button with the same letter.
            if (!top || !top->IsChildOf(n)) break;  // covered or not taking taps: as a finger would find it
            button->OnPointerClick();
            break;
        }
    }
}

}  // namespace Quillhaven::Crossword

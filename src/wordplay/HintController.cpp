#include "wordplay/HintController.h"

#include "engine/PhoneToolkit.h"
#include "framework/ButtonSound.h"
#include "persistence/SaveMgr.h"

namespace Quillhaven::Crossword {

using Save::SaveMgr;

void HintController::Init(BoardHighlightController* highlight, LetterSelectionButtonController* letterButtons) {
    boardHighlightController = highlight;
    letterSelectionButtonController = letterButtons;
}

void HintController::OnHintButtonClick() {
    UseHint();
    ButtonSound::Play();
}

void HintController::UseHint() {
    if (!boardHighlightController) return;
    const StageModel& stage = boardHighlightController->Stage();
    if (!stage.Selected() || !boardHighlightController->GetHighlightCell()) return;
    // Before any save is loaded GetCoin answers 0, so no hint is given away.
    if (SaveMgr::Instance().GetCoin() < HINT_PRICE) {
        Engine::Platform::Device().ShowToast(NOT_ENOUGH_COIN_TEXT, false);
        return;
    }
    SaveMgr::Instance().AddCoin(-HINT_PRICE);
    if (letterSelectionButtonController)
        letterSelectionButtonController->LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(stage.AwaitedLetter());
    boardHighlightController->SetCompleteHighlightCell();
}

}  // namespace Quillhaven::Crossword

/*
 * Trades coins for the letter at the highlighted cell. A tap runs UseHint, which confirms there is
 * a cell to fill, takes the price, dims a matching letter button and then completes the cell.
 */
#include "wordplay/HintController.h"

#include "engine/PhoneToolkit.h"
#include "framework/ButtonSound.h"
#include "services/Wallet.h"

namespace Quillhaven::Crossword {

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
    // Has to precede the payment, so a tap with nothing selected or highlighted costs no coins.
    // The letter buttons, by contrast, are optional.
    if (!stage.Selected() || !boardHighlightController->GetHighlightCell()) return;
    // Before any save is loaded the wallet holds nothing, so no hint is given away.
    if (!Wallet::Instance().Spend(HINT_PRICE, Wallet::Reason::Hint)) {
        Engine::Platform::Device().ShowToast(NOT_ENOUGH_COIN_TEXT, false);
        return;
    }
    if (letterSelectionButtonController)
        letterSelectionButtonController->LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(stage.AwaitedLetter());
    boardHighlightController->SetCompleteHighlightCell();
}

}  // namespace Quillhaven::Crossword

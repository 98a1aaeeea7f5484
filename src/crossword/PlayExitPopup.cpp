/*
 * Asks whether to leave the stage: Enter fills in the question, and each button closes the popup
 * with its own message as the exit argument.
 */
#include "crossword/PlayExitPopup.h"

#include <string>

#include "framework/ButtonSound.h"
#include "framework/PopupMgr.h"

namespace Quillhaven::Crossword::UI {

void PlayExitPopup::Enter(const Popups::ArgList& args) {
    CallbackPopup::Enter(args);
    if (args.size() > 1 && mentText) {
        const auto* text = Arg<std::string>(args, 1);
        // A null from Arg clears the text, while a missing second argument leaves it as it was.
        mentText->SetText(text ? *text : std::string());
    }
}

void PlayExitPopup::OnExitButtonClick() {
    Popups::PopupMgr::Instance()->ExitWithAnimation(popupID, StateMachine::MakeArgs(EXIT_MESSAGE));
    ButtonSound::Play();
}

void PlayExitPopup::OnContinueButtonClick() {
    Popups::PopupMgr::Instance()->ExitWithAnimation(popupID, StateMachine::MakeArgs(CONTINUE_MESSAGE));
    ButtonSound::Play();
}

}  // namespace Quillhaven::Crossword::UI

/*
 * Fills in the message when the popup opens and closes it on continue; without a text argument or
 * a label, the label keeps what it had.
 */
#include "hud/MessagePopup.h"

#include <string>

#include "framework/ButtonSound.h"
#include "framework/PopupMgr.h"

namespace Quillhaven::Crossword::UI {

void MessagePopup::Enter(const Popups::ArgList& args) {
    CallbackPopup::Enter(args);
    if (args.size() > 1 && mentText)
        if (const auto* text = Arg<std::string>(args, 1)) mentText->SetText(*text);
}

void MessagePopup::OnContinueButtonClick() {
    Popups::PopupMgr::Instance()->ExitWithAnimation(popupID, {});
    ButtonSound::Play();
}

}  // namespace Quillhaven::Crossword::UI

#pragma once
#include "engine/Widgets.h"
#include "framework/Popup.h"

namespace Quillhaven::Crossword::UI {

// A message with a continue button. Open it with [PopupClosedDelegate, text]; the callback
// receives an empty message when the player continues.
class MessagePopup : public Popups::CallbackPopup {
public:
    Engine::Text* mentText = nullptr;  // set in the scene

    MessagePopup() { popupID = Popups::PopupID::Message; }
    void Enter(const Popups::ArgList& args) override;
    void OnContinueButtonClick();
};

}  // namespace Quillhaven::Crossword::UI

#pragma once
#include "engine/Widgets.h"
#include "framework/Popup.h"

namespace Quillhaven::Crossword::UI {

// Asks before a stage is left. Open it with [PopupClosedDelegate, text]; the callback receives
// "exit", "continue", or an empty message when the back key closed it.
class PlayExitPopup : public Popups::CallbackPopup {
public:
    static constexpr const char* EXIT_MESSAGE = "exit";
    static constexpr const char* CONTINUE_MESSAGE = "continue";

    Engine::Text* mentText = nullptr;  // set in the scene

    PlayExitPopup() { popupID = Popups::PopupID::PlayExit; }
    void Enter(const Popups::ArgList& args) override;
    void OnExitButtonClick();
    void OnContinueButtonClick();
};

}  // namespace Quillhaven::Crossword::UI

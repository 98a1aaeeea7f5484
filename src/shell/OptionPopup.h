#pragma once
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "framework/Popup.h"
#include "shell/ToggleController.h"

namespace Quillhaven::Crossword::UI {

// The settings: the two music tracks, effects, vibration and dark mode, and Google sign-in for a
// guest (which runs the loading sequence again).
class OptionPopup : public Popups::CallbackPopup {
public:
    static constexpr const char* RESTART_TOAST = "데이터를 불러오기위해 게임을 재시작합니다";

    // Set in the scene.
    Engine::Toggle* bgm1Toggle = nullptr;
    Engine::Toggle* bgm2Toggle = nullptr;
    ToggleController* efxToggleController = nullptr;
    ToggleController* vibrationToggleController = nullptr;
    ToggleController* darkModeToggleController = nullptr;
    // Shown to a guest only; a Google player sees googleLinkedText instead (both optional).
    Engine::Node* googleLoginButton = nullptr;
    Engine::Node* googleLinkedText = nullptr;

    OptionPopup() { popupID = Popups::PopupID::Option; }

    void Init(StateMachine::IAnyStateMachine* machine) override;
    void Enter(const StateMachine::ArgList& args) override;

    void OnBgm1ValueChanged(bool isOn);
    void OnBgm2ValueChanged(bool isOn);
    void OnSoundToggle(bool isOn);
    void OnVibrationToggle(bool isOn);
    void OnDarkModeToggle(bool isOn);
    void OnGoogleLoginButtonClick();

private:
    void ShowAccount();
};

}  // namespace Quillhaven::Crossword::UI

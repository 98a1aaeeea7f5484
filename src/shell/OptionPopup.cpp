/*
 * Ties the option switches to the stored settings. Init copies the current values into the widgets
 * and then attaches the handlers; from there each handler writes the new value and plays the
 * button sound. Enter picks the sign-in button or the linked text by login type, and signing in
 * closes the popup and moves to the Loading screen.
 */
#include "shell/OptionPopup.h"

#include "engine/PhoneToolkit.h"
#include "foundation/DarkMode.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "services/SoundMgr.h"

namespace Quillhaven::Crossword::UI {

using Save::SaveMgr;
using Save::SettingMgr;

void OptionPopup::Init(StateMachine::IAnyStateMachine* /*machine*/) {
    // The switches follow the settings as they are now, before any listener is attached.
    if (bgm1Toggle) bgm1Toggle->SetIsOnWithoutNotify(SettingMgr::UseBgm1());
    if (bgm2Toggle) bgm2Toggle->SetIsOnWithoutNotify(SettingMgr::UseBgm2());
    if (bgm1Toggle) bgm1Toggle->onValueChanged.Add(this, &OptionPopup::OnBgm1ValueChanged);
    if (bgm2Toggle) bgm2Toggle->onValueChanged.Add(this, &OptionPopup::OnBgm2ValueChanged);
    // SetPosition places the switch without raising valueChangeAction, so showing the stored value
    // neither writes it back nor plays a sound.
    if (efxToggleController) efxToggleController->SetPosition(SoundMgr::Instance()->IsSoundOn());
    if (vibrationToggleController) vibrationToggleController->SetPosition(SettingMgr::UseVibration());
    if (darkModeToggleController) darkModeToggleController->SetPosition(DarkMode::UseDarkMode());
    // ToggleController raises this when its slide ends, with isOn already flipped, so the handler
    // receives the new value and not the one being left.
    if (efxToggleController) efxToggleController->valueChangeAction.Add(this, &OptionPopup::OnSoundToggle);
    if (vibrationToggleController) vibrationToggleController->valueChangeAction.Add(this, &OptionPopup::OnVibrationToggle);
    if (darkModeToggleController) darkModeToggleController->valueChangeAction.Add(this, &OptionPopup::OnDarkModeToggle);
}

void OptionPopup::Enter(const StateMachine::ArgList& args) {
    CallbackPopup::Enter(args);
    ShowAccount();
}

void OptionPopup::ShowAccount() {
    // Every login type but Google counts as a guest, so with both nodes set exactly one of them is
    // active.
    bool guest = SaveMgr::Instance().GetLoginType() != SaveMgr::LoginType::Google;
    if (googleLoginButton) googleLoginButton->SetActive(guest);
    if (googleLinkedText) googleLinkedText->SetActive(!guest);
}

void OptionPopup::OnBgm1ValueChanged(bool isOn) {
    SettingMgr::SetUseBgm1(isOn);
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void OptionPopup::OnBgm2ValueChanged(bool isOn) {
    SettingMgr::SetUseBgm2(isOn);
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void OptionPopup::OnSoundToggle(bool isOn) {
    // Set before the click is requested, so that request is made under the new setting.
    SoundMgr::Instance()->SetSoundOn(isOn);
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void OptionPopup::OnVibrationToggle(bool isOn) {
    SettingMgr::SetUseVibration(isOn);
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void OptionPopup::OnDarkModeToggle(bool isOn) {
    SettingMgr::SetUseDarkMode(isOn);
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void OptionPopup::OnGoogleLoginButtonClick() {
    // A save that is not loaded keeps its login type; the steps after this run either way.
    if (SaveMgr::Instance().Loaded()) SaveMgr::Instance().SetLoginType(SaveMgr::LoginType::Google);
    Escape();
    GameScreens::ScreenMgr::Instance()->ChangeState(GameScreens::ScreenID::Loading, {});
    Engine::Platform::Device().ShowToast(RESTART_TOAST, true);
}

}  // namespace Quillhaven::Crossword::UI

/*
 * Stores the chosen login type before closing the popup, because the loading screen's close
 * callback reads it from SaveMgr to decide whether to sign in. That callback ignores the google or
 * guest argument passed here.
 */
#include "shell/LoginPopup.h"

#include "framework/PopupMgr.h"
#include "persistence/SaveMgr.h"
#include "services/SoundMgr.h"

namespace Quillhaven::Crossword {

using Save::SaveMgr;

void LoginPopup::OnGoogleLoginButtonClick() {
    SaveMgr::Instance().SetLoginType(SaveMgr::LoginType::Google);
    Popups::PopupMgr::Instance()->ExitWithAnimation(popupID, StateMachine::MakeArgs(GOOGLE));
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void LoginPopup::OnGuestLoginButtonClick() {
    SaveMgr::Instance().SetLoginType(SaveMgr::LoginType::Guest);
    Popups::PopupMgr::Instance()->ExitWithAnimation(popupID, StateMachine::MakeArgs(GUEST));
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

}  // namespace Quillhaven::Crossword

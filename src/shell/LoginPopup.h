#pragma once
#include "framework/Popup.h"

namespace Quillhaven::Crossword {

// The first-launch choice between Google sign-in and playing as a guest. Only its two buttons
// close it: the player must choose.
class LoginPopup : public Popups::CallbackPopup {
public:
    static constexpr const char* GOOGLE = "google";
    static constexpr const char* GUEST = "guest";

    LoginPopup() { popupID = Popups::PopupID::Login; }

    void OnGoogleLoginButtonClick();
    void OnGuestLoginButtonClick();
    void Escape() override {}
};

}  // namespace Quillhaven::Crossword

#pragma once
#include "framework/Popup.h"

namespace Quillhaven::Crossword::UI {

// From the title's back key: quit the game, or rate it in the store.
class MainBackPopup : public Popups::Popup {
public:
    MainBackPopup() { popupID = Popups::PopupID::MainBack; }

    void OnExitButtonClick();
    void OnReviewButtonClick();
};

}  // namespace Quillhaven::Crossword::UI

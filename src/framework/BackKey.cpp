/*
 * Offers a back key press to the popups, then to the current screen; a screen whose Escape does
 * nothing still counts as having taken it.
 */
#include "framework/BackKey.h"

#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"

namespace Quillhaven {

bool HandleBackKey(bool backButtonShown) {
    if (Popups::PopupMgr::Instance()->CloseOpenedPopup()) return true;
    if (!backButtonShown) return false;
    GameScreens::GameScreen* current = GameScreens::ScreenMgr::Instance()->GetCurrentScreen();
    if (!current) return false;
    current->Escape();
    return true;
}

}  // namespace Quillhaven

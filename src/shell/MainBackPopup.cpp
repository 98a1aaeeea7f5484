/*
 * Quits the app, or asks for a rating if an AppInfo exists; the review button plays its sound
 * either way.
 */
#include "shell/MainBackPopup.h"

#include "engine/PhoneToolkit.h"
#include "hud/AppInfo.h"
#include "services/SoundMgr.h"

namespace Quillhaven::Crossword::UI {

void MainBackPopup::OnExitButtonClick() { Engine::Platform::Device().Quit(); }

void MainBackPopup::OnReviewButtonClick() {
    if (AppInfo* info = AppInfo::Instance()) info->RateApp();
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

}  // namespace Quillhaven::Crossword::UI

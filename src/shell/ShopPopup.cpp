#include "shell/ShopPopup.h"

#include <memory>

#include "persistence/SaveMgr.h"
#include "services/GoogleMobileAdsMgr.h"
#include "services/SoundMgr.h"
#include "services/Wallet.h"

namespace Quillhaven::Crossword::UI {

using Save::SaveMgr;

void ShopPopup::OnRewardButtonClick() {
    std::weak_ptr<bool> self = AliveToken();
    // The ad may end after this popup is gone, so the callback tests the token before it touches
    // the popup.
    GoogleMobileAdsMgr::Instance()->ShowRewardedAd([this, self] {
        if (!self.expired()) Reward();
    });
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void ShopPopup::Reward() {
    Wallet::Instance().Earn(REWARD_COIN, Wallet::Reason::ShopAd);
    if (topUIController && rewardAdTransform)
        topUIController->PlayCoinFlyAnimation(rewardAdTransform->Position(), REWARD_COIN, REWARD_DIVISION, false);
    // The top bar shows the new total at once, less what may still fly to it (a clear's coins).
    if (TopUIController* bar = TopUIController::Instance()) bar->UpdateCoinText(bar->ShownBalance());
    SaveMgr::Instance().SaveGoogleService();
}

}  // namespace Quillhaven::Crossword::UI

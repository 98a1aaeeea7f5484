/*
 * Grants the coins from the ad's callback, not from the tap, then redraws the top bar from the
 * saved balance.
 */
#include "shell/ShopPopup.h"

#include <memory>

#include "persistence/SaveMgr.h"
#include "services/GoogleMobileAdsMgr.h"
#include "services/SoundMgr.h"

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
    // 30 coins in parts of 10 fly as three icons; without a counter or a start node the same
    // amount is credited directly.
    if (topUIController && rewardAdTransform)
        topUIController->PlayCoinFlyAnimation(rewardAdTransform->Position(), REWARD_COIN, REWARD_DIVISION, true);
    else
        SaveMgr::Instance().AddCoin(REWARD_COIN);
    if (TopUIController* bar = TopUIController::Instance())
        bar->UpdateCoinText(SaveMgr::Instance().Loaded() ? SaveMgr::Instance().GetCoin() : 0);
    SaveMgr::Instance().SaveGoogleService();
}

}  // namespace Quillhaven::Crossword::UI

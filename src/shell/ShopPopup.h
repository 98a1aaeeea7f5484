#pragma once
#include "engine/Node.h"
#include "framework/Popup.h"
#include "hud/TopUIController.h"

namespace Quillhaven::Crossword::UI {

// Coins for a rewarded ad: 30 coins fly to the shop's own counter while the top bar's jumps to
// the new total.
class ShopPopup : public Popups::CallbackPopup {
public:
    static constexpr int REWARD_COIN = 30;
    static constexpr int REWARD_DIVISION = 10;

    // Set in the scene: the offer the coins start from and the shop's own counter.
    Engine::Node* rewardAdTransform = nullptr;
    TopUIController* topUIController = nullptr;

    ShopPopup() { popupID = Popups::PopupID::Shop; }

    void OnRewardButtonClick();
    void Reward();
};

}  // namespace Quillhaven::Crossword::UI

#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/PhoneToolkit.h"
#include "foundation/MonoSingleton.h"
#include "services/RealTimer.h"

namespace Quillhaven {

// The game's one door to advertising: the bottom banner, interstitials at most every 300 s of
// real time, and rewarded ads that call back when the reward is earned.
class GoogleMobileAdsMgr : public MonoSingleton<GoogleMobileAdsMgr> {
public:
    static constexpr double SHOW_INTERSTITIAL_DELAY_TIME = 300.0;
    // Height of the toolkit's standard banner in density-independent pixels.
    static constexpr float STANDARD_BANNER_HEIGHT_DP = 50;

    std::optional<RealTimer> timer;
    std::function<void()> onUserEarnedReward;
    std::function<void()> onInterstitialClosed;

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowBannerAD();
    void HideBannerAD();
    void ShowInterstitial();
    bool ShowDelayInterstitial(std::function<void()> callback);
    void ShowRewardedAd(std::function<void()> callback);

    float DPToPixel(float fFixedResoulutionHeight, float fdpHeight);
    float GetBannerHeight(const Engine::Node* rt);

    void HandleInterstitialClosed(const std::string& interstitialAdNetwork, const std::string& adPlacement);
    void HandleUserEarnedReward(const std::string& rewardedAdNetwork, const std::string& adPlacement);

private:
    Engine::IAds* subscribedAds = nullptr;
};

}  // namespace Quillhaven

/*
 * Routes banner, interstitial and rewarded requests to the platform's ads service and brings its
 * completion events back to the game. A show call stores the caller's callback, and the service's
 * event later runs it through one of the Handle methods, so OnEnable must have subscribed before a
 * result can arrive. The service is fetched anew for each request, while subscribedAds remembers
 * the one that holds the subscriptions.
 */
#include "services/GoogleMobileAdsMgr.h"

#include <charconv>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace Quillhaven {

// The engine's ads service has no "initialised" query; its Initialize is safe to repeat, and the
// manager is made once per run.
void GoogleMobileAdsMgr::Init() {
    Engine::IAds& ads = Engine::Platform::Ads();
    ads.Initialize();
    // Both kinds are requested up front because the show methods below only test IsReady and never
    // load an ad themselves.
    ads.LoadAd(Engine::AdKind::Interstitial);
    ads.LoadAd(Engine::AdKind::Rewarded);
}

void GoogleMobileAdsMgr::OnEnable() {
    Engine::IAds& ads = Engine::Platform::Ads();
    subscribedAds = &ads;
    ads.onRewardedCompleted.Add(this, [this] { HandleUserEarnedReward("", ""); });
    ads.onInterstitialCompleted.Add(this, [this] { HandleInterstitialClosed("", ""); });
}

void GoogleMobileAdsMgr::OnDisable() {
    // Only the service still installed is touched: a replaced one may be gone.
    if (subscribedAds && subscribedAds == &Engine::Platform::Ads()) {
        subscribedAds->onRewardedCompleted.Remove(this);
        subscribedAds->onInterstitialCompleted.Remove(this);
    }
    subscribedAds = nullptr;
}

void GoogleMobileAdsMgr::ShowBannerAD() { Engine::Platform::Ads().ShowBanner(true); }

void GoogleMobileAdsMgr::HideBannerAD() { Engine::Platform::Ads().ShowBanner(false); }

// Neither reads nor restarts the timer, so the 300 s spacing is measured between ads shown by
// ShowDelayInterstitial. An ad that is not ready is skipped silently.
void GoogleMobileAdsMgr::ShowInterstitial() {
    Engine::IAds& ads = Engine::Platform::Ads();
    if (ads.IsReady(Engine::AdKind::Interstitial)) ads.Show(Engine::AdKind::Interstitial);
}

bool GoogleMobileAdsMgr::ShowDelayInterstitial(std::function<void()> callback) {
    Engine::IAds& ads = Engine::Platform::Ads();
    if (!ads.IsReady(Engine::AdKind::Interstitial)) return false;
    onInterstitialClosed = std::move(callback);
    // With no timer yet, the first ad needs no wait. After an ad at 1000 s, a call at 1200 s
    // returns false, and one at 1300 s passes because 300 is not below the limit.
    if (timer && Engine::Time::realtimeSinceStartup - timer->startTime < SHOW_INTERSTITIAL_DELAY_TIME) return false;
    ads.Show(Engine::AdKind::Interstitial);
    // Replaces the old timer with one stamped now, which restarts the waiting period only after an
    // ad was really requested.
    timer.emplace();
    return true;
}

void GoogleMobileAdsMgr::ShowRewardedAd(std::function<void()> callback) {
    Engine::IAds& ads = Engine::Platform::Ads();
    if (!ads.IsReady(Engine::AdKind::Rewarded)) {
        bool offline = Engine::Platform::Device().InternetReachability() == Engine::NetworkReachability::NotReachable;
        Engine::Platform::Device().ShowToast(
            offline ? "인터넷 연결을 확인해주세요" : "광고를 준비중입니다. 잠시후 다시 시도하세요", true);
        // Leaves before the callback is stored, so a request that shows no ad cannot pay out
        // later.
        return;
    }
    onUserEarnedReward = std::move(callback);
    ads.Show(Engine::AdKind::Rewarded);
}

float GoogleMobileAdsMgr::DPToPixel(float fFixedResoulutionHeight, float fdpHeight) {
    // The shortest form that reads back ("480", "326.5"), not to_string's "480.000000".
    char dpi[32];
    auto end = std::to_chars(dpi, dpi + sizeof dpi, Engine::Screen::dpi).ptr;
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    Engine::Log::Info("Dpi : " + std::string(dpi, end));
    // Density-independent pixels become screen pixels by dpi / 160, then layout units by fixed
    // height / screen height. At 320 dpi, a 1920-pixel screen and a layout height of 960, 50 dp
    // gives 100 pixels and so 50 units.
    return Engine::Screen::dpi * fFixedResoulutionHeight / static_cast<float>(Engine::Screen::height) / 160.f * fdpHeight;
}

float GoogleMobileAdsMgr::GetBannerHeight(const Engine::Node* rt) {
    // A null node counts as height 0, which makes the result 0.
    return DPToPixel(rt ? rt->LocalRect().height : 0.f, STANDARD_BANNER_HEIGHT_DP);
}

void GoogleMobileAdsMgr::HandleInterstitialClosed(const std::string&, const std::string&) {
    if (onInterstitialClosed) onInterstitialClosed();
}

void GoogleMobileAdsMgr::HandleUserEarnedReward(const std::string&, const std::string&) {
    if (onUserEarnedReward) onUserEarnedReward();
}

}  // namespace Quillhaven

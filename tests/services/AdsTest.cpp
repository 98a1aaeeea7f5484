/*
 * Tests the ad manager against a fake ad service that records what was shown and never finishes an
 * ad by itself. Each test sets the fake's readiness, asks the manager for an ad, then fires the
 * completed or skipped event by hand to see which callback runs. The interval between
 * interstitials is measured in real time, so the tests move unscaled time separately from game
 * time. Screen density and time scale are global, and the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "services/GoogleMobileAdsMgr.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;

namespace {

class FakeAds : public IAds {
public:
    // Ready by default; a test clears one of these to act out an ad that has not loaded. LoadAd
    // does nothing, so readiness changes only through these fields.
    bool interstitialReady = true, rewardedReady = true;
    std::vector<AdKind> shown;
    bool banner = false;
    void LoadAd(AdKind) override {}
    bool IsReady(AdKind k) override { return k == AdKind::Rewarded ? rewardedReady : interstitialReady; }
    // Only notes the kind. The completion events stay with the test, which can therefore check the
    // state between showing and finishing.
    void Show(AdKind k) override { shown.push_back(k); }
    void ShowBanner(bool v) override { banner = v; }
    float BannerHeight() override { return banner ? 50 : 0; }
};

struct Ads {
    Harness h;
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    GoogleMobileAdsMgr* mgr = nullptr;
    Ads() {
        // The fake goes in before the manager is asked for, so the manager works with this service
        // and its events.
        Platform::SetAds(ads);
        mgr = GoogleMobileAdsMgr::Instance();
    }
    // Real time passes (as in the background) while game time barely moves.
    void RealSeconds(float s) { Scene::Current().Step(1.f / 60, s); }
    int Interstitials() const { return static_cast<int>(std::count(ads->shown.begin(), ads->shown.end(), AdKind::Interstitial)); }
};

}  // namespace

TEST(Ads, InterstitialsAtMostEveryThreeHundredSecondsOfRealTime) {
    Ads a;
    a.RealSeconds(10);
    EXPECT_TRUE(a.mgr->ShowDelayInterstitial(nullptr));  // the first chance of the run
    // Refused tries must not restart the interval. If this one or the next did, the try at 311 s
    // would come only 2 s after the last and be refused too.
    a.RealSeconds(100);
    EXPECT_FALSE(a.mgr->ShowDelayInterstitial(nullptr));
    a.RealSeconds(199);
    EXPECT_FALSE(a.mgr->ShowDelayInterstitial(nullptr));  // 299 s after the first
    a.RealSeconds(2);
    EXPECT_TRUE(a.mgr->ShowDelayInterstitial(nullptr));  // 301 s after it
    a.RealSeconds(100);
    EXPECT_FALSE(a.mgr->ShowDelayInterstitial(nullptr));  // counted from the second one
    EXPECT_EQ(a.Interstitials(), 2);
}

TEST(Ads, NoReadyInterstitialDoesNotStartTheInterval) {
    Ads a;
    a.ads->interstitialReady = false;
    // Had this refusal counted as a showing, the try 5 s later would fall inside the 300 s and
    // fail.
    EXPECT_FALSE(a.mgr->ShowDelayInterstitial(nullptr));
    a.RealSeconds(5);
    a.ads->interstitialReady = true;
    EXPECT_TRUE(a.mgr->ShowDelayInterstitial(nullptr));
}

TEST(Ads, InterstitialCompletionCallsTheLatestCallback) {
    Ads a;
    std::vector<int> calls;
    a.mgr->ShowDelayInterstitial([&] { calls.push_back(1); });
    // The refused request still replaces the stored callback, so the one completion runs 2 and
    // never 1.
    a.mgr->ShowDelayInterstitial([&] { calls.push_back(2); });  // too soon, but the callback is kept
    a.ads->onInterstitialCompleted.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST(Ads, RewardedAdNotReadyShowsALongToastAndKeepsNoCallback) {
    struct Case {
        NetworkReachability net;
        const char* toast;
    };
    for (Case c : {Case{NetworkReachability::NotReachable, "인터넷 연결을 확인해주세요"},
                   Case{NetworkReachability::ReachableViaLocalAreaNetwork, "광고를 준비중입니다. 잠시후 다시 시도하세요"}}) {
        SCOPED_TRACE(c.toast);
        // A new setup for each case, so the toast list starts empty and exactly one toast can be
        // expected.
        Ads a;
        a.h.Device().reachability = c.net;
        a.ads->rewardedReady = false;
        int rewarded = 0;
        a.mgr->ShowRewardedAd([&] { ++rewarded; });
        ASSERT_EQ(a.h.Device().toasts.size(), 1u);
        EXPECT_EQ(a.h.Device().toasts[0].text, c.toast);
        EXPECT_TRUE(a.h.Device().toasts[0].longDuration);
        EXPECT_TRUE(a.ads->shown.empty());
        // Even if a completion arrives later, the refused request must not be paid, since no ad
        // was shown for it.
        a.ads->onRewardedCompleted.Invoke();
        EXPECT_EQ(rewarded, 0);
    }
}

TEST(Ads, CompletedRewardedAdPaysTheMostRecentShownRequestOnly) {
    Ads a;
    std::vector<int> paid;
    a.mgr->ShowRewardedAd([&] { paid.push_back(1); });
    // The first request ends without a reward, and its callback must not be paid by the second
    // ad's completion.
    a.ads->onRewardedSkipped.Invoke();  // closed early: nothing
    a.mgr->ShowRewardedAd([&] { paid.push_back(2); });
    a.ads->onRewardedCompleted.Invoke();
    EXPECT_EQ(paid, (std::vector<int>{2}));
    a.mgr->GetNode()->SetActive(false);  // no longer listening
    a.ads->onRewardedCompleted.Invoke();
    EXPECT_EQ(paid, (std::vector<int>{2}));
}

TEST(Ads, BannerHeightInCanvasUnits) {
    Ads a;
    Screen::dpi = 480;
    Screen::SetSize(1080, 1920);
    // 50 dp at 480 dpi is 150 px; the canvas is 1024 units over 1920 px.
    EXPECT_FLOAT_EQ(a.mgr->DPToPixel(1024, 50), 80);
    Screen::dpi = 326.5f;
    a.mgr->DPToPixel(1024, 50);
    auto& lines = a.h.LogLines();
    // Each density is logged once for its one call, a whole number without decimals and 326.5 with
    // its fraction.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "info: Dpi : 480"), 1) << lines.front();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "info: Dpi : 326.5"), 1);
    Screen::dpi = 160;
}

TEST(Ads, RealTimerCountsUnscaledTime) {
    Ads a;
    RealTimer t;
    // With the scale at 0 game time stands still, so the 3 seconds can come only from unscaled
    // time.
    Time::timeScale = 0;
    a.RealSeconds(3);
    EXPECT_FLOAT_EQ(t.GetElapsedTime(), 3);
    // The scale is global and would freeze later tests. A failed EXPECT doesn't leave the test, so
    // this line is still reached.
    Time::timeScale = 1;
}

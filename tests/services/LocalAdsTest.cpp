#include <gtest/gtest.h>

#include <cstdlib>

#include "Harness.h"
#include "engine/Screen.h"
#include "platform/local/LocalAds.h"
#include "services/GoogleMobileAdsMgr.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Engine::Local;

namespace {
struct Desk {
    Harness h;
    std::shared_ptr<LocalAds> ads;
    int interstitials = 0, rewards = 0, skips = 0;
    // The values are, in order, load seconds, show seconds, not ready and no internet: by default
    // 2 s to load and 3 s to show, with nothing forced.
    explicit Desk(LocalAdsSettings s = {2, 3, false, false}) {
        ads = std::make_shared<LocalAds>(s);
        Platform::SetAds(ads);
        // The handlers hold this, so a Desk must stay where it was built. They are added before
        // Initialize so that no event is missed.
        ads->onInterstitialCompleted.Add([this] { ++interstitials; });
        ads->onRewardedCompleted.Add([this] { ++rewards; });
        ads->onRewardedSkipped.Add([this] { ++skips; });
        ads->Initialize();
    }
};
}  // namespace

TEST(LocalAds, AdsBecomeReadyAfterTheLoadTime) {
    Desk d;
    EXPECT_FALSE(d.ads->IsReady(AdKind::Interstitial));
    // Just short of the 2 s load time; the next step passes it, at 2.1 s. Both kinds are ready by
    // then, so they don't wait for each other.
    d.h.StepSeconds(1.9f);
    EXPECT_FALSE(d.ads->IsReady(AdKind::Rewarded));
    d.h.StepSeconds(0.2f);
    EXPECT_TRUE(d.ads->IsReady(AdKind::Interstitial));
    EXPECT_TRUE(d.ads->IsReady(AdKind::Rewarded));
}

TEST(LocalAds, FullScreenAdCountsDownOverEverythingAndReportsWhenItFinishes) {
    Desk d;
    d.h.StepSeconds(2.1f);
    d.ads->Show(AdKind::Rewarded);
    Node* overlay = d.h.Require("Local Ad Overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetComponent<Canvas>()->sortingOrder, LocalAds::OVERLAY_SORTING_ORDER);
    EXPECT_EQ(d.h.TextOf("Local Ad Overlay/Countdown"), "3");
    // With 1.9 of the 3 s left the text reads 2, so the remaining time is rounded up.
    d.h.StepSeconds(1.1f);
    EXPECT_EQ(d.h.TextOf("Local Ad Overlay/Countdown"), "2");
    EXPECT_FALSE(d.ads->IsReady(AdKind::Rewarded));  // used up while it shows
    // 3.1 s after Show the countdown has run out: the reward is reported once and the overlay is
    // gone.
    d.h.StepSeconds(2.f);
    EXPECT_EQ(d.rewards, 1);
    EXPECT_EQ(d.h.Find("Local Ad Overlay"), nullptr);
    d.h.StepSeconds(2.1f);
    EXPECT_TRUE(d.ads->IsReady(AdKind::Rewarded));  // the next one has loaded
}

TEST(LocalAds, ClosingEarlySkipsARewardButCompletesAnInterstitial) {
    Desk d;
    d.h.StepSeconds(2.1f);
    d.ads->Show(AdKind::Rewarded);
    d.h.Step();
    d.h.Tap("Local Ad Overlay/Close");
    // Closed before the countdown ended, so the rewarded ad reports a skip and no reward.
    EXPECT_EQ(d.skips, 1);
    EXPECT_EQ(d.rewards, 0);
    // Still ready, because showing the rewarded ad used up only that kind. An interstitial reports
    // completion even when closed early, so whatever waits for it can go on.
    d.ads->Show(AdKind::Interstitial);
    d.h.Step();
    d.h.Tap("Local Ad Overlay/Close");
    EXPECT_EQ(d.interstitials, 1);
    EXPECT_FALSE(d.ads->IsShowingFullScreenAd());
}

TEST(LocalAds, SettingsCanForceNotReadyAndNoInternet) {
    // The load time is 0, so only the not-ready setting can be keeping the ad back.
    Desk notReady({0, 3, true, false});
    notReady.h.StepSeconds(1);
    EXPECT_FALSE(notReady.ads->IsReady(AdKind::Rewarded));
    // Showing an ad that isn't ready opens no overlay and leaves a log line instead.
    notReady.ads->Show(AdKind::Rewarded);
    EXPECT_EQ(notReady.h.Find("Local Ad Overlay"), nullptr);
    EXPECT_TRUE(notReady.h.Logged("no rewarded ad is ready"));
    {
        Harness h;
        auto device = std::make_shared<RecordingDevice>();
        // Install sets up both the ads and the device. The platform then reports no network, while
        // toasts still reach the recording device passed in.
        LocalAds::Install({0, 3, false, true}, device);
        h.Step(5);
        EXPECT_FALSE(Platform::Ads().IsReady(AdKind::Rewarded));
        EXPECT_EQ(Platform::Device().InternetReachability(), NetworkReachability::NotReachable);
        Quillhaven::GoogleMobileAdsMgr::Instance()->ShowRewardedAd([] {});
        ASSERT_EQ(device->toasts.size(), 1u);
        EXPECT_EQ(device->toasts[0].text, "인터넷 연결을 확인해주세요");
    }
}

TEST(LocalAds, SettingsComeFromTheEnvironmentAndBadNumbersFallBack) {
    Harness h;
    setenv("GV_ADS_LOAD_SECONDS", "0.5", 1);
    setenv("GV_ADS_SHOW_SECONDS", "soon", 1);
    setenv("GV_ADS_NOT_READY", "1", 1);
    // Cleared in case the machine running the tests has it set, so that the default of false is
    // what gets read.
    unsetenv("GV_NO_INTERNET");
    LocalAdsSettings s = LocalAdsSettings::FromEnvironment();
    // Removed before the checks, so the values can't reach other tests whatever the outcome.
    unsetenv("GV_ADS_LOAD_SECONDS");
    unsetenv("GV_ADS_SHOW_SECONDS");
    unsetenv("GV_ADS_NOT_READY");
    EXPECT_FLOAT_EQ(s.loadSeconds, 0.5f);
    // "soon" is not a number, so the default of 5 s stands and the log names the variable.
    EXPECT_FLOAT_EQ(s.showSeconds, 5);
    EXPECT_TRUE(s.notReady);
    EXPECT_FALSE(s.noInternet);
    EXPECT_TRUE(h.Logged("GV_ADS_SHOW_SECONDS"));
}

TEST(LocalAds, BannerIsAStripAtTheBottom) {
    Desk d;
    // At 320 dpi the strip is 100 high, which is 50 dp × 320 / 160. It sits at y = 0, the bottom
    // edge, and a hidden banner reports height 0.
    Screen::dpi = 320;
    d.ads->ShowBanner(true);
    d.h.Step();
    Node* strip = d.h.Require("Local Ad Banner/Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(d.ads->BannerHeight(), 100);
    Rect r = strip->WorldRect();
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.height, 100);
    EXPECT_FLOAT_EQ(r.width, 576);
    d.ads->ShowBanner(false);
    EXPECT_EQ(d.ads->BannerHeight(), 0);
    Screen::dpi = 160;
}

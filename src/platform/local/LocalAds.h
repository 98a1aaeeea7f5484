#pragma once
#include <memory>

#include "engine/Node.h"
#include "engine/PhoneToolkit.h"

namespace Engine::Local {

// How the desktop ads behave; read from the environment by FromEnvironment():
//   GV_ADS_LOAD_SECONDS  real seconds an ad takes to load (default 2)
//   GV_ADS_SHOW_SECONDS  length of a full-screen ad's count-down (default 5)
//   GV_ADS_NOT_READY     1: no ad ever becomes ready ("not loaded yet")
//   GV_NO_INTERNET       1: no ad loads and the device reports no internet
struct LocalAdsSettings {
    float loadSeconds = 2;
    float showSeconds = 5;
    bool notReady = false;
    bool noInternet = false;
    static LocalAdsSettings FromEnvironment();
};

// The ads stand-in of the desktop build. No ad network is contacted: a full-screen ad is an
// overlay of engine widgets over everything (count-down and a close control), the banner a
// strip at the bottom of the screen.
class LocalAds : public IAds, public std::enable_shared_from_this<LocalAds> {
public:
    static constexpr int OVERLAY_SORTING_ORDER = 30000;
    static constexpr float BANNER_HEIGHT_DP = 50;

    explicit LocalAds(LocalAdsSettings settings = {});
    ~LocalAds() override;

    // Makes a LocalAds the platform's ads service and `device` (when given) its device, wrapped
    // so it reports no internet when the settings say so.
    static std::shared_ptr<LocalAds> Install(LocalAdsSettings settings, std::shared_ptr<IDevice> device);

    void Initialize() override;
    void LoadAd(AdKind kind) override;
    bool IsReady(AdKind kind) override;
    void Show(AdKind kind) override;
    void ShowBanner(bool visible) override;
    float BannerHeight() override;

    bool IsShowingFullScreenAd() const { return overlay.Valid(); }
    const LocalAdsSettings& Settings() const { return settings; }

    // Called by the overlay when it goes away; `finished` when the count-down ran out.
    void OnOverlayClosed(AdKind kind, bool finished);

private:
    struct Slot {
        bool loading = false;
        double readyAt = 0;
    };
    Slot& SlotFor(AdKind kind) { return kind == AdKind::Rewarded ? rewarded : interstitial; }
    static double Now();

    LocalAdsSettings settings;
    Slot interstitial, rewarded;
    bool bannerVisible = false;
    Ref<Node> overlay;
    Ref<Node> banner;
};

// Answers like the device it wraps, except that there is no internet.
class NoInternetDevice : public IDevice {
public:
    explicit NoInternetDevice(std::shared_ptr<IDevice> wrapped) : inner(std::move(wrapped)) {}
    void ShowToast(const std::string& text, bool longDuration) override { inner->ShowToast(text, longDuration); }
    void Vibrate(int ms) override { inner->Vibrate(ms); }
    void OpenURL(const std::string& url) override { inner->OpenURL(url); }
    void Quit() override { inner->Quit(); }
    std::string SystemLanguage() override { return inner->SystemLanguage(); }
    NetworkReachability InternetReachability() override { return NetworkReachability::NotReachable; }
    void SetKeepAwake(bool on) override { inner->SetKeepAwake(on); }
    bool CaptureScreenshot(const std::string& pngPath) override { return inner->CaptureScreenshot(pngPath); }

private:
    std::shared_ptr<IDevice> inner;
};

}  // namespace Engine::Local

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace Engine {

// The phone toolkit as interfaces. Every answer arrives on a later frame (never inside the call
// that asked), like the real toolkit's. Desktop stand-ins live in platform/local.

// Google Play Games style sign-in.
class IGameServices {
public:
    virtual ~IGameServices() = default;
    virtual bool IsInitialized() = 0;
    virtual void Initialize() = 0;  // answer: one of the two events
    Event<> onUserLoginSucceeded;
    Event<> onUserLoginFailed;
};

using Bytes = std::vector<std::uint8_t>;

struct ISavedGame {
    virtual ~ISavedGame() = default;
    virtual std::string Name() const = 0;
    virtual bool IsOpen() const = 0;
};
using SavedGamePtr = std::shared_ptr<ISavedGame>;

class ISavedGames {
public:
    virtual ~ISavedGames() = default;
    // Opens (creating when missing) with automatic conflict resolution; error "" means success.
    virtual void OpenWithAutomaticConflictResolution(const std::string& name,
                                                     std::function<void(SavedGamePtr, std::string error)> callback) = 0;
    virtual void ReadSavedGameData(SavedGamePtr game, std::function<void(SavedGamePtr, Bytes, std::string error)> callback) = 0;
    virtual void WriteSavedGameData(SavedGamePtr game, Bytes data,
                                    std::function<void(SavedGamePtr, std::string error)> callback) = 0;
};

enum class AdKind { Banner, Interstitial, Rewarded };

class IAds {
public:
    virtual ~IAds() = default;
    virtual void Initialize() {}
    virtual void LoadAd(AdKind kind) = 0;
    virtual bool IsReady(AdKind kind) = 0;
    // Interstitial and rewarded: full-screen; completion through the events below.
    virtual void Show(AdKind kind) = 0;
    virtual void ShowBanner(bool visible) = 0;
    virtual float BannerHeight() = 0;  // screen pixels, 0 when no banner is shown
    Event<> onInterstitialCompleted;
    Event<> onRewardedCompleted;
    Event<> onRewardedSkipped;
    Event<AdKind> onAdLoaded;
    Event<AdKind, std::string> onAdFailedToLoad;
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The rest of the device: toast, vibration, URL, quit, language, network, keep-awake.
class IDevice {
public:
    virtual ~IDevice() = default;
    virtual void ShowToast(const std::string& text, bool longDuration) = 0;
    virtual void Vibrate(int milliseconds) = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual std::string SystemLanguage() = 0;  // "Korean", "English", "Japanese", ...
    virtual NetworkReachability InternetReachability() = 0;
    virtual void SetKeepAwake(bool on) = 0;
    // A picture of the current frame written as PNG; false when not possible.
    virtual bool CaptureScreenshot(const std::string& /*pngPath*/) { return false; }
};

// A device that remembers what was asked of it (the default, and what tests read).
class RecordingDevice : public IDevice {
public:
    void ShowToast(const std::string& text, bool longDuration) override { toasts.push_back({text, longDuration}); }
    void Vibrate(int ms) override { vibrations.push_back(ms); }
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
    void Quit() override { quitRequested = true; }
    std::string SystemLanguage() override { return language; }
    NetworkReachability InternetReachability() override { return reachability; }
    void SetKeepAwake(bool on) override { keepAwake = on; }

    struct Toast {
        std::string text;
        bool longDuration;
    };
    std::vector<Toast> toasts;
    std::vector<int> vibrations;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    bool keepAwake = false;
    std::string language = "English";
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

// Where the game finds the toolkit. Unset services are replaced by harmless defaults.
namespace Platform {
IGameServices& GameServices();
ISavedGames& SavedGames();
IAds& Ads();
IDevice& Device();
void SetGameServices(std::shared_ptr<IGameServices> s);
void SetSavedGames(std::shared_ptr<ISavedGames> s);
void SetAds(std::shared_ptr<IAds> s);
void SetDevice(std::shared_ptr<IDevice> d);
// Puts every service back to its default (tests).
void ResetAll();
}  // namespace Platform

}  // namespace Engine

/*
 * Supplies the phone services the engine asks for when no real ones are installed. One shared
 * record holds a pointer per service; a getter fills an empty pointer with a default, and a setter
 * swaps in another implementation. The offline defaults refuse requests, but those that take a
 * callback or raise an event still answer through the scene's task scheduler, so callers keep the
 * timing of a real service.
 */
#include "engine/PhoneToolkit.h"

#include "engine/Scene.h"
#include "engine/Task.h"

namespace Engine {
namespace {
// Answers on the next frame through the global task scheduler.
void Later(std::function<void()> f) {
    struct Runner {
        // Run takes fn by value so that the coroutine frame owns it across the wait; a reference
        // would dangle once Later returns.
        static Task Run(std::function<void()> fn) {
            co_await WaitFrame();
            fn();
        }
    };
    Scene::Current().Tasks().Start(Runner::Run(std::move(f)));
}

class OfflineGameServices : public IGameServices, public std::enable_shared_from_this<OfflineGameServices> {
public:
    bool IsInitialized() override { return false; }
    void Initialize() override {
        // The answer keeps the object alive: the program may install other services meanwhile.
        Later([self = shared_from_this()] { self->onUserLoginFailed.Invoke(); });
    }
};

class OfflineSavedGames : public ISavedGames {
public:
    void OpenWithAutomaticConflictResolution(const std::string&, std::function<void(SavedGamePtr, std::string)> cb) override {
        Later([cb] { cb(nullptr, "Saved games are not available"); });
    }
    void ReadSavedGameData(SavedGamePtr g, std::function<void(SavedGamePtr, Bytes, std::string)> cb) override {
        Later([g, cb] { cb(g, {}, "Saved games are not available"); });
    }
    void WriteSavedGameData(SavedGamePtr g, Bytes, std::function<void(SavedGamePtr, std::string)> cb) override {
        Later([g, cb] { cb(g, "Saved games are not available"); });
    }
};

class NoAds : public IAds {
public:
    void LoadAd(AdKind) override {}
    bool IsReady(AdKind) override { return false; }
    // Raises no completion event, so a caller has to test IsReady before it waits for one.
    void Show(AdKind) override {}
    void ShowBanner(bool) override {}
    float BannerHeight() override { return 0; }
};

struct Services {
    std::shared_ptr<IGameServices> games;
    std::shared_ptr<ISavedGames> saved;
    std::shared_ptr<IAds> ads;
    std::shared_ptr<IDevice> device;
};
Services& S() {
    static Services s;
    return s;
}
}  // namespace

namespace Platform {
// The reference stays valid only while this service is installed: a setter or ResetAll drops the
// share held here.
IGameServices& GameServices() {
    if (!S().games) S().games = std::make_shared<OfflineGameServices>();
    return *S().games;
}
ISavedGames& SavedGames() {
    if (!S().saved) S().saved = std::make_shared<OfflineSavedGames>();
    return *S().saved;
}
IAds& Ads() {
    if (!S().ads) S().ads = std::make_shared<NoAds>();
    return *S().ads;
}
IDevice& Device() {
    if (!S().device) S().device = std::make_shared<RecordingDevice>();
    return *S().device;
}
// Passing null is allowed and brings the default back at the next access.
void SetGameServices(std::shared_ptr<IGameServices> s) { S().games = std::move(s); }
void SetSavedGames(std::shared_ptr<ISavedGames> s) { S().saved = std::move(s); }
void SetAds(std::shared_ptr<IAds> s) { S().ads = std::move(s); }
void SetDevice(std::shared_ptr<IDevice> d) { S().device = std::move(d); }
void ResetAll() { S() = Services{}; }
}  // namespace Platform

}  // namespace Engine

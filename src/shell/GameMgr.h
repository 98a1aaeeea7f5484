#pragma once
#include "foundation/MonoSingleton.h"
#include "hud/AppInfo.h"
#include "hud/TopUIController.h"

namespace Quillhaven::Crossword {

// The root object: sets the platform up once, enters the loading screen, routes the back key and
// saves everything when the app goes to the background or quits.
class GameMgr : public MonoSingleton<GameMgr> {
public:
    static constexpr int TWEEN_CAPACITY = 150;
    static constexpr int SEQUENCE_CAPACITY = 100;
    static constexpr int DEVELOPER_COINS = 100;

    // Set in the scene.
    UI::TopUIController* topUIController = nullptr;
    AppInfo* appInfo = nullptr;

    GameMgr();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void OnDarkModeChanged(bool value);

private:
    // save.dat, the cloud copy and the settings; never while loading (a merge may be half done).
    static void SaveAll();
    static bool OnLoadingScreen();
    bool subscribed = false;
};

}  // namespace Quillhaven::Crossword

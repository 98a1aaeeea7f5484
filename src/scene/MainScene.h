#pragma once
// The main scene: the canvas with its holders (screens, top bar, popups, overlay), the screen and
// popup managers, and every screen, popup and template of the game, built by the scene parts
// listed in MainSceneParts.inc and framework/ScreensAndPopups.inc.
#include <string>

#include "engine/Node.h"
#include "framework/GameScreen.h"
#include "framework/Popup.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"

namespace Quillhaven {

struct MainSceneOptions {
    std::string contentUrl;  // the content server's base URL
};

struct MainScene {
    Engine::Node* root = nullptr;          // "Main": the canvas
    Engine::Node* screenHolder = nullptr;  // "Main/Screens": full-screen pages, one shown at a time
    Engine::Node* topBarHolder = nullptr;  // "Main/Top": the top bar, above the screens
    Engine::Node* popupHolder = nullptr;   // "Main/Popups": dialogs, above the top bar
    Engine::Node* overlay = nullptr;       // "Main/Overlay": flying coins and the like, above everything
    GameScreens::ScreenMgr* screenMgr = nullptr;
    Popups::PopupMgr* popupMgr = nullptr;
    MainSceneOptions options;

    // Hands a built screen or popup to its manager (registered, in this order, when the scene wakes).
    void AddScreen(GameScreens::GameScreen* screen) const;
    void AddPopup(Popups::Popup* popup) const;
};

// A part of the main scene: builds its screens, popups and templates (Resources::RegisterTemplate).
using ScenePart = void (*)(MainScene& scene);

// Builds the whole main scene inactive, runs every part, then wakes it: the managers register
// what the parts added and each component starts with its references set.
MainScene& BuildMainScene(const MainSceneOptions& options);
// The scene built last (nullptr before the first build or after the scene was reset).
MainScene* CurrentMainScene();

}  // namespace Quillhaven

// Every part's builder, declared once for the files that define them: the parts, then the screens
// and popups.
#define GV_SCENE_PART(builder) void builder(Quillhaven::MainScene& scene);
#define GV_SCREEN(name, number, builder) GV_SCENE_PART(builder)
#define GV_POPUP(name, number, builder) GV_SCENE_PART(builder)
#include "framework/ScreensAndPopups.inc"
#include "scene/MainSceneParts.inc"
#undef GV_POPUP
#undef GV_SCREEN
#undef GV_SCENE_PART

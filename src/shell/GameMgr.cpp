/*
 * Applies the stored dark-mode setting in Awake and follows its later changes, then opens the
 * loading screen in Start. Each frame Update offers the back key to the open popup before the top
 * bar. Pausing and quitting both save through SaveAll, and OnLoadingScreen tells them whether
 * loading is still going on.
 */
#include "shell/GameMgr.h"

#include "BuildSettings.h"
#include "engine/Input.h"
#include "engine/PhoneToolkit.h"
#include "engine/Tween.h"
#include "foundation/DarkMode.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "services/Wallet.h"

namespace Quillhaven::Crossword {

using namespace Engine;
using GameScreens::ScreenID;
using GameScreens::ScreenMgr;
using Save::SaveMgr;
using Save::SettingMgr;

GameMgr::GameMgr() { LazyInit = false; }

void GameMgr::Awake() {
    MonoSingleton<GameMgr>::Awake();
    // The return comes before the subscription, so a duplicate keeps subscribed false and its
    // OnDestroy has nothing to remove.
    if (IsDestroyed()) return;  // a second root object
    TweenManager::SetTweensCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    TweenManager::defaultAutoKill = true;
    Platform::Device().SetKeepAwake(true);
    DarkMode::SetUseDarkMode(SettingMgr::UseDarkMode());
    SettingMgr::UseDarkModeChangedAction().Add(this, &GameMgr::OnDarkModeChanged);
    subscribed = true;
    // The vibration plug-in needs no set-up on the desktop: the device answers Vibrate directly.
}

void GameMgr::Start() { ScreenMgr::Instance()->Enter(ScreenID::Loading, {}); }

void GameMgr::OnDestroy() {
    if (subscribed) SettingMgr::UseDarkModeChangedAction().Remove(this, &GameMgr::OnDarkModeChanged);
    subscribed = false;
    MonoSingleton<GameMgr>::OnDestroy();
}

void GameMgr::OnDarkModeChanged(bool value) { DarkMode::SetUseDarkMode(value); }

void GameMgr::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The popup is tried first and a true result ends the key press there, so one press cannot
        // both close a popup and go back a screen.
        if (!Popups::PopupMgr::Instance()->CloseOpenedPopup() && topUIController) topUIController->OnBackButtonClick();
    }
    if constexpr (BuildSettings::DEVELOPER_CONTROLS) {
        if (Input::GetKeyDown(KeyCode::A)) DarkMode::SetUseDarkMode(true);
        if (Input::GetKeyDown(KeyCode::B)) DarkMode::SetUseDarkMode(false);
        // Credit does not write the save, so these coins reach disk with the next one.
        if (Input::GetKeyDown(KeyCode::D)) Wallet::Instance().Credit(DEVELOPER_COINS, Wallet::Reason::Developer);
    }
}

// No screen manager or no current screen also counts as loading, so a pause before the first
// screen is entered saves nothing.
bool GameMgr::OnLoadingScreen() {
    ScreenMgr* screens = ScreenMgr::Instance();
    GameScreens::GameScreen* current = screens ? screens->GetCurrentScreen() : nullptr;
    return !current || current->ID() == ScreenID::Loading;
}

void GameMgr::SaveAll() { SaveMgr::Instance().SaveAll(); }

void GameMgr::OnApplicationPause(bool paused) {
    if (paused && !OnLoadingScreen()) SaveAll();
}

void GameMgr::OnApplicationQuit() {
    MonoSingleton<GameMgr>::OnApplicationQuit();
    if (ScreenMgr::AppIsQuitting() || !OnLoadingScreen()) SaveAll();
}

}  // namespace Quillhaven::Crossword

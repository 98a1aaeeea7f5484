#pragma once
#include <cstdint>
#include <string>

#include "engine/Task.h"
#include "framework/FadeScreen.h"
#include "framework/ScaleTweenAnimation.h"

namespace Quillhaven::Crossword::UI {

// The first screen: reads the local save, asks a new player how to sign in, signs a Google
// player in and merges the cloud save, loads the day's quiz and the letter database, then shows
// the title. Entered again when a guest switches to Google from the options.
class LoadingScreen : public GameScreens::FadeScreen {
public:
    enum class LoginStep : std::int32_t { None = 0, LoginPopup = 1, LoadGoogleData = 2, End = 3 };
    static constexpr float LOGIN_POPUP_SLIDE_DURATION = 0.25f;

    // Set in the scene.
    GameScreens::ScaleTweenAnimation* titleAnimation = nullptr;

    LoginStep loginStep = LoginStep::None;
    bool isFirstEnter = true;

    LoadingScreen();

    void Enter(const GameScreens::ArgList& args) override;
    void Exit(const GameScreens::ArgList& args) override;

    Engine::Task LoadingAll();
    Engine::Task LoadServerContents();
    void LoadGoogleSaveData();
    void OpenSaveGame();
    void LoginPopupCloseCallBack(const std::string& key);

    // Both sides of the sequence: the server contents and the sign-in.
    bool ServerContentsLoaded() const { return serverContentsLoaded; }

private:
    void SetTopBarShown(bool shown);
    bool serverContentsLoaded = false;
    // Replaced on every run of the sequence, so answers meant for an earlier run are dropped.
    std::shared_ptr<int> run = std::make_shared<int>(0);
};

const char* LoginStepName(LoadingScreen::LoginStep step);

}  // namespace Quillhaven::Crossword::UI

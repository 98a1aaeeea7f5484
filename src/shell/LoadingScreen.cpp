/*
 * Runs the sign-in alongside the loading of the day's quiz and the letter database, and opens the
 * title when both are done. Enter starts LoadingAll, which awaits the contents while callbacks
 * move loginStep forward. Each sign-in path has to finish by setting loginStep to End, or
 * LoadingAll would wait forever.
 */
#include "shell/LoadingScreen.h"

#include <memory>

#include "daily/DailyCommonsensePopup.h"
#include "engine/Log.h"
#include "framework/MoveTweenPopupAnimation.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"
#include "hud/TopUIController.h"
#include "persistence/GPGSMgr.h"
#include "persistence/SaveMgr.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword::UI {

using namespace Engine;
using GameScreens::ScreenID;
using GameScreens::ScreenMgr;
using Popups::PopupID;
using Popups::PopupMgr;
using Save::SaveMgr;

// There is no default case, so a compiler can warn when a new step is left out; a value outside
// the enum gives "?".
const char* LoginStepName(LoadingScreen::LoginStep step) {
    switch (step) {
        case LoadingScreen::LoginStep::None:
            return "None";
        case LoadingScreen::LoginStep::LoginPopup:
            return "LoginPopup";
        case LoadingScreen::LoginStep::LoadGoogleData:
            return "LoadGoogleData";
        case LoadingScreen::LoginStep::End:
            return "End";
    }
    return "?";
}

LoadingScreen::LoadingScreen() { id = ScreenID::Loading; }

void LoadingScreen::SetTopBarShown(bool shown) {
    TopUIController* bar = TopUIController::Instance();
    if (!bar) return;
    bar->SetActiveBackButton(shown);
    bar->SetActiveCoinButton(shown);
    bar->SetActiveOptionButton(shown);
}

void LoadingScreen::Enter(const GameScreens::ArgList& args) {
    FadeScreen::Enter(args);
    StartTask(LoadingAll());
    SetTopBarShown(false);
    if (isFirstEnter && titleAnimation) titleAnimation->Play();
    isFirstEnter = false;
}

void LoadingScreen::Exit(const GameScreens::ArgList& args) {
    FadeScreen::Exit(args);
    SetTopBarShown(true);
}

Task LoadingScreen::LoadingAll() {
    // Replacing the token expires the weak copies held by an earlier run's callbacks, so it must
    // happen before this run hands out its own.
    run = std::make_shared<int>(0);
    loginStep = LoginStep::None;
    SaveMgr::Instance().Load(false, nullptr);
    // A guest takes this branch too: LoadGoogleSaveData ends the sign-in at once for any type but
    // Google.
    if (SaveMgr::Instance().GetLoginType() != SaveMgr::LoginType::None) {
        LoadGoogleSaveData();
    } else {
        loginStep = LoginStep::LoginPopup;
        std::weak_ptr<int> thisRun = run;
        // The screen owns the run token, so this one check covers both a newer run and a destroyed
        // screen.
        Popups::PopupClosedDelegate closed = [this, thisRun](const std::string& key) {
            if (!thisRun.expired()) LoginPopupCloseCallBack(key);
        };
        PopupMgr::Instance()->EnterWithAnimation(PopupID::Login, Popups::SlideFromBottom(LOGIN_POPUP_SLIDE_DURATION), {closed});
    }
    serverContentsLoaded = false;
    // The sign-in may finish during this wait; the loop below then finds End and does not wait a
    // frame.
    co_await LoadServerContents();
    serverContentsLoaded = true;
    while (loginStep != LoginStep::End) co_await WaitFrame();
    ScreenMgr::Instance()->ChangeState(ScreenID::Title, {});
}

void LoadingScreen::LoginPopupCloseCallBack(const std::string& /*key*/) { LoadGoogleSaveData(); }

// Reached directly when a login type is already stored, otherwise when the login popup closes. If
// the games service is not ready, the rest happens in its callback, and a refused sign-in still
// leads on to the title.
void LoadingScreen::LoadGoogleSaveData() {
    if (SaveMgr::Instance().GetLoginType() != SaveMgr::LoginType::Google) {
        loginStep = LoginStep::End;
        return;
    }
    GPGSMgr& games = GPGSMgr::Instance();
    if (games.IsInitialized()) {
        loginStep = LoginStep::LoadGoogleData;
        OpenSaveGame();
        return;
    }
    // A new run only starts from Enter, so a late answer of an old run still belongs to the
    // screen; it is dropped once the screen is gone.
    std::weak_ptr<int> thisRun = run;
    std::weak_ptr<bool> self = AliveToken();
    games.Initialized([this, thisRun, self](bool signedIn) {
        if (self.expired() || thisRun.expired()) return;
        if (signedIn) {
            loginStep = LoginStep::LoadGoogleData;
            OpenSaveGame();
        } else {
            loginStep = LoginStep::End;
        }
    });
}

// Opens the cloud save if it is not open yet, then merges it. The merge result is ignored and a
// failed open skips the merge, so both outcomes reach End and loading can go on.
void LoadingScreen::OpenSaveGame() {
    std::weak_ptr<int> thisRun = run;
    std::weak_ptr<bool> self = AliveToken();
    auto merge = [this, thisRun, self] {
        SaveMgr::Instance().LoadGoogleGameService([this, thisRun, self](bool) {
            if (self.expired() || thisRun.expired()) return;
            loginStep = LoginStep::End;
        });
    };
    GPGSMgr& games = GPGSMgr::Instance();
    if (games.IsOpened()) {
        merge();
        return;
    }
    // merge is captured by copy because the callback may run after this function has returned.
    games.OpenSavedGame([this, thisRun, self, merge](bool opened) {
        if (self.expired() || thisRun.expired()) return;
        if (opened)
            merge();
        else
            loginStep = LoginStep::End;
    });
}

Task LoadingScreen::LoadServerContents() {
    // The cast gives null when the popup is absent or of another type; the quiz is then skipped,
    // but the database is still set up.
    auto* popup = dynamic_cast<DailyCommonsensePopup*>(PopupMgr::Instance()->GetPopupById(PopupID::DailyCommonSense));
    if (popup)
        co_await popup->LoadCommonSenseWithin(DailyCommonsensePopup::LoadDeadlineSeconds());
    else
        Log::Warning("No daily common-sense popup in the scene: the day's quiz is not loaded");
    // After the first frame is on screen: the letter database takes a frame's time of its own.
    co_await WaitFrame();
    CrosswordMapManager::Instance()->SetUpDatabase();
}

}  // namespace Quillhaven::Crossword::UI

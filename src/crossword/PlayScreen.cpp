/*
 * Connects the play screen with the popups that open over it. Enter subscribes to the popup state
 * machine, whose events pause the game when a popup opens and resume it when none is left; Exit
 * and OnDestroy undo the subscription. The button handlers open the exit, review and clue list
 * popups, and the answers of the first and last come back through callbacks that leave the stage,
 * resume it or select a word.
 */
#include "crossword/PlayScreen.h"

#include <memory>

#include "crossword/PlayExitPopup.h"
#include "engine/Log.h"
#include "foundation/DarkMode.h"
#include "framework/ButtonSound.h"
#include "framework/MoveTweenPopupAnimation.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenFlow.h"
#include "framework/ScreenMgr.h"
#include "hud/AppInfo.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword::UI {

using GameScreens::ScreenMgr;
using Popups::PopupMgr;
using State = GameController::GameState;

// ---------------------------------------------------------------- PlayScreen

void PlayScreen::Enter(const GameScreens::ArgList& args) {
    FadeAndScaleTweenScreen::Enter(args);
    // A live token means the handlers are still subscribed from an earlier Enter; adding them
    // again would run each one twice per popup.
    if (!popupMgrAlive.expired()) return;
    PopupMgr* popups = PopupMgr::Instance();
    popups->StateMachine()->OnStateEntered.Add(this, &PlayScreen::OnPopupEntered);
    popups->StateMachine()->OnStateExited.Add(this, &PlayScreen::OnPopupExited);
    popupMgrAlive = popups->AliveToken();
}

void PlayScreen::Exit(const GameScreens::ArgList& args) {
    FadeAndScaleTweenScreen::Exit(args);
    // The list selects words of this screen: it does not outlive it.
    if (auto* list = PopupMgr::Instance()->GetPopupById(Popups::PopupID::ClueList); list && list->IsShowing())
        PopupMgr::Instance()->Exit(Popups::PopupID::ClueList, {});
    Unsubscribe();
}

// May be called twice, from Exit and again from OnDestroy: the token is reset on the first call,
// so the second finds nothing to do. An expired token or a false flag means the popup manager is
// gone, and it is then not asked for its state machine.
void PlayScreen::Unsubscribe() {
    auto managerAlive = popupMgrAlive.lock();
    popupMgrAlive.reset();
    if (!managerAlive || !*managerAlive) return;
    if (auto* machine = PopupMgr::Instance()->StateMachine()) {
        machine->OnStateEntered.Remove(this, &PlayScreen::OnPopupEntered);
        machine->OnStateExited.Remove(this, &PlayScreen::OnPopupExited);
    }
}

void PlayScreen::OnDestroy() { Unsubscribe(); }

void PlayScreen::OnExitFadeComplete(const GameScreens::ArgList&) {
    ScreenMgr* screens = ScreenMgr::Instance();
    // A newer play screen may have taken the name already; only this one goes.
    if (auto* machine = screens->StateMachine()) {
        // The lookup throws when no screen is registered under the name. In that case, as when
        // another screen holds the name, there is no registration of this one to remove, so its
        // node is destroyed directly.
        try {
            if (machine->GetStateInRegisteredStates(Name()) != this) {
                GetNode()->Destroy();
                return;
            }
        } catch (const StateMachine::StateNotFoundError&) {
            GetNode()->Destroy();
            return;
        }
    }
    screens->UnRegisterState(this);
}

void PlayScreen::Escape() {
    // The back key closes the first-stage guide before anything else.
    if (gameController && gameController->guide && gameController->guide->IsShowing()) {
        gameController->guide->Skip();
        return;
    }
    OnBackButtonClick();
}

void PlayScreen::OnBackButtonClick() {
    Popups::PopupClosedDelegate closed = [this](const std::string& message) { OnPlayExitPopupClosed(message); };
    PopupMgr::Instance()->EnterWithAnimation(Popups::PopupID::PlayExit, Popups::SlideFromBottom(POPUP_ANIMATION_DURATION),
                                             StateMachine::MakeArgs(closed, EXIT_QUESTION_TEXT));
    ButtonSound::Play();
}

void PlayScreen::OnModifyReviewButtonClick() {
    // The stage index goes second because ModifyReviewPopup::Enter reads it from position 1; the
    // first place is left empty.
    PopupMgr::Instance()->EnterWithAnimation(
        Popups::PopupID::ModifyReview, Popups::SlideFromBottom(POPUP_ANIMATION_DURATION),
        StateMachine::MakeArgs(std::any{}, CrosswordMapManager::Instance()->ActivePackIndex()));
    ButtonSound::Play();
}

void PlayScreen::OnClueListButtonClick() {
    // Checked before the popup opens, since its opening moves the game to Pause through
    // OnPopupEntered.
    if (!gameController || gameController->State() != State::Play) return;
    GameController* game = gameController;
    // Holds a plain pointer to the game, which is why Exit closes the list together with the
    // screen. The index it receives is a place in reading order, as Clues numbers its entries.
    std::function<void(int)> pick = [game](int readingIndex) { game->SelectWord(readingIndex); };
    PopupMgr::Instance()->EnterWithAnimation(Popups::PopupID::ClueList, Popups::SlideFromBottom(POPUP_ANIMATION_DURATION),
                                             StateMachine::MakeArgs(game->Clues(), pick));
    ButtonSound::Play();
}

void PlayScreen::OnPopupEntered(StateMachine::IStateMachine<Popups::Popup>*, const StateMachine::StateEventArgs<Popups::Popup>&) {
    // Only Play turns into Pause. A cleared stage keeps its state, so closing the popup later
    // cannot put it back into play.
    if (gameController && gameController->State() == State::Play) gameController->SetState(State::Pause);
}

void PlayScreen::OnPopupExited(StateMachine::IStateMachine<Popups::Popup>* sender,
                               const StateMachine::StateEventArgs<Popups::Popup>&) {
    if (!gameController || !sender) return;
    bool guided = gameController->guide && gameController->guide->IsShowing();
    // Resumes only when no popup is left: closing one of two still leaves a current state, and the
    // game stays paused. While the guide is showing the pause also stays, and the guide's onClosed
    // ends it.
    if (!sender->CurrentState() && !guided && gameController->State() == State::Pause) gameController->SetState(State::Play);
}

void PlayScreen::OnPlayExitPopupClosed(const std::string& message) {
    if (!gameController) return;
    // The back key sends an empty message and counts as continue. Leaving saves the progress
    // before the screen changes, and an unknown message does nothing.
    if (message.empty() || message == PlayExitPopup::CONTINUE_MESSAGE) {
        gameController->SetState(State::Play);
    } else if (message == PlayExitPopup::EXIT_MESSAGE) {
        gameController->SaveProgressData();
        ChangeScreen(GameScreens::ScreenID::StageSelect, {});
    }
}

// ---------------------------------------------------------------- ModifyReviewPopup

std::string ModifyReviewPopup::ReviewText(int packIndex, const std::string& emphasis) {
    // Stages are counted from 0 in code and from 1 on screen, so index 0 reads as 1 here.
    return "현재 <color=" + emphasis + ">" + std::to_string(packIndex + 1) +
           "번</color> 가로세로를 풀고 있습니다.\n<color=" + emphasis + ">오타 및 수정사항</color>이 있으신가요?";
}

void ModifyReviewPopup::Enter(const Popups::ArgList& args) {
    Popup::Enter(args);
    // Without an int in second place the text stays as it was.
    if (args.size() > 1 && reviewText)
        if (const int* index = Arg<int>(args, 1))
            reviewText->SetText(ReviewText(*index, DarkMode::UseDarkMode() ? darkEmphasis : lightEmphasis));
}

void ModifyReviewPopup::OnExitButtonClick() {
    Escape();
    ButtonSound::Play();
}

void ModifyReviewPopup::OnReviewButtonClick() {
    if (AppInfo* info = AppInfo::Instance())
        info->RateApp();
    else
        Engine::Log::Warning("No store page to open: the scene has no application information");
    ButtonSound::Play();
}

}  // namespace Quillhaven::Crossword::UI

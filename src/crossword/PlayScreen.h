#pragma once
#include <memory>
#include <string>

#include "crossword/GameController.h"
#include "engine/Widgets.h"
#include "framework/FadeAndScaleTweenScreen.h"
#include "framework/Popup.h"

namespace Quillhaven::Crossword::UI {

// The screen of one crossword stage, made from its template for every visit: pauses the play
// loop under popups, asks before leaving and offers the correction report.
class PlayScreen : public GameScreens::FadeAndScaleTweenScreen {
public:
    static constexpr const char* TEMPLATE = "Prefabs/Play Screen";
    static constexpr const char* EXIT_QUESTION_TEXT = "나가시겠습니까?\n진행한 내용은 저장됩니다.";
    static constexpr float POPUP_ANIMATION_DURATION = 0.25f;

    GameController* gameController = nullptr;  // set in the scene

    PlayScreen() { id = GameScreens::ScreenID::Play; }
    void Enter(const GameScreens::ArgList& args) override;
    void Exit(const GameScreens::ArgList& args) override;
    void OnExitFadeComplete(const GameScreens::ArgList& args) override;
    void Escape() override;
    void OnDestroy() override;

    void OnBackButtonClick();
    void OnModifyReviewButtonClick();
    // The stage's clues; a tap on one selects its word.
    void OnClueListButtonClick();
    void OnPlayExitPopupClosed(const std::string& message);
    void OnPopupEntered(StateMachine::IStateMachine<Popups::Popup>* sender, const StateMachine::StateEventArgs<Popups::Popup>& e);
    void OnPopupExited(StateMachine::IStateMachine<Popups::Popup>* sender, const StateMachine::StateEventArgs<Popups::Popup>& e);

private:
    void Unsubscribe();
    // The popup manager subscribed to, while it lives (it may go first when the scene ends).
    std::weak_ptr<bool> popupMgrAlive;
};

// Asks the player to report a typo or a correction through a store review.
class ModifyReviewPopup : public Popups::Popup {
public:
    Engine::Text* reviewText = nullptr;  // set in the scene
    // The emphasis colour of the message ("#RRGGBBAA") in light and dark mode; set in the scene.
    std::string lightEmphasis = "#BA2828ff";
    std::string darkEmphasis = "#FFA0A6ff";

    ModifyReviewPopup() { popupID = Popups::PopupID::ModifyReview; }
    void Enter(const Popups::ArgList& args) override;
    void OnExitButtonClick();
    void OnReviewButtonClick();
    // The message for pack index n (shown as n + 1), its emphasis in the given colour.
    static std::string ReviewText(int packIndex, const std::string& emphasis = "#BA2828ff");
};

}  // namespace Quillhaven::Crossword::UI

#pragma once
#include <string>
#include <vector>

#include "engine/Widgets.h"
#include "framework/FadeAndScaleTweenScreen.h"
#include "framework/Popup.h"
#include "quiz/WordMatchingGameController.h"
#include "wordplay/GameMode.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Crossword::UI {

// The screen a word-matching quiz is played on, made from "Prefabs/Word Matching Play Canvas"
// for every quiz: it draws the questions, explains the mode on its first visit, pauses the quiz
// while popups are open and asks before leaving.
using StateMachine::ArgList;

class WordMatchingPlayScreen : public GameScreens::FadeAndScaleTweenScreen {
public:
    using GameMode = UI::GameMode;
    using GameState = WordMatchingGameController::GameState;

    static constexpr const char* TEMPLATE_PATH = WORD_MATCHING_PLAY_TEMPLATE;
    static constexpr const char* ABILITY_FIST_VISIT_KEY = "abilityFisrtVisit";
    static constexpr const char* BADGE_TEST_FIST_VISIT_KEY = "badgeTestFisrtVisit";
    static constexpr int QUESTIONS_PER_CATEGORY = 2;
    static constexpr int CATEGORY_COUNT = 10;

    static const char* const ABILITY_TEST_INFO;
    static const char* const BADGE_PLAY_INFO;  // {0}: the level number
    static const char* const LEAVE_MESSAGE;

    // Set in the scene.
    WordMatchingGameController* gameController = nullptr;
    Engine::Text* infoText = nullptr;

    GameMode gameMode = GameMode::AbilityTest;

    WordMatchingPlayScreen() { fadeDuration = 0.25f; }

    void Enter(const ArgList& args) override;
    void Exit(const ArgList& args) override;
    void Escape() override;
    void OnExitFadeComplete(const ArgList& args) override;
    void OnDestroy() override;

    void OnBackButtonClick();
    void OnModifyReviewButtonClick();
    void OnPlayExitPopupClosed(const std::string& message);
    void OnPopupEntered(StateMachine::IStateMachine<Popups::Popup>* sender,
                        const StateMachine::StateEventArgs<Popups::Popup>& stateEventArgs);
    void OnPopupExited(StateMachine::IStateMachine<Popups::Popup>* sender,
                       const StateMachine::StateEventArgs<Popups::Popup>& stateEventArgs);

    static std::vector<WordDataForGamePtr> CreateAbilityTestAnswers();
    static std::vector<WordDataForGamePtr> CreateBadgePlayAnswers();

private:
    void StartQuiz();
    void AttachPopupEvents();
    void DetachPopupEvents();
    bool attached = false;
    bool leaving = false;
};

}  // namespace Quillhaven::Crossword::UI

#pragma once
#include "engine/Node.h"
#include "framework/FadeAndScaleTweenScreen.h"
#include "framework/Popup.h"
#include "statistics/StatisticsBadgeButtonController.h"
#include "statistics/StatisticsController.h"

namespace Quillhaven::Crossword::UI {

// How well the player did in the level tests, per category, as a tree.
class StatisticsScreen : public GameScreens::FadeAndScaleTweenScreen {
public:
    static constexpr const char* STATISTICS_FIST_VISIT_KEY = "statisticsFisrtVisit";

    StatisticsScreen();

    // Set in the scene.
    StatisticsController* statisticsController = nullptr;
    StatisticsBadgeButtonController* statisticsBadgeButtonController = nullptr;
    Engine::Node* titleText = nullptr;
    Engine::Node* howto = nullptr;
    Engine::Node* emptyState = nullptr;  // what to do when no level test is passed yet

    bool isInited = false;

    void Enter(const StateMachine::ArgList& args) override;
    void Exit(const StateMachine::ArgList& args) override;
    void Escape() override;
    void OnHowToButtonClick();
    void HideHowTo();
};

// The popup class of the StatisticsHowTo id; the screen shows its own overlay instead.
class StatisticsHowToPopup : public Popups::Popup {
public:
    void Enter(const Popups::ArgList& args) override { Popup::Enter(args); }
};

}  // namespace Quillhaven::Crossword::UI

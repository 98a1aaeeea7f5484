#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "framework/FadeAndScaleTweenScreen.h"
#include "persistence/SaveData.h"
#include "quiz/AnswerItem.h"
#include "wordplay/GameMode.h"

namespace Quillhaven::Crossword::UI {

// The ten category gauges of an ability test result.
using StateMachine::ArgList;

class ResultGaugeController : public Engine::Component {
public:
    static constexpr float GAUGE_WIDTH = 24.0f;
    static constexpr float GAUGE_MAX_HEIGHT = 232.0f;
    static constexpr float GAUGE_ANIMATION_SPEED = 1.0f;
    static constexpr std::size_t GAUGE_COUNT = 10;

    // Set in the scene: element i is the gauge of category i + 1 (the name is spelled so).
    std::array<Engine::Node*, GAUGE_COUNT> guages{};
    Engine::Sequence animationSequence;

    void PlayAnimation(const std::vector<Save::RightAnswerCountData>& rightAnswerCountDatas);
};

// The outcome of a quiz: category gauges or the level badge, the reward with its coin flight, and
// the list of every question.
class CommonSenseResultScreen : public GameScreens::FadeAndScaleTweenScreen {
public:
    static constexpr std::int32_t ABILITY_COIN_PER_RIGHT_ANSWER = 2;
    static constexpr std::int32_t BADGE_PASS_COIN = 20;
    static constexpr std::int32_t COIN_DIVISION = 5;
    static constexpr float GAUGE_DELAY = 1.0f;
    static constexpr float ANSWER_ITEMS_DELAY = 2.5f;
    static constexpr float BADGE_COIN_FLY_DELAY = 1.5f;
    static constexpr float INTERSTITIAL_DELAY = 3.0f;

    // Set in the scene.
    Engine::Node* badgeObject = nullptr;
    Engine::Image* badgeImage = nullptr;
    Engine::Text* badgeLevelText = nullptr;
    ResultGaugeController* resultGaugeController = nullptr;
    AnswerItemController* answerItemController = nullptr;
    Engine::CanvasGroup* answerItemCanvasGroup = nullptr;
    Engine::Node* coinIcon = nullptr;
    Engine::Text* coinText = nullptr;

    std::vector<Save::RightAnswerCountData> rightAnswerCountDatas;
    std::vector<AnswerItemData> answerItemDatas;
    std::int32_t addCoinAmount = 0;
    GameMode gameMode = GameMode::AbilityTest;

    void Init(StateMachine::IAnyStateMachine* machine) override;
    void Enter(const ArgList& args) override;
    void Exit(const ArgList& args) override;
    void Escape() override;

    void PlayGaugeAnimation();
    void ShowAnswerItems();
    // The name is spelled so.
    void SetRemaingingCoinAndText(std::int32_t coin);

private:
    void RunAfter(float delay, void (CommonSenseResultScreen::*step)());
    Engine::Task Delayed(float delay, void (CommonSenseResultScreen::*step)());
    void KillBadgeTweens();
    std::vector<Engine::Tween> badgeTweens;
    Engine::Tween answerItemFade;
};

}  // namespace Quillhaven::Crossword::UI

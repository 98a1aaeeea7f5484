#pragma once
#include <cstdint>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "framework/FadeAndScaleTweenScreen.h"

namespace Quillhaven::Crossword::UI {

// The clear screen's contents: the level's gauge, the reward and the next-stage button.
class ClearUIController : public Engine::Component {
public:
    static constexpr float GAUGE_DURATION = 0.5f;
    static constexpr std::int32_t COIN_DIVISION = 5;

    // Set in the scene.
    Engine::Node* nextStageButton = nullptr;
    Engine::Image* gaugeImage = nullptr;
    Engine::Text* levelText = nullptr;
    Engine::Text* coinText = nullptr;
    Engine::Node* coinIconTf = nullptr;

    std::int32_t addCoinAmount = 0;

    void SetUp(bool alreadyCompleted, std::int32_t amount);
    static float GaugeFill(int solvedInLevel) { return static_cast<float>(solvedInLevel * 0.125 * 0.8 + 0.1); }

private:
    Engine::Tween gaugeTween;
};

// Follows a solved stage: pays the first-solve reward and leads to the next stage or back to
// stage selection.
class ClearScreen : public GameScreens::FadeAndScaleTweenScreen {
public:
    static constexpr std::int32_t FIRST_CLEAR_COIN = 30;

    ClearUIController* clearUIController = nullptr;  // set in the scene

    ClearScreen() { id = GameScreens::ScreenID::Clear; }
    void Enter(const GameScreens::ArgList& args) override;
    void Exit(const GameScreens::ArgList& args) override;
    void Escape() override;
    void OnExitButtonClick();
    void OnNextLevelButtonClick();
};

}  // namespace Quillhaven::Crossword::UI

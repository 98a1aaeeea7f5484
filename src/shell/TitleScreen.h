#pragma once
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "framework/FadeAndScaleTweenScreen.h"
#include "wordplay/GameMode.h"

namespace Quillhaven::Crossword::UI {

class DailyCommonsenseLoader;

// The hub: stage selection, statistics, the daily word, the ability test (free once, then behind
// a rewarded ad) and the player's level badge. Its first appearance in a run shows the banner and
// opens the daily quiz by itself when its reward waits.
class TitleScreen : public GameScreens::FadeAndScaleTweenScreen {
public:
    static constexpr const char* WORD_MATCHING_TEMPLATE = WORD_MATCHING_PLAY_TEMPLATE;
    static constexpr float SHOW_DAILY_DELAY = 0.5f;
    static constexpr float POPUP_SLIDE_DURATION = 0.25f;

    // Set in the scene.
    DailyCommonsenseLoader* dailyCommonsenseLoader = nullptr;
    Engine::Image* badgeImage = nullptr;
    Engine::Text* badgeLevelText = nullptr;
    Engine::Node* commonSenseTestADImage = nullptr;

    bool showedDailyCommonsense = false;

    TitleScreen();

    void Enter(const GameScreens::ArgList& args) override;
    void OnEnterContent();
    void ShowDailyCommonsense();
    void Escape() override;

    void OnGameStartButtonClick();
    void OnStatisticsButtonClick();
    void OnDailyCommonsenseButtonClick();
    void OnWordMatchingGameButtonClick();
    void ChangeWordMatchingGameScreen();
};

}  // namespace Quillhaven::Crossword::UI

#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Widgets.h"
#include "foundation/UpdateSwiper.h"
#include "framework/FadeAndScaleTweenScreen.h"
#include "wordplay/GameMode.h"

namespace Quillhaven::Crossword::UI {

// One numbered stage on the stage-selection page: a progress ring and a star for a solved stage;
// a stage of a level that is not open yet is dimmed under a padlock.
class StageSelectButton : public Engine::Component {
public:
    static constexpr float LOCKED_ALPHA = 0.4f;

    // Set in the scene.
    Engine::Text* stageText = nullptr;
    Engine::Image* progressCircle = nullptr;
    Engine::Node* star = nullptr;
    Engine::CanvasGroup* face = nullptr;  // dims the whole stage; the padlock keeps its own alpha
    Engine::Node* lockIcon = nullptr;

    std::function<void(int)> onClickAction;
    std::int32_t packIndex = 0;

    // Hooks the engine button on the same node.
    void Awake() override;
    void SetUp(int index);
    void OnClick();
    bool IsLocked() const { return locked; }

private:
    bool locked = false;
};

// A stage opens once the level test of the level before it has been passed; level 1 is always open.
bool IsStageLocked(int packIndex);

// The page of eight stages of one level, the level's badge area or gauge, and the page counter.
class StageSelectButtonController : public Engine::Component {
public:
    static constexpr int BUTTON_COUNT = 8;
    static constexpr const char* STAGE_PAGE_KEY = "stage_page";

    // Set in the scene.
    std::array<StageSelectButton*, BUTTON_COUNT> stageSelectButtons{};
    Engine::Image* badgeImage = nullptr;  // its parent node is the badge area
    Engine::Text* badgeLevelText = nullptr;
    Engine::Node* badgeGaugeObject = nullptr;
    Engine::Image* badgeGaugeImage = nullptr;
    Engine::Text* guegeLevelText = nullptr;
    Engine::Text* themeText = nullptr;  // the level's theme, under the gauge
    Engine::Text* pageText = nullptr;
    UpdateSwiper* pageSwiper = nullptr;
    Engine::Node* badgeEffect = nullptr;
    Engine::Text* badgeHintText = nullptr;  // what the badge does: take the test, or that it is passed
    Engine::Node* passedMark = nullptr;     // a tick beside the badge of a passed level

    static constexpr const char* TEST_HINT = "배지를 눌러\n레벨 테스트에 도전하세요";
    static constexpr const char* PASSED_HINT = "레벨 테스트 통과!\n배지를 눌러 다시 풀 수 있어요";

    std::function<void(int)> onClickAction;
    std::int32_t page = 0;

    static int SavedPage();
    static void SetSavedPage(int value);
    static int MaxPage();

    void Awake() override;
    void OnEnable() override;
    void SetPage(int value);
    static bool IsValidPage(int value);
    void SetNextPage();
    void SetPrevPage();
    void OnStageSelectButtonClick(int stageIndex);
    int GetCurrentPage() const { return page; }
};

// The stage-selection screen: opens a stage, starts the level test of the level shown, pages.
class StageSelectScreen : public GameScreens::FadeAndScaleTweenScreen {
public:
    static constexpr const char* LOCKED_TEXT = "먼저 이전 레벨 테스트를 통과해야 해요";
    static constexpr const char* WORD_MATCHING_TEMPLATE = WORD_MATCHING_PLAY_TEMPLATE;

    StageSelectButtonController* stageSelectButtonController = nullptr;  // set in the scene

    StageSelectScreen() { id = GameScreens::ScreenID::StageSelect; }
    void Init(StateMachine::IAnyStateMachine* machine) override;
    void OnStageSelectButtonClick(int packIndex);
    void OnBadgeButtonClick();
    void OnNextButtonClick();
    void OnPrevButtonClick();
    void Escape() override;
};

}  // namespace Quillhaven::Crossword::UI

#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "foundation/PressChecker.h"
#include "persistence/SaveData.h"
#include "quiz/AnswerItem.h"
#include "quiz/QuizAnimators.h"
#include "wordplay/AnswerChecker.h"
#include "wordplay/AnswerOXResult.h"
#include "wordplay/BoardController.h"
#include "wordplay/BoardHighlightController.h"
#include "wordplay/GameMode.h"
#include "wordplay/HintController.h"
#include "wordplay/LetterSelectionButtonController.h"
#include "wordplay/WordMeaningController.h"

namespace Quillhaven::Crossword {

// Runs one word-matching quiz: one question at a time on a one-row board, spelled with the
// letter buttons, scored right or wrong, counted per category; then the result screen.
class WordMatchingGameController : public Engine::Component {
public:
    enum class GameState : std::int32_t { Ready = 0, Pause = 1, Play = 2, Fail = 3, Clear = 4 };
    using GameMode = UI::GameMode;
    using AnswerItemData = UI::AnswerItemData;
    using RightAnswerCountData = Save::RightAnswerCountData;

    // A question of the one-row board made from a map's word (its Hanja kept for the result).
    static WordDataForGamePtr AsQuestion(const WordData& word);

    static constexpr float ANSWER_RATE_GAUGE_WIDTH = 380.0f;
    static constexpr float ABILITY_TEST_LIMIT_TIME = 300.0f;  // 5 minutes
    static constexpr float ANSWER_RATE_GAUGE_DURATION = 0.5f;

    // Set in the scene.
    BoardController* boardController = nullptr;
    LetterSelectionButtonController* letterSelectionButtonController = nullptr;
    WordMeaningController* wordMeaningController = nullptr;
    WordMeaningController* bigWordMeaningController = nullptr;
    BoardHighlightController* boardHighlightController = nullptr;
    AnswerOXResult* answerOXResult = nullptr;
    HintController* hintController = nullptr;
    ReadyAnimator* readyAnimator = nullptr;
    Engine::Text* progressText = nullptr;
    Engine::Text* timeText = nullptr;
    Engine::Node* timeObject = nullptr;
    Engine::Node* answerRateGauge = nullptr;
    Engine::Text* percentText = nullptr;
    WrongWordAnimator* wrongWordAnimator = nullptr;
    PressChecker* zoomPressChecker = nullptr;
    TimeOutAnimator* timeOutAnimator = nullptr;

    std::optional<AnswerChecker> answerChecker;
    GameMode gameMode = GameMode::AbilityTest;
    std::int32_t maxAnswerCount = 0;
    std::int32_t curAnswerIndex = 0;
    std::int32_t answerCount = 0;
    Engine::Tween answerRateGaugeTween;
    std::vector<RightAnswerCountData> rightAnswerCountDatas;
    std::vector<AnswerItemData> answerItemDatas;

    GameState State() const { return state; }
    void SetState(GameState value) { state = value; }
    float LimitTime() const { return limitTime; }
    void SetLimitTime(float value) { limitTime = value; }
    bool IsSetUp() const { return setUp; }

    void SetUp(GameMode mode, std::vector<WordDataForGamePtr> answers);
    void OnCorrectAnswer(const WordDataForGamePtr& wordDataForGame);
    void OnWrongAnswer(const WordDataForGamePtr& wordDataForGame);
    void SetHighlightUnMatchedWord();
    void OnClear();
    void ProgressTextUpdate();
    void AnswerRateUpdate();
    void SetCompletedLetterSelectionButton(const WordDataForGame& wordDataForGame);

    // Bound to controls of the screen.
    void OnResetButtonClick();
    void OnWrongAnimationEnd();
#if GV_DEVELOPER_CONTROLS
    void OnDebugButtonClick();  // ends the quiz with the answers given so far
#endif
    void OnZoomButtonPressDown();
    void OnZoomButtonPressUp();

    void Update() override;
    void OnDestroy() override;

    // "mm:ss" of a remaining time, rounded to whole milliseconds first.
    static std::string FormatTime(float seconds);
    // A rate as a whole percentage, halves rounded away from zero.
    static std::string FormatPercent(float rate);

private:
    void StartPlay();
    void TimeUp();
    void Subscribe();
    void Unsubscribe();

    GameState state = GameState::Ready;
    float limitTime = 0;
    bool setUp = false;
    bool subscribed = false;
    bool timeOutStarted = false;
    std::vector<WordDataForGamePtr> questions;
};

}  // namespace Quillhaven::Crossword

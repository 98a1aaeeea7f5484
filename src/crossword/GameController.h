#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "crossword/ClueListPopup.h"
#include "crossword/FirstStageGuide.h"
#include "engine/Component.h"
#include "foundation/PressChecker.h"
#include "persistence/SaveData.h"
#include "wordplay/AnswerChecker.h"
#include "wordplay/AnswerOXResult.h"
#include "wordplay/BoardController.h"
#include "wordplay/BoardHighlightController.h"
#include "wordplay/CrosswordMap.h"
#include "wordplay/HintController.h"
#include "wordplay/LetterSelectionButtonController.h"
#include "wordplay/WordMeaningController.h"

namespace Quillhaven::Crossword {

// Runs one stage on the play screen: builds the board for the chosen stage, restores the words
// solved before, selects words, marks answers, and leads to the clear screen after the last one.
class GameController : public Engine::Component {
public:
    enum class GameState : std::int32_t { Pause = 0, Play = 1, Fail = 2, Clear = 3 };

    // One vibration of the device's usual length for a wrong answer.
    static constexpr int WRONG_ANSWER_VIBRATION_MS = 400;
    static constexpr int WRONG_ANSWER_PRICE = 1;

    // Set in the scene.
    BoardController* boardController = nullptr;
    LetterSelectionButtonController* letterSelectionButtonController = nullptr;
    BoardHighlightController* boardHighlightController = nullptr;
    AnswerOXResult* answerOXResult = nullptr;
    HintController* hintController = nullptr;
    WordMeaningController* wordMeaningController = nullptr;
    WordMeaningController* bigWordMeaningController = nullptr;
    PressChecker* zoomPressChecker = nullptr;
    Engine::Text* wordNumberText = nullptr;  // "가로 3" beside the category; optional
    Engine::Node* solvedMark = nullptr;      // a tick shown while the word shown is solved; optional
    UI::FirstStageGuide* guide = nullptr;    // shown over stage 1 the first time; optional

    std::shared_ptr<Save::ProgressData> progressData;

    GameState State() const { return state; }
    void SetState(GameState value) { state = value; }

    // The start sequence, on the first frame after the play screen was entered.
    void Start() override;
    void OnApplicationPause(bool paused) override;
    // A phone is paused before it quits; a desktop window may just close: both keep the progress.
    void OnApplicationQuit() override;

    // The solved and open words of the stage (the board's stage model keeps them); nullptr
    // before the start sequence.
    AnswerChecker* Answers() const { return boardController ? boardController->Stage().Answers() : nullptr; }
    void OnCellBoardClick(BoardController* sender, const BoardClickEvent& boardClickEvent);
    // Selects a word as a tap on it would: an open word for entry, a solved one for viewing.
    void SelectWord(const WordDataForGamePtr& word);
    // The same for word i of StageModel::WordsInReadingOrder; false when there is no such word.
    bool SelectWord(int readingIndex);
    void OnCorrectAnswer(const WordDataForGamePtr& wordDataForGame);
    void OnWrongAnswer(const WordDataForGamePtr& wordDataForGame);
    void SetHighlightUnMatchedWord();
    void SetHighlightCellsAndLetterButtons(const WordDataForGamePtr& wordDataForGame);
    void SetCompletedLetterSelectionButton(const WordDataForGamePtr& wordDataForGame);
    void OnWrongAnimationEnd();
    void OnClear();
    void SaveProgressData();
    void OnResetButtonClick();
    // The one-letter take-back: the last typed letter leaves its cell and its button comes back.
    void OnTakeBackButtonClick();
    // Backspace takes back a letter; Tab and Shift-Tab go to the next and previous open word.
    void Update() override;
    // The open word after (step 1) or before (step -1) the selected one in clue order, wrapping.
    void SelectOpenWord(int step);
    // The clue number of a word of this stage: the number of its first cell, cells that start a
    // word being numbered row by row; 0 when it is not one of them.
    int WordNumber(const WordData* word) const;
    // "가로 3" or "세로 7"; "" when the word has no number.
    std::string WordLabel(const WordDataForGame& word) const;
    // Every clue of the stage in reading order, with its number and whether it is solved.
    std::vector<UI::Clue> Clues() const;
    void OnZoomButtonPressDown();
    void OnZoomButtonPressUp();
#if GV_DEVELOPER_CONTROLS
    // A development control: clears the stage at once.
    void OnDebugButtonClick();
#endif

    // The map being played (nullptr before the start sequence or when the stage cannot be played).
    const std::shared_ptr<CrosswordMap>& Map() const { return map; }
    int PackIndex() const { return packIndex; }

private:
    // The meaning of a solved word carries its Hanja (a learner's reward, never a hint).
    void SetMeaning(const WordData* word, bool solved = false);
    // Numbers the words and writes each number into the first cell of its word.
    void NumberWords();
    // Keys and the take-back act only when a tap could: in play, nothing covering the board.
    bool TakesInput() const;
    std::unordered_map<const WordData*, int> wordNumbers;

    GameState state = GameState::Pause;
    std::shared_ptr<CrosswordMap> map;
    int packIndex = 0;
};

}  // namespace Quillhaven::Crossword

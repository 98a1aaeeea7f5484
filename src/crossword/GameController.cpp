#include "crossword/GameController.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/PhoneToolkit.h"
#include "framework/ButtonSound.h"
#include "framework/ScreenFlow.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "services/SoundMgr.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword {

using Save::SaveMgr;

namespace {

void PlayEffect(const SoundMgr::Sound SoundMgr::*which) {
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlayOneShot(sound->*which);
}

}  // namespace

void GameController::Start() {
    CrosswordMapManager* catalogue = CrosswordMapManager::Instance();
    packIndex = catalogue->ActivePackIndex();
    map = catalogue->GetCrosswordMap(packIndex);
    if (!map) {
        // Stage selection opens only playable stages; this is a catalogue that changed under it.
        Engine::Log::Warning("Stage " + std::to_string(packIndex + 1) + " cannot be played: " + catalogue->MapFault(packIndex));
        map = std::make_shared<CrosswordMap>();
    }
    boardController->GenerateBoard(*map);
    StageModel& stage = boardController->Stage();
    letterSelectionButtonController->Bind(stage.Letters());
    letterSelectionButtonController->Init();

    std::shared_ptr<Save::ProgressData> record;
    if (SaveMgr::Instance().TryGetProgressData(packIndex, record) && record) {
        for (const std::string& text : record->matchedWords)
            if (WordDataForGamePtr word = map->GetWordData(text)) boardController->SetCompleteWord(*word);
        progressData = record;
    } else {
        progressData = std::make_shared<Save::ProgressData>();
    }
    stage.StartAnswers(map->wordDatas);

    boardHighlightController->Init(boardController);
    if (hintController) hintController->Init(boardHighlightController, letterSelectionButtonController);

    boardController->boardClickEventHandler.Add(this, &GameController::OnCellBoardClick);
    letterSelectionButtonController->letterSelectionButtonClickHandler.Add(
        boardHighlightController, &BoardHighlightController::OnLetterSelectionBoardClick);
    boardHighlightController->onCorrectAnswer.Add(this, &GameController::OnCorrectAnswer);
    boardHighlightController->onWrongAnswer.Add(this, &GameController::OnWrongAnswer);

    state = GameState::Play;
    SetHighlightUnMatchedWord();

    if (zoomPressChecker) {
        zoomPressChecker->onPointerDown.Clear();
        zoomPressChecker->onPointerDown.Add(this, &GameController::OnZoomButtonPressDown);
        zoomPressChecker->onPointerUp.Clear();
        zoomPressChecker->onPointerUp.Add(this, &GameController::OnZoomButtonPressUp);
    }
}

void GameController::OnApplicationPause(bool paused) {
    if (paused) SaveProgressData();
}

void GameController::OnApplicationQuit() { SaveProgressData(); }

void GameController::SetMeaning(const WordData* word, bool solved) {
    if (wordMeaningController) wordMeaningController->SetText(word, solved);
    if (bigWordMeaningController) bigWordMeaningController->SetText(word, solved);
}

void GameController::SetHighlightUnMatchedWord() {
    if (!Answers()) return;
    WordDataForGamePtr next = boardController->Stage().NextWord();
    if (!next) return;  // every word is solved
    SetMeaning(next.get());
    SetHighlightCellsAndLetterButtons(next);
}

void GameController::SetHighlightCellsAndLetterButtons(const WordDataForGamePtr& wordDataForGame) {
    if (!wordDataForGame) return;
    boardHighlightController->SetUpHighlightCells(wordDataForGame);
    letterSelectionButtonController->SetButtonsLetter(*wordDataForGame);
    SetCompletedLetterSelectionButton(wordDataForGame);
}

void GameController::SetCompletedLetterSelectionButton(const WordDataForGamePtr& wordDataForGame) {
    if (!wordDataForGame) return;
    for (Letter letter : boardController->Stage().FixedLettersOf(*wordDataForGame))
        letterSelectionButtonController->LetterSelectionButtonStateChangeSameLetter(letter);
}

void GameController::OnCellBoardClick(BoardController*, const BoardClickEvent& boardClickEvent) {
    if (!boardClickEvent.boardCell || !Answers()) return;
    WordDataForGamePtr word;
    switch (boardClickEvent.direction) {
        case Direction::Vertical:
            word = boardClickEvent.boardCell->VerticalWordData();
            break;
        case Direction::Horizontal:
            word = boardClickEvent.boardCell->HorizontalWordData();
            break;
        case Direction::None:
            SetMeaning(nullptr);
            return;
        case Direction::All:
            return;
    }
    if (!word) return;
    SelectWord(word);
    ButtonSound::Play();
}

void GameController::SelectWord(const WordDataForGamePtr& word) {
    AnswerChecker* answers = Answers();
    if (!word || !answers) return;
    bool solved = answers->IsMatchedWord(*word);
    if (solved) {
        letterSelectionButtonController->SetButtonBlocksRaycasts(false);
        boardHighlightController->SetHighlightMatchedWord(word);
        letterSelectionButtonController->SetButtonsLetter(*word);
        SetCompletedLetterSelectionButton(word);
    } else {
        letterSelectionButtonController->SetButtonBlocksRaycasts(true);
        SetHighlightCellsAndLetterButtons(word);
    }
    SetMeaning(word.get(), solved);
}

bool GameController::SelectWord(int readingIndex) {
    if (!boardController || readingIndex < 0) return false;
    std::vector<StageModel::Entry> words = boardController->Stage().WordsInReadingOrder();
    if (readingIndex >= static_cast<int>(words.size())) return false;
    SelectWord(words[static_cast<std::size_t>(readingIndex)].word);
    return true;
}

void GameController::OnCorrectAnswer(const WordDataForGamePtr& wordDataForGame) {
    AnswerChecker* answers = Answers();
    if (!wordDataForGame || !answers) return;
    const std::string& text = wordDataForGame->word;
    std::function<void()> next;
    if (answers->AddMatchedWord(text)) {
        state = GameState::Clear;
        next = [this] { OnClear(); };
    } else {
        if (progressData && std::find(progressData->matchedWords.begin(), progressData->matchedWords.end(), text) ==
                                progressData->matchedWords.end())
            progressData->matchedWords.push_back(text);
        next = [this] { SetHighlightUnMatchedWord(); };
    }
    if (answerOXResult)
        answerOXResult->ShowOResult(std::move(next));
    else
        next();
    PlayEffect(&SoundMgr::rightAnswer);
}

void GameController::OnWrongAnswer(const WordDataForGamePtr&) {
    SaveMgr::Instance().AddCoin(-1);
    if (Save::SettingMgr::UseVibration()) Engine::Platform::Device().Vibrate(WRONG_ANSWER_VIBRATION_MS);
    if (answerOXResult)
        answerOXResult->ShowXResult([this] { OnWrongAnimationEnd(); });
    else
        OnWrongAnimationEnd();
    PlayEffect(&SoundMgr::wrongAnswer);
}

void GameController::OnWrongAnimationEnd() {
    WordDataForGamePtr word = boardHighlightController->SelectedWordData();
    if (!word) return;
    boardHighlightController->SetUpHighlightCells(word);
    letterSelectionButtonController->ChangeButtonsStateToAllBasic();
    SetCompletedLetterSelectionButton(word);
}

void GameController::OnResetButtonClick() {
    WordDataForGamePtr word = boardHighlightController ? boardHighlightController->SelectedWordData() : nullptr;
    if (word && Answers() && !Answers()->IsMatchedWord(*word)) SetHighlightCellsAndLetterButtons(word);
    ButtonSound::Play();
}

void GameController::OnClear() {
    SaveMgr& save = SaveMgr::Instance();
    bool wasComplete = save.GetCompleteData(packIndex);
    save.SetCompleteData(packIndex, true);
    progressData = nullptr;
    save.DeleteProgressData(packIndex);
    save.Save();
    ChangeScreen(GameScreens::ScreenID::Clear, StateMachine::MakeArgs(wasComplete));
}

void GameController::SaveProgressData() {
    if (!progressData || progressData->matchedWords.empty()) return;
    SaveMgr& save = SaveMgr::Instance();
    save.SetProgressData(packIndex, progressData);
    save.SaveProgressData();
}

void GameController::OnZoomButtonPressDown() {
    if (bigWordMeaningController) bigWordMeaningController->GetNode()->SetActive(true);
}

void GameController::OnZoomButtonPressUp() {
    if (bigWordMeaningController) bigWordMeaningController->GetNode()->SetActive(false);
}

#if GV_DEVELOPER_CONTROLS
void GameController::OnDebugButtonClick() { OnClear(); }
#endif

}  // namespace Quillhaven::Crossword

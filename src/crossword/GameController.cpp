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
    letterSelectionButtonController->Init();

    std::shared_ptr<Save::ProgressData> record;
    if (SaveMgr::Instance().TryGetProgressData(packIndex, record) && record) {
        for (const std::string& text : record->matchedWords)
            if (WordDataForGamePtr word = map->GetWordData(text)) boardController->SetCompleteWord(*word);
        progressData = record;
    } else {
        progressData = std::make_shared<Save::ProgressData>();
    }
    answerChecker = std::make_unique<AnswerChecker>(map->wordDatas, boardController);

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
    if (!answerChecker) return;
    WordDataForGamePtr current = boardHighlightController->SelectedWordData();
    WordDataForGamePtr next;
    if (current) {
        next = answerChecker->GetUnMatchedWordByConnecte(*current, boardController);
        if (!next) next = answerChecker->GetUnMatchedWordOrderByRange({current->x, current->y});
    } else {
        next = answerChecker->GetUnMatchedWord();
    }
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
    std::u16string letters = wordDataForGame->Letters();
    for (int i = 0; i < static_cast<int>(letters.size()); ++i) {
        BoardCell* cell = boardController->GetBoardCell(wordDataForGame->CellOf(i));
        if (cell && cell->State() == BoardCell::CellState::Completed)
            letterSelectionButtonController->LetterSelectionButtonStateChangeSameLetter(letters[static_cast<std::size_t>(i)]);
    }
}

void GameController::OnCellBoardClick(BoardController*, const BoardClickEvent& boardClickEvent) {
    if (!boardClickEvent.boardCell || !answerChecker) return;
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
    if (answerChecker->IsMatchedWord(*word)) {
        letterSelectionButtonController->SetButtonBlocksRaycasts(false);
        boardHighlightController->SetHighlightMatchedWord(word);
        letterSelectionButtonController->SetButtonsLetter(*word);
        SetCompletedLetterSelectionButton(word);
    } else {
        letterSelectionButtonController->SetButtonBlocksRaycasts(true);
        SetHighlightCellsAndLetterButtons(word);
    }
    SetMeaning(word.get(), answerChecker->IsMatchedWord(*word));
    ButtonSound::Play();
}

void GameController::OnCorrectAnswer(const WordDataForGamePtr& wordDataForGame) {
    if (!wordDataForGame || !answerChecker) return;
    const std::string& text = wordDataForGame->word;
    std::function<void()> next;
    if (answerChecker->AddMatchedWord(text)) {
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
    if (word && answerChecker && !answerChecker->IsMatchedWord(*word)) SetHighlightCellsAndLetterButtons(word);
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

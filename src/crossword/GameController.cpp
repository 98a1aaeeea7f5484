/*
 * Plays one stage from the board's creation to the clear screen. Start builds the board, restores
 * the solved words and subscribes to the board, letter button and highlight events; from then on a
 * tap, a key or a picked clue ends in SelectWord, and a finished entry comes back as
 * OnCorrectAnswer or OnWrongAnswer. A correct answer leads to the next open word or to OnClear.
 * The state gates the keys and the take-back, and progressData gathers the solved words until a
 * pause, a quit or the screen's exit saves them.
 */
#include "crossword/GameController.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "crossword/ClearScreen.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PhoneToolkit.h"
#include "framework/ButtonSound.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenFlow.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "services/SoundMgr.h"
#include "services/Wallet.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword {

using Save::SaveMgr;

namespace {

// Takes a pointer to member rather than a sound, so the sound is read only once the manager is
// known to exist. Without a manager nothing is played.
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
        // An empty map lets the rest of the sequence run without a null check at each use; it
        // simply has no words to show.
        map = std::make_shared<CrosswordMap>();
    }
    boardController->GenerateBoard(*map);
    StageModel& stage = boardController->Stage();
    letterSelectionButtonController->Bind(stage.Letters());
    letterSelectionButtonController->Init();

    std::shared_ptr<Save::ProgressData> record;
    if (SaveMgr::Instance().TryGetProgressData(packIndex, record) && record) {
        // Words are saved by their text and looked up again in the current map. A text the map
        // does not know is passed over on the board but stays in the record, which is kept whole
        // as progressData.
        for (const std::string& text : record->matchedWords)
            if (WordDataForGamePtr word = map->GetWordData(text)) boardController->SetCompleteWord(*word);
        progressData = record;
    } else {
        progressData = std::make_shared<Save::ProgressData>();
    }
    stage.StartAnswers(map->wordDatas);
    // Has to come before SetHighlightUnMatchedWord below, because SetMeaning takes the word's
    // label from these numbers.
    NumberWords();

    boardHighlightController->Init(boardController);
    if (hintController) hintController->Init(boardHighlightController, letterSelectionButtonController);

    boardController->boardClickEventHandler.Add(this, &GameController::OnCellBoardClick);
    letterSelectionButtonController->letterSelectionButtonClickHandler.Add(
        boardHighlightController, &BoardHighlightController::OnLetterSelectionBoardClick);
    boardHighlightController->onCorrectAnswer.Add(this, &GameController::OnCorrectAnswer);
    boardHighlightController->onWrongAnswer.Add(this, &GameController::OnWrongAnswer);

    state = GameState::Play;
    SetHighlightUnMatchedWord();
    // The guide covers the first stage the first time; play starts when it closes.
    if (guide) {
        // Set before ShowIfFirstTime, so the guide cannot close without a listener. Only Pause is
        // turned back into Play, so a stage that has reached Clear is not reopened by the guide's
        // closing.
        guide->onClosed = [this] {
            if (state == GameState::Pause) state = GameState::Play;
        };
        if (guide->ShowIfFirstTime(packIndex)) state = GameState::Pause;
    }

    if (zoomPressChecker) {
        // Emptied first, so that a press reaches this controller's handler once, whatever was
        // subscribed before.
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
    if (wordNumberText) {
        // The label needs the direction that WordDataForGame carries. A null word or one of
        // another kind fails the cast and empties the text.
        const auto* playable = dynamic_cast<const WordDataForGame*>(word);
        wordNumberText->SetText(playable ? WordLabel(*playable) : std::string());
    }
    // Solved is told by a mark as well as by the cells' colour.
    if (solvedMark) solvedMark->SetActive(word && solved);
}

void GameController::NumberWords() {
    // As a newspaper grid: cells that start a word are numbered row by row, and an across and a
    // down word starting in the same cell share its number.
    wordNumbers.clear();
    std::vector<StageModel::Entry> words = boardController->Stage().WordsInReadingOrder();
    // Keyed by row first, since the map's order is what makes the numbers follow reading order.
    // Entries starting at (0, 2), (0, 5) and (1, 0) get 1, 2 and 3; two words from one cell fall
    // on the same key and so use up one number.
    std::map<std::pair<int, int>, int> starts;  // (row, column) -> number, in reading order
    for (const StageModel::Entry& e : words) starts[{e.first.y, e.first.x}] = 0;
    int next = 0;
    for (auto& [cell, number] : starts) number = ++next;
    for (const StageModel::Entry& e : words) wordNumbers[e.word.get()] = starts[{e.first.y, e.first.x}];
    // Goes over the whole board rather than the starting cells alone, so that cells where no word
    // starts are given an empty number.
    for (int y = 0; y < boardController->Rows(); ++y)
        for (int x = 0; x < boardController->Columns(); ++x)
            if (BoardCell* cell = boardController->GetBoardCell({x, y})) {
                auto found = starts.find({y, x});
                cell->SetNumber(found == starts.end() ? std::string() : std::to_string(found->second));
            }
}

// Words are found by address, not by text: a copy of a word counts as unknown and gives 0. Real
// numbers begin at 1, so 0 cannot be mistaken for one.
int GameController::WordNumber(const WordData* word) const {
    auto found = wordNumbers.find(word);
    return found == wordNumbers.end() ? 0 : found->second;
}

std::string GameController::WordLabel(const WordDataForGame& word) const {
    int number = WordNumber(&word);
    if (number == 0) return {};
    return std::string(word.direction == Direction::Vertical ? "세로 " : "가로 ") + std::to_string(number);
}

// The index stored in a clue is the word's place in WordsInReadingOrder, not its printed number.
// SelectWord(int) reads the same list, so the two must keep using the same order. An across and a
// down word from one cell share a number but have different indexes.
std::vector<UI::Clue> GameController::Clues() const {
    std::vector<UI::Clue> clues;
    if (!boardController) return clues;
    const StageModel& stage = boardController->Stage();
    std::vector<StageModel::Entry> words = stage.WordsInReadingOrder();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const WordDataForGame& word = *words[i].word;
        clues.push_back({static_cast<int>(i), WordNumber(&word), word.direction, word.info, stage.IsSolved(word)});
    }
    return clues;
}

bool GameController::TakesInput() const {
    return state == GameState::Play && !(guide && guide->IsShowing()) && !Popups::PopupMgr::AnyOpen();
}

void GameController::OnTakeBackButtonClick() {
    // Played before the check, so the press is heard even when there is nothing to take back.
    ButtonSound::Play();
    if (!TakesInput() || !boardHighlightController) return;
    // The button is given back only for an index of 0 or more; an empty result or a negative index
    // leaves the buttons as they are.
    if (std::optional<int> button = boardHighlightController->TakeBackLastLetter(); button && *button >= 0)
        letterSelectionButtonController->ReturnButton(*button);
}

void GameController::Update() {
    using Engine::Input;
    using Engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Backspace)) OnTakeBackButtonClick();
    if (Input::GetKeyDown(KeyCode::Tab) && TakesInput()) SelectOpenWord(Input::GetKey(KeyCode::Shift) ? -1 : 1);
}

// Walks the words in reading order from the selected one, skips the solved ones and selects the
// first open word it meets. Nothing happens, and no sound is played, when all of them are solved.
void GameController::SelectOpenWord(int step) {
    AnswerChecker* answers = Answers();
    if (!answers) return;
    std::vector<StageModel::Entry> words = boardController->Stage().WordsInReadingOrder();
    const int count = static_cast<int>(words.size());
    if (count == 0) return;
    const WordDataForGamePtr& selected = boardHighlightController->SelectedWordData();
    int from = -1;
    for (int i = 0; i < count; ++i)
        if (words[static_cast<std::size_t>(i)].word == selected) from = i;
    // Without a selection the walk starts just outside the list. Going forward, -1 makes the first
    // candidate 0; going back, 0 makes it the last word.
    if (from < 0) from = step > 0 ? -1 : 0;
    // Running up to count means the selected word is tried last, so it is picked again when it is
    // the only open one. The added count keeps the index from going negative: from 0 with step -1
    // and 5 words, -1 % 5 is -1, and (-1 + 5) % 5 is 4.
    for (int k = 1; k <= count; ++k) {
        int i = ((from + step * k) % count + count) % count;
        const WordDataForGamePtr& word = words[static_cast<std::size_t>(i)].word;
        if (!answers->IsMatchedWord(*word)) {
            SelectWord(word);
            ButtonSound::Play();
            return;
        }
    }
}

// Moves on to the word the stage model offers next, both at the start and after each correct
// answer but the last. With nothing left to offer, the panel and the highlight stay as they were.
void GameController::SetHighlightUnMatchedWord() {
    if (!Answers()) return;
    WordDataForGamePtr next = boardController->Stage().NextWord();
    if (!next) return;  // every word is solved
    SetMeaning(next.get());
    SetHighlightCellsAndLetterButtons(next);
}

// Prepares an open word for entry. The buttons get their letters first, because the last step
// finds the buttons to mark by the letters they show.
void GameController::SetHighlightCellsAndLetterButtons(const WordDataForGamePtr& wordDataForGame) {
    if (!wordDataForGame) return;
    boardHighlightController->SetUpHighlightCells(wordDataForGame);
    letterSelectionButtonController->SetButtonsLetter(*wordDataForGame);
    SetCompletedLetterSelectionButton(wordDataForGame);
}

// Marks one button for each letter of the word that the board already holds fixed, so that the
// player is left with the letters still to be entered.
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
        // Only the meaning panel is emptied here; the highlight and the letter buttons are not
        // touched.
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

// Shared by taps, the Tab key and the clue list. Each branch sets the raycast blocking itself,
// since the word shown before may have been of the other kind: a solved word is only viewed, so
// its letter buttons must not take taps.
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
    // AddMatchedWord returns true when this word finishes the stage. The state then becomes Clear
    // at once, while OnClear waits for the O mark, so keys and take-back are already off during
    // the animation. The last word is not added to progressData, because OnClear deletes the saved
    // progress anyway.
    if (answers->AddMatchedWord(text)) {
        state = GameState::Clear;
        next = [this] { OnClear(); };
    } else {
        // Keeps each text in the record once, even if the same word is reported again.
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

// The price is taken and the device vibrates at once, but the entry is cleared only when the X
// mark has ended, so the player sees the wrong letters together with the mark.
void GameController::OnWrongAnswer(const WordDataForGamePtr&) {
    Wallet::Instance().Spend(WRONG_ANSWER_PRICE, Wallet::Reason::WrongAnswer);
    if (Save::SettingMgr::UseVibration()) Engine::Platform::Device().Vibrate(WRONG_ANSWER_VIBRATION_MS);
    if (answerOXResult)
        answerOXResult->ShowXResult([this] { OnWrongAnimationEnd(); });
    else
        OnWrongAnimationEnd();
    PlayEffect(&SoundMgr::wrongAnswer);
}

// Sets the same word up for another try. The buttons keep their letters and only their state is
// reset; that reset covers all of them, so the fixed letters have to be marked again afterwards.
void GameController::OnWrongAnimationEnd() {
    WordDataForGamePtr word = boardHighlightController->SelectedWordData();
    if (!word) return;
    boardHighlightController->SetUpHighlightCells(word);
    letterSelectionButtonController->ChangeButtonsStateToAllBasic();
    SetCompletedLetterSelectionButton(word);
}

void GameController::OnResetButtonClick() {
    WordDataForGamePtr word = boardHighlightController ? boardHighlightController->SelectedWordData() : nullptr;
    // Starts the entry of an open word over. A solved word is left alone, since it is only being
    // viewed.
    if (word && Answers() && !Answers()->IsMatchedWord(*word)) SetHighlightCellsAndLetterButtons(word);
    ButtonSound::Play();
}

void GameController::OnClear() {
    SaveMgr& save = SaveMgr::Instance();
    // Read before SetCompleteData below, after which it could no longer tell a first clear from a
    // replay. It decides the coins here and is passed on to the clear screen.
    bool wasComplete = save.GetCompleteData(packIndex);
    // Dropped so that a later pause or quit cannot write back the progress deleted below.
    progressData = nullptr;
    // The stage marked cleared and its first-clear coins in one write of the save.
    Wallet::Instance().Earn(wasComplete ? 0 : UI::ClearScreen::FIRST_CLEAR_COIN, Wallet::Reason::StageClear, [&] {
        save.SetCompleteData(packIndex, true);
        save.DeleteProgressData(packIndex);
    });
    ChangeScreen(GameScreens::ScreenID::Clear, StateMachine::MakeArgs(wasComplete));
}

void GameController::SaveProgressData() {
    // There is no record after a clear and an empty one before the first solved word; neither is
    // worth a write.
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

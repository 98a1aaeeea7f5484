/*
 * Runs a quiz that asks one word at a time, either against the clock or as a level test. SetUp
 * prepares the counts and waits in Ready until the count-down calls StartPlay. Each answer, right
 * or wrong, is recorded at curAnswerIndex and marks its word as done; the mark's animation then
 * leads to the next question or to OnClear. The clock can also end the quiz through TimeUp.
 * OnClear saves a level pass and opens the result screen with the collected records, once for each
 * SetUp.
 */
#include "quiz/WordMatchingGameController.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/Node.h"
#include "engine/PhoneToolkit.h"
#include "engine/Time.h"
#include "engine/TweenShortcuts.h"
#include "framework/ButtonSound.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenFlow.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "quiz/CommonSenseResultScreen.h"
#include "quiz/QuizTopBar.h"
#include "services/SoundMgr.h"
#include "services/Wallet.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword {

using Save::SaveMgr;

namespace {

constexpr int VIBRATION_MS = 250;

// Takes a pointer to member so that the sound is looked up only once a SoundMgr is known to exist.
void PlaySound(SoundMgr::Sound SoundMgr::*which) {
    if (auto* sound = SoundMgr::Instance()) sound->PlayOneShot(sound->*which);
}

// A type outside the count list is booked under element 0, which keeps every use of the index
// within bounds.
std::size_t TypeIndex(WordType type) {
    auto i = static_cast<std::size_t>(type);
    return i < Save::LevelData::COUNT_LIST_LENGTH ? i : 0;
}

}  // namespace

// Makes a separate horizontal copy at 0, 0, leaving the position and direction of the given word
// as they are.
WordDataForGamePtr WordMatchingGameController::AsQuestion(const WordData& word) {
    auto q = std::make_shared<WordDataForGame>();
    q->word = word.word;
    q->info = word.info;
    q->hanja = word.hanja;
    q->wordType = word.wordType;
    q->x = 0;
    q->y = 0;
    q->direction = Direction::Horizontal;
    return q;
}

std::string WordMatchingGameController::FormatTime(float seconds) {
    // Rounds to milliseconds first and then cuts to whole seconds: 59.9996 gives 01:00, but 59.9
    // gives 00:59. Negative times show 00:00, and the minutes start again from 0 after 59.
    long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    if (ms < 0) ms = 0;
    long long minutes = (ms / 60000) % 60;
    long long secs = (ms / 1000) % 60;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, secs);
    return buf;
}

std::string WordMatchingGameController::FormatPercent(float rate) {
    float percent = rate * 100.0f;
    // Rounds to the nearest whole percent: 2 right of 3 shows 67%.
    return std::to_string(static_cast<long long>(std::round(static_cast<double>(percent)))) + "%";
}

void WordMatchingGameController::SetUp(GameMode mode, std::vector<WordDataForGamePtr> answers) {
    gameMode = mode;
    questions = std::move(answers);
    letterSelectionButtonController->Bind(boardController->Stage().Letters());
    letterSelectionButtonController->Init();
    boardHighlightController->Init(boardController);
    hintController->Init(boardHighlightController, letterSelectionButtonController);
    Subscribe();

    state = GameState::Ready;
    QuizTopBar::SetActiveAll(false);
    // Arms OnClear, which disarms it again when the result opens.
    setUp = true;

    limitTime = ABILITY_TEST_LIMIT_TIME;
    maxAnswerCount = static_cast<std::int32_t>(questions.size());
    curAnswerIndex = 0;
    answerCount = 0;
    timeOutStarted = false;

    rightAnswerCountDatas.assign(Save::LevelData::COUNT_LIST_LENGTH, RightAnswerCountData{});
    answerItemDatas.clear();
    for (const auto& q : questions) {
        // Each record starts as wrong, so questions not reached before the time ran out are listed
        // as wrong. Answers are written by curAnswerIndex, which relies on the questions being
        // asked in this same order.
        answerItemDatas.push_back(AnswerItemData{static_cast<const WordData&>(*q), false});
        // All questions are counted up front, so those left unanswered lower the category's gauge
        // too.
        rightAnswerCountDatas[TypeIndex(q->wordType)].answerCount += 1;
    }
    ProgressTextUpdate();
    if (timeObject) timeObject->SetActive(gameMode == GameMode::AbilityTest);

    if (zoomPressChecker) {
        // Cleared first because SetUp may run again on the same control, and each handler should
        // be there once.
        zoomPressChecker->onPointerDown.Clear();
        zoomPressChecker->onPointerUp.Clear();
        zoomPressChecker->onPointerDown.Add(this, &WordMatchingGameController::OnZoomButtonPressDown);
        zoomPressChecker->onPointerUp.Add(this, &WordMatchingGameController::OnZoomButtonPressUp);
    }
    readyAnimator->PlayAnimation([this] { StartPlay(); });
}

void WordMatchingGameController::StartPlay() {
    // A new checker for each quiz, so no matched words carry over from the one before.
    answerChecker.emplace(questions, nullptr);
    // A quiz without questions (an empty catalogue) has nothing to ask: straight to the result.
    if (questions.empty()) {
        state = GameState::Clear;
        QuizTopBar::SetActiveAll(true);
        OnClear();
        return;
    }
    SetHighlightUnMatchedWord();
    state = GameState::Play;
    QuizTopBar::SetActiveAll(true);
    // A popup that opened before play began (the day's word over a quiz started from the title)
    // covers the quiz as any other does: the clock waits until the last popup closes.
    if (Popups::PopupMgr::AnyOpen()) state = GameState::Pause;
}

void WordMatchingGameController::Subscribe() {
    // The flag keeps a second SetUp from adding the handlers again; otherwise one answer would be
    // counted twice.
    if (subscribed) return;
    subscribed = true;
    letterSelectionButtonController->letterSelectionButtonClickHandler.Add(
        boardHighlightController, &BoardHighlightController::OnLetterSelectionBoardClick);
    boardHighlightController->onCorrectAnswer.Add(this, &WordMatchingGameController::OnCorrectAnswer);
    boardHighlightController->onWrongAnswer.Add(this, &WordMatchingGameController::OnWrongAnswer);
}

void WordMatchingGameController::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    if (letterSelectionButtonController)
        letterSelectionButtonController->letterSelectionButtonClickHandler.Remove(
            boardHighlightController, &BoardHighlightController::OnLetterSelectionBoardClick);
    if (boardHighlightController) {
        boardHighlightController->onCorrectAnswer.Remove(this, &WordMatchingGameController::OnCorrectAnswer);
        boardHighlightController->onWrongAnswer.Remove(this, &WordMatchingGameController::OnWrongAnswer);
    }
}

void WordMatchingGameController::OnDestroy() { Unsubscribe(); }

void WordMatchingGameController::Update() {
    // Only Play lets the clock run, so the count-down and an open popup cost no time. A level test
    // has no limit.
    if (state != GameState::Play || gameMode != GameMode::AbilityTest) return;
    limitTime -= Engine::Time::deltaTime;
    if (limitTime <= 0) {
        if (timeText) timeText->SetText("00:00");
        // The state stays Play during the time-over animation, so this branch is reached on every
        // frame; the flag starts the animation only once. An answer given meanwhile still counts.
        if (!timeOutStarted) {
            timeOutStarted = true;
            timeOutAnimator->PlayAnimation([this] { TimeUp(); });
        }
        return;
    }
    if (timeText) timeText->SetText(FormatTime(limitTime));
}

void WordMatchingGameController::TimeUp() {
    // The last answer may have finished the quiz while the time-over animation ran.
    if (state == GameState::Clear) return;
    state = GameState::Fail;
    limitTime = 0;
    OnClear();
}

// Brings up the next open question. Board, highlight, both meaning texts and letter buttons must
// all change to the same word, so they are updated together here.
void WordMatchingGameController::SetHighlightUnMatchedWord() {
    if (!answerChecker) return;
    WordDataForGamePtr word = answerChecker->GetUnMatchedWord();
    if (!word) return;
    boardHighlightController->OffCellGradation();
    boardController->GenerateBoard(*word);
    // The board is generated from the word itself, but the highlight gets the copy placed at 0, 0.
    boardHighlightController->SetUpHighlightCells(AsQuestion(*word));
    if (wordMeaningController) wordMeaningController->SetText(word.get());
    if (bigWordMeaningController) bigWordMeaningController->SetText(word.get());
    letterSelectionButtonController->SetButtonsLetter(*word);
}

void WordMatchingGameController::OnCorrectAnswer(const WordDataForGamePtr& wordDataForGame) {
    // Answers after the end (time over, or while the last mark plays) count for nothing.
    if (state == GameState::Clear || state == GameState::Fail || curAnswerIndex >= maxAnswerCount) return;
    const WordDataForGamePtr& word = wordDataForGame;
    rightAnswerCountDatas[TypeIndex(word->wordType)].rightAnswerCount += 1;
    // Written before curAnswerIndex moves on; afterwards the index points at the next question.
    answerItemDatas[static_cast<std::size_t>(curAnswerIndex)].correctAnswer = true;
    curAnswerIndex += 1;
    // Despite its name this counts right answers only; the number of answered questions is
    // curAnswerIndex.
    answerCount += 1;
    ProgressTextUpdate();
    AnswerRateUpdate();
    std::function<void()> next;
    // True means that no question is left. The state becomes Clear at once, before the mark has
    // played, so that TimeUp cannot end the quiz as failed in the meantime.
    if (answerChecker->AddMatchedWord(word->word)) {
        state = GameState::Clear;
        next = [this] { OnClear(); };
    } else {
        next = [this] { SetHighlightUnMatchedWord(); };
    }
    answerOXResult->ShowOResult(next);
    PlaySound(&SoundMgr::rightAnswer);
}

void WordMatchingGameController::OnWrongAnswer(const WordDataForGamePtr& wordDataForGame) {
    if (state == GameState::Clear || state == GameState::Fail || curAnswerIndex >= maxAnswerCount) return;
    const WordDataForGamePtr& word = wordDataForGame;
    // A wrong answer costs one coin.
    Wallet::Instance().Spend(1, Wallet::Reason::WrongAnswer);
    if (Save::SettingMgr::UseVibration()) Engine::Platform::Device().Vibrate(VIBRATION_MS);
    answerItemDatas[static_cast<std::size_t>(curAnswerIndex)].correctAnswer = false;
    curAnswerIndex += 1;
    ProgressTextUpdate();
    AnswerRateUpdate();
    std::function<void()> after;
    // A wrongly answered word is marked as done as well, so it is not asked again.
    if (answerChecker->AddMatchedWord(word->word)) {
        state = GameState::Clear;
        after = [this] { OnClear(); };
    } else {
        after = [this] { SetHighlightUnMatchedWord(); };
    }
    // Copied because the callback runs later, when the parameter's reference may no longer be
    // valid. The X mark plays first, then the correct word, and only then the next question or the
    // result.
    std::string text = word->word;
    answerOXResult->ShowXResult([this, after, text] { wrongWordAnimator->PlayAnimation(after, text); });
    PlaySound(&SoundMgr::wrongAnswer);
}

void WordMatchingGameController::ProgressTextUpdate() {
    if (!progressText) return;
    // Shows the number of the current question. After the last of 10 answers the index is 10, and
    // the limit keeps the text at 10/10 instead of 11/10; an empty quiz shows 0/0.
    int shown = std::min(curAnswerIndex + 1, maxAnswerCount);
    progressText->SetText(std::to_string(shown) + "/" + std::to_string(maxAnswerCount));
}

void WordMatchingGameController::AnswerRateUpdate() {
    // Measured against the questions answered so far, not all of them: 3 right after 4 answers is
    // 0.75. Before the first answer it is 0, which avoids a division by zero.
    float rate = curAnswerIndex > 0 ? static_cast<float>(answerCount) / static_cast<float>(curAnswerIndex) : 0.0f;
    if (percentText) percentText->SetText(FormatPercent(rate));
    if (answerRateGaugeTween.IsActive()) {
        // Jumps to the end of the running tween first, so that the next one starts from the
        // previous rate and not from a width in between.
        answerRateGaugeTween.Complete();
        answerRateGaugeTween.Kill();
    }
    if (!answerRateGauge) return;
    Engine::Vector2 size{rate * ANSWER_RATE_GAUGE_WIDTH, answerRateGauge->sizeDelta.y};
    answerRateGaugeTween = Engine::Tweens::DOSizeDelta(answerRateGauge, size, ANSWER_RATE_GAUGE_DURATION);
    answerRateGaugeTween.SetLink(answerRateGauge);
}

void WordMatchingGameController::OnClear() {
    if (!setUp) return;
    bool completedBefore = false;
    if (gameMode == GameMode::BadgePlay) {
        int level = CrosswordMapManager::Instance()->ActiveLevelIndex();
        SaveMgr& save = SaveMgr::Instance();
        // Read before the new record is stored; afterwards every pass would look like a repeated
        // one.
        if (auto stored = save.GetLevelData(level)) completedBefore = stored->completed;
        // A repeated pass replaces the stored counts with the new ones but earns 0 coins.
        auto record = std::make_shared<Save::LevelData>();
        record->completed = true;
        record->rightAnswerCountDatas = rightAnswerCountDatas;
        // The level marked passed and its first-pass coins in one write of the save.
        Wallet::Instance().Earn(completedBefore ? 0 : UI::CommonSenseResultScreen::BADGE_PASS_COIN, Wallet::Reason::LevelTest,
                                [&] { save.SetLevelData(level, record); });
    }
    // Once only: a debug end during the last mark must not open the result twice.
    setUp = false;
    // Keeps Fail after a time-over; an end reached from any other state becomes Clear.
    state = state == GameState::Fail ? GameState::Fail : GameState::Clear;
    // CommonSenseResultScreen::Enter reads these four by position and type, so a change here needs
    // the same change there.
    ChangeScreen(GameScreens::ScreenID::CommonSenseResult,
                 StateMachine::MakeArgs(gameMode, completedBefore, answerItemDatas, rightAnswerCountDatas));
}

void WordMatchingGameController::OnResetButtonClick() {
    const WordDataForGamePtr& sel = boardHighlightController->SelectedWordData();
    if (sel) {
        // Holds its own pointer, since SelectedWordData gives a reference and setting up the cells
        // may replace what it refers to.
        WordDataForGamePtr keep = sel;
        boardHighlightController->SetUpHighlightCells(keep);
        letterSelectionButtonController->SetButtonsLetter(*keep);
        // Follows SetButtonsLetter because it marks buttons by their letters, which must be in
        // place by then.
        SetCompletedLetterSelectionButton(*keep);
    }
    ButtonSound::Play();
}

void WordMatchingGameController::SetCompletedLetterSelectionButton(const WordDataForGame& wordDataForGame) {
    for (Letter letter : boardController->Stage().FixedLettersOf(wordDataForGame))
        letterSelectionButtonController->LetterSelectionButtonStateChangeSameLetter(letter);
}

// Lets the same word be tried again: its cells are set up anew and all buttons return to their
// basic state, while their letters stay.
void WordMatchingGameController::OnWrongAnimationEnd() {
    const WordDataForGamePtr& sel = boardHighlightController->SelectedWordData();
    if (!sel) return;
    WordDataForGamePtr keep = sel;
    boardHighlightController->SetUpHighlightCells(keep);
    letterSelectionButtonController->ChangeButtonsStateToAllBasic();
}

#if GV_DEVELOPER_CONTROLS
void WordMatchingGameController::OnDebugButtonClick() { OnClear(); }
#endif

// The large meaning text is visible only while the control is held. Its content is already
// current, because SetHighlightUnMatchedWord fills it with each question.
void WordMatchingGameController::OnZoomButtonPressDown() {
    if (bigWordMeaningController) bigWordMeaningController->GetNode()->SetActive(true);
}

void WordMatchingGameController::OnZoomButtonPressUp() {
    if (bigWordMeaningController) bigWordMeaningController->GetNode()->SetActive(false);
}

}  // namespace Quillhaven::Crossword

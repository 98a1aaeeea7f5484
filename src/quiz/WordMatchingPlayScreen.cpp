/*
 * Builds the question list of a quiz, hands it to the game controller, and pauses or resumes play
 * as popups open and close. Enter settles the mode, then either starts at once or shows a
 * first-visit explanation whose closing callback calls StartQuiz. StartQuiz gets its questions
 * from one of the two Create functions, which fill category pools from the catalogue's maps, draw
 * from them at random and shuffle the result. The popup listeners live from the end of Enter until
 * Exit or OnDestroy, and the leaving flag keeps a popup that closes late from starting a quiz on a
 * screen being left.
 */
#include "quiz/WordMatchingPlayScreen.h"

#include <array>
#include <set>
#include <stdexcept>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "foundation/ExtensionMethod.h"
#include "foundation/Random.h"
#include "framework/ButtonSound.h"
#include "framework/MoveTweenPopupAnimation.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenFlow.h"
#include "framework/ScreenMgr.h"
#include "persistence/PlayerPrefsDatas.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword::UI {

using GameScreens::ScreenID;
using GameScreens::ScreenMgr;
using Popups::PopupID;
using Popups::PopupMgr;

// The 20 questions are QUESTIONS_PER_CATEGORY times CATEGORY_COUNT (2 x 10), and the five minutes
// match the controller's ABILITY_TEST_LIMIT_TIME of 300 seconds. The text does not follow those
// constants, so change them together.
const char* const WordMatchingPlayScreen::ABILITY_TEST_INFO =
    "10가지 상식 분야 중\n 랜덤으로 20문제가 출제됩니다.\n테스트를 통해 부족한 분야를 확인해보세요.\n(제한 시간: 5분)";
const char* const WordMatchingPlayScreen::BADGE_PLAY_INFO =
    "({0}) 레벨에 대한 테스트를 시작합니다.\n레벨 테스트를 완료하면\n다음 레벨의 문제를 풀 수 있습니다.";
const char* const WordMatchingPlayScreen::LEAVE_MESSAGE = "나가시겠습니까?\n 나가게 되면 보상을 받을 수 없습니다.";

namespace {

using Pools = std::array<std::vector<WordDataForGamePtr>, WordMatchingPlayScreen::CATEGORY_COUNT + 1>;

// Adds every word of a map to the pool of its category. A text already in a pool is skipped,
// so the questions of one quiz never share a text (the answer tracker keys them by text).
void AddMapWords(int index, Pools& pools, std::unordered_set<std::string>& texts) {
    auto map = CrosswordMapManager::Instance()->GetCrosswordMap(index);
    // The index has already left the caller's draw list, so a broken map costs one turn of the
    // loop and is not tried again.
    if (!map) return;  // a broken map keeps its index but has no words to offer
    for (const auto& w : map->wordDatas) {
        // Category numbers 1 to 10 index the pools directly, which is why the array has eleven
        // slots and slot 0 stays empty. A negative number turns into a huge unsigned one and fails
        // the upper bound.
        auto type = static_cast<std::size_t>(w->wordType);
        if (type < 1 || type > WordMatchingPlayScreen::CATEGORY_COUNT) continue;
        // This comes after the category check, so a word that no pool accepts does not use up its
        // text. When two categories offer the same text, the first one met keeps it.
        if (!texts.insert(w->word).second) continue;
        pools[type].push_back(w);
    }
}

// The pool must not be empty. Erasing the drawn word is what keeps it from being drawn again.
void TakeRandom(std::vector<WordDataForGamePtr>& pool, std::vector<WordDataForGamePtr>& result) {
    int k = Random::Range(0, static_cast<int>(pool.size()));
    result.push_back(WordMatchingGameController::AsQuestion(*pool[static_cast<std::size_t>(k)]));
    pool.erase(pool.begin() + k);
}

// Starts at 1 because slot 0 is never filled; counting it would make the answer false for good.
bool PoolsFull(const Pools& pools) {
    for (std::size_t t = 1; t < pools.size(); ++t)
        if (static_cast<int>(pools[t].size()) < WordMatchingPlayScreen::QUESTIONS_PER_CATEGORY) return false;
    return true;
}

// Replaces just the first occurrence of the key, and returns the text unchanged when the key is
// absent.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
    auto at = text.find(key);
    if (at != std::string::npos) text.replace(at, key.size(), value);
    return text;
}

}  // namespace

std::vector<WordDataForGamePtr> WordMatchingPlayScreen::CreateAbilityTestAnswers() {
    Pools pools;
    std::unordered_set<std::string> texts;
    const int n = CrosswordMapManager::Instance()->MaxStage();
    // The maps in the order they are drawn: each draw picks uniformly among those not yet taken,
    // and the drawing stops when the pools are full or every map has been taken.
    std::vector<int> left(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) left[static_cast<std::size_t>(i)] = i;
    while (!left.empty() && !PoolsFull(pools)) {
        int k = Random::Range(0, static_cast<int>(left.size()));
        int index = left[static_cast<std::size_t>(k)];
        left.erase(left.begin() + k);
        AddMapWords(index, pools, texts);
    }
    std::vector<WordDataForGamePtr> result;
    for (std::size_t t = 1; t < pools.size(); ++t) {
        // The count is fixed before the loop because TakeRandom shrinks the pool. A category with
        // one word gives one question, an empty one gives none.
        int c = std::min(QUESTIONS_PER_CATEGORY, static_cast<int>(pools[t].size()));
        for (int i = 0; i < c; ++i) TakeRandom(pools[t], result);
    }
    // A short quiz is still returned; the shortage is merely logged.
    if (static_cast<int>(result.size()) < QUESTIONS_PER_CATEGORY * CATEGORY_COUNT)
        Engine::Log::Warning("The catalogue has too few words of some category for a full ability test: " +
                             std::to_string(result.size()) + " questions");
    // Until here the questions stand grouped by category, so without the shuffle a quiz would go
    // through the categories in order.
    ExtensionMethod::Shuffle(result);
    return result;
}

std::vector<WordDataForGamePtr> WordMatchingPlayScreen::CreateBadgePlayAnswers() {
    Pools pools;
    std::unordered_set<std::string> texts;
    auto* catalogue = CrosswordMapManager::Instance();
    // Levels count from 0. With eight maps to a level, level 2 covers maps 16 to 23; if the
    // catalogue held 20 maps, the loop would stop after map 19.
    const int level = catalogue->ActiveLevelIndex();
    const int first = level * CrosswordMapManager::LEVEL_IN_PACK_COUNT;
    // The last level may have fewer than eight maps: it uses the ones it has.
    for (int i = 0; i < CrosswordMapManager::LEVEL_IN_PACK_COUNT; ++i) {
        int index = first + i;
        if (index < 0 || index >= catalogue->MaxStage()) break;
        AddMapWords(index, pools, texts);
    }
    std::vector<WordDataForGamePtr> result;
    for (std::size_t t = 1; t < pools.size(); ++t) {
        int c = std::min(QUESTIONS_PER_CATEGORY, static_cast<int>(pools[t].size()));
        for (int i = 0; i < c; ++i) TakeRandom(pools[t], result);
    }
    ExtensionMethod::Shuffle(result);
    return result;
}

void WordMatchingPlayScreen::Enter(const ArgList& args) {
    FadeAndScaleTweenScreen::Enter(args);
    leaving = false;
    // The game always passes the mode; a caller that did not is told, and gets the ability test.
    const GameMode* mode = Arg<GameMode>(args, 0);
    gameMode = mode ? *mode : GameMode::AbilityTest;

    std::string text;
    const char* key = nullptr;
    if (gameMode == GameMode::AbilityTest) {
        text = ABILITY_TEST_INFO;
        key = ABILITY_FIST_VISIT_KEY;
    } else {
        // The active level index counts from 0, the player's level number from 1.
        text = Replace(BADGE_PLAY_INFO, "{0}", std::to_string(CrosswordMapManager::Instance()->ActiveLevelIndex() + 1));
        key = BADGE_TEST_FIST_VISIT_KEY;
    }
    if (infoText) infoText->SetText(text);

    // The default of true means that a key never stored counts as a first visit.
    if (!PlayerPrefsDatas::GetBoolData(key, true) || !PopupMgr::Instance()->GetPopupById(PopupID::Message)) {
        // A scene without the message popup starts at once rather than never.
        StartQuiz();
    } else {
        // The popup may outlive this screen, so the callback checks the token before it touches
        // any member.
        auto token = AliveToken();
        Popups::PopupClosedDelegate closed = [this, token](const std::string&) {
            if (!token.expired()) StartQuiz();
        };
        PopupMgr::Instance()->EnterWithAnimation(PopupID::Message, Popups::SlideFromBottom(),
                                                 StateMachine::MakeArgs(closed, text));
        // Cleared when the message is shown, not when it is closed, so leaving while it is still
        // up also counts as having seen it.
        PlayerPrefsDatas::SetBoolData(key, false);
        Engine::PlayerPrefs::Save();
    }
    AttachPopupEvents();
}

void WordMatchingPlayScreen::StartQuiz() {
    // SetUp must run once per screen, and this callback can also arrive while Exit is closing the
    // message.
    if (leaving || !gameController || gameController->IsSetUp()) return;
    gameController->SetUp(gameMode, gameMode == GameMode::AbilityTest ? CreateAbilityTestAnswers() : CreateBadgePlayAnswers());
}

void WordMatchingPlayScreen::AttachPopupEvents() {
    if (attached) return;
    auto* popups = PopupMgr::Instance();
    if (!popups || !popups->StateMachine()) return;
    // Set only once a state machine was found, so a later Enter can try again if there was none.
    attached = true;
    popups->StateMachine()->OnStateEntered.Add(this, &WordMatchingPlayScreen::OnPopupEntered);
    popups->StateMachine()->OnStateExited.Add(this, &WordMatchingPlayScreen::OnPopupExited);
}

void WordMatchingPlayScreen::DetachPopupEvents() {
    if (!attached) return;
    attached = false;
    // Asked before Instance() so that teardown does not reach for a manager that does not exist.
    if (!PopupMgr::Instantiated()) return;
    auto* popups = PopupMgr::Instance();
    if (!popups || !popups->StateMachine()) return;
    popups->StateMachine()->OnStateEntered.Remove(this, &WordMatchingPlayScreen::OnPopupEntered);
    popups->StateMachine()->OnStateExited.Remove(this, &WordMatchingPlayScreen::OnPopupExited);
}

void WordMatchingPlayScreen::Exit(const ArgList& args) {
    FadeAndScaleTweenScreen::Exit(args);
    // Must come before the popup is closed below, since its closed callback leads to StartQuiz,
    // which returns early on this flag.
    DetachPopupEvents();
    // Left while the first-visit message is still up: the message goes too, without starting a quiz.
    leaving = true;
    auto* popups = PopupMgr::Instance();
    if (popups->GetPopupById(PopupID::Message) &&
        popups->StateMachine()->ContainsStateInActiveStates(Popups::Popup::PopupIDName(PopupID::Message)))
        popups->Exit(PopupID::Message, {});
}

void WordMatchingPlayScreen::OnDestroy() {
    DetachPopupEvents();
    FadeAndScaleTweenScreen::OnDestroy();
}

void WordMatchingPlayScreen::Escape() { OnBackButtonClick(); }

void WordMatchingPlayScreen::OnExitFadeComplete(const ArgList& /*args*/) { ScreenMgr::Instance()->UnRegisterState(this); }

// Without the confirmation popup the button does nothing. Opening the popup pauses a running quiz
// through OnPopupEntered, so no state is set here.
void WordMatchingPlayScreen::OnBackButtonClick() {
    if (!PopupMgr::Instance()->GetPopupById(PopupID::PlayExit)) return;
    auto token = AliveToken();
    Popups::PopupClosedDelegate closed = [this, token](const std::string& message) {
        if (!token.expired()) OnPlayExitPopupClosed(message);
    };
    PopupMgr::Instance()->EnterWithAnimation(PopupID::PlayExit, Popups::SlideFromBottom(),
                                             StateMachine::MakeArgs(closed, std::string(LEAVE_MESSAGE)));
    ButtonSound::Play();
}

void WordMatchingPlayScreen::OnPlayExitPopupClosed(const std::string& message) {
    // An empty message counts as a wish to go on. Only Pause turns into Play, so a quiz in Ready,
    // Fail or Clear is not restarted.
    if (message.empty() || message == "continue") {
        if (gameController && gameController->IsSetUp() && gameController->State() == GameState::Pause)
            gameController->SetState(GameState::Play);
    } else if (message == "exit") {
        ChangeScreen(gameMode == GameMode::AbilityTest ? ScreenID::Title : ScreenID::StageSelect, ArgList{});
    }
}

void WordMatchingPlayScreen::OnPopupEntered(StateMachine::IStateMachine<Popups::Popup>*,
                                            const StateMachine::StateEventArgs<Popups::Popup>&) {
    // Pausing from Play alone means that a later resume cannot bring Ready, Fail or Clear into
    // Play.
    if (gameController && gameController->State() == GameState::Play) gameController->SetState(GameState::Pause);
}

void WordMatchingPlayScreen::OnPopupExited(StateMachine::IStateMachine<Popups::Popup>*,
                                           const StateMachine::StateEventArgs<Popups::Popup>&) {
    // With popups stacked, closing the upper one leaves the quiz paused; play resumes when the
    // last one has gone.
    if (!PopupMgr::AnyOpen() && gameController && gameController->State() == GameState::Pause)
        gameController->SetState(GameState::Play);
}

void WordMatchingPlayScreen::OnModifyReviewButtonClick() {
    if (!PopupMgr::Instance()->GetPopupById(PopupID::ModifyReview)) return;
    // The empty first argument fills the place where the other popups here receive their closed
    // callback.
    PopupMgr::Instance()->EnterWithAnimation(
        PopupID::ModifyReview, Popups::SlideFromBottom(),
        StateMachine::MakeArgs(std::any{}, CrosswordMapManager::Instance()->ActivePackIndex()));
    ButtonSound::Play();
}

}  // namespace Quillhaven::Crossword::UI

/*
 * Shows how a quiz ended and pays the ability test's coins. Enter reads the mode, the
 * passed-before flag, the answers and the category counts from its arguments, resets what an
 * earlier visit left, and then takes one of two paths: gauges for an ability test, or the level
 * badge for a level test. Later steps run as delayed tasks or tweens, so Enter stops the old ones
 * before it starts new ones. The coin flights here are display only, because the coins are booked
 * separately.
 */
#include "quiz/CommonSenseResultScreen.h"

#include <stdexcept>
#include <utility>

#include "engine/Node.h"
#include "engine/TweenShortcuts.h"
#include "foundation/TaskRunner.h"
#include "framework/ButtonSound.h"
#include "framework/ScreenFlow.h"
#include "framework/ScreenMgr.h"
#include "quiz/QuizTopBar.h"
#include "services/GoogleMobileAdsMgr.h"
#include "services/SoundMgr.h"
#include "services/Wallet.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword::UI {

using GameScreens::ScreenID;

// Gauge i shows element i + 1, so element 0 is not drawn. The rate sets both the height and the
// duration, which makes every gauge grow at the same speed: 3 right of 4 gives 0.75, a height of
// 174 and 0.75 seconds.
void ResultGaugeController::PlayAnimation(const std::vector<Save::RightAnswerCountData>& rightAnswerCountDatas) {
    for (Engine::Node* gauge : guages)
        if (gauge) gauge->sizeDelta = {GAUGE_WIDTH, 0};
    if (animationSequence.IsActive()) animationSequence.Kill();
    animationSequence = Engine::Tweens::NewSequence();
    bool first = true;
    // Written as i + 1 < size because size - 1 would wrap around on an empty list. Gauges beyond a
    // short list stay at height 0.
    for (std::size_t i = 0; i + 1 < rightAnswerCountDatas.size() && i < GAUGE_COUNT; ++i) {
        const auto& d = rightAnswerCountDatas[i + 1];
        Engine::Node* gauge = guages[i];
        if (!gauge) continue;
        // A category with no question (a short level test) shows an empty gauge, not 0 / 0.
        float rate = d.answerCount > 0 ? static_cast<float>(d.rightAnswerCount) / static_cast<float>(d.answerCount) : 0.0f;
        Engine::Tween grow =
            Engine::Tweens::DOSizeDelta(gauge, {GAUGE_WIDTH, rate * GAUGE_MAX_HEIGHT}, rate * GAUGE_ANIMATION_SPEED);
        grow.SetLink(gauge);
        // The first gauge present opens the sequence and the others join it, so they all start
        // together. A flag is used instead of i == 0 because the first slots may be null and
        // skipped.
        if (first)
            animationSequence.Append(grow);
        else
            animationSequence.Join(grow);
        first = false;
    }
    animationSequence.SetLink(GetNode());
}

void CommonSenseResultScreen::Init(StateMachine::IAnyStateMachine* machine) {
    FadeAndScaleTweenScreen::Init(machine);
    if (answerItemController) answerItemController->Init();
}

// Changes only the displayed number; the wallet is not touched here.
void CommonSenseResultScreen::SetRemaingingCoinAndText(std::int32_t coin) {
    if (coinText) coinText->SetText(std::to_string(coin));
}

Engine::Task CommonSenseResultScreen::Delayed(float delay, void (CommonSenseResultScreen::*step)()) {
    co_await Engine::WaitSeconds{delay};
    (this->*step)();
}

// Takes a member function so that every delayed step runs as a task of this component, which
// StopAllTasks in Enter can cancel.
void CommonSenseResultScreen::RunAfter(float delay, void (CommonSenseResultScreen::*step)()) { StartTask(Delayed(delay, step)); }

void CommonSenseResultScreen::KillBadgeTweens() {
    for (auto& t : badgeTweens)
        if (t.IsActive()) t.Kill();
    badgeTweens.clear();
}

void CommonSenseResultScreen::Enter(const ArgList& args) {
    FadeAndScaleTweenScreen::Enter(args);
    // Arguments the quiz did not pass (a caller fault, told by Arg) read as an empty ability test.
    const auto* mode = Arg<GameMode>(args, 0);
    const auto* before = Arg<bool>(args, 1);
    const auto* answers = Arg<std::vector<AnswerItemData>>(args, 2);
    const auto* counts = Arg<std::vector<Save::RightAnswerCountData>>(args, 3);
    gameMode = mode ? *mode : GameMode::AbilityTest;
    bool completedBefore = before && *before;
    answerItemDatas = answers ? *answers : std::vector<AnswerItemData>{};
    rightAnswerCountDatas = counts ? *counts : std::vector<Save::RightAnswerCountData>{};

    // The delayed steps of an earlier visit do not reach this one.
    StopAllTasks();
    KillBadgeTweens();
    if (answerItemFade.IsActive()) answerItemFade.Kill();

    // Hidden before SetUp: if the list was still showing, its OnDisable hands the old rows back to
    // the pool before new ones are taken. ShowAnswerItems makes it visible later.
    answerItemController->GetNode()->SetActive(false);
    answerItemController->SetUp(answerItemDatas);

    addCoinAmount = 0;
    coinIcon->SetActive(true);
    // A badge tween killed halfway leaves its node enlarged, so both scales start again from 1.
    if (badgeImage) badgeImage->GetNode()->localScale = {1, 1, 1};
    if (badgeLevelText) badgeLevelText->GetNode()->localScale = {1, 1, 1};

    if (gameMode == GameMode::AbilityTest) {
        badgeObject->SetActive(false);
        std::int32_t right = 0;
        for (const auto& d : rightAnswerCountDatas) right += d.rightAnswerCount;
        // Two coins for each right answer over all categories, element 0 included: 35 right
        // answers give 70 coins.
        addCoinAmount = ABILITY_COIN_PER_RIGHT_ANSWER * right;
        SetRemaingingCoinAndText(addCoinAmount);
        if (addCoinAmount > 0) {
            // Paid here, so the flight below gets save = false; passing true would add the coins a
            // second time.
            Wallet::Instance().Earn(addCoinAmount, Wallet::Reason::AbilityTest);
            QuizTopBar::PlayCoinFlyAnimation(coinIcon->Position(), addCoinAmount, COIN_DIVISION, false);
        }
        resultGaugeController->GetNode()->SetActive(true);
        for (Engine::Node* gauge : resultGaugeController->guages)
            if (gauge) gauge->sizeDelta = {ResultGaugeController::GAUGE_WIDTH, 0};
        // The gauges start after 1 second and a full one grows for 1 second, so they are done at 2
        // seconds, half a second before the list appears.
        RunAfter(GAUGE_DELAY, &CommonSenseResultScreen::PlayGaugeAnimation);
        RunAfter(ANSWER_ITEMS_DELAY, &CommonSenseResultScreen::ShowAnswerItems);
    } else {
        auto* catalogue = CrosswordMapManager::Instance();
        const int level = catalogue->ActiveLevelIndex();
        badgeObject->SetActive(true);
        resultGaugeController->GetNode()->SetActive(false);
        if (completedBefore) {
            SetRemaingingCoinAndText(0);
            // The level index counts from 0 and the player sees it from 1: index 4 reads as 5.
            badgeLevelText->SetText(std::to_string(level + 1));
            ShowAnswerItems();
            badgeImage->sprite = catalogue->GetBadgeSpriteToLevelIndex(level);
        } else {
            // Booked and written with the pass (WordMatchingGameController::OnClear).
            addCoinAmount = BADGE_PASS_COIN;
            SetRemaingingCoinAndText(addCoinAmount);
            badgeImage->sprite = catalogue->GetBadgeSpriteToLevelIndex(level - 1);
            Engine::Node* badge = badgeImage->GetNode();
            // The picture changes only when the level index is a multiple of BADGE_IN_LEVEL_COUNT;
            // at other levels just the number is animated.
            if (level % CrosswordMapManager::BADGE_IN_LEVEL_COUNT == 0) {
                Engine::Image* image = badgeImage;
                // The two tweens are timed by their delays: growing runs from 1.0 to 1.2 seconds
                // and shrinking from 1.2 to 1.5. The new picture is set as the growth starts.
                badgeTweens.push_back(
                    Engine::Tweens::DOScale(badge, 1.5f, 0.2f).SetDelay(1.0f).SetLink(badge).OnStart([image, catalogue, level] {
                        image->sprite = catalogue->GetBadgeSpriteToLevelIndex(level);
                    }));
                badgeTweens.push_back(Engine::Tweens::DOScale(badge, 1.0f, 0.3f).SetDelay(1.2f).SetLink(badge));
            }
            Engine::Text* levelText = badgeLevelText;
            // Starts with the number before this pass and switches during the tween: index 4 shows
            // 4, then 5.
            levelText->SetText(std::to_string(level));
            Engine::Node* textNode = levelText->GetNode();
            badgeTweens.push_back(
                Engine::Tweens::DOScale(textNode, 1.5f, 0.2f).SetDelay(1.0f).SetLink(textNode).OnStart([levelText, level] {
                    levelText->SetText(std::to_string(level + 1));
                }));
            badgeTweens.push_back(Engine::Tweens::DOScale(textNode, 1.0f, 0.3f).SetDelay(1.2f).SetLink(textNode));
            RunAfter(ANSWER_ITEMS_DELAY, &CommonSenseResultScreen::ShowAnswerItems);
            // Position and amount are copied so that the delayed call does not need this screen.
            // The 1.5 second delay matches the end of the badge tweens.
            Engine::Vector3 from = coinIcon->Position();
            std::int32_t amount = addCoinAmount;
            TaskRunner::RunAfterDelay(BADGE_COIN_FLY_DELAY,
                                      [from, amount] { QuizTopBar::PlayCoinFlyAnimation(from, amount, COIN_DIVISION, false); });
        }
    }

    if (auto* sound = SoundMgr::Instance()) sound->PlayOneShot(sound->playSuccess);
    TaskRunner::RunAfterDelay(INTERSTITIAL_DELAY, [] {
        if (auto* ads = GoogleMobileAdsMgr::Instance()) ads->ShowDelayInterstitial(nullptr);
    });
    // Exit turns these buttons back on, so the two calls must stay paired.
    QuizTopBar::SetActiveBackAndOption(false);
    if (auto* ads = GoogleMobileAdsMgr::Instance()) ads->ShowDelayInterstitial(nullptr);
}

void CommonSenseResultScreen::PlayGaugeAnimation() { resultGaugeController->PlayAnimation(rightAnswerCountDatas); }

// Takes the coin icon away and brings in the list. Without a canvas group the list simply appears,
// with no fade.
void CommonSenseResultScreen::ShowAnswerItems() {
    coinIcon->SetActive(false);
    answerItemController->GetNode()->SetActive(true);
    if (!answerItemCanvasGroup) return;
    answerItemCanvasGroup->alpha = 0;
    // Two running fades would both drive the same alpha, so the earlier one is ended first.
    if (answerItemFade.IsActive()) answerItemFade.Kill();
    answerItemFade = Engine::Tweens::DOFade(answerItemCanvasGroup, 1.0f, 0.5f);
    answerItemFade.SetLink(answerItemCanvasGroup->GetNode());
}

void CommonSenseResultScreen::Exit(const ArgList& args) {
    FadeAndScaleTweenScreen::Exit(args);
    QuizTopBar::SetActiveBackAndOption(true);
}

// Leaves for the place the quiz belongs to: the title after an ability test, the stage selection
// after a level test.
void CommonSenseResultScreen::Escape() {
    ChangeScreen(gameMode == GameMode::AbilityTest ? ScreenID::Title : ScreenID::StageSelect, ArgList{});
    ButtonSound::Play();
}

}  // namespace Quillhaven::Crossword::UI

/*
 * Runs a visit to the statistics screen: it refreshes the badge row, picks the group to show first
 * and starts the tree animation. Enter and Exit mirror each other on shared interface parts,
 * hiding the top bar's coin button and showing the title, then undoing both. The help overlay
 * opens by itself on the first visit, which is remembered in the player preferences.
 */
#include "statistics/StatisticsScreen.h"

#include "framework/ButtonSound.h"
#include "framework/ScreenMgr.h"
#include "hud/TopUIController.h"
#include "persistence/PlayerPrefsDatas.h"
#include "persistence/SaveMgr.h"

namespace Quillhaven::Crossword::UI {

using GameScreens::ScreenMgr;

StatisticsScreen::StatisticsScreen() {
    id = ScreenID::Statistics;
    fadeDuration = 0.25f;
}

void StatisticsScreen::Enter(const StateMachine::ArgList& args) {
    FadeAndScaleTweenScreen::Enter(args);
    // Init appends buttons, so it may run only once for this screen; SetUp below needs them and
    // runs on every entry.
    if (!isInited) {
        isInited = true;
        if (statisticsBadgeButtonController) statisticsBadgeButtonController->Init();
    }
    if (statisticsBadgeButtonController) statisticsBadgeButtonController->SetUp();
    int unlock = Save::SaveMgr::Instance().GetUnlockLevel();
    if (emptyState) emptyState->SetActive(unlock == 0);
    if (unlock > 0) {
        // The group of the highest unlocked level: 5 gives group 0, 6 gives group 1, 12 gives
        // group 2.
        int group = (unlock - 1) / 5;
        if (statisticsController) statisticsController->PlayAnimation(group);
        if (statisticsBadgeButtonController) {
            statisticsBadgeButtonController->SetPositionButtonEffect(group);
            statisticsBadgeButtonController->SetContentPositionToChild(group);
        }
    } else {
        // With no level unlocked the totals are all zero, and the branches are drawn at their
        // minimum height.
        if (statisticsController) statisticsController->PlayAnimationAll();
        if (statisticsBadgeButtonController) statisticsBadgeButtonController->SetPositionButtonEffectAtAllButton();
    }
    if (auto* bar = TopUIController::Instance()) bar->SetActiveCoinButton(false);
    if (titleText) titleText->SetActive(true);
    bool first = PlayerPrefsDatas::GetBoolData(STATISTICS_FIST_VISIT_KEY, true);
    if (howto) howto->SetActive(first);
    if (first) PlayerPrefsDatas::SetBoolData(STATISTICS_FIST_VISIT_KEY, false);
}

void StatisticsScreen::Exit(const StateMachine::ArgList& args) {
    FadeAndScaleTweenScreen::Exit(args);
    if (auto* bar = TopUIController::Instance()) bar->SetActiveCoinButton(true);
    if (titleText) titleText->SetActive(false);
}

void StatisticsScreen::Escape() {
    // The how-to covers the screen like a popup: the back key closes it first.
    if (howto && howto->ActiveSelf()) {
        HideHowTo();
        ButtonSound::Play();
        return;
    }
    if (auto* screens = ScreenMgr::Instance()) screens->ChangeState(ScreenID::Title, {});
    ButtonSound::Play();
}

void StatisticsScreen::OnHowToButtonClick() {
    if (howto) howto->SetActive(true);
    ButtonSound::Play();
}

void StatisticsScreen::HideHowTo() {
    if (howto) howto->SetActive(false);
}

}  // namespace Quillhaven::Crossword::UI

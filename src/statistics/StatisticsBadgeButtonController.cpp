/*
 * Builds the row of badge buttons and passes their clicks on to the statistics tree. Init fills
 * the list and SetUp then refreshes each button in it, so Init has to come first. A button's place
 * in the list is its badge index, which click handling, highlighting and scrolling rely on. One
 * shared highlight node moves from button to button.
 */
#include "statistics/StatisticsBadgeButtonController.h"

#include "foundation/ResourceLoader.h"
#include "foundation/UIExtension.h"
#include "framework/ButtonSound.h"
#include "persistence/SaveMgr.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword::UI {

// Appends without clearing the list, so a second call would double the row.
void StatisticsBadgeButtonController::Init() {
    auto* maps = CrosswordMapManager::Instance();
    int count = maps ? maps->BadgeSpriteLength() : 0;
    for (int i = 0; i < count; ++i) {
        auto* button = ResourceLoader::LoadAndInstaniate<StatisticsBadgeButton>(badgeButtonTemplate, contentRT);
        // A template that fails to load ends the loop; the buttons made so far stay in the row.
        if (!button) return;
        button->ButtonClickAction = [this](int index) { OnBadgeButtonClick(index); };
        statisticsBadgeButtons.push_back(button);
    }
}

void StatisticsBadgeButtonController::SetUp() {
    for (std::size_t b = 0; b < statisticsBadgeButtons.size(); ++b) statisticsBadgeButtons[b]->SetUp(static_cast<int>(b));
    int unlock = Save::SaveMgr::Instance().GetUnlockLevel();
    if (allBadgeText) {
        if (Engine::Node* all = allBadgeText->GetNode()->Parent()) all->SetActive(unlock > 0);
        allBadgeText->SetText("1~" + std::to_string(unlock));
    }
}

void StatisticsBadgeButtonController::OnBadgeButtonClick(int index) {
    if (statisticsController) statisticsController->PlayAnimation(index);
    ButtonSound::Play();
    SetPositionButtonEffect(index);
}

void StatisticsBadgeButtonController::OnAllLevelBadgeButtonClick() {
    if (statisticsController) statisticsController->PlayAnimationAll();
    SetPositionButtonEffectAtAllButton();
    ButtonSound::Play();
}

void StatisticsBadgeButtonController::PutEffectUnder(Engine::Node* button) {
    if (!badgeEffect || !button) return;
    badgeEffect->SetParent(button, false);
    // First among the children, so the highlight lies behind the button's other parts.
    badgeEffect->SetAsFirstSibling();
}

void StatisticsBadgeButtonController::SetPositionButtonEffect(int index) {
    // An index past the row, such as a level group without a button, leaves the highlight where it
    // is.
    if (index < 0 || index >= static_cast<int>(statisticsBadgeButtons.size())) return;
    PutEffectUnder(statisticsBadgeButtons[static_cast<std::size_t>(index)]->GetNode());
}

void StatisticsBadgeButtonController::SetPositionButtonEffectAtAllButton() {
    if (allBadgeText) PutEffectUnder(allBadgeText->GetNode()->Parent());
}

void StatisticsBadgeButtonController::SetContentPositionToChild(int index) {
    if (!scrollRect || index < 0 || index >= static_cast<int>(statisticsBadgeButtons.size())) return;
    UIExtension::SnapTo(scrollRect, statisticsBadgeButtons[static_cast<std::size_t>(index)]->GetNode());
}

}  // namespace Quillhaven::Crossword::UI

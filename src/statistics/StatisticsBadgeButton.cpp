/*
 * Turns the saved records of one level group into a badge's look and click state. SetUp counts the
 * passed levels and derives the rest from that count, so it has to run again whenever the records
 * may have changed.
 */
#include "statistics/StatisticsBadgeButton.h"

#include "persistence/SaveMgr.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword::UI {

void StatisticsBadgeButton::SetUp(int index) {
    badgeIndex = index;
    auto& save = Save::SaveMgr::Instance();
    int passed = 0;
    while (passed < CrosswordMapManager::BADGE_IN_LEVEL_COUNT) {
        auto record = save.GetLevelData(CrosswordMapManager::BADGE_IN_LEVEL_COUNT * index + passed);
        // The count stops at the first gap: with levels 1, 2 and 4 of the group passed it is 2.
        if (!record || !record->completed) break;
        ++passed;
    }
    buttonClickable = passed > 0;
    Engine::SpritePtr picture;
    if (auto* maps = CrosswordMapManager::Instance()) picture = maps->GetBadgeSpriteToBadgeIndex(index);
    if (badgeOriginImage) {
        badgeOriginImage->sprite = picture;
        badgeOriginImage->GetNode()->SetActive(passed > 0);
    }
    if (badgeGrayscaleImage) {
        bool grey = passed != CrosswordMapManager::BADGE_IN_LEVEL_COUNT;
        badgeGrayscaleImage->GetNode()->SetActive(grey);
        if (grey) {
            std::size_t i = static_cast<std::size_t>(index);
            badgeGrayscaleImage->sprite = i < grayscaleSprites.size() && grayscaleSprites[i] ? grayscaleSprites[i] : picture;
            // The grey layer covers the share still to pass: 3 of 5 gives a fill of 0.4.
            badgeGrayscaleImage->SetFillAmount(1.f - static_cast<float>(passed) / CrosswordMapManager::BADGE_IN_LEVEL_COUNT);
        }
    }
    // Index 2 reads 11~15.
    if (stageText) stageText->SetText(std::to_string(5 * index + 1) + "~" + std::to_string(5 * index + 5));
}

void StatisticsBadgeButton::OnButtonClick() {
    if (buttonClickable && ButtonClickAction) ButtonClickAction(badgeIndex);
}

}  // namespace Quillhaven::Crossword::UI

/*
 * Draws one page of numbered stages from the saved progress and turns taps, swipes and page
 * buttons into opened screens. A tap runs from the button through the controller's callback to the
 * screen, which checks the lock and the catalogue before it opens a stage. SetPage redraws the
 * page, makes it the catalogue's active level and saves it for the next visit, so the three stay
 * in step. Awake has to restore the page before OnEnable draws it, and Init has to connect the
 * screen before a tap can reach it.
 */
#include "crossword/StageSelectButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "crossword/LevelThemes.h"
#include "crossword/PlayScreen.h"
#include "engine/Log.h"
#include "engine/PhoneToolkit.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/ButtonSound.h"
#include "framework/ScreenFlow.h"
#include "persistence/SaveMgr.h"
#include "wordplay/CrosswordMapManager.h"
#include "wordplay/GameMode.h"

namespace Quillhaven::Crossword::UI {

using Save::SaveMgr;

// ---------------------------------------------------------------- StageSelectButton

void StageSelectButton::Awake() {
    if (auto* button = GetNode()->GetComponent<Engine::Button>()) button->onClick.Add(this, &StageSelectButton::OnClick);
}

void StageSelectButton::OnClick() {
    if (onClickAction) onClickAction(packIndex);
}

// Levels count from zero here, and a missing record of the level before counts as not passed. If a
// level holds eight stages, pack index 7 falls in level 0 and is open, while pack index 8 falls in
// level 1 and waits for the test of level 0.
bool IsStageLocked(int packIndex) {
    int level = packIndex / CrosswordMapManager::LEVEL_IN_PACK_COUNT;
    if (level == 0) return false;
    auto before = SaveMgr::Instance().GetLevelData(level - 1);
    return !before || !before->completed;
}

// The same buttons serve page after page, so each call sets the ring, star, dimming and padlock
// for both outcomes; setting them only when solved or locked would leave the look of the page
// before.
void StageSelectButton::SetUp(int index) {
    SaveMgr& save = SaveMgr::Instance();
    bool solved = save.GetCompleteData(index);
    float fill = 0;
    std::shared_ptr<Save::ProgressData> record;
    if (solved) {
        fill = 1;
    } else if (save.TryGetProgressData(index, record) && record) {
        auto map = CrosswordMapManager::Instance()->GetCrosswordMap(index);
        // The ring shows matched words over all words of the map, so 3 of 12 gives 0.25. A missing
        // map or one without words leaves it at 0 and avoids a division by zero.
        if (map && !map->wordDatas.empty())
            fill = static_cast<float>(record->matchedWords.size()) / static_cast<float>(map->wordDatas.size());
    }
    if (progressCircle) progressCircle->SetFillAmount(fill);
    if (star) star->SetActive(solved);
    if (stageText) stageText->SetText(std::to_string(index + 1));
    packIndex = index;
    locked = IsStageLocked(index);
    if (face) face->alpha = locked ? LOCKED_ALPHA : 1.f;
    if (lockIcon) lockIcon->SetActive(locked);
}

// ---------------------------------------------------------------- StageSelectButtonController

int StageSelectButtonController::SavedPage() { return Engine::PlayerPrefs::GetInt(STAGE_PAGE_KEY, 0); }

void StageSelectButtonController::SetSavedPage(int value) {
    Engine::PlayerPrefs::SetInt(STAGE_PAGE_KEY, value);
    Engine::PlayerPrefs::Save();
}

int StageSelectButtonController::MaxPage() {
    // The factor 0.125 is one over the eight buttons of a page. Rounding up gives the remainder a
    // page of its own: 17 stages make 2.125, hence 3 pages.
    return static_cast<int>(std::ceil(CrosswordMapManager::Instance()->MaxStage() * 0.125));
}

void StageSelectButtonController::Awake() {
    page = SavedPage();
    // A page saved with a longer catalogue would leave the player on a page with no way back.
    if (MaxPage() > 0 && !IsValidPage(page)) page = std::clamp(page, 0, MaxPage() - 1);
    // These callbacks capture a bare pointer to the controller, so it must still exist whenever a
    // button or the swiper calls them.
    for (StageSelectButton* button : stageSelectButtons)
        if (button) button->onClickAction = [this](int index) { OnStageSelectButtonClick(index); };
    if (pageSwiper) {
        pageSwiper->leftSwipeAction = [this] { SetPrevPage(); };
        pageSwiper->rightSwipeAction = [this] { SetNextPage(); };
    }
}

void StageSelectButtonController::OnEnable() { SetPage(page); }

// Leaves the page member alone, so a caller updates page itself; if the two differed, the next
// swipe would count from a page that is not on show.
void StageSelectButtonController::SetPage(int value) {
    SaveMgr& save = SaveMgr::Instance();
    int solvedCount = 0;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        int index = CrosswordMapManager::LEVEL_IN_PACK_COUNT * value + i;
        if (StageSelectButton* button = stageSelectButtons[static_cast<std::size_t>(i)]) button->SetUp(index);
        solvedCount += save.GetCompleteData(index);
    }
    bool allSolved = solvedCount == BUTTON_COUNT;
    if (badgeImage && badgeImage->GetNode()->Parent()) badgeImage->GetNode()->Parent()->SetActive(allSolved);
    if (badgeGaugeObject) badgeGaugeObject->SetActive(!allSolved);
    if (allSolved) {
        if (badgeImage) badgeImage->sprite = CrosswordMapManager::Instance()->GetBadgeSpriteToLevelIndex(value);
        if (badgeLevelText) badgeLevelText->SetText(std::to_string(value + 1));
        if (badgeEffect) badgeEffect->SetActive(value == save.GetUnlockLevel());
        auto level = save.GetLevelData(value);
        bool passed = level && level->completed;
        if (badgeHintText) badgeHintText->SetText(passed ? PASSED_HINT : TEST_HINT);
        if (passedMark) passedMark->SetActive(passed);
    } else {
        if (badgeGaugeImage) {
            // The arc runs from 0.08 with none solved towards 0.92 for a full level, and four
            // solved give 4 * 0.125 * 0.84 + 0.08 = 0.5.
            badgeGaugeImage->SetFillAmount(static_cast<float>(solvedCount * 0.125 * 0.84 + 0.08));
            // The fill starts at a sliver so the first stage shows at once; with none solved the
            // gauge is drawn empty rather than with a stub that reads as progress.
            badgeGaugeImage->SetEnabled(solvedCount > 0);
        }
        if (guegeLevelText) guegeLevelText->SetText(std::to_string(value + 1));
        if (themeText) themeText->SetText(LevelThemes::TitleOf(value));
    }
    if (pageText) pageText->SetText(std::to_string(value + 1) + "/" + std::to_string(MaxPage()));
    CrosswordMapManager::Instance()->SetActiveLevelIndex(value);
    SetSavedPage(value);
}

bool StageSelectButtonController::IsValidPage(int value) { return value >= 0 && value < MaxPage(); }

void StageSelectButtonController::SetNextPage() {
    // Tested before anything changes, so at the last page the call leaves the page, the saved
    // value and the sound untouched.
    if (!IsValidPage(page + 1)) return;
    page += 1;
    SetPage(page);
    ButtonSound::Play();
}

void StageSelectButtonController::SetPrevPage() {
    if (!IsValidPage(page - 1)) return;
    page -= 1;
    SetPage(page);
    ButtonSound::Play();
}

void StageSelectButtonController::OnStageSelectButtonClick(int stageIndex) {
    if (onClickAction) onClickAction(stageIndex);
    ButtonSound::Play();
}

// ---------------------------------------------------------------- StageSelectScreen

void StageSelectScreen::Init(StateMachine::IAnyStateMachine* machine) {
    FadeAndScaleTweenScreen::Init(machine);
    if (stageSelectButtonController)
        stageSelectButtonController->onClickAction = [this](int index) { OnStageSelectButtonClick(index); };
}

void StageSelectScreen::OnStageSelectButtonClick(int packIndex) {
    // The lock is worked out afresh from the save data, not taken from the button's stored flag. A
    // negative index is not caught here, since it can divide down to level 0; the range test below
    // handles it.
    bool locked = IsStageLocked(packIndex);
    CrosswordMapManager* catalogue = CrosswordMapManager::Instance();
    if (locked) {
        Engine::Platform::Device().ShowToast(LOCKED_TEXT, false);
    } else if (packIndex >= 0 && packIndex < catalogue->MaxStage()) {
        if (catalogue->IsPlayable(packIndex)) {
            // The screen opens with empty arguments, so the chosen stage travels through the
            // catalogue and has to be set first.
            catalogue->SetActivePackIndex(packIndex);
            OpenScreenTemplate(PlayScreen::TEMPLATE, {});
        } else {
            // A broken map keeps its number but cannot be opened; the catalogue said why when it loaded.
            Engine::Log::Warning("Stage " + std::to_string(packIndex + 1) + " is not opened: " + catalogue->MapFault(packIndex));
        }
    }
    ButtonSound::Play();
}

void StageSelectScreen::OnBadgeButtonClick() {
    // The level test's screen comes with the quiz; without its template the button does nothing.
    if (Engine::Resources::HasTemplate(WORD_MATCHING_TEMPLATE))
        OpenScreenTemplate(WORD_MATCHING_TEMPLATE, StateMachine::MakeArgs(GameMode::BadgePlay));
    ButtonSound::Play();
}

void StageSelectScreen::OnNextButtonClick() {
    if (stageSelectButtonController) stageSelectButtonController->SetNextPage();
    ButtonSound::Play();
}

void StageSelectScreen::OnPrevButtonClick() {
    if (stageSelectButtonController) stageSelectButtonController->SetPrevPage();
    ButtonSound::Play();
}

void StageSelectScreen::Escape() {
    ChangeScreen(GameScreens::ScreenID::Title, {});
    ButtonSound::Play();
}

}  // namespace Quillhaven::Crossword::UI

/*
 * Shows the result of a solved stage and leads on from it. ClearScreen::Enter takes from its first
 * argument whether the stage had been solved before and hands that, with the coin amount, to
 * ClearUIController::SetUp, which works out the gauge and the next-stage button from the
 * catalogue's active index and the save. Nothing here credits coins or records the clear, so both
 * have to be saved before the screen opens. The next-stage handler moves the catalogue's active
 * index and then opens the play screen.
 */
#include "crossword/ClearScreen.h"

#include <string>

#include "crossword/PlayScreen.h"
#include "engine/TweenShortcuts.h"
#include "framework/ButtonSound.h"
#include "framework/ScreenFlow.h"
#include "hud/TopUIController.h"
#include "persistence/SaveMgr.h"
#include "services/GoogleMobileAdsMgr.h"
#include "services/SoundMgr.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword::UI {

using Save::SaveMgr;

// ---------------------------------------------------------------- ClearUIController

void ClearUIController::SetUp(bool alreadyCompleted, std::int32_t amount) {
    addCoinAmount = amount;
    CrosswordMapManager* catalogue = CrosswordMapManager::Instance();
    const int pack = catalogue->ActivePackIndex();
    constexpr int PER_LEVEL = CrosswordMapManager::LEVEL_IN_PACK_COUNT;
    // Offered inside a level only, and not on the catalogue's last stage (it would replay it).
    if (nextStageButton) nextStageButton->SetActive(pack % PER_LEVEL != PER_LEVEL - 1 && pack + 1 < catalogue->MaxStage());
    if (levelText) levelText->SetText(std::to_string(catalogue->ActiveLevelIndex() + 1));
    SaveMgr& save = SaveMgr::Instance();
    int solvedInLevel = 0;
    // Integer division finds the level's first stage, so the loop counts the solved stages of the
    // whole level, this one included once its clear is saved.
    for (int i = 0; i < PER_LEVEL; ++i) solvedInLevel += save.GetCompleteData(pack / PER_LEVEL * PER_LEVEL + i);
    const float endFill = GaugeFill(solvedInLevel);

    // A gauge tween left from an earlier showing would go on writing the fill amount over the
    // values set below.
    gaugeTween.Kill();
    if (alreadyCompleted) {
        if (gaugeImage) gaugeImage->SetFillAmount(endFill);
        if (coinText) coinText->SetText("0");
        return;
    }
    // The coins were booked and written with the clear (GameController::OnClear).
    if (coinText) coinText->SetText(std::to_string(addCoinAmount));
    // The coin flight hangs on the gauge tween's completion, so without a gauge image no coins fly
    // either.
    if (!gaugeImage) return;
    // Starts one solved stage back: with three solved the fill runs from 0.3 to 0.4.
    gaugeImage->SetFillAmount(GaugeFill(solvedInLevel - 1));
    std::int32_t coins = addCoinAmount;
    gaugeTween = Engine::Tweens::DOFillAmount(gaugeImage, endFill, GAUGE_DURATION)
                     .SetLink(gaugeImage->GetNode())
                     .OnComplete([this, coins] {
                         // The coins are booked already: the flight only shows them arriving.
                         TopUIController* topBar = TopUIController::Instance();
                         if (topBar && coinIconTf)
                             topBar->PlayCoinFlyAnimation(coinIconTf->Position(), coins, COIN_DIVISION, false);
                     });
}

// ---------------------------------------------------------------- ClearScreen

void ClearScreen::Enter(const GameScreens::ArgList& args) {
    FadeAndScaleTweenScreen::Enter(args);
    const bool* already = Arg<bool>(args, 0);
    // A missing argument counts as a first clear, which shows the reward.
    bool alreadyCompleted = already && *already;
    if (clearUIController) clearUIController->SetUp(alreadyCompleted, alreadyCompleted ? 0 : FIRST_CLEAR_COIN);
    GoogleMobileAdsMgr::Instance()->ShowDelayInterstitial(nullptr);
    if (TopUIController* topBar = TopUIController::Instance()) {
        topBar->SetActiveBackButton(false);
        topBar->SetActiveOptionButton(false);
    }
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlayOneShot(sound->playSuccess);
}

void ClearScreen::Exit(const GameScreens::ArgList& args) {
    FadeAndScaleTweenScreen::Exit(args);
    if (TopUIController* topBar = TopUIController::Instance()) {
        // Undoes what Enter hid, as the top bar is shared with the other screens.
        topBar->SetActiveBackButton(true);
        topBar->SetActiveOptionButton(true);
    }
}

void ClearScreen::Escape() { OnExitButtonClick(); }

void ClearScreen::OnExitButtonClick() {
    ChangeScreen(GameScreens::ScreenID::StageSelect, {});
    ButtonSound::Play();
}

void ClearScreen::OnNextLevelButtonClick() {
    CrosswordMapManager* catalogue = CrosswordMapManager::Instance();
    int next = catalogue->ActivePackIndex() + 1;
    // The stage is not passed as an argument, so the index must change before the screen opens.
    // Past the catalogue's end it stays, and the same stage opens again.
    if (next >= 0 && next < catalogue->MaxStage()) catalogue->SetActivePackIndex(next);
    OpenScreenTemplate(PlayScreen::TEMPLATE, {});
    ButtonSound::Play();
}

}  // namespace Quillhaven::Crossword::UI

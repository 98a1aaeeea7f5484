/*
 * Brings up the hub screen, opens the daily quiz and leads on to stage selection, statistics and
 * the ability test. Entering refreshes the badge from the save data, and one flag separates the
 * first entry from later ones. Work that waits for a delay or an ad holds a weak alive token
 * beside the raw this pointer and does nothing if the screen has gone by then. The ability test
 * screen is loaded from its template only when it is asked for.
 */
#include "shell/TitleScreen.h"

#include <memory>
#include <string>

#include "daily/DailyCommonsenseLoader.h"
#include "daily/DailyCommonsensePopup.h"
#include "foundation/ResourceLoader.h"
#include "foundation/TaskRunner.h"
#include "framework/MoveTweenPopupAnimation.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "services/GoogleMobileAdsMgr.h"
#include "services/SoundMgr.h"
#include "wordplay/CrosswordMapManager.h"
#include "wordplay/GameMode.h"

namespace Quillhaven::Crossword::UI {

using namespace Engine;
using GameScreens::GameScreen;
using GameScreens::ScreenID;
using GameScreens::ScreenMgr;
using Save::SaveMgr;

TitleScreen::TitleScreen() { id = ScreenID::Title; }

void TitleScreen::Enter(const GameScreens::ArgList& args) {
    FadeAndScaleTweenScreen::Enter(args);
    // Must come before OnEnterContent, which sets the flag; after it the banner would not be
    // requested here.
    if (!showedDailyCommonsense) GoogleMobileAdsMgr::Instance()->ShowBannerAD();
    OnEnterContent();
    if (commonSenseTestADImage) commonSenseTestADImage->SetActive(SaveMgr::Instance().GetPlayedCommonSenseTest());
}

void TitleScreen::OnEnterContent() {
    if (!showedDailyCommonsense) {
        if (DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD) {
            std::weak_ptr<bool> self = AliveToken();
            TaskRunner::RunAfterDelay(SHOW_DAILY_DELAY, [this, self] {
                if (!self.expired()) ShowDailyCommonsense();
            });
        }
        // Set whether or not a reward was waiting, so later entries neither ask for the banner nor
        // open the quiz by themselves.
        showedDailyCommonsense = true;
    }
    int level = SaveMgr::Instance().GetUnlockLevel();
    // The badge lookup takes a zero-based level index: unlock level 7 asks for index 6, while the
    // text shows 7.
    if (badgeImage) badgeImage->sprite = CrosswordMapManager::Instance()->GetBadgeSpriteToLevelIndex(level - 1);
    if (badgeLevelText) badgeLevelText->SetText(std::to_string(level));
}

void TitleScreen::ShowDailyCommonsense() {
    if (dailyCommonsenseLoader) dailyCommonsenseLoader->Show();
}

void TitleScreen::Escape() {
    Popups::PopupMgr::Instance()->EnterWithAnimation(Popups::PopupID::MainBack, Popups::SlideFromBottom(POPUP_SLIDE_DURATION),
                                                     {});
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::OnGameStartButtonClick() {
    ScreenMgr::Instance()->ChangeState(ScreenID::StageSelect, {});
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::OnStatisticsButtonClick() {
    ScreenMgr::Instance()->ChangeState(ScreenID::Statistics, {});
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::OnDailyCommonsenseButtonClick() {
    ShowDailyCommonsense();
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::OnWordMatchingGameButtonClick() {
    if (SaveMgr::Instance().GetPlayedCommonSenseTest()) {
        std::weak_ptr<bool> self = AliveToken();
        GoogleMobileAdsMgr::Instance()->ShowRewardedAd([this, self] {
            if (!self.expired()) ChangeWordMatchingGameScreen();
        });
    } else {
        ChangeWordMatchingGameScreen();
        // From now on a tap goes through the ad branch, and the next Enter shows the ad mark.
        SaveMgr::Instance().SetPlayedCommonSenseTest(true);
    }
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::ChangeWordMatchingGameScreen() {
    ScreenMgr* screens = ScreenMgr::Instance();
    auto* screen = ResourceLoader::LoadAndInstaniate<GameScreen>(
        WORD_MATCHING_TEMPLATE, screens->screenHolder ? screens->screenHolder : screens->GetNode());
    if (!screen) return;
    // The manager has to know the new screen before ChangeState can reach it by its id.
    screens->RegisterState(screen);
    screens->ChangeState(ScreenID::WordMatchingPlay, StateMachine::MakeArgs(GameMode::AbilityTest));
}

}  // namespace Quillhaven::Crossword::UI

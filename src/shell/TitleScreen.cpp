#include "shell/TitleScreen.h"

#include <memory>
#include <string>

#include "daily/DailyCommonsenseLoader.h"
#include "daily/DailyCommonsensePopup.h"
#include "engine/Log.h"
#include "engine/Resources.h"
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

bool TitleScreen::ScreenRegistered(ScreenID screenID) {
    auto* machine = ScreenMgr::Instance()->StateMachine();
    if (!machine) return false;
    try {
        machine->GetStateInRegisteredStates(GameScreen::ScreenIDName(screenID));
        return true;
    } catch (const StateMachine::StateNotFoundError&) {
        return false;
    }
}

void TitleScreen::Enter(const GameScreens::ArgList& args) {
    FadeAndScaleTweenScreen::Enter(args);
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
        showedDailyCommonsense = true;
    }
    int level = SaveMgr::Instance().GetUnlockLevel();
    if (badgeImage) badgeImage->sprite = CrosswordMapManager::Instance()->GetBadgeSpriteToLevelIndex(level - 1);
    if (badgeLevelText) badgeLevelText->SetText(std::to_string(level));
}

void TitleScreen::ShowDailyCommonsense() {
    if (dailyCommonsenseLoader) dailyCommonsenseLoader->Show();
}

void TitleScreen::Escape() {
    using Popups::MoveTweenPopupAnimation;
    Popups::PopupMgr::Instance()->EnterWithAnimation(
        Popups::PopupID::MainBack,
        std::make_unique<MoveTweenPopupAnimation>(MoveTweenPopupAnimation::MoveDirection::BottonToCenter, POPUP_SLIDE_DURATION),
        {});
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::OnGameStartButtonClick() {
    if (ScreenRegistered(ScreenID::StageSelect)) ScreenMgr::Instance()->ChangeState(ScreenID::StageSelect, {});
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::OnStatisticsButtonClick() {
    if (ScreenRegistered(ScreenID::Statistics)) ScreenMgr::Instance()->ChangeState(ScreenID::Statistics, {});
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::OnDailyCommonsenseButtonClick() {
    ShowDailyCommonsense();
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::OnWordMatchingGameButtonClick() {
    // Until the quiz screen exists the button waits, and the free visit stays unused.
    if (!Resources::HasTemplate(WORD_MATCHING_TEMPLATE)) {
        Log::Warning(std::string("No template at \"") + WORD_MATCHING_TEMPLATE + "\": the ability test is not available yet");
        SoundMgr::Instance()->PlayOneShotButtonSound();
        return;
    }
    if (SaveMgr::Instance().GetPlayedCommonSenseTest()) {
        std::weak_ptr<bool> self = AliveToken();
        GoogleMobileAdsMgr::Instance()->ShowRewardedAd([this, self] {
            if (!self.expired()) ChangeWordMatchingGameScreen();
        });
    } else {
        ChangeWordMatchingGameScreen();
        SaveMgr::Instance().SetPlayedCommonSenseTest(true);
    }
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TitleScreen::ChangeWordMatchingGameScreen() {
    ScreenMgr* screens = ScreenMgr::Instance();
    auto* screen = ResourceLoader::LoadAndInstaniate<GameScreen>(
        WORD_MATCHING_TEMPLATE, screens->screenHolder ? screens->screenHolder : screens->GetNode());
    if (!screen) return;
    screens->RegisterState(screen);
    screens->ChangeState(ScreenID::WordMatchingPlay, StateMachine::MakeArgs(GameMode::AbilityTest));
}

}  // namespace Quillhaven::Crossword::UI

// Stage selection, the play screen and the clear screen through the real main scene, on the
// small stages of tests/data/stages (a content folder) and maps appended to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "crossword/ClearScreen.h"
#include "crossword/ClueListPopup.h"
#include "crossword/FirstStageGuide.h"
#include "crossword/GameController.h"
#include "crossword/PlayScreen.h"
#include "crossword/StageSelectButton.h"
#include "engine/FileSystem.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/TextMetrics.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"
#include "persistence/PlayerPrefsDatas.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "scene/MainScene.h"
#include "wordplay/CrosswordMapManager.h"

using namespace Engine;
using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::UI;
using Quillhaven::Crossword::Save::SaveMgr;
using ScreenID = GameScreens::ScreenID;
using State = GameController::GameState;

namespace {

// Plays stages through the real screens: the fixture starts the game as a guest, walks to stage
// selection and offers helpers that tap stages and type answers. Results are checked on the
// widgets, in the save singleton and, after an unload and a fresh load, on disk. Stages are
// counted from 0 in the code and from 1 on the buttons, with eight to a page and to a level. Stage
// data comes from a small content folder, and tests that need more stages append copies of the
// second one.
const std::string SELECT = "Main/Screens/Stage Select Screen/Page/";
const std::string PLAY = "Main/Screens/Play Screen/";

struct StagesFlow : ::testing::Test {
    Testing::Harness h;
    bool guideFirstVisit = false;  // the first-stage guide's own test shows it

    StagesFlow() {
        Resources::SetContentPath(std::string(GV_TEST_DATA_DIR) + "/stages");
        // The save and settings singletons outlive a test, so each one begins by forgetting what
        // the last left in memory.
        SaveMgr::Instance().Unload();
        Save::SettingMgr::Unload();
    }
    ~StagesFlow() override {
        SaveMgr::Instance().Unload();
        Save::SettingMgr::Unload();
        Resources::Clear();
    }

    // The main scene with the two shipped stages, then `extra` more (copies of stage 2), and
    // stage selection shown.
    void Start(int extra = 0) {
        SaveMgr::Instance().Load(false, nullptr);
        SaveMgr::Instance().SetLoginType(SaveMgr::LoginType::Guest);
        BuildMainScene({});
        PlayerPrefsDatas::SetBoolData(FirstStageGuide::FIRST_VISIT_KEY, guideFirstVisit);
        std::vector<TextAsset> more;
        std::string text = *FileSystem::ReadAllText(std::string(GV_TEST_DATA_DIR) + "/stages/maps/0002.json");
        for (int i = 0; i < extra; ++i) more.push_back({"extra" + std::to_string(i) + ".json", text});
        CrosswordMapManager::Instance()->AddCrosswordMaps(more);
        // The game as it starts: loading, the title, its start button.
        WaitFor(ScreenID::Title, 30);
        h.StepSeconds(0.5f);
        h.Tap("Main/Screens/Title Screen/gameStartButton");
        WaitFor(ScreenID::StageSelect);
        h.StepSeconds(0.5f);
    }

    ScreenID Current() const {
        auto* s = GameScreens::ScreenMgr::Instance()->GetCurrentScreen();
        return s ? s->ID() : ScreenID::None;
    }
    // Null when no popup is open, so tests assert it before asking for the id.
    Popups::Popup* TopPopup() const { return Popups::PopupMgr::Instance()->StateMachine()->CurrentState(); }
    StageSelectButtonController* Controller() const { return h.Require(SELECT)->GetComponent<StageSelectButtonController>(); }
    // Looked up anew on each call, because the play screen's node is destroyed after leaving. A
    // pointer kept from one visit must not be used in the next.
    GameController* Game() const { return h.Require("Main/Screens/Play Screen")->GetComponent<GameController>(); }
    // `i` is the button's place on the page shown, 0 to 7, not the stage's index: on the second
    // page TapStage(0) means stage index 8.
    void TapStage(int i) {
        h.Tap(SELECT + "Stages/stageSelectButton" + std::to_string(i));
        h.StepSeconds(0.5f);
    }
    // Types the selected word's open cells with the letter buttons.
    void AnswerSelected() {
        // Answers whatever word is selected at the moment and selects none itself. To solve a
        // stage, tests call it again after about 1.2 seconds, when the game has shown its mark and
        // moved on to the next word.
        GameController* game = Game();
        auto word = game->boardHighlightController->SelectedWordData();
        ASSERT_TRUE(word);
        std::u16string letters = word->Letters();
        for (int i = 0; i < word->Length(); ++i) {
            BoardCell* cell = game->boardController->GetBoardCell(word->CellOf(i));
            // A cell already filled by a solved crossing word takes no letter. Tapping one for it
            // would put every later letter in the wrong cell.
            if (cell->State() == BoardCell::CellState::Completed) continue;
            bool tapped = false;
            // The letter alone is not enough: the button must also be in its Basic state. The
            // search ends at the first match, so one button is tapped per open cell.
            for (auto* b : game->letterSelectionButtonController->letterSelectionButtons)
                if (b->GetButtonState() == LetterSelectionButton::ButtonState::Basic &&
                    b->GetLetter() == letters[static_cast<std::size_t>(i)]) {
                    h.Tap(b->GetNode());
                    tapped = true;
                    break;
                }
            ASSERT_TRUE(tapped) << "no button for letter " << i << " of " << word->word;
        }
    }
    // The device back key (the root object gives it to the top popup, else the current screen).
    void Back() {
        h.PressKey(KeyCode::Escape);
        h.StepSeconds(0.4f);
    }
    void WaitFor(ScreenID id, float seconds = 3) {
        ASSERT_TRUE(h.StepUntil([&] { return Current() == id; }, seconds)) << "screen " << static_cast<int>(id);
    }
    // The share of a stage's words that are solved, from 0 to 1, for a button on the page shown.
    float Ring(int i) const {
        return Controller()->stageSelectButtons[static_cast<std::size_t>(i)]->progressCircle->FillAmount();
    }
    bool Star(int i) const { return Controller()->stageSelectButtons[static_cast<std::size_t>(i)]->star->ActiveSelf(); }
};

}  // namespace

TEST_F(StagesFlow, PlayScreenPausesUnderPopupsAndLeavesThroughTheExitPopup) {
    Start();
    EXPECT_EQ(Current(), ScreenID::StageSelect);
    EXPECT_EQ(h.TextOf(SELECT + "Pager/pageText"), "1/1");
    TapStage(0);
    ASSERT_EQ(Current(), ScreenID::Play);
    GameController* game = Game();
    EXPECT_EQ(game->State(), State::Play);
    EXPECT_EQ(game->boardHighlightController->SelectedWordData()->word, "가나다");
    AnswerSelected();
    h.StepSeconds(1.2f);  // the O mark

    // The correction popup names the stage and pauses the loop while it is open.
    h.Tap(PLAY + "Controls/modifyReviewButton");
    h.StepSeconds(0.4f);
    ASSERT_TRUE(TopPopup());
    EXPECT_EQ(TopPopup()->GetID(), Popups::PopupID::ModifyReview);
    EXPECT_EQ(game->State(), State::Pause);
    EXPECT_EQ(h.TextOf("Main/Popups/Modify Review Popup/Window/reviewText"),
              ModifyReviewPopup::ReviewText(0, static_cast<ModifyReviewPopup*>(TopPopup())->lightEmphasis));
    h.Tap("Main/Popups/Modify Review Popup/Window/exitButton");
    h.StepSeconds(0.4f);
    EXPECT_FALSE(TopPopup());
    EXPECT_EQ(game->State(), State::Play);

    // Back, continue: play goes on. Back, exit: the progress is saved.
    Back();
    ASSERT_TRUE(TopPopup());
    EXPECT_EQ(h.TextOf("Main/Popups/Play Exit Popup/Window/mentText"), "나가시겠습니까?\n진행한 내용은 저장됩니다.");
    EXPECT_EQ(game->State(), State::Pause);
    h.Tap("Main/Popups/Play Exit Popup/Window/continueButton");
    h.StepSeconds(0.4f);
    EXPECT_EQ(game->State(), State::Play);
    EXPECT_FALSE(FileSystem::Exists(SaveMgr::Instance().ProgressFilePath()));
    Back();
    h.Tap("Main/Popups/Play Exit Popup/Window/exitButton");
    h.StepSeconds(0.8f);
    EXPECT_EQ(Current(), ScreenID::StageSelect);
    EXPECT_FALSE(h.Find("Main/Screens/Play Screen"));  // destroyed after its fade-out
    EXPECT_FLOAT_EQ(Ring(0), 1.f / 5.f);
    EXPECT_FALSE(Star(0));
    SaveMgr::Instance().Unload();
    SaveMgr::Instance().Load(false, nullptr);
    std::shared_ptr<Save::ProgressData> record;
    ASSERT_TRUE(SaveMgr::Instance().TryGetProgressData(0, record));
    EXPECT_EQ(record->matchedWords, std::vector<std::string>{"가나다"});
}

TEST_F(StagesFlow, ClueListShowsBothDirectionsMarksSolvedCluesAndSelectsTheTappedOne) {
    Start();
    TapStage(0);
    GameController* game = Game();
    AnswerSelected();  // 가나다, across 1
    h.StepSeconds(1.2f);
    h.Tap(PLAY + "Meaning Panel/clueListButton");
    h.StepSeconds(0.4f);
    ASSERT_TRUE(TopPopup());
    ASSERT_EQ(TopPopup()->GetID(), Popups::PopupID::ClueList);
    EXPECT_EQ(game->State(), State::Pause);  // the play loop waits under it as under any popup
    auto* list = static_cast<ClueListPopup*>(TopPopup());
    struct Row {
        std::string column, number, clue;
        bool solved;
    };
    // Across, then down, each by number: the numbers the board's cells carry.
    const std::vector<Row> expected = {{"across", "1", "첫 가로 낱말", true},
                                       {"across", "3", "왼쪽 아래 낱말", false},
                                       {"across", "4", "외딴 낱말", false},
                                       {"down", "1", "첫 세로 낱말", false},
                                       {"down", "2", "둘째 세로 낱말", false}};
    std::vector<ClueListRow*> rows = list->Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->GetNode()->Parent()->Name(), expected[i].column) << i;
        EXPECT_EQ(rows[i]->numberText->GetText(), expected[i].number) << i;
        EXPECT_EQ(rows[i]->clueText->GetText(), expected[i].clue) << i;
        EXPECT_EQ(rows[i]->solvedMark->ActiveSelf(), expected[i].solved) << i;  // a tick, not a colour alone
    }
    // Rows stack from the top without overlapping; scripts name them by number.
    EXPECT_EQ(h.Find("Main/Popups/Clue List Popup/Window/Viewport/content/down/clue2"), rows[4]->GetNode());
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_LT(rows[i]->GetNode()->WorldRect().Max().y, rows[i - 1]->GetNode()->WorldRect().Min().y) << i;

    // The scrolled content is as tall as the longer column, so a long list scrolls to its end.
    float across = rows[2]->GetNode()->WorldRect().Min().y, down = rows[4]->GetNode()->WorldRect().Min().y;
    float top = list->content->WorldRect().Max().y;
    EXPECT_NEAR(list->content->Size().y, top - std::min(across, down), 1);

    // A tap on 세로 2 closes the list and selects that word; play goes on.
    h.Tap(rows[4]->GetNode());
    h.StepSeconds(0.4f);
    EXPECT_FALSE(TopPopup());
    EXPECT_EQ(game->State(), State::Play);
    EXPECT_EQ(game->boardHighlightController->SelectedWordData()->word, "다바사");
    EXPECT_EQ(game->wordNumberText->GetText(), "세로 2");

    // Opened again (the rows are reused), the back key closes it and leaves the play screen be.
    h.Tap(PLAY + "Meaning Panel/clueListButton");
    h.StepSeconds(0.4f);
    ASSERT_TRUE(TopPopup());
    EXPECT_EQ(list->Rows().size(), expected.size());
    Back();
    EXPECT_FALSE(TopPopup());
    EXPECT_EQ(Current(), ScreenID::Play);
    EXPECT_EQ(game->State(), State::Play);
    EXPECT_EQ(game->boardHighlightController->SelectedWordData()->word, "다바사");
    // The meaning panel marks a solved word with a tick too, not with the cells' colour alone.
    EXPECT_FALSE(game->solvedMark->ActiveSelf());
    ASSERT_TRUE(game->SelectWord(0));  // 가나다, solved
    EXPECT_TRUE(game->solvedMark->ActiveSelf());
    ASSERT_TRUE(game->SelectWord(1));
    EXPECT_FALSE(game->solvedMark->ActiveSelf());
}

TEST_F(StagesFlow, TheFirstStageGuideShowsOnceStepByStepAndTheBackKeySkipsIt) {
    guideFirstVisit = true;
    Start();
    TapStage(1);  // another stage first: no guide
    EXPECT_FALSE(Game()->guide->IsShowing());
    Back();
    h.Tap("Main/Popups/Play Exit Popup/Window/exitButton");
    h.StepSeconds(0.8f);

    TapStage(0);
    GameController* game = Game();
    FirstStageGuide* guide = game->guide;
    ASSERT_TRUE(guide->IsShowing());
    EXPECT_EQ(game->State(), State::Pause);
    // Each step leaves its target unshaded: the four shades meet round it.
    const std::vector<std::string> targets = {"Board Frame", "Meaning Panel", "Crossword Board/Letter Buttons",
                                              "Controls/hintButton"};
    ASSERT_EQ(guide->steps.size(), targets.size());
    std::string word = game->boardHighlightController->SelectedWordData()->word;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(guide->StepIndex(), static_cast<int>(i));
        EXPECT_EQ(h.TextOf(PLAY + "Guide/Bubble/Count"), std::to_string(i + 1) + "/4");
        Rect target = h.Require(PLAY + targets[i])->WorldRect();
        Rect above = guide->shades[0]->WorldRect(), below = guide->shades[1]->WorldRect();
        EXPECT_GE(above.Min().y, target.Max().y - 1) << targets[i];
        EXPECT_LE(below.Max().y, target.Min().y + 1) << targets[i];
        EXPECT_LE(guide->shades[2]->WorldRect().Max().x, target.Min().x + 1) << targets[i];
        EXPECT_GE(guide->shades[3]->WorldRect().Min().x, target.Max().x - 1) << targets[i];
        // A tap anywhere, a letter button included, only turns the page.
        h.Tap(game->letterSelectionButtonController->letterSelectionButtons[0]->GetNode());
    }
    EXPECT_FALSE(guide->IsShowing());
    EXPECT_EQ(game->State(), State::Play);
    EXPECT_EQ(game->boardHighlightController->Stage().Cursor(), 0);  // nothing was typed under it
    EXPECT_EQ(game->boardHighlightController->SelectedWordData()->word, word);
    EXPECT_FALSE(PlayerPrefsDatas::GetBoolData(FirstStageGuide::FIRST_VISIT_KEY, true));

    // Never again, also after a restart of the preferences from disk.
    PlayerPrefs::Unload();
    Back();
    h.Tap("Main/Popups/Play Exit Popup/Window/exitButton");
    h.StepSeconds(0.8f);
    TapStage(0);
    EXPECT_FALSE(Game()->guide->IsShowing());
    EXPECT_EQ(Game()->State(), State::Play);
}

TEST_F(StagesFlow, TheBackKeyClosesTheFirstStageGuideAndStaysOnTheStage) {
    guideFirstVisit = true;
    Start();
    TapStage(0);
    ASSERT_TRUE(Game()->guide->IsShowing());
    Back();
    EXPECT_FALSE(Game()->guide->IsShowing());
    EXPECT_FALSE(TopPopup());  // not the leave popup
    EXPECT_EQ(Current(), ScreenID::Play);
    EXPECT_EQ(Game()->State(), State::Play);
    EXPECT_FALSE(PlayerPrefsDatas::GetBoolData(FirstStageGuide::FIRST_VISIT_KEY, true));
}

// Opens a stage and leaves it at once. The exit button saves progress only if there is some, so no
// progress file may appear.
TEST_F(StagesFlow, LeavingWithNothingSolvedSavesNoRecord) {
    Start();
    TapStage(1);
    Back();
    h.Tap("Main/Popups/Play Exit Popup/Window/exitButton");
    h.StepSeconds(0.8f);
    EXPECT_EQ(Current(), ScreenID::StageSelect);
    EXPECT_FALSE(FileSystem::Exists(SaveMgr::Instance().ProgressFilePath()));
}

TEST_F(StagesFlow, FirstClearBooksThirtyCoinsAndFillsTheGaugeAfterwardsARepeatPaysNothing) {
    Start(1);  // three stages
    // With two stages marked as solved, the gauge stands at 0.3 before this clear, and the third
    // moves it to 0.4.
    SaveMgr::Instance().SetCompleteData(0, true);
    SaveMgr::Instance().SetCompleteData(1, true);
    int coins = SaveMgr::Instance().GetCoin();
    TapStage(2);
    ASSERT_EQ(Current(), ScreenID::Play);
    AnswerSelected();
    h.StepSeconds(1.2f);
    // The stage has two words, so this second answer clears it.
    AnswerSelected();
    WaitFor(ScreenID::Clear);
    auto* ui = h.Require("Main/Screens/Clear Screen")->GetComponent<ClearUIController>();
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), coins + 30);  // booked at once, before the flight
    EXPECT_EQ(h.TextOf("Main/Screens/Clear Screen/Card/Reward/coinText"), "30");
    // Read just after the screen appears, hence the tolerance: the animation may have moved a
    // little already.
    EXPECT_NEAR(ui->gaugeImage->FillAmount(), 0.3f, 0.05f);  // on its way from 0.3
    h.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(ui->gaugeImage->FillAmount(), 0.4f);
    EXPECT_FALSE(ui->nextStageButton->ActiveSelf());  // stage 3 is the catalogue's last
    // Saved on disk already.
    SaveMgr::Instance().Unload();
    SaveMgr::Instance().Load(false, nullptr);
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), coins + 30);
    EXPECT_TRUE(SaveMgr::Instance().GetCompleteData(2));

    h.Tap("Main/Screens/Clear Screen/Card/exitButton");
    h.StepSeconds(0.6f);
    EXPECT_EQ(Current(), ScreenID::StageSelect);
    EXPECT_TRUE(Star(2));
    EXPECT_FLOAT_EQ(Ring(2), 1.f);
    // The stage can be played again after its clear, and the same two answers finish it. This time
    // the reward reads 0 and neither gauge nor balance moves.
    TapStage(2);
    AnswerSelected();
    h.StepSeconds(1.2f);
    AnswerSelected();
    WaitFor(ScreenID::Clear);
    h.StepSeconds(0.6f);
    EXPECT_EQ(h.TextOf("Main/Screens/Clear Screen/Card/Reward/coinText"), "0");
    // `ui` is still valid here: unlike the play screen, the clear screen keeps its node between
    // visits.
    EXPECT_FLOAT_EQ(ui->gaugeImage->FillAmount(), 0.4f);
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), coins + 30);
}

TEST_F(StagesFlow, NextStageButtonLeadsOnWithinALevelOnly) {
    Start(14);  // sixteen stages: two whole levels
    struct Case {
        int pack;
        bool shown;
    };
    // Index 6 leads on to 7 in the same level. Index 7 ends the first level, so its button is
    // hidden although stage 8 exists, and 15 ends both the second level and the catalogue.
    for (Case c : {Case{0, true}, Case{6, true}, Case{7, false}, Case{15, false}}) {
        CrosswordMapManager::Instance()->SetActivePackIndex(c.pack);
        h.Require("Main/Screens/Clear Screen")->GetComponent<ClearUIController>()->SetUp(true, 0);
        EXPECT_EQ(h.Require("Main/Screens/Clear Screen/Card/nextStageButton")->ActiveSelf(), c.shown) << c.pack;
    }
    // From the clear screen of stage 1 the next stage is stage 2.
    TapStage(0);
    // Called directly to reach the clear screen without solving the words. The tap before it has
    // set the active index back to 0 after the loop left it at 15.
    Game()->OnClear();
    h.StepSeconds(0.6f);
    ASSERT_EQ(Current(), ScreenID::Clear);
    h.Tap("Main/Screens/Clear Screen/Card/nextStageButton");
    h.StepSeconds(0.6f);
    ASSERT_EQ(Current(), ScreenID::Play);
    EXPECT_EQ(CrosswordMapManager::Instance()->ActivePackIndex(), 1);
    EXPECT_EQ(Game()->boardHighlightController->SelectedWordData()->word, "하늘");
}

TEST_F(StagesFlow, PagesLocksAndTheSavedPage) {
    Start(88);  // ninety stages: twelve pages
    StageSelectButtonController* controller = Controller();
    EXPECT_EQ(StageSelectButtonController::MaxPage(), 12);
    // The second level is locked until the first level's test is passed.
    h.Tap(SELECT + "Pager/nextButton");
    h.Step();
    EXPECT_EQ(h.TextOf(SELECT + "Pager/pageText"), "2/12");
    EXPECT_EQ(CrosswordMapManager::Instance()->ActiveLevelIndex(), 1);
    // Locked stages show it before a tap: dimmed under a padlock.
    auto* stage = controller->stageSelectButtons[0];
    EXPECT_TRUE(stage->IsLocked());
    EXPECT_TRUE(stage->lockIcon->ActiveSelf());
    EXPECT_FLOAT_EQ(stage->face->alpha, StageSelectButton::LOCKED_ALPHA);
    TapStage(0);  // stage index 8
    EXPECT_EQ(Current(), ScreenID::StageSelect);
    ASSERT_EQ(h.Device().toasts.size(), 1u);
    EXPECT_EQ(h.Device().toasts[0].text, "먼저 이전 레벨 테스트를 통과해야 해요");
    auto passed = std::make_shared<Save::LevelData>();
    passed->completed = true;
    SaveMgr::Instance().SetLevelData(0, passed);
    controller->SetPage(1);
    EXPECT_FALSE(stage->lockIcon->ActiveSelf());
    EXPECT_FLOAT_EQ(stage->face->alpha, 1.f);
    TapStage(0);
    EXPECT_EQ(Current(), ScreenID::Play);
    EXPECT_EQ(CrosswordMapManager::Instance()->ActivePackIndex(), 8);
    Back();
    h.Tap("Main/Popups/Play Exit Popup/Window/exitButton");
    h.StepSeconds(0.8f);
    ASSERT_EQ(Current(), ScreenID::StageSelect);

    // A right-to-left swipe shows the next page; the last page holds stages 89 to 96.
    controller->SetPage(10);
    controller->page = 10;
    h.Drag({400, 500}, {200, 500});
    h.Step();
    EXPECT_EQ(controller->GetCurrentPage(), 11);
    EXPECT_EQ(h.TextOf(SELECT + "Pager/pageText"), "12/12");
    EXPECT_EQ(h.TextOf(SELECT + "Stages/stageSelectButton0"), "89");
    EXPECT_EQ(h.TextOf(SELECT + "Stages/stageSelectButton7"), "96");
    controller->SetNextPage();
    EXPECT_EQ(controller->GetCurrentPage(), 11);
    SaveMgr::Instance().SetLevelData(10, passed);
    TapStage(3);  // number 92: no such map
    EXPECT_EQ(Current(), ScreenID::StageSelect);
    EXPECT_EQ(PlayerPrefs::GetInt("stage_page", 0), 11);

    // A swipe under a popup does not page.
    Popups::PopupMgr::Instance()->Enter(Popups::PopupID::Message, {});
    h.Drag({200, 500}, {400, 500});
    h.Step();
    EXPECT_EQ(controller->GetCurrentPage(), 11);
}

TEST_F(StagesFlow, EightSolvedStagesShowTheBadgeWhoseButtonOpensTheLevelTest) {
    PlayerPrefs::SetInt("stage_page", 0);
    for (int i = 0; i < 7; ++i) SaveMgr::Instance().SetCompleteData(i, true);  // before Load: ignored
    Start(8);
    auto record = std::make_shared<Save::ProgressData>();
    record->matchedWords = {"하늘"};
    SaveMgr::Instance().SetProgressData(1, record);
    for (int i = 2; i < 8; ++i) SaveMgr::Instance().SetCompleteData(i, true);
    StageSelectButtonController* controller = Controller();
    controller->SetPage(0);
    EXPECT_FLOAT_EQ(Ring(1), 0.5f);
    EXPECT_TRUE(controller->badgeGaugeObject->ActiveSelf());
    EXPECT_FLOAT_EQ(controller->badgeGaugeImage->FillAmount(), 0.08f + 6 * 0.105f);
    EXPECT_TRUE(controller->badgeGaugeImage->Enabled());
    SaveMgr::Instance().SetCompleteData(0, true);
    SaveMgr::Instance().SetCompleteData(1, true);
    controller->SetPage(0);
    EXPECT_FALSE(controller->badgeGaugeObject->ActiveSelf());
    EXPECT_TRUE(controller->badgeImage->GetNode()->Parent()->ActiveSelf());
    EXPECT_TRUE(controller->badgeEffect->ActiveSelf());  // level 1's test is the one due
    EXPECT_EQ(h.TextOf(SELECT + "Level Card/Badge Area/badgeLevelText"), "1");
    EXPECT_EQ(h.TextOf(SELECT + "Level Card/Badge Area/Hint"), StageSelectButtonController::TEST_HINT);
    EXPECT_FALSE(controller->passedMark->ActiveSelf());
    h.Tap(SELECT + "Level Card/Badge Area/badgeButton");
    h.StepSeconds(0.5f);
    EXPECT_EQ(Current(), ScreenID::WordMatchingPlay);  // the level test of the level shown

    // Once passed, the badge says so.
    auto passed = std::make_shared<Save::LevelData>();
    passed->completed = true;
    SaveMgr::Instance().SetLevelData(0, passed);
    controller->SetPage(0);
    EXPECT_EQ(h.TextOf(SELECT + "Level Card/Badge Area/Hint"), StageSelectButtonController::PASSED_HINT);
    EXPECT_TRUE(controller->passedMark->ActiveSelf());
}

TEST_F(StagesFlow, CluesAreNumberedAsInANewspaperGrid) {
    Start();
    TapStage(0);
    GameController* game = Game();
    // Cells that start a word are numbered row by row; across and down starting together share.
    struct Cell {
        CellIndex at;
        const char* number;
    } cells[] = {{{0, 0}, "1"}, {{2, 0}, "2"}, {{0, 4}, "3"}, {{5, 5}, "4"}, {{1, 0}, ""}, {{0, 1}, ""}};
    for (const Cell& c : cells) {
        BoardCell* cell = game->boardController->GetBoardCell(c.at);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->numberText->GetNode()->ActiveSelf(), *c.number != 0) << c.at.x << "," << c.at.y;
        if (*c.number) {
            EXPECT_EQ(cell->numberText->GetText(), c.number);
        }
    }
    struct Word {
        const char* word;
        const char* label;
    } words[] = {{"가나다", "가로 1"}, {"가라마", "세로 1"}, {"다바사", "세로 2"}, {"차카", "가로 3"}, {"아자", "가로 4"}};
    for (const Word& w : words) EXPECT_EQ(game->WordLabel(*game->Map()->GetWordData(w.word)), w.label) << w.word;
    // The meaning panel names the word it shows.
    EXPECT_EQ(game->wordNumberText->GetText(), game->WordLabel(*game->boardHighlightController->SelectedWordData()));
}

TEST_F(StagesFlow, ALetterIsTakenBackForFreeAndTheKeyboardTypesTabsAndTakesBack) {
    Start();
    TapStage(0);
    GameController* game = Game();
    auto word = game->boardHighlightController->SelectedWordData();
    ASSERT_TRUE(word);
    BoardCell* first = game->boardController->GetBoardCell(word->CellOf(0));
    const Letter letter = word->Letters()[0];
    LetterSelectionButton* button = nullptr;
    for (auto* b : game->letterSelectionButtonController->letterSelectionButtons)
        if (b->GetLetter() == letter && b->GetButtonState() == LetterSelectionButton::ButtonState::Basic) button = b;
    ASSERT_NE(button, nullptr);
    const int coins = SaveMgr::Instance().GetCoin();
    // An untouched cell holds no letter, an erased one a space.
    auto blank = [&] { return first->GetLetter() == Letter{0} || first->GetLetter() == u' '; };
    ASSERT_TRUE(blank());

    h.Tap(button->GetNode());
    h.StepSeconds(0.3f);
    EXPECT_EQ(first->GetLetter(), letter);
    EXPECT_NE(button->GetButtonState(), LetterSelectionButton::ButtonState::Basic);
    h.Tap(PLAY + "Controls/takeBackButton");
    h.StepSeconds(0.3f);
    EXPECT_TRUE(blank());
    EXPECT_EQ(button->GetButtonState(), LetterSelectionButton::ButtonState::Basic) << "the letter is back on its button";
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), coins);

    // A typed syllable taps its button; Backspace takes it back.
    Input::TypeText(EncodeUtf8(static_cast<char32_t>(letter)));
    h.StepSeconds(0.3f);
    EXPECT_EQ(first->GetLetter(), letter);
    h.PressKey(KeyCode::Backspace);
    h.StepSeconds(0.3f);
    EXPECT_TRUE(blank());
    // Nothing is typed under a popup.
    Popups::PopupMgr::Instance()->Enter(Popups::PopupID::Option, {});
    Input::TypeText(EncodeUtf8(static_cast<char32_t>(letter)));
    h.StepSeconds(0.3f);
    EXPECT_TRUE(blank());
    Popups::PopupMgr::Instance()->Exit(Popups::PopupID::Option, {});

    // Tab and Shift-Tab: the next and the previous open word in clue order.
    std::vector<StageModel::Entry> order = game->boardController->Stage().WordsInReadingOrder();
    auto at = [&](const WordDataForGamePtr& w) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].word == w) return static_cast<int>(i);
        return -1;
    };
    int before = at(game->boardHighlightController->SelectedWordData());
    h.PressKey(KeyCode::Tab);
    EXPECT_EQ(at(game->boardHighlightController->SelectedWordData()), (before + 1) % static_cast<int>(order.size()));
    Input::PressKey(KeyCode::Shift);
    h.PressKey(KeyCode::Tab);
    Input::ReleaseKey(KeyCode::Shift);
    EXPECT_EQ(at(game->boardHighlightController->SelectedWordData()), before);
}

TEST_F(StagesFlow, AGaugeWithNothingSolvedDrawsNoStub) {
    PlayerPrefs::SetInt("stage_page", 0);
    Start(8);
    StageSelectButtonController* controller = Controller();
    controller->SetPage(0);
    EXPECT_FLOAT_EQ(controller->badgeGaugeImage->FillAmount(), 0.08f);
    EXPECT_FALSE(controller->badgeGaugeImage->Enabled());
}

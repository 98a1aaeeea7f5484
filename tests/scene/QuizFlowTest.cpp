// The word-matching quiz on its real screen template, with the result screen and the word data
// popup, over small map catalogues.
#include <gtest/gtest.h>

#include <set>

#include "../quiz/QuizMaps.h"
#include "Harness.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/Random.h"
#include "foundation/TaskRunner.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"
#include "persistence/PlayerPrefsDatas.h"
#include "persistence/SaveMgr.h"
#include "quiz/CommonSenseResultScreen.h"
#include "quiz/WordDataPopup.h"
#include "quiz/WordMatchingPlayScreen.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "wordplay/LetterDatabase.h"

// Plays the quiz from its first question to the result screen by tapping real buttons, and checks
// score, coins, clock, pauses and stored progress. The fixture builds a small scene from the same
// part builders that the macro here declares, and Start() puts a new quiz screen into it. Tests
// then alternate Answer(), which spells a word, with Settle(), which waits for the marks to
// finish. The screen and game pointers belong to the latest quiz screen and dangle once that
// screen is destroyed, so later checks go through the managers or the result screen.
#define GV_SCENE_PART(builder) void builder(Quillhaven::MainScene&);
#include "scene/MainSceneParts.inc"
#undef GV_SCENE_PART

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;
using Quillhaven::Crossword::Save::SaveMgr;
using Quillhaven::Crossword::UI::AnswerItem;
using Quillhaven::Crossword::UI::CommonSenseResultScreen;
using Quillhaven::Crossword::UI::GameMode;
using Quillhaven::Crossword::UI::ResultGaugeController;
using Quillhaven::Crossword::UI::WordDataPopup;
using Quillhaven::Crossword::UI::WordMatchingPlayScreen;
using Quillhaven::GameScreens::ScreenID;
using Quillhaven::GameScreens::ScreenMgr;
using Quillhaven::Popups::PopupID;
using Quillhaven::Popups::PopupMgr;
using GameState = WordMatchingGameController::GameState;

namespace {

// Stand-ins for the leave and message popups of the crossword screens, closed by the test.
Popups::CallbackPopup* TestPopup(MainScene& ms, PopupID id, const std::string& name) {
    // The ID and window are set before AddPopup, so the popup is complete when it is handed to the
    // scene.
    Kit::PopupParts parts = Kit::PopupRoot(ms.popupHolder, name, {400, 300});
    auto* popup = parts.root->AddComponent<Popups::CallbackPopup>();
    popup->popupID = id;
    popup->window = parts.window;
    ms.AddPopup(popup);
    return popup;
}

class Quiz : public ::testing::Test {
protected:
    Harness h;
    MainScene ms;
    WordMatchingPlayScreen* screen = nullptr;
    WordMatchingGameController* game = nullptr;

    // Everything is built under an inactive root that is switched on near the end, so components
    // become active only when the holders, screens and popups are in place. The fixed seed makes
    // random choices repeat from run to run, and the save is unloaded and loaded so that coins and
    // levels from an earlier test don't carry over.
    void SetUp() override {
        Random::Seed(11);
        Art::RegisterAll(0.5f);
        SaveMgr::Instance().Unload();
        SaveMgr::Instance().Load(false, {});
        ms.root = Scene::Current().CreateRoot("Main");
        ms.root->AddComponent<Canvas>();
        ms.root->SetActive(false);
        ms.screenHolder = Kit::Stretch(ms.root, "Screens");
        ms.popupHolder = Kit::Stretch(ms.root, "Popups");
        Node* managers = ms.root->CreateChild("Managers");
        ms.screenMgr = managers->AddComponent<ScreenMgr>();
        ms.screenMgr->screenHolder = ms.screenHolder;
        ms.popupMgr = managers->AddComponent<PopupMgr>();
        ms.popupMgr->popupHolder = ms.popupHolder;
        managers->AddComponent<TaskRunner>();
        BuildWordMatchingPlay(ms);
        BuildCommonSenseResult(ms);
        BuildWordDataPopup(ms);
        TestPopup(ms, PopupID::Message, "Message Popup");
        TestPopup(ms, PopupID::PlayExit, "Play Exit Popup");
        TestPopup(ms, PopupID::Option, "Option Popup");
        // Where leaving a level test goes.
        Node* stageSelect = Kit::ScreenRoot(ms.screenHolder, "Stage Select");
        // A bare screen that carries only its ID, enough to be the target of a screen change.
        auto* stageScreen = stageSelect->AddComponent<GameScreens::GameScreen>();
        stageScreen->id = ScreenID::StageSelect;
        ms.AddScreen(stageScreen);
        ms.root->SetActive(true);
        {
            // The database is static and outlives the test, which is why TearDown clears it.
            std::u16string fill = ToLetters("하늘바다산강들숲");
            LetterDatabase::database.assign(fill.begin(), fill.end());
        }
    }
    void TearDown() override { LetterDatabase::database.clear(); }

    // Makes a new quiz screen, registers it and switches to it. Both visit flags are written so
    // that one call serves either mode. With firstVisit false it returns once play has begun;
    // otherwise it returns at once, because the message holds the quiz back. The ASSERT ends only
    // this helper, not the test that called it.
    void Start(GameMode mode, bool firstVisit = false) {
        PlayerPrefsDatas::SetBoolData(WordMatchingPlayScreen::ABILITY_FIST_VISIT_KEY, firstVisit);
        PlayerPrefsDatas::SetBoolData(WordMatchingPlayScreen::BADGE_TEST_FIST_VISIT_KEY, firstVisit);
        Node* n = Resources::Instantiate(WordMatchingPlayScreen::TEMPLATE_PATH, ms.screenHolder);
        screen = n->GetComponent<WordMatchingPlayScreen>();
        game = screen->gameController;
        ScreenMgr::Instance()->RegisterState(screen);
        ScreenMgr::Instance()->ChangeState(ScreenID::WordMatchingPlay, StateMachine::MakeArgs(mode));
        if (!firstVisit) {
            ASSERT_TRUE(h.StepUntil([&] { return game->State() == GameState::Play; }));
        }
    }

    // Needs a question selected on the board, as the result is dereferenced unchecked.
    std::string Current() const { return game->boardHighlightController->SelectedWordData()->word; }
    // A free button with the letter, or with none of the word's letters.
    LetterSelectionButton* ButtonFor(Letter letter, bool match) const {
        // Without match, the letter argument is ignored and the button found carries a letter from
        // nowhere in the word, so it is wrong at any position. Buttons that have left the Basic
        // state are skipped. The result is null when no button fits, which Answer() asserts
        // against.
        std::u16string word = ToLetters(Current());
        for (auto* b : game->letterSelectionButtonController->letterSelectionButtons) {
            if (b->GetButtonState() != LetterSelectionButton::ButtonState::Basic) continue;
            if (match ? b->GetLetter() == letter : word.find(b->GetLetter()) == std::u16string::npos) return b;
        }
        return nullptr;
    }
    // Spells the current question through the letter buttons, wrong from the first letter when asked.
    void Answer(bool right) {
        // The letters are copied before the first tap, because the taps can finish the question
        // and Current() would then name another word.
        std::u16string letters = ToLetters(Current());
        // For a wrong answer only the first tap is wrong. With three letters the match flags are
        // false, true, true, so each position is still filled and the answer gets judged.
        for (std::size_t i = 0; i < letters.size(); ++i) {
            LetterSelectionButton* b = ButtonFor(letters[i], right || i > 0);
            ASSERT_NE(b, nullptr);
            h.Tap(b->GetNode());
        }
    }
    // Until the marks have played and the next question is up (or the quiz has ended).
    void Settle() {
        // The canvas is looked up first because the quiz screen may be destroyed after the last
        // question. The || then stops before game is touched, which would be a dangling pointer by
        // that time.
        ASSERT_TRUE(h.StepUntil([&] {
            return !ms.screenHolder->FindDeep("Word Matching Play Canvas") ||
                   (!game->answerOXResult->animator->ActiveSelf() && !game->wrongWordAnimator->GetNode()->ActiveSelf());
        }));
    }
    bool OnResult() const { return ScreenMgr::Instance()->GetCurrentScreen()->ID() == ScreenID::CommonSenseResult; }
    // Null while a screen of another type is current, so call it only after OnResult() holds.
    CommonSenseResultScreen* Result() const {
        return dynamic_cast<CommonSenseResultScreen*>(ScreenMgr::Instance()->GetCurrentScreen());
    }
    static std::string Shown(Text* t) { return t ? t->GetText() : "<none>"; }
};

TEST_F(Quiz, AbilityTestFromFirstQuestionToTheResultAndItsWordPages) {
    LoadCatalogue(FullCatalogue());
    Start(GameMode::AbilityTest);
    EXPECT_TRUE(game->timeObject->ActiveInHierarchy());
    EXPECT_EQ(Shown(game->progressText), "1/20");
    std::set<std::string> asked;

    struct Step {
        bool right;
        const char* percent;
    };
    // The rate is right answers over answers given, rounded: 1/1 is 100%, 1/2 is 50% and 2/3 is
    // 66.7, shown as 67%. It is read before Settle(), so it must change as soon as the word is
    // complete.
    for (Step s : {Step{true, "100%"}, {false, "50%"}, {true, "67%"}}) {
        asked.insert(Current());
        Answer(s.right);
        EXPECT_EQ(Shown(game->percentText), s.percent);
        Settle();
    }
    EXPECT_EQ(Shown(game->progressText), "4/20");
    EXPECT_FLOAT_EQ(game->answerRateGauge->sizeDelta.x, 2.f / 3.f * WordMatchingGameController::ANSWER_RATE_GAUGE_WIDTH);
    // One coin went for the one wrong answer. The two right answers have paid nothing yet; their
    // coins come with the result.
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 199);

    // The index counts from 0 and stands at 3 here, so 16 more questions are answered and the
    // twentieth is left for the wrong answer below. With the two from before, that makes 18 right.
    while (game->curAnswerIndex < 19) {
        EXPECT_TRUE(asked.insert(Current()).second) << "asked twice: " << Current();
        Answer(true);
        Settle();
    }
    EXPECT_EQ(Shown(game->progressText), "20/20");
    // The last one wrong: X, the correct word, then the result.
    std::string last = Current();
    Answer(false);
    // Clear means that all questions were answered, even with the last one wrong; running out of
    // time gives Fail instead.
    EXPECT_EQ(game->State(), GameState::Clear);
    ASSERT_TRUE(h.StepUntil([&] { return game->wrongWordAnimator->GetNode()->ActiveSelf(); }));
    EXPECT_EQ(Shown(game->wrongWordAnimator->wordText), last);
    EXPECT_FALSE(OnResult());
    ASSERT_TRUE(h.StepUntil([&] { return OnResult(); }));

    CommonSenseResultScreen* result = Result();
    EXPECT_EQ(Shown(result->coinText), "36");  // 18 right
    // Two wrong answers took 200 down to 198, and 18 right ones pay 2 each, which is 36.
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 198 + 36);
    EXPECT_FALSE(result->badgeObject->ActiveSelf());
    h.StepSeconds(3);
    auto rows = result->answerItemController->content->GetComponentsInChildren<AnswerItem>();
    ASSERT_EQ(rows.size(), 20u);
    // Rows keep the order of asking, so index 1 is the second question, the one answered wrong.
    EXPECT_FALSE(rows[1]->answerItemData.correctAnswer);
    EXPECT_TRUE(rows[2]->answerItemData.correctAnswer);
    EXPECT_EQ(rows[19]->wordText->GetText(), last);
    // Two gauges of the wrong answers' categories stand at half height, the rest full.
    int half = 0;
    // Each gauge more than one unit short of full height adds 1. The bound is at most 2, not
    // exactly 2, because both wrong answers may fall into the same category.
    for (Node* g : result->resultGaugeController->guages) half += g->sizeDelta.y < ResultGaugeController::GAUGE_MAX_HEIGHT - 1;
    EXPECT_LE(half, 2);

    // The word pages, from the first row to the end.
    h.Tap(rows[0]->GetNode()->FindDeep("Plus Button"));
    auto* popup = dynamic_cast<WordDataPopup*>(PopupMgr::Instance()->GetPopupById(PopupID::WordData));
    ASSERT_TRUE(h.StepUntil([&] { return popup->IsShowing(); }));
    h.StepSeconds(0.5f);  // the slide
    EXPECT_FALSE(popup->prevButton->IsInteractable());
    EXPECT_TRUE(popup->nextButton->IsInteractable());
    // The popup opens on page 0, so 19 taps reach page 19, the last of 20, where the next button
    // goes dead.
    for (int i = 1; i < 20; ++i) h.Tap(popup->nextButton->GetNode());
    EXPECT_EQ(popup->curPage, 19);
    EXPECT_FALSE(popup->nextButton->IsInteractable());
    EXPECT_EQ(Shown(popup->wordText), last);
    // With a start position of 0, rfind can match only at the very beginning, so this asks whether
    // the text starts with a bracket.
    EXPECT_EQ(popup->meaningText->GetText().rfind('[', 0), 0u);
}

TEST_F(Quiz, TheClockStandsUnderPopupsAndTimeOutEndsTheQuiz) {
    LoadCatalogue(FullCatalogue());
    Start(GameMode::AbilityTest);
    Answer(true);
    Settle();
    h.StepSeconds(1);
    // Only the minutes are compared, as the seconds depend on how long the animations took.
    EXPECT_EQ(Shown(game->timeText).substr(0, 3), "04:");

    // Two popups: closing the upper one keeps the quiz paused, the last one resumes it.
    auto* popups = PopupMgr::Instance();
    popups->Enter(PopupID::PlayExit, StateMachine::MakeArgs(Popups::PopupClosedDelegate([](const std::string&) {})));
    popups->Enter(PopupID::Option, {});
    EXPECT_EQ(game->State(), GameState::Pause);
    float frozen = game->LimitTime();
    h.StepSeconds(2);
    // Exact equality is right for a float here: a paused clock must not be touched at all.
    EXPECT_EQ(game->LimitTime(), frozen);
    popups->Exit(PopupID::Option, {});
    EXPECT_EQ(game->State(), GameState::Pause);
    popups->Exit(PopupID::PlayExit, StateMachine::MakeArgs(std::string("continue")));
    EXPECT_EQ(game->State(), GameState::Play);

    // Shortens the wait to half a second of play instead of several minutes.
    game->SetLimitTime(0.5f);
    ASSERT_TRUE(h.StepUntil([&] { return Shown(game->timeText) == "00:00"; }));
    EXPECT_EQ(game->State(), GameState::Play);  // until the time-over animation ends
    ASSERT_TRUE(h.StepUntil([&] { return OnResult(); }));
    EXPECT_EQ(game->State(), GameState::Fail);
    auto rows = Result()->answerItemDatas;
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_TRUE(rows[0].correctAnswer);
    // Questions that were not reached count as wrong, so the result still has 20 rows: 1 right and
    // 19 wrong.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i].correctAnswer);
    EXPECT_EQ(Shown(Result()->coinText), "2");
}

TEST_F(Quiz, APopupOpenBeforePlayBeginsHoldsTheClock) {
    // The day's word opening over a quiz that is still in its ready animation.
    LoadCatalogue(FullCatalogue());
    // Start() can't be used here: it waits for Play, while this test needs the popup open before
    // the screen change and expects Pause. The flag is cleared by hand to keep the first-visit
    // message away.
    PlayerPrefsDatas::SetBoolData(WordMatchingPlayScreen::ABILITY_FIST_VISIT_KEY, false);
    Node* n = Resources::Instantiate(WordMatchingPlayScreen::TEMPLATE_PATH, ms.screenHolder);
    screen = n->GetComponent<WordMatchingPlayScreen>();
    game = screen->gameController;
    ScreenMgr::Instance()->RegisterState(screen);
    PopupMgr::Instance()->Enter(PopupID::Option, {});
    ScreenMgr::Instance()->ChangeState(ScreenID::WordMatchingPlay, StateMachine::MakeArgs(GameMode::AbilityTest));
    // When the ready phase ends under an open popup, the game goes to Pause, and Play begins only
    // when the popup closes.
    ASSERT_TRUE(h.StepUntil([&] { return game->State() == GameState::Pause; }));
    float frozen = game->LimitTime();
    h.StepSeconds(3);
    EXPECT_EQ(game->LimitTime(), frozen);
    PopupMgr::Instance()->Exit(PopupID::Option, {});
    EXPECT_EQ(game->State(), GameState::Play);
    h.StepSeconds(1);
    EXPECT_LT(game->LimitTime(), frozen);
}

TEST_F(Quiz, WrongAnswerAtZeroCoinsKeepsZeroAndMovesOn) {
    LoadCatalogue(FullCatalogue());
    SaveMgr::Instance().SetCoin(0);
    Start(GameMode::AbilityTest);
    std::string first = Current();
    Answer(false);
    Settle();
    // The usual cost of one coin stops at zero and does not go negative.
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 0);
    EXPECT_NE(Current(), first);
    EXPECT_EQ(Shown(game->percentText), "0%");
}

TEST_F(Quiz, LevelTestPassesWithNoRightAnswerAndPaysOnce) {
    LoadCatalogue(FullCatalogue());  // ten maps: level 0 has eight
    CrosswordMapManager::Instance()->SetActiveLevelIndex(0);
    // The second round plays the same level again, to show that a completed level pays no second
    // reward and unlocks nothing further.
    for (int round = 0; round < 2; ++round) {
        Start(GameMode::BadgePlay);
        EXPECT_FALSE(game->timeObject->ActiveSelf());
        EXPECT_EQ(game->maxAnswerCount, 20);
        // Read after the start and before any answer, so the difference below covers just this
        // round.
        int coinsBefore = SaveMgr::Instance().GetCoin();
        // Longer than the ability test's clock, which already shows 04 minutes after its first
        // question, so a clock left running would have ended the quiz.
        h.StepSeconds(400);  // no clock in a level test
        EXPECT_EQ(game->State(), GameState::Play);
        while (!OnResult()) {
            Answer(false);
            Settle();
        }
        auto level = SaveMgr::Instance().GetLevelData(0);
        EXPECT_TRUE(level->completed);
        ASSERT_EQ(level->rightAnswerCountDatas.size(), 11u);
        EXPECT_EQ(level->rightAnswerCountDatas[0].answerCount, 0);
        // Two is what twenty questions give when spread evenly over entries 1 to 10, with entry 0
        // left empty.
        EXPECT_EQ(level->rightAnswerCountDatas[1].answerCount, 2);
        EXPECT_EQ(level->rightAnswerCountDatas[1].rightAnswerCount, 0);
        EXPECT_EQ(SaveMgr::Instance().GetUnlockLevel(), 1);
        CommonSenseResultScreen* result = Result();
        EXPECT_TRUE(result->badgeObject->ActiveSelf());
        EXPECT_EQ(Shown(result->coinText), round == 0 ? "20" : "0");
        // Twenty wrong answers cost a coin each, and the first completion pays 20 back. From 200
        // coins, round one ends at 200 and round two at 180.
        EXPECT_EQ(SaveMgr::Instance().GetCoin(), coinsBefore - 20 + (round == 0 ? 20 : 0));
        h.StepSeconds(3);
        EXPECT_EQ(Shown(result->badgeLevelText), "1");
        // The result is closed and given a second to leave before the next round puts up a new
        // quiz screen.
        h.Tap(ms.root->FindDeep("Common Sense Result")->Find("Close Button"));
        h.StepSeconds(1);
    }
}

TEST_F(Quiz, LeavingALevelTestThroughTheLeavePopupStoresNothing) {
    LoadCatalogue(FullCatalogue());
    CrosswordMapManager::Instance()->SetActiveLevelIndex(0);
    Start(GameMode::BadgePlay);
    Answer(true);
    Settle();
    screen->Escape();  // the back key
    EXPECT_TRUE(PopupMgr::Instance()->StateMachine()->ContainsStateInActiveStates("PlayExit"));
    EXPECT_EQ(game->State(), GameState::Pause);
    h.StepSeconds(0.5f);
    // The string tells the quiz what the player chose: "exit" leaves for the stage selection,
    // while "continue", used in the clock test, resumes play.
    PopupMgr::Instance()->Exit(PopupID::PlayExit, StateMachine::MakeArgs(std::string("exit")));
    EXPECT_EQ(ScreenMgr::Instance()->GetCurrentScreen()->ID(), ScreenID::StageSelect);
    EXPECT_FALSE(SaveMgr::Instance().GetLevelData(0)->completed);
    EXPECT_EQ(SaveMgr::Instance().GetUnlockLevel(), 0);
    // The screen outlives the change while it fades. After this second it is destroyed, and screen
    // and game must not be used.
    h.StepSeconds(1);
    EXPECT_EQ(ms.screenHolder->Find("Word Matching Play Canvas"), nullptr) << "destroyed after its fade-out";
}

TEST_F(Quiz, FirstVisitMessagePerMode) {
    LoadCatalogue(FullCatalogue());
    // Leaves both visit flags unset, so each reads as the default passed with it. Start() would
    // write them, so the screen is set up by hand.
    PlayerPrefs::DeleteAll();
    Node* n = Resources::Instantiate(WordMatchingPlayScreen::TEMPLATE_PATH, ms.screenHolder);
    screen = n->GetComponent<WordMatchingPlayScreen>();
    game = screen->gameController;
    ScreenMgr::Instance()->RegisterState(screen);
    ScreenMgr::Instance()->ChangeState(ScreenID::WordMatchingPlay, StateMachine::MakeArgs(GameMode::AbilityTest));
    h.StepSeconds(5);
    // Nothing runs behind the message.
    EXPECT_FALSE(game->IsSetUp());
    EXPECT_TRUE(PopupMgr::Instance()->StateMachine()->ContainsStateInActiveStates("Message"));
    // The default passed is true, so false proves that a value was stored when the message
    // appeared. The other mode's flag still falls back to true, so its own message is yet to come.
    EXPECT_FALSE(PlayerPrefsDatas::GetBoolData(WordMatchingPlayScreen::ABILITY_FIST_VISIT_KEY, true));
    EXPECT_TRUE(PlayerPrefsDatas::GetBoolData(WordMatchingPlayScreen::BADGE_TEST_FIST_VISIT_KEY, true));
    EXPECT_NE(Shown(screen->infoText).find("20문제"), std::string::npos);
    PopupMgr::Instance()->Exit(PopupID::Message, {});
    // Closing the message moves the game to Ready within the call, before any frame is stepped.
    EXPECT_EQ(game->State(), GameState::Ready);
    ASSERT_TRUE(h.StepUntil([&] { return game->State() == GameState::Play; }));
}

}  // namespace

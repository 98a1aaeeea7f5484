// The play loop on the headless harness: a real board, letter row, hint and O/X marks over the
// small stages of tests/data/stages/maps, with the real save manager on a private folder.
#include <gtest/gtest.h>

#include "CrosswordTestSupport.h"
#include "crossword/GameController.h"
#include "engine/Audio.h"
#include "engine/FileSystem.h"
#include "engine/PlayerPrefs.h"
#include "engine/TweenShortcuts.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "wordplay/CrosswordMapManager.h"
#include "wordplay/TextAsset.h"

using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;
using Quillhaven::Crossword::Save::SaveMgr;
using ButtonState = LetterSelectionButton::ButtonState;
using State = GameController::GameState;

namespace {

constexpr float MARK_SECONDS = 0.5f;

// Stands in for the clear screen: remembers what it was entered with.
class RecordingClearScreen : public GameScreens::GameScreen {
public:
    RecordingClearScreen() { id = GameScreens::ScreenID::Clear; }
    std::vector<bool> entered;
    void Enter(const GameScreens::ArgList& args) override {
        GameScreen::Enter(args);
        // Arg gives a pointer, null when there is no such argument, so a missing flag is recorded
        // as false.
        const bool* b = Arg<bool>(args, 0);
        entered.push_back(b && *b);
    }
};

// Builds a fresh world for each test: the harness, a save manager loaded anew, the stage catalogue
// and a clear screen that records its entries. A test may first place a record with
// SetProgressData, then calls StartStage, and plays through TapCell, TapLetter and Answer. The
// harness is declared first and so is destroyed last, after the members that follow it.
struct PlayLoop : ::testing::Test {
    Engine::Testing::Harness h;
    std::shared_ptr<Engine::NullAudioDevice> audio = std::make_shared<Engine::NullAudioDevice>();
    BoardWidgets w;
    GameController* game = nullptr;
    Engine::Node* screen = nullptr;
    Engine::Node* animator = nullptr;
    RecordingClearScreen* clear = nullptr;

    void SetUp() override {
        // Registers a picture under each board sprite name, so that the board finds its sprites
        // without the shipped content.
        for (const auto& name : BoardSpriteNames::All()) Engine::Resources::RegisterSprite(name, Picture(name));
        Engine::Audio::SetDevice(audio);
        // A fixed seed makes the random draws the same on every run.
        Random::Seed(7);
        // The managers are singletons that outlive a test, so what an earlier test left in memory
        // is dropped before loading.
        SaveMgr::Instance().Unload();
        Save::SettingMgr::Unload();
        SaveMgr::Instance().Load(false, nullptr);

        Engine::Node* root = Engine::Testing::MakeCanvas();
        Engine::Node* managers = root->CreateChild("Managers");
        auto* screens = managers->AddComponent<GameScreens::ScreenMgr>();
        clear = root->CreateChild("Clear")->AddComponent<RecordingClearScreen>();
        screens->screens = {clear};
        GameScreens::ScreenMgr::Instance();

        auto* catalogue = managers->AddComponent<CrosswordMapManager>();
        catalogue->crosswordTextAssets = LoadTextAssetsFromFolder(std::string(GV_TEST_DATA_DIR) + "/stages/maps");
        // Comes after the assets are assigned, since the database is set up from them.
        CrosswordMapManager::Instance()->SetUpDatabase();
        screen = root;
    }
    // Runs while the harness still exists. Sprites, letters, saves and the audio device are
    // global, so they are cleared here to keep them out of the next test.
    void TearDown() override {
        SaveMgr::Instance().Unload();
        Save::SettingMgr::Unload();
        LetterDatabase::database.clear();
        Engine::Audio::SetDevice(nullptr);
        Engine::Resources::Clear();
    }

    // The play screen's pieces for the active stage; the start sequence runs on the next frame.
    void StartStage(int packIndex) {
        // The stage has to be chosen before the controller starts, because the start sequence
        // loads whichever one is active.
        CrosswordMapManager::Instance()->SetActivePackIndex(packIndex);
        Engine::Node* play = screen->CreateChild("Play");
        // Kept inactive while the parts are put together and switched on at the end, so the start
        // sequence does not run on a half-wired controller.
        play->SetActive(false);
        w = BuildBoard(play);
        w.root->anchoredPosition = {0, 100};
        auto meaning = [&](const char* name) {
            Engine::Node* n = play->CreateChild(name);
            auto* m = n->AddComponent<WordMeaningController>();
            m->typeText = n->CreateChild("Type")->AddComponent<Engine::Text>();
            m->meaningText = n->CreateChild("Meaning")->AddComponent<Engine::Text>();
            return m;
        };
        game = play->AddComponent<GameController>();
        game->boardController = w.board;
        game->boardHighlightController = w.highlight;
        game->letterSelectionButtonController = w.letterButtons;
        game->wordMeaningController = meaning("Meaning");
        game->bigWordMeaningController = meaning("Big Meaning");
        game->bigWordMeaningController->GetNode()->SetActive(false);
        game->hintController = play->CreateChild("Hint")->AddComponent<HintController>();
        animator = play->CreateChild("OX");
        auto* ox = play->AddComponent<AnswerOXResult>();
        ox->animator = animator;
        ox->oMark = animator->CreateChild("O");
        ox->xMark = animator->CreateChild("X");
        // The animation is just a pause of MARK_SECONDS, which lets the tests tell the time before
        // the mark ends from the time after it.
        animator->AddComponent<MarkAnimation>()->build = [](Engine::Node*) {
            return Engine::Tweens::NewSequence().AppendInterval(MARK_SECONDS);
        };
        animator->SetActive(false);
        game->answerOXResult = ox;
        game->zoomPressChecker = play->CreateChild("Zoom")->AddComponent<PressChecker>();
        play->SetActive(true);
        h.Step(2);
    }

    std::string Selected() const {
        auto& word = w.highlight->SelectedWordData();
        return word ? word->word : "";
    }
    BoardCell* Cell(int x, int y) const { return w.board->GetBoardCell({x, y}); }
    std::string Meaning() const { return game->wordMeaningController->meaningText->GetText(); }

    void TapLetter(Letter l) {
        // Takes the first button with this letter that is still Basic; dimmed ones are passed
        // over. If none is left the test is marked as failed but carries on.
        for (auto* b : w.letterButtons->letterSelectionButtons)
            if (b->GetButtonState() == ButtonState::Basic && b->GetLetter() == l) {
                h.Tap(b->GetNode());
                return;
            }
        ADD_FAILURE() << "no tappable button for " << LetterToUtf8(l);
    }
    // Types the rest of the selected word (its fixed cells are skipped by the cursor).
    void Answer(const std::string& text) {
        // The text must be the whole word, as letters are picked by cell index. With 가 already
        // completed by 가나다, answering 가라마 taps only 라 and 마.
        std::u16string letters = ToLetters(text);
        auto word = w.highlight->SelectedWordData();
        // In a helper this leaves only Answer, not the test that called it.
        ASSERT_TRUE(word);
        for (int i = 0; i < word->Length(); ++i)
            if (Cell(word->CellOf(i).x, word->CellOf(i).y)->State() != BoardCell::CellState::Completed)
                TapLetter(letters[static_cast<std::size_t>(i)]);
    }
    void TapCell(int x, int y) { h.Tap(Cell(x, y)->GetNode()); }
    void WaitForMark() { h.StepSeconds(MARK_SECONDS + 0.1f); }
    std::vector<std::string> SavedWords(int index) {
        std::shared_ptr<Save::ProgressData> record;
        // No record and an empty record both come back as an empty list, so callers cannot tell
        // them apart.
        if (!SaveMgr::Instance().TryGetProgressData(index, record) || !record) return {};
        return record->matchedWords;
    }
    // A new process on the same files.
    void Restart() {
        // Dropping the memory first means that whatever is found afterwards was read from the
        // files.
        SaveMgr::Instance().Unload();
        SaveMgr::Instance().Load(false, nullptr);
    }
};

}  // namespace

TEST_F(PlayLoop, ResumedStageFixesSavedWordsBeforeTheFirstSelection) {
    auto record = std::make_shared<Save::ProgressData>();
    record->matchedWords = {"다바사", "지워진 낱말"};  // a text the map no longer has is skipped
    // Has to be in place before StartStage, which picks up the record while starting.
    SaveMgr::Instance().SetProgressData(0, record);
    StartStage(0);
    EXPECT_EQ(Cell(2, 0)->State(), BoardCell::CellState::Completed);
    EXPECT_EQ(Cell(2, 2)->State(), BoardCell::CellState::Completed);
    EXPECT_EQ(Selected(), "가나다");  // the first open word of the map
    EXPECT_EQ(Meaning(), "첫 가로 낱말");
    EXPECT_EQ(game->wordMeaningController->typeText->GetText(), "[인문]");
    EXPECT_EQ(game->State(), State::Play);
    // 다 is fixed: one of the word's buttons is dimmed already.
    int dimmed = 0;
    // Adds 1 for each dimmed button, as a comparison counts as 0 or 1.
    for (auto* b : w.letterButtons->letterSelectionButtons) dimmed += b->GetButtonState() == ButtonState::AlreadySelected;
    EXPECT_EQ(dimmed, 1);
    // Compares pointers: the game goes on with the saved record itself, not with a copy.
    EXPECT_EQ(game->progressData, record);
}

// 가나다 is crossed by 가라마 at its first letter and by 다바사 at its third, so 가라마 comes next. 아자 crosses
// nothing, so distance decides: from (5,5), the start (0,4) is 5 columns and 1 row away, (2,0) is
// 3 columns and 5 rows.
TEST_F(PlayLoop, NextWordIsTheOpenCrossingWordElseTheNearestOne) {
    StartStage(0);
    Answer("가나다");
    EXPECT_TRUE(animator->ActiveSelf());  // the O mark plays before the next selection
    EXPECT_EQ(Selected(), "가나다");
    WaitForMark();
    EXPECT_FALSE(animator->ActiveSelf());
    EXPECT_EQ(Selected(), "가라마");  // the first crossing word by letter position
    TapCell(5, 5);
    EXPECT_EQ(Selected(), "아자");
    Answer("아자");
    WaitForMark();
    EXPECT_EQ(Selected(), "차카");                         // no crossing word: nearest first letter, (0,4) before (2,0)
    EXPECT_EQ(SavedWords(0), std::vector<std::string>{});  // solving alone writes nothing
    // The game's own record has both words in the order they were solved, while the save manager
    // has none yet.
    EXPECT_EQ(game->progressData->matchedWords, (std::vector<std::string>{"가나다", "아자"}));
}

TEST_F(PlayLoop, WrongAnswerCostsACoinAndOffersTheSameWordAgain) {
    // Vibration is a setting, so it is switched on for the single buzz expected below.
    Save::SettingMgr::SetUseVibration(true);
    StartStage(0);
    int coins = SaveMgr::Instance().GetCoin();
    TapLetter(u'가');
    TapLetter(u'다');
    // The third letter fills the word and triggers the check; there is no separate confirm step.
    TapLetter(u'나');
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), coins - 1);
    EXPECT_EQ(h.Device().vibrations.size(), 1u);
    EXPECT_TRUE(game->answerOXResult->xMark->ActiveSelf());
    EXPECT_FALSE(game->answerOXResult->oMark->ActiveSelf());
    WaitForMark();
    EXPECT_EQ(Selected(), "가나다");
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 0);
    // A blank stands for an empty cell: the wrong letters are taken off the board, and the cursor
    // and buttons start over.
    EXPECT_EQ(Cell(0, 0)->GetLetter(), u' ');
    int basic = 0;
    for (auto* b : w.letterButtons->letterSelectionButtons) basic += b->GetButtonState() == ButtonState::Basic;
    EXPECT_EQ(basic, LetterSelectionButtonController::BUTTON_COUNT);
    Answer("가나다");
    WaitForMark();
    EXPECT_EQ(Selected(), "가라마");
    // A wrong answer with no coins leaves the balance at 0.
    SaveMgr::Instance().SetCoin(0);
    // 가 is already fixed by 가나다, so these two letters complete 가라마 as a wrong answer.
    TapLetter(u'마');
    TapLetter(u'라');
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 0);
}

TEST_F(PlayLoop, TappedSolvedWordIsShownDimmedAndTakesNoLetters) {
    StartStage(0);
    Answer("가나다");
    WaitForMark();
    TapCell(1, 0);  // only across runs through (1,0)
    EXPECT_EQ(Selected(), "가나다");
    // With raycasts off, the whole letter row ignores taps; selecting the open word 아자 below turns
    // them on again.
    EXPECT_FALSE(w.letterButtons->buttonCanvasGroup->blocksRaycasts);
    int dimmed = 0;
    for (auto* b : w.letterButtons->letterSelectionButtons) dimmed += b->GetButtonState() == ButtonState::AlreadySelected;
    EXPECT_EQ(dimmed, 3);
    EXPECT_EQ(Meaning(), "첫 가로 낱말");
    TapCell(6, 5);
    EXPECT_EQ(Selected(), "아자");
    EXPECT_TRUE(w.letterButtons->buttonCanvasGroup->blocksRaycasts);
}

// Tries both sides of the price: exactly 5 coins buy a hint and leave 0, while 4 buy nothing and
// bring up a toast.
TEST_F(PlayLoop, HintCostsFiveCoinsAndNeedsThem) {
    StartStage(0);
    SaveMgr::Instance().SetCoin(5);
    game->hintController->OnHintButtonClick();
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 0);
    EXPECT_EQ(Cell(0, 0)->State(), BoardCell::CellState::Completed);
    EXPECT_EQ(Cell(0, 0)->GetLetter(), u'가');
    // The hint fills the cell under the cursor and completes it, then the cursor moves on to the
    // next letter.
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 1);
    EXPECT_TRUE(h.Device().toasts.empty());

    SaveMgr::Instance().SetCoin(4);
    game->hintController->OnHintButtonClick();
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 4);
    // A refused hint leaves the cell under the cursor untouched as well as the balance.
    EXPECT_EQ(Cell(1, 0)->State(), BoardCell::CellState::None);
    ASSERT_EQ(h.Device().toasts.size(), 1u);
    EXPECT_EQ(h.Device().toasts[0].text, "코인이 부족합니다");
}

TEST_F(PlayLoop, LastWordByHintPlaysTheOMarkThenClears) {
    auto record = std::make_shared<Save::ProgressData>();
    // Four words are solved beforehand, which leaves 차카 as the only open one.
    record->matchedWords = {"가나다", "가라마", "다바사", "아자"};
    SaveMgr::Instance().SetProgressData(0, record);
    // Puts the record on disk too, so there is an old progress file when the stage is cleared.
    SaveMgr::Instance().SaveProgressData();
    StartStage(0);
    EXPECT_EQ(Selected(), "차카");
    TapLetter(u'차');
    // 차 is typed, so the hint supplies 카 and finishes the last word. The state turns to Clear at
    // once, but the clear screen waits for the mark.
    game->hintController->UseHint();
    EXPECT_EQ(game->State(), State::Clear);
    EXPECT_TRUE(clear->entered.empty());  // not before the mark has played
    WaitForMark();
    // The flag tells whether the stage had been solved before, so it must be taken before this
    // solve is marked as complete.
    EXPECT_EQ(clear->entered, std::vector<bool>{false});
    EXPECT_TRUE(SaveMgr::Instance().GetCompleteData(0));
    // Clearing drops the record both here and in the save manager's memory, so the stage would
    // start afresh.
    EXPECT_EQ(game->progressData, nullptr);
    EXPECT_TRUE(SavedWords(0).empty());
    // The completion is on disk at once; the old progress file still holds the record until
    // progress is next saved.
    Restart();
    EXPECT_TRUE(SaveMgr::Instance().GetCompleteData(0));
    // A later solve of the same stage tells the clear screen it was solved before.
    game->OnClear();
    EXPECT_EQ(clear->entered, (std::vector<bool>{false, true}));
}

TEST_F(PlayLoop, ProgressIsSavedOnPauseAndQuitOnlyWhenAWordWasSolved) {
    StartStage(0);
    game->OnApplicationPause(true);
    // No word is solved yet, so the pause must not even create the file.
    EXPECT_FALSE(Engine::FileSystem::Exists(SaveMgr::Instance().ProgressFilePath()));
    Answer("가나다");
    WaitForMark();
    game->OnApplicationPause(false);  // coming back saves nothing
    EXPECT_FALSE(Engine::FileSystem::Exists(SaveMgr::Instance().ProgressFilePath()));
    game->OnApplicationPause(true);
    // Without this the words could come from memory, and the check would say nothing about the
    // file.
    Restart();
    EXPECT_EQ(SavedWords(0), std::vector<std::string>{"가나다"});
    // Closing the program without a pause keeps the words solved since.
    TapCell(5, 5);
    Answer("아자");
    WaitForMark();
    // The game on screen keeps its own record through the restart, so quitting writes 가나다 along
    // with the new 아자.
    game->OnApplicationQuit();
    Restart();
    EXPECT_EQ(SavedWords(0), (std::vector<std::string>{"가나다", "아자"}));
}

TEST_F(PlayLoop, ResetRefillsTheLettersAndZoomShowsTheBigPanelWhileHeld) {
    StartStage(0);
    TapLetter(u'가');
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 1);
    // Reset takes back the typed 가: the cursor returns to the first letter and the cell is blank
    // again.
    game->OnResetButtonClick();
    EXPECT_EQ(w.highlight->SelectedLetterIndex(), 0);
    EXPECT_EQ(Cell(0, 0)->GetLetter(), u' ');
    Engine::Node* zoom = game->zoomPressChecker->GetNode();
    zoom->sizeDelta = {80, 80};
    h.Step();
    Engine::PointerEventData e;
    // The handlers are called directly, so the panel can be checked between press and release; it
    // has to show the selected word's meaning while held.
    game->zoomPressChecker->OnPointerDown(e);
    EXPECT_TRUE(game->bigWordMeaningController->GetNode()->ActiveSelf());
    EXPECT_EQ(game->bigWordMeaningController->meaningText->GetText(), "첫 가로 낱말");
    game->zoomPressChecker->OnPointerUp(e);
    EXPECT_FALSE(game->bigWordMeaningController->GetNode()->ActiveSelf());
}

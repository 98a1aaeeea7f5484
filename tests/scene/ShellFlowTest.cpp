// The game as it starts, through the real main scene: the loading sequence and its sign-in side,
// the root object's back key and save trio, the top bar's coins, the shop, the options and the
// title's ability test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "Harness.h"
#include "engine/FileSystem.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "foundation/DarkMode.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"
#include "hud/TopUIController.h"
#include "persistence/GPGSMgr.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "platform/local/LocalAds.h"
#include "platform/local/LocalSavedGames.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "services/Wallet.h"
#include "shell/GameMgr.h"
#include "shell/LoadingScreen.h"
#include "shell/TitleScreen.h"
#include "shell/ToggleController.h"

namespace fs = std::filesystem;
using namespace Engine;
using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::UI;
using Quillhaven::Crossword::Save::SaveMgr;
using Quillhaven::Crossword::Save::SettingMgr;
using LoginType = SaveMgr::LoginType;
using Step = LoadingScreen::LoginStep;
using GameScreens::ScreenID;
using Popups::PopupID;

namespace {

// Path prefixes end in a slash, so that a test only appends the name of the child it wants.
const std::string TITLE = "Main/Screens/Title Screen/";
const std::string LOGIN = "Main/Popups/Login Popup/Window/";
const std::string BAR = "Main/Top/Top Bar/";
const std::string SHOP = "Main/Popups/Shop Popup/Window/";
const std::string OPTION = "Main/Popups/Option Popup/Window/";
// Says that the ad is being prepared and to try again shortly. Toasted compares whole strings, so
// this must match the game's text to the letter.
const char* NOT_READY_TOAST = "광고를 준비중입니다. 잠시후 다시 시도하세요";
// Asks the player to check the internet connection.
const char* OFFLINE_TOAST = "인터넷 연결을 확인해주세요";

// A new process on one phone: a fresh data folder with its "cloud", the managers starting over,
// ads loading at once and counting down for `adSeconds`.
struct Phone {
    // Declared before cloud, so the harness exists when the constructor asks it for the data
    // folder and is destroyed last.
    Testing::Harness h;
    Local::LocalGameServicesInstall cloud;

    // By default an ad is ready at once and plays for one second. The two flags stand for an ad
    // that does not load and a phone that is offline, as the shop test's cases show.
    explicit Phone(Local::LocalAdsSettings ads = {0, 1, false, false}) {
        Resources::SetContentPath(std::string(GV_TEST_DATA_DIR) + "/stages");
        Local::LocalPlatformSettings settings;
        // The cloud lives inside the harness's own data folder, so no cloud save carries over from
        // another test.
        settings.cloudDir = h.DataDir() + "/cloud";
        cloud = Local::InstallLocalGameServices(settings);
        // Built on an empty owner, this pointer refers to the harness's device without owning it.
        // It must therefore not be used after the harness is gone.
        auto device = std::shared_ptr<RecordingDevice>(std::shared_ptr<RecordingDevice>{}, &h.Device());
        Local::LocalAds::Install(ads, device);
        // These singletons live as long as the process; without the resets a second Phone would
        // start with the login, coins and settings of the first.
        SaveMgr::Instance().Unload();
        GPGSMgr::Instance().ResetForTests();
        SettingMgr::Unload();
        DarkMode::SetUseDarkMode(false);
    }
    // Runs while the harness is still alive, and leaves no dark mode, save or template behind for
    // the next test.
    ~Phone() {
        SaveMgr::Instance().Unload();
        SettingMgr::Unload();
        DarkMode::SetUseDarkMode(false);
        Resources::Clear();
    }

    // What an earlier run left: a save of that login type.
    void EarlierRun(LoginType type, int coin = 200) {
        // Goes through the real SaveMgr, so the file has the format the game reads. Call it before
        // Start.
        SaveMgr::Instance().Load(false, nullptr);
        SaveMgr::Instance().SetLoginType(type);
        SaveMgr::Instance().SetCoin(coin);
        SaveMgr::Instance().Save();
        // Forgets the copy in memory, so the run under test has to get its login type and coins
        // back from the file.
        SaveMgr::Instance().Unload();
    }
    void Start() {
        BuildMainScene({});
        h.Step();
    }
    // Starts as a guest and waits for the title.
    void StartOnTitle(LoginType type = LoginType::Guest) {
        // Writes the default 200 coins, the balance from which the sums in the later tests start.
        // With a login type saved, the login popup does not come up.
        EarlierRun(type);
        Start();
        WaitFor(ScreenID::Title, 10);
        // Gives the title a little time to settle before a test taps on it.
        h.StepSeconds(0.6f);
    }

    ScreenID Current() const {
        // No current screen counts as None, so a wait can poll from the first frame without a null
        // check.
        auto* s = GameScreens::ScreenMgr::Instance()->GetCurrentScreen();
        return s ? s->ID() : ScreenID::None;
    }
    PopupID Top() const {
        auto* p = Popups::PopupMgr::Instance()->StateMachine()->CurrentState();
        return p ? p->GetID() : PopupID::None;
    }
    LoadingScreen* Loading() const { return h.Require("Main/Screens/Loading Screen")->GetComponent<LoadingScreen>(); }
    TopUIController* Bar() const { return TopUIController::Instance(); }
    void WaitFor(ScreenID id, float seconds = 3) {
        // A gtest assertion returns from the function it stands in, which is why this helper has
        // to return void.
        ASSERT_TRUE(h.StepUntil([&] { return Current() == id; }, seconds)) << "screen " << static_cast<int>(id);
    }
    void Back() {
        // The key is followed by 0.4 s of frames, so a popup that it opens or closes has settled
        // before the test looks.
        h.PressKey(KeyCode::Escape);
        h.StepSeconds(0.4f);
    }
    bool Toasted(const std::string& text) const {
        // The harness hands out its device through a non-const call, hence the cast in this const
        // helper.
        for (auto& t : const_cast<Testing::Harness&>(h).Device().toasts)
            if (t.text == text) return true;
        return false;
    }
    std::string SaveFile() const { return FileSystem::PathInData(SaveMgr::SAVE_FILE_NAME); }
    std::string CloudFile() const { return cloud.savedGames->PathOf("com.quillhaven.gridverse2_save_game"); }
};

}  // namespace

TEST(ShellFlow, ANewPlayerChoosesOnTheLoginPopupWhichOnlyItsButtonsClose) {
    Phone p;
    p.Start();
    // No EarlierRun came first, so there is no stored login type and the game has to ask.
    ASSERT_TRUE(p.h.StepUntil([&] { return p.Top() == PopupID::Login; }, 2));
    EXPECT_EQ(p.Current(), ScreenID::Loading);
    EXPECT_EQ(p.Loading()->loginStep, Step::LoginPopup);
    EXPECT_FALSE(p.Bar()->backButton->ActiveSelf()) << "the loading screen hides the top bar's buttons";

    // The server contents finish long before the player answers; the back key is ignored.
    p.h.StepSeconds(3);
    // The contents side is finished here, yet the screen is still Loading below: the unanswered
    // sign-in alone holds the title back.
    EXPECT_TRUE(p.Loading()->ServerContentsLoaded());
    p.Back();
    EXPECT_EQ(p.Top(), PopupID::Login);
    EXPECT_EQ(p.Current(), ScreenID::Loading);

    p.h.Tap(LOGIN + "guestLoginButton");
    p.WaitFor(ScreenID::Title);
    EXPECT_EQ(SaveMgr::Instance().GetLoginType(), LoginType::Guest);
    EXPECT_EQ(p.Top(), PopupID::None);
    EXPECT_FALSE(fs::exists(p.CloudFile())) << "a guest never reaches the cloud";
    p.h.StepSeconds(0.5f);
    EXPECT_TRUE(p.Bar()->backButton->ActiveSelf());
    EXPECT_TRUE(p.Bar()->coinObject->ActiveSelf());
    // Nothing was saved before this run, so 200 is the balance a new player starts with.
    EXPECT_EQ(p.h.TextOf(BAR + "coinObject/Amount"), "200");
}

TEST(ShellFlow, AnEarlierChoiceSkipsThePopupAndTheSignInSideAlwaysEnds) {
    struct Case {
        const char* name;
        LoginType type;
        bool failSignIn, failOpen;
        bool merged;  // the cloud read ran
    };
    const Case cases[] = {
        {"guest", LoginType::Guest, false, false, false},
        {"google", LoginType::Google, false, false, true},
        {"google, sign-in fails", LoginType::Google, true, false, false},
        {"google, opening fails", LoginType::Google, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Phone p;
        p.cloud.settings->failSignIn = c.failSignIn;
        p.cloud.settings->failOpen = c.failOpen;
        // 321 differs from a new player's 200, so finding it at the end proves that the coins came
        // from the earlier save.
        p.EarlierRun(c.type, 321);
        p.Start();
        std::vector<Step> steps;
        bool popup = false;
        ASSERT_TRUE(p.h.StepUntil(
            [&] {
                // Notes a step only when it differs from the last one, which gives the order of
                // steps without repeats. It looks once per poll, so a step that came and went
                // between two polls would not be listed.
                if (steps.empty() || steps.back() != p.Loading()->loginStep) steps.push_back(p.Loading()->loginStep);
                popup = popup || p.Top() == PopupID::Login;
                return p.Current() == ScreenID::Title;
            },
            10));
        EXPECT_FALSE(popup);
        EXPECT_EQ(steps.back(), Step::End);
        bool loadedGoogleData = std::find(steps.begin(), steps.end(), Step::LoadGoogleData) != steps.end();
        // A failing open still passes through LoadGoogleData, since the sign-in before it worked;
        // only the log line checked next tells that the read itself ran.
        EXPECT_EQ(loadedGoogleData, c.type == LoginType::Google && !c.failSignIn);
        EXPECT_EQ(p.h.Logged("Saved game data has been retrieved"), c.merged);
        EXPECT_EQ(SaveMgr::Instance().GetLoginType(), c.type) << "a failed sign-in keeps the choice";
        EXPECT_EQ(SaveMgr::Instance().GetCoin(), 321) << "the local save goes on";
    }
}

TEST(ShellFlow, TheLoadingScreenKeepsMovingWhileASlowSignInWaits) {
    Phone p;
    p.cloud.settings->answerFrames = 300;  // five seconds until the sign-in answers
    // The Google type starts the sign-in without the popup, so the loading screen has nothing to
    // wait for but the slow answer.
    p.EarlierRun(LoginType::Google);
    p.Start();
    p.h.StepSeconds(0.5f);
    Node* dots = p.h.Require("Main/Screens/Loading Screen/Indicator");
    // Takes the height of every dot, so two poses differ as soon as a single dot has moved.
    auto pose = [&] {
        std::vector<float> ys;
        for (int i = 0; i < dots->ChildCount(); ++i) ys.push_back(dots->GetChild(i)->anchoredPosition.y);
        return ys;
    };
    std::vector<std::vector<float>> poses;
    // The gaps add up: with the half second above, the poses are taken about 0.5, 1 and 2.5
    // seconds after the start, well before the sign-in's five seconds are over.
    for (float gap : {0.f, 0.5f, 1.5f}) {
        p.h.StepSeconds(gap);
        ASSERT_EQ(p.Current(), ScreenID::Loading);
        // Without these checks the poses could come from a screen that is already leaving, and
        // would prove nothing about the wait.
        ASSERT_NE(p.Loading()->loginStep, Step::End) << "still waiting for the sign-in";
        ASSERT_TRUE(dots->ActiveInHierarchy());
        poses.push_back(pose());
    }
    // The frames were identical 1.5 s apart.
    EXPECT_NE(poses[0], poses[1]);
    EXPECT_NE(poses[1], poses[2]);
    // Every answer of the cloud (sign-in, open, read) takes the five seconds.
    EXPECT_TRUE(p.h.StepUntil([&] { return p.Current() == ScreenID::Title; }, 30));
}

TEST(ShellFlow, TheOptionPopupsGoogleButtonRunsTheLoadingSequenceAgainWithoutRereadingTheFiles) {
    Phone p;
    // Starts as a guest, the login type for which the options offer the Google button.
    p.StartOnTitle();
    LoadingScreen* loading = p.Loading();
    // This flag separates the game's first pass through loading from the later ones, which must
    // not read the files again.
    ASSERT_FALSE(loading->isFirstEnter);
    // Coins in memory only: reading save.dat again would lose them.
    SaveMgr::Instance().SetCoin(777);
    p.h.Tap(BAR + "optionButton");
    p.h.StepSeconds(0.5f);
    ASSERT_EQ(p.Top(), PopupID::Option);
    EXPECT_TRUE(p.h.Require(OPTION + "googleLoginButton")->ActiveSelf());
    p.h.Tap(OPTION + "googleLoginButton");
    EXPECT_EQ(p.Current(), ScreenID::Loading);
    // Checks the count first, since the next two lines index into the list. The message says that
    // the game restarts to load the data.
    ASSERT_EQ(p.h.Device().toasts.size(), 1u);
    EXPECT_EQ(p.h.Device().toasts[0].text, "데이터를 불러오기위해 게임을 재시작합니다");
    EXPECT_TRUE(p.h.Device().toasts[0].longDuration);
    p.h.Step();
    EXPECT_FLOAT_EQ(loading->titleAnimation->GetNode()->localScale.x, 1) << "the title pops in on the first entry only";

    p.WaitFor(ScreenID::Title, 10);
    p.h.StepSeconds(0.5f);
    EXPECT_EQ(p.Top(), PopupID::None);
    EXPECT_EQ(SaveMgr::Instance().GetLoginType(), LoginType::Google);
    EXPECT_TRUE(p.h.Logged("Saved game opened successfully")) << "the cloud merge ran";
    // EarlierRun had written 200 to the file, so reading it again would have replaced the 777.
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 777);
    p.h.Tap(BAR + "optionButton");
    p.h.StepSeconds(0.5f);
    EXPECT_FALSE(p.h.Require(OPTION + "googleLoginButton")->ActiveSelf()) << "no sign-in offered to a Google player";
}

TEST(ShellFlow, PauseSavesNothingWhileLoadingAndEverythingOnTheTitle) {
    Phone p;
    p.cloud.settings->failSignIn = false;
    p.Start();
    ASSERT_TRUE(p.h.StepUntil([&] { return p.Top() == PopupID::Login; }, 2));
    // The player has not chosen a login yet, so a save written now would store an unfinished
    // state; neither the save nor the preferences may appear.
    Scene::Current().BroadcastApplicationPause(true);
    p.h.Step();
    EXPECT_FALSE(fs::exists(p.SaveFile()));
    EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath()));

    p.h.Tap(LOGIN + "googleLoginButton");
    p.WaitFor(ScreenID::Title, 10);
    EXPECT_FALSE(fs::exists(p.SaveFile())) << "the choice waits in memory for the next save";
    // Resumes first, so that the call after it is a new pause and not a repeat of the one sent
    // during loading.
    Scene::Current().BroadcastApplicationPause(false);
    Scene::Current().BroadcastApplicationPause(true);
    // The cloud answers over later frames, so the push needs a few steps before its file can be
    // there.
    p.h.Step(3);
    EXPECT_TRUE(fs::exists(p.SaveFile()));
    EXPECT_TRUE(fs::exists(PlayerPrefs::FilePath()));
    EXPECT_TRUE(fs::exists(p.CloudFile())) << "a Google player's pause pushes to the cloud";

    // The next run reads the choice back and skips the popup.
    SaveMgr::Instance().Unload();
    SaveMgr::Instance().Load(false, nullptr);
    // Read from the file after an unload, so this shows that the pause wrote the login type and
    // not just that memory still holds it.
    EXPECT_EQ(SaveMgr::Instance().GetLoginType(), LoginType::Google);
}

TEST(ShellFlow, AFailedSaveWriteIsLoggedAndTheGameGoesOn) {
    Phone p;
    p.StartOnTitle();
    // A folder where save.dat should be: the write cannot replace it.
    fs::remove(p.SaveFile());
    // The inner folder matters: an empty directory could be removed to make room for the file, a
    // filled one stops a plain remove or rename.
    fs::create_directories(p.SaveFile() + "/blocked");
    // Empties the log, so any line found afterwards comes from the failed save.
    p.h.ClearLog();
    Scene::Current().BroadcastApplicationPause(true);
    p.h.Step();
    EXPECT_FALSE(p.h.LogLines().empty());
    EXPECT_EQ(p.Current(), ScreenID::Title);
    // Takes the obstacle away; the resume and pause that follow must then produce a regular file
    // without a restart.
    fs::remove_all(p.SaveFile());
    Scene::Current().BroadcastApplicationPause(false);
    Scene::Current().BroadcastApplicationPause(true);
    EXPECT_TRUE(fs::is_regular_file(p.SaveFile())) << "the next save tries again";
}

TEST(ShellFlow, TheBackKeyReachesTheTopPopupFirstThenTheTitle) {
    Phone p;
    p.StartOnTitle();
    p.Back();
    ASSERT_EQ(p.Top(), PopupID::MainBack) << "the title's back key asks before quitting";
    p.h.Tap("Main/Popups/MainBack Popup/Window/reviewButton");
    // Guards the index in the next line and shows that one tap opens one page.
    ASSERT_EQ(p.h.Device().openedUrls.size(), 1u);
    EXPECT_NE(p.h.Device().openedUrls[0].find("store"), std::string::npos);
    // The same key that opened the question now closes it, without quitting and without leaving
    // the title.
    p.Back();
    EXPECT_EQ(p.Top(), PopupID::None);
    EXPECT_EQ(p.Current(), ScreenID::Title);

    p.h.Tap(BAR + "optionButton");
    p.h.StepSeconds(0.5f);
    p.Back();
    EXPECT_EQ(p.Top(), PopupID::None) << "closing the options does not reach the title";
    // With no popup left the key gets through to the title, which brings the quit question back
    // for the exit button below.
    p.Back();
    p.h.Tap("Main/Popups/MainBack Popup/Window/exitButton");
    EXPECT_TRUE(p.h.Device().quitRequested);
}

TEST(ShellFlow, DeveloperKeysSwitchDarkModeAndAddCoinsWithoutSaving) {
    // Where the controls are off the keys below do nothing, so the test is skipped instead of
    // failing.
    if (!Quillhaven::BuildSettings::DEVELOPER_CONTROLS) GTEST_SKIP() << "developer controls are off in this build";
    Phone p;
    p.StartOnTitle();
    // The time of the last write, compared again at the end: a save triggered by one of the keys
    // would change it.
    auto written = fs::last_write_time(p.SaveFile());
    p.h.PressKey(KeyCode::A);
    EXPECT_TRUE(DarkMode::UseDarkMode());
    EXPECT_FALSE(SettingMgr::UseDarkMode()) << "the setting itself is not changed";
    p.h.PressKey(KeyCode::B);
    EXPECT_FALSE(DarkMode::UseDarkMode());
    p.h.PressKey(KeyCode::D);
    // The key adds 100 to the 200 that StartOnTitle saved.
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 300);
    EXPECT_EQ(fs::last_write_time(p.SaveFile()), written);
}

TEST(ShellFlow, TheCounterClimbsCoinByCoinAndEndsOnTheBalanceWhenASpendOverlaps) {
    Phone p;
    p.StartOnTitle();
    TopUIController* bar = p.Bar();
    std::string amount = BAR + "coinObject/Amount";
    std::string label = BAR + "coinObject/coinAddText/Text";

    // A flight of five coins of 4: the label shows the running sum as each one lands.
    bar->PlayCoinFlyAnimation({288, 512, 0}, 20, 4, true);
    // With true as its last argument the call books the coins itself: 200 + 20 = 220 before the
    // first coin lands, while the counter still shows 200.
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 220) << "booked and saved at once";
    EXPECT_EQ(p.h.TextOf(amount), "200");
    std::vector<std::string> labels;
    p.h.StepUntil(
        [&] {
            // Keeps a text only while the label is visible and only when it has changed, so a
            // label standing for many frames is listed once.
            if (p.h.Require(label)->ActiveInHierarchy() && (labels.empty() || labels.back() != p.h.TextOf(label)))
                labels.push_back(p.h.TextOf(label));
            // 20 coins in portions of 4 make five landings, so the wait ends with the fifth text.
            return labels.size() == 5;
        },
        2);
    EXPECT_EQ(labels, (std::vector<std::string>{"+4", "+8", "+12", "+16", "+20"}));
    p.h.StepSeconds(1);
    EXPECT_EQ(p.h.TextOf(amount), "220");
    EXPECT_EQ(bar->coinFlyAnimation->CoinsInFlight(), 0u) << "every coin went back to the pool";

    // Two spends within half a second: the label shows the second alone.
    SaveMgr::Instance().AddCoin(-5);
    EXPECT_EQ(p.h.TextOf(label), "-5");
    // A spend shows at once, with no frame in between: 220 - 5 = 215.
    EXPECT_EQ(p.h.TextOf(amount), "215");
    p.h.StepSeconds(0.2f);
    SaveMgr::Instance().AddCoin(-3);
    // The earlier -5 is not added in, which would give -8; the counter still takes off both, 215 -
    // 3 = 212.
    EXPECT_EQ(p.h.TextOf(label), "-3");
    EXPECT_EQ(p.h.TextOf(amount), "212");

    // A spend while coins fly: the counter does not count the flying coins twice.
    bar->PlayCoinFlyAnimation({288, 512, 0}, 30, 10, true);
    // The time is chosen so that the spend falls in the middle of the flight, with part of the
    // coins counted and the rest in the air. A change to the flight's timing needs a new value
    // here.
    p.h.StepSeconds(0.87f);  // the first coin has landed
    SaveMgr::Instance().AddCoin(-1);
    p.h.StepSeconds(1.5f);
    // 212 + 30 - 1 = 241. Counting the coins in the air twice would leave the counter above the
    // balance.
    EXPECT_EQ(SaveMgr::Instance().GetCoin(), 241);
    EXPECT_EQ(p.h.TextOf(amount), "241");
}

TEST(ShellFlow, AShopRewardWhileOtherCoinsFlyNeverShowsMoreThanTheBalance) {
    Phone p;
    p.StartOnTitle();
    std::string amount = BAR + "coinObject/Amount";
    p.h.Tap(BAR + "coinObject");
    p.h.StepSeconds(0.5f);
    ASSERT_EQ(p.Top(), PopupID::Shop);
    p.h.Tap(SHOP + "rewardButton");
    // While the ad plays (a second), a clear's coins, booked, set off to the top bar one by one
    // (over two seconds); the ad pays 30 more on the way.
    Wallet::Instance().Earn(30, Wallet::Reason::StageClear);
    // The last argument is false because Earn has already booked the 30; true would book them a
    // second time and end at 290 instead of 260.
    p.Bar()->PlayCoinFlyAnimation({288, 512, 0}, 30, 1, false);
    int most = 0;
    ASSERT_TRUE(p.h.StepUntil(
        [&] {
            // Keeps the highest value seen in any poll, since a counter that overshoots and falls
            // back would look right at the end.
            most = std::max(most, std::stoi(p.h.TextOf(amount)));
            // Waits for both sources: 200 + 30 from the clear + 30 from the ad, and no coin left
            // in the air.
            return SaveMgr::Instance().GetCoin() == 260 && p.Bar()->coinFlyAnimation->CoinsInFlight() == 0;
        },
        6));
    p.h.StepSeconds(1);
    EXPECT_LE(most, 260) << "the counter showed more than the balance";
    EXPECT_EQ(p.h.TextOf(amount), "260");
    EXPECT_EQ(p.h.TextOf(SHOP + "coinObject/Amount"), "260");
}

TEST(ShellFlow, TheCounterShowsAnyBalanceUpToTenMillionOnOneLine) {
    Phone p;
    p.StartOnTitle();
    Text* counter = p.h.Require(BAR + "coinObject/Amount")->GetComponent<Text>();
    // Measured with the title's 200 on the counter, as the size a short balance must keep.
    const int normalSize = counter->EffectiveFontSize();
    // 9999 and 10000 lie on either side of the point where shrinking is allowed, and 9999999 is
    // the largest value below ten million.
    for (int coins : {0, 9999, 10000, 123456, 9999999}) {
        SCOPED_TRACE(coins);
        SaveMgr::Instance().SetCoin(coins);
        p.Bar()->UpdateCoinText(coins);
        p.h.Step();
        auto lines = counter->Lines();
        ASSERT_EQ(lines.size(), 1u);
        // Compares the laid-out width with the node's own, so a single line that sticks out of its
        // box fails too.
        EXPECT_LE(lines[0].width, counter->GetNode()->Size().x);
        if (coins < 10000) {
            EXPECT_EQ(counter->EffectiveFontSize(), normalSize) << "a short balance keeps its size";
        }
    }
}

TEST(ShellFlow, TheShopsRewardedAdPaysThirtyOrTellsWhyNot) {
    struct Case {
        const char* name;
        Local::LocalAdsSettings ads;
        const char* toast;  // nullptr: the ad shows and pays
    };
    // Each row has the same timing as the Phone's default; the failing ones switch on a single
    // flag.
    const Case cases[] = {
        {"ready", {0, 1, false, false}, nullptr},
        {"not loaded", {0, 1, true, false}, NOT_READY_TOAST},
        {"offline", {0, 1, false, true}, OFFLINE_TOAST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Phone p(c.ads);
        p.StartOnTitle();
        p.h.Tap(BAR + "coinObject");
        p.h.StepSeconds(0.5f);
        ASSERT_EQ(p.Top(), PopupID::Shop);
        EXPECT_EQ(p.h.TextOf(SHOP + "coinObject/Amount"), "200");
        p.h.Tap(SHOP + "rewardButton");
        if (c.toast) {
            // Longer than the one-second ad, so a payment made by mistake would have arrived
            // before the balance is checked.
            p.h.StepSeconds(2);
            EXPECT_TRUE(p.Toasted(c.toast));
            EXPECT_EQ(SaveMgr::Instance().GetCoin(), 200);
            EXPECT_EQ(p.h.Find("Local Ad Overlay"), nullptr);
            continue;
        }
        ASSERT_NE(p.h.Find("Local Ad Overlay"), nullptr);
        // The ad pays when it has played: 200 + 30 = 230 after about a second, inside the three
        // allowed.
        ASSERT_TRUE(p.h.StepUntil([&] { return SaveMgr::Instance().GetCoin() == 230; }, 3));
        EXPECT_EQ(p.h.TextOf(BAR + "coinObject/Amount"), "230") << "the top bar jumps to the new total";
        p.h.StepSeconds(1.5f);
        EXPECT_EQ(p.h.TextOf(SHOP + "coinObject/Amount"), "230") << "the shop's counter climbed with the coins";
        // Dropping the save and loading it again makes the next check read the file, with no pause
        // in between that could have written it.
        SaveMgr::Instance().Unload();
        SaveMgr::Instance().Load(false, nullptr);
        EXPECT_EQ(SaveMgr::Instance().GetCoin(), 230) << "saved at once";
    }
}

TEST(ShellFlow, TheFirstAbilityTestIsFreeAndEveryLaterOneNeedsARewardedAd) {
    // The phone has no ad to show, so reaching the quiz at the first tap proves that no ad was
    // asked for.
    Phone p({0, 1, true, false});
    p.StartOnTitle();
    EXPECT_FALSE(p.h.Require(TITLE + "wordMatchingGameButton/commonSenseTestADImage")->ActiveSelf());
    p.h.Tap(TITLE + "wordMatchingGameButton");
    EXPECT_EQ(p.Current(), ScreenID::WordMatchingPlay);
    // Already set on entering, so the free test is used up even if the player leaves before
    // finishing it.
    EXPECT_TRUE(SaveMgr::Instance().GetPlayedCommonSenseTest());

    // Changes the screen directly instead of using the back key, which would depend on what the
    // quiz does with it.
    GameScreens::ScreenMgr::Instance()->ChangeState(ScreenID::Title, {});
    p.h.StepSeconds(0.6f);
    // Stops as soon as no popup is left, because one more back key would open the title's quit
    // question. The limit of three keeps a popup that stays open from looping forever.
    for (int i = 0; i < 3 && p.Top() != PopupID::None; ++i) p.Back();  // what the quiz opened on its first visit
    EXPECT_TRUE(p.h.Require(TITLE + "wordMatchingGameButton/commonSenseTestADImage")->ActiveSelf());
    p.h.Tap(TITLE + "wordMatchingGameButton");
    p.h.StepSeconds(0.5f);
    // The same tap that opened the quiz before now stays on the title, since the free test is
    // spent.
    EXPECT_EQ(p.Current(), ScreenID::Title) << "no ad ready: the player only sees a toast";
    EXPECT_TRUE(p.Toasted(NOT_READY_TOAST));
}

TEST(ShellFlow, ASlidingSwitchFlipsOnceWhenItsSlideEndsAndSetsTheSetting) {
    Phone p;
    p.StartOnTitle();
    p.h.Tap(BAR + "optionButton");
    p.h.StepSeconds(0.5f);
    std::string path = OPTION + "Dark Mode Row/Control/darkModeToggleController";
    auto* dark = p.h.Require(path)->GetComponent<ToggleController>();
    ASSERT_FALSE(dark->isOn);
    p.h.Tap(path);
    // If this tap counted, the switch would flip back and the checks after the slide would find it
    // off.
    p.h.Tap(path);  // while sliding: changes nothing
    EXPECT_FALSE(DarkMode::UseDarkMode()) << "the value changes when the slide has ended";
    p.h.StepSeconds(0.3f);
    EXPECT_TRUE(dark->isOn);
    // The setting and the DarkMode switch are separate values, as the developer keys show, so each
    // is checked on its own.
    EXPECT_TRUE(SettingMgr::UseDarkMode());
    EXPECT_TRUE(DarkMode::UseDarkMode()) << "the root object copies the setting into the switch";
    // The change has to reach a themed box on the screen behind the popup, not just the stored
    // values.
    EXPECT_EQ(p.h.Require(TITLE)->GetComponent<Image>()->color, Kit::DARK.Of(Kit::Role::Background));
}

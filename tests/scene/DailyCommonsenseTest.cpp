/*
 * Checks the daily word from raw file text up to the popup the player taps. The two parser tests
 * call DailyFile directly. The fixture tests mostly write day files to a temporary folder, start a
 * content server over it with a chosen Date header, point the popup at its URL, run the load, and
 * then read the popup, the log, the coins and the preferences. The base URL has to be set before a
 * load starts. The base URL, the request timeout and the reward flag are static, so they outlive a
 * scene, and a test that plays a second run rebuilds the scene itself.
 */
#include <gtest/gtest.h>

#include "DailyWordFixture.h"
#include "daily/ConnectionWarningPopup.h"
#include "daily/DailyCommonsense.h"
#include "daily/DailyCommonsenseLoader.h"
#include "daily/DailyCommonsensePopup.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "foundation/TaskRunner.h"
#include "framework/PopupMgr.h"
#include "persistence/SaveMgr.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using Quillhaven::Crossword::UI::ConnectionWarningPopup;
using Quillhaven::Crossword::UI::DailyCommonsenseLoader;
using Quillhaven::Popups::PopupID;

namespace {

// Chosen so that the two calendars disagree: 15:30 plus nine hours is 24:30, which is already the
// next day and the next year. Code that took the day straight from the header would get 20261231
// and fail the tests that expect 20270101.
const char* NEW_YEAR_EVE = "Thu, 31 Dec 2026 15:30:00 GMT";  // 1 January 2027, 00:30 in Korea

using DailyTest::DailyScene;

// Adds the steps the tests share to the fixture, which supplies the scene, the harness h and the
// popup.
class DailyWord : public DailyTest::DailyWordFixture {
protected:
    // Runs one load to its end. Passing says only that the task finished, not that it found a day:
    // the failure tests call this too and then expect an empty list. A failed ASSERT here leaves
    // this helper but not the test that called it.
    void Load(const DailyTest::ContentServerProcess& server) {
        ASSERT_FALSE(server.Url().empty()) << "content server did not start";
        DailyCommonsensePopup::SetBaseUrl(server.Url());
        ASSERT_TRUE(RunTask(Popup()->LoadCommonSenseAsync()));
    }
    // Show() and let the slide finish.
    void ShowAndSettle() {
        // Stepping 0.6 s lets the slide end, so that later taps and checks meet a popup at rest.
        scene->loader->Show();
        h.StepSeconds(0.6f);
    }
    // Asks the popup state machine by state name, so a popup counts as open as soon as its state
    // is active, even while it is still sliding in.
    bool IsOpen(PopupID id) const {
        return scene->popups->StateMachine()->ContainsStateInActiveStates(Popups::Popup::PopupIDName(id));
    }
    // An arrow that is switched off is drawn at 0.5 and a usable one at 1, so the tests check the
    // look along with Interactable().
    float Alpha(Button* b) const { return b->targetGraphic->color.a; }
    void Close() {
        // Leaves by the animated exit and waits it out, so a following Show() starts from a closed
        // popup.
        scene->popups->ExitWithAnimation(PopupID::DailyCommonSense, {});
        h.StepSeconds(0.6f);
    }
};

// ---------------------------------------------------------------- the file and the clock

TEST(DailyFile, BodiesSplitAtTheFirstLineBreakAsCleanPlainText) {
    // The rules behind the rows: \n, \r\n and a lone \r each end the word; later breaks stay in
    // the meaning, written as \n. A tab turns into a space and other control characters vanish, so
    // an escape sequence leaves its printable rest, "[2J". Each broken UTF-8 byte becomes one
    // U+FFFD, and markup tags pass through as plain letters.
    struct Case {
        std::string body, word, meaning;
    } cases[] = {
        {"오로라", "오로라", ""},
        {"", "", ""},
        {"단어\n둘째 줄\n셋째 줄\n", "단어", "둘째 줄\n셋째 줄\n"},
        {"단어\r\n풀이\r\n", "단어", "풀이\n"},
        {"단어\r풀이", "단어", "풀이"},
        {"단어\n", "단어", ""},
        {"\n풀이", "", "풀이"},
        {"<color=red>단어</color>\n<b>풀이</b>", "<color=red>단어</color>", "<b>풀이</b>"},
        {"단\x01어\t끝\n풀\x7f이\x1b[2J", "단어 끝", "풀이[2J"},
        {"\xff\xfe단어\n\xc3", "\xEF\xBF\xBD\xEF\xBF\xBD단어", "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // Both start as "x" so that an expected "" proves Parse cleared them, rather than leaving
        // them untouched.
        std::string word = "x", meaning = "x";
        EXPECT_TRUE(DailyFile::Parse(c.body, word, meaning)) << c.body;
        EXPECT_EQ(word, c.word) << c.body;
        EXPECT_EQ(meaning, c.meaning) << c.body;
    }
    std::string word, meaning, reason;
    std::string longWord;
    // 41 syllables of three UTF-8 bytes each make 123 bytes, so this also shows that the limit
    // counts letters and not bytes.
    for (int i = 0; i < 41; ++i) longWord += "가";
    EXPECT_FALSE(DailyFile::Parse(longWord + "\n풀이", word, meaning, &reason));
    EXPECT_NE(reason.find("40 letters"), std::string::npos);
    // Cutting three bytes removes exactly one syllable; the 40 left are the longest word accepted.
    EXPECT_TRUE(DailyFile::Parse(longWord.substr(3) + "\n풀이", word, meaning));
    // One byte over the limit of the meaning, which is measured in bytes, unlike the word.
    EXPECT_FALSE(DailyFile::Parse("단어\n" + std::string(4097, 'a'), word, meaning, &reason));
    EXPECT_NE(reason.find("4096 bytes"), std::string::npos);
}

TEST(DailyFile, ServerDatesAreReadInTheThreeHttpForms) {
    auto t = DailyFile::ParseHttpDate(NEW_YEAR_EVE);
    ASSERT_TRUE(t);
    EXPECT_EQ(DailyFile::FormatDay(*t), "20261231");
    // The Korean day comes from adding nine hours to the parsed instant before formatting;
    // FormatDay itself applies no zone.
    EXPECT_EQ(DailyFile::FormatDay(*t + std::chrono::hours{9}), "20270101");
    // Names match in any letter case, 29 February exists in 2004, and second 60 is accepted as a
    // leap second without rolling the day over to 1 March.
    EXPECT_EQ(DailyFile::FormatDay(*DailyFile::ParseHttpDate("sun, 29 feb 2004 23:59:60 gmt")), "20040229");
    struct Case {
        const char* header;
        const char* day;
    } forms[] = {
        {"Thursday, 31-Dec-26 15:30:00 GMT", "20261231"},  // RFC 850: a two-digit year
        {"Sunday, 06-Nov-94 08:49:37 GMT", "19941106"},    // more than 50 years ahead: the last century
        {"Thu Dec 31 15:30:00 2026", "20261231"},          // asctime
        {"Sun Nov  6 08:49:37 1994", "19941106"},          // asctime pads a one-digit day with a space
        {"Thu, 01 Jan 1970 00:00:00 GMT", "19700101"},
    };
    for (const auto& f : forms) {
        auto parsed = DailyFile::ParseHttpDate(f.header);
        ASSERT_TRUE(parsed) << f.header;
        EXPECT_EQ(DailyFile::FormatDay(*parsed), f.day) << f.header;
    }
    // The day alone would not reveal a wrong hour or minute, so the other two forms are also
    // compared with the first as whole instants.
    EXPECT_EQ(*DailyFile::ParseHttpDate("Thursday, 31-Dec-26 15:30:00 GMT"), *t);
    EXPECT_EQ(*DailyFile::ParseHttpDate("Thu Dec 31 15:30:00 2026"), *t);
    // Apart from the empty string, each breaks one rule: no zone, a day February lacks, hour 24,
    // an unknown weekday, a zone other than GMT. The rest mix the forms: a four-digit year with
    // dashes, a two-digit year with spaces, and asctime with a zone, with an unpadded day or with
    // a short year.
    for (const char* bad : {"", "Thu, 31 Dec 2026 15:30:00", "Thu, 31 Feb 2026 15:30:00 GMT", "Thu, 31 Dec 2026 24:00:00 GMT",
                            "Xyz, 31 Dec 2026 15:30:00 GMT", "Thu, 31 Dec 2026 15:30:00 CET",
                            "Thursday, 31-Dec-2026 15:30:00 GMT", "Thursday, 31 Dec 26 15:30:00 GMT",
                            "Thu Dec 31 15:30:00 2026 GMT", "Thu Dec 3 15:30:00 2026", "Thu Dec 31 15:30:00 26"})
        EXPECT_FALSE(DailyFile::ParseHttpDate(bad)) << bad;
    EXPECT_EQ(DailyFile::DayWithSlashes("20270101"), "2027/01/01");
}

// ---------------------------------------------------------------- against the content server

TEST_F(DailyWord, NewYearLoadsEightDaysOldestFirstAndPaysTheRewardOncePerServerDay) {
    // Declared before the server, so it is destroyed after it: the process is gone before its
    // folder is removed.
    DailyTest::DailyFolder folder;
    const char* days[] = {"20261225", "20261226", "20261227", "20261228", "20261229", "20261230", "20261231", "20270101"};
    for (const char* d : days) folder.Day(d, std::string("단어") + d + "\n풀이 " + d);
    // Writing a day again replaces its file. This one has no line break, so its whole text is the
    // word and its meaning is empty.
    folder.Day("20261231", "한 줄");
    folder.Day("20270101", "새해\n첫째 줄\n둘째 줄\n");
    DailyTest::ContentServerProcess server(folder.Root(), {"--fixed-date", NEW_YEAR_EVE});
    Load(server);

    // Today and the seven days before it.
    ASSERT_EQ(Popup()->MaxPage(), 8);
    EXPECT_EQ(Popup()->TodayKoreaDateToString(), "20270101");
    EXPECT_EQ(Popup()->dailyCommonsenses.front().date, "20261225");  // seven days of the old year first
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Popup()->dailyCommonsenses[static_cast<std::size_t>(i)].date, days[i]);
    EXPECT_EQ(Popup()->dailyCommonsenses[6].word, "한 줄");
    EXPECT_EQ(Popup()->dailyCommonsenses[6].meaning, "");
    EXPECT_EQ(Popup()->dailyCommonsenses[7].meaning, "첫째 줄\n둘째 줄\n");
    // The flag needs both halves: today's file was loaded, and no reward is stored for the
    // server's Korean day.
    EXPECT_TRUE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);

    ShowAndSettle();
    ASSERT_TRUE(IsOpen(PopupID::DailyCommonSense));
    // Pages count from 0, so the popup opens on the last of the eight, which is today.
    EXPECT_EQ(Popup()->curPage, 7);
    EXPECT_EQ(h.TextOf("Main/Popups/DailyCommonSense/Window/dateText/Text"), "2027/01/01");
    // Until the reward is taken, the question mark covers today's word.
    EXPECT_FALSE(Popup()->wordText->GetNode()->ActiveSelf());
    EXPECT_TRUE(Popup()->questionMarkObject->ActiveSelf());
    EXPECT_FALSE(Popup()->nextButton->Interactable());
    EXPECT_FLOAT_EQ(Alpha(Popup()->nextButton), 0.5f);
    EXPECT_TRUE(Popup()->prevButton->Interactable());
    EXPECT_FLOAT_EQ(Alpha(Popup()->prevButton), 1.f);

    h.Tap("Main/Popups/DailyCommonSense/Window/prevButton");
    EXPECT_EQ(Popup()->curPage, 6);
    EXPECT_TRUE(Popup()->wordText->GetNode()->ActiveSelf());  // older days show their word
    EXPECT_FLOAT_EQ(Alpha(Popup()->nextButton), 1.f);
    // Back to today's page, where the question mark can be tapped.
    h.Tap("Main/Popups/DailyCommonSense/Window/nextButton");

    // Read just before the reveal, so the checks depend on the 20 coins added and not on the
    // starting balance.
    int coins = Save::SaveMgr::Instance().GetCoin();
    h.Tap("Main/Popups/DailyCommonSense/Window/WordCard/questionMarkObject");
    // Gives the reveal time to finish before its results are read.
    h.StepSeconds(1.5f);
    EXPECT_EQ(Save::SaveMgr::Instance().GetCoin(), coins + 20);
    // The stored day is the Korean one, in the same form as the file names, not the header's 31
    // December.
    EXPECT_EQ(PlayerPrefs::GetString("get_reward_time"), "20270101");
    EXPECT_FALSE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);
    EXPECT_TRUE(Popup()->wordText->GetNode()->ActiveSelf());
    EXPECT_EQ(h.TextOf("Main/Popups/DailyCommonSense/Window/WordCard/wordText"), "새해");
    Popup()->GetTodayReward();  // a second reveal the same day pays nothing
    EXPECT_EQ(Save::SaveMgr::Instance().GetCoin(), coins + 20);

    Close();
    ShowAndSettle();
    EXPECT_TRUE(Popup()->wordText->GetNode()->ActiveSelf());
    EXPECT_FALSE(Popup()->questionMarkObject->ActiveSelf());

    // A new run on the same server day: the reward day was stored, so no ready flag.
    PlayerPrefs::Unload();
    Scene::Reset();
    // A static flag survives the new scene, so it is cleared by hand; if it were true after the
    // load, that load must have set it.
    DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD = false;
    scene = std::make_unique<DailyScene>();
    Load(server);
    EXPECT_EQ(Popup()->MaxPage(), 8);
    EXPECT_FALSE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);

    // Killed between the two writes (save.dat with the coins and their day, then the preference):
    // the next run finds the reward paid in the save and does not offer it again.
    PlayerPrefs::DeleteKey("get_reward_time");
    // The deletion is written out before the preferences are unloaded; otherwise the next run
    // could read the old day back and the save would not be put to the test.
    PlayerPrefs::Save();
    PlayerPrefs::Unload();
    Save::SaveMgr::Instance().Unload();
    Save::SaveMgr::Instance().Load(false, {});
    // The coins come back from the save file, so the reward had been written there and not just
    // held in memory.
    EXPECT_EQ(Save::SaveMgr::Instance().GetCoin(), coins + 20);
    Scene::Reset();
    scene = std::make_unique<DailyScene>();
    Load(server);
    EXPECT_FALSE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);
    ShowAndSettle();
    // With the preference gone, the day kept in the save is what hides the question mark.
    EXPECT_FALSE(Popup()->questionMarkObject->ActiveSelf());
}

// A server clock at the very start of 1970 is a day like any other: its reward is offered, as no
// reward was ever taken.
TEST_F(DailyWord, TheFirstDayOf1970StillOffersItsReward) {
    // In Korea it is then 09:00 on the same date, so today stays 19700101. The seven earlier days
    // fall in 1969 and have no file, which leaves one page.
    DailyTest::DailyFolder folder;
    folder.Day("19700101", "처음\n풀이");
    DailyTest::ContentServerProcess server(folder.Root(), {"--fixed-date", "Thu, 01 Jan 1970 00:00:00 GMT"});
    Load(server);
    ASSERT_EQ(Popup()->MaxPage(), 1);
    EXPECT_EQ(Popup()->TodayKoreaDateToString(), "19700101");
    EXPECT_FALSE(Popup()->getTodayRward());
    EXPECT_TRUE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);
}

// A single page is both the first and the last, so each arrow reaches its limit at once.
TEST_F(DailyWord, OneFileGivesOnePageWithBothArrowsOff) {
    DailyTest::DailyFolder folder;
    folder.Day("20270101", "새해\n풀이");
    DailyTest::ContentServerProcess server(folder.Root(), {"--fixed-date", NEW_YEAR_EVE});
    Load(server);
    ShowAndSettle();
    ASSERT_EQ(Popup()->MaxPage(), 1);
    EXPECT_FALSE(Popup()->nextButton->Interactable());
    EXPECT_FALSE(Popup()->prevButton->Interactable());
    EXPECT_FLOAT_EQ(Alpha(Popup()->prevButton), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(Popup()->nextButton), 0.5f);
}

TEST_F(DailyWord, AMissingTodayOpensOnTheNewestDayWithItsWordAndNoReward) {
    DailyTest::DailyFolder folder;
    folder.Day("20261229", "가\n");
    // A day without a file is skipped and gets no blank page, so these two files give two pages.
    folder.Day("20261231", "나\n");  // 30 December and today are missing
    DailyTest::ContentServerProcess server(folder.Root(), {"--fixed-date", NEW_YEAR_EVE});
    Load(server);
    ASSERT_EQ(Popup()->MaxPage(), 2);
    EXPECT_FALSE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);
    ShowAndSettle();
    EXPECT_EQ(h.TextOf("Main/Popups/DailyCommonSense/Window/dateText/Text"), "2026/12/31");
    EXPECT_TRUE(Popup()->wordText->GetNode()->ActiveSelf());
    // The newest page is not today's, so there is nothing to reveal and its word shows at once.
    EXPECT_FALSE(Popup()->questionMarkObject->ActiveSelf());
}

TEST_F(DailyWord, ASecondLoadWaitsForTheRunningOne) {
    DailyTest::DailyFolder folder;
    folder.Day("20270101", "새해\n풀이");
    DailyTest::ContentServerProcess server(folder.Root(), {"--fixed-date", NEW_YEAR_EVE});
    ASSERT_FALSE(server.Url().empty()) << "content server did not start";
    DailyCommonsensePopup::SetBaseUrl(server.Url());
    // Starting the task runs it up to its first wait, so isProgressing is already set when the
    // next line checks it. The second call relies on that flag to know that a load is running.
    Engine::TaskHandle first = TaskRunner::StartStaticTask(Popup()->LoadCommonSenseAsync());
    ASSERT_TRUE(Popup()->isProgressing);
    ASSERT_TRUE(RunTask(Popup()->LoadCommonSenseAsync()));  // waits, loads nothing of its own
    EXPECT_TRUE(first.IsDone());
    EXPECT_FALSE(Popup()->isProgressing);
    // One page, not two: the day was not added a second time by the waiting call.
    EXPECT_EQ(Popup()->MaxPage(), 1);
}

TEST_F(DailyWord, AFailedDateRequestLoadsNothingAndALaterShowLoads) {
    DailyTest::DailyFolder folder;
    folder.Day("20270101", "새해\n풀이");
    {
        // The inner block ends this server before the good one starts.
        DailyTest::ContentServerProcess noDate(folder.Root(), {"--no-date"});
        // Without a date there is no today to count back from, so the load ends without a page
        // even though the folder holds a file.
        Load(noDate);
        EXPECT_FALSE(Popup()->IsLoadTodayDate());
        EXPECT_FALSE(Popup()->IsLoaded());
        EXPECT_TRUE(h.Logged("no Date header"));
    }
    DailyTest::ContentServerProcess server(folder.Root(), {"--fixed-date", NEW_YEAR_EVE});
    // Each server picks its own free port, so the popup has to be pointed at the new one.
    DailyCommonsensePopup::SetBaseUrl(server.Url());
    scene->loader->Show();  // nothing loaded: a load starts, nothing opens
    scene->loader->Show();  // a load is running: no second one
    h.StepSeconds(0.6f);
    EXPECT_FALSE(IsOpen(PopupID::DailyCommonSense));
    ASSERT_TRUE(Pump([&] { return !Popup()->isProgressing; }));
    EXPECT_EQ(Popup()->MaxPage(), 1);
    ShowAndSettle();
    EXPECT_TRUE(IsOpen(PopupID::DailyCommonSense));
}

// Each misbehaviour ends the load with nothing loaded; the game goes on.
TEST_F(DailyWord, AMisbehavingServerLeavesTheListEmptyWithoutStalling) {
    DailyTest::DailyFolder folder;
    for (const char* d : {"20261231", "20270101"}) folder.Day(d, "단어\n풀이");
    // A null logged means the case checks no message, just that nothing was loaded.
    struct Case {
        std::vector<std::string> flags;
        const char* logged;
    } cases[] = {
        {{"--missing", "--fixed-date", NEW_YEAR_EVE}, nullptr},
        // Only a 200 is a day's file: not a redirect without its target, not an empty answer.
        {{"--status", "301", "--fixed-date", NEW_YEAR_EVE}, nullptr},
        {{"--status", "204", "--fixed-date", NEW_YEAR_EVE}, nullptr},
        {{"--garbage", "--fixed-date", NEW_YEAR_EVE}, "Daily word 20270101: the word is longer than 40 letters"},
        {{"--slow", "3000", "--fixed-date", NEW_YEAR_EVE}, "no date from the content server"},
        {{"--fixed-date", "Yesterday"}, "is not an HTTP date"},
    };
    // Far below the 3 s delay of the slow case, so its date request times out and the test stays
    // short.
    DailyCommonsensePopup::SetRequestTimeoutSeconds(0.4f);
    for (const Case& c : cases) {
        // A fresh run each: a popup keeps the date of its last good date request.
        Scene::Reset();
        scene = std::make_unique<DailyScene>();
        // Emptied for each case, so a message from an earlier server cannot satisfy this one's
        // check.
        h.ClearLog();
        DailyTest::ContentServerProcess server(folder.Root(), c.flags);
        Load(server);
        EXPECT_FALSE(Popup()->IsLoaded()) << c.flags.front();
        EXPECT_FALSE(Popup()->isProgressing);
        if (c.logged) {
            EXPECT_TRUE(h.Logged(c.logged)) << c.flags.front();
        }
    }
    EXPECT_FALSE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);
}

// A server that answers every request slowly, each within the request limit, cannot hold the
// loading screen past the one deadline of the whole load: the wait ends with the load still
// running, and the load then finishes behind it with every day.
TEST_F(DailyWord, TheWaitForTheWholeLoadHasOneDeadlineAndTheLoadGoesOnBehindIt) {
    DailyTest::DailyFolder folder;
    const char* days[] = {"20261225", "20261226", "20261227", "20261228", "20261229", "20261230", "20261231", "20270101"};
    for (const char* d : days) folder.Day(d, std::string("단어\n풀이 ") + d);
    // Nine answers of 0.6 s each: 5.4 s in all, each well within its 5 s limit.
    DailyTest::ContentServerProcess server(folder.Root(), {"--slow", "600", "--fixed-date", NEW_YEAR_EVE});
    ASSERT_FALSE(server.Url().empty()) << "content server did not start";
    DailyCommonsensePopup::SetBaseUrl(server.Url());
    // The task that ends here is the wait, not the load. At 0.6 s an answer, two can be in after
    // 1.2 s and the third is due at 1.8 s, so the deadline falls while most days are still to
    // come.
    ASSERT_TRUE(RunTask(Popup()->LoadCommonSenseWithin(1.5f)));
    EXPECT_TRUE(Popup()->isProgressing) << "the wait must end before the load";
    EXPECT_LT(Popup()->MaxPage(), 8);
    EXPECT_TRUE(h.Logged("Daily word: not loaded within 1.5 s; it goes on loading behind the title"));
    // The first load has to end before the second half, because a new load would otherwise wait
    // for it instead of running on its own.
    ASSERT_TRUE(Pump([&] { return !Popup()->isProgressing; }));
    EXPECT_EQ(Popup()->MaxPage(), 8);
    EXPECT_TRUE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);

    // A load that ends first ends the wait at once, with nothing logged.
    h.ClearLog();
    DailyTest::ContentServerProcess quick(folder.Root(), {"--fixed-date", NEW_YEAR_EVE});
    DailyCommonsensePopup::SetBaseUrl(quick.Url());
    // The deadline is far beyond what this server needs, so returning with isProgressing false
    // shows that the load ended the wait.
    ASSERT_TRUE(RunTask(Popup()->LoadCommonSenseWithin(60.0f)));
    EXPECT_FALSE(Popup()->isProgressing);
    // Still eight and not sixteen: loading over a filled list adds no day twice.
    EXPECT_EQ(Popup()->MaxPage(), 8);
    EXPECT_FALSE(h.Logged("not loaded within"));
}

TEST_F(DailyWord, ZoomCarriesOverAReopening) {
    DailyTest::DailyFolder folder;
    folder.Day("20270101", "새해\n긴 풀이\n여러 줄\n셋째 줄");
    DailyTest::ContentServerProcess server(folder.Root(), {"--fixed-date", NEW_YEAR_EVE});
    Load(server);
    ShowAndSettle();
    // Measured before zooming, since the test asks only that the text box grows and fixes no
    // height.
    float basicHeight = Popup()->meaningText->GetNode()->Size().y;
    h.Tap("Main/Popups/DailyCommonSense/Window/zoomButton");
    EXPECT_EQ(Popup()->meaningText->fontSize, 36);
    EXPECT_GT(Popup()->meaningText->GetNode()->Size().y, basicHeight);
    // The icon shows what the next tap will do, so it reads zoom_out while the text is large.
    EXPECT_EQ(h.SpriteOf("Main/Popups/DailyCommonSense/Window/zoomButton/Icon"), "zoom_out");
    Close();
    ShowAndSettle();
    // Closing does not reset the zoom; the flag, the font size and the icon must agree after
    // reopening.
    EXPECT_TRUE(Popup()->isZoomed);
    EXPECT_EQ(Popup()->meaningText->fontSize, 36);
    EXPECT_EQ(h.SpriteOf("Main/Popups/DailyCommonSense/Window/zoomButton/Icon"), "zoom_out");
    h.Tap("Main/Popups/DailyCommonSense/Window/zoomButton");
    EXPECT_EQ(Popup()->meaningText->fontSize, 24);
    EXPECT_EQ(h.SpriteOf("Main/Popups/DailyCommonSense/Window/zoomButton/Icon"), "zoom_in");
}

TEST_F(DailyWord, ALoadThatFailsIsAnsweredWithTheWarningAndItsRetry) {
    // The network is up but the content server is not: the tap starts a load, whose failure
    // brings the warning; its retry, with the server back, opens the day's word.
    DailyCommonsensePopup::SetRequestTimeoutSeconds(0.4f);
    // None of the test's servers runs at this address, so the date request gets no answer.
    DailyCommonsensePopup::SetBaseUrl("http://127.0.0.1:9");
    scene->loader->Show();
    ASSERT_TRUE(Pump([&] { return IsOpen(PopupID::InternetConnectionWarning); }));
    // The same popup serves two causes; this text tells a silent server from a device without a
    // network.
    EXPECT_EQ(h.TextOf("Main/Popups/InternetConnectionWarning/Window/Message"), ConnectionWarningPopup::NO_ANSWER_TEXT);
    // Lets the warning finish sliding in before its button is tapped.
    h.StepSeconds(0.6f);

    DailyTest::DailyFolder folder;
    folder.Day("20270101", "새해\n풀이");
    DailyTest::ContentServerProcess server(folder.Root(), {"--fixed-date", NEW_YEAR_EVE});
    DailyCommonsensePopup::SetBaseUrl(server.Url());
    h.Tap("Main/Popups/InternetConnectionWarning/Window/retryButton");
    // Checked without stepping time: the retry drops the warning at once and does not wait for the
    // load.
    EXPECT_FALSE(IsOpen(PopupID::InternetConnectionWarning));
    // The retry remembers what the player wanted, so the word opens after the load without another
    // Show().
    ASSERT_TRUE(Pump([&] { return IsOpen(PopupID::DailyCommonSense); }));
    EXPECT_EQ(Popup()->MaxPage(), 1);
}

TEST_F(DailyWord, ASlowLoadThePlayerAskedForSaysItIsLoading) {
    DailyTest::DailyFolder folder;
    folder.Day("20270101", "새해\n풀이");
    DailyTest::ContentServerProcess server(folder.Root(), {"--slow", "2000", "--fixed-date", NEW_YEAR_EVE});
    // Longer than the 2 s delay, so the requests succeed slowly instead of failing and bringing up
    // the warning.
    DailyCommonsensePopup::SetRequestTimeoutSeconds(5);
    DailyCommonsensePopup::SetBaseUrl(server.Url());
    scene->loader->Show();
    // Stops at the toast or at the end of the load, whichever is first, so a toast that is missing
    // fails with a clear message and not as a long wait.
    ASSERT_TRUE(Pump([&] { return !h.Device().toasts.empty() || !Popup()->isProgressing; }));
    ASSERT_FALSE(h.Device().toasts.empty()) << "the load ended before the toast was due";
    EXPECT_EQ(h.Device().toasts.back().text, DailyCommonsenseLoader::LOADING_TOAST);
}

TEST_F(DailyWord, NoNetworkShowsTheConnectionWarning) {
    // The device reports no network, so Show() goes straight to the warning; isProgressing stays
    // false because no load is started.
    h.Device().reachability = NetworkReachability::NotReachable;
    ShowAndSettle();
    EXPECT_TRUE(IsOpen(PopupID::InternetConnectionWarning));
    EXPECT_FALSE(IsOpen(PopupID::DailyCommonSense));
    EXPECT_FALSE(Popup()->isProgressing);
    EXPECT_EQ(h.TextOf("Main/Popups/InternetConnectionWarning/Window/Message"), ConnectionWarningPopup::NO_NETWORK_TEXT);
    h.Tap("Main/Popups/InternetConnectionWarning/Window/okButton");
    // The OK button's close is checked after 0.6 s, once an exit slide has had time to end.
    h.StepSeconds(0.6f);
    EXPECT_FALSE(IsOpen(PopupID::InternetConnectionWarning));
}

}  // namespace

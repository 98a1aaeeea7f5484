// The cloud bridge over the desktop stand-ins: sign-in, open, read, write, refusals and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistenceFixture.h"

namespace PersistenceTesting {
namespace {
using Bytes = GPGSMgr::Bytes;
using CloudBridge = PersistenceTest;

GPGSMgr& G() { return GPGSMgr::Instance(); }

TEST_F(CloudBridge, SignInAnswersOnALaterFrameAndThenAtOnce) {
    std::vector<bool> answers;
    G().Initialized([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(G().IsInitialized());
    // A first sign-in is answered when a frame runs, so a caller must not expect the result as
    // soon as Initialized returns.
    h.Step();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(G().IsInitialized());
    EXPECT_TRUE(h.Logged("info: User logged in successfully."));

    bool again = false;
    G().Initialized([&](bool ok) { again = ok; });
    EXPECT_TRUE(again);  // already signed in: before Initialized returns
}

TEST_F(CloudBridge, AFailedSignInAnswersFalseAndTheStoredCallbackHearsLaterAnswers) {
    cloud.settings->failSignIn = true;
    std::vector<bool> answers;
    G().Initialized([&](bool ok) { answers.push_back(ok); });
    h.Step(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(h.Logged("info: User login failed."));
    EXPECT_FALSE(G().IsInitialized());

    cloud.settings->failSignIn = false;
    // No new Initialized call is made here: the callback stored by the first one is still
    // registered, hears this sign-in as well and appends the true. A callback handed to
    // Initialized must therefore cope with more than one call.
    cloud.gameServices->Initialize();  // the toolkit signs the player in by itself later
    h.Step(2);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(CloudBridge, AnAnswerMayAskAgainFromInsideItsCallback) {
    // The retry replaces the stored callback while that callback still runs.
    cloud.settings->failSignIn = cloud.settings->failOpen = true;
    std::vector<std::string> heard;
    const std::string login(40, 'l'), open(40, 'o');  // too large for the callback's own buffer
    G().Initialized([&heard, login](bool ok) {
        if (!ok) G().Initialized([&heard](bool again) { heard.push_back(again ? "login again true" : "login again false"); });
        // Reads login after the nested call has replaced the stored callback. The bridge has to
        // keep the running closure alive until it returns, or this line would read freed memory.
        heard.push_back(login.substr(0, 1) + (ok ? " true" : " false"));
    });
    h.Step();
    // The retry was asked for during the step above while the flag was still set; clearing it
    // before the next frame lets that retry succeed, since its answer is made on the later frame.
    cloud.settings->failSignIn = false;
    h.Step(2);
    G().Initialized([&heard, login](bool) {  // signed in: answered at once, and so is the inner call
        G().Initialized([&heard](bool) { heard.push_back("inner"); });
        heard.push_back(login.substr(0, 1) + " outer");
    });
    G().OpenSavedGame([&heard, open](bool ok) {
        if (!ok) G().OpenSavedGame([&heard](bool again) { heard.push_back(again ? "open again true" : "open again false"); });
        heard.push_back(open.substr(0, 1) + (ok ? " true" : " false"));
    });
    h.Step();
    cloud.settings->failOpen = false;
    h.Step(2);
    // Both failing callbacks finish before their retry is answered, so "l false" precedes "login
    // again true". Once signed in, the nested call answers inside the outer one, which puts
    // "inner" ahead of "l outer".
    EXPECT_EQ(heard, (std::vector<std::string>{"l false", "login again true", "inner", "l outer", "o false", "open again true"}));
    EXPECT_TRUE(G().IsOpened());
}

TEST_F(CloudBridge, ASecondOpenWhileOneIsPendingIsRefusedAtOnce) {
    G().Initialized(nullptr);
    h.Step(2);
    std::vector<std::string> answers;
    G().OpenSavedGame([&](bool ok) { answers.push_back(std::string("first ") + (ok ? "true" : "false")); });
    EXPECT_TRUE(G().IsOpenProcessing);
    // The refusal reaches this second callback before OpenSavedGame returns and must not displace
    // the first one, which still gets its answer in the frames below.
    G().OpenSavedGame([&](bool ok) { answers.push_back(std::string("second ") + (ok ? "true" : "false")); });
    EXPECT_EQ(answers, std::vector<std::string>{"second false"});
    EXPECT_TRUE(h.Logged("info: Already google open processing"));
    h.Step(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"second false", "first true"}));
    EXPECT_FALSE(G().IsOpenProcessing);
    EXPECT_TRUE(G().IsOpened());
    EXPECT_TRUE(h.Logged("info: Saved game opened successfully!"));
}

TEST_F(CloudBridge, ASecondWriteWhileOneIsPendingIsRefusedAndItsDataDropped) {
    ASSERT_TRUE(SignInAndOpen());
    std::vector<std::string> answers;
    G().WriteSavedGame(Bytes{1, 2, 3}, [&](bool ok) { answers.push_back(ok ? "first true" : "first false"); });
    EXPECT_TRUE(G().IsWriteProcessing);
    // The refused data is neither queued nor merged: the file and the read below hold 1, 2, 3 with
    // no trace of 9, 9. A caller that needs it saved has to write again after the pending answer.
    G().WriteSavedGame(Bytes{9, 9}, [&](bool ok) { answers.push_back(ok ? "second true" : "second false"); });
    EXPECT_EQ(answers, std::vector<std::string>{"second false"});
    EXPECT_TRUE(h.Logged("info: Already google write processing"));
    h.Step(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"second false", "first true"}));
    EXPECT_EQ(h.LogLines().back(), "info: Saved game data has been written successfully!");
    EXPECT_EQ(Engine::FileSystem::ReadAllText(CloudFile()), std::string("\x01\x02\x03"));

    Bytes read;
    G().ReadSavedGame([&](bool ok, const Bytes& data) {
        EXPECT_TRUE(ok);
        read = data;
    });
    h.Step(2);
    EXPECT_EQ(read, (Bytes{1, 2, 3}));
    EXPECT_TRUE(h.Logged("info: Saved game data has been retrieved successfully!"));
}

TEST_F(CloudBridge, ReadAndWriteNeedASignedInPlayerAndAnOpenGame) {
    // Counts callbacks; checking it with no Step in between shows that these refusals arrive
    // before the call returns.
    int calls = 0;
    auto readFalse = [&](bool ok, const Bytes& data) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(data.empty());
        ++calls;
    };
    auto writeFalse = [&](bool ok) {
        EXPECT_FALSE(ok);
        ++calls;
    };
    // Not signed in: false at once and nothing logged.
    G().ReadSavedGame(readFalse);
    G().WriteSavedGame(Bytes{1}, writeFalse);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(h.LogLines().empty());

    G().Initialized(nullptr);
    h.Step(2);
    // Drops the sign-in line, so the comparison below sees just the two refusals. Without a
    // sign-in the same calls logged nothing.
    h.ClearLog();
    G().ReadSavedGame(readFalse);
    G().WriteSavedGame(Bytes{1}, writeFalse);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(h.LogLines(), (std::vector<std::string>{"info: You must open the saved game before reading its data.",
                                                      "info: You must open the saved game before writing to it."}));

    // A handle the toolkit closed counts as no open game.
    G().OpenSavedGame(nullptr);
    h.Step(2);
    cloud.savedGames->CloseOpenGames();
    // IsOpened has to reflect the state of the handle itself, not remember that an open once
    // succeeded, because the game can be closed behind the bridge's back.
    EXPECT_FALSE(G().IsOpened());
    G().ReadSavedGame(readFalse);
    EXPECT_EQ(calls, 5);
}

TEST_F(CloudBridge, AnEmptySavedGameReadsAsFailureWithBothLines) {
    ASSERT_TRUE(SignInAndOpen());
    h.ClearLog();
    std::vector<std::string> order;
    G().ReadSavedGame([&](bool ok, const Bytes& data) {
        order.push_back("callback");
        EXPECT_FALSE(ok);
        EXPECT_TRUE(data.empty());
    });
    h.Step(2);
    // The first read found an opened game that was never written; this makes a file of zero
    // length. Both count as a successful retrieval without data, hence both log lines with the
    // answer false.
    Engine::FileSystem::WriteAllText(CloudFile(), "");
    G().ReadSavedGame([&](bool ok, const Bytes&) { EXPECT_FALSE(ok); });
    h.Step(2);
    EXPECT_EQ(order, std::vector<std::string>{"callback"});
    EXPECT_EQ(h.LogLines(), (std::vector<std::string>{
                                "info: Saved game data has been retrieved successfully!", "info: The saved game has no data!",
                                "info: Saved game data has been retrieved successfully!", "info: The saved game has no data!"}));
}

TEST_F(CloudBridge, InjectedFailuresEndInFalseWithTheirLine) {
    struct Case {
        const char* name;
        bool Engine::Local::LocalPlatformSettings::*flag;
        const char* line;
    } cases[] = {
        {"open", &Engine::Local::LocalPlatformSettings::failOpen, "info: Open saved game failed with error: "},
        {"read", &Engine::Local::LocalPlatformSettings::failRead, "info: Reading saved game data failed with error: "},
        {"write", &Engine::Local::LocalPlatformSettings::failWrite, "info: Writing saved game data failed with error: "},
    };
    for (const auto& c : cases) {
        G().ResetForTests();
        // The settings object outlives the bridge reset, so the open failure left on by the first
        // case would break SignInAndOpen in the next one.
        cloud.settings->failOpen = cloud.settings->failRead = cloud.settings->failWrite = false;
        if (std::string(c.name) != "open") {
            ASSERT_TRUE(SignInAndOpen()) << c.name;
        }
        (*cloud.settings).*c.flag = true;
        h.ClearLog();
        std::vector<bool> answers;
        // The open case starts from a bridge that is signed in but has no game open, so it signs
        // in here instead of through SignInAndOpen. Its sign-in line is cleared so that one log
        // line remains to check.
        if (std::string(c.name) == "open") {
            G().Initialized(nullptr);
            h.Step(2);
            h.ClearLog();
            G().OpenSavedGame([&](bool ok) { answers.push_back(ok); });
        } else if (std::string(c.name) == "read") {
            G().ReadSavedGame([&](bool ok, const Bytes&) { answers.push_back(ok); });
        } else {
            G().WriteSavedGame(Bytes{4}, [&](bool ok) { answers.push_back(ok); });
        }
        h.Step(2);
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.name;
        ASSERT_EQ(h.LogLines().size(), 1u) << c.name;
        EXPECT_EQ(h.LogLines()[0].rfind(c.line, 0), 0u) << h.LogLines()[0];
        EXPECT_GT(h.LogLines()[0].size(), std::string(c.line).size()) << "the error text follows";
        // Both flags must fall on failure too; one left set would make the bridge refuse each
        // later request of that kind.
        EXPECT_FALSE(G().IsOpenProcessing);
        EXPECT_FALSE(G().IsWriteProcessing);
    }
}

TEST_F(CloudBridge, AFailedOpenKeepsTheEarlierHandle) {
    ASSERT_TRUE(SignInAndOpen());
    cloud.settings->failOpen = true;
    bool answer = true;
    G().OpenSavedGame([&](bool ok) { answer = ok; });
    h.Step(2);
    EXPECT_FALSE(answer);
    // The failed answer concerns the new request alone: the handle from SignInAndOpen stays in
    // place and the bridge still counts as open.
    EXPECT_TRUE(G().IsOpened());
}

TEST_F(CloudBridge, TwoInstallsOnOneCloudFolderShareTheSavedGame) {
    ASSERT_TRUE(SignInAndOpen());
    G().WriteSavedGame(Bytes{7, 8, 9}, nullptr);
    h.Step(2);

    // The second phone: its own stand-ins and a fresh bridge, pointed at the same folder.
    Engine::Local::LocalPlatformSettings other;
    other.cloudDir = cloud.settings->cloudDir;
    auto second = Engine::Local::InstallLocalGameServices(other);
    // The bridge still holds the first install's sign-in and handle; without the reset the read
    // could go through the old handle and prove nothing about the shared folder.
    G().ResetForTests();
    ASSERT_TRUE(SignInAndOpen());
    Bytes read;
    G().ReadSavedGame([&](bool, Bytes data) { read = std::move(data); });
    h.Step(2);
    EXPECT_EQ(read, (Bytes{7, 8, 9}));
}
}  // namespace
}  // namespace PersistenceTesting

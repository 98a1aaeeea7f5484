// The game as a new player starts it, run as the real program: the login popup, guest, the
// title; then a second run on the same data folder goes straight to the title with the coins.
// Both runs ask the real local "cloud" nothing: a guest never signs in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "E2ESupport.h"

namespace fs = std::filesystem;
using namespace Gridverse::E2E;

namespace {

struct Start : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gv-start-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ASSERT_TRUE(fs::exists(GameBinary())) << "build the gridverse program first";
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
    }
    GameRun Play(const std::string& name, const std::string& script, const std::string& url) {
        fs::path file = dir / (name + ".txt");
        std::ofstream(file) << script;
        return RunGame(dir / "data", {"--content-url", url, "--script", file.string()});
    }
};

}  // namespace

TEST_F(Start, ANewPlayerSignsInAsAGuestAndTheNextRunGoesStraightToTheTitle) {
    // No content server: the daily word stays away, so no popup opens by itself.
    const std::string url = "http://127.0.0.1:9";
    GameRun first = Play("first",
                         "expect screen Loading\n"
                         "expect popup Login\n"
                         "key escape\n"
                         "wait 0.5\n"
                         "expect popup Login\n"
                         "tap Main/Popups/Login Popup/Window/guestLoginButton\n"
                         "expect screen Title\n"
                         "expect nopopup\n"
                         "expect coins 200\n"
                         "wait 0.5\n"
                         "expect text Main/Top/Top Bar/coinObject/Amount 200\n"
                         "key d\n"
                         "expect coins 300\n"
                         "quit\n",
                         url);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(fs::exists(dir / "data" / "save.dat")) << "quitting on the title saves";

    GameRun second = Play("second",
                          "wait 0.2\n"
                          "expect nopopup\n"
                          "expect screen Title\n"
                          "expect coins 300\n"
                          "wait 0.5\n"
                          "expect text Main/Top/Top Bar/coinObject/Amount 300\n"
                          "tap Main/Top/Top Bar/optionButton\n"
                          "expect popup Option\n"
                          "key escape\n"
                          "expect nopopup\n"
                          "expect screen Title\n"
                          "expect popup Login\n"
                          "quit\n",
                          url);
    EXPECT_EQ(second.code, 3) << "the last expectation cannot hold: a guest is never asked again\n" << second.err;
    EXPECT_NE(second.err.find(":12:"), std::string::npos) << second.err;
}

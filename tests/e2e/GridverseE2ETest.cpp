// The real gridverse program on SDL's offscreen driver, driven by scripts.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "BuildSettings.h"
#include "E2ESupport.h"
#include "platform/sdl/PngFile.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game as a child process and judges it by what it leaves behind: exit status,
// output, screenshots and saved files. In most tests the fixture writes a script into a folder of
// its own, Launch runs the game on it through the shell, and the resulting Outcome is checked; one
// test talks to a running game line by line instead. Png reads screenshots back for pixel checks,
// and AcrossOnlyCell picks a board cell from the map data so that the tap does not depend on fixed
// content. The exit status tells the kinds of failure apart: 2 for a refused script or option, 3
// for a failed expectation, 1 for a tap that finds no target.
std::string BuildDir() {
    const char* d = std::getenv("GV_BUILD_DIR");
    return d ? d : ".";
}

// A file that cannot be opened gives an empty string, so an absent output shows up as a failed
// search in the caller.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The texts are copies, because the next Launch in the same test overwrites the files they came
// from.
struct Outcome {
    int code = -1;
    std::string out, err;
};

class GridverseProgram : public ::testing::Test {
protected:
    // The folder name holds the process id and the test name, so tests running side by side do not
    // share saves. Checking for the program here gives one clear message when it was not built.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("gv-e2e-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ASSERT_TRUE(fs::exists(Binary())) << "build the gridverse program first: " << Binary();
    }
    void TearDown() override {
        std::error_code ec;
        // A failed test keeps its folder, so the script, the output and the screenshots can be
        // looked at.
        if (!HasFailure()) fs::remove_all(dir, ec);
    }
    static std::string Binary() { return BuildDir() + "/gridverse"; }

    // The arguments become part of a shell command as they are, so callers put single quotes
    // around paths inside them. The driver settings stand before the command and hold for this run
    // alone. The content address is a loopback port on which these tests start no server.
    Outcome Launch(const std::string& args, const std::string& audioDriver = "dummy") {
        std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=" + audioDriver + " '" +
                          Binary() + "' --data-dir '" + (dir / "data").string() + "' --content-url http://127.0.0.1:9 " + args +
                          " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        // The call blocks until the game has ended, so both output files are complete when they
        // are read.
        int status = std::system(cmd.c_str());
        Outcome r;
        // The result of system is a wait status and not an exit code, so it has to be unpacked
        // with the macros.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(dir / "out.txt");
        r.err = Slurp(dir / "err.txt");
        return r;
    }
    // Each call overwrites the same file, so a script must be launched before the next one is
    // written. The file name also appears in the expected messages, such as "script.txt:2".
    fs::path Script(const std::string& text) {
        fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
};

// A decoded screenshot with pixel reads in screen space (y up, like the game).
struct Png {
    // On failure s stays null, and callers check it before reading pixels.
    explicit Png(const fs::path& p) {
        Engine::Sdl::RgbaImage image;
        if (!Engine::Sdl::ReadPngFile(p.string(), image)) return;
        // RGBA32 means the bytes r, g, b, a in memory order on any machine, which is what At
        // relies on.
        s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return;
        // Copied row by row, because a surface row may be padded: its pitch can be larger than
        // four bytes times the width.
        for (int y = 0; y < image.height; ++y)
            std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                        &image.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4],
                        static_cast<std::size_t>(image.width) * 4);
    }
    ~Png() {
        if (s) SDL_FreeSurface(s);
    }
    // Rows are stored from the top, so y is turned over: in an image 1024 high, yUp 0 reads row
    // 1023. The point must lie inside the image, as there is no range check.
    SDL_Color At(int x, int yUp) const {
        int y = s->h - 1 - yUp;
        auto* p = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + static_cast<std::ptrdiff_t>(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in a screen rectangle that satisfy a test.
    template <class F>
    int Count(int x0, int y0, int w, int h, F&& test) const {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
    SDL_Surface* s = nullptr;
};

// Letters of a UTF-8 word (Hangul syllables are one letter each).
int Letters(const std::string& s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: 사람 takes six bytes and
    // gives 2.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Blue may go higher than red and green, so a bluish dark tone still counts as dark.
bool Dark(SDL_Color c) { return c.r < 90 && c.g < 90 && c.b < 110; }

// A cell of the first map that only an across word passes through, and that word; not the map's
// first word, which the game chooses at the start.
struct Target {
    std::string word;
    // Numbered row by row, ten to a row: x 3, y 2 is cell 23. -1 means that none was found.
    int cell = -1;
};
// Collects the cells of all down words first, then walks the across words in map order and returns
// the first cell outside that set.
Target AcrossOnlyCell() {
    // The copy in the build folder is preferred, as it lies next to the program under test; the
    // source folder is the fallback.
    fs::path map = fs::path(BuildDir()) / "assets/content/maps/0001.json";
    if (!fs::exists(map)) map = fs::path(Quillhaven::BuildSettings::SOURCE_DIR) / "content/maps/0001.json";
    auto j = nlohmann::json::parse(Slurp(map));
    std::set<int> down;
    for (auto& w : j["wordDatas"])
        if (w["direction"] == 2)
            for (int i = 0; i < Letters(w["word"].get<std::string>()); ++i)
                down.insert((w["y"].get<int>() + i) * 10 + w["x"].get<int>());
    bool first = true;
    for (auto& w : j["wordDatas"]) {
        // The first entry is passed over whatever its direction, and the flag is cleared before
        // the skip so that this happens once.
        bool skip = first || w["direction"] != 1;
        first = false;
        if (skip) continue;
        for (int i = 0; i < Letters(w["word"].get<std::string>()); ++i) {
            int cell = w["y"].get<int>() * 10 + w["x"].get<int>() + i;
            if (!down.count(cell)) return {w["word"].get<std::string>(), cell};
        }
    }
    return {};
}

}  // namespace

// The lines that take a new player from the start to the first stage's board.
const std::string TO_FIRST_STAGE = std::string(::Gridverse::E2E::GUEST_TO_STAGE_SELECT) +
                                   "tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0\n"
                                   "expect screen Play\n"
                                   "wait 0.6\n"
                                   "tap Main/Screens/Play Screen/Guide/skipButton\n";

TEST_F(GridverseProgram, PlaysAScriptAndLeavesScreenshotsAndItsPreferences) {
    Target t = AcrossOnlyCell();
    ASSERT_GE(t.cell, 0) << "the first map has no cell of an across word alone";
    auto before = dir / "before.png", after = dir / "after.png", dark = dir / "dark.png";
    // Takes one picture on each side of the tap on the cell. The key press near the end switches
    // to dark mode, which the end-of-run picture then shows.
    auto script = Script(std::string(TO_FIRST_STAGE) +
                         "# select a word by tapping one of its cells\n"
                         "shot " +
                         before.string() +
                         "\n"
                         "tap Cell " +
                         std::to_string(t.cell) +
                         "\n"
                         "wait 0.3\n"
                         "shot " +
                         after.string() +
                         "\n"
                         "tap Letter Button 3\n"
                         "wait 0.6\n"
                         "key a\n"
                         "wait 0.3\n"
                         "quit\n");
    Outcome r = Launch("--script '" + script.string() + "' --screenshot '" + dark.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;

    Png a(after);
    ASSERT_TRUE(a.s) << "the screenshot cannot be read";
    EXPECT_EQ(a.s->w, 576);
    EXPECT_EQ(a.s->h, 1024);
    std::set<Uint32> colours;
    // Every third pixel in both directions gives 342 x 192 samples, enough to tell a drawn screen
    // from a blank one.
    for (int y = 0; y < 1024; y += 3)
        for (int x = 0; x < 576; x += 3) {
            SDL_Color c = a.At(x, y);
            // Packs the three channels into one number so that a set can count distinct colours.
            colours.insert((static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) | c.b);
        }
    EXPECT_GT(colours.size(), 100u) << "the screenshot looks blank";

    // The clue of the chosen word in dark text on the meaning panel, and it changed with the tap.
    Png b(before);
    ASSERT_TRUE(b.s);
    int clueInk = a.Count(40, 770, 500, 90, Dark);
    EXPECT_GT(clueInk, 300);
    int changed = 0;
    // Compares dark against not dark, so a slight change of shade does not count as a changed
    // clue.
    for (int y = 770; y < 860; ++y)
        for (int x = 40; x < 540; ++x)
            if (Dark(a.At(x, y)) != Dark(b.At(x, y))) ++changed;
    EXPECT_GT(changed, 100) << "the clue did not change when " << t.word << " was chosen";
    // The tapped cell: plain before, highlighted (warm yellow) after. The 540 x 486 board's
    // top-left corner is at (18, 752) on the screen, cells are 54 units.
    int cx = 18 + (t.cell % 10) * 54 + 27, cy = 752 - (t.cell / 10) * 54 - 27;
    SDL_Color pb = b.At(cx, cy), pa = a.At(cx, cy);
    // The casts make the message print numbers, since a Uint8 would be streamed as a character.
    EXPECT_TRUE(pb.r > 230 && pb.g > 225 && pb.b > 200) << int(pb.r) << "," << int(pb.g) << "," << int(pb.b);
    // Blue has to be above 200 before and below 200 here, so an unchanged colour cannot pass both
    // checks.
    EXPECT_TRUE(pa.r > 230 && pa.g > 170 && pa.g < 245 && pa.b < 200) << int(pa.r) << "," << int(pa.g) << "," << int(pa.b);
    // Letters on the buttons of the letter row.
    EXPECT_GT(a.Count(18, 190, 540, 48, Dark), 150);

    // The end-of-run screenshot is in dark mode (the developer key A).
    Png d(dark);
    ASSERT_TRUE(d.s);
    // x 4 lies left of the board, whose edge is at 18, so this reads the surroundings and not a
    // cell.
    EXPECT_TRUE(Dark(d.At(4, 500)));

    // Quitting wrote the preferences (the stage page shown) and the save.
    auto prefs = dir / "data/playerprefs.json";
    ASSERT_TRUE(fs::exists(prefs));
    auto j = nlohmann::json::parse(Slurp(prefs));
    EXPECT_EQ(j["stage_page"]["v"], 0);
    EXPECT_TRUE(fs::exists(dir / "data/save.dat"));
}

TEST_F(GridverseProgram, RefusesABadScriptAndNamesTheLine) {
    // The number after the file name is the line at fault: "jump 3" stands on the second line.
    // 1e30 reads as a number but is refused like a word.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 1\njump 3\n", "script.txt:2: unknown command \"jump\""}, {"key f13\n", "script.txt:1: unknown key"},
        {"tapxy 10\n", "script.txt:1: tapxy needs two numbers"},        {"wait soon\n", "script.txt:1: wait needs a number"},
        {"wait 1e30\n", "script.txt:1: wait needs a number"},
    };
    for (auto& c : cases) {
        auto script = Script(c.script);
        Outcome r = Launch("--script '" + script.string() + "'");
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // This line is well formed and passes the reading of the script; it fails when the tap runs,
    // hence 1 and not 2.
    auto script = Script("tap Nowhere/At All\n");
    Outcome r = Launch("--script '" + script.string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no active node \"Nowhere/At All\""), std::string::npos) << r.err;
}

TEST_F(GridverseProgram, CommandLine) {
    Outcome help = Launch("--help");
    EXPECT_EQ(help.code, 0);
    // The help has to name script commands as well as options.
    for (const char* o :
         {"--data-dir", "--content-url", "--script", "--screenshot", "--frames", "tapxy", "quit", "dump", "expect"})
        EXPECT_NE(help.out.find(o), std::string::npos) << o;
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {{"--frames 0", "--frames needs a positive whole number"},
                 {"--frames", "--frames needs a value"},
                 {"--fly", "unknown option --fly"}};
    for (auto& c : cases) {
        Outcome r = Launch(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(GridverseProgram, WithoutASoundDeviceTheGameGoesOnSilently) {
    // The frame limit ends the run without a script.
    Outcome r = Launch("--frames 5", "no-such-driver");
    EXPECT_EQ(r.code, 0) << r.err;
    std::size_t first = r.err.find("No sound");
    // Fatal, because the next search starts at first + 1, which would wrap to 0 if nothing had
    // been found.
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("No sound", first + 1), std::string::npos);  // one line, not one per sound
    EXPECT_TRUE(fs::exists(dir / "data/playerprefs.json"));
}

TEST_F(GridverseProgram, DumpAndExpectShowAndCheckWhatIsOnScreen) {
    // The last line is malformed, so the run ends with 2, the status for a refused script, and not
    // with 3.
    auto pass = Script("wait 0.5\ndump\nexpect screen Loading\nexpect coins none_yet\n");
    Outcome bad = Launch("--script '" + pass.string() + "'");
    EXPECT_EQ(bad.code, 2) << "a coin count must be a number";
    EXPECT_NE(bad.err.find("script.txt:4: expect coins needs a whole number"), std::string::npos) << bad.err;

    // A new player: the loading screen with the sign-in choice on it.
    auto script = Script(
        "wait 0.5\ndump\nexpect screen Loading\nexpect popup Login\nexpect coins 200\n"
        "expect text Main/Popups/Login Popup/Window/Title 시작하기\n"
        "expect text Main/Popups/Login Popup/Window/Title | 시작하기\nexpect popup Shop\n");
    // The last of the eight lines fails on purpose, to show the status and the message of a failed
    // expectation after the others have passed.
    Outcome r = Launch("--script '" + script.string() + "'");
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find("script.txt:8: expected popup Shop, but the open popups are Login"), std::string::npos) << r.err;
    // Searched as one string, so the three lines must also follow each other in this order.
    EXPECT_NE(r.out.find("screen: Loading\npopups: Login\ncoins: 200\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("control: Main/Popups/Login Popup/Window/guestLoginButton | 게스트로 시작\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("text: Main/Popups/Login Popup/Window/Title/Text | 시작하기\n"), std::string::npos) << r.out;
}

TEST_F(GridverseProgram, AnInteractiveScriptTapsByLabelAfterReadingTheDump) {
    ::Gridverse::E2E::InteractiveGame game(dir / "data", {"--content-url", "http://127.0.0.1:9"});
    ASSERT_TRUE(game.Running());
    // Run gives nothing if the game ended early; value() then throws and the test fails here.
    auto dump = game.Run(std::string(TO_FIRST_STAGE) + "dump").value();
    ASSERT_EQ(::Gridverse::E2E::InteractiveGame::Field(dump, "screen"), "Play");
    std::string label;
    // rfind with position 0 tests whether the line starts with the path. The label is what follows
    // the last " | ", three characters long.
    for (const auto& line : dump)
        if (line.rfind("control: Main/Screens/Play Screen/Crossword Board/Letter Buttons/Slot 0/", 0) == 0)
            label = line.substr(line.rfind(" | ") + 3);
    ASSERT_FALSE(label.empty());
    auto after = game.Run("tap Main/Screens/Play Screen/Crossword Board | " + label + "\nwait 0.7\ndump").value();
    // Holds until a control of that slot turns up in the second dump.
    bool slotGone = true;
    for (const auto& line : after)
        if (line.rfind("control: Main/Screens/Play Screen/Crossword Board/Letter Buttons/Slot 0/", 0) == 0) slotGone = false;
    EXPECT_TRUE(slotGone) << "the tapped letter button stays";
    // The game stops at the failed tap and never echoes the marker, so Run comes back empty.
    EXPECT_FALSE(game.Run("tap Main/Screens | no such label")) << "a missing label ends the script";
    // Finish waits for the process to end, so the error file is complete when it is read next.
    EXPECT_EQ(game.Finish(), 1);
    EXPECT_NE(game.ErrorOutput().find("no control labelled \"no such label\""), std::string::npos) << game.ErrorOutput();
}

TEST_F(GridverseProgram, HoldSwipeAndPopupsAtRestInScripts) {
    // A swipe pages stage selection and back; a hold keeps the zoom open only while held; a popup
    // sliding in lists no control until it is at rest, and a tap by label waits for it.
    auto script = Script(std::string(::Gridverse::E2E::GUEST_TO_STAGE_SELECT) +
                         "swipe 450 500 100 500 0.3\nwait 1\necho page\ndump\n"
                         "swipe 100 500 450 500 0.3\nwait 1\n"
                         "tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0\nexpect screen Play\nwait 0.6\n"
                         "tap Main/Screens/Play Screen/Guide/skipButton\n"
                         "hold Main/Screens/Play Screen/Meaning Panel/zoomButton 1.5\nwait 0.5\necho held\ndump\n"
                         "wait 1.5\necho let go\ndump\n"
                         "tap Main/Top/Top Bar/optionButton\nexpect popup Option\necho sliding\ndump\n"
                         "tap Main/Popups/Option Popup/Window | Google 로그인\nwait 0.1\necho tapped\ndump\n");
    Outcome r = Launch("--script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    // Cuts the output between two echoed words, each at the end of its line. An empty second word
    // means up to the end.
    auto section = [&](const std::string& from, const std::string& to) {
        auto b = r.out.find(from + "\n");
        auto e = to.empty() ? std::string::npos : r.out.find(to + "\n", b);
        return b == std::string::npos ? std::string() : r.out.substr(b, e == std::string::npos ? std::string::npos : e - b);
    };
    EXPECT_NE(section("page", "held").find("pageText/Text | 2/20"), std::string::npos) << r.out;
    // The hold lasts 1.5 seconds and does not block the script: this dump comes after 0.5 seconds,
    // the next one after 2, when the button has been released.
    EXPECT_NE(section("held", "let go").find("Big Meaning Panel/Viewport/content/meaningText"), std::string::npos);
    EXPECT_EQ(section("let go", "sliding").find("Big Meaning Panel"), std::string::npos);
    std::string sliding = section("sliding", "tapped");
    EXPECT_NE(sliding.find("text: Main/Popups/Option Popup/Window/Title/Text | 설정"), std::string::npos) << sliding;
    // The title text is already listed while the popup slides, but its buttons are not.
    EXPECT_EQ(sliding.find("control: Main/Popups/Option Popup/"), std::string::npos) << sliding;
    // Signing in from the option popup takes the game back to the title: the waiting tap landed.
    EXPECT_NE(section("tapped", "").find("screen: Title"), std::string::npos) << r.out;
}

TEST_F(GridverseProgram, ADarkModeStartIsDarkFromItsFirstFrame) {
    // What shows before the loading screen has faded in is the mode's background, not the light one.
    std::ofstream(dir / "data/playerprefs.json") << R"({"use_dark_mode":{"t":"i","v":1}})";
    // The picture is taken a tenth of a second after the start, while the loading screen is still
    // fading in.
    auto script = Script("wait 0.1\nshot " + (dir / "first.png").string() + "\nquit\n");
    Outcome r = Launch("--script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    Png shot(dir / "first.png");
    ASSERT_NE(shot.s, nullptr);
    // The strip along the top holds nothing but the background at the start.
    int light = shot.Count(0, 1000, 576, 24, [](SDL_Color c) { return c.r + c.g + c.b > 150; });  // the dark background is 114
    EXPECT_EQ(light, 0);
}

// The crossword stages end to end on the real program: from the title to stage selection, the
// first stage solved with taps (the answers read from the map file the game plays), the clear
// screen's reward, the next stage, leaving it through the exit popup, and the same stage
// selection after a restart.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "E2ESupport.h"
#include "persistence/EncryptUtils.h"
#include "persistence/SaveData.h"
#include "platform/sdl/PngFile.h"

namespace fs = std::filesystem;
using namespace Gridverse::E2E;
using namespace Quillhaven::Crossword::Save;

namespace {

const std::string PLAY = "Main/Screens/Play Screen/Crossword Board/";
const std::string SELECT = "Main/Screens/Stage Select Screen/Page/";

struct Word {
    std::vector<std::string> letters;  // UTF-8, one Hangul syllable each
    int x = 0, y = 0;
    int direction = 1;  // 1 across, 2 down
    int Cell(int i) const { return direction == 1 ? y * 10 + x + i : (y + i) * 10 + x; }
    std::string Text() const {
        std::string s;
        for (auto& l : letters) s += l;
        return s;
    }
};

std::vector<std::string> SplitLetters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// The catalogue's maps in stage order, as the game lists them (".json" files by name).
std::vector<fs::path> MapFiles() {
    fs::path folder = fs::path(BuildDir()) / "assets/content/maps";
    if (!fs::exists(folder)) folder = fs::path(ContentDir()) / "maps";
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Word> ReadMap(const fs::path& file) {
    std::vector<Word> words;
    auto j = nlohmann::json::parse(Slurp(file));
    for (auto& w : j["wordDatas"]) {
        Word word;
        word.letters = SplitLetters(w["word"].get<std::string>());
        word.x = w["x"];
        word.y = w["y"];
        word.direction = w["direction"];
        words.push_back(word);
    }
    return words;
}

// Writes the taps that solve words of a map on the play screen, as a player would: a tap on a
// cell chooses the word through it (the board alternates across and down on a crossing cell,
// as the game does), then the letter buttons fill its open cells.
class Solver {
public:
    explicit Solver(std::vector<Word> w) : words(std::move(w)) {}

    std::string Solve(std::size_t index) {
        const Word& w = words[index];
        if (Solved(w)) return "";
        std::string lines;
        int chosen = -1;
        for (std::size_t i = 0; i < w.letters.size() && chosen < 0; ++i)
            if (Tap(w.Cell(static_cast<int>(i)), false) == w.direction) chosen = w.Cell(static_cast<int>(i));
        if (chosen < 0) {
            // Every cell crosses and the board would choose the other word: tap once more.
            lines += TapLine(w.Cell(0));
            Tap(w.Cell(0), true);
            chosen = w.Cell(0);
        }
        lines += TapLine(chosen);
        Tap(chosen, true);
        for (std::size_t i = 0; i < w.letters.size(); ++i) {
            int cell = w.Cell(static_cast<int>(i));
            if (fixed.count(cell)) continue;
            lines += "tap " + PLAY + "Letter Buttons | " + w.letters[i] + "\n";
            fixed.insert(cell);
        }
        lines += "wait 1.1\n";  // the O mark, then the game's own next choice
        return lines;
    }
    std::string SolveAll() {
        std::string lines;
        for (std::size_t i = 0; i < words.size(); ++i) lines += Solve(i);
        return lines;
    }
    const std::vector<Word>& Words() const { return words; }

private:
    bool Solved(const Word& w) const {
        for (std::size_t i = 0; i < w.letters.size(); ++i)
            if (!fixed.count(w.Cell(static_cast<int>(i)))) return false;
        return true;
    }
    bool Has(int cell, int direction) const {
        for (auto& w : words)
            if (w.direction == direction)
                for (std::size_t i = 0; i < w.letters.size(); ++i)
                    if (w.Cell(static_cast<int>(i)) == cell) return true;
        return false;
    }
    // The direction a tap on the cell chooses; remembered when `apply`.
    int Tap(int cell, bool apply) {
        bool across = Has(cell, 1), down = Has(cell, 2);
        int d = last == 2 ? (across ? 1 : 2) : last == 1 ? (down ? 2 : 1) : (across ? 1 : 2);
        if (apply) last = d;
        return d;
    }
    static std::string TapLine(int cell) {
        return "tap " + PLAY + "Board/Slot " + std::to_string(cell) + "/Cell " + std::to_string(cell) + "\n";
    }

    std::vector<Word> words;
    std::set<int> fixed;
    int last = 0;
};

// Pixel reads of a screenshot in screen space (y up).
struct Png {
    explicit Png(const fs::path& p) { ok = Engine::Sdl::ReadPngFile(p.string(), image); }
    SDL_Color At(int x, int yUp) const {
        const auto* q = &image.rgba[(static_cast<std::size_t>(image.height - 1 - yUp) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(x)) *
                                    4];
        return {q[0], q[1], q[2], q[3]};
    }
    template <class F>
    int Count(int x0, int y0, int w, int h, F&& test) const {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    Engine::Sdl::RgbaImage image;
    bool ok = false;
};

// The stage buttons of a page: 112 units wide, four to a row; the first row's centres.
int StageX(int i) { return 288 + static_cast<int>((static_cast<float>(i % 4) - 1.5f) * 130); }
constexpr int STAGE_ROW_Y = 540;
bool Teal(SDL_Color c) { return c.r < 90 && c.g > 90 && c.b > 70 && c.g > c.r + 40; }
bool Gold(SDL_Color c) { return c.r > 200 && c.g > 140 && c.b < 110; }
int RingPixels(const Png& p, int i) { return p.Count(StageX(i) - 56, STAGE_ROW_Y - 56, 112, 112, Teal); }
int StarPixels(const Png& p, int i) { return p.Count(StageX(i) + 22, STAGE_ROW_Y - 62, 40, 40, Gold); }

std::shared_ptr<SaveData> ReadSave(const fs::path& data) {
    return SaveDataFromJson(Quillhaven::EncryptUtils::Decrypt(Slurp(data / "save.dat")));
}
std::shared_ptr<ProgressStore> ReadProgress(const fs::path& data) {
    return ProgressStoreFromJson(Quillhaven::EncryptUtils::Decrypt(Slurp(data / "progress.dat")));
}

class StagesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gv-stages-e2e-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ASSERT_TRUE(fs::exists(GameBinary())) << "build the gridverse program first: " << GameBinary();
    }
    void TearDown() override {
        unsetenv("GV_ADS_NOT_READY");
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
    }
    GameRun Play(const std::string& name, const std::string& script) {
        fs::path file = dir / (name + ".txt");
        std::ofstream(file) << script;
        // Whether the desktop interstitial is loaded by the clear screen depends on the wall
        // clock; the journey runs without one (the ads have tests of their own).
        setenv("GV_ADS_NOT_READY", "1", 1);
        return RunGame(dir / "data", {"--content-url", "http://127.0.0.1:9", "--script", file.string()});
    }
    fs::path dir;
};

}  // namespace

TEST_F(StagesEndToEnd, FirstStageSolvedWithTapsThenTheNextLeftAndTheSameSelectionAfterARestart) {
    std::vector<fs::path> maps = MapFiles();
    ASSERT_GE(maps.size(), 3u);
    Solver first(ReadMap(maps[0]));
    Solver second(ReadMap(maps[1]));
    fs::path before = dir / "select-1.png", after = dir / "select-2.png";
    std::string script = std::string(GUEST_TO_STAGE_SELECT) + "expect text " + SELECT + "Pager/pageText | 1/" +
                         std::to_string((maps.size() + 7) / 8) +
                         "\n"
                         "tap " +
                         SELECT +
                         "Stages/stageSelectButton0\n"
                         "expect screen Play\n"
                         "wait 0.6\n"
                         "tap Main/Screens/Play Screen/Guide/skipButton\n" +
                         first.SolveAll() +
                         "expect screen Clear\n"
                         "expect coins 230\n"
                         "expect text Main/Screens/Clear Screen/Card/Reward/coinText | 30\n"
                         "wait 2\n"
                         "expect text Main/Top/Top Bar/coinObject | 230\n"
                         "tap Main/Screens/Clear Screen/Card/nextStageButton\n"
                         "expect screen Play\n"
                         "wait 0.6\n"
                         "expect text Main/Screens/Play Screen/Stage | 스테이지 2\n" +
                         second.Solve(0) +
                         "key escape\n"
                         "expect popup PlayExit\n"
                         "wait 0.4\n"
                         "tap Main/Popups/Play Exit Popup/Window/exitButton\n"
                         "expect screen StageSelect\n"
                         "wait 0.8\n"
                         "shot " +
                         before.string() +
                         "\n"
                         "quit\n";
    GameRun run = Play("journey", script);
    ASSERT_EQ(run.code, 0) << run.err;

    // On disk: stage 1 solved with its reward, stage 2's first word kept.
    auto save = ReadSave(dir / "data");
    ASSERT_TRUE(save);
    ASSERT_GE(save->completeDatas.size(), 1u);
    EXPECT_TRUE(save->completeDatas[0]);
    EXPECT_TRUE(save->completeDatas.size() < 2 || !save->completeDatas[1]);
    EXPECT_EQ(save->coin, 230);
    auto progress = ReadProgress(dir / "data");
    ASSERT_TRUE(progress && progress->count(1));
    EXPECT_EQ(progress->at(1)->matchedWords, std::vector<std::string>{second.Words()[0].Text()});

    // Stage selection: stage 1's star and full ring, stage 2's partial ring, stage 3 untouched.
    Png shot(before);
    ASSERT_TRUE(shot.ok);
    EXPECT_GT(StarPixels(shot, 0), 100);
    EXPECT_EQ(StarPixels(shot, 1), 0);
    int full = RingPixels(shot, 0), partial = RingPixels(shot, 1);
    EXPECT_GT(partial, 20);
    EXPECT_LT(partial, full);
    EXPECT_EQ(RingPixels(shot, 2), 0);

    // A new start shows the same, and stage 2 opens with its word in place.
    const Word& kept = second.Words()[0];
    std::string restart =
        "wait 0.5\n"
        "expect screen Title\n"
        "wait 0.6\n"
        "tap Main/Screens/Title Screen/gameStartButton\n"
        "expect screen StageSelect\n"
        "wait 0.8\n"
        "shot " +
        after.string() +
        "\n"
        "tap " +
        SELECT +
        "Stages/stageSelectButton1\n"
        "expect screen Play\n"
        "wait 0.6\n"
        "expect text " +
        PLAY + "Board/Slot " + std::to_string(kept.Cell(0)) + "/Cell " + std::to_string(kept.Cell(0)) + " | " + kept.letters[0] +
        "\n"
        "quit\n";
    GameRun again = Play("restart", restart);
    ASSERT_EQ(again.code, 0) << again.err;
    Png next(after);
    ASSERT_TRUE(next.ok);
    EXPECT_GT(StarPixels(next, 0), 100);
    EXPECT_EQ(StarPixels(next, 1), 0);
    EXPECT_NEAR(RingPixels(next, 1), partial, partial / 10.0);
    EXPECT_NEAR(RingPixels(next, 0), full, full / 10.0);
}

TEST_F(StagesEndToEnd, AHeldButtonDrawsDifferently) {
    // Screen points (y up) inside a letter button, the ⌫ button and 다시 쓰기, and a half size
    // that stays within each.
    struct Control {
        std::string path;
        int x, y, halfWidth, halfHeight;
    };
    const std::vector<Control> controls = {
        {PLAY + "Letter Buttons/Slot 0/Letter Button 0", 35, 214, 16, 20},
        {"Main/Screens/Play Screen/Controls/takeBackButton", 220, 92, 28, 28},
        {"Main/Screens/Play Screen/Controls/resetButton", 295, 92, 60, 28},
    };
    std::string script = std::string(GUEST_TO_STAGE_SELECT) + "tap " + SELECT +
                         "Stages/stageSelectButton0\n"
                         "expect screen Play\n"
                         "wait 1\n"
                         "tap Main/Screens/Play Screen/Guide/skipButton\n"
                         "shot " +
                         (dir / "rest.png").string() + "\n";
    for (std::size_t i = 0; i < controls.size(); ++i)
        script += "hold " + controls[i].path + " 0.4\nwait 0.2\nshot " + (dir / ("held" + std::to_string(i) + ".png")).string() +
                  "\nwait 0.4\n";
    script += "quit\n";
    GameRun run = Play("held", script);
    ASSERT_EQ(run.code, 0) << run.err;

    Png rest(dir / "rest.png");
    ASSERT_TRUE(rest.ok);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        Png held(dir / ("held" + std::to_string(i) + ".png"));
        ASSERT_TRUE(held.ok);
        int differ = 0;
        for (int y = c.y - c.halfHeight; y < c.y + c.halfHeight; ++y)
            for (int x = c.x - c.halfWidth; x < c.x + c.halfWidth; ++x) {
                SDL_Color a = rest.At(x, y), b = held.At(x, y);
                differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
            }
        // Most of the control's face changes while the finger is down.
        EXPECT_GT(differ, c.halfWidth * c.halfHeight * 2) << c.path;
    }
}

// Cold start of the gridverse program, side by side with the floor: bench/floor/sdl_floor.c, a
// bare C program linking only SDL2 and SDL2_ttf that opens the same window, draws one Korean line
// in the same font and presents one frame. Every run is pinned to one core (as taskset does), game
// and floor runs alternate (game, floor, game, floor ...) and the figure is the median of the
// per-pair ratios, so a machine that speeds up or slows down between runs moves both sides alike.
// Both are timed from the fork to the line each writes when its first frame is presented (the
// game's GV_STARTUP_TRACE line). The same with the catalogue ten times as large (made here, in a
// copy of the program's folder). Also: start to an interactive title (the first frame on which the
// title takes taps, with the content server on loopback and a save that has signed in as a guest),
// the peak resident memory over a tour of every screen and popup (both catalogues) and over two
// minutes of play (the monkey's random taps, in fixed frames). Offscreen video, software renderer,
// dummy audio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "Pinning.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int PAIRS = 15;
std::string self;
int core = -1;  // the one core every timed run is pinned to

struct Spread {
    double median = 0, low = 0, high = 0;
};
Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}
struct FirstFrame {
    Spread game, floor, ratio;
};
struct Figures {
    FirstFrame shipped, large;
    Spread title, titleFirstFrame;
    long tourKb = 0, largeTourKb = 0, monkeyKb = 0;
} figures;

// Runs a program to its end; milliseconds from the fork to the first line of its standard error
// holding marker (-1 when it failed or never wrote it), and its peak resident memory in kB. With
// stopAtMarker the program is stopped once the marker is seen (a run in real time that would go on).
double Spawn(const std::vector<std::string>& args, const std::string& marker, long* maxRssKb = nullptr,
             double* firstFrame = nullptr, bool stopAtMarker = false, bool pinned = true) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (pinned) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            sched_setaffinity(0, sizeof one, &one);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(fds[1], 2);
        close(fds[0]);
        setenv("GV_STARTUP_TRACE", "1", 1);
        alarm(120);  // a run that never gets there is ended
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    double ms = -1;
    std::string seen;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        seen.append(buf, static_cast<std::size_t>(n));
        double now = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (firstFrame && *firstFrame < 0 && seen.find("first frame presented") != std::string::npos) *firstFrame = now;
        if (ms < 0 && seen.find(marker) != std::string::npos) {
            ms = now;
            if (stopAtMarker) kill(pid, SIGKILL);
        }
    }
    close(fds[0]);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    if (maxRssKb) *maxRssKb = ru.ru_maxrss;
    if (stopAtMarker) return ms;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", args[0].c_str(), seen.c_str());
        return -1;
    }
    return ms;
}

std::string Build() { return fs::path(self).parent_path().parent_path().string(); }
std::string Game() { return Build() + "/gridverse"; }
std::string Floor() { return Build() + "/bench/bench_sdl_floor"; }
std::string TempPath(const std::string& what) {
    return (fs::temp_directory_path() / ("gv-" + what + "-" + std::to_string(getpid()))).string();
}

// A copy of the program's folder whose catalogue holds the shipped maps ten times over, so the
// program reads 10x the map files (made for the benchmark, never shipped).
struct LargeCatalogue {
    std::string dir = TempPath("catalogue");
    std::string game = dir + "/gridverse";
    LargeCatalogue() {
        fs::remove_all(dir);
        fs::path content = fs::path(dir) / "assets" / "content", shipped = fs::path(Build()) / "assets" / "content";
        fs::create_directories(content / "maps");
        fs::copy_file(Game(), game);
        for (const auto& e : fs::directory_iterator(fs::path(Build()) / "assets"))
            if (e.path().filename() != "content") fs::create_symlink(e.path(), fs::path(dir) / "assets" / e.path().filename());
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "maps") fs::create_symlink(e.path(), content / e.path().filename());
        std::vector<fs::path> maps;
        for (const auto& e : fs::directory_iterator(shipped / "maps")) maps.push_back(e.path());
        std::sort(maps.begin(), maps.end());
        int n = 0;
        for (int copy = 0; copy < 10; ++copy)
            for (const auto& m : maps) {
                char name[32];
                std::snprintf(name, sizeof name, "%05d.json", ++n);
                fs::copy_file(m, content / "maps" / name);
            }
    }
    ~LargeCatalogue() { fs::remove_all(dir); }
};

// tools/contentserver on a free loopback port, serving the shipped daily words as ./play does.
struct ContentServer {
    pid_t pid = -1;
    std::string url;
    ContentServer() {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::string exe = Build() + "/tools/contentserver/contentserver";
            std::string root = std::string(Quillhaven::BuildSettings::SOURCE_DIR) + "/content/daily";
            execl(exe.c_str(), exe.c_str(), "--root", root.c_str(), "--port", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        if (auto at = line.rfind("http://"); at != std::string::npos) url = line.substr(at);
    }
    ~ContentServer() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

void FirstFrameAgainstFloor(benchmark::State& state, const std::string& program, FirstFrame& out) {
    std::string data = TempPath("startup");
    std::vector<std::string> game = {program, "--data-dir", data, "--content-url", "http://127.0.0.1:9", "--frames", "1"};
    std::vector<std::string> floorProgram = {Floor()};
    std::vector<double> g, f, ratios;
    Spawn(game, "first frame presented");  // warm the file cache for both (and what the game keeps)
    Spawn(floorProgram, "first frame presented");
    for (auto _ : state) {
        for (int i = 0; i < PAIRS; ++i) {
            double a = Spawn(game, "first frame presented"), b = Spawn(floorProgram, "first frame presented");
            if (a < 0 || b < 0) {
                state.SkipWithError("a program failed");
                return;
            }
            g.push_back(a);
            f.push_back(b);
            ratios.push_back(a / b);
        }
    }
    out = {SpreadOf(g), SpreadOf(f), SpreadOf(ratios)};
    state.counters["game_ms"] = out.game.median;
    state.counters["floor_ms"] = out.floor.median;
    state.counters["ratio"] = out.ratio.median;
    fs::remove_all(data);
}

void BM_FirstFrameAgainstFloor(benchmark::State& state) { FirstFrameAgainstFloor(state, Game(), figures.shipped); }
BENCHMARK(BM_FirstFrameAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstFrameLargeCatalogue(benchmark::State& state) {
    LargeCatalogue large;
    FirstFrameAgainstFloor(state, large.game, figures.large);
}
BENCHMARK(BM_FirstFrameLargeCatalogue)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartToInteractiveTitle(benchmark::State& state) {
    ContentServer server;
    if (server.url.empty()) {
        state.SkipWithError("the content server did not start");
        return;
    }
    std::string data = TempPath("title");
    fs::remove_all(data);
    // A first launch signs in as a guest, so later starts go straight to the title.
    std::string script = data + ".txt";
    std::ofstream(script) << "wait 1\ntap guestLoginButton\nexpect screen Title\nwait 0.5\nquit\n";
    if (Spawn({Game(), "--data-dir", data, "--content-url", server.url, "--script", script}, "first frame presented", nullptr,
              nullptr, false, false) < 0) {
        state.SkipWithError("the guest sign-in failed");
        return;
    }
    std::vector<double> ms, first;
    for (auto _ : state) {
        for (int i = 0; i < PAIRS; ++i) {
            double firstFrame = -1;
            // In real time (no fixed frames), so the animations take their own length; not
            // pinned, since the content server answers on another core as it would on a phone.
            double t = Spawn({Game(), "--data-dir", data, "--content-url", server.url}, "title interactive", nullptr, &firstFrame,
                             true, false);
            if (t < 0) {
                state.SkipWithError("the title never took taps");
                return;
            }
            ms.push_back(t);
            first.push_back(firstFrame);
        }
    }
    figures.title = SpreadOf(ms);
    figures.titleFirstFrame = SpreadOf(first);
    state.counters["title_ms"] = figures.title.median;
    fs::remove_all(data);
    fs::remove(script);
}
BENCHMARK(BM_StartToInteractiveTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every screen and popup a player meets, each left standing a moment: sign-in, title, options,
// shop and its ad, the main-back popup, the day's word, statistics, stage selection, play with
// its marks, the exit popup, the clear screen, the ability test with its message, the quiz result
// and its word popup.
const char* TOUR = R"(wait 0.5
tap Main/Popups/Login Popup/Window/guestLoginButton
expect screen Title
expect popup DailyCommonSense
wait 0.8
tap Main/Popups/DailyCommonSense/Window/WordCard/questionMarkObject
wait 1.5
tap Main/Popups/DailyCommonSense/Window/prevButton
wait 0.5
tap Main/Popups/DailyCommonSense/Window/closeButton
expect nopopup
wait 0.5
tap Main/Top/Top Bar/optionButton
expect popup Option
wait 0.8
tap Main/Popups/Option Popup/Window/closeButton
expect nopopup
tap Main/Top/Top Bar/coinObject
expect popup Shop
wait 0.8
tap Main/Popups/Shop Popup/Window/rewardButton
wait 2.5
key escape
expect nopopup
key escape
expect popup MainBack
wait 0.8
tap Main/Popups/MainBack Popup/Window/closeButton
expect nopopup
tap Main/Screens/Title Screen/statisticsButton
expect screen Statistics
wait 1
tap Main/Screens/Statistics/howto/Card/closeButton
wait 0.5
key escape
expect screen Title
wait 0.5
tap Main/Screens/Title Screen/gameStartButton
expect screen StageSelect
wait 0.8
tap Main/Screens/Stage Select Screen/Page/Pager/nextButton
wait 0.8
tap Main/Screens/Stage Select Screen/Page/Pager/prevButton
wait 0.8
tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0
expect screen Play
wait 0.8
tap Main/Screens/Play Screen/Guide/skipButton
tap Main/Screens/Play Screen/Controls/hintButton
tap Main/Screens/Play Screen/Controls/hintButton
tap Main/Screens/Play Screen/Controls/hintButton
tap Main/Screens/Play Screen/Controls/hintButton
wait 1.2
key escape
expect popup PlayExit
wait 0.8
tap Main/Popups/Play Exit Popup/Window/continueButton
wait 0.5
tap Main/Screens/Play Screen/Meaning Panel/debugButton
expect screen Clear
wait 3
tap Main/Screens/Clear Screen/Card/exitButton
expect screen StageSelect
wait 0.8
key escape
expect screen Title
wait 0.8
tap Main/Screens/Title Screen/wordMatchingGameButton
expect screen WordMatchingPlay
expect popup Message
wait 0.8
tap Main/Popups/Message Popup/Window/continueButton
wait 4
tap Main/Screens/Word Matching Play Canvas/Debug Button
expect screen CommonSenseResult
wait 3
tap Main/Screens/Common Sense Result/Answer Items/View/Content/Answer Item 1/Box/Plus Button
expect popup WordData
wait 0.8
tap Main/Popups/Word Data Popup/Window/Close Button
wait 0.5
quit
)";

long Tour(const std::string& program, const std::string& url) {
    std::string data = TempPath("tour"), script = data + ".txt";
    fs::remove_all(data);
    std::ofstream(script) << TOUR;
    long kb = 0;
    double ms = Spawn({program, "--data-dir", data, "--content-url", url, "--script", script}, "first frame presented", &kb);
    fs::remove_all(data);
    fs::remove(script);
    return ms < 0 ? -1 : kb;
}

void BM_PeakMemoryOverTour(benchmark::State& state) {
    ContentServer server;
    LargeCatalogue large;
    for (auto _ : state) {
        figures.tourKb = Tour(Game(), server.url);
        figures.largeTourKb = Tour(large.game, server.url);
    }
    if (figures.tourKb < 0 || figures.largeTourKb < 0) state.SkipWithError("the tour failed");
    state.counters["peak_rss_MB"] = static_cast<double>(figures.tourKb) / 1024;
    state.counters["large_catalogue_MB"] = static_cast<double>(figures.largeTourKb) / 1024;
}
BENCHMARK(BM_PeakMemoryOverTour)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOverTwoMinutesOfPlay(benchmark::State& state) {
    ContentServer server;
    std::string data = TempPath("memory");
    for (auto _ : state) {
        fs::remove_all(data);
        // 7200 fixed frames are two minutes of game time: loading, sign-in, screens, popups.
        Spawn({Game(), "--data-dir", data, "--content-url", server.url.empty() ? "http://127.0.0.1:9" : server.url, "--monkey",
               "7", "--frames", "7200"},
              "first frame presented", &figures.monkeyKb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(figures.monkeyKb) / 1024;
    fs::remove_all(data);
}
BENCHMARK(BM_PeakMemoryOverTwoMinutesOfPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

void PrintFirstFrame(const char* what, const FirstFrame& f) {
    if (f.game.median <= 0) return;
    std::printf(
        "first frame%s: ratio %.2fx (median of %d pairs, %.2f-%.2f); game %.1f ms (%.1f-%.1f), floor %.1f ms (%.1f-%.1f)\n", what,
        f.ratio.median, PAIRS, f.ratio.low, f.ratio.high, f.game.median, f.game.low, f.game.high, f.floor.median, f.floor.low,
        f.floor.high);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("GV_ADS_LOAD_SECONDS", "0.2", 0);  // the tour's rewarded ad
    setenv("GV_ADS_SHOW_SECONDS", "1", 0);
    self = fs::canonical("/proc/self/exe").string();
    core = Gridverse::Bench::PickCore();
    double load[3] = {};
    getloadavg(load, 3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double after[3] = {};
    getloadavg(after, 3);
    std::printf("pinned to core %d; load average %.1f before, %.1f after (1 min)\n", core, load[0], after[0]);
    PrintFirstFrame("", figures.shipped);
    PrintFirstFrame(" with the catalogue x10", figures.large);
    if (figures.shipped.game.median > 0 && figures.large.game.median > 0)
        std::printf("catalogue x10: first frame %+.1f %%\n", 100 * (figures.large.game.median / figures.shipped.game.median - 1));
    if (figures.title.median > 0)
        std::printf("interactive title: median %.1f ms from start (%.1f-%.1f; first frame %.1f ms), content server on loopback\n",
                    figures.title.median, figures.title.low, figures.title.high, figures.titleFirstFrame.median);
    if (figures.tourKb > 0)
        std::printf("peak resident memory over the tour: %.1f MiB; catalogue x10 %.1f MiB (%+.1f MiB)\n",
                    static_cast<double>(figures.tourKb) / 1024, static_cast<double>(figures.largeTourKb) / 1024,
                    static_cast<double>(figures.largeTourKb - figures.tourKb) / 1024);
    if (figures.monkeyKb > 0)
        std::printf("peak resident memory over two minutes of play: %.1f MiB\n", static_cast<double>(figures.monkeyKb) / 1024);
    return 0;
}

// Cold start of the gridverse program, side by side with the floor: a bare SDL program that opens
// a window and the same font, draws one text and presents one frame. Game and floor runs
// alternate (game, floor, game, floor ...) and the figure is the median of the per-pair ratios,
// so a machine that speeds up or slows down between runs moves both sides alike. Both are timed
// from the fork to the line each writes when its first frame is presented (the game's
// GV_STARTUP_TRACE line). Also: start to an interactive title (the first frame on which the title
// takes taps, with the content server on loopback and a save that has signed in as a guest), and
// the peak resident memory over two minutes of play (the monkey's random taps, in fixed frames).
// Offscreen video, software renderer, dummy audio.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int PAIRS = 15;
std::string self;
struct Figures {
    double game = 0, floor = 0, ratio = 0, ratioMin = 0, ratioMax = 0, title = 0, titleFirstFrame = 0;
    long peakKb = 0;
} figures;

// Runs a program to its end; milliseconds from the fork to the first line of its standard error
// holding marker (-1 when it failed or never wrote it), and its peak resident memory in kB. With
// stopAtMarker the program is stopped once the marker is seen (a run in real time that would go on).
double Spawn(const std::vector<std::string>& args, const std::string& marker, long* maxRssKb = nullptr,
             double* firstFrame = nullptr, bool stopAtMarker = false) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ms;
}

std::string Build() { return fs::path(self).parent_path().parent_path().string(); }
std::string Game() { return Build() + "/gridverse"; }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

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

void BM_FirstFrameAgainstFloor(benchmark::State& state) {
    std::string data = (fs::temp_directory_path() / ("gv-startup-" + std::to_string(getpid()))).string();
    std::vector<std::string> game = {Game(), "--data-dir", data, "--content-url", "http://127.0.0.1:9", "--frames", "1"};
    std::vector<std::string> floorProgram = {self, "--floor"};
    std::vector<double> g, f, ratios;
    Spawn(game, "first frame presented");  // warm the file cache for both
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
    figures.game = Median(g);
    figures.floor = Median(f);
    figures.ratio = Median(ratios);
    figures.ratioMin = *std::min_element(ratios.begin(), ratios.end());
    figures.ratioMax = *std::max_element(ratios.begin(), ratios.end());
    state.counters["game_ms"] = figures.game;
    state.counters["floor_ms"] = figures.floor;
    state.counters["ratio"] = figures.ratio;
    fs::remove_all(data);
}
BENCHMARK(BM_FirstFrameAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartToInteractiveTitle(benchmark::State& state) {
    ContentServer server;
    if (server.url.empty()) {
        state.SkipWithError("the content server did not start");
        return;
    }
    std::string data = (fs::temp_directory_path() / ("gv-title-" + std::to_string(getpid()))).string();
    fs::remove_all(data);
    // A first launch signs in as a guest, so later starts go straight to the title.
    std::string script = data + ".txt";
    std::ofstream(script) << "wait 1\ntap guestLoginButton\nexpect screen Title\nwait 0.5\nquit\n";
    if (Spawn({Game(), "--data-dir", data, "--content-url", server.url, "--script", script}, "first frame presented") < 0) {
        state.SkipWithError("the guest sign-in failed");
        return;
    }
    std::vector<double> ms, first;
    for (auto _ : state) {
        for (int i = 0; i < PAIRS; ++i) {
            double firstFrame = -1;
            // In real time (no fixed frames), so the animations take their own length.
            double t =
                Spawn({Game(), "--data-dir", data, "--content-url", server.url}, "title interactive", nullptr, &firstFrame, true);
            if (t < 0) {
                state.SkipWithError("the title never took taps");
                return;
            }
            ms.push_back(t);
            first.push_back(firstFrame);
        }
    }
    figures.title = Median(ms);
    figures.titleFirstFrame = Median(first);
    state.counters["title_ms"] = figures.title;
    fs::remove_all(data);
    fs::remove(script);
}
BENCHMARK(BM_StartToInteractiveTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOverTwoMinutesOfPlay(benchmark::State& state) {
    ContentServer server;
    std::string data = (fs::temp_directory_path() / ("gv-memory-" + std::to_string(getpid()))).string();
    for (auto _ : state) {
        fs::remove_all(data);
        // 7200 fixed frames are two minutes of game time: loading, sign-in, screens, popups.
        Spawn({Game(), "--data-dir", data, "--content-url", server.url.empty() ? "http://127.0.0.1:9" : server.url, "--monkey",
               "7", "--frames", "7200"},
              "first frame presented", &figures.peakKb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(figures.peakKb) / 1024;
    fs::remove_all(data);
}
BENCHMARK(BM_PeakMemoryOverTwoMinutesOfPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor program: window, renderer, the font, one text, one present.
int Floor() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 576, 1024, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    TTF_Font* f = TTF_OpenFont("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", 32);
    if (!w || !r || !f) return 1;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, "가로세로", {0, 0, 0, 255});
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_SetRenderDrawColor(r, 244, 241, 234, 255);
    SDL_RenderClear(r);
    SDL_Rect d{100, 100, s->w, s->h};
    SDL_RenderCopy(r, t, nullptr, &d);
    SDL_RenderPresent(r);
    std::fputs("first frame presented\n", stderr);
    std::fflush(stderr);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
    TTF_CloseFont(f);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    TTF_Quit();
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    if (argc > 1 && std::strcmp(argv[1], "--floor") == 0) return Floor();
    self = fs::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures.game > 0 && figures.floor > 0)
        std::printf("first frame: game median %.1f ms, floor median %.1f ms; ratio %.2fx (median of %d pairs, %.2f-%.2f)\n",
                    figures.game, figures.floor, figures.ratio, PAIRS, figures.ratioMin, figures.ratioMax);
    if (figures.title > 0)
        std::printf("interactive title: median %.1f ms from start (first frame %.1f ms), content server on loopback\n",
                    figures.title, figures.titleFirstFrame);
    if (figures.peakKb > 0)
        std::printf("peak resident memory over two minutes of play: %.1f MB\n", static_cast<double>(figures.peakKb) / 1024);
    return 0;
}

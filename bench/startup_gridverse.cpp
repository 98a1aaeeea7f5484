// Cold start of the gridverse program to its first presented frame, side by side with the floor:
// a bare SDL program that opens a window and the same font and presents one frame. Both are
// timed from the fork to the line each writes when its first frame is presented (the game's
// GV_STARTUP_TRACE line). Offscreen video, software renderer, dummy audio. Also the peak
// resident memory of the game over two seconds of play.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string self;
double gameMedian = 0, floorMedian = 0;
long peakKb = 0;

// Runs a program to its end; milliseconds from the fork to its "first frame presented" line
// (-1 when it failed), and its peak resident memory in kB.
double Spawn(const std::vector<std::string>& args, long* maxRssKb = nullptr) {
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
        if (ms < 0 && seen.find("first frame presented") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    close(fds[0]);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    if (maxRssKb) *maxRssKb = ru.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ms;
}

std::string Game() { return (fs::path(self).parent_path().parent_path() / "gridverse").string(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, double& median) {
    std::vector<double> ms;
    for (auto _ : state) {
        double t = Spawn(args);
        if (t < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    median = Median(ms);
    state.counters["median_ms"] = median;
}

void BM_StartGame(benchmark::State& state) {
    std::string data = (fs::temp_directory_path() / ("gv-startup-" + std::to_string(getpid()))).string();
    Measure(state, {Game(), "--data-dir", data, "--content-url", "http://127.0.0.1:9", "--frames", "1"}, gameMedian);
    // Two seconds of play for the memory figure.
    Spawn({Game(), "--data-dir", data, "--content-url", "http://127.0.0.1:9", "--frames", "120"}, &peakKb);
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024;
    fs::remove_all(data);
}

void BM_StartFloor(benchmark::State& state) { Measure(state, {self, "--floor"}, floorMedian); }

BENCHMARK(BM_StartGame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFloor)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    if (gameMedian > 0 && floorMedian > 0)
        std::printf("startup: game median %.1f ms, floor median %.1f ms, ratio %.2fx; peak resident memory %.1f MB\n", gameMedian,
                    floorMedian, gameMedian / floorMedian, static_cast<double>(peakKb) / 1024);
    return 0;
}

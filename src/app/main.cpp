// The gridverse program: options, the platform, the assets, the scene, the frame loop and the
// shutdown, one stage each.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/Inspector.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/Audio.h"
#include "engine/FileSystem.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Threads.h"
#include "foundation/DarkMode.h"
#include "foundation/Random.h"
#include "platform/local/LocalAds.h"
#include "platform/local/LocalGameServices.h"
#include "platform/local/LocalSavedGames.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/SoundBank.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/web/FetchHttpBackend.h"
#include "platform/web/WebHost.h"
#else
#include "platform/net/CurlHttpBackend.h"
#endif

namespace fs = std::filesystem;
using namespace Engine;

namespace {

// The assets folder next to the program (made by the build), else the source tree's copies.
struct AssetPaths {
    std::string content, font, boldFont;
};
AssetPaths FindAssets() {
    AssetPaths p;
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    std::error_code ec;
    fs::path assets = fs::path(base) / "assets";
    if (!base.empty() && fs::is_directory(assets / "content", ec))
        p.content = (assets / "content").string();
    else
        p.content = std::string(Quillhaven::BuildSettings::SOURCE_DIR) + "/content";
    fs::path font = assets / "NanumGothic.ttf";
    p.font = fs::exists(font, ec) ? font.string() : "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    fs::path bold = assets / "NanumGothicBold.ttf";
    p.boldFont = fs::exists(bold, ec) ? bold.string() : "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
    return p;
}

// One heap for every thread (the loading threads' allocations are short-lived) and freed memory
// handed back to the system: the peak memory over a tour of every screen is about 3 MB lower.
void KeepTheHeapSmall() {
#ifdef M_ARENA_MAX  // glibc's malloc (a browser's has one heap and no trimming to set)
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, 64 << 10);
#endif
}

// The trim threshold hands back only the top of the heap; what screens and pictures freed in
// the middle of it stays resident until malloc_trim gives those pages back (a few hundred kB
// over the tour, 0.03-0.13 ms a call).
void HandBackFreedPages(long frame) {
#ifdef M_ARENA_MAX
    if (frame % 60 == 59) malloc_trim(0);
#else
    (void)frame;
#endif
}

// Painted pictures are kept in the data folder between starts, one file per painting scale.
std::string PictureFilePath(float scale) {
    return FileSystem::PathInData("cache/pictures-" + std::to_string(static_cast<int>(scale * 100)) + ".bin");
}

// GV_STARTUP_TRACE=1 logs how long each stage of the start took.
class StartTrace {
public:
    StartTrace() : on(std::getenv("GV_STARTUP_TRACE") != nullptr), started(std::chrono::steady_clock::now()) {}
    bool On() const { return on; }
    void Mark(const char* what) const {
        if (!on) return;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        Log::Info(std::string("startup ") + what + " " + std::to_string(ms) + " ms");
    }

private:
    bool on;
    std::chrono::steady_clock::time_point started;
};

class Program {
public:
    // Reads the command line; an exit status when the program ends here (help, a bad option).
    std::optional<int> ReadOptions(int argc, char** argv);
    bool StartPlatform();
    void LoadAssets();
    void BuildScene();
    // One frame: events, the script or the monkey, the game's step, the drawing. False once the
    // run is over. The desktop loops over it; the browser calls it from requestAnimationFrame.
    bool RunFrame();
    // The desktop's own loop: frames paced to 60 a second unless presenting waits for the display.
    int RunLoop();
    // The exit status once the last frame has run (the script's failure, the monkey's finding).
    int Finish();
    void Shutdown();
#ifdef __EMSCRIPTEN__
    void SetDataFolder(const std::string& folder) { options.dataDir = folder; }
#endif

private:
    StartTrace trace;
    bool titleTraced = false;
    // Marks the first frame on which the title screen takes taps (for the start benchmark).
    bool TraceTitle() const;
    Gridverse::Options options;
    Gridverse::ScriptRunner script;
    std::unique_ptr<Gridverse::Monkey> monkey;
    bool scripted = false, fixed = false;
    int maxFrames = 0;
    AssetPaths assets;
    std::future<std::vector<std::pair<std::string, SpritePtr>>> pictures;
    static constexpr float GUESSED_ART_SCALE = 0.5f;
    Sdl::SdlPlatform platform;
    std::shared_ptr<Sdl::SdlAudioDevice> audio;
    std::optional<bool> pageDark;
#ifdef __EMSCRIPTEN__
    bool backHeld = false;
#else
    Net::CurlHttpBackend* curl = nullptr;
#endif
    // GV_FRAME_REPORT=1: each screen's frame times (step, drawing and present) at the end, the
    // same on every platform (bench/web.py sets the browser beside the desktop).
    struct FrameReport {
        std::map<std::string, std::vector<double>> times;
        void Add(const std::string& screen, double seconds) { times[screen].push_back(seconds * 1000); }
        void Print() {
            for (auto& [screen, t] : times) {
                std::sort(t.begin(), t.end());
                std::printf("frames %s: %zu, median %.2f ms, p95 %.2f ms, busiest %.2f ms\n", screen.c_str(), t.size(),
                            t[t.size() / 2], t[t.size() * 95 / 100], t.back());
            }
        }
    };
    std::unique_ptr<FrameReport> frameReport = std::getenv("GV_FRAME_REPORT") ? std::make_unique<FrameReport>() : nullptr;
    static constexpr float STEP = 1.f / 60.f;
    double last = 0, frameStart = 0;
    long frame = 0;
    std::string broken;
};

std::optional<int> Program::ReadOptions(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    if (!Gridverse::Options::Parse(args, options, error)) {
        std::fprintf(stderr, "gridverse: %s\n\n%s", error.c_str(), Gridverse::Options::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Gridverse::Options::Usage().c_str(), stdout);
        return 0;
    }
    scripted = !options.script.empty();
    if (options.script == "-")
#ifdef __EMSCRIPTEN__
        script.ReadFrom(Web::WebHost::NextDriverLine);
#else
        script.ReadFromStandardInput();
#endif
    else if (scripted && !script.Load(options.script, error)) {
        std::fprintf(stderr, "gridverse: %s\n", error.c_str());
        return 2;
    }
    fixed = options.FixedStep();
    maxFrames = options.frames > 0 ? options.frames : (!scripted && !options.screenshot.empty() ? 60 : 0);
    if (options.monkeySeed >= 0) {
        monkey = std::make_unique<Gridverse::Monkey>(static_cast<std::uint32_t>(options.monkeySeed));
        if (options.frames <= 0) maxFrames = 3000;
    }
    // Automated runs are the same from run to run.
    if (fixed) Quillhaven::Random::Seed(20240601);
    return std::nullopt;
}

bool Program::StartPlatform() {
    assets = FindAssets();
    Resources::SetContentPath(assets.content);
    // Pictures and sounds are made by code on loading threads. Pictures are needed for the first
    // frame: they are read from the last start's file (or painted) while the window opens, for a
    // window at the reference size (the usual case), and again if it turns out larger. Sounds, the HTTP library and everything
    // else not needed to show the first frame wait until it is on screen.
    Sdl::PlatformOptions po;
    po.vsync = !fixed;
    po.fontPath = assets.font;
    po.boldFontPath = assets.boldFont;
    po.releasePicturePixels = true;
    std::string dataDir = options.dataDir.empty() ? Sdl::SdlPlatform::PrefPath(po.organisation, po.application) : options.dataDir;
    if (dataDir.empty()) dataDir = "userdata";
    FileSystem::SetPersistentDataPath(dataDir);
    Quillhaven::SoundBank::RegisterAllInBackground(false);
    // Without threads (a browser page) they are made when first needed.
    pictures = std::async(BACKGROUND, Quillhaven::Art::PaintOrRead, GUESSED_ART_SCALE, PictureFilePath(GUESSED_ART_SCALE));
    if (!platform.Init(po)) return false;
    // SDL's own blend for every translucent layer: the reference the game's own loops are checked against.
    if (std::getenv("GV_SDL_BLEND")) platform.Drawer().useOwnBlend = false;
    trace.Mark("window, renderer and font");
    Log::Info("Renderer " + platform.RendererName() + ", data folder " + dataDir);
    platform.Device().openUrls = !fixed;
    // The phone toolkit's desktop stand-ins (sign-in, the "cloud" saved game, ads), set up before
    // any manager subscribes to them; their settings come from the environment.
    Local::InstallLocalGameServices(Local::LocalPlatformSettings::FromEnvironment());
    Local::LocalAds::Install(Local::LocalAdsSettings::FromEnvironment(), platform.SharedDevice());

    audio = Sdl::SdlAudioDevice::OpenInBackground();
    Audio::SetDevice(audio);
#ifdef __EMSCRIPTEN__
    Http::SetBackend(std::make_unique<Web::FetchHttpBackend>());
#else
    auto http = std::make_unique<Net::CurlHttpBackend>(false);
    curl = http.get();
    Http::SetBackend(std::move(http));
#endif
    trace.Mark("audio and http");
    return true;
}

void Program::LoadAssets() {
    auto painted = pictures.get();
    float artScale = Quillhaven::Art::ScaleFor(platform.Box().scale);
    if (artScale != GUESSED_ART_SCALE) painted = Quillhaven::Art::PaintOrRead(artScale, PictureFilePath(artScale));
    for (auto& [name, sprite] : painted) Resources::RegisterSprite(name, sprite);
    trace.Mark("pictures");
    auto device = audio;
    Scene::Current().beforeUpdate.push_back([device] {
        Quillhaven::SoundBank::FinishBackground(false);
        device->Poll();
    });
}

void Program::BuildScene() {
    std::string contentUrl = options.contentUrl.empty() ? Quillhaven::BuildSettings::CONTENT_BASE_URL : options.contentUrl;
    Quillhaven::BuildMainScene({contentUrl});
    trace.Mark("scene");
}

bool Program::TraceTitle() const {
    if (Gridverse::Inspector::CurrentScreen() != "Title") return false;
    Node* title = Scene::Current().Find("Main/Screens/Title Screen");
    if (!title || Gridverse::Inspector::TappableControls(title).empty()) return false;
    trace.Mark("title interactive");
    return true;
}

bool Program::RunFrame() {
    if (frame == 0) last = platform.RealTime();
    HandBackFreedPages(frame);
    if (monkey && platform.Device().quitRequested) {
        platform.Device().quitRequested = false;
        monkey->NoteQuitRequest();
    }
#ifdef __EMSCRIPTEN__
    // The browser's back button arrives as the phone's back key, down one frame and up the next.
    SDL_Event key{};
    key.key.keysym.sym = SDLK_AC_BACK;
    key.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    if (backHeld) {
        key.type = SDL_KEYUP;
        SDL_PushEvent(&key);
        backHeld = false;
    } else if (Web::WebHost::TakeBackPresses() > 0) {
        key.type = SDL_KEYDOWN;
        SDL_PushEvent(&key);
        backHeld = true;
    }
#endif
    if (!platform.PumpEvents() || platform.Device().quitRequested) return false;
    if (monkey) monkey->BeforeFrame();
    if (scripted) {
        script.BeforeFrame();
        if (script.QuitRequested() || !script.Failure().empty()) return false;
        if (script.WaitingForLine()) return true;
    }
    frameStart = platform.RealTime();
    float dt = fixed ? STEP : static_cast<float>(std::clamp(frameStart - last, 0.0, 0.1));
    last = frameStart;
    Scene::Current().Step(dt, dt);
    if (frame == 0) trace.Mark("first frame updated");
    if (bool dark = Quillhaven::DarkMode::UseDarkMode(); pageDark != dark) {
        pageDark = dark;
        // What shows where no screen covers yet (the loading screen fading in) is the mode's
        // background, so a dark start does not flash light.
        Color background = Quillhaven::Kit::PaletteFor(dark).Of(Quillhaven::Kit::Role::Background);
        platform.Drawer().clearColor = background;
#ifdef __EMSCRIPTEN__
        // The page around the game and the bars beside it take the game's background: a phone's
        // screen is rarely 9:16, and black bars look like a broken page.
        Web::WebHost::SetThemeColour(background);
        platform.Drawer().barColor = background;
#endif
    }
    platform.RenderAndPresent();
    if (frameReport) frameReport->Add(Gridverse::Inspector::CurrentScreen(), platform.RealTime() - frameStart);
    if (++frame == 1) {
        trace.Mark("first frame presented");
        Quillhaven::SoundBank::StartBackground();
#ifndef __EMSCRIPTEN__
        curl->StartLoading();
        if (fixed) curl->FinishLoading();  // automated runs: no real-time gap before the first request
#endif
        audio->StartLoading();
    }
    if (trace.On() && !titleTraced) titleTraced = TraceTitle();
    if (scripted) {
        script.AfterFrame([&](const std::string& path) { return platform.WritePng(path); });
        if (!script.Failure().empty() || script.Finished()) return false;
    }
    if (monkey && !(broken = monkey->Check()).empty()) return false;
    if (maxFrames > 0 && frame >= maxFrames) return false;
    return true;
}

int Program::RunLoop() {
    const bool vsync = platform.PresentWaitsForVsync();
    while (RunFrame()) {
        if (!fixed && platform.Paused())
            SDL_Delay(30);  // in the background: no need for 60 frames a second
        else if (!fixed && !vsync) {
            // No vertical sync (the software renderer): sleep off the rest of a 60 Hz frame.
            double spent = platform.RealTime() - frameStart;
            if (spent < STEP) SDL_Delay(static_cast<Uint32>((STEP - spent) * 1000));
        }
    }
    return Finish();
}

int Program::Finish() {
    int exitCode = 0;
    if (!script.Failure().empty()) {
        std::fprintf(stderr, "gridverse: %s\n", script.Failure().c_str());
        exitCode = script.FailureStatus();
    }
    if (monkey) {
        std::printf("%s\n", monkey->Summary().c_str());
        if (!broken.empty()) {
            std::fprintf(stderr, "gridverse: monkey seed %lld, frame %ld: %s\n", options.monkeySeed, frame, broken.c_str());
            exitCode = 4;
        }
    }
    if (!options.screenshot.empty() && !platform.WritePng(options.screenshot)) exitCode = 1;
    if (frameReport) frameReport->Print();
    return exitCode;
}

void Program::Shutdown() {
    // Closing is the app's quit: components save, then the preferences are written.
    Scene::Current().BroadcastApplicationQuit();
    PlayerPrefs::Save();
    audio->Poll(true);  // a run too short to see the output open still reports a missing one
    Scene::Reset();
    Quillhaven::SoundBank::AbandonBackground();
    audio.reset();
    Audio::SetDevice(nullptr);
    Http::SetBackend(nullptr);
    Resources::Clear();
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser calls main once the page has the game's files; the data folder is read back from
// IndexedDB before anything loads a save, then frames run on requestAnimationFrame.
namespace {
Program* running = nullptr;

void BrowserFrame() {
    if (running->RunFrame()) return;
    emscripten_cancel_main_loop();
    int status = running->Finish();
    running->Shutdown();
    // Shutdown saved the last state: the page reports the end once it is in IndexedDB.
    std::printf("exit %d\n", status);
    std::fflush(stdout);
    Web::WebHost::ShowEnded(status);
}
}  // namespace

int main(int argc, char** argv) {
    KeepTheHeapSmall();
    running = new Program();  // lives as long as the page
    if (auto status = running->ReadOptions(argc, argv)) {
        std::printf("exit %d\n", *status);
        return *status;
    }
    Web::WebHost::TrapBackButton();
    Web::WebHost::MountDataFolder(Web::WebHost::Parameter("profile"), [](const std::string& folder) {
        running->SetDataFolder(folder);
        if (!running->StartPlatform()) {
            std::printf("exit 1\n");
            Web::WebHost::ShowEnded(1);
            return;
        }
        running->LoadAssets();
        running->BuildScene();
        // Hidden, the page runs no frames: what the player did is saved now, as a phone app
        // going to the background saves.
        Web::WebHost::OnVisibilityChange([](bool hidden) {
            Scene::Current().BroadcastApplicationPause(hidden);
            if (hidden) PlayerPrefs::Save();
        });
        emscripten_set_main_loop(BrowserFrame, 0, false);
    });
    return 0;
}
#else
int main(int argc, char** argv) {
    KeepTheHeapSmall();
    Program program;
    if (auto status = program.ReadOptions(argc, argv)) return *status;
    if (!program.StartPlatform()) return 1;
    program.LoadAssets();
    program.BuildScene();
    int status = program.RunLoop();
    program.Shutdown();
    return status;
}
#endif

// The gridverse program: the SDL window, the engine's frame loop and, until the game's own
// screens exist, the development scene.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/DevScene.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/Audio.h"
#include "engine/FileSystem.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/Random.h"
#include "platform/local/LocalAds.h"
#include "platform/local/LocalGameServices.h"
#include "platform/local/LocalSavedGames.h"
#include "platform/net/CurlHttpBackend.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "scene/Art.h"
#include "scene/SoundBank.h"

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

}  // namespace

int main(int argc, char** argv) {
    // GV_STARTUP_TRACE=1 logs how long each step of the start took.
    const bool trace = std::getenv("GV_STARTUP_TRACE") != nullptr;
    auto started = std::chrono::steady_clock::now();
    auto mark = [&](const char* what) {
        if (trace)
            Log::Info(
                std::string("startup ") + what + " " +
                std::to_string(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()) +
                " ms");
    };
    std::vector<std::string> args(argv + 1, argv + argc);
    Gridverse::Options options;
    std::string error;
    if (!Gridverse::Options::Parse(args, options, error)) {
        std::fprintf(stderr, "gridverse: %s\n\n%s", error.c_str(), Gridverse::Options::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Gridverse::Options::Usage().c_str(), stdout);
        return 0;
    }
    Gridverse::ScriptRunner script;
    bool scripted = !options.script.empty();
    if (scripted && !script.Load(options.script, error)) {
        std::fprintf(stderr, "gridverse: %s\n", error.c_str());
        return 2;
    }
    bool fixed = options.FixedStep();
    int maxFrames = options.frames > 0 ? options.frames : (!scripted && !options.screenshot.empty() ? 60 : 0);
    // Automated runs are the same from run to run.
    if (fixed) Quillhaven::Random::Seed(20240601);

    AssetPaths assets = FindAssets();
    Resources::SetContentPath(assets.content);
    // Pictures and sounds are made by code on loading threads. Pictures are needed for the first
    // frame: they are painted while the window opens, for a window at the reference size (the
    // usual case), and again if it turns out larger. Sounds, the HTTP library and everything
    // else not needed to show the first frame wait until it is on screen.
    Quillhaven::SoundBank::RegisterAllInBackground(false);
    const float guessedScale = 0.5f;
    auto pictures = std::async(std::launch::async, Quillhaven::Art::PaintAll, guessedScale);

    Sdl::SdlPlatform platform;
    Sdl::PlatformOptions po;
    po.vsync = !fixed;
    po.fontPath = assets.font;
    po.boldFontPath = assets.boldFont;
    std::string dataDir = options.dataDir.empty() ? Sdl::SdlPlatform::PrefPath(po.organisation, po.application) : options.dataDir;
    if (dataDir.empty()) dataDir = "userdata";
    FileSystem::SetPersistentDataPath(dataDir);
    if (!platform.Init(po)) return 1;
    mark("window, renderer and font");
    Log::Info("Renderer " + platform.RendererName() + ", data folder " + dataDir);
    platform.Device().openUrls = !fixed;
    // The phone toolkit's desktop stand-ins (sign-in, the "cloud" saved game, ads), set up before
    // any manager subscribes to them; their settings come from the environment.
    Local::InstallLocalGameServices(Local::LocalPlatformSettings::FromEnvironment());
    Local::LocalAds::Install(Local::LocalAdsSettings::FromEnvironment(), platform.SharedDevice());

    auto audio = Sdl::SdlAudioDevice::OpenInBackground();
    Audio::SetDevice(audio);
    auto http = std::make_unique<Net::CurlHttpBackend>(false);
    Net::CurlHttpBackend* curl = http.get();
    Http::SetBackend(std::move(http));
    mark("audio and http");

    auto painted = pictures.get();
    float artScale = Quillhaven::Art::ScaleFor(platform.Box().scale);
    if (artScale != guessedScale) painted = Quillhaven::Art::PaintAll(artScale);
    for (auto& [name, sprite] : painted) Resources::RegisterSprite(name, sprite);
    mark("pictures");
    Scene::Current().beforeUpdate.push_back([audio] {
        Quillhaven::SoundBank::FinishBackground(false);
        audio->Poll();
    });
    Gridverse::BuildDevScene({options.contentUrl.empty() ? Quillhaven::BuildSettings::CONTENT_BASE_URL : options.contentUrl, ""});
    mark("scene");

    const float STEP = 1.f / 60.f;
    const bool vsync = platform.PresentWaitsForVsync();
    double last = platform.RealTime();
    long frame = 0;
    int exitCode = 0;
    while (true) {
        if (!platform.PumpEvents() || platform.Device().quitRequested) break;
        if (scripted) {
            script.BeforeFrame();
            if (script.QuitRequested() || !script.Failure().empty()) break;
        }
        double now = platform.RealTime();
        float dt = fixed ? STEP : static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
        Scene::Current().Step(dt, dt);
        if (frame == 0) mark("first frame updated");
        platform.RenderAndPresent();
        if (++frame == 1) {
            mark("first frame presented");
            Quillhaven::SoundBank::StartBackground();
            curl->StartLoading();
            audio->StartLoading();
        }
        if (scripted) {
            script.AfterFrame([&](const std::string& path) { return platform.WritePng(path); });
            if (!script.Failure().empty() || script.Finished()) break;
        }
        if (maxFrames > 0 && frame >= maxFrames) break;
        if (!fixed && platform.Paused())
            SDL_Delay(30);  // in the background: no need for 60 frames a second
        else if (!fixed && !vsync) {
            // No vertical sync (the software renderer): sleep off the rest of a 60 Hz frame.
            double spent = platform.RealTime() - now;
            if (spent < STEP) SDL_Delay(static_cast<Uint32>((STEP - spent) * 1000));
        }
    }
    if (!script.Failure().empty()) {
        std::fprintf(stderr, "gridverse: %s\n", script.Failure().c_str());
        exitCode = 1;
    }
    if (!options.screenshot.empty() && !platform.WritePng(options.screenshot)) exitCode = 1;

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
    return exitCode;
}

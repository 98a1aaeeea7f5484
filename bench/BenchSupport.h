#pragma once
// What the frame benchmarks share: fixed frames of the real main scene, taps by path, the floor
// (the same pictures drawn with plain SDL calls) and the interleaved game/floor measurement.
//
// The floor draws what the game drew: every visible picture, box and text of a frame, captured
// as a list of textures and rectangles (pictures uploaded once, texts as SDL_ttf textures made
// beforehand, once per text, size, style, colour and width), replayed in the same order. Game
// and floor frames run in alternating blocks in one process, so both see the same machine; the
// figure is the median of the per-block-pair ratios. Software renderer, 576 x 1024, offscreen
// video driver; a game frame is update + render + present.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "BuildSettings.h"
#include "Pinning.h"
#include "engine/FileSystem.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "platform/sdl/SdlPlatform.h"
#include "scene/Art.h"
#include "scene/MainScene.h"

namespace Gridverse::Bench {

using Engine::Input;
using Engine::Node;
using Engine::Scene;
using Engine::Vector2;
using ScreenID = Quillhaven::GameScreens::ScreenID;
using Clock = std::chrono::steady_clock;

inline constexpr float STEP = 1.f / 60.f;
inline constexpr const char* FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
inline constexpr const char* BOLD = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * p))];
}

inline void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Scene::Current().Step(STEP, STEP);
}
inline bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += STEP) {
        if (done()) return true;
        Scene::Current().Step(STEP, STEP);
    }
    return done();
}
inline ScreenID Current() {
    auto* s = Quillhaven::GameScreens::ScreenMgr::Instance()->GetCurrentScreen();
    return s ? s->ID() : ScreenID::None;
}
inline bool Tap(const std::string& path) {
    Node* n = Scene::Current().Find(path);
    if (!n || !n->ActiveInHierarchy()) return false;
    Vector2 at = n->WorldRect().Center();
    Input::PointerDown(at);
    StepFrames(1);
    Input::PointerUp(at);
    StepFrames(1);
    return true;
}

// Environment of every frame benchmark, set before SDL starts.
inline void UseSoftwareFrames() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The window's own memory framebuffer: otherwise SDL presents through an OpenGL texture,
    // and llvmpipe's upload of the whole frame would be most of what is measured on both sides.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // Draw calls queue until present, as they do in the game when no driver is forced.
    setenv("SDL_RENDER_BATCHING", "1", 1);
}

// A frame benchmark program's run: the software renderer's frames, pinned to one core, between two
// readings of the load average. The core, or -1 when the fonts cannot start.
inline int RunFrameBenchmarks(int argc, char** argv) {
    UseSoftwareFrames();
    if (TTF_Init() != 0) return -1;
    int core = PinToOneCore();
    PrintLoadAverage("before");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintLoadAverage("after");
    return core;
}

// ---------------------------------------------------------------- the floor

struct FloorItem {
    SDL_Texture* texture = nullptr;  // a plain box when null
    SDL_FRect dst{};
    SDL_Color color{255, 255, 255, 255};
};

struct Floor {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;
    std::vector<std::vector<FloorItem>> frames;
    std::vector<SDL_Texture*> owned;
    std::map<std::uint64_t, SDL_Texture*> sprites;
    std::map<std::tuple<std::string, int, bool, Uint32, int>, std::tuple<SDL_Texture*, int, int>> texts;
    bool clearFirst = true;  // off for a floor of whole frames' pictures, which cover the window

    Floor() = default;
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;
    bool Open() {
        window = SDL_CreateWindow("floor", 0, 0, 576, 1024, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        regular = TTF_OpenFont(FONT, 24);
        bold = TTF_OpenFont(BOLD, 24);
        return renderer && regular && bold;
    }
    ~Floor() {
        for (auto* t : owned) SDL_DestroyTexture(t);
        if (regular) TTF_CloseFont(regular);
        if (bold) TTF_CloseFont(bold);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    SDL_Texture* Upload(const Engine::Sprite& s) {
        if (auto it = sprites.find(s.id); it != sprites.end()) return it->second;
        std::vector<Uint32> argb(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
        for (std::size_t i = 0; i < argb.size(); ++i) {
            const auto* p = &s.rgba[i * 4];
            argb[i] = (Uint32(p[3]) << 24) | (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
        SDL_UpdateTexture(t, nullptr, argb.data(), s.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        owned.push_back(t);
        sprites[s.id] = t;
        return t;
    }
    // A text as SDL_ttf draws it, made once per text, size, style, colour and width.
    std::tuple<SDL_Texture*, int, int> TextTexture(const Engine::Text& txt, SDL_Color col, float scale, float width) {
        int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(txt.fontSize) * scale)));
        Uint32 rgb = (Uint32(col.r) << 16) | (Uint32(col.g) << 8) | col.b;
        auto key = std::make_tuple(txt.GetText(), size, txt.bold, rgb, static_cast<int>(width));
        if (auto it = texts.find(key); it != texts.end()) return it->second;
        TTF_Font* f = txt.bold ? bold : regular;
        TTF_SetFontSize(f, size);
        std::string plain = Engine::StripRichText(txt.GetText());
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, plain.c_str(), {col.r, col.g, col.b, 255}, static_cast<Uint32>(width));
        std::tuple<SDL_Texture*, int, int> made{nullptr, 0, 0};
        if (s) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
            owned.push_back(t);
            made = {t, s->w, s->h};
            SDL_FreeSurface(s);
        }
        texts[key] = made;
        return made;
    }
    // Every visible picture, box and text of the scene as it stands, in drawing order: one frame.
    void Capture(float scale) {
        using namespace Engine;
        std::vector<FloorItem> items;
        std::function<void(Node*, float)> walk = [&](Node* n, float alpha) {
            if (auto* g = n->GetComponent<CanvasGroup>(); g && g->Enabled()) alpha *= g->alpha;
            if (alpha <= 0.001f) return;
            Rect r = n->WorldRect();
            SDL_FRect dst{r.x * scale, (1024 - r.y - r.height) * scale, r.width * scale, r.height * scale};
            for (auto& c : n->Components()) {
                if (!c->Enabled()) continue;
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || g->color.a * g->alphaMultiplier * alpha <= 0.001f) continue;
                SDL_Color col{static_cast<Uint8>(g->color.r * 255), static_cast<Uint8>(g->color.g * 255),
                              static_cast<Uint8>(g->color.b * 255),
                              static_cast<Uint8>(g->color.a * g->alphaMultiplier * alpha * 255)};
                if (auto* img = dynamic_cast<Image*>(g)) {
                    if (r.width <= 0 || r.height <= 0) continue;
                    SDL_Texture* t = nullptr;
                    if (const auto& s = img->ActiveSprite(); s && s->width > 0) t = Upload(*s);
                    items.push_back({t, dst, col});
                } else if (auto* txt = dynamic_cast<Text*>(g); txt && !txt->GetText().empty()) {
                    auto [t, w, h] = TextTexture(*txt, col, scale, dst.w);
                    if (!t) continue;
                    items.push_back({t,
                                     {dst.x + (dst.w - static_cast<float>(w)) / 2, dst.y + (dst.h - static_cast<float>(h)) / 2,
                                      static_cast<float>(w), static_cast<float>(h)},
                                     {255, 255, 255, col.a}});
                }
            }
            for (auto& ch : n->Children())
                if (ch->ActiveSelf() && !ch->IsDestroyed()) walk(ch.get(), alpha);
        };
        for (Node* root : Scene::Current().RootsInDrawOrder())
            if (root->ActiveInHierarchy()) walk(root, 1);
        frames.push_back(std::move(items));
    }
    // The game's frame as it shows (read back from its window), to be blitted whole: a floor of
    // one opaque copy of the same picture.
    void CaptureBlit(SDL_Renderer* game) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(game, &w, &h);
        std::vector<Uint32> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_RenderReadPixels(game, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        owned.push_back(t);
        frames.push_back({{t, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {255, 255, 255, 255}}});
        clearFirst = false;
    }
    std::size_t MostItems() const {
        std::size_t n = 0;
        for (auto& f : frames) n = std::max(n, f.size());
        return n;
    }
    // The k-th captured frame (round and round).
    void Frame(int k) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        if (clearFirst) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        for (auto& it : frames[static_cast<std::size_t>(k) % frames.size()]) {
            if (it.texture) {
                SDL_SetTextureColorMod(it.texture, it.color.r, it.color.g, it.color.b);
                SDL_SetTextureAlphaMod(it.texture, it.color.a);
                SDL_RenderCopyF(renderer, it.texture, nullptr, &it.dst);
            } else {
                SDL_SetRenderDrawBlendMode(renderer, it.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, it.color.r, it.color.g, it.color.b, it.color.a);
                SDL_RenderFillRectF(renderer, &it.dst);
            }
        }
        SDL_RenderPresent(renderer);
    }
};

// ---------------------------------------------------------------- the game

// The real main scene in a window of its own, with a fresh save signed in as a guest and no
// content server.
struct MainSceneGame {
    Engine::Sdl::SdlPlatform platform;
    std::string data;

    MainSceneGame() = default;
    MainSceneGame(const MainSceneGame&) = delete;
    MainSceneGame& operator=(const MainSceneGame&) = delete;
    bool Start(const std::string& tag) {
        data = (std::filesystem::temp_directory_path() / ("gv-" + tag + "-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(data);
        Engine::FileSystem::SetPersistentDataPath(data);
        Engine::Resources::SetContentPath(std::string(Quillhaven::BuildSettings::SOURCE_DIR) + "/content");
        Engine::Sdl::PlatformOptions o;
        o.vsync = false;
        o.fontPath = FONT;
        o.boldFontPath = BOLD;
        if (!platform.Init(o)) return false;
        Quillhaven::Art::RegisterAll(Quillhaven::Art::ScaleFor(platform.Box().scale));  // as the game paints them
        auto& save = Quillhaven::Crossword::Save::SaveMgr::Instance();
        save.Load(false, nullptr);
        save.SetLoginType(Quillhaven::Crossword::Save::SaveMgr::LoginType::Guest);
        Quillhaven::BuildMainScene({"http://127.0.0.1:9"});
        return true;
    }
    ~MainSceneGame() {
        Scene::Reset();
        Quillhaven::Crossword::Save::SaveMgr::Instance().Unload();
        Engine::Resources::Clear();
        if (!data.empty()) std::filesystem::remove_all(data);
    }
    float Scale() { return platform.Box().scale; }
    bool ToTitle() {
        if (!StepUntil([] { return Current() == ScreenID::Title; }, 30)) return false;
        StepFrames(30);
        return true;
    }
    // The first stage's play screen, reached as a player reaches it.
    bool ToPlay(int settleFrames) {
        if (!ToTitle() || !Tap("Main/Screens/Title Screen/gameStartButton")) return false;
        if (!StepUntil([] { return Current() == ScreenID::StageSelect; }, 5)) return false;
        StepFrames(30);
        if (!Tap("Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0")) return false;
        if (!StepUntil([] { return Current() == ScreenID::Play; }, 5)) return false;
        StepFrames(settleFrames);
        Tap("Main/Screens/Play Screen/Guide/skipButton");  // the first-stage guide, on a new data folder
        return true;
    }
    // A frame as the game runs one.
    void Frame() {
        platform.PumpEvents();
        Scene::Current().Step(STEP, STEP);
        platform.RenderAndPresent();
    }
};

// ---------------------------------------------------------------- game against floor

struct PairFigures {
    double game = 0, floor = 0, ratio = 0, ratioMin = 0, ratioMax = 0, gameP95 = 0;
    int pairs = 0;
};

// pairs blocks of `block` game frames, each followed by `block` floor frames; the ratio of each
// pair's medians, and the median of those.
inline PairFigures RunPairs(int pairs, int block, const std::function<void()>& gameFrame,
                            const std::function<void()>& floorFrame) {
    std::vector<double> ratios, gameAll, floorAll;
    for (int pair = 0; pair < pairs; ++pair) {
        std::vector<double> g, fl;
        for (int i = 0; i < block; ++i) {
            auto t0 = Clock::now();
            gameFrame();
            g.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        for (int i = 0; i < block; ++i) {
            auto t0 = Clock::now();
            floorFrame();
            fl.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        ratios.push_back(Median(g) / Median(fl));
        gameAll.insert(gameAll.end(), g.begin(), g.end());
        floorAll.insert(floorAll.end(), fl.begin(), fl.end());
    }
    PairFigures f;
    f.pairs = pairs;
    f.game = Median(gameAll);
    f.gameP95 = Percentile(gameAll, 0.95);
    f.floor = Median(floorAll);
    f.ratio = Median(ratios);
    f.ratioMin = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    f.ratioMax = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    return f;
}

// What a frame benchmark reports of a screen against its floor.
struct ScreenFigures {
    PairFigures pairs;
    int images = 0, texts = 0;
    std::size_t items = 0;
    std::uint64_t texturesMade = 0, picturesMade = 0;
};

// The floor captures the game's next `captured` frames (one for a still screen), then both are
// warmed for `warm` frames. As blits: each frame's picture, copied whole.
inline void CaptureThenWarm(MainSceneGame& game, Floor& floor, int captured, int warm, const std::function<void()>& gameFrame,
                            bool asBlits = false) {
    for (int i = 0; i < captured; ++i) {
        gameFrame();
        if (asBlits)
            floor.CaptureBlit(game.platform.Renderer());
        else
            floor.Capture(game.Scale());
    }
    for (int i = 0; i < warm; ++i) {
        gameFrame();
        floor.Frame(i);
    }
}

// The interleaved pairs, once per benchmark iteration; what the renderer made while they ran is
// counted, and the benchmark's counters are set.
inline ScreenFigures MeasureAgainstFloor(benchmark::State& state, MainSceneGame& game, Floor& floor, int pairs, int block,
                                         const std::function<void()>& gameFrame) {
    auto& drawer = game.platform.Drawer();
    std::uint64_t textures = drawer.Texts().Renders(), pictures = drawer.Pictures().Made();
    ScreenFigures f;
    int floorFrame = 0;
    for (auto _ : state) f.pairs = RunPairs(pairs, block, gameFrame, [&] { floor.Frame(floorFrame++); });
    f.images = drawer.LastFrame().images;
    f.texts = drawer.LastFrame().texts;
    f.items = floor.MostItems();
    f.texturesMade = drawer.Texts().Renders() - textures;
    f.picturesMade = drawer.Pictures().Made() - pictures;
    state.counters["game_median_ms"] = f.pairs.game;
    state.counters["floor_median_ms"] = f.pairs.floor;
    state.counters["ratio_median"] = f.pairs.ratio;
    state.counters["images"] = f.images;
    state.counters["texts"] = f.texts;
    state.counters["textures_made_in_play"] = static_cast<double>(f.texturesMade + f.picturesMade);
    return f;
}

}  // namespace Gridverse::Bench

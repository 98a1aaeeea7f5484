// Frame time of the game's real screens against their floor, and what a label whose text changes
// every frame costs.
//
// Screens: the main scene is built and played to a screen (the play screen of the first stage,
// reached through the title and stage selection as a player does). The floor draws the same
// picture with plain SDL calls: every visible picture, box and text of that screen, captured once
// as a list of textures and rectangles (texts as SDL_ttf textures made beforehand), replayed
// each frame. Game and floor frames run in alternating blocks in one process, so both see the
// same machine; the figure is the median of the per-block-pair ratios.
// Software renderer, 576 x 1024, offscreen video driver. A game frame is update + render + present.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "BuildSettings.h"
#include "engine/FileSystem.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "platform/sdl/SdlPlatform.h"
#include "scene/Art.h"
#include "scene/MainScene.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;
using ScreenID = Quillhaven::GameScreens::ScreenID;

using namespace Gridverse::Bench;

namespace {

constexpr const char* FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* BOLD = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
constexpr int BLOCK = 20;  // frames per block
constexpr int PAIRS = 30;  // game/floor block pairs

// ---------------------------------------------------------------- the floor

// One thing the floor draws: a texture (or a plain box when null) into a rectangle.
struct Item {
    SDL_Texture* texture = nullptr;
    SDL_FRect dst{};
    SDL_Color color{255, 255, 255, 255};
};

struct Floor {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;
    std::vector<Item> items;
    std::vector<SDL_Texture*> owned;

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
    SDL_Texture* Upload(const Sprite& s) {
        std::vector<Uint32> argb(static_cast<std::size_t>(s.width * s.height));
        for (std::size_t i = 0; i < argb.size(); ++i) {
            const auto* p = &s.rgba[i * 4];
            argb[i] = (Uint32(p[3]) << 24) | (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
        SDL_UpdateTexture(t, nullptr, argb.data(), s.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        owned.push_back(t);
        return t;
    }
    // Every visible picture, box and text of the scene as it stands, in drawing order.
    void Capture(float scale) {
        std::vector<std::pair<std::uint64_t, SDL_Texture*>> sprites;
        std::function<void(Node*, float)> walk = [&](Node* n, float alpha) {
            if (auto* g = n->GetComponent<CanvasGroup>(); g && g->Enabled()) alpha *= g->alpha;
            if (alpha <= 0.001f) return;
            Rect r = n->WorldRect();
            SDL_FRect dst{r.x * scale, (1024 - r.y - r.height) * scale, r.width * scale, r.height * scale};
            for (auto& c : n->Components()) {
                if (!c->Enabled()) continue;
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || g->color.a * alpha <= 0.001f) continue;
                SDL_Color col{static_cast<Uint8>(g->color.r * 255), static_cast<Uint8>(g->color.g * 255),
                              static_cast<Uint8>(g->color.b * 255), static_cast<Uint8>(g->color.a * alpha * 255)};
                if (auto* img = dynamic_cast<Image*>(g)) {
                    if (r.width <= 0 || r.height <= 0) continue;
                    SDL_Texture* t = nullptr;
                    if (const auto& s = img->ActiveSprite(); s && s->width > 0) {
                        auto it = std::find_if(sprites.begin(), sprites.end(), [&](auto& e) { return e.first == s->id; });
                        t = it != sprites.end() ? it->second : sprites.emplace_back(s->id, Upload(*s)).second;
                    }
                    items.push_back({t, dst, col});
                } else if (auto* txt = dynamic_cast<Text*>(g); txt && !txt->GetText().empty()) {
                    TTF_Font* f = txt->bold ? bold : regular;
                    TTF_SetFontSize(f, std::max(1, static_cast<int>(std::lround(static_cast<float>(txt->fontSize) * scale))));
                    std::string plain = StripRichText(txt->GetText());
                    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, plain.c_str(), col, static_cast<Uint32>(dst.w));
                    if (!s) continue;
                    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
                    owned.push_back(t);
                    items.push_back(
                        {t,
                         {dst.x + (dst.w - static_cast<float>(s->w)) / 2, dst.y + (dst.h - static_cast<float>(s->h)) / 2,
                          static_cast<float>(s->w), static_cast<float>(s->h)},
                         {255, 255, 255, col.a}});
                    SDL_FreeSurface(s);
                }
            }
            for (auto& ch : n->Children())
                if (ch->ActiveSelf() && !ch->IsDestroyed()) walk(ch.get(), alpha);
        };
        for (Node* root : Scene::Current().RootsInDrawOrder())
            if (root->ActiveInHierarchy()) walk(root, 1);
    }
    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (auto& it : items) {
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

// ---------------------------------------------------------------- the game's screens

struct Game {
    Sdl::SdlPlatform platform;
    std::string data;
    bool Start() {
        data = (std::filesystem::temp_directory_path() / ("gv-frame-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(data);
        FileSystem::SetPersistentDataPath(data);
        Resources::SetContentPath(std::string(Quillhaven::BuildSettings::SOURCE_DIR) + "/content");
        Sdl::PlatformOptions o;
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
    ~Game() {
        Scene::Reset();
        Quillhaven::Crossword::Save::SaveMgr::Instance().Unload();
        Resources::Clear();
        std::filesystem::remove_all(data);
    }
    // The first stage's play screen, reached as a player reaches it.
    bool ToPlay() {
        if (!StepUntil([] { return Current() == ScreenID::Title; }, 30)) return false;
        StepFrames(30);
        if (!Tap("Main/Screens/Title Screen/gameStartButton")) return false;
        if (!StepUntil([] { return Current() == ScreenID::StageSelect; }, 5)) return false;
        StepFrames(30);
        if (!Tap("Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0")) return false;
        if (!StepUntil([] { return Current() == ScreenID::Play; }, 5)) return false;
        StepFrames(90);
        return true;
    }
    void Frame() {
        platform.PumpEvents();
        Scene::Current().Step(STEP, STEP);
        platform.RenderAndPresent();
    }
};

struct Figures {
    double game = 0, floor = 0, ratio = 0, ratioMin = 0, ratioMax = 0, gameP95 = 0;
    int images = 0, texts = 0, items = 0;
    std::uint64_t texturesMade = 0;
};
Figures playFigures;

void BM_PlayScreenAgainstFloor(benchmark::State& state) {
    Figures f;
    {
        Game game;
        if (!game.Start() || !game.ToPlay()) {
            state.SkipWithError("the play screen was not reached");
            return;
        }
        Floor floorProgram;
        if (!floorProgram.Open()) {
            state.SkipWithError("no floor window");
            return;
        }
        floorProgram.Capture(game.platform.Box().scale);
        for (int i = 0; i < 30; ++i) {  // warm both
            game.Frame();
            floorProgram.Frame();
        }
        std::uint64_t textures = game.platform.Drawer().Texts().Renders();
        std::vector<double> ratios, gameAll, floorAll;
        for (auto _ : state) {
            for (int pair = 0; pair < PAIRS; ++pair) {
                std::vector<double> g, fl;
                for (int i = 0; i < BLOCK; ++i) {
                    auto t0 = Clock::now();
                    game.Frame();
                    g.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                }
                for (int i = 0; i < BLOCK; ++i) {
                    auto t0 = Clock::now();
                    floorProgram.Frame();
                    fl.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                }
                ratios.push_back(Median(g) / Median(fl));
                gameAll.insert(gameAll.end(), g.begin(), g.end());
                floorAll.insert(floorAll.end(), fl.begin(), fl.end());
            }
        }
        f.game = Median(gameAll);
        f.gameP95 = Percentile(gameAll, 0.95);
        f.floor = Median(floorAll);
        f.ratio = Median(ratios);
        f.ratioMin = *std::min_element(ratios.begin(), ratios.end());
        f.ratioMax = *std::max_element(ratios.begin(), ratios.end());
        f.images = game.platform.Drawer().LastFrame().images;
        f.texts = game.platform.Drawer().LastFrame().texts;
        f.items = static_cast<int>(floorProgram.items.size());
        f.texturesMade = game.platform.Drawer().Texts().Renders() - textures;
    }
    playFigures = f;
    state.counters["game_median_ms"] = f.game;
    state.counters["floor_median_ms"] = f.floor;
    state.counters["ratio_median"] = f.ratio;
    state.counters["images"] = f.images;
    state.counters["texts"] = f.texts;
    state.counters["textures_made_in_play"] = static_cast<double>(f.texturesMade);
}
BENCHMARK(BM_PlayScreenAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- a label that changes every frame

// LABELS counters whose text changes every frame (as the coin count-up and the quiz clock do),
// drawn by the scene renderer in a window; the figures are the draw, and the draw and present, of
// one frame divided by the labels, through the glyph cache and through a texture per text, and
// the same labels standing still.
constexpr int LABELS = 50;
void LabelFrames(benchmark::State& state, bool glyphCache, bool changing) {
    SDL_Window* window = SDL_CreateWindow("labels", 0, 0, 576, 1024, 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0);
    {
        Sdl::FontLibrary fonts;
        fonts.Load(FONT, BOLD);
        TextMetrics::Set(std::make_shared<Sdl::SdlTextMetrics>(fonts));
        Sdl::SceneRenderer drawer(r, fonts);
        drawer.useGlyphCache = glyphCache;
        drawer.SetLetterbox(Sdl::Letterbox::Fit(576, 1024, 576, 1024));
        Node* canvas = Scene::Current().CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        std::vector<Text*> labels;
        for (int i = 0; i < LABELS; ++i) {
            Node* n = canvas->CreateChild("Counter " + std::to_string(i));
            n->sizeDelta = {160, 40};
            n->anchoredPosition = {-200.f + static_cast<float>(i % 3) * 200, -480.f + static_cast<float>(i / 3) * 58};
            auto* t = n->AddComponent<Text>();
            t->fontSize = 30;
            t->alignment = TextAnchor::MiddleCenter;
            t->color = Color::Hex(0x333333);
            t->SetText("1200");
            labels.push_back(t);
        }
        int count = 1200;
        double drawUs = 0;
        auto frame = [&] {
            ++count;
            if (changing)
                for (int i = 0; i < LABELS; ++i)
                    labels[static_cast<std::size_t>(i)]->SetText(std::to_string(count * 64 + i));  // never seen before
            auto t0 = Clock::now();
            drawer.Draw({});
            drawer.EndFrame();
            drawUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            SDL_RenderPresent(r);
        };
        Scene::Current().Step(STEP, STEP);
        for (int i = 0; i < 200; ++i) frame();  // every digit seen, caches in their steady state
        std::uint64_t textures = drawer.Texts().Renders();
        std::vector<double> us, drawn;
        for (auto _ : state) {
            auto t0 = Clock::now();
            frame();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / LABELS);
            drawn.push_back(drawUs / LABELS);
        }
        // Drawn: the renderer's own work (what a phone's CPU does; the pixels are the graphics
        // chip's). With present: the software renderer's pixels too.
        state.counters["us_per_label_drawn"] = Median(drawn);
        state.counters["us_per_label_with_present"] = Median(us);
        state.counters["textures_per_frame"] =
            static_cast<double>(drawer.Texts().Renders() - textures) / static_cast<double>(state.iterations());
        Scene::Reset();
        TextMetrics::Set(nullptr);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
}
void BM_LabelChangingGlyphCache(benchmark::State& s) { LabelFrames(s, true, true); }
void BM_LabelChangingTexturePerText(benchmark::State& s) { LabelFrames(s, false, true); }
void BM_LabelStaticGlyphCache(benchmark::State& s) { LabelFrames(s, true, false); }
void BM_LabelStaticTexturePerText(benchmark::State& s) { LabelFrames(s, false, false); }
BENCHMARK(BM_LabelChangingGlyphCache)->Iterations(2000);
BENCHMARK(BM_LabelChangingTexturePerText)->Iterations(2000);
BENCHMARK(BM_LabelStaticGlyphCache)->Iterations(2000);
BENCHMARK(BM_LabelStaticTexturePerText)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The window's own memory framebuffer: otherwise SDL presents through an OpenGL texture,
    // and llvmpipe's upload of the whole frame would be most of what is measured on both sides.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // Draw calls queue until present, as they do in the game when no driver is forced.
    setenv("SDL_RENDER_BATCHING", "1", 1);
    if (TTF_Init() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figures& f = playFigures;
    if (f.game > 0 && f.floor > 0)
        std::printf(
            "play screen: game median %.2f ms (p95 %.2f), floor median %.2f ms; ratio %.2fx (median of %d block pairs, "
            "%.2f-%.2f); %d images, %d texts (floor: %d items); textures made while playing: %llu\n",
            f.game, f.gameP95, f.floor, f.ratio, PAIRS, f.ratioMin, f.ratioMax, f.images, f.texts, f.items,
            static_cast<unsigned long long>(f.texturesMade));
    return 0;
}

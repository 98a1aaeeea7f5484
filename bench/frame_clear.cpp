// The busiest frame of the crossword stages against its floor: the clear screen's gauge filling
// and the reward coins flying to the top bar, over the play screen fading out.
//
// The main scene is played to the first stage and the stage cleared, as a player does. Then a
// cycle of CYCLE frames repeats: a play screen of that stage lies under the clear screen fading
// from 1 to 0, the gauge fills from 0.3 to 0.4 and 30 coins fly in six icons. The floor draws the
// same pictures with plain SDL calls: every visible picture, box and text of each frame of one
// cycle, captured as lists of textures and rectangles (texts as SDL_ttf textures made
// beforehand), replayed in the same order. Game and floor frames run in alternating blocks in one
// process; the figure is the median of the per-block-pair ratios. Software renderer, 576 x 1024,
// offscreen video driver; a game frame is update + render + present.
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
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "BenchSupport.h"
#include "BuildSettings.h"
#include "crossword/ClearScreen.h"
#include "crossword/GameController.h"
#include "engine/FileSystem.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TweenShortcuts.h"
#include "engine/Widgets.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "platform/sdl/SdlPlatform.h"
#include "scene/Art.h"
#include "scene/MainScene.h"
#include "shell/topbar/TopUIController.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;
using ScreenID = Quillhaven::GameScreens::ScreenID;

using namespace Gridverse::Bench;

namespace {

constexpr const char* FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* BOLD = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
constexpr int CYCLE = 72;  // 1.2 s: the last coin lands after 0.85 + 5 x 0.05 s
constexpr int BLOCK = 24;  // frames per block
constexpr int PAIRS = 30;  // game/floor block pairs

// ---------------------------------------------------------------- the floor

struct Item {
    SDL_Texture* texture = nullptr;  // a plain box when null
    SDL_FRect dst{};
    SDL_Color color{255, 255, 255, 255};
};

struct Floor {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;
    std::vector<std::vector<Item>> frames;
    std::vector<SDL_Texture*> owned;
    std::map<std::uint64_t, SDL_Texture*> sprites;
    std::map<std::tuple<std::string, int, bool, Uint32, int>, std::tuple<SDL_Texture*, int, int>> texts;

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
        if (auto it = sprites.find(s.id); it != sprites.end()) return it->second;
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
        sprites[s.id] = t;
        return t;
    }
    // A text as SDL_ttf draws it, made once per text, size, style, colour and width.
    std::tuple<SDL_Texture*, int, int> TextTexture(const Text& txt, SDL_Color col, float scale, float width) {
        int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(txt.fontSize) * scale)));
        Uint32 rgb = (Uint32(col.r) << 16) | (Uint32(col.g) << 8) | col.b;
        auto key = std::make_tuple(txt.GetText(), size, txt.bold, rgb, static_cast<int>(width));
        if (auto it = texts.find(key); it != texts.end()) return it->second;
        TTF_Font* f = txt.bold ? bold : regular;
        TTF_SetFontSize(f, size);
        std::string plain = StripRichText(txt.GetText());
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
    // Every visible picture, box and text of the scene as it stands, in drawing order.
    void Capture(float scale) {
        std::vector<Item> items;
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
    void Frame(int k) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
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

struct Game {
    Sdl::SdlPlatform platform;
    std::string data;
    Node* fading = nullptr;  // a play screen of the stage, under the clear screen
    CanvasGroup* fadingGroup = nullptr;
    Quillhaven::Crossword::UI::ClearUIController* clear = nullptr;
    int frame = 0;

    bool Start() {
        data = (std::filesystem::temp_directory_path() / ("gv-frame-clear-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(data);
        FileSystem::SetPersistentDataPath(data);
        Resources::SetContentPath(std::string(Quillhaven::BuildSettings::SOURCE_DIR) + "/content");
        Sdl::PlatformOptions o;
        o.vsync = false;
        o.fontPath = FONT;
        o.boldFontPath = BOLD;
        if (!platform.Init(o)) return false;
        Quillhaven::Art::RegisterAll(Quillhaven::Art::ScaleFor(platform.Box().scale));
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
    // The first stage played and cleared, as a player reaches the clear screen.
    bool ToClear() {
        if (!StepUntil([] { return Current() == ScreenID::Title; }, 30)) return false;
        StepFrames(30);
        if (!Tap("Main/Screens/Title Screen/gameStartButton")) return false;
        if (!StepUntil([] { return Current() == ScreenID::StageSelect; }, 5)) return false;
        StepFrames(30);
        if (!Tap("Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0")) return false;
        if (!StepUntil([] { return Current() == ScreenID::Play; }, 5)) return false;
        StepFrames(60);
        Node* play = Scene::Current().Find("Main/Screens/Play Screen");
        if (!play) return false;
        play->GetComponent<Quillhaven::Crossword::GameController>()->OnClear();
        if (!StepUntil([] { return Current() == ScreenID::Clear; }, 5)) return false;
        StepFrames(120);  // the first gauge and flight are over, the play screen is gone
        Node* screen = Scene::Current().Find("Main/Screens/Clear Screen");
        clear = screen ? screen->GetComponent<Quillhaven::Crossword::UI::ClearUIController>() : nullptr;
        // A play screen of the same stage lies under the clear screen, as it does while it fades.
        Node* holder = Scene::Current().Find("Main/Screens");
        fading = Resources::Instantiate("Prefabs/Play Screen", holder);
        if (!clear || !fading) return false;
        fading->SetAsFirstSibling();
        fading->SetActive(true);
        fadingGroup = fading->GetComponent<CanvasGroup>();
        StepFrames(2);
        return true;
    }
    // One frame of the cycle: it starts the gauge and the flight again on its first frame.
    void Frame() {
        int k = frame++ % CYCLE;
        if (k == 0) {
            clear->gaugeImage->SetFillAmount(0.3f);
            Tweens::DOFillAmount(clear->gaugeImage, 0.4f, 0.5f).SetLink(clear->gaugeImage->GetNode());
            Quillhaven::Crossword::UI::TopUIController::Instance()->PlayCoinFlyAnimation(clear->coinIconTf->Position(), 30, 5,
                                                                                         false);
        }
        fadingGroup->alpha = 1 - static_cast<float>(k) / CYCLE;
        platform.PumpEvents();
        Scene::Current().Step(STEP, STEP);
        platform.RenderAndPresent();
    }
};

struct Figures {
    double game = 0, floor = 0, ratio = 0, ratioMin = 0, ratioMax = 0, gameP95 = 0;
    int images = 0, texts = 0;
    std::size_t items = 0;
};
Figures clearFigures;

void BM_ClearScreenAgainstFloor(benchmark::State& state) {
    Figures f;
    {
        Game game;
        if (!game.Start() || !game.ToClear()) {
            state.SkipWithError("the clear screen was not reached");
            return;
        }
        Floor floorProgram;
        if (!floorProgram.Open()) {
            state.SkipWithError("no floor window");
            return;
        }
        // One cycle captured frame by frame, then both warmed.
        for (int i = 0; i < CYCLE; ++i) {
            game.Frame();
            floorProgram.Capture(game.platform.Box().scale);
        }
        std::size_t items = 0;
        for (auto& fr : floorProgram.frames) items = std::max(items, fr.size());
        for (int i = 0; i < CYCLE; ++i) {
            game.Frame();
            floorProgram.Frame(i);
        }
        std::vector<double> ratios, gameAll, floorAll;
        int floorFrame = 0;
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
                    floorProgram.Frame(floorFrame++);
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
        f.items = items;
    }
    clearFigures = f;
    state.counters["game_median_ms"] = f.game;
    state.counters["floor_median_ms"] = f.floor;
    state.counters["ratio_median"] = f.ratio;
    state.counters["images"] = f.images;
    state.counters["texts"] = f.texts;
}
BENCHMARK(BM_ClearScreenAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The window's own memory framebuffer (see frame_scene.cpp).
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_RENDER_BATCHING", "1", 1);
    if (TTF_Init() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figures& f = clearFigures;
    if (f.game > 0 && f.floor > 0)
        std::printf(
            "clear screen over the fading play screen: game median %.2f ms (p95 %.2f), floor median %.2f ms; ratio %.2fx "
            "(median of %d block pairs, %.2f-%.2f); %d images, %d texts (floor: up to %zu items)\n",
            f.game, f.gameP95, f.floor, f.ratio, PAIRS, f.ratioMin, f.ratioMax, f.images, f.texts, f.items);
    return 0;
}

// Frame time of the game's renderer against the floor: a bare SDL program drawing the same
// primitives. Software renderer, 576 x 1024, offscreen video driver. Each frame is update +
// render + present. Prints the median and p95 of both and their ratio at the end.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "crossword/BoardBuilder.h"
#include "crossword/BoardCell.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TweenShortcuts.h"
#include "engine/Widgets.h"
#include "platform/sdl/SdlPlatform.h"
#include "scene/Art.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* BOLD = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
constexpr int CELLS = 100, BUTTONS = 12, TEXTS = 40, TWEENS = 20;
const char* const SYLLABLES[] = {"가", "나", "다", "라", "마", "바", "사", "아", "자", "차", "카", "타", "파", "하"};

struct Figures {
    double median = 0, p95 = 0;
};
Figures game, floorFigures;

Figures Summarise(std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return {};
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

void Report(benchmark::State& state, std::vector<double>& ms, Figures& out) {
    out = Summarise(ms);
    state.counters["median_ms"] = out.median;
    state.counters["p95_ms"] = out.p95;
}

// The game's board (90 cells and the 12 letter buttons) plus ten more tiles, 40 texts with
// letters, and 20 tweens running forever.
void BuildScene() {
    Node* canvas = Scene::Current().CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    auto* bg = canvas->CreateChild("Background");
    bg->StretchToParent();
    bg->AddComponent<Image>()->color = Color::Hex(0xF4F1EA);
    auto w = Quillhaven::Crossword::BuildBoard(canvas);
    w.root->anchoredPosition = {0, -112};
    int texts = 0;
    for (int i = 0; i < 10; ++i) {
        Node* tile = canvas->CreateChild("Extra " + std::to_string(i));
        tile->sizeDelta = {48, 48};
        tile->anchoredPosition = {-243.f + static_cast<float>(i) * 54, 420};
        tile->AddComponent<Image>()->sprite = Resources::LoadSprite("cell_complete");
    }
    for (auto* cell : w.board->childBoardCells) {
        if (texts >= TEXTS - BUTTONS) break;
        cell->letterText->SetText(SYLLABLES[texts % 14]);
        ++texts;
    }
    for (int i = 0; i < BUTTONS; ++i)
        w.letterButtons->letterSelectionButtons[static_cast<std::size_t>(i)]->letterText->SetText(SYLLABLES[i]);
    for (int i = 0; i < TWEENS / 2; ++i) {
        Node* n = w.board->childBoardCells[static_cast<std::size_t>(i * 7)]->GetNode();
        Tweens::DOScale(n, 0.8f, 0.5f).SetLoops(-1, LoopType::Yoyo);
        auto* img = w.board->childBoardCells[static_cast<std::size_t>(i * 7 + 3)]->cellImage;
        Tweens::DOFade(img, 0.3f, 0.7f).SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_GameFrame(benchmark::State& state) {
    Scene::Reset();
    Resources::Clear();
    Sdl::SdlPlatform platform;
    Sdl::PlatformOptions o;
    o.vsync = false;
    o.fontPath = FONT;
    o.boldFontPath = BOLD;
    if (!platform.Init(o)) {
        state.SkipWithError("no window");
        return;
    }
    Quillhaven::Art::RegisterAll(Quillhaven::Art::ScaleFor(platform.Box().scale));  // as the game paints them
    BuildScene();
    for (int i = 0; i < 30; ++i) {  // warm the caches
        Scene::Current().Step(1.f / 60);
        platform.RenderAndPresent();
    }
    std::vector<double> ms, update;
    for (auto _ : state) {
        auto t0 = Clock::now();
        platform.PumpEvents();
        Scene::Current().Step(1.f / 60);
        auto t1 = Clock::now();
        platform.RenderAndPresent();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    Report(state, ms, game);
    state.counters["update_median_ms"] = Summarise(update).median;
    state.counters["texts_made"] = static_cast<double>(platform.Drawer().Texts().Renders());
    state.counters["images"] = platform.Drawer().LastFrame().images;
    state.counters["texts"] = platform.Drawer().LastFrame().texts;
    Scene::Reset();
}

// The floor: the same pictures for the tiles and buttons, as many cached text textures, the same
// 20 moving items, drawn straight with SDL.
void BM_FloorBareSdl(benchmark::State& state) {
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    SDL_Window* win = SDL_CreateWindow("floor", 0, 0, 576, 1024, 0);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    TTF_Font* font = TTF_OpenFont(BOLD, 30);
    // The game's own pictures, as painted for this window (one pixel per unit).
    auto upload = [r](const char* name) {
        auto pictures = Quillhaven::Art::PaintAll(0.5f);
        for (auto& [n, sprite] : pictures) {
            if (n != name) continue;
            std::vector<Uint32> argb(static_cast<std::size_t>(sprite->width * sprite->height));
            for (std::size_t i = 0; i < argb.size(); ++i) {
                const auto* p = &sprite->rgba[i * 4];
                argb[i] = (Uint32(p[3]) << 24) | (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
            }
            SDL_Texture* t =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
            SDL_UpdateTexture(t, nullptr, argb.data(), sprite->width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            return t;
        }
        return static_cast<SDL_Texture*>(nullptr);
    };
    SDL_Texture* tile = upload("cell_basic");
    SDL_Texture* button = upload("letter_button");
    std::vector<SDL_Texture*> texts;
    for (int i = 0; i < TEXTS; ++i) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, SYLLABLES[i % 14], {34, 34, 34, 255});
        texts.push_back(SDL_CreateTextureFromSurface(r, s));
        SDL_FreeSurface(s);
    }
    int frame = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        ++frame;
        float wobble = 0.8f + 0.2f * static_cast<float>(frame % 30) / 30.f;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 0xF4, 0xF1, 0xEA, 255);
        SDL_RenderFillRect(r, nullptr);
        for (int i = 0; i < CELLS; ++i) {
            float s = i < TWEENS / 2 ? wobble : 1.f;
            SDL_FRect d{18.f + static_cast<float>(i % 10) * 54, 341.f + static_cast<float>(i / 10) * 54, 54 * s, 54 * s};
            SDL_SetTextureAlphaMod(tile, i >= TWEENS / 2 && i < TWEENS ? static_cast<Uint8>(255 * wobble) : 255);
            SDL_RenderCopyF(r, tile, nullptr, &d);
        }
        for (int i = 0; i < BUTTONS; ++i) {
            SDL_FRect d{15.f + static_cast<float>(i) * 46, 868, 44, 56};
            SDL_RenderCopyF(r, button, nullptr, &d);
        }
        for (int i = 0; i < TEXTS; ++i) {
            int w = 0, h = 0;
            SDL_QueryTexture(texts[static_cast<std::size_t>(i)], nullptr, nullptr, &w, &h);
            SDL_FRect d{30.f + static_cast<float>(i % 10) * 54, 350.f + static_cast<float>(i / 10) * 54, static_cast<float>(w),
                        static_cast<float>(h)};
            SDL_RenderCopyF(r, texts[static_cast<std::size_t>(i)], nullptr, &d);
        }
        SDL_RenderPresent(r);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    Report(state, ms, floorFigures);
    for (auto* t : texts) SDL_DestroyTexture(t);
    SDL_DestroyTexture(tile);
    SDL_DestroyTexture(button);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
}

BENCHMARK(BM_GameFrame)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorBareSdl)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The window's own memory framebuffer: otherwise SDL presents through an OpenGL texture,
    // and llvmpipe's upload of the whole frame would be most of what is measured on both sides.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (game.median > 0 && floorFigures.median > 0)
        std::printf(
            "frame: game median %.2f ms, p95 %.2f ms; floor median %.2f ms, p95 %.2f ms; ratio %.2fx (median), %.2fx (p95)\n",
            game.median, game.p95, floorFigures.median, floorFigures.p95, game.median / floorFigures.median,
            game.p95 / floorFigures.p95);
    return 0;
}

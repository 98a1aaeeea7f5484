// Paints the web app's icons with the game's own art code, at build time (run by node):
//   node gv_web_icons.js OUTDIR
// A crossword corner of white and filled cells on the brand colour; the maskable one keeps the
// cells inside the safe circle and fills the whole square.
#include <cstdio>
#include <string>

#include "platform/sdl/PngFile.h"
#include "scene/ArtCanvas.h"
#include "scene/Kit.h"

using namespace Quillhaven;
using Art::ArtCanvas;

namespace {

// A 4 x 4 board corner: 1 a letter cell, 0 a blocked one.
constexpr int CELLS[4][4] = {{1, 1, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 0}, {0, 1, 0, 1}};

bool Paint(const std::string& path, int size, bool maskable) {
    const float D = 512;  // design grid
    ArtCanvas c(static_cast<int>(D), static_cast<int>(D), static_cast<float>(size) / D);
    const auto& light = Kit::LIGHT;
    Engine::Color back = light.Of(Kit::Role::Primary), cell = light.Of(Kit::Role::Surface),
                  shade = light.Of(Kit::Role::PrimarySoft), star = light.Of(Kit::Role::Accent);
    if (maskable)
        c.Fill([&](float x, float y) { return Art::Box(x, y, D / 2, D / 2, D / 2, D / 2, 0); }, back);
    else
        c.Fill([&](float x, float y) { return Art::Box(x, y, D / 2, D / 2, D / 2 - 16, D / 2 - 16, 96); }, back);
    // The maskable icon's safe zone is the middle 80 %: its board is smaller.
    float board = maskable ? 250 : 320, step = board / 4, gap = step * 0.12f, x0 = (D - board) / 2, y0 = (D - board) / 2;
    for (int r = 0; r < 4; ++r)
        for (int q = 0; q < 4; ++q) {
            float cx = x0 + step * (static_cast<float>(q) + 0.5f), cy = y0 + step * (static_cast<float>(r) + 0.5f);
            float half = (step - gap) / 2;
            c.Fill([&](float x, float y) { return Art::Box(x, y, cx, cy, half, half, step * 0.14f); }, CELLS[r][q] ? cell : shade,
                   1.2f);
        }
    // The star of a solved stage on the first cell.
    auto points = Art::StarPoints(x0 + step / 2, y0 + step / 2, step * 0.3f, step * 0.13f, 5);
    c.Fill([&](float x, float y) { return Art::Polygon(x, y, points); }, star, 1.2f);
    auto sprite = c.ToSprite("icon", 1);
    return Engine::Sdl::WritePngFile(path, sprite->rgba.data(), sprite->width, sprite->height, sprite->width * 4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gv_web_icons OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = Paint(dir + "/icon-192.png", 192, false) && Paint(dir + "/icon-512.png", 512, false) &&
              Paint(dir + "/icon-maskable-512.png", 512, true);
    return ok ? 0 : 1;
}

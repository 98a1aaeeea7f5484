#pragma once
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Quillhaven::Art {

// A small anti-aliased painter for the game's pictures. Shapes are signed distance functions
// (negative inside, in pixels); each is painted over what is there, inside its bounds only.
class ArtCanvas {
public:
    // A picture designed on a designWidth x designHeight grid and painted at scale times that
    // (shapes are always given in design coordinates). The scale defaults to the one set for
    // the painting thread.
    ArtCanvas(int designWidth, int designHeight, float scale = ThreadScale());
    int Width() const { return width; }
    int Height() const { return height; }
    float Scale() const { return scale; }
    static float& ThreadScale() {
        static thread_local float s = 1;
        return s;
    }

    // Paints a shape (distance in design pixels, negative inside) with a colour or a paint
    // function of the point; feather widens the edge (soft shadows, glows). Only pixels inside
    // bounds (design coordinates) are visited when it is given.
    template <class Shape, class Paint>
    void Fill(const Shape& shape, const Paint& paint, float feather = 1, Engine::Rect bounds = {0, 0, 0, 0});
    // The picture (straight alpha, transparent pixels keep a nearby colour so filtering stays
    // clean); designPixelsPerUnit is the design grid's density.
    Engine::SpritePtr ToSprite(const std::string& name, float designPixelsPerUnit, float border = 0) const;

private:
    void Blend(int x, int y, Engine::Color c, float cover);
    int width, height;
    float scale;
    std::vector<float> px;  // premultiplied RGBA
};

inline void ArtCanvas::Blend(int x, int y, Engine::Color c, float cover) {
    float a = c.a * cover;
    float* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

template <class Shape, class Paint>
void ArtCanvas::Fill(const Shape& shape, const Paint& paint, float feather, Engine::Rect b) {
    int x0 = 0, y0 = 0, x1 = width, y1 = height;
    if (b.width > 0 && b.height > 0) {
        x0 = std::max(0, static_cast<int>((b.x - feather - 2) * scale));
        y0 = std::max(0, static_cast<int>((b.y - feather - 2) * scale));
        x1 = std::min(width, static_cast<int>((b.x + b.width + feather + 2) * scale) + 1);
        y1 = std::min(height, static_cast<int>((b.y + b.height + feather + 2) * scale) + 1);
    }
    // Edges stay at least half a real pixel soft at any scale.
    if (feather < 0.5f / scale) feather = 0.5f / scale;
    const float inv = 1.f / scale;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float fx = (static_cast<float>(x) + 0.5f) * inv, fy = (static_cast<float>(y) + 0.5f) * inv;
            float cover = 0.5f - shape(fx, fy) / feather;
            if (cover <= 0) continue;
            if (cover > 1) cover = 1;
            if constexpr (std::is_same_v<Paint, Engine::Color>)
                Blend(x, y, paint, cover);
            else
                Blend(x, y, paint(fx, fy), cover);
        }
}

// Distance functions, y down like the pixels.
float Circle(float x, float y, float cx, float cy, float r);
float Box(float x, float y, float cx, float cy, float hw, float hh, float radius);
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
// A closed polygon of points (x0, y0, x1, y1, ...).
float Polygon(float x, float y, const std::vector<Engine::Vector2>& points);
std::vector<Engine::Vector2> StarPoints(float cx, float cy, float outer, float inner, int tips, float rotation = 0);
std::vector<Engine::Vector2> RegularPolygon(float cx, float cy, float r, int sides, float rotation = 0);
// A vertical gradient from top to bottom between two y values.
Engine::Color Vertical(Engine::Color top, Engine::Color bottom, float y, float y0, float y1);

}  // namespace Quillhaven::Art

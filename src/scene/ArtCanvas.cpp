/*
 * Turns shapes into pictures in two halves. The distance functions (circle, box, segment, polygon)
 * say how far a design point lies from an edge, and ArtCanvas::Fill turns that into coverage and
 * blends it into the float buffer px. ToSprite then reads the finished buffer once, undoes the
 * premultiplied alpha and rounds to bytes. StarPoints and RegularPolygon make point lists for
 * Polygon, and Vertical gives colours for a paint function.
 */
#include "scene/ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace Quillhaven::Art {

using Engine::Color;
using Engine::Vector2;

// Each side is rounded and kept at 1 pixel or more, so a 5-unit side at scale 0.5 becomes 3
// pixels. px is sized from width and height, which must stay declared before it in the class.
ArtCanvas::ArtCanvas(int w, int h, float s)
    : width(std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * s)))),
      height(std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * s)))),
      scale(s),
      px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.f) {}

Engine::SpritePtr ArtCanvas::ToSprite(const std::string& name, float designPixelsPerUnit, float border) const {
    float pixelsPerUnit = designPixelsPerUnit * scale;
    auto s = std::make_shared<Engine::Sprite>();
    s->name = name;
    s->width = width;
    s->height = height;
    s->pixelsPerUnit = pixelsPerUnit;
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = border * scale;
    s->rgba.resize(px.size());
    // The average colour of the painted pixels goes under the transparent ones.
    double sr = 0, sg = 0, sb = 0, sa = 0;
    // The sums are of premultiplied colour, so dividing by the alpha sum weights each pixel by its
    // opacity. A canvas with nothing painted falls back to white.
    for (std::size_t i = 0; i < px.size(); i += 4) {
        sr += px[i];
        sg += px[i + 1];
        sb += px[i + 2];
        sa += px[i + 3];
    }
    float mr = sa > 0 ? static_cast<float>(sr / sa) : 1, mg = sa > 0 ? static_cast<float>(sg / sa) : 1,
          mb = sa > 0 ? static_cast<float>(sb / sa) : 1;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (std::size_t i = 0; i < px.size(); i += 4) {
        float a = px[i + 3];
        // Dividing by an alpha near zero would blow up rounding noise, so such pixels take the
        // average colour instead.
        if (a > 0.002f) {
            s->rgba[i] = byte(px[i] / a);
            s->rgba[i + 1] = byte(px[i + 1] / a);
            s->rgba[i + 2] = byte(px[i + 2] / a);
        } else {
            s->rgba[i] = byte(mr);
            s->rgba[i + 1] = byte(mg);
            s->rgba[i + 2] = byte(mb);
        }
        s->rgba[i + 3] = byte(a);
    }
    return s;
}

namespace {
// std::hypot guards against overflow the painter never meets, at many times the cost.
inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

float Circle(float x, float y, float cx, float cy, float r) { return Length(x - cx, y - cy) - r; }

// For hw 10, hh 5, radius 2 and a point 13 right of the centre, qx is 5 and qy is -3, which gives
// 5 + 0 - 2 = 3 pixels outside.
float Box(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    float outside = Length(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    float len = bax * bax + bay * bay;
    // h is the nearest point along the segment, clamped to its ends, which rounds the caps. Equal
    // ends give h = 0, a plain circle.
    float h = len > 0 ? std::clamp((pax * bax + pay * bay) / len, 0.f, 1.f) : 0;
    return Length(pax - bax * h, pay - bay * h) - halfWidth;
}

float Polygon(float x, float y, const std::vector<Vector2>& v) {
    std::size_t n = v.size();
    // Too few points give a huge distance, so Fill covers nothing.
    if (n < 3) return 1e9f;
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float sign = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
        // Each edge that crosses the point's row on one side of it flips the sign; an odd number
        // of flips means inside, in either winding order.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

std::vector<Vector2> StarPoints(float cx, float cy, float outer, float inner, int tips, float rotation) {
    std::vector<Vector2> p;
    for (int i = 0; i < tips * 2; ++i) {
        // With y down, -PI/2 puts the first tip straight up; 5 tips give 10 points 36 degrees
        // apart.
        float a = rotation - Engine::Mathf::PI / 2 + static_cast<float>(i) * Engine::Mathf::PI / static_cast<float>(tips);
        float r = i % 2 == 0 ? outer : inner;
        p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
}

std::vector<Vector2> RegularPolygon(float cx, float cy, float r, int sides, float rotation) {
    std::vector<Vector2> p;
    for (int i = 0; i < sides; ++i) {
        float a = rotation - Engine::Mathf::PI / 2 + static_cast<float>(i) * 2 * Engine::Mathf::PI / static_cast<float>(sides);
        p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
}

Color Vertical(Color top, Color bottom, float y, float y0, float y1) {
    float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.f, 1.f) : 0;
    return Color::Lerp(top, bottom, t);
}

}  // namespace Quillhaven::Art

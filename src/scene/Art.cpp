/*
 * Paints the game's pictures from distance functions and delivers them as named sprites. A painter
 * lays shapes over each other on an ArtCanvas, where a negative distance means inside, and appends
 * the finished sprites to an Out list. PaintAll runs the painters as jobs on up to four threads,
 * each job filling its own list, and joins the lists in job order. PaintOrRead puts a picture file
 * in front of that work, while RegisterAll paints and hands the sprites to Engine::Resources.
 * BadgeSprites reads the badges back from there, so they must be registered first.
 */
#include "scene/Art.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "ArtVersion.h"
#include "engine/PictureFile.h"
#include "engine/Resources.h"
#include "engine/Threads.h"
#include "scene/ArtCanvas.h"
#include "scene/BoardBuilder.h"
#include "scene/ShellArt.h"

namespace Quillhaven::Art {

using Engine::Color;
using Engine::Vector2;
using Names = Crossword::BoardSpriteNames;

namespace {

// Pictures are designed at twice their size in reference units; they are painted at the
// density the window needs (see PaintAll).
constexpr float PPU = 2;

constexpr Color TEAL = Color::Hex(0x20B39F);
constexpr Color CORAL = Color::Hex(0xF2545B);
constexpr Color GOLD = Color::Hex(0xFFC233);
constexpr Color GOLD_DEEP = Color::Hex(0xE89B0C);
constexpr Color VIOLET = Color::Hex(0x7B61FF);

// The face runs from face at the top to faceLow at the bottom, edge colours the lip below it, and
// rim is the thin line around the face.
struct TilePalette {
    Color face, faceLow, edge, rim;
};

// Scales the three colour channels and leaves alpha alone, so a translucent colour stays as
// translucent as it was.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color Lighten(Color c, float t) { return Color::Lerp(c, Color::White(), t); }

using Out = std::vector<std::pair<std::string, Engine::SpritePtr>>;
// The name serves both as the list key and as the sprite's own name. PPU of 2 makes a 128 wide
// design 64 reference units wide.
void Register(Out& out, const std::string& name, const ArtCanvas& canvas) { out.emplace_back(name, canvas.ToSprite(name, PPU)); }

// A raised rounded tile: a soft shadow, a darker lip at the bottom and the face on top.
ArtCanvas Tile(int w, int h, float radius, float lip, const TilePalette& p, bool shadow) {
    ArtCanvas c(w, h);
    float cx = static_cast<float>(w) / 2, hw = static_cast<float>(w) / 2 - 4;
    // The margins leave room for the shadow. A letter button 112 high with a lip of 7 has its body
    // from 3 to 107 and its face from 3 to 100, so seven rows of edge colour show below the face.
    float top = 3, bottom = static_cast<float>(h) - 5;
    float faceBottom = bottom - lip;
    if (shadow) {
        // The shadow is the body's box moved down by 2.5, with a soft edge of 5 instead of the 1.2
        // used for crisp shapes.
        c.Fill([&](float x, float y) { return Box(x, y, cx, (top + bottom) / 2 + 2.5f, hw, (bottom - top) / 2, radius); },
               Color(0.1f, 0.1f, 0.2f, 0.22f), 5);
    }
    // The edge colour fills the whole body and the face then covers all but the lip, so these two
    // fills cannot change places.
    c.Fill([&](float x, float y) { return Box(x, y, cx, (top + bottom) / 2, hw, (bottom - top) / 2, radius); }, p.edge, 1.2f);
    c.Fill([&](float x, float y) { return Box(x, y, cx, (top + faceBottom) / 2, hw, (faceBottom - top) / 2, radius); },
           [&](float, float y) { return Vertical(p.face, p.faceLow, y, top, faceBottom); }, 1.2f);
    // A thin rim keeps tiles apart on a light background.
    c.Fill(
        [&](float x, float y) {
            float d = Box(x, y, cx, (top + faceBottom) / 2, hw, (faceBottom - top) / 2, radius);
            // Negative while d lies between -2 and 0, which gives a line two units wide that stays
            // just inside the face.
            return std::fabs(d + 1.f) - 1.f;
        },
        p.rim, 1.2f);
    return c;
}

// part 0: the light cells and the cursor, 1: the dark cells, 2: the letter buttons.
void BoardPictures(Out& out, int part) {
    // One entry holds both looks of a picture; the dark one is registered under the same name plus
    // DARK_SUFFIX.
    struct Entry {
        const char* name;
        TilePalette light, dark;
    };
    const Entry cells[] = {
        {Names::CELL_BASIC,
         {Color::Hex(0xFFFFFF), Color::Hex(0xF7F3EC), Color::Hex(0xE2D8C6), Color::Hex(0xE9E1D3)},
         {Color::Hex(0xD3D9E4), Color::Hex(0xC5CCD9), Color::Hex(0x8F99AB), Color::Hex(0xB3BBC9)}},
        {Names::CELL_COMPLETE,
         {Color::Hex(0xC9F0DE), Color::Hex(0xB4E6CF), Color::Hex(0x86CBAE), Color::Hex(0xA7DCC4)},
         {Color::Hex(0x9AD6BE), Color::Hex(0x88C9AF), Color::Hex(0x5A9C83), Color::Hex(0x78B69D)}},
        {Names::CELL_HIGHLIGHT,
         {Color::Hex(0xFFF0BF), Color::Hex(0xFFE6A0), Color::Hex(0xEDC86A), Color::Hex(0xF5D98C)},
         {Color::Hex(0xEBD38A), Color::Hex(0xE0C574), Color::Hex(0xB39440), Color::Hex(0xCDB062)}},
        {Names::CELL_SELECTED,
         {Color::Hex(0xFFCF6E), Color::Hex(0xFFBE4D), Color::Hex(0xE0962A), Color::Hex(0xF0AE45)},
         {Color::Hex(0xF2B04E), Color::Hex(0xE89F38), Color::Hex(0xB87418), Color::Hex(0xD48E2C)}},
    };
    // Each part registers its own pictures and no others. As PaintAll runs all three parts, a
    // picture taken up by two of them would appear twice in the list.
    for (auto& e : cells) {
        if (part == 0) Register(out, e.name, Tile(108, 108, 16, 5, e.light, false));
        if (part == 1) Register(out, std::string(e.name) + Names::DARK_SUFFIX, Tile(108, 108, 16, 5, e.dark, false));
    }
    const Entry buttons[] = {
        {Names::LETTER_BUTTON,
         {Color::Hex(0xFFFFFF), Color::Hex(0xF6F1E8), Color::Hex(0xD9CDB8), Color::Hex(0xE6DDCD)},
         {Color::Hex(0xDCE1EA), Color::Hex(0xCDD3DF), Color::Hex(0x8C96A8), Color::Hex(0xB8C0CD)}},
        {Names::LETTER_BUTTON_SELECTED,
         {Color::Hex(0xE4DFD6), Color::Hex(0xDAD4CA), Color::Hex(0xC2B9AA), Color::Hex(0xD2CABD)},
         {Color::Hex(0xA9B1BF), Color::Hex(0x9DA6B5), Color::Hex(0x737D8F), Color::Hex(0x8E97A7)}},
    };
    for (auto& e : buttons) {
        if (part != 2) break;
        Register(out, e.name, Tile(88, 112, 16, 7, e.light, true));
        Register(out, std::string(e.name) + Names::DARK_SUFFIX, Tile(88, 112, 16, 7, e.dark, true));
    }
    if (part != 0) return;
    // The cursor: a warm glow ring that sits over the cell taking the next letter.
    ArtCanvas cursor(108, 108);
    // Taking the absolute distance and subtracting 3.5 turns the filled box into a band seven
    // units wide, centred on its outline. The second fill lays a softer, fainter band just inside
    // it.
    cursor.Fill([](float x, float y) { return std::fabs(Box(x, y, 54, 54, 48, 48, 16)) - 3.5f; },
                Color::Hex(0xFF8A3D).WithAlpha(0.9f), 1.2f);
    cursor.Fill([](float x, float y) { return std::fabs(Box(x, y, 54, 54, 44, 44, 13)) - 3.f; },
                Color::Hex(0xFFB067).WithAlpha(0.35f), 4);
    Register(out, Names::CELL_CURSOR, cursor);
}

void Marks(Out& out) {
    ArtCanvas o(128, 128);
    // The shadow is the same ring four units lower, painted first. The radius of 44 with 12 to
    // either side makes a band from 32 to 56.
    o.Fill([](float x, float y) { return std::fabs(Circle(x, y, 64, 66, 44)) - 12; }, Color(0, 0, 0, 0.12f), 4);
    o.Fill([](float x, float y) { return std::fabs(Circle(x, y, 64, 62, 44)) - 12; }, TEAL, 1.2f);
    Register(out, ArtNames::MARK_O, o);

    ArtCanvas x(128, 128);
    // The offset dy moves the whole cross down, so the shadow and the mark share one shape.
    auto cross = [](float px, float py, float dy) {
        // The minimum of two distances is the union of both strokes. Filling them one by one would
        // darken the translucent shadow where they cross.
        return std::min(Segment(px, py, 30, 30 + dy, 98, 98 + dy, 11), Segment(px, py, 98, 30 + dy, 30, 98 + dy, 11));
    };
    x.Fill([&](float px, float py) { return cross(px, py, 4); }, Color(0, 0, 0, 0.12f), 4);
    x.Fill([&](float px, float py) { return cross(px, py, 0); }, CORAL, 1.2f);
    Register(out, ArtNames::MARK_X, x);
}

void Coin(Out& out) {
    ArtCanvas c(128, 128);
    // The deep gold disc sits six units lower than the face, so it shows as a crescent below it
    // and gives the coin its thickness.
    c.Fill([](float x, float y) { return Circle(x, y, 64, 68, 56); }, GOLD_DEEP, 1.2f);
    c.Fill([](float x, float y) { return Circle(x, y, 64, 62, 56); },
           [](float, float y) { return Vertical(Color::Hex(0xFFD45C), GOLD, y, 8, 118); }, 1.2f);
    c.Fill([](float x, float y) { return std::fabs(Circle(x, y, 64, 62, 42)) - 3; }, GOLD_DEEP.WithAlpha(0.8f), 1.2f);
    auto star = StarPoints(64, 64, 26, 11, 5);
    // The last argument bounds the painted area: 36 to 92 on both axes, around a star that reaches
    // from 38 to 90. A larger star needs a larger rectangle.
    c.Fill([&](float x, float y) { return Polygon(x, y, star); }, Color::Hex(0xFFF1C4), 1.2f, {36, 36, 56, 56});
    c.Fill([](float x, float y) { return Segment(x, y, 36, 34, 52, 24, 5); }, Color(1, 1, 1, 0.55f), 1.5f);
    Register(out, ArtNames::COIN, c);
}

void Ring(Out& out) {
    ArtCanvas c(128, 128);
    // The band runs from radius 44 to 60, leaving four units free at the canvas edge.
    c.Fill([](float x, float y) { return std::fabs(Circle(x, y, 64, 64, 52)) - 8; }, Color::White(), 1.2f);
    Register(out, ArtNames::PROGRESS_RING, c);
}

void Stars(Out& out) {
    auto paintStar = [](Color fill, Color edge, bool shine) {
        ArtCanvas c(128, 128);
        auto outer = StarPoints(64, 68, 58, 25, 5);
        auto inner = StarPoints(64, 68, 46, 20, 5);
        // Subtracting 4 from the distance pushes the outline outwards by that much and rounds the
        // points of the star. The inner star does the same with 2, so the edge colour remains as a
        // border.
        c.Fill([&](float x, float y) { return Polygon(x, y, outer) - 4; }, edge, 1.2f, {0, 4, 128, 124});
        c.Fill([&](float x, float y) { return Polygon(x, y, inner) - 2; }, fill, 1.2f, {14, 18, 100, 100});
        if (shine) c.Fill([](float x, float y) { return Segment(x, y, 48, 54, 58, 40, 4); }, Color(1, 1, 1, 0.6f), 1.5f);
        return c;
    };
    Register(out, ArtNames::STAR, paintStar(GOLD, GOLD_DEEP, true));
    Register(out, ArtNames::STAR_EMPTY, paintStar(Color::Hex(0xE4DED2), Color::Hex(0xC9C1B2), false));
}

void Arrows(Out& out) {
    auto chevron = [](bool left) {
        ArtCanvas c(128, 128);
        // The two directions mirror each other about x = 64: tip 42 becomes 86 and tail 80 becomes
        // 48.
        float tip = left ? 42 : 86, tail = left ? 80 : 48;
        c.Fill([&](float x,
                   float y) { return std::min(Segment(x, y, tail, 28, tip, 64, 10), Segment(x, y, tip, 64, tail, 100, 10)); },
               Color::White(), 1.2f);
        return c;
    };
    // White: the buttons tint them with their ink, dark on light and light on dark.
    Register(out, ArtNames::ARROW_LEFT, chevron(true));
    Register(out, ArtNames::ARROW_RIGHT, chevron(false));
}

void ZoomIcons(Out& out) {
    auto glass = [](bool plus) {
        ArtCanvas c(128, 128);
        // White strokes round a clear lens, tinted by the button like the arrows.
        c.Fill([](float x, float y) { return Segment(x, y, 78, 78, 108, 108, 11); }, Color::White(), 1.2f);
        // The ring covers radii 29 to 43. The handle starts about 34 units from the lens centre,
        // inside that band, so the two join without a gap.
        c.Fill([](float x, float y) { return std::fabs(Circle(x, y, 54, 54, 36)) - 7; }, Color::White(), 1.2f);
        c.Fill(
            [&](float x, float y) {
                float d = Segment(x, y, 38, 54, 70, 54, 6);
                // The level bar alone is the minus sign; the union with an upright bar makes it a
                // plus.
                if (plus) d = std::min(d, Segment(x, y, 54, 38, 54, 70, 6));
                return d;
            },
            Color::White(), 1.2f);
        return c;
    };
    Register(out, ArtNames::ZOOM_IN, glass(true));
    Register(out, ArtNames::ZOOM_OUT, glass(false));
}

// A question mark from strokes: a hook of short segments, a stem and a dot.
float QuestionGlyph(float x, float y, float cx, float cy, float s) {
    // Starts far away so that the first stroke replaces it; every later part can only bring the
    // distance down.
    float d = 1e9f;
    constexpr float PI = Engine::Mathf::PI;
    Vector2 prev{};
    for (int i = 0; i <= 16; ++i) {
        // The angle runs from 189 to 432 degrees. As y grows downwards, 270 degrees is the top of
        // the hook, and the end at 432 (that is, 72) lies at the lower right.
        float a = PI * (1.05f + 1.35f * static_cast<float>(i) / 16.f);  // from the left, over the top, down the right
        Vector2 p{cx + std::cos(a) * 20 * s, cy - 18 * s + std::sin(a) * 20 * s};
        // Seventeen points make sixteen segments; the first point just sets the start.
        if (i > 0) d = std::min(d, Segment(x, y, prev.x, prev.y, p.x, p.y, 7 * s));
        prev = p;
    }
    // After the loop prev holds the end of the hook, so this stroke ties it to the stem. Moving it
    // before the loop would draw from the wrong point.
    d = std::min(d, Segment(x, y, prev.x, prev.y, cx, cy + 6 * s, 7 * s));
    d = std::min(d, Segment(x, y, cx, cy + 6 * s, cx, cy + 12 * s, 7 * s));
    d = std::min(d, Circle(x, y, cx, cy + 32 * s, 8 * s));
    return d;
}

void Question(Out& out) {
    ArtCanvas c(128, 128);
    c.Fill([](float x, float y) { return Circle(x, y, 64, 68, 56); }, Shade(VIOLET, 0.75f), 1.2f);
    c.Fill([](float x, float y) { return Circle(x, y, 64, 62, 56); },
           [](float, float y) { return Vertical(Lighten(VIOLET, 0.2f), VIOLET, y, 6, 118); }, 1.2f);
    c.Fill([](float x, float y) { return QuestionGlyph(x, y, 64, 62, 1.1f); }, Color::White(), 1.2f, {30, 14, 68, 96});
    Register(out, ArtNames::QUESTION, c);
}

// A padlock (a stage not open yet) and a tick (a passed level, a solved word): white glyphs.
void StateIcons(Out& out) {
    ArtCanvas lock(128, 128);
    // The maximum intersects the ring with the half plane above y = 66, which leaves an arch. The
    // body painted next begins at y = 54 and hides the cut ends.
    lock.Fill([](float x, float y) { return std::max(std::fabs(Circle(x, y, 64, 50, 24)) - 8, y - 66); }, Color::White(), 1.2f);
    lock.Fill([](float x, float y) { return Box(x, y, 64, 84, 38, 30, 10); }, Color::White(), 1.2f);
    Register(out, ArtNames::LOCK, lock);

    ArtCanvas check(128, 128);
    // Both strokes meet at (54, 92), which forms the corner of the tick.
    check.Fill([](float x, float y) { return std::min(Segment(x, y, 28, 66, 54, 92, 12), Segment(x, y, 54, 92, 102, 38, 12)); },
               Color::White(), 1.2f);
    Register(out, ArtNames::CHECK, check);

    // The take-back key: a tag pointing left with a cross in it, white like the arrows.
    ArtCanvas back(128, 128);
    std::vector<Vector2> tag{{16, 64}, {46, 30}, {112, 30}, {112, 98}, {46, 98}};
    // The absolute distance keeps only a band of five units to either side of the outline, so the
    // tag stays hollow and the cross can be seen inside it.
    back.Fill([&](float x, float y) { return std::fabs(Polygon(x, y, tag)) - 5; }, Color::White(), 1.2f);
    back.Fill([](float x, float y) { return std::min(Segment(x, y, 62, 48, 94, 80, 6), Segment(x, y, 94, 48, 62, 80, 6)); },
              Color::White(), 1.2f);
    Register(out, ArtNames::BACKSPACE, back);
}

// ---------------------------------------------------------------- badges

struct BadgeStyle {
    Color body, bodyLight, rim, ribbon;
    int shape;  // 0 circle, 1 hexagon, 2 shield, 3 diamond, 4 burst, 5 crown
    int stars;
};

// The outline of a badge body at a size, made once and asked for distances per pixel.
class BadgeShape {
public:
    // The polygon kinds store their corner points and a rounding amount. Kind 0, like any number
    // without a case, leaves the list empty, which the call operator takes to mean a circle.
    BadgeShape(int kind, float radius) : shape(kind), r(radius) {
        constexpr float PI = Engine::Mathf::PI;
        switch (shape) {
            case 1:
                points = RegularPolygon(CX, CY, r, 6, PI / 6);
                round = 6;
                break;
            case 2:
                points = {{CX - r * 0.86f, CY - r * 0.8f}, {CX, CY - r * 1.02f}, {CX + r * 0.86f, CY - r * 0.8f},
                          {CX + r * 0.8f, CY + r * 0.15f}, {CX, CY + r * 1.0f},  {CX - r * 0.8f, CY + r * 0.15f}};
                round = 6;
                break;
            case 3:
                points = RegularPolygon(CX, CY, r * 1.05f, 4);
                round = 8;
                break;
            case 4:
                points = StarPoints(CX, CY, r * 1.02f, r * 0.82f, 12);
                round = 3;
                break;
            case 5:
                // Eight corners, turned by half a step so that the octagon has a flat side on top.
                points = RegularPolygon(CX, CY, r, 8, PI / 8);
                round = 6;
                break;
            default:
                break;
        }
    }
    // Subtracting round grows the polygon by that much and rounds its corners, so a polygon body
    // reaches beyond the points stored for it.
    float operator()(float x, float y) const { return points.empty() ? Circle(x, y, CX, CY, r) : Polygon(x, y, points) - round; }
    // The centre lies above the middle of the 192 high canvas, which leaves space for the ribbon
    // tails below.
    static constexpr float CX = 96, CY = 84;

private:
    int shape;
    float r;
    float round = 0;
    std::vector<Vector2> points;
};

ArtCanvas Badge(const BadgeStyle& s, bool ribbon) {
    ArtCanvas c(192, 192);
    const float cx = BadgeShape::CX, cy = BadgeShape::CY;
    if (ribbon) {
        std::vector<Vector2> leftTail{{62, 120}, {90, 128}, {76, 182}, {64, 170}, {48, 176}};
        std::vector<Vector2> rightTail{{130, 120}, {102, 128}, {116, 182}, {128, 170}, {144, 176}};
        // The tails are painted first so that the body covers their upper ends.
        c.Fill([&](float x, float y) { return Polygon(x, y, leftTail) - 1; }, Shade(s.ribbon, 0.85f), 1.2f, {44, 116, 50, 70});
        c.Fill([&](float x, float y) { return Polygon(x, y, rightTail) - 1; }, s.ribbon, 1.2f, {98, 116, 50, 70});
    }
    // One distance field of the outline serves every layer: the inner layers are offsets of it
    // and the shadow is the same field a few rows down.
    BadgeShape outline(s.shape, 66);
    // Far from the body the exact distance does not matter: outside the box it is just "far".
    const int width = c.Width(), height = c.Height();
    auto slot = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    // Field cells are canvas pixels while shapes use design units; k pixels make one unit.
    const float k = c.Scale();
    // The fill value of 40 is well outside the outline, and it stays positive after the insets of
    // 10, 14 and 20 used below, so untouched cells paint nothing.
    std::vector<float> field(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 40.f);
    // Measures each pixel at its centre in design units: with k = 2, column 37 is measured at x =
    // 18.75.
    for (int y = static_cast<int>(6 * k); y < std::min(height, static_cast<int>(176 * k) + 1); ++y)
        for (int x = static_cast<int>(18 * k); x < std::min(width, static_cast<int>(174 * k) + 1); ++x)
            field[slot(x, y)] = outline((static_cast<float>(x) + 0.5f) / k, (static_cast<float>(y) + 0.5f) / k);
    auto at = [&](float x, float y) {
        // Clamped because callers may ask for points beyond the canvas, which would otherwise read
        // outside the field.
        int ix = std::clamp(static_cast<int>(x * k), 0, width - 1), iy = std::clamp(static_cast<int>(y * k), 0, height - 1);
        return field[slot(ix, iy)];
    };
    Engine::Rect box{cx - 74, cy - 74, 148, 154};
    // Looking five units up gives the same outline five units lower, which serves as the shadow.
    c.Fill([&](float x, float y) { return at(x, y - 5); }, Color(0.1f, 0.1f, 0.2f, 0.2f), 6, box);
    c.Fill(at, s.rim, 1.2f, box);
    // Adding 10 shrinks the outline by ten units, and the rim colour painted before stays visible
    // as a border of that width.
    c.Fill([&](float x, float y) { return at(x, y) + 10; },
           [&](float, float y) { return Vertical(s.bodyLight, s.body, y, cy - 56, cy + 56); }, 1.2f, box);
    // A translucent line three units wide, centred twenty units inside the outline.
    c.Fill([&](float x, float y) { return std::fabs(at(x, y) + 20) - 1.5f; }, Color(1, 1, 1, 0.45f), 1.2f, box);
    // Emblem: one to three stars; with three the middle one stands higher and larger.
    int n = s.stars;
    for (int i = 0; i < n; ++i) {
        // Centres the row: two stars stand at -17 and 17, three at -31, 0 and 31, and a single one
        // at 0. With no stars the loop does not run and the emblem stays empty.
        float offset = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * (n == 3 ? 31.f : 34.f);
        float size = n == 1 ? 30.f : n == 2 ? 16.f : (i == 1 ? 17.f : 13.f);
        float lift = n == 3 && i == 1 ? -6.f : 0.f;
        auto pts = StarPoints(cx + offset, cy + 4 + lift, size, size * 0.45f, 5);
        c.Fill([&](float x, float y) { return Polygon(x, y, pts) - 1.5f; }, Color(1, 1, 1, 0.95f), 1.2f,
               {cx + offset - size, cy + 4 + lift - size, size * 2, size * 2});
    }
    // A gloss across the upper half.
    c.Fill([&](float x, float y) { return std::max(at(x, y) + 14, y - (cy - 18)); }, Color(1, 1, 1, 0.18f), 1.2f, box);
    return c;
}

// The position in this list is the number in the badge's sprite name, so reordering the entries
// gives existing names other pictures.
std::vector<BadgeStyle> BadgeStyles() {
    return {
        {Color::Hex(0xB8692E), Color::Hex(0xE39A5C), Color::Hex(0x8C4A1C), Color::Hex(0x4D96FF), 0, 1},  // bronze medal
        {Color::Hex(0x8E9AAE), Color::Hex(0xD3DAE6), Color::Hex(0x667287), Color::Hex(0xF2545B), 1, 2},  // silver hexagon
        {Color::Hex(0xE5A00D), Color::Hex(0xFFD25A), Color::Hex(0xB0760A), Color::Hex(0x20B39F), 2, 3},  // gold shield
        {Color::Hex(0x12936F), Color::Hex(0x4FD1A5), Color::Hex(0x0B684E), Color::Hex(0xFFC233), 3, 1},  // emerald diamond
        {Color::Hex(0xC52F5B), Color::Hex(0xF0668E), Color::Hex(0x8E1D3E), Color::Hex(0x7B61FF), 4, 2},  // ruby burst
        {Color::Hex(0x3A4CC9), Color::Hex(0x7C8CF5), Color::Hex(0x27338F), Color::Hex(0xFFC233), 5, 3},  // sapphire octagon
    };
}

}  // namespace

// The scale reaches the painters through ArtCanvas::ThreadScale, not as an argument. The returned
// order depends on the job list alone, not on which thread finishes first.
std::vector<std::pair<std::string, Engine::SpritePtr>> PaintAll(float scale) {
    // Independent jobs shared out to a few threads; the pictures come back in job order.
    std::vector<std::function<void(Out&)>> jobs = {
        [](Out& o) { BoardPictures(o, 0); },
        [](Out& o) { BoardPictures(o, 1); },
        [](Out& o) { BoardPictures(o, 2); },
        Marks,
        Coin,
        Ring,
        Stars,
        Arrows,
        ZoomIcons,
        Question,
        StateIcons,
        PaintShellIcons,
    };
    auto styles = BadgeStyles();
    // Bounded by both the number of names and the number of styles, so a name without a style gets
    // no job.
    for (int i = 0; i < ArtNames::BADGE_COUNT && i < static_cast<int>(styles.size()); ++i)
        jobs.push_back([style = styles[static_cast<std::size_t>(i)], i](Out& o) {
            Register(o, ArtNames::BADGE_PREFIX + std::to_string(i), Badge(style, true));
        });
    jobs.push_back([](Out& o) {
        // No stars and no ribbon; the question mark painted afterwards takes the place of the
        // emblem.
        BadgeStyle zero{Color::Hex(0xC9C3B8), Color::Hex(0xE8E3DA), Color::Hex(0xAFA899), Color::Hex(0xBDB6A8), 0, 0};
        ArtCanvas z = Badge(zero, false);
        z.Fill([](float x, float y) { return QuestionGlyph(x, y, 96, 86, 1.25f); }, Color(1, 1, 1, 0.9f), 1.2f,
               {58, 30, 76, 110});
        Register(o, ArtNames::BADGE_ZERO, z);
    });
    // Sized before any thread starts, so the vector never reallocates and each job writes to its
    // own element without a lock.
    std::vector<Out> results(jobs.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Each worker, the calling thread included, sets the scale before it takes its first job.
        ArtCanvas::ThreadScale() = scale;
        // The atomic increment gives each index to one worker. A worker stops at the first index
        // past the end, so slow and quick jobs even out by themselves.
        for (std::size_t j; (j = next++) < jobs.size();) jobs[j](results[j]);
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    unsigned threads = Engine::HAS_THREADS ? std::clamp(std::thread::hardware_concurrency(), 1u, 4u) : 1u;
    std::vector<std::thread> helpers;
    // Counts from 1 because the calling thread works too: four threads mean three helpers.
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    // The helpers use locals of this function by reference, and the results are complete only once
    // all of them have finished.
    for (auto& h : helpers) h.join();
    Out all;
    for (auto& r : results) all.insert(all.end(), r.begin(), r.end());
    return all;
}

std::string PictureFileKey(float scale) { return std::string("art ") + GV_ART_VERSION + " scale " + std::to_string(scale); }

std::vector<std::pair<std::string, Engine::SpritePtr>> PaintOrRead(float scale, const std::string& cachePath) {
    std::string key = PictureFileKey(scale);
    // Pictures found under the key are moved out and returned without painting; otherwise all of
    // them are painted and written under the same key.
    if (auto kept = Engine::PictureFile::Read(cachePath, key)) return std::move(*kept);
    auto painted = PaintAll(scale);
    Engine::PictureFile::Write(cachePath, key, painted);
    return painted;
}

// Goes straight to PaintAll, so each call paints everything again and neither reads nor writes a
// picture file.
void RegisterAll(float scale) {
    for (auto& [name, sprite] : PaintAll(scale)) Engine::Resources::RegisterSprite(name, sprite);
}

// Returns the badges in number order but leaves out those not found, so after a gap the position
// in the result no longer equals the badge number.
std::vector<Engine::SpritePtr> BadgeSprites() {
    std::vector<Engine::SpritePtr> out;
    for (int i = 0; i < ArtNames::BADGE_COUNT; ++i)
        if (auto s = Engine::Resources::LoadSprite(ArtNames::BADGE_PREFIX + std::to_string(i))) out.push_back(s);
    return out;
}

}  // namespace Quillhaven::Art

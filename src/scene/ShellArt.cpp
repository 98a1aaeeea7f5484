/*
 * Draws the shell's icons in code, without image files. Each painter makes one or two square
 * canvases, fills them from functions of the point, and appends the sprites under their names to
 * the caller's list; PaintShellIcons runs the painters in turn. The shape functions give distances
 * that are negative inside a shape, so std::min joins shapes, std::max keeps their overlap, and
 * std::max with a negated shape cuts that shape out. Coordinates are canvas positions with y
 * growing downwards, and (64, 64) is the centre.
 */
#include "scene/ShellArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/ArtCanvas.h"

namespace Quillhaven::Art {

using Engine::Color;

namespace {

constexpr float PPU = 2;
// The shapes below use literal coordinates laid out for this size; changing it alone would not
// scale the icons but shift them off centre.
constexpr int SIZE = 128;
const Color WHITE = Color::White();

using Out = std::vector<std::pair<std::string, Engine::SpritePtr>>;
void Register(Out& out, const std::string& name, const ArtCanvas& canvas) { out.emplace_back(name, canvas.ToSprite(name, PPU)); }

// Turns a circle into a band around its edge: with r 24 and half 5 the result is negative between
// 19 and 29 from the centre.
float Ring(float x, float y, float cx, float cy, float r, float half) { return std::fabs(Circle(x, y, cx, cy, r)) - half; }

void Back(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill([](float x, float y) { return std::min(Segment(x, y, 76, 30, 42, 64, 9), Segment(x, y, 42, 64, 76, 98, 9)); }, WHITE,
           1.2f);
    Register(out, ShellArtNames::BACK, c);
}

void Gear(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            float d = Circle(x, y, 64, 64, 34);
            for (int i = 0; i < 8; ++i) {
                float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
                // Tooth centres sit 40 from the middle at steps of 45 degrees. A tooth reaches in
                // to 31 while the disc ends at 34, so the two overlap and join.
                float tx = 64 + std::cos(a) * 40, ty = 64 + std::sin(a) * 40;
                // Shifting the point by (64 - tx, 64 - ty) moves a box centred at 64, 64 to the
                // tooth's centre. The teeth are moved, not turned, so their sides stay parallel to
                // the axes.
                d = std::min(d, Box(x - tx + 64, y - ty + 64, 64, 64, 9, 9, 3));
            }
            // The hole is cut after the teeth are joined, so it goes through the finished shape.
            return std::max(d, -Circle(x, y, 64, 64, 15));
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::GEAR, c);
}

void PlusAndClose(Out& out) {
    ArtCanvas plus(SIZE, SIZE);
    plus.Fill([](float x, float y) { return std::min(Segment(x, y, 64, 28, 64, 100, 10), Segment(x, y, 28, 64, 100, 64, 10)); },
              WHITE, 1.2f);
    Register(out, ShellArtNames::PLUS, plus);
    ArtCanvas close(SIZE, SIZE);
    close.Fill([](float x, float y) { return std::min(Segment(x, y, 36, 36, 92, 92, 9), Segment(x, y, 92, 36, 36, 92, 9)); },
               WHITE, 1.2f);
    Register(out, ShellArtNames::CLOSE, close);
}

void Music(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            float d = std::min(Circle(x, y, 44, 94, 15), Circle(x, y, 90, 84, 15));
            // The stems stand 12 to the right of the heads' centres, inside the radius of 15, so
            // they merge with the heads.
            d = std::min(d, Segment(x, y, 56, 94, 56, 30, 5));
            d = std::min(d, Segment(x, y, 102, 84, 102, 22, 5));
            return std::min(d, Segment(x, y, 56, 32, 102, 22, 8));
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::MUSIC, c);
}

void Speaker(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            float d = Polygon(x, y, {{20, 48}, {44, 48}, {72, 24}, {72, 104}, {44, 80}, {20, 80}});
            // Both rings are centred on the middle of the cone's wide edge; the max with 80 - x
            // drops what lies left of x = 80, leaving arcs on the right.
            float arc = std::max(Ring(x, y, 72, 64, 24, 5), 80 - x);
            float arc2 = std::max(Ring(x, y, 72, 64, 42, 5), 84 - x);
            return std::min(d, std::min(arc, arc2));
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::SPEAKER, c);
}

void Vibration(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            // The cut-out is centred 2 higher than the body, which leaves a border of 8 above the
            // screen and 12 below it.
            float phone = std::max(Box(x, y, 64, 64, 22, 38, 8), -Box(x, y, 64, 62, 14, 28, 3));
            float waves = std::min(Segment(x, y, 26, 44, 26, 84, 5), Segment(x, y, 102, 44, 102, 84, 5));
            waves = std::min(waves, std::min(Segment(x, y, 12, 52, 12, 76, 5), Segment(x, y, 116, 52, 116, 76, 5)));
            return std::min(phone, waves);
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::VIBRATION, c);
}

void MoonAndSun(Out& out) {
    ArtCanvas moon(SIZE, SIZE);
    // The centres are about 28 apart, and 28 + 34 is more than 40, so the cut breaks through the
    // rim and leaves a crescent, not a disc with a hole.
    moon.Fill([](float x, float y) { return std::max(Circle(x, y, 62, 66, 40), -Circle(x, y, 84, 48, 34)); }, WHITE, 1.2f);
    Register(out, ShellArtNames::MOON, moon);
    ArtCanvas sun(SIZE, SIZE);
    sun.Fill(
        [](float x, float y) {
            float d = Circle(x, y, 64, 64, 24);
            for (int i = 0; i < 8; ++i) {
                float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
                // Rays run from 38 to 52 out from the centre, clear of the disc's radius of 24, so
                // a gap shows between them.
                d = std::min(d, Segment(x, y, 64 + std::cos(a) * 38, 64 + std::sin(a) * 38, 64 + std::cos(a) * 52,
                                        64 + std::sin(a) * 52, 5));
            }
            return d;
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::SUN, sun);
}

// The four-colour "G" of the sign-in button, drawn as arcs.
void Google(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    // Makes the fill function for one coloured sector. The inner lambda copies from and to because
    // they are gone once arc returns.
    auto arc = [](float from, float to) {
        return [from, to](float x, float y) {
            float a = std::atan2(y - 64, x - 64) * 180 / std::numbers::pi_v<float>;
            // atan2 gives -180 to 180; the negative half is moved up so it can be compared with
            // ranges of 0 to 360, as -45 becomes 315.
            if (a < 0) a += 360;
            float inside = (a >= from && a <= to) ? -1.f : 1.f;
            // Ring never goes below -11, so -40 inside the sector leaves the ring's edge in
            // charge, while +40 outside keeps the point out of the shape.
            return std::max(Ring(x, y, 64, 64, 36, 11), inside * 40);
        };
    };
    c.Fill(arc(180, 315), Color::Hex(0xEA4335), 1.2f);  // top (y down: 180..315 is the upper left)
    c.Fill(arc(90, 180), Color::Hex(0xFBBC05), 1.2f);   // left
    c.Fill(arc(0, 90), Color::Hex(0x34A853), 1.2f);     // bottom
    // Nothing covers 315 to 330, which is the opening of the letter.
    c.Fill(arc(330, 360), Color::Hex(0x4285F4), 1.2f);  // right, up to the bar
    // The bar spans x 64 to 104 and y 54 to 74; filled last, its lower half lies over the start of
    // the bottom arc.
    c.Fill([](float x, float y) { return Box(x, y, 84, 64, 20, 10, 1); }, Color::Hex(0x4285F4), 1.2f);
    Register(out, ShellArtNames::GOOGLE, c);
}

void Guest(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            float head = Circle(x, y, 64, 44, 22);
            // The max with y - 108 cuts the large circle flat at y = 108. Its top is at 74 and the
            // head ends at 66, so the two stay apart.
            float body = std::max(Circle(x, y, 64, 118, 44), y - 108);
            return std::min(head, body);
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::GUEST, c);
}

void Play(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    // Subtracting 4 moves the outline outwards by 4, which makes the triangle larger and softens
    // its corners.
    c.Fill([](float x, float y) { return Polygon(x, y, {{42, 28}, {104, 64}, {42, 100}}) - 4; }, WHITE, 1.2f);
    Register(out, ShellArtNames::PLAY, c);
}

void Chart(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            // Boxes take a centre and half sizes, so the bars share one base line: 82 + 22, 66 +
            // 38 and 50 + 54 are each 104.
            float d = Box(x, y, 34, 82, 10, 22, 3);
            d = std::min(d, Box(x, y, 64, 66, 10, 38, 3));
            d = std::min(d, Box(x, y, 94, 50, 10, 54, 3));
            return d;
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::CHART, c);
}

void Calendar(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            // The hollow starts at y 56 while the page starts at 32, which leaves a solid heading
            // band above it.
            float page = std::max(Box(x, y, 64, 70, 42, 38, 10), -Box(x, y, 64, 78, 32, 22, 3));
            float rings = std::min(Segment(x, y, 44, 22, 44, 38, 6), Segment(x, y, 84, 22, 84, 38, 6));
            float day = Box(x, y, 52, 76, 8, 8, 2);
            return std::min(std::min(page, rings), day);
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::CALENDAR, c);
}

void Bulb(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            float glass = Circle(x, y, 64, 52, 32);
            float neck = Box(x, y, 64, 84, 16, 10, 3);
            // The two strips start at y 98 and 108, below the neck's end at 94, so they read as
            // separate threads.
            float base = std::min(Box(x, y, 64, 102, 14, 4, 2), Box(x, y, 64, 112, 9, 4, 2));
            return std::min(std::min(glass, neck), base);
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::BULB, c);
}

void Ad(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            // The triangle is cut out of the screen, so the background shows through it.
            float screen = std::max(Box(x, y, 64, 60, 48, 34, 10), -Polygon(x, y, {{54, 42}, {82, 60}, {54, 78}}));
            return std::min(screen, Box(x, y, 64, 104, 24, 4, 2));
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::AD, c);
}

void StarOutline(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    // Worked out once and copied into the fill function. With y downwards, the start angle of -90
    // degrees points the star up.
    auto points = StarPoints(64, 68, 52, 22, 5, -std::numbers::pi_v<float> / 2);
    c.Fill([points](float x, float y) { return std::fabs(Polygon(x, y, points)) - 5; }, WHITE, 1.2f);
    Register(out, ShellArtNames::STAR_OUTLINE, c);
}

void Door(Out& out) {
    ArtCanvas c(SIZE, SIZE);
    c.Fill(
        [](float x, float y) {
            float frame = std::max(Box(x, y, 52, 64, 30, 44, 4), -Box(x, y, 52, 64, 20, 34, 2));
            float arrow = std::min(Segment(x, y, 66, 64, 112, 64, 6),
                                   std::min(Segment(x, y, 112, 64, 96, 48, 6), Segment(x, y, 112, 64, 96, 80, 6)));
            // The notch is taken from the frame before the arrow is joined; cutting afterwards
            // would remove part of the arrow too.
            return std::min(std::max(frame, -Box(x, y, 80, 64, 6, 14, 0)), arrow);
        },
        WHITE, 1.2f);
    Register(out, ShellArtNames::DOOR, c);
}

}  // namespace

// Appends to out without clearing it, so a second call with the same list would add the same names
// again. The 16 painters add 18 sprites, one for each name in ShellArtNames.
void PaintShellIcons(Out& out) {
    Back(out);
    Gear(out);
    PlusAndClose(out);
    Music(out);
    Speaker(out);
    Vibration(out);
    MoonAndSun(out);
    Google(out);
    Guest(out);
    Play(out);
    Chart(out);
    Calendar(out);
    Bulb(out);
    Ad(out);
    StarOutline(out);
    Door(out);
}

}  // namespace Quillhaven::Art

#pragma once
#include "engine/Math.h"
#include "engine/Screen.h"

namespace Engine::Sdl {

// Where the game's reference screen sits inside the window's drawable pixels: scaled to fit
// whole, centred, with bars on the long sides. Window points (SDL's top-left origin, in window
// units that may differ from drawable pixels on high-DPI screens) map to the engine's screen
// space (bottom-left origin, y up, reference units).
struct Letterbox {
    float logicalWidth = REFERENCE_SIZE.x, logicalHeight = REFERENCE_SIZE.y;
    float scale = 1;                 // drawable pixels per reference unit
    float offsetX = 0, offsetY = 0;  // top-left of the game area in drawable pixels
    float pixelsPerWindowUnit = 1;   // drawable pixels / window units (2 on a typical high-DPI screen)

    static Letterbox Fit(int drawableW, int drawableH, int windowW, int windowH, float logicalW = REFERENCE_SIZE.x,
                         float logicalH = REFERENCE_SIZE.y);

    // Drawable pixel of a point in screen space, and back.
    Vector2 ToPixels(Vector2 screen) const { return {offsetX + screen.x * scale, offsetY + (logicalHeight - screen.y) * scale}; }
    Vector2 FromPixels(Vector2 pixel) const { return {(pixel.x - offsetX) / scale, logicalHeight - (pixel.y - offsetY) / scale}; }
    // A mouse or finger position in window units.
    Vector2 FromWindow(Vector2 window) const { return FromPixels(window * pixelsPerWindowUnit); }
    // The game area in drawable pixels (x, y top-left).
    Rect GameArea() const { return {offsetX, offsetY, logicalWidth * scale, logicalHeight * scale}; }
};

}  // namespace Engine::Sdl

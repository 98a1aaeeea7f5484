#pragma once
#include "engine/Math.h"

namespace Engine {

// The portrait screen every layout is drawn for; canvases scale it to the real one.
inline constexpr int REFERENCE_WIDTH = 576;
inline constexpr int REFERENCE_HEIGHT = 1024;
inline constexpr Vector2 REFERENCE_SIZE{REFERENCE_WIDTH, REFERENCE_HEIGHT};

// The device screen as the game sees it (pixels; the desktop window shows it letterboxed).
struct Screen {
    static inline int width = REFERENCE_WIDTH;
    static inline int height = REFERENCE_HEIGHT;
    static inline float dpi = 160;
    static inline Rect safeArea{0, 0, REFERENCE_SIZE.x, REFERENCE_SIZE.y};
    static constexpr int NEVER_SLEEP = -1;
    static inline int sleepTimeout = 0;
    static void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace Engine

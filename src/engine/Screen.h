#pragma once
#include "engine/Math.h"

namespace Engine {

// The device screen as the game sees it (pixels; the desktop window shows it letterboxed).
struct Screen {
    static inline int width = 576;
    static inline int height = 1024;
    static inline float dpi = 160;
    static inline Rect safeArea{0, 0, 576, 1024};
    static constexpr int NeverSleep = -1;
    static inline int sleepTimeout = 0;
    static void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace Engine

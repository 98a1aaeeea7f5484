/*
 * Computes the scale and bar offsets that the header's coordinate conversions use.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Engine::Sdl {

Letterbox Letterbox::Fit(int drawableW, int drawableH, int windowW, int /*windowH*/, float logicalW, float logicalH) {
    Letterbox b;
    b.logicalWidth = logicalW;
    b.logicalHeight = logicalH;
    drawableW = std::max(drawableW, 1);
    drawableH = std::max(drawableH, 1);
    b.pixelsPerWindowUnit = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.f;
    // The smaller ratio lets both sides fit: 1280 by 720 in 1920 by 1200 gives min(1.5, 1.67) =
    // 1.5, so the bars above and below are 60 pixels each. The logical sizes must be positive.
    b.scale = std::min(static_cast<float>(drawableW) / logicalW, static_cast<float>(drawableH) / logicalH);
    // Whole pixels for the bars keep the game area's edges crisp.
    b.offsetX = std::floor((static_cast<float>(drawableW) - logicalW * b.scale) / 2);
    b.offsetY = std::floor((static_cast<float>(drawableH) - logicalH * b.scale) / 2);
    return b;
}

}  // namespace Engine::Sdl

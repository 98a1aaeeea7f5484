#pragma once
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Widgets.h"

namespace Quillhaven {

struct UIUtilities {
    // The reference portrait resolution (9:16) the layouts are made for.
    static constexpr int BasicScreenWidth = 576;
    static constexpr int BasicScreenHeight = 1024;

    // The screen in the canvas's units.
    static float GetScreenWidth(const Engine::Canvas* canvas) {
        return static_cast<float>(Engine::Screen::width) / Scale(canvas);
    }
    static float GetScreenHeight(const Engine::Canvas* canvas) {
        return static_cast<float>(Engine::Screen::height) / Scale(canvas);
    }
    // The same for the nearest canvas on the node or above it.
    static float GetScreenWidth(const Engine::Node* rect) { return GetScreenWidth(CanvasOf(rect)); }
    static float GetScreenHeight(const Engine::Node* rect) { return GetScreenHeight(CanvasOf(rect)); }

private:
    static const Engine::Canvas* CanvasOf(const Engine::Node* rect) {
        return rect ? rect->GetComponentInParent<Engine::Canvas>() : nullptr;
    }
    // No canvas, or one not scaled yet, counts as unscaled rather than dividing by zero.
    static float Scale(const Engine::Canvas* canvas) { return canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f; }
};

}  // namespace Quillhaven

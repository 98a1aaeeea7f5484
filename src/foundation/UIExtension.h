#pragma once
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace Quillhaven {

struct UIExtension {
    static void SetAlpha(Engine::Graphic* graphic, float a) { graphic->color.a = a; }
    static void SetAlpha(Engine::Color& colour, float a) { colour.a = a; }
    static Engine::Color NewAlpha(Engine::Color colour, float a) {
        colour.a = a;
        return colour;
    }
    // Scrolls so that child sits in the middle of the view, as far as the content allows.
    static void SnapTo(Engine::ScrollRect* scroller, const Engine::Node* child);
};

}  // namespace Quillhaven

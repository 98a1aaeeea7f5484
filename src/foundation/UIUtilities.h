#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Widgets.h"

namespace Quillhaven {

struct UIUtilities {
    // The reference portrait resolution (9:16) the layouts are made for.
    static constexpr int BasicScreenWidth = Engine::REFERENCE_WIDTH;    // NOLINT(readability-identifier-naming)
    static constexpr int BasicScreenHeight = Engine::REFERENCE_HEIGHT;  // NOLINT(readability-identifier-naming)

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

    // 0 (match width) when the screen is 9:16 or narrower, else 1.
    static float MatchWidthOrHeight();
    // Shrinks a node on screens narrower than 9:16.
    static void SetResolutionScale(Engine::Node* transform);
    // localPos is measured from the rect's lower-left corner; false outside it.
    static bool IsContainsInRect(Engine::Vector2 screenPos, const Engine::Node* rect, Engine::Vector2& localPos);
    static bool ClampScreenPointInRect(Engine::Vector2 screenPos, const Engine::Node* rect, Engine::Vector2& localPos);
    // From the element's bottom-left world corner to its top-right one.
    static Engine::Rect GetScreenCoordinates(const Engine::Node* uiElement);
    // `str` with a line break wherever the next letter would pass the text box's width; the box
    // is used to measure and left empty.
    static std::string LetterWrapText(Engine::Text* text, const std::string& str);

private:
    static const Engine::Canvas* CanvasOf(const Engine::Node* rect) {
        return rect ? rect->GetComponentInParent<Engine::Canvas>() : nullptr;
    }
    // No canvas, or one not scaled yet, counts as unscaled rather than dividing by zero.
    static float Scale(const Engine::Canvas* canvas) { return canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f; }
};

}  // namespace Quillhaven

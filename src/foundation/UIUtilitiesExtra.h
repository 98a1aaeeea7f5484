#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace Quillhaven {

// Layout helpers beside UIUtilities' screen sizes (a ready library).
struct UIUtilitiesExtra {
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
};

}  // namespace Quillhaven

/*
 * Fits content to the screen shape, locates screen points within a node's rectangle and breaks
 * text into lines letter by letter. Both point helpers use the same engine conversion and then add
 * half the rectangle's size. Wrapping measures with the given text widget itself, so the widget's
 * former text is lost and it ends up empty.
 */
#include "foundation/UIUtilities.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Screen.h"

namespace Quillhaven {

namespace {
// Length in bytes of the UTF-8 letter starting with byte c.
std::size_t LetterLength(unsigned char c) {
    // The highest range is tested first; a byte below 0xC0 counts as one, so the caller moves on
    // even over malformed text.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}
}  // namespace

float UIUtilities::MatchWidthOrHeight() {
    // A 1080x1920 screen gives 1080 >= 1080 and so 0; 1536x2048 gives 1152 >= 1536, which fails,
    // and so 1.
    return static_cast<float>(Engine::Screen::height) * 9.f / 16.f >= static_cast<float>(Engine::Screen::width) ? 0.f : 1.f;
}

void UIUtilities::SetResolutionScale(Engine::Node* transform) {
    float a = static_cast<float>(Engine::Screen::width) /
              (Engine::REFERENCE_SIZE.x / Engine::REFERENCE_SIZE.y * static_cast<float>(Engine::Screen::height));
    // Only screens narrower than the reference shape shrink the node. The factor multiplies the
    // present scale, so repeated calls add up.
    if (a < 1) transform->localScale = {a * transform->localScale.x, a * transform->localScale.y, 1};
}

// When the conversion fails localPos is left as it was; for a point outside the rectangle it is
// still written. Points on the edge count as inside.
bool UIUtilities::IsContainsInRect(Engine::Vector2 screenPos, const Engine::Node* rect, Engine::Vector2& localPos) {
    Engine::Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPos, local)) return false;
    Engine::Vector2 size = rect->LocalRect().Size();
    localPos = local + size / 2;
    return !(localPos.x < 0 || localPos.y < 0 || localPos.x > size.x || localPos.y > size.y);
}

bool UIUtilities::ClampScreenPointInRect(Engine::Vector2 screenPos, const Engine::Node* rect, Engine::Vector2& localPos) {
    Engine::Vector2 local;
    bool ok = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPos, local);
    Engine::Rect r = rect->LocalRect();
    localPos = local + r.Size() / 2;
    localPos.x = std::clamp(localPos.x, r.x, r.x + r.width);
    localPos.y = std::clamp(localPos.y, r.y, r.y + r.height);
    return ok;
}

Engine::Rect UIUtilities::GetScreenCoordinates(const Engine::Node* uiElement) { return uiElement->WorldRect(); }

std::string UIUtilities::LetterWrapText(Engine::Text* text, const std::string& str) {
    float width = text->GetNode()->LocalRect().width;
    std::string result, line;
    std::size_t i = 0;
    int lettersInLine = 0;
    while (i < str.size()) {
        // The limit keeps a letter cut short at the end of the string from reaching past it.
        std::size_t len = std::min(LetterLength(static_cast<unsigned char>(str[i])), str.size() - i);
        std::string letter = str.substr(i, len);
        line += letter;
        ++lettersInLine;
        text->SetText(line);
        if (letter == "\n") {
            result += line;
            line.clear();
            // A line needs more than one letter to break. Otherwise a letter wider than the whole
            // line would be taken again forever.
            lettersInLine = 0;
        } else if (text->PreferredWidth() >= width && lettersInLine > 1) {
            // The letter does not fit: break before it and take it again on the new line.
            result += line.substr(0, line.size() - len) + "\n";
            line.clear();
            lettersInLine = 0;
            continue;
        }
        i += len;
    }
    result += line;
    text->SetText("");
    return result;
}

}  // namespace Quillhaven

#pragma once
#include <string_view>

#include "engine/Widgets.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Crossword {

// The panel with the selected word's category and meaning.
class WordMeaningController : public Engine::Component {
public:
    // Set in the scene.
    Engine::Text* typeText = nullptr;
    Engine::Text* meaningText = nullptr;
    Engine::Node* content = nullptr;  // the scrolled node holding the meaning text
    // A meaning taller than the view is set smaller, down to this size, before it scrolls.
    int smallestFontSize = 20;

    // nullptr clears both texts.
    void SetText(const WordData* wordData);
    // With showHanja (a solved word) the meaning ends with the word's Hanja: "… (漢字)".
    void SetText(const WordData* wordData, bool showHanja);
    // The category's display name; "" for Total, Max and any number without a category.
    static std::string_view WordTypeToString(WordType wordType);

private:
    // Sizes the meaning to the view: the largest size from the template's down to
    // smallestFontSize at which it fits, and the scrolled content as tall as the text.
    void Fit();
    int fullFontSize = 0;  // the template's size, read at the first meaning
};

}  // namespace Quillhaven::Crossword

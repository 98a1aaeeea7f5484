/*
 * Shows a word's category in brackets and its meaning, then fits the meaning to the visible area.
 * The font shrinks first; text still too tall at the smallest size is left to scroll. Any of the
 * scene's widgets may be unset except the meaning text inside Fit, which SetText checks
 * beforehand.
 */
#include "wordplay/WordMeaningController.h"

#include <array>
#include <string>

namespace Quillhaven::Crossword {

std::string_view WordMeaningController::WordTypeToString(WordType wordType) {
    static constexpr std::array<std::string_view, 12> NAMES = {
        "",     "인문",         "용어",      "일반상식",  "시사상식", "사자성어,속담", "문화(미디어)",
        "역사", "과학,수학,IT", "정치,법률", "경제,경영", ""};
    auto i = static_cast<std::size_t>(wordType);
    return i < NAMES.size() ? NAMES[i] : std::string_view{};
}

void WordMeaningController::SetText(const WordData* wordData) { SetText(wordData, false); }

void WordMeaningController::SetText(const WordData* wordData, bool showHanja) {
    if (!wordData) {
        if (typeText) typeText->SetText("");
        if (meaningText) meaningText->SetText("");
        return;
    }
    if (typeText) {
        std::string label = "[";
        label += WordTypeToString(wordData->wordType);
        label += "]";
        typeText->SetText(std::move(label));
    }
    if (meaningText) {
        meaningText->SetText(showHanja ? wordData->InfoWithHanja() : wordData->info);
        Fit();
    }
    // Returns to the top, so a new word does not open at the previous one's scroll position.
    if (content) content->anchoredPosition.y = 0;
}

void WordMeaningController::Fit() {
    // Read once, before any shrinking, because later the widget may hold a reduced size.
    if (fullFontSize == 0) fullFontSize = meaningText->fontSize;
    Engine::Node* view = content && content->Parent() ? content->Parent() : nullptr;
    float room = view ? view->Size().y : 0;
    // Starting from full size lets a short meaning grow back after a long one. From 24 with a
    // limit of 20, it tries 24, 23 and so on, stopping at 20 at the latest.
    meaningText->fontSize = fullFontSize;
    while (room > 0 && meaningText->fontSize > smallestFontSize && meaningText->PreferredHeight() > room) --meaningText->fontSize;
    float height = meaningText->PreferredHeight();
    meaningText->GetNode()->SetSizeWithCurrentAnchors(1, height);
    // What still does not fit scrolls: the content is as tall as the text.
    if (content) content->SetSizeWithCurrentAnchors(1, height);
}

}  // namespace Quillhaven::Crossword

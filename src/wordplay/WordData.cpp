/*
 * Converts between UTF-8 text and board letters, and between enum values and their member names.
 * Letters are counted in UTF-16 code units, so lengths agree with the cell positions used on the
 * board. The name lookups use an enum's number as a table index in both directions.
 */
#include "wordplay/WordData.h"

#include <array>

#include "engine/TextMetrics.h"

namespace Quillhaven::Crossword {

std::u16string ToLetters(std::string_view s) { return Engine::Utf8ToUtf16(s); }

int LetterCount(std::string_view s) {
    int n = 0;
    // DecodeUtf8At moves i on. A code point from 0x10000 up takes two UTF-16 units, so it counts
    // as two cells.
    for (std::size_t i = 0; i < s.size();) n += Engine::DecodeUtf8At(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string LetterToUtf8(Letter c) { return c == 0 ? std::string() : Engine::EncodeUtf8(c); }

namespace {
// The order must follow the enum's numbers, since both lookups cast between position and value.
constexpr std::array<std::string_view, 12> WORD_TYPE_NAMES = {
    "Total",    "Humanities", "Term", "GeneralCommonSense", "CurrentAffairsCommonSense", "Idiom", "Culture", "History", "Science",
    "Politics", "Economy",    "Max"};
constexpr std::array<std::string_view, 4> DIRECTION_NAMES = {"None", "Horizontal", "Vertical", "All"};
}  // namespace

std::string_view WordTypeName(WordType type) {
    auto i = static_cast<std::size_t>(type);
    return i < WORD_TYPE_NAMES.size() ? WORD_TYPE_NAMES[i] : std::string_view{};
}

// Matches the exact spelling; out keeps its value when no name fits.
bool WordTypeFromName(std::string_view name, WordType& out) {
    for (std::size_t i = 0; i < WORD_TYPE_NAMES.size(); ++i)
        if (WORD_TYPE_NAMES[i] == name) {
            out = static_cast<WordType>(i);
            return true;
        }
    return false;
}

std::string_view DirectionName(Direction d) {
    auto i = static_cast<std::size_t>(d);
    return i < DIRECTION_NAMES.size() ? DIRECTION_NAMES[i] : std::string_view{};
}

bool DirectionFromName(std::string_view name, Direction& out) {
    for (std::size_t i = 0; i < DIRECTION_NAMES.size(); ++i)
        if (DIRECTION_NAMES[i] == name) {
            out = static_cast<Direction>(i);
            return true;
        }
    return false;
}

}  // namespace Quillhaven::Crossword

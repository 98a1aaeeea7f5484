/*
 * Converts between UTF-8 text and 16-bit letters, and between enum values and their names.
 * DecodeAt does the reading for both ToLetters and LetterCount, so the count always equals the
 * length of the converted text.
 */
#include "crossword/WordData.h"

#include <array>

namespace Quillhaven::Crossword {

namespace {
// Decodes one UTF-8 sequence at s[i]; malformed bytes count as one letter each so a broken text
// still gives a stable length.
char32_t DecodeAt(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // The lead byte tells how many bytes follow. EA B0 80 has two, and its payload bits 0xA, 0x30
    // and 0x00 join to U+AC00.
    std::size_t extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 0;
    // A stray or cut-off sequence uses up one byte only, so decoding resumes at the very next one:
    // F0 9F at the end of a text gives two U+FFFD.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = b & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    i += extra + 1;
    return c;
}
}  // namespace

std::u16string ToLetters(std::string_view s) {
    std::u16string out;
    out.reserve(s.size() / 3 + 1);
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = DecodeAt(s, i);
        if (c >= 0x10000) {
            // Code points past 16 bits become a surrogate pair and take two letters: U+1F600
            // leaves 0xF600, which splits into D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

int LetterCount(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size();) n += DecodeAt(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string LetterToUtf8(Letter c) {
    std::string out;
    // Zero stands for no letter and gives an empty string, not a NUL character.
    if (c == 0) return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

namespace {
// Positions are the enum values, since the lookups cast between index and enum; reordering one
// side alone would change what a name means.
constexpr std::array<std::string_view, 12> kWordTypeNames = {
    "Total", "Humanities", "Term", "GeneralCommonSense", "CurrentAffairsCommonSense", "Idiom",
    "Culture", "History", "Science", "Politics", "Economy", "Max"};
constexpr std::array<std::string_view, 4> kDirectionNames = {"None", "Horizontal", "Vertical", "All"};
}  // namespace

std::string_view WordTypeName(WordType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kWordTypeNames.size() ? kWordTypeNames[i] : std::string_view{};
}

// Matches the exact spelling, case included, and leaves out untouched when no name fits.
bool WordTypeFromName(std::string_view name, WordType& out) {
    for (std::size_t i = 0; i < kWordTypeNames.size(); ++i)
        if (kWordTypeNames[i] == name) {
            out = static_cast<WordType>(i);
            return true;
        }
    return false;
}

std::string_view DirectionName(Direction d) {
    auto i = static_cast<std::size_t>(d);
    return i < kDirectionNames.size() ? kDirectionNames[i] : std::string_view{};
}

bool DirectionFromName(std::string_view name, Direction& out) {
    for (std::size_t i = 0; i < kDirectionNames.size(); ++i)
        if (kDirectionNames[i] == name) {
            out = static_cast<Direction>(i);
            return true;
        }
    return false;
}

}  // namespace Quillhaven::Crossword

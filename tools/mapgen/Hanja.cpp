/*
 * Parses dictionary text into a map from Hangul readings to Hanja spellings, which SpellingOf then
 * answers from.
 */
#include "Hanja.h"

#include "Text.h"

namespace Quillhaven::Tools {

void HanjaTable::Read(std::string_view text) {
    for (const auto& line : SplitLines(text)) {
        if (line.empty() || line[0] == '#') continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The spelling runs from the first colon to the second, or to the end of the line when
        // there is no comment.
        auto second = line.find(':', colon + 1);
        auto reading = CodePoints(std::string_view(line).substr(0, colon));
        auto spelling = CodePoints(
            std::string_view(line).substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1));
        // Equal lengths let callers pair syllable i with spelling character i, as ShareRoot does.
        if (reading.size() < 2 || reading.size() > MAX_SYLLABLES || reading.size() != spelling.size()) continue;
        bool hangul = true;
        for (char32_t c : reading) hangul = hangul && IsHangulSyllable(c);
        if (hangul) spellings.emplace(std::move(reading), std::move(spelling));  // the first line of a reading wins
    }
}

// Read only adds entries, so loading a second table keeps the spellings already there.
bool HanjaTable::Load(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) return false;
    Read(text);
    return true;
}

std::u32string HanjaTable::SpellingOf(const std::u32string& reading) const {
    auto it = spellings.find(reading);
    return it == spellings.end() ? std::u32string() : it->second;
}

}  // namespace Quillhaven::Tools

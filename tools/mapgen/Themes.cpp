/*
 * Reads the level themes and the titles list made from them, and measures how closely a level's
 * maps keep to their theme. Both readers expect each row's level to be one more than the number of
 * rows accepted so far, so entry i of the result belongs to level i + 1. TitlesText writes the
 * form that ReadTitles reads back. MeasureTheme puts each answer through InTheme and sums the
 * results per map and for the level.
 */
#include "Themes.h"

#include <algorithm>

namespace Quillhaven::Tools {

namespace {

// Spaces around a part are trimmed and empty parts dropped, so "a, ,b" gives a and b. This matters
// to InTheme: an empty keyword would be found in every word.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        auto comma = text.find(',', from);
        std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        if (!part.empty()) out.push_back(part);
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

}  // namespace

bool InTheme(const Theme& theme, const std::string& word, const std::string& clue, int category) {
    if (std::find(theme.categories.begin(), theme.categories.end(), category) != theme.categories.end()) return true;
    for (const auto& k : theme.keywords) {
        if (word.find(k) != std::string::npos) return true;
        // One syllable is part of too many other words to be looked for in a clue.
        if (CodePoints(k).size() >= 2 && clue.find(k) != std::string::npos) return true;
    }
    return false;
}

std::vector<Theme> ReadThemes(const std::string& file, const std::string& text, std::vector<Fault>& faults) {
    std::vector<Theme> out;
    auto lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& raw = lines[n];
        if (raw.empty() || raw[0] == '#') continue;
        // Counted over all lines, comments and blanks included, so the number matches what an
        // editor shows.
        int lineNo = static_cast<int>(n) + 1;
        auto fields = SplitTabs(raw);
        auto fault = [&](std::string m) { faults.push_back({file, lineNo, std::move(m)}); };
        if (fields.size() < 3 || fields.size() > 4) {
            fault("expected level<TAB>title<TAB>keywords[<TAB>categories]");
            continue;
        }
        // A refused row does not use up its level. If row 2 is faulty, row 3 is refused as well,
        // because level 2 is still expected. The comparison is by text, so "01" is not level 1.
        if (fields[0] != std::to_string(out.size() + 1)) {
            fault("expected level " + std::to_string(out.size() + 1) + ", found \"" + fields[0] + "\"");
            continue;
        }
        Theme t;
        t.title = fields[1];
        // Counted in code points, since a Hangul syllable takes three bytes in UTF-8.
        auto length = CodePoints(t.title).size();
        if (length == 0 || length > MAX_THEME_TITLE) {
            fault("the title has " + std::to_string(length) + " characters, allowed 1-" + std::to_string(MAX_THEME_TITLE));
            continue;
        }
        t.keywords = SplitCommas(fields[2]);
        bool ok = true;
        if (fields.size() == 4)
            for (const auto& c : SplitCommas(fields[3])) {
                int category = 0;
                // The length and digit tests come first so that std::stoi sees only one or two
                // digits and cannot throw. "10" passes; "0" and "11" are faults.
                if (c.size() > 2 || c.find_first_not_of("0123456789") != std::string::npos || (category = std::stoi(c)) < 1 ||
                    category > 10) {
                    fault("category \"" + c + "\" is not a number from 1 to 10");
                    ok = false;
                    break;
                }
                t.categories.push_back(category);
            }
        // The break above leaves only the inner loop; this drops the whole row.
        if (!ok) continue;
        if (t.keywords.empty() && t.categories.empty()) {
            fault("a theme needs keywords or categories");
            continue;
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::string TitlesText(const std::vector<Theme>& themes) {
    std::string out = "# Level themes shown on stage selection: level<TAB>title (made by mapgen generate)\n";
    for (std::size_t i = 0; i < themes.size(); ++i) out += std::to_string(i + 1) + "\t" + themes[i].title + "\n";
    return out;
}

std::vector<std::string> ReadTitles(const std::string& file, const std::string& text, std::vector<Fault>& faults) {
    std::vector<std::string> out;
    auto lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].empty() || lines[n][0] == '#') continue;
        auto fields = SplitTabs(lines[n]);
        // As in ReadThemes, the expected level moves on only when a row is accepted.
        if (fields.size() != 2 || fields[0] != std::to_string(out.size() + 1) || fields[1].empty()) {
            faults.push_back({file, static_cast<int>(n) + 1, "expected level " + std::to_string(out.size() + 1) + "<TAB>title"});
            continue;
        }
        out.push_back(fields[1]);
    }
    return out;
}

ThemeFigures MeasureTheme(const Theme& theme, const std::vector<Crossword::CrosswordMap>& levelMaps) {
    ThemeFigures f;
    int answers = 0, themed = 0;
    for (const auto& m : levelMaps) {
        int here = 0, n = 0;
        for (const auto& w : m.wordDatas) {
            if (!w) continue;
            ++n;
            here += InTheme(theme, w->word, w->info, static_cast<int>(w->wordType));
        }
        ++f.maps;
        // A map of 12 answers needs 4 of the theme's, as 0.3 * 12 is 3.6. Without n > 0 an empty
        // map would count as following, since 0 >= 0.
        f.mapsFollowing += n > 0 && here >= THEME_SHARE * n;
        answers += n;
        themed += here;
    }
    // Taken over all answers of the level, so a map with more words weighs more than a small one.
    f.share = answers ? static_cast<double>(themed) / answers : 0;
    return f;
}

}  // namespace Quillhaven::Tools

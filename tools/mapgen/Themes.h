#pragma once
#include <string>
#include <vector>

#include "Text.h"
#include "wordplay/CrosswordMap.h"

namespace Quillhaven::Tools {

// A level's theme: the title stage selection shows under the level's gauge, and what makes a word
// the theme's: one of its categories, or a keyword in the answer (a keyword of two syllables or more
// may also stand in the clue).
struct Theme {
    std::string title;
    std::vector<std::string> keywords;
    std::vector<int> categories;
};

// A map follows its level's theme when at least this share of its answers are the theme's; a level
// follows it when most of its maps do.
constexpr double THEME_SHARE = 0.3;
constexpr int MIN_THEMED_MAPS = 5;   // of a level's eight
constexpr int MAX_THEME_TITLE = 12;  // characters, to fit under the gauge

bool InTheme(const Theme& theme, const std::string& word, const std::string& clue, int category);

// Reads "level<TAB>title<TAB>keyword,keyword…[<TAB>category,category…]" lines, levels 1, 2, … in order.
std::vector<Theme> ReadThemes(const std::string& file, const std::string& text, std::vector<Fault>& faults);
// The titles file the game reads beside the maps: "level<TAB>title" lines.
std::string TitlesText(const std::vector<Theme>& themes);
// Reads the titles file; faults name the lines it cannot use.
std::vector<std::string> ReadTitles(const std::string& file, const std::string& text, std::vector<Fault>& faults);

// How far one level's maps follow its theme.
struct ThemeFigures {
    int mapsFollowing = 0;
    int maps = 0;
    double share = 0;  // of the level's answers
};
ThemeFigures MeasureTheme(const Theme& theme, const std::vector<Crossword::CrosswordMap>& levelMaps);

}  // namespace Quillhaven::Tools

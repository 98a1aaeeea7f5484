#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Quillhaven::Crossword {

// The level themes' titles that stage selection shows under a level's gauge, read once from the
// shipped catalogue's themes.txt ("level<TAB>title" lines, made with the maps).
class LevelThemes {
public:
    static constexpr const char* FILE_NAME = "themes.txt";
    // The title of a level (0 is the first), or "" when the file has none for it.
    static std::string TitleOf(int level);
    // Titles of the file's text, level by level; a line out of order or broken ends the list there.
    static std::vector<std::string> Parse(std::string_view text);
};

}  // namespace Quillhaven::Crossword

/*
 * Reads the level titles from a text file and hands them out by level. TitleOf loads the file
 * through Parse on its first call and answers from memory afterwards.
 */
#include "crossword/LevelThemes.h"

#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "wordplay/CrosswordMapManager.h"

namespace Quillhaven::Crossword {

std::vector<std::string> LevelThemes::Parse(std::string_view text) {
    std::vector<std::string> titles;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        // The number must be exactly the next one, counted from 1: with two titles read, only "3",
        // a tab and some text is accepted. Stopping at the first bad line keeps later titles from
        // sliding to the wrong level.
        if (tab == std::string_view::npos || line.substr(0, tab) != std::to_string(titles.size() + 1) || tab + 1 == line.size())
            break;
        titles.emplace_back(line.substr(tab + 1));
    }
    return titles;
}

std::string LevelThemes::TitleOf(int level) {
    // Filled once. A file that cannot be opened leaves an empty list, so it is not tried again and
    // later calls return "".
    static const std::vector<std::string> TITLES = [] {
        std::string path = CrosswordMapManager::ShippedMapFolder() + "/" + FILE_NAME;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Engine::Log::Warning("No level themes at " + path);
            return std::vector<std::string>{};
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Parse(text);
    }();
    return level >= 0 && level < static_cast<int>(TITLES.size()) ? TITLES[static_cast<std::size_t>(level)] : std::string();
}

}  // namespace Quillhaven::Crossword

#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "wordplay/WordData.h"

namespace Quillhaven::Crossword {

// Every map is played on this board, whatever its authored size says.
inline constexpr int BOARD_SIZE_X = 10;
inline constexpr int BOARD_SIZE_Y = 9;

// Where cell (x, y), neither negative, sits in a row-major array of rows `width` cells long.
constexpr std::size_t CellSlot(int x, int y, int width = BOARD_SIZE_X) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// One puzzle. Copies share their word objects (words are references, as the board and the
// checker hold them); parse the document again for an independent map.
struct CrosswordMap {
    int mapSizeX = 0;
    int mapSizeY = 0;
    std::vector<WordDataForGamePtr> wordDatas;

    // The first word with exactly this text; nullptr when none has it.
    WordDataForGamePtr GetWordData(std::string_view word) const;
    // Every word of that category, in map order (the name is spelled so).
    std::vector<WordDataForGamePtr> GetWordDataToSameTpye(WordType wordType) const;

    // Reads a map document by member name: missing members keep their defaults, unknown members
    // are ignored, and categories and directions may be numbers or member names. Returns false
    // when the text is not JSON or not an object; members of the wrong type are skipped. Every
    // problem goes to faults when given.
    static bool FromJson(std::string_view text, CrosswordMap& out, std::vector<std::string>* faults = nullptr);
    // The document form the game reads (numbers for categories and directions); indent < 0 is compact.
    std::string ToJson(int indent = 2) const;
};

}  // namespace Quillhaven::Crossword

#pragma once
#include <string>
#include <vector>

#include "wordplay/CrosswordMap.h"

namespace Quillhaven::Tools {

constexpr int BOARD_X = 10;
constexpr int BOARD_Y = 9;
constexpr int MIN_WORDS_PER_MAP = 8;
constexpr int MAX_WORDS_PER_MAP = 24;
constexpr int MAPS_PER_LEVEL = 8;
constexpr int MIN_PER_CATEGORY_IN_LEVEL = 2;

// A place for a word on the board.
struct Slot {
    int x = 0;
    int y = 0;
    bool across = true;
    int length = 0;
    int CellX(int i) const { return across ? x + i : x; }
    int CellY(int i) const { return across ? y : y + i; }
};

// The board while the generator fills it. Placing only through Fit/Place keeps the layout rules true
// at every step: each run of filled cells is exactly one word and crossing letters agree.
class Grid {
public:
    Grid();
    Crossword::Letter At(int x, int y) const { return Inside(x, y) ? cellLetters[y][x] : 0; }
    static bool Inside(int x, int y) { return x >= 0 && x < BOARD_X && y >= 0 && y < BOARD_Y; }
    // The letters the slot must take from words already there (0 where open); false when no word can
    // go there at all: off the board, touching a word side by side or end to end, or overlapping a
    // word of the same direction.
    bool Pattern(const Slot& slot, std::u16string& pattern) const;
    void Place(const Slot& slot, const std::u16string& letters);
    int Filled() const { return filledCells; }
    // A cell where an across and a down word meet.
    bool Crossed(int x, int y) const { return Inside(x, y) && acrossAt[y][x] && downAt[y][x]; }

private:
    Crossword::Letter cellLetters[BOARD_Y][BOARD_X];
    bool acrossAt[BOARD_Y][BOARD_X];
    bool downAt[BOARD_Y][BOARD_X];
    int filledCells = 0;
};

// Figures of one map's layout.
struct LayoutStats {
    int words = 0;
    int filledCells = 0;
    int crossings = 0;  // cells shared by an across and a down word
    int wordsWithTwoCrossings = 0;
    int twoLetterWords = 0;
    double CrossingsPerWord() const { return words ? 2.0 * crossings / words : 0.0; }
    double ShareTwoCrossings() const { return words ? static_cast<double>(wordsWithTwoCrossings) / words : 0.0; }
};

LayoutStats MeasureLayout(const Crossword::CrosswordMap& map);

// Every break of the layout rules, one message each: the number of words, missing clues, one-letter
// words, same-direction overlaps, letter runs that are not exactly one word, words that cross nothing
// and a map that falls apart into groups. Bounds, directions, categories, repeated words and crossing
// letters are the game's own map checker's (ValidateCrosswordMap); words it would reject are skipped.
std::vector<std::string> CheckLayout(const Crossword::CrosswordMap& map);

// Clues that name another answer of the same map: the player would be handed that word.
std::vector<std::string> CheckClueLeaks(const Crossword::CrosswordMap& map);

// Level rules over a catalogue in stage order: levels of eight maps, each with at least two words of
// every category and no word twice. `names` labels the maps in messages.
std::vector<std::string> CheckLevels(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<std::string>& names);

}  // namespace Quillhaven::Tools

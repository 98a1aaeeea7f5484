#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quillhaven::Crossword {

// One letter on the board: a single UTF-16 code unit (one Hangul syllable).
using Letter = char16_t;

// Letters of a UTF-8 text as UTF-16 code units; letter i of a word is cell i on the board.
std::u16string ToLetters(std::string_view utf8);
// The number of code units ToLetters would give, without building the string.
int LetterCount(std::string_view utf8);
// One letter as UTF-8 text (the zero letter gives "").
std::string LetterToUtf8(Letter letter);

// A word of the game: the answer, its meaning (the clue) and its knowledge category.
struct WordData {
    enum class WordType : std::uint8_t {
        Total = 0,
        Humanities = 1,
        Term = 2,
        GeneralCommonSense = 3,
        CurrentAffairsCommonSense = 4,
        Idiom = 5,
        Culture = 6,
        History = 7,
        Science = 8,
        Politics = 9,
        Economy = 10,
        Max = 11,
    };

    std::string word;
    std::string info;
    WordType wordType = WordType::Total;
    // The Hanja spelling where the word has one (maps may leave it out); shown once solved.
    std::string hanja;

    virtual ~WordData() = default;
    // The meaning followed by the Hanja, "… (漢字)"; the meaning alone when there is none.
    std::string InfoWithHanja() const { return hanja.empty() ? info : info + " (" + hanja + ")"; }
    std::u16string Letters() const { return ToLetters(word); }
    int Length() const { return LetterCount(word); }
};
using WordType = WordData::WordType;

// The enum member name ("Humanities") of a category; "" for numbers without a member.
std::string_view WordTypeName(WordType type);
// Parses a member name; false when no member has that name.
bool WordTypeFromName(std::string_view name, WordType& out);

struct CellIndex {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const CellIndex&) const = default;
};

// A word placed on a board, its first letter at column x, row y.
struct WordDataForGame : WordData {
    enum class Direction : std::uint8_t { None = 0, Horizontal = 1, Vertical = 2, All = 3 };

    int x = 0;
    int y = 0;
    Direction direction = Direction::None;

    // The cell of letter i: across words run right, down words run down.
    CellIndex CellOf(int i) const { return direction == Direction::Horizontal ? CellIndex{x + i, y} : CellIndex{x, y + i}; }
};
using Direction = WordDataForGame::Direction;
// Board generation reads a direction as bit flags.
constexpr bool HasFlag(Direction value, Direction flag) {
    return (static_cast<unsigned>(value) & static_cast<unsigned>(flag)) != 0;
}
std::string_view DirectionName(Direction direction);
bool DirectionFromName(std::string_view name, Direction& out);

// Words are shared between the map, the board cells and the checker, as references.
using WordDataForGamePtr = std::shared_ptr<WordDataForGame>;

}  // namespace Quillhaven::Crossword

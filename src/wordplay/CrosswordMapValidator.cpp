/*
 * Decides whether a map can be played and words each reason why not. The text overload parses the
 * document, passes the result to the map overload, and puts the file name on the faults of both
 * steps. The map overload checks the words in order while laying them on two board layers, across
 * and down, then compares the layers cell by cell. Faults are collected instead of stopping at the
 * first, so one run can report several problems.
 */
#include "wordplay/CrosswordMapValidator.h"

#include <array>
#include <unordered_map>

namespace Quillhaven::Crossword {

namespace {

std::string Quote(const WordDataForGame& w) { return "\"" + w.word + "\""; }
std::string Label(std::size_t i, const WordDataForGame& w) { return "wordDatas[" + std::to_string(i) + "] " + Quote(w); }
std::string Cell(int x, int y) {
    // Appending, not "(" + ..., which trips a false -Wrestrict in GCC 12.
    std::string s = "(";
    s += std::to_string(x);
    s += ", ";
    s += std::to_string(y);
    s += ")";
    return s;
}

struct Occupant {
    int word = -1;  // index in wordDatas, -1 = empty
    Letter letter = 0;
};

}  // namespace

std::vector<MapFault> ValidateCrosswordMap(const CrosswordMap& map) {
    std::vector<MapFault> faults;
    auto fault = [&](std::string text) { faults.push_back({std::string(), std::move(text)}); };
    if (map.wordDatas.empty()) fault("the map has no words");

    // The board as play builds it: per cell the across and the down word, a later word of the
    // same direction taking the cell.
    std::array<Occupant, static_cast<std::size_t>(BOARD_SIZE_X) * BOARD_SIZE_Y> across{}, down{};
    // The keys view the words' own text, which nothing changes during the check. emplace keeps the
    // first index, so if words 0, 4 and 7 are equal, both later ones are reported against 0.
    std::unordered_map<std::string_view, std::size_t> firstByText;
    for (std::size_t i = 0; i < map.wordDatas.size(); ++i) {
        const auto& wp = map.wordDatas[i];
        if (!wp) {
            fault("wordDatas[" + std::to_string(i) + "] is missing");
            continue;
        }
        const WordDataForGame& w = *wp;
        // Empty words never enter the table, so two of them are not also reported as repeats.
        if (w.word.empty()) {
            fault("wordDatas[" + std::to_string(i) + "] has an empty word");
        } else if (auto [it, fresh] = firstByText.emplace(w.word, i); !fresh) {
            fault(Label(i, w) + " repeats the word of wordDatas[" + std::to_string(it->second) + "]");
        }
        // Compared as a number because a document may hold a value outside the enum. A bad
        // category does not end the word's check; its cells are still examined.
        auto type = static_cast<int>(w.wordType);
        if (type < 1 || type > 10) fault(Label(i, w) + ": category " + std::to_string(type) + " is not one of 1-10");
        bool placed = w.direction == Direction::Horizontal || w.direction == Direction::Vertical;
        if (!placed) {
            fault(Label(i, w) + ": direction " + std::to_string(static_cast<int>(w.direction)) +
                  " is neither 1 (across) nor 2 (down)");
            // Without a valid direction the word belongs to neither layer.
            continue;
        }
        std::u16string letters = w.Letters();
        bool inside = true;
        // The whole word is tested before any letter is stored, because CellSlot does no range
        // check: (10, 0) would give slot 10, which is cell (0, 1). Only the first letter outside
        // is reported.
        for (int k = 0; k < static_cast<int>(letters.size()); ++k) {
            CellIndex c = w.CellOf(k);
            if (c.x < 0 || c.x >= BOARD_SIZE_X || c.y < 0 || c.y >= BOARD_SIZE_Y) {
                fault(Label(i, w) + ": letter " + std::to_string(k + 1) + " lies at " + Cell(c.x, c.y) +
                      ", outside the 10 x 9 board");
                inside = false;
                break;
            }
        }
        if (!inside) continue;
        auto& layer = w.direction == Direction::Horizontal ? across : down;
        for (int k = 0; k < static_cast<int>(letters.size()); ++k) {
            CellIndex c = w.CellOf(k);
            Occupant& cell = layer[CellSlot(c.x, c.y)];
            Letter letter = letters[static_cast<std::size_t>(k)];
            // The later word takes the cell; with another letter the earlier word could never be solved.
            if (cell.word >= 0 && cell.letter != letter) {
                const auto& earlier = *map.wordDatas[static_cast<std::size_t>(cell.word)];
                fault("cell " + Cell(c.x, c.y) + ": " + Quote(earlier) + " and " + Quote(w) +
                      " run the same way over it with different letters");
            }
            // Written even after a clash, so the crossing check below compares the later word's
            // letter.
            cell = {static_cast<int>(i), letter};
        }
    }
    for (int y = 0; y < BOARD_SIZE_Y; ++y)
        for (int x = 0; x < BOARD_SIZE_X; ++x) {
            auto& a = across[CellSlot(x, y)];
            auto& d = down[CellSlot(x, y)];
            // A cell can only conflict when both layers fill it; equal letters there are a proper
            // crossing.
            if (a.word < 0 || d.word < 0 || a.letter == d.letter) continue;
            const auto& aw = *map.wordDatas[static_cast<std::size_t>(a.word)];
            const auto& dw = *map.wordDatas[static_cast<std::size_t>(d.word)];
            fault("cell " + Cell(x, y) + ": across " + Quote(aw) + " has '" + LetterToUtf8(a.letter) + "' but down " + Quote(dw) +
                  " has '" + LetterToUtf8(d.letter) + "'");
        }
    return faults;
}

std::vector<MapFault> ValidateCrosswordMap(std::string_view jsonText, std::string_view fileName, CrosswordMap* parsed) {
    std::vector<std::string> readFaults;
    CrosswordMap own;
    CrosswordMap& map = parsed ? *parsed : own;
    // Members of the wrong type are skipped while read stays true, so the content rules still run.
    // Their entries in readFaults are enough to make the map unplayable even if those rules find
    // nothing.
    bool read = CrosswordMap::FromJson(jsonText, map, &readFaults);
    std::vector<MapFault> faults;
    faults.reserve(readFaults.size());
    for (auto& f : readFaults) faults.push_back({std::string(fileName), std::move(f)});
    if (!read) return faults;
    for (auto& f : ValidateCrosswordMap(map)) faults.push_back({std::string(fileName), std::move(f.message)});
    return faults;
}

// Leaves out the file names, so a caller that needs one adds it. An empty list gives "", which the
// catalogue stores as its mark for playable.
std::string JoinFaults(const std::vector<MapFault>& faults) {
    std::string out;
    for (const auto& f : faults) {
        if (!out.empty()) out += "; ";
        out += f.message;
    }
    return out;
}

}  // namespace Quillhaven::Crossword

/*
 * Tests and fills a crossword board while it is being built, then measures and checks finished
 * maps. Grid works in two steps: Pattern decides whether a slot is usable and which letters it
 * fixes, and Place writes the word without testing anything. MeasureLayout and CheckLayout share
 * no state with Grid; each rebuilds a local board of word indices from the map's word list.
 * CheckClueLeaks and CheckLevels need no board and compare texts, categories and words. The checks
 * gather messages instead of stopping at the first, and an empty list means nothing was found.
 */
#include "Layout.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

namespace Quillhaven::Tools {

using Crossword::Direction;
using Crossword::Letter;
using Crossword::WordDataForGame;

// The arrays have no initializers of their own, and Pattern reads a zero letter as an open cell,
// so all three must be cleared before first use.
Grid::Grid() {
    for (int y = 0; y < BOARD_Y; ++y)
        for (int x = 0; x < BOARD_X; ++x) {
            cellLetters[y][x] = 0;
            acrossAt[y][x] = downAt[y][x] = false;
        }
}

// Use the pattern only when this returns true: a failure part way through leaves it half filled.
bool Grid::Pattern(const Slot& s, std::u16string& pattern) const {
    int dx = s.across ? 1 : 0, dy = s.across ? 0 : 1;
    if (s.length < 2 || !Inside(s.x, s.y) || !Inside(s.CellX(s.length - 1), s.CellY(s.length - 1))) return false;
    // The cells just before and just after the slot must be empty, or the new word would join
    // another into a longer run. An across slot at (3,2) of length 4 looks at (2,2) and (7,2). At
    // gives 0 off the board, so an edge counts as empty.
    if (At(s.x - dx, s.y - dy) != 0 || At(s.CellX(s.length), s.CellY(s.length)) != 0) return false;
    pattern.assign(static_cast<std::size_t>(s.length), u'\0');
    for (int i = 0; i < s.length; ++i) {
        int x = s.CellX(i), y = s.CellY(i);
        if (cellLetters[y][x] != 0) {
            // A filled cell may be shared only with a word of the other direction. Its side
            // neighbours go unchecked, since they belong to the word being crossed.
            if (s.across ? acrossAt[y][x] : downAt[y][x]) return false;
            pattern[i] = cellLetters[y][x];
        } else if (At(x + dy, y + dx) != 0 || At(x - dy, y - dx) != 0) {
            return false;  // a new letter beside a word would start a run that is no word
        }
    }
    return true;
}

// Expects a slot that Pattern has just accepted, and at least s.length letters that agree with
// that pattern; existing letters are overwritten unchecked.
void Grid::Place(const Slot& s, const std::u16string& letters) {
    for (int i = 0; i < s.length; ++i) {
        int x = s.CellX(i), y = s.CellY(i);
        // Crossing cells are counted once: a five-letter word crossing one placed word adds 4.
        if (cellLetters[y][x] == 0) ++filledCells;
        cellLetters[y][x] = letters[i];
        (s.across ? acrossAt : downAt)[y][x] = true;
    }
}

namespace {

// Indices into the map's wordDatas of the words covering a cell, one for each direction; -1 means
// none, because 0 is a valid index.
struct Cell {
    int across = -1;
    int down = -1;
};

std::string Name(const WordDataForGame& w) { return "\"" + w.word + "\""; }
std::string At(int x, int y) {
    std::string s = "(";  // appended, not "(" + ..., which trips a false -Wrestrict in GCC 12
    s += std::to_string(x);
    s += ',';
    s += std::to_string(y);
    s += ')';
    return s;
}

bool OnBoard(const WordDataForGame& w) {
    if (w.direction != Direction::Horizontal && w.direction != Direction::Vertical) return false;
    // The start first: a start far off the board would overflow when the last cell is added.
    int len = w.Length();
    // The upper bound is the longer side of the board, so a down word too long for its column is
    // left to the last-cell test.
    if (len <= 0 || len > BOARD_X || !Grid::Inside(w.x, w.y)) return false;
    auto last = w.CellOf(len - 1);
    return Grid::Inside(last.x, last.y);
}

}  // namespace

LayoutStats MeasureLayout(const Crossword::CrosswordMap& map) {
    LayoutStats st;
    Cell grid[BOARD_Y][BOARD_X];
    std::vector<int> perWord(map.wordDatas.size(), 0);
    for (std::size_t i = 0; i < map.wordDatas.size(); ++i) {
        const auto& w = *map.wordDatas[i];
        ++st.words;
        if (w.Length() == 2) ++st.twoLetterWords;
        // Words off the board still count in the totals above, but add no cells or crossings.
        if (!OnBoard(w)) continue;
        for (int k = 0; k < w.Length(); ++k) {
            auto c = w.CellOf(k);
            (w.direction == Direction::Horizontal ? grid[c.y][c.x].across : grid[c.y][c.x].down) = static_cast<int>(i);
        }
    }
    for (auto& row : grid)
        for (auto& cell : row) {
            if (cell.across >= 0 || cell.down >= 0) ++st.filledCells;
            if (cell.across >= 0 && cell.down >= 0) {
                ++st.crossings;
                ++perWord[cell.across];
                ++perWord[cell.down];
            }
        }
    st.wordsWithTwoCrossings = static_cast<int>(std::count_if(perWord.begin(), perWord.end(), [](int n) { return n >= 2; }));
    return st;
}

std::vector<std::string> CheckLayout(const Crossword::CrosswordMap& map) {
    std::vector<std::string> faults;
    auto fault = [&](std::string m) { faults.push_back(std::move(m)); };
    int n = static_cast<int>(map.wordDatas.size());
    if (n < MIN_WORDS_PER_MAP || n > MAX_WORDS_PER_MAP)
        fault("holds " + std::to_string(n) + " words, allowed " + std::to_string(MIN_WORDS_PER_MAP) + "-" +
              std::to_string(MAX_WORDS_PER_MAP));

    Cell grid[BOARD_Y][BOARD_X];
    std::vector<bool> placed(map.wordDatas.size(), false);
    // Start, direction and length of each word on the board, to be matched against the runs of
    // filled cells below.
    std::set<std::tuple<int, int, bool, int>> extents;
    for (int i = 0; i < n; ++i) {
        if (!map.wordDatas[i]) continue;
        const auto& w = *map.wordDatas[i];
        if (w.info.empty()) fault("word " + Name(w) + " has no clue");
        if (w.Length() == 1) fault("word " + Name(w) + " is a single letter");
        if (!OnBoard(w)) continue;
        placed[i] = true;
        bool across = w.direction == Direction::Horizontal;
        extents.emplace(w.x, w.y, across, w.Length());
        for (int k = 0; k < w.Length(); ++k) {
            auto c = w.CellOf(k);
            int& owner = across ? grid[c.y][c.x].across : grid[c.y][c.x].down;
            if (owner >= 0)
                fault("words " + Name(*map.wordDatas[owner]) + " and " + Name(w) + " overlap " + (across ? "across" : "down") +
                      " at " + At(c.x, c.y));
            // After an overlap the later word owns the cell, so crossings there are credited to it
            // alone.
            owner = i;
        }
    }

    // Every run of two or more filled cells must be exactly one word: no words side by side or end to end.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass reads rows and the second columns; a is the line and b the position along
        // it.
        bool across = pass == 0;
        int lines = across ? BOARD_Y : BOARD_X, span = across ? BOARD_X : BOARD_Y;
        for (int a = 0; a < lines; ++a) {
            auto filled = [&](int t) {
                const Cell& c = across ? grid[a][t] : grid[t][a];
                return c.across >= 0 || c.down >= 0;
            };
            for (int b = 0; b < span;) {
                if (!filled(b)) {
                    ++b;
                    continue;
                }
                int start = b;
                while (b < span && filled(b)) ++b;
                int len = b - start;
                int x = across ? start : a, y = across ? a : start;
                // The whole run must match one word. Words of 3 and 2 letters placed end to end
                // from (2,3) make a run of 5, which matches neither. A run of one is just a cell
                // of a word going the other way.
                if (len >= 2 && !extents.count({x, y, across, len}))
                    fault(std::string("the ") + (across ? "across" : "down") + " run of " + std::to_string(len) +
                          " letters from " + At(x, y) + " is not exactly one word");
            }
        }
    }

    // Union-find over word indices: each word starts as its own group, and each crossing merges
    // two.
    std::vector<int> parent(map.wordDatas.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    };
    std::vector<int> crossings(map.wordDatas.size(), 0);
    for (auto& row : grid)
        for (auto& cell : row)
            if (cell.across >= 0 && cell.down >= 0) {
                ++crossings[cell.across];
                ++crossings[cell.down];
                parent[find(cell.across)] = find(cell.down);
            }
    std::set<int> groups;
    for (int i = 0; i < n; ++i) {
        if (!placed[i]) continue;
        // Only words on the board count, as skipped ones would each look like a separate group.
        groups.insert(find(i));
        if (crossings[i] == 0 && n > 1) fault("word " + Name(*map.wordDatas[i]) + " crosses no other word");
    }
    // Catches what the crossing test cannot: if A crosses only B and C only D, each word has a
    // crossing, yet there are two groups.
    if (groups.size() > 1) fault("the words form " + std::to_string(groups.size()) + " separate groups, not one");
    return faults;
}

std::vector<std::string> CheckClueLeaks(const Crossword::CrosswordMap& map) {
    std::vector<std::string> faults;
    for (const auto& clueWord : map.wordDatas)
        for (const auto& other : map.wordDatas) {
            // An empty word would be found in every clue, and a clue holding its own answer is not
            // this check's concern.
            if (!clueWord || !other || clueWord == other || other->word.empty() || clueWord->word == other->word) continue;
            // A plain, case-sensitive substring search, so "art" is also found inside "start".
            // Both orders of a pair are visited.
            if (clueWord->info.find(other->word) != std::string::npos)
                faults.push_back("the clue of " + Name(*clueWord) + " names " + Name(*other) + ", another answer of this map");
        }
    return faults;
}

// Needs a name for every map, at the same index.
std::vector<std::string> CheckLevels(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<std::string>& names) {
    std::vector<std::string> faults;
    if (maps.size() % MAPS_PER_LEVEL != 0)
        faults.push_back("the catalogue holds " + std::to_string(maps.size()) + " maps, not whole levels of " +
                         std::to_string(MAPS_PER_LEVEL));
    for (std::size_t start = 0; start < maps.size(); start += MAPS_PER_LEVEL) {
        // A short last level is still checked, against the same category minimum as a full one.
        std::size_t end = std::min(maps.size(), start + MAPS_PER_LEVEL);
        std::string level =
            "level " + std::to_string(start / MAPS_PER_LEVEL + 1) + " (" + names[start] + "-" + names[end - 1] + ")";
        // Categories run from 1 to 10, so index 0 stays unused. A word of another type is not
        // counted but still takes part in the repeat check.
        int perCategory[11] = {};
        std::map<std::string, std::size_t> seen;
        for (std::size_t m = start; m < end; ++m)
            for (const auto& wp : maps[m].wordDatas) {
                if (!wp) continue;
                auto type = static_cast<int>(wp->wordType);
                if (type >= 1 && type <= 10) ++perCategory[type];
                auto [it, fresh] = seen.emplace(wp->word, m);
                // The first map holding a word stays recorded, so a word in maps 1, 3 and 5 gives
                // two messages, both naming map 1. Repeats inside one map are not reported here.
                if (!fresh && it->second != m)
                    faults.push_back(level + ": word \"" + wp->word + "\" is in " + names[it->second] + " and " + names[m]);
            }
        for (int c = 1; c <= 10; ++c)
            if (perCategory[c] < MIN_PER_CATEGORY_IN_LEVEL)
                faults.push_back(level + ": category " + std::to_string(c) + " has " + std::to_string(perCategory[c]) +
                                 " word(s), at least " + std::to_string(MIN_PER_CATEGORY_IN_LEVEL) + " needed");
    }
    return faults;
}

}  // namespace Quillhaven::Tools

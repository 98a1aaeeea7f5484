#include "Generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "Catalogue.h"
#include "Rules.h"
#include "Text.h"

namespace Quillhaven::Tools {

using Crossword::Direction;
using Crossword::Letter;
using Crossword::WordDataForGame;

namespace {

// A small generator of our own, so the maps come out the same with every standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t state;
};

constexpr int MIN_LEN = 2;
constexpr int MAX_LEN = 5;
constexpr double OPENNESS_WEIGHT = 4.0;
constexpr double COMMON_OPENNESS = 60.0;  // words a letter of a common syllable meets
constexpr int LOOP_TRIES = 80;
constexpr int PRUNE_FLOOR = 10;
constexpr int MAX_IDIOMS_PER_MAP = 2;
constexpr double TWO_SYLLABLE_BONUS = 2.0;
constexpr double AHEAD_WEIGHT = 1.0;
constexpr double BEHIND_WEIGHT =
    0.5;  // of a stage behind a word's band, against one ahead  // per level of stages a word's difficulty lies ahead of this map
constexpr double CROSSED_SHARE_WEIGHT = 200.0;
constexpr double CELL_WEIGHT = 3.0;
constexpr int CELL_GOAL = 44;  // the cap of a map laid on its own, a little above a well-filled board
constexpr int FIRST_LEVEL_MAX_DIFFICULTY = 2;
// The board goals a catalogue is chosen by: 45 % of the cells on average, 38 % in every map, 55 %
// of the filled cells crossed.
constexpr double MEAN_CELLS_AIM = 0.45 * BOARD_X * BOARD_Y;
constexpr int LOWEST_CELLS_AIM = 35;
constexpr double CROSSED_AIM = 0.55;
constexpr double SPEARMAN_AIM = 0.9;   // stage number against the map's mean difficulty
constexpr double CURVE_WEIGHT = 10.0;  // a catalogue's Spearman against its mean cells
// About the share of the bank's letters a catalogue manages to lay; the rest cross too badly.
constexpr double SUPPLY_USED = 0.85;
constexpr int MIN_CAP = 30;
constexpr int MAX_CAP = 46;
constexpr int SHORT_MAP_ATTEMPTS = 4;  // times the attempts for a map that stays short of its cap
constexpr int TOP_UP_ROUNDS = 12;
constexpr int REGROW_ATTEMPTS = 8;  // times the attempts for a map grown again
constexpr int REGROW_MARGIN = 2;    // maps this close to the lowest goal are grown again too
constexpr int TOP_UP_STEP = 3;      // cells a map may gain per round, so the thinnest maps go first
constexpr int TOP_UP_TRIES = 60;
constexpr int TOP_UP_CAP = 46;
constexpr double TOP_UP_DIFFICULTY_WEIGHT = 3.0;  // per difficulty step away from the map's mean
// A hard word is laid where its letters get crossed: a bonus for a word crossing one of its open
// letters, a cost for each open letter a new hard word brings beyond the one it may keep.
constexpr double HARD_CROSS_BONUS = 6.0;
constexpr double HARD_OPEN_WEIGHT = 5.0;
constexpr double BREAK_WEIGHT = 1e5;  // a layout that breaks a rare or hard word rule is no map
constexpr int REPAIR_ROUNDS = 12;
constexpr double THEME_BONUS = 12.0;       // a word of the level's theme
constexpr double THEME_RESERVE = 6.0;      // a word kept for a later level's theme
constexpr double THEME_MAP_BONUS = 100.0;  // a map that follows its level's theme
// A catalogue that meets all five goals CatalogueScore counts scores at least this.
constexpr double ALL_GOALS_SCORE = 5000.0;
constexpr int EXTRA_ROUNDS = 2;
constexpr double THEMED_LEVEL_WEIGHT = 20.0;  // in a catalogue's score, per level that follows its theme

// Words by (length, position, letter), so a slot with fixed letters finds its candidates at once.
class WordIndex {
public:
    explicit WordIndex(const std::vector<BankWord>& bank, const KnownWords* alsoKnown = nullptr,
                       const SynonymList* synonymList = nullptr) {
        if (alsoKnown) known = *alsoKnown;
        if (synonymList) {
            std::unordered_map<std::string, int> at;
            for (int i = 0; i < static_cast<int>(bank.size()); ++i) at.emplace(bank[i].word, i);
            for (const auto& [word, others] : *synonymList)
                if (auto a = at.find(word); a != at.end())
                    for (const auto& other : others)
                        if (auto b = at.find(other); b != at.end()) synonyms.emplace(PairKey(a->second, b->second));
        }
        for (int i = 0; i < static_cast<int>(bank.size()); ++i) {
            int len = static_cast<int>(bank[i].letters.size());
            if (len < MIN_LEN || len > MAX_LEN) continue;
            byLength[len].push_back(i);
            for (int p = 0; p < len; ++p) byLetter[Key(len, p, bank[i].letters[p])].push_back(i);
        }
        for (const auto& w : bank) {
            opennessOf.push_back(Openness(w.letters));
            syllables.push_back(CodePoints(w.word));
            spellings.push_back(CodePoints(w.hanja));
            known.insert(syllables.back());
            std::vector<std::uint64_t> pairs;
            for (std::size_t i = 0; i + 1 < syllables.back().size(); ++i)
                pairs.push_back((static_cast<std::uint64_t>(syllables.back()[i]) << 32) | syllables.back()[i + 1]);
            bigrams.push_back(std::move(pairs));
        }
    }
    // Whether two words may not share a map: one holds the other or both hold one morpheme.
    bool ShareRoot(int a, int b) const {
        if (!synonyms.empty() && synonyms.count(PairKey(a, b))) return true;  // as bad as a shared root in one grid
        // Words that share a root share two syllables in a row; most pairs share none.
        bool pair = false;
        for (auto x : bigrams[a])
            for (auto y : bigrams[b]) pair = pair || x == y;
        return pair && Tools::ShareRoot(syllables[a], spellings[a], syllables[b], spellings[b], &known);
    }
    double OpennessOf(int w) const { return opennessOf[w]; }
    const std::vector<int>& With(int len, int pos, Letter c) const {
        auto it = byLetter.find(Key(len, pos, c));
        return it == byLetter.end() ? none : it->second;
    }
    const std::vector<int>& OfLength(int len) const { return byLength[len]; }
    // How easily later words cross this word: common letters have many words to meet them.
    double Openness(const std::u16string& letters) const {
        double sum = 0;
        for (Letter c : letters) {
            int n = 0;
            for (int len = MIN_LEN + 1; len <= MAX_LEN; ++len)
                for (int p = 0; p < len; ++p) n += static_cast<int>(With(len, p, c).size());
            sum += n;
        }
        return sum / static_cast<double>(letters.size());
    }

private:
    static std::uint32_t Key(int len, int pos, Letter c) { return (static_cast<std::uint32_t>(len * 8 + pos) << 16) | c; }
    std::unordered_map<std::uint32_t, std::vector<int>> byLetter;
    std::array<std::vector<int>, MAX_LEN + 1> byLength;
    std::vector<int> none;
    std::vector<double> opennessOf;
    std::vector<std::u32string> syllables, spellings;
    std::vector<std::vector<std::uint64_t>> bigrams;  // two syllables in a row, per word
    KnownWords known;
    static std::uint64_t PairKey(int a, int b) {
        return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint32_t>(std::max(a, b));
    }
    std::unordered_set<std::uint64_t> synonyms;  // listed synonym pairs of bank words
};

struct Placement {
    Slot slot;
    int word = -1;
};

// What the current level already holds; the next map is grown to fill its gaps.
struct LevelState {
    std::vector<char> used;  // per bank word, over the whole catalogue: no answer comes back
    std::array<int, 11> perCategory{};
    int mapInLevel = 0;
    // Per bank word, how many stages ahead of this map its difficulty comes up, if the unused words
    // were laid easiest first (0: this map's share); empty when there is no curve to follow.
    std::vector<float> ahead;
    int maxDifficulty = 5;
    int minDifficulty = 1;
    int wordsGoal = MAX_WORDS_PER_MAP;
    int cellCap = CELL_GOAL;  // the map's share of the cells the unused words can fill
    // Per bank word: in this level's theme, and kept for a later level's theme; empty without themes.
    const std::vector<char>* theme = nullptr;
    const std::vector<char>* reserved = nullptr;
};

struct Layout {
    std::vector<Placement> words;
    int crossings = 0;
    double score = -1e9;
};

// Breaks of the rare and hard word rules (CheckWordRules); `culprits` gets, latest first, the
// words whose removal would mend them.
// Breaks of the rare and hard word rules (CheckWordRules says the same of a map); `culprits` gets,
// latest word first, the words whose removal would mend them.
int LayoutBreaks(const Layout& layout, const std::vector<BankWord>& bankWords, std::vector<int>* culprits) {
    int owner[2][BOARD_Y][BOARD_X];
    for (auto& plane : owner)
        for (auto& row : plane) std::fill(std::begin(row), std::end(row), -1);
    const int n = static_cast<int>(layout.words.size());
    for (int k = 0; k < n; ++k) {
        const Slot& s = layout.words[k].slot;
        for (int i = 0; i < s.length; ++i) owner[s.across ? 0 : 1][s.CellY(i)][s.CellX(i)] = k;
    }
    int breaks = 0, rare = 0, leastCrossedRare = -1, leastCrossings = 99;
    auto blame = [&](int k) {
        ++breaks;
        if (culprits) culprits->push_back(k);
    };
    for (int k = n - 1; k >= 0; --k) {
        const auto& w = bankWords[layout.words[k].word];
        if (w.difficulty < HARD_DIFFICULTY) continue;
        const bool rareWord = w.difficulty >= RARE_DIFFICULTY;
        const Slot& s = layout.words[k].slot;
        int crossed = 0;
        for (int i = 0; i < s.length; ++i) {
            int by = owner[s.across ? 1 : 0][s.CellY(i)][s.CellX(i)];
            if (by < 0) continue;
            ++crossed;
            if (rareWord && by < k && bankWords[layout.words[by].word].difficulty >= RARE_DIFFICULTY) blame(k);
        }
        if (s.length - crossed > 1 || (rareWord && crossed < 2)) blame(k);
        if (rareWord) {
            ++rare;
            if (crossed < leastCrossings) leastCrossings = crossed, leastCrossedRare = k;
        }
    }
    if (rare > MAX_RARE_PER_MAP) blame(leastCrossedRare);
    return breaks;
}

class MapGrower {
public:
    MapGrower(const std::vector<BankWord>& bank, const WordIndex& index, const LevelState& level,
              const std::vector<int>& useCount)
        : bankWords(bank), wordIndex(index), levelState(level), uses(useCount), inMap(bank.size(), 0) {}

    Layout Grow(Rng& rng) {
        Layout layout;
        Grid grid;
        Reset();
        std::array<int, 11> mapCategories{};

        // The first word: a long one anywhere on the board (the finished puzzle is centred).
        {
            int len = 4 + rng.Below(2);
            Slot s;
            s.across = rng.Below(2) == 0;
            s.length = len;
            s.x = s.across ? rng.Below(BOARD_X - len + 1) : 1 + rng.Below(BOARD_X - 2);
            s.y = s.across ? 1 + rng.Below(BOARD_Y - 2) : rng.Below(BOARD_Y - len + 1);
            int best = -1;
            double bestScore = -1e9;
            // Late in the catalogue most long words are taken: draw among the usable ones only.
            firstPool.clear();
            for (int w : wordIndex.OfLength(len))
                if (Usable(w)) firstPool.push_back(w);
            for (int tries = 0; tries < 40 && !firstPool.empty(); ++tries) {
                int w = firstPool[static_cast<std::size_t>(rng.Below(static_cast<int>(firstPool.size())))];
                if (IsHard(bankWords[w])) continue;  // all its letters would wait for crossings
                double sc = WordScore(w, mapCategories) + rng.Unit() * 3;
                if (sc > bestScore) bestScore = sc, best = w;
            }
            if (best < 0) return layout;
            Put(grid, layout, s, best, mapCategories);
        }
        GrowOn(grid, layout, mapCategories, rng);
        Prune(layout, grid);
        Repair(layout, grid);
        layout.score = MapScore(layout, grid);
        return layout;
    }

    // More words on a finished layout, up to the level's cell cap; what is there stays.
    Layout Extend(const Layout& base, Rng& rng) {
        Layout layout;
        Grid grid;
        Reset();
        std::array<int, 11> mapCategories{};
        for (const auto& p : base.words) Put(grid, layout, p.slot, p.word, mapCategories);
        layout.crossings = base.crossings;
        GrowOn(grid, layout, mapCategories, rng);
        Repair(layout, grid);
        layout.score = MapScore(layout, grid);
        return layout;
    }

    int Breaks(const Layout& layout, std::vector<int>* culprits = nullptr) const {
        return LayoutBreaks(layout, bankWords, culprits);
    }

private:
    void Reset() {
        for (int w : placedWords) inMap[static_cast<std::size_t>(w)] = 0;
        placedWords.clear();
        idiomCount = 0;
        rareCount = 0;
    }

    void GrowOn(Grid& grid, Layout& layout, std::array<int, 11>& mapCategories, Rng& rng) {
        int target = levelState.wordsGoal;

        std::u16string pattern;
        struct Candidate {
            Slot slot;
            int word;
            int fixed;
            double score;
        };
        std::vector<Candidate> candidates;
        while (static_cast<int>(layout.words.size()) < target && grid.Filled() < levelState.cellCap) {
            candidates.clear();
            // Open letters of placed hard words that still want a crossing, and where rare words lie.
            bool wanted[BOARD_Y][BOARD_X] = {};
            bool rareAt[BOARD_Y][BOARD_X] = {};
            for (const auto& p : layout.words) {
                const auto& b = bankWords[p.word];
                if (!IsHard(b)) continue;
                int open = 0;
                for (int i = 0; i < p.slot.length; ++i) open += !grid.Crossed(p.slot.CellX(i), p.slot.CellY(i));
                for (int i = 0; i < p.slot.length; ++i) {
                    int x = p.slot.CellX(i), y = p.slot.CellY(i);
                    if (IsRare(b)) rareAt[y][x] = true;
                    if (!grid.Crossed(x, y) && (open > 1 || (IsRare(b) && p.slot.length - open < 2))) wanted[y][x] = true;
                }
            }
            for (int across = 0; across < 2; ++across)
                for (int len = MIN_LEN; len <= MAX_LEN; ++len)
                    for (int y = 0; y < BOARD_Y; ++y)
                        for (int x = 0; x < BOARD_X; ++x) {
                            Slot s{x, y, across == 1, len};
                            if (!grid.Pattern(s, pattern)) continue;
                            int fixed = 0, pick = -1;
                            std::size_t pickSize = 0;
                            for (int p = 0; p < len; ++p)
                                if (pattern[p]) {
                                    ++fixed;
                                    const auto& list = wordIndex.With(len, p, pattern[p]);
                                    if (pick < 0 || list.size() < pickSize) pick = p, pickSize = list.size();
                                }
                            if (fixed == 0 || fixed == len || pickSize == 0) continue;
                            for (int w : wordIndex.With(len, pick, pattern[pick])) {
                                if (!Usable(w)) continue;
                                const auto& letters = bankWords[w].letters;
                                bool match = true;
                                for (int p = 0; p < len && match; ++p) match = !pattern[p] || pattern[p] == letters[p];
                                if (!match) continue;
                                int meets = 0;
                                bool rareMeetsRare = false;
                                for (int p = 0; p < len; ++p)
                                    if (pattern[p]) {
                                        meets += wanted[s.CellY(p)][s.CellX(p)];
                                        rareMeetsRare = rareMeetsRare || (IsRare(bankWords[w]) && rareAt[s.CellY(p)][s.CellX(p)]);
                                    }
                                if (rareMeetsRare) continue;
                                double sc = 14.0 * (fixed - 1) + WordScore(w, mapCategories) + rng.Unit() * 4 +
                                            HARD_CROSS_BONUS * meets -
                                            (IsHard(bankWords[w]) ? HARD_OPEN_WEIGHT * std::max(0, len - fixed - 1) : 0.0);
                                candidates.push_back({s, w, fixed, sc});
                            }
                        }
            int n = static_cast<int>(layout.words.size());
            // A word that meets two placed words closes a loop at once.
            const Candidate* closing = nullptr;
            for (const auto& c : candidates)
                if (c.fixed >= 2 && (!closing || c.score > closing->score)) closing = &c;
            if (closing) {
                layout.crossings += closing->fixed;
                Put(grid, layout, closing->slot, closing->word, mapCategories);
                continue;
            }
            // Else two new words that close a loop between two placed ones.
            if (n + 2 <= target && TryCorner(grid, layout, rng, mapCategories)) continue;
            // Else three new words that make a loop with a placed one.
            if (n + 3 <= target && TryLoop(grid, layout, rng, mapCategories)) continue;
            if (candidates.empty()) break;
            auto best = std::max_element(candidates.begin(), candidates.end(),
                                         [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
            layout.crossings += best->fixed;
            Put(grid, layout, best->slot, best->word, mapCategories);
        }
    }

    // Drops words that hang on by one crossing while that raises the crossings per word, which it
    // does once the map has more crossings than words; maps keep at least PRUNE_FLOOR words.
    void Prune(Layout& layout, Grid& grid) {
        for (;;) {
            int n = static_cast<int>(layout.words.size());
            if (n <= PRUNE_FLOOR || layout.crossings <= n || grid.Filled() <= levelState.cellCap) return;
            int owner[BOARD_Y][BOARD_X];
            for (auto& row : owner) std::fill(std::begin(row), std::end(row), -1);
            std::vector<int> crossings(layout.words.size(), 0);
            for (int k = 0; k < n; ++k) {
                const Slot& s = layout.words[k].slot;
                for (int i = 0; i < s.length; ++i) {
                    int& o = owner[s.CellY(i)][s.CellX(i)];
                    if (o >= 0) ++crossings[o], ++crossings[k];
                    o = k;
                }
            }
            int drop = -1;
            for (int k = 0; k < n; ++k)
                if (crossings[k] == 1 && (drop < 0 || layout.words[k].slot.length < layout.words[drop].slot.length)) drop = k;
            if (drop < 0) return;
            inMap[layout.words[drop].word] = 0;
            placedWords.erase(std::find(placedWords.begin(), placedWords.end(), layout.words[drop].word));
            idiomCount -= IsIdiom(bankWords[layout.words[drop].word]);
            rareCount -= IsRare(bankWords[layout.words[drop].word]);
            layout.words.erase(layout.words.begin() + drop);
            --layout.crossings;
            grid = Grid();
            for (const auto& p : layout.words) grid.Place(p.slot, bankWords[p.word].letters);
        }
    }

    // Takes out words that break a rare or hard word rule, where that leaves a sound layout.
    void Repair(Layout& layout, Grid& grid) {
        std::vector<int> culprits;
        for (int round = 0; round < REPAIR_ROUNDS; ++round) {
            culprits.clear();
            if (Breaks(layout, &culprits) == 0) return;
            bool removed = false;
            for (int k : culprits)
                if ((removed = Remove(layout, grid, k))) break;
            if (!removed) return;
        }
    }

    // Removes word k and whatever no longer hangs together with the largest group; false when two of
    // its letters side by side are crossed (they would stay as a run that is no word).
    bool Remove(Layout& layout, Grid& grid, int k) {
        const Slot& gone = layout.words[k].slot;
        for (int i = 0; i + 1 < gone.length; ++i)
            if (grid.Crossed(gone.CellX(i), gone.CellY(i)) && grid.Crossed(gone.CellX(i + 1), gone.CellY(i + 1))) return false;
        std::vector<Placement> rest;
        for (int j = 0; j < static_cast<int>(layout.words.size()); ++j)
            if (j != k) rest.push_back(layout.words[j]);
        // Groups of the words left, joined where they cross.
        const int n = static_cast<int>(rest.size());
        int owner[2][BOARD_Y][BOARD_X];
        for (auto& plane : owner)
            for (auto& row : plane) std::fill(std::begin(row), std::end(row), -1);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < rest[j].slot.length; ++i)
                owner[rest[j].slot.across ? 0 : 1][rest[j].slot.CellY(i)][rest[j].slot.CellX(i)] = j;
        std::vector<int> group(n);
        for (int j = 0; j < n; ++j) group[j] = j;
        std::function<int(int)> find = [&](int j) { return group[j] == j ? j : group[j] = find(group[j]); };
        for (int y = 0; y < BOARD_Y; ++y)
            for (int x = 0; x < BOARD_X; ++x)
                if (owner[0][y][x] >= 0 && owner[1][y][x] >= 0) group[find(owner[0][y][x])] = find(owner[1][y][x]);
        std::vector<int> size(n, 0);
        for (int j = 0; j < n; ++j) size[find(j)] += rest[j].slot.length;
        int keep = n ? static_cast<int>(std::max_element(size.begin(), size.end()) - size.begin()) : -1;
        Layout kept;
        for (int j = 0; j < n; ++j)
            if (find(j) == keep) kept.words.push_back(rest[j]);
        for (const auto& p : layout.words) {
            bool stays = std::any_of(kept.words.begin(), kept.words.end(), [&](const Placement& q) { return q.word == p.word; });
            if (stays) continue;
            inMap[p.word] = 0;
            placedWords.erase(std::find(placedWords.begin(), placedWords.end(), p.word));
            idiomCount -= IsIdiom(bankWords[p.word]);
            rareCount -= IsRare(bankWords[p.word]);
        }
        grid = Grid();
        for (const auto& p : kept.words) grid.Place(p.slot, bankWords[p.word].letters);
        kept.crossings = 0;
        for (int y = 0; y < BOARD_Y; ++y)
            for (int x = 0; x < BOARD_X; ++x) kept.crossings += grid.Crossed(x, y);
        layout.words = std::move(kept.words);
        layout.crossings = kept.crossings;
        return true;
    }

    static bool IsIdiom(const BankWord& w) { return w.category == 5 && w.letters.size() == 4; }
    static bool IsRare(const BankWord& w) { return w.difficulty >= RARE_DIFFICULTY; }
    static bool IsHard(const BankWord& w) { return w.difficulty >= HARD_DIFFICULTY; }

    // Not yet used, easy enough for the level, within the idiom allowance, and no clue of the map
    // names it nor does its clue name a placed answer.
    bool Usable(int w) const {
        const auto& b = bankWords[w];
        if (inMap[w] || levelState.used[w] || b.difficulty > levelState.maxDifficulty || b.difficulty < levelState.minDifficulty)
            return false;
        if (IsIdiom(b) && idiomCount >= MAX_IDIOMS_PER_MAP) return false;
        if (IsRare(b) && rareCount >= MAX_RARE_PER_MAP) return false;
        for (int p : placedWords) {
            const auto& o = bankWords[p];
            if (b.clue.find(o.word) != std::string::npos || o.clue.find(b.word) != std::string::npos) return false;
            if (wordIndex.ShareRoot(w, p)) return false;
        }
        return true;
    }

    // Words placed in one step: no clue of one names another, and the idiom allowance holds.
    bool Together(std::initializer_list<int> words) const {
        int idioms = idiomCount, rare = rareCount;
        for (int a : words) {
            idioms += IsIdiom(bankWords[a]);
            rare += IsRare(bankWords[a]);
            for (int b : words)
                if (a != b && (bankWords[a].clue.find(bankWords[b].word) != std::string::npos || wordIndex.ShareRoot(a, b)))
                    return false;
        }
        return idioms <= MAX_IDIOMS_PER_MAP && rare <= MAX_RARE_PER_MAP;
    }

    bool Fits(int w, const std::u16string& pattern) const {
        const auto& letters = bankWords[w].letters;
        if (letters.size() != pattern.size() || !Usable(w)) return false;
        for (std::size_t p = 0; p < pattern.size(); ++p)
            if (pattern[p] && pattern[p] != letters[p]) return false;
        return true;
    }

    struct Pick {
        int word = -1;
        Slot slot;
        double score = -1e18;
    };
    using PickByLetter = std::unordered_map<Letter, Pick>;

    // Every slot of the given direction through the placed letter at (ax, ay) that reaches the open
    // cell (fx, fy) on the same line, at most five long: the best word per letter it brings to the
    // far cell.
    void CollectThrough(const Grid& grid, bool across, int ax, int ay, int fx, int fy, Rng& rng,
                        const std::array<int, 11>& mapCategories, PickByLetter& out) const {
        int a = across ? ax : ay, f = across ? fx : fy;
        int dist = std::abs(f - a);
        std::u16string pat;
        for (int before = 0; before <= 4 - dist; ++before)
            for (int after = 0; before + after <= 4 - dist; ++after) {
                int lo = std::min(a, f) - before;
                Slot s{across ? lo : ax, across ? ay : lo, across, dist + 1 + before + after};
                int atA = a - lo, atF = f - lo;
                if (!grid.Pattern(s, pat) || !pat[atA] || pat[atF]) continue;
                for (int w : wordIndex.With(s.length, atA, pat[atA])) {
                    if (!Fits(w, pat)) continue;
                    double score = WordScore(w, mapCategories) + rng.Unit() * 4;
                    auto& p = out[bankWords[w].letters[atF]];
                    if (score > p.score) p = {w, s, score};
                }
            }
    }

    void PutCounted(Grid& grid, Layout& layout, const Slot& slot, int w, std::array<int, 11>& mapCategories) {
        std::u16string pat;
        grid.Pattern(slot, pat);
        layout.crossings += static_cast<int>(std::count_if(pat.begin(), pat.end(), [](Letter c) { return c != 0; }));
        Put(grid, layout, slot, w, mapCategories);
    }

    // A loop closed by two new words between a placed across word A and a placed down word E: C
    // crosses A, D crosses E, and C and D meet in an open cell. Both have many words to choose
    // from, so some pair that agrees in the meeting cell is usually there.
    bool TryCorner(Grid& grid, Layout& layout, Rng& rng, std::array<int, 11>& mapCategories) {
        struct Try {
            int a, i, e, j;
        };
        std::vector<Try> tries;
        const auto& ws = layout.words;
        for (int a = 0; a < static_cast<int>(ws.size()); ++a)
            for (int e = 0; e < static_cast<int>(ws.size()); ++e) {
                if (!ws[a].slot.across || ws[e].slot.across) continue;
                for (int i = 0; i < ws[a].slot.length; ++i)
                    for (int j = 0; j < ws[e].slot.length; ++j) {
                        int cx = ws[a].slot.CellX(i), cy = ws[e].slot.CellY(j);  // where C and D meet
                        int dy = std::abs(cy - ws[a].slot.y), dx = std::abs(cx - ws[e].slot.x);
                        if (dy >= 2 && dy <= 4 && dx >= 2 && dx <= 4 && grid.At(cx, cy) == 0) tries.push_back({a, i, e, j});
                    }
            }
        for (std::size_t i = tries.size(); i > 1; --i)
            std::swap(tries[i - 1], tries[static_cast<std::size_t>(rng.Below(static_cast<int>(i)))]);
        int evaluated = 0;
        std::u16string pat;
        for (const auto& t : tries) {
            const Slot& sa = ws[t.a].slot;
            const Slot& se = ws[t.e].slot;
            int cx = sa.CellX(t.i), cy = se.CellY(t.j);
            PickByLetter byC, byD;
            CollectThrough(grid, false, cx, sa.y, cx, cy, rng, mapCategories, byC);
            if (byC.empty()) continue;
            CollectThrough(grid, true, se.x, cy, cx, cy, rng, mapCategories, byD);
            if (byD.empty()) continue;
            if (++evaluated > LOOP_TRIES) break;
            const Pick* bestC = nullptr;
            const Pick* bestD = nullptr;
            for (const auto& [letter, pc] : byC) {
                auto pd = byD.find(letter);
                if (pd == byD.end() || pd->second.word == pc.word) continue;
                if (!bestC || pc.score + pd->second.score > bestC->score + bestD->score) bestC = &pc, bestD = &pd->second;
            }
            if (!bestC) continue;
            Grid trial = grid;
            trial.Place(bestC->slot, bankWords[bestC->word].letters);
            inMap[bestC->word] = 1;
            placedWords.push_back(bestC->word);
            idiomCount += IsIdiom(bankWords[bestC->word]);
            rareCount += IsRare(bankWords[bestC->word]);
            bool fits = trial.Pattern(bestD->slot, pat) && Fits(bestD->word, pat);
            idiomCount -= IsIdiom(bankWords[bestC->word]);
            rareCount -= IsRare(bankWords[bestC->word]);
            placedWords.pop_back();
            inMap[bestC->word] = 0;
            if (!fits) continue;
            PutCounted(grid, layout, bestC->slot, bestC->word, mapCategories);
            PutCounted(grid, layout, bestD->slot, bestD->word, mapCategories);
            return true;
        }
        return false;
    }

    // A loop of four made from a placed word A: two new words C and D cross A two to four cells
    // apart, and a new word B parallel to A crosses both. C and D each have many words (and
    // lengths) to choose from, so a B that meets both is found far more often than a word that
    // closes a loop on its own.
    bool TryLoop(Grid& grid, Layout& layout, Rng& rng, std::array<int, 11>& mapCategories) {
        struct Try {
            int a, i1, gap, d;
        };
        std::vector<Try> tries;
        for (int k = 0; k < static_cast<int>(layout.words.size()); ++k) {
            int len = layout.words[k].slot.length;
            for (int gap = 2; gap <= 4; ++gap)
                for (int i1 = 0; i1 + gap < len; ++i1)
                    for (int d : {-4, -3, -2, 2, 3, 4}) tries.push_back({k, i1, gap, d});
        }
        for (std::size_t i = tries.size(); i > 1; --i)
            std::swap(tries[i - 1], tries[static_cast<std::size_t>(rng.Below(static_cast<int>(i)))]);

        std::u16string pat, patB;
        int evaluated = 0;
        for (const auto& t : tries) {
            const Slot a = layout.words[t.a].slot;
            int px = a.across ? 0 : 1, py = a.across ? 1 : 0;  // one step away from A
            auto collect = [&](int i, PickByLetter& out) {
                CollectThrough(grid, !a.across, a.CellX(i), a.CellY(i), a.CellX(i) + px * t.d, a.CellY(i) + py * t.d, rng,
                               mapCategories, out);
            };
            PickByLetter byC, byD;
            collect(t.i1, byC);
            if (byC.empty()) continue;
            collect(t.i1 + t.gap, byD);
            if (byD.empty()) continue;
            if (++evaluated > LOOP_TRIES) break;
            Grid trial = grid;  // C and D with any word, to see which B slots stay open
            trial.Place(byC.begin()->second.slot, bankWords[byC.begin()->second.word].letters);
            trial.Place(byD.begin()->second.slot, bankWords[byD.begin()->second.word].letters);
            int lineX = a.CellX(t.i1) + px * t.d, lineY = a.CellY(t.i1) + py * t.d;  // B's cell on C
            const Pick* bestC = nullptr;
            const Pick* bestD = nullptr;
            int bestB = -1;
            Slot bestSlot;
            double best = -1e18;
            for (int p1 = 0; p1 + t.gap < MAX_LEN; ++p1)
                for (int len = p1 + t.gap + 1; len <= MAX_LEN; ++len) {
                    int p2 = p1 + t.gap;
                    Slot sb{a.across ? lineX - p1 : lineX, a.across ? lineY : lineY - p1, a.across, len};
                    if (!trial.Pattern(sb, patB)) continue;
                    for (const auto& [c1, pc] : byC)
                        for (int w : wordIndex.With(len, p1, c1)) {
                            auto pd = byD.find(bankWords[w].letters[p2]);
                            if (pd == byD.end() || w == pc.word || w == pd->second.word || pc.word == pd->second.word) continue;
                            if (!Together({pc.word, pd->second.word, w})) continue;
                            patB[p1] = c1;
                            patB[p2] = bankWords[w].letters[p2];
                            if (!Fits(w, patB)) continue;
                            double score = pc.score + pd->second.score + WordScore(w, mapCategories) + rng.Unit() * 4;
                            if (score > best) best = score, bestB = w, bestC = &pc, bestD = &pd->second, bestSlot = sb;
                        }
                }
            if (bestB < 0) continue;
            PutCounted(grid, layout, bestC->slot, bestC->word, mapCategories);
            PutCounted(grid, layout, bestD->slot, bestD->word, mapCategories);
            PutCounted(grid, layout, bestSlot, bestB, mapCategories);
            return true;
        }
        return false;
    }

    double WordScore(int w, const std::array<int, 11>& mapCategories) const {
        const auto& word = bankWords[w];
        int len = static_cast<int>(word.letters.size());
        double sc = len == 2 ? TWO_SYLLABLE_BONUS : len == 3 ? 1.0 : 2.0;
        sc -= AheadPenalty(w);
        int cat = word.category;
        int have = levelState.perCategory[cat] + mapCategories[cat];
        if (have < MIN_PER_CATEGORY_IN_LEVEL) sc += 3.0 + 2.0 * levelState.mapInLevel;
        if (mapCategories[cat] == 0) sc += 2.0;
        sc -= 6.0 * uses[w];
        sc += OPENNESS_WEIGHT * std::min(1.0, wordIndex.OpennessOf(w) / COMMON_OPENNESS);
        if (levelState.theme) sc += THEME_BONUS * (*levelState.theme)[w] - THEME_RESERVE * (*levelState.reserved)[w];
        return sc;
    }

    double AheadPenalty(int w) const {
        return levelState.ahead.empty() ? 0.0 : AHEAD_WEIGHT * levelState.ahead[w] / MAPS_PER_LEVEL;
    }

    double MapScore(const Layout& layout, const Grid& grid) const {
        int n = static_cast<int>(layout.words.size());
        double perWord = n ? 2.0 * layout.crossings / n : 0.0;
        if (n < MIN_WORDS_PER_MAP) return -1e6 + 10.0 * n + perWord;  // no map, but more words is closer
        int twoLetter = 0, reuse = 0, themed = 0;
        std::array<int, 11> cats{};
        for (const auto& p : layout.words) {
            if (levelState.theme) themed += (*levelState.theme)[p.word];
            twoLetter += p.slot.length == 2;
            reuse += uses[p.word];
            ++cats[bankWords[p.word].category];
        }
        int cells = grid.Filled();
        double crossedShare = cells ? static_cast<double>(layout.crossings) / cells : 0.0;
        double sc = CROSSED_SHARE_WEIGHT * crossedShare + CELL_WEIGHT * std::min(cells, levelState.cellCap) + 0.3 * cells +
                    1.0 * twoLetter - 1.0 * reuse + 10.0 * perWord - BREAK_WEIGHT * Breaks(layout) +
                    (themed >= THEME_SHARE * n ? THEME_MAP_BONUS : 0.0);
        for (const auto& p : layout.words) sc -= AheadPenalty(p.word);
        // Gaps of the level this map closes count most near the level's end.
        for (int c = 1; c <= 10; ++c) {
            int have = std::min(MIN_PER_CATEGORY_IN_LEVEL, levelState.perCategory[c] + cats[c]);
            sc += (2.0 + levelState.mapInLevel * 1.5) * have;
        }
        return sc;
    }

    void Put(Grid& grid, Layout& layout, const Slot& s, int w, std::array<int, 11>& mapCategories) {
        grid.Place(s, bankWords[w].letters);
        layout.words.push_back({s, w});
        inMap[w] = 1;
        placedWords.push_back(w);
        idiomCount += IsIdiom(bankWords[w]);
        rareCount += IsRare(bankWords[w]);
        ++mapCategories[bankWords[w].category];
    }

    const std::vector<BankWord>& bankWords;
    const WordIndex& wordIndex;
    const LevelState& levelState;
    const std::vector<int>& uses;
    std::vector<char> inMap;
    std::vector<int> placedWords;
    std::vector<int> firstPool;
    int idiomCount = 0;
    int rareCount = 0;
};

Crossword::CrosswordMap ToMap(const Layout& layout, const std::vector<BankWord>& bank) {
    std::vector<Placement> order = layout.words;
    // Centre the puzzle on the board: a layout grown from a corner would look lopsided there.
    int minX = BOARD_X, minY = BOARD_Y, maxX = -1, maxY = -1;
    for (const auto& p : order) {
        minX = std::min(minX, p.slot.x);
        minY = std::min(minY, p.slot.y);
        maxX = std::max(maxX, p.slot.CellX(p.slot.length - 1));
        maxY = std::max(maxY, p.slot.CellY(p.slot.length - 1));
    }
    int dx = (BOARD_X - (maxX - minX + 1)) / 2 - minX, dy = (BOARD_Y - (maxY - minY + 1)) / 2 - minY;
    for (auto& p : order) {
        p.slot.x += dx;
        p.slot.y += dy;
    }
    // Reading order: the first row first, across before down at the same cell.
    std::sort(order.begin(), order.end(), [](const Placement& a, const Placement& b) {
        if (a.slot.y != b.slot.y) return a.slot.y < b.slot.y;
        if (a.slot.x != b.slot.x) return a.slot.x < b.slot.x;
        return a.slot.across && !b.slot.across;
    });
    Crossword::CrosswordMap out;
    out.mapSizeX = BOARD_X;
    out.mapSizeY = BOARD_Y;
    for (const auto& p : order) {
        auto ptr = std::make_shared<WordDataForGame>();
        WordDataForGame& w = *ptr;
        const auto& b = bank[static_cast<std::size_t>(p.word)];
        w.word = b.word;
        w.info = b.clue;
        w.hanja = b.hanja;
        w.wordType = static_cast<Crossword::WordType>(b.category);
        w.x = p.slot.x;
        w.y = p.slot.y;
        w.direction = p.slot.across ? Direction::Horizontal : Direction::Vertical;
        out.wordDatas.push_back(std::move(ptr));
    }
    return out;
}

// How far ahead each unused word's difficulty comes up if the unused words were laid easiest first,
// in stages: the words of a difficulty start after the letters of every easier unused word, and a
// stage takes its share of the letters left. Reckoned afresh for every map, so words a map could not
// place stay at the front for the next one.
std::vector<float> StagesAhead(const std::vector<BankWord>& bank, const std::vector<char>& used, int mapsLeft) {
    double letters[7] = {};
    for (std::size_t i = 0; i < bank.size(); ++i)
        if (!used[i]) letters[std::clamp(bank[i].difficulty, 0, 6)] += static_cast<double>(bank[i].letters.size());
    double total = 0, before[7] = {};
    for (int d = 0; d < 7; ++d) before[d] = total, total += letters[d];
    double share = std::max(1.0, total / std::max(1, mapsLeft));
    std::vector<float> ahead(bank.size(), 0.0F);
    for (std::size_t i = 0; i < bank.size(); ++i)
        ahead[i] = static_cast<float>(std::max(0.0, before[std::clamp(bank[i].difficulty, 0, 6)] / share - 1.0));
    return ahead;
}

// The other way to follow the curve, for a bank with words to spare: each difficulty owns the
// stages its share of the whole bank's letters covers, and a word is that many stages ahead of its
// band (or, at half the weight, behind it). Words a band leaves unused stay unused.
std::vector<float> BandDistance(const std::vector<BankWord>& bank, int totalMaps, int stage) {
    double letters[7] = {};
    for (const auto& w : bank) letters[std::clamp(w.difficulty, 0, 6)] += static_cast<double>(w.letters.size());
    double total = 0, before[8] = {};
    for (int d = 0; d < 7; ++d) before[d] = total, total += letters[d];
    before[7] = total;
    std::vector<float> ahead(bank.size(), 0.0F);
    if (total <= 0) return ahead;
    for (std::size_t i = 0; i < bank.size(); ++i) {
        auto d = static_cast<std::size_t>(std::clamp(bank[i].difficulty, 0, 6));
        double start = before[d] / total * totalMaps, end = before[d + 1] / total * totalMaps;
        ahead[i] = static_cast<float>(std::max(0.0, start - stage - 1.0) + BEHIND_WEIGHT * std::max(0.0, stage - end));
    }
    return ahead;
}

int FilledCells(const Layout& layout, const std::vector<BankWord>& bank) {
    Grid grid;
    for (const auto& p : layout.words) grid.Place(p.slot, bank[static_cast<std::size_t>(p.word)].letters);
    return grid.Filled();
}

// The easiest difficulty a level takes: the mean difficulty rises from about 1.6 to 3.6 over the
// catalogue, and a word more than a step below the level's share would flatten the curve.
int MinDifficulty(int level, int levels) {
    double mean = 1.6 + 2.0 * level / std::max(1, levels - 1);
    return std::max(1, static_cast<int>(std::lround(mean)) - 1);
}

// Which bank words are each level's theme, and which a level leaves for a later level's theme.
struct ThemeMarks {
    std::vector<std::vector<char>> member, reserved;
    void Apply(LevelState& state, int level) const {
        if (member.empty()) return;
        auto l = static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(member.size()) - 1));
        state.theme = &member[l];
        state.reserved = &reserved[l];
    }
};

ThemeMarks MarkThemes(const std::vector<BankWord>& bank, const std::vector<Theme>* themes, int levels) {
    ThemeMarks marks;
    if (!themes || themes->empty()) return marks;
    for (int l = 0; l < levels; ++l) {
        std::vector<char> in(bank.size(), 0);  // a level past the list has no theme
        if (l < static_cast<int>(themes->size()))
            for (std::size_t w = 0; w < bank.size(); ++w)
                in[w] = static_cast<char>(
                    InTheme((*themes)[static_cast<std::size_t>(l)], bank[w].word, bank[w].clue, bank[w].category));
        marks.member.push_back(std::move(in));
    }
    marks.reserved.assign(static_cast<std::size_t>(levels), std::vector<char>(bank.size(), 0));
    std::vector<char> later(bank.size(), 0);
    for (int l = levels - 1; l >= 0; --l) {
        for (std::size_t w = 0; w < bank.size(); ++w) marks.reserved[l][w] = static_cast<char>(later[w] && !marks.member[l][w]);
        for (std::size_t w = 0; w < bank.size(); ++w) later[w] = static_cast<char>(later[w] || marks.member[l][w]);
    }
    return marks;
}

// Words the maps left unused go onto the thinnest maps: round after round each map may grow by a
// few cells, the thinnest first, with words near the map's own difficulty.
void TopUp(const std::vector<BankWord>& bank, const WordIndex& index, const std::vector<int>& useCount, std::vector<char>& used,
           std::vector<Layout>& layouts, const ThemeMarks& themes, Rng& rng) {
    const int n = static_cast<int>(layouts.size());
    std::vector<int> cells(static_cast<std::size_t>(n));
    std::vector<double> meanDifficulty(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        cells[i] = FilledCells(layouts[i], bank);
        double sum = 0;
        for (const auto& p : layouts[i].words) sum += bank[p.word].difficulty;
        meanDifficulty[i] = layouts[i].words.empty() ? 3.0 : sum / static_cast<double>(layouts[i].words.size());
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int round = 0; round < TOP_UP_ROUNDS; ++round) {
        for (int i = 0; i < n; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cells[a] < cells[b]; });
        bool grew = false;
        for (int i : order) {
            if (cells[i] >= TOP_UP_CAP || layouts[i].words.empty()) continue;
            LevelState state;
            state.used = used;
            state.perCategory.fill(MIN_PER_CATEGORY_IN_LEVEL);  // adding words never breaks a level's mix
            state.maxDifficulty = i < MAPS_PER_LEVEL ? FIRST_LEVEL_MAX_DIFFICULTY : 5;
            state.minDifficulty = MinDifficulty(i / MAPS_PER_LEVEL, (n + MAPS_PER_LEVEL - 1) / MAPS_PER_LEVEL);
            state.mapInLevel = i % MAPS_PER_LEVEL;
            state.cellCap = std::min(TOP_UP_CAP, cells[i] + TOP_UP_STEP);
            themes.Apply(state, i / MAPS_PER_LEVEL);
            // Distance from the map's own difficulty, in the units of AheadPenalty.
            state.ahead.resize(bank.size());
            for (std::size_t w = 0; w < bank.size(); ++w)
                state.ahead[w] = static_cast<float>(std::abs(bank[w].difficulty - meanDifficulty[i]) * TOP_UP_DIFFICULTY_WEIGHT *
                                                    MAPS_PER_LEVEL / AHEAD_WEIGHT);
            MapGrower grower(bank, index, state, useCount);
            Layout best = layouts[i];
            int bestCells = cells[i];
            for (int t = 0; t < TOP_UP_TRIES; ++t) {
                Layout l = grower.Extend(layouts[i], rng);
                if (grower.Breaks(l) > 0) continue;
                int c = FilledCells(l, bank);
                if (c > bestCells || (c == bestCells && c > cells[i] && l.score > best.score)) best = std::move(l), bestCells = c;
            }
            if (bestCells <= cells[i]) continue;
            for (const auto& p : best.words) used[p.word] = 1;
            layouts[i] = std::move(best);
            cells[i] = bestCells;
            grew = true;
        }
        if (!grew) break;
    }
}

// Maps still thin (near or below the lowest goal) after the top-up are grown again from scratch out of their own
// words and every unused one, with many more tries; a new layout is kept when it fills more cells and
// its level keeps two words of every category.
void Regrow(const std::vector<BankWord>& bank, const WordIndex& index, const std::vector<int>& useCount, std::vector<char>& used,
            std::vector<Layout>& layouts, int attempts, const ThemeMarks& themes, Rng& rng) {
    const int n = static_cast<int>(layouts.size());
    for (int i = 0; i < n; ++i) {
        int cells = FilledCells(layouts[i], bank);
        if (cells >= LOWEST_CELLS_AIM + REGROW_MARGIN) continue;
        int level = i / MAPS_PER_LEVEL;
        LevelState state;
        state.used = used;
        for (const auto& p : layouts[i].words) state.used[p.word] = 0;
        for (int k = level * MAPS_PER_LEVEL; k < std::min(n, (level + 1) * MAPS_PER_LEVEL); ++k)
            if (k != i)
                for (const auto& p : layouts[k].words) ++state.perCategory[bank[p.word].category];
        state.maxDifficulty = level == 0 ? FIRST_LEVEL_MAX_DIFFICULTY : 5;
        state.minDifficulty = MinDifficulty(level, (n + MAPS_PER_LEVEL - 1) / MAPS_PER_LEVEL);
        state.mapInLevel = MAPS_PER_LEVEL - 1;  // the level's gaps count as if this were its last map
        themes.Apply(state, level);
        state.cellCap = TOP_UP_CAP;
        double sum = 0;
        for (const auto& p : layouts[i].words) sum += bank[p.word].difficulty;
        double mean = layouts[i].words.empty() ? 3.0 : sum / static_cast<double>(layouts[i].words.size());
        state.ahead.resize(bank.size());
        for (std::size_t w = 0; w < bank.size(); ++w)
            state.ahead[w] = static_cast<float>(std::abs(bank[w].difficulty - mean) * TOP_UP_DIFFICULTY_WEIGHT * MAPS_PER_LEVEL /
                                                AHEAD_WEIGHT);
        MapGrower grower(bank, index, state, useCount);
        Layout best;
        int bestCells = cells;
        for (int a = 0; a < REGROW_ATTEMPTS * attempts; ++a) {
            Layout l = grower.Grow(rng);
            int c = FilledCells(l, bank);
            if (c <= bestCells || static_cast<int>(l.words.size()) < MIN_WORDS_PER_MAP || grower.Breaks(l) > 0) continue;
            std::array<int, 11> perCategory = state.perCategory;
            for (const auto& p : l.words) ++perCategory[bank[p.word].category];
            if (std::any_of(perCategory.begin() + 1, perCategory.end(), [](int k) { return k < MIN_PER_CATEGORY_IN_LEVEL; }))
                continue;
            best = std::move(l), bestCells = c;
        }
        if (best.words.empty()) continue;
        for (const auto& p : layouts[i].words) used[p.word] = 0;
        for (const auto& p : best.words) used[p.word] = 1;
        layouts[i] = std::move(best);
    }
}

// How a build follows the difficulty curve: from the front of the unused words (a tight bank,
// stragglers go first) or by fixed bands (a bank with words to spare).
enum class Curve { Front, Bands };

struct Built {
    std::vector<Layout> layouts;
    double score = -1e18;
};

double MeanDifficulty(const Layout& layout, const std::vector<BankWord>& bank) {
    double d = 0;
    for (const auto& p : layout.words) d += bank[static_cast<std::size_t>(p.word)].difficulty;
    return layout.words.empty() ? 0.0 : d / static_cast<double>(layout.words.size());
}

// How near a catalogue comes to the goals: each goal met counts most, then the mean, the thinnest
// map and how steadily the difficulty rises.
double CatalogueScore(const std::vector<Layout>& layouts, const std::vector<BankWord>& bank, const ThemeMarks& themes) {
    if (layouts.empty()) return -1e18;
    int sum = 0, lowest = BOARD_X * BOARD_Y, crossings = 0;
    std::vector<double> stage, difficulty;
    for (const auto& l : layouts) {
        int c = FilledCells(l, bank);
        sum += c;
        lowest = std::min(lowest, c);
        crossings += l.crossings;
        stage.push_back(static_cast<double>(stage.size()));
        difficulty.push_back(MeanDifficulty(l, bank));
    }
    double mean = static_cast<double>(sum) / static_cast<double>(layouts.size());
    double crossed = sum ? static_cast<double>(crossings) / sum : 0.0;
    double rise = Spearman(stage, difficulty);
    int met = (mean >= MEAN_CELLS_AIM) + (lowest >= LOWEST_CELLS_AIM) + (crossed >= CROSSED_AIM) + (rise >= SPEARMAN_AIM);
    int breaks = 0;
    for (const auto& l : layouts) breaks += LayoutBreaks(l, bank, nullptr);
    // Levels most of whose maps follow the level's theme.
    int levels = 0, themed = 0;
    for (std::size_t start = 0; start < layouts.size() && !themes.member.empty(); start += MAPS_PER_LEVEL, ++levels) {
        const auto& member = themes.member[std::min(start / MAPS_PER_LEVEL, themes.member.size() - 1)];
        int following = 0, maps = 0;
        for (std::size_t m = start; m < std::min(layouts.size(), start + MAPS_PER_LEVEL); ++m, ++maps) {
            int in = 0;
            for (const auto& p : layouts[m].words) in += member[static_cast<std::size_t>(p.word)];
            following += in >= THEME_SHARE * static_cast<double>(layouts[m].words.size());
        }
        themed += following >= std::min(MIN_THEMED_MAPS, maps);
    }
    met += levels > 0 && themed == levels;
    return 1000.0 * met + mean + 0.5 * lowest + CURVE_WEIGHT * rise - BREAK_WEIGHT * breaks + THEMED_LEVEL_WEIGHT * themed;
}

// One catalogue with every map capped at `cellCap` cells while it is grown, in stage order, then
// topped up with what is left.
Built BuildCatalogue(const std::vector<BankWord>& bank, const WordIndex& index, const GeneratorOptions& options, int cellCap,
                     Curve curve, const ThemeMarks& themes, std::uint64_t seed) {
    Built built;
    std::vector<int> useCount(bank.size(), 0);
    Rng rng(seed);
    std::vector<char> used(bank.size(), 0);
    const int totalMaps = options.levels * MAPS_PER_LEVEL;
    for (int level = 0; level < options.levels; ++level) {
        LevelState state;
        state.used = used;
        state.maxDifficulty = level == 0 ? FIRST_LEVEL_MAX_DIFFICULTY : 5;
        state.minDifficulty = MinDifficulty(level, options.levels);
        state.cellCap = cellCap;
        themes.Apply(state, level);
        for (int m = 0; m < MAPS_PER_LEVEL; ++m) {
            state.mapInLevel = m;
            int stage = level * MAPS_PER_LEVEL + m;
            state.ahead =
                curve == Curve::Bands ? BandDistance(bank, totalMaps, stage) : StagesAhead(bank, used, totalMaps - stage);
            MapGrower grower(bank, index, state, useCount);
            Layout best;
            int bestCells = 0;
            // A map too small to ship, or short of its cap, gets more tries.
            for (int a = 0; a < options.attemptsPerMap ||
                            (static_cast<int>(best.words.size()) < MIN_WORDS_PER_MAP && a < 8 * options.attemptsPerMap) ||
                            (bestCells < cellCap - 1 && a < SHORT_MAP_ATTEMPTS * options.attemptsPerMap);
                 ++a) {
                Layout l = grower.Grow(rng);
                if (l.score > best.score) best = std::move(l), bestCells = FilledCells(best, bank);
            }
            for (const auto& p : best.words) {
                state.used[p.word] = 1;
                used[p.word] = 1;
                ++state.perCategory[bank[p.word].category];
                ++useCount[p.word];
            }
            built.layouts.push_back(std::move(best));
        }
    }
    TopUp(bank, index, useCount, used, built.layouts, themes, rng);
    Regrow(bank, index, useCount, used, built.layouts, options.attemptsPerMap, themes, rng);
    TopUp(bank, index, useCount, used, built.layouts, themes, rng);
    // Within a level the stages go from its easiest map to its hardest; the level's words stay the same.
    for (std::size_t start = 0; start < built.layouts.size(); start += MAPS_PER_LEVEL) {
        auto end = built.layouts.begin() + static_cast<std::ptrdiff_t>(std::min(built.layouts.size(), start + MAPS_PER_LEVEL));
        std::stable_sort(built.layouts.begin() + static_cast<std::ptrdiff_t>(start), end,
                         [&](const Layout& a, const Layout& b) { return MeanDifficulty(a, bank) < MeanDifficulty(b, bank); });
    }
    built.score = CatalogueScore(built.layouts, bank, themes);
    return built;
}

}  // namespace

std::vector<Crossword::CrosswordMap> GenerateCatalogue(const std::vector<BankWord>& bank, const GeneratorOptions& options) {
    WordIndex index(bank, options.known, options.synonyms);
    const ThemeMarks themes = MarkThemes(bank, options.themes, options.levels);
    // The cap that shares the bank's letters evenly: too high and the last stages starve, too low and
    // the top-up has to place many hard words. A few caps around the estimate are tried at once.
    double letters = 0;
    for (const auto& w : bank) letters += static_cast<double>(w.letters.size());
    int totalMaps = std::max(1, options.levels * MAPS_PER_LEVEL);
    int estimate = static_cast<int>(std::lround(letters * SUPPLY_USED / totalMaps / (1.0 + CROSSED_AIM)));
    // A bank with letters to spare gives the same (highest) cap several times; those builds differ
    // by their seeds.
    // Each cap is built both ways of following the curve.
    std::vector<int> caps;
    std::vector<Curve> curves;
    for (int d = -options.capSpread; d <= options.capSpread; ++d)
        for (Curve c : {Curve::Front, Curve::Bands}) {
            caps.push_back(std::clamp(estimate + d, MIN_CAP, MAX_CAP));
            curves.push_back(c);
        }
    // A round builds every cap both ways at once; when none of its catalogues meets every goal, more
    // rounds with other seeds follow, and the best catalogue of all is kept.
    Built chosen;
    for (int round = 0; round <= EXTRA_ROUNDS && chosen.score < ALL_GOALS_SCORE; ++round) {
        std::vector<Built> built(caps.size());
        auto build = [&](std::size_t k) {
            std::uint64_t n = k + 1 + static_cast<std::uint64_t>(round) * caps.size();
            built[k] =
                BuildCatalogue(bank, index, options, caps[k], curves[k], themes, options.seed ^ (0x9E3779B97F4A7C15ull * n));
        };
        std::vector<std::thread> threads;
        for (std::size_t k = 1; k < caps.size(); ++k) threads.emplace_back(build, k);
        if (!caps.empty()) build(0);
        for (auto& t : threads) t.join();
        // Ties keep the earlier build, so the pick is the same every run.
        for (auto& b : built)
            if (b.score > chosen.score) chosen = std::move(b);
    }
    std::vector<Crossword::CrosswordMap> maps;
    for (const auto& l : chosen.layouts) maps.push_back(ToMap(l, bank));
    return maps;
}

Crossword::CrosswordMap LayOutWords(const std::vector<BankWord>& words, std::uint64_t seed, int attempts) {
    WordIndex index(words);
    std::vector<int> useCount(words.size(), 0);
    LevelState state;
    state.used.assign(words.size(), 0);
    state.perCategory.fill(MIN_PER_CATEGORY_IN_LEVEL);  // no level to fill
    Rng rng(seed);
    MapGrower grower(words, index, state, useCount);
    Layout best;
    for (int a = 0; a < attempts; ++a) {
        Layout l = grower.Grow(rng);
        if (l.score > best.score) best = std::move(l);
    }
    return best.words.empty() ? Crossword::CrosswordMap{} : ToMap(best, words);
}

}  // namespace Quillhaven::Tools

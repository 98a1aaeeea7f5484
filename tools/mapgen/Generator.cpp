#include "Generator.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace Quillhaven::Tools {

using Crossword::Direction;
using Crossword::Letter;
using Crossword::WordDataForGame;

namespace {

// A small generator of our own, so the maps come out the same with every standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t state_;
};

constexpr int kMinLen = 2;
constexpr int kMaxLen = 5;
constexpr std::size_t kLookahead = 40;
constexpr double kOpennessWeight = 4.0;

// Words by (length, position, letter), so a slot with fixed letters finds its candidates at once.
class WordIndex {
public:
    explicit WordIndex(const std::vector<BankWord>& bank) {
        for (int i = 0; i < static_cast<int>(bank.size()); ++i) {
            int len = static_cast<int>(bank[i].letters.size());
            if (len < kMinLen || len > kMaxLen) continue;
            byLength_[len].push_back(i);
            for (int p = 0; p < len; ++p) byLetter_[Key(len, p, bank[i].letters[p])].push_back(i);
        }
        for (const auto& w : bank) openness_.push_back(Openness(w.letters));
    }
    double OpennessOf(int w) const { return openness_[w]; }
    const std::vector<int>& With(int len, int pos, Letter c) const {
        auto it = byLetter_.find(Key(len, pos, c));
        return it == byLetter_.end() ? empty_ : it->second;
    }
    const std::vector<int>& OfLength(int len) const { return byLength_[len]; }
    // How easily later words cross this word: common letters have many words to meet them.
    double Openness(const std::u16string& letters) const {
        double sum = 0;
        for (Letter c : letters) {
            int n = 0;
            for (int len = kMinLen + 1; len <= kMaxLen; ++len)
                for (int p = 0; p < len; ++p) n += static_cast<int>(With(len, p, c).size());
            sum += n;
        }
        return sum / static_cast<double>(letters.size());
    }

private:
    static std::uint32_t Key(int len, int pos, Letter c) {
        return (static_cast<std::uint32_t>(len * 8 + pos) << 16) | c;
    }
    std::unordered_map<std::uint32_t, std::vector<int>> byLetter_;
    std::array<std::vector<int>, kMaxLen + 1> byLength_;
    std::vector<int> empty_;
    std::vector<double> openness_;
};

struct Placement {
    Slot slot;
    int word = -1;
};

// What the current level already holds; the next map is grown to fill its gaps.
struct LevelState {
    std::vector<char> used;  // per bank word
    std::array<int, 11> perCategory{};
    int mapInLevel = 0;
};

struct Layout {
    std::vector<Placement> words;
    int crossings = 0;
    double score = -1e9;
};

class MapGrower {
public:
    MapGrower(const std::vector<BankWord>& bank, const WordIndex& index, const LevelState& level,
              const std::vector<int>& useCount)
        : bank_(bank), index_(index), level_(level), useCount_(useCount), inMap_(bank.size(), 0) {}

    Layout Grow(Rng& rng) {
        Layout layout;
        Grid grid;
        std::fill(inMap_.begin(), inMap_.end(), 0);
        std::array<int, 11> mapCategories{};
        int target = 11 + rng.Below(6);  // 11..16 words

        // The first word: a long one somewhere near the middle, so the rest can grow around it.
        {
            int len = 4 + rng.Below(2);
            Slot s;
            s.across = rng.Below(2) == 0;
            s.length = len;
            s.x = s.across ? rng.Below(kBoardX - len + 1) : 1 + rng.Below(kBoardX - 2);
            s.y = s.across ? 1 + rng.Below(kBoardY - 2) : rng.Below(kBoardY - len + 1);
            int best = -1;
            double bestScore = -1e9;
            const auto& pool = index_.OfLength(len);
            for (int tries = 0; tries < 40 && !pool.empty(); ++tries) {
                int w = pool[static_cast<std::size_t>(rng.Below(static_cast<int>(pool.size())))];
                if (level_.used[w]) continue;
                double sc = WordScore(w, mapCategories) + rng.Unit() * 3;
                if (sc > bestScore) bestScore = sc, best = w;
            }
            if (best < 0) return layout;
            Put(grid, layout, s, best, mapCategories);
        }

        std::u16string pattern;
        struct Candidate {
            Slot slot;
            int word;
            int fixed;
            double score;
        };
        std::vector<Candidate> candidates;
        while (static_cast<int>(layout.words.size()) < target) {
            candidates.clear();
            for (int across = 0; across < 2; ++across)
                for (int len = kMinLen; len <= kMaxLen; ++len)
                    for (int y = 0; y < kBoardY; ++y)
                        for (int x = 0; x < kBoardX; ++x) {
                            Slot s{x, y, across == 1, len};
                            if (!grid.Pattern(s, pattern)) continue;
                            int fixed = 0, pick = -1;
                            std::size_t pickSize = 0;
                            for (int p = 0; p < len; ++p)
                                if (pattern[p]) {
                                    ++fixed;
                                    const auto& list = index_.With(len, p, pattern[p]);
                                    if (pick < 0 || list.size() < pickSize) pick = p, pickSize = list.size();
                                }
                            if (fixed == 0 || fixed == len || pickSize == 0) continue;
                            for (int w : index_.With(len, pick, pattern[pick])) {
                                if (inMap_[w] || level_.used[w]) continue;
                                const auto& letters = bank_[w].letters;
                                bool match = true;
                                for (int p = 0; p < len && match; ++p) match = !pattern[p] || pattern[p] == letters[p];
                                if (!match) continue;
                                double sc = 14.0 * (fixed - 1) + WordScore(w, mapCategories) + rng.Unit() * 4;
                                candidates.push_back({s, w, fixed, sc});
                            }
                        }
            if (candidates.empty()) break;
            // The best few are weighed again by the closing slots they open: a word placed where a
            // later word can cross two at once is what turns a tree of words into a dense grid.
            std::size_t look = std::min<std::size_t>(candidates.size(), kLookahead);
            std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(look), candidates.end(),
                              [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
            const Candidate* best = nullptr;
            double bestScore = -1e18;
            for (std::size_t i = 0; i < look; ++i) {
                Grid next = grid;
                next.Place(candidates[i].slot, bank_[candidates[i].word].letters);
                inMap_[candidates[i].word] = 1;
                double sc = candidates[i].score + 6.0 * std::min(3, ClosingSlots(next, candidates[i].slot));
                inMap_[candidates[i].word] = 0;
                if (sc > bestScore) bestScore = sc, best = &candidates[i];
            }
            layout.crossings += best->fixed;
            Put(grid, layout, best->slot, best->word, mapCategories);
        }
        layout.score = MapScore(layout, grid);
        return layout;
    }

private:
    // Slots across the new word's own letters that would already meet two placed words and that
    // some unused word fits.
    int ClosingSlots(const Grid& grid, const Slot& placed) const {
        int count = 0;
        std::u16string pattern;
        for (int i = 0; i < placed.length; ++i) {
            int cx = placed.CellX(i), cy = placed.CellY(i);
            for (int len = kMinLen; len <= kMaxLen; ++len)
                for (int off = 0; off < len; ++off) {
                    Slot s{placed.across ? cx : cx - off, placed.across ? cy - off : cy, !placed.across, len};
                    if (!grid.Pattern(s, pattern)) continue;
                    int fixed = 0, pick = -1;
                    std::size_t pickSize = 0;
                    for (int p = 0; p < len; ++p)
                        if (pattern[p]) {
                            ++fixed;
                            const auto& list = index_.With(len, p, pattern[p]);
                            if (pick < 0 || list.size() < pickSize) pick = p, pickSize = list.size();
                        }
                    if (fixed < 2 || fixed == len || pickSize == 0) continue;
                    for (int w : index_.With(len, pick, pattern[pick])) {
                        if (inMap_[w] || level_.used[w]) continue;
                        const auto& letters = bank_[w].letters;
                        bool match = true;
                        for (int p = 0; p < len && match; ++p) match = !pattern[p] || pattern[p] == letters[p];
                        if (match) {
                            ++count;
                            break;
                        }
                    }
                }
        }
        return count;
    }

    double WordScore(int w, const std::array<int, 11>& mapCategories) const {
        const auto& word = bank_[w];
        int len = static_cast<int>(word.letters.size());
        double sc = len == 2 ? -3.0 : len == 3 ? 1.0 : 2.0;
        int cat = word.category;
        int have = level_.perCategory[cat] + mapCategories[cat];
        if (have < kMinPerCategoryInLevel) sc += 3.0 + 2.0 * level_.mapInLevel;
        if (mapCategories[cat] == 0) sc += 2.0;
        sc -= 2.5 * useCount_[w];
        sc += kOpennessWeight * std::min(1.0, index_.OpennessOf(w) / 60.0);
        return sc;
    }

    double MapScore(const Layout& layout, const Grid& grid) const {
        int n = static_cast<int>(layout.words.size());
        if (n < kMinWordsPerMap) return -1e9;
        double perWord = 2.0 * layout.crossings / n;
        int twoLetter = 0, reuse = 0;
        std::array<int, 11> cats{};
        for (const auto& p : layout.words) {
            twoLetter += p.slot.length == 2;
            reuse += useCount_[p.word];
            ++cats[bank_[p.word].category];
        }
        double sc = 100.0 * perWord + 1.5 * n + 0.15 * grid.Filled() - 3.0 * twoLetter - 1.0 * reuse;
        // Gaps of the level this map closes count most near the level's end.
        for (int c = 1; c <= 10; ++c) {
            int have = std::min(kMinPerCategoryInLevel, level_.perCategory[c] + cats[c]);
            sc += (2.0 + level_.mapInLevel * 1.5) * have;
        }
        return sc;
    }

    void Put(Grid& grid, Layout& layout, const Slot& s, int w, std::array<int, 11>& mapCategories) {
        grid.Place(s, bank_[w].letters);
        layout.words.push_back({s, w});
        inMap_[w] = 1;
        ++mapCategories[bank_[w].category];
    }

    const std::vector<BankWord>& bank_;
    const WordIndex& index_;
    const LevelState& level_;
    const std::vector<int>& useCount_;
    std::vector<char> inMap_;
};

Crossword::CrosswordMap ToMap(const Layout& layout, const std::vector<BankWord>& bank) {
    std::vector<Placement> order = layout.words;
    // Reading order: the first row first, across before down at the same cell.
    std::sort(order.begin(), order.end(), [](const Placement& a, const Placement& b) {
        if (a.slot.y != b.slot.y) return a.slot.y < b.slot.y;
        if (a.slot.x != b.slot.x) return a.slot.x < b.slot.x;
        return a.slot.across && !b.slot.across;
    });
    Crossword::CrosswordMap out;
    out.mapSizeX = kBoardX;
    out.mapSizeY = kBoardY;
    for (const auto& p : order) {
        auto ptr = std::make_shared<WordDataForGame>();
        WordDataForGame& w = *ptr;
        const auto& b = bank[static_cast<std::size_t>(p.word)];
        w.word = b.word;
        w.info = b.clue;
        w.wordType = static_cast<Crossword::WordType>(b.category);
        w.x = p.slot.x;
        w.y = p.slot.y;
        w.direction = p.slot.across ? Direction::Horizontal : Direction::Vertical;
        out.wordDatas.push_back(std::move(ptr));
    }
    return out;
}

}  // namespace

std::vector<Crossword::CrosswordMap> GenerateCatalogue(const std::vector<BankWord>& bank,
                                                       const GeneratorOptions& options) {
    std::vector<Crossword::CrosswordMap> maps;
    WordIndex index(bank);
    std::vector<int> useCount(bank.size(), 0);
    Rng rng(options.seed);
    for (int level = 0; level < options.levels; ++level) {
        LevelState state;
        state.used.assign(bank.size(), 0);
        for (int m = 0; m < kMapsPerLevel; ++m) {
            state.mapInLevel = m;
            MapGrower grower(bank, index, state, useCount);
            Layout best;
            for (int a = 0; a < options.attemptsPerMap; ++a) {
                Layout l = grower.Grow(rng);
                if (l.score > best.score) best = std::move(l);
            }
            for (const auto& p : best.words) {
                state.used[p.word] = 1;
                ++state.perCategory[bank[p.word].category];
                ++useCount[p.word];
            }
            maps.push_back(ToMap(best, bank));
        }
    }
    return maps;
}

}  // namespace Quillhaven::Tools

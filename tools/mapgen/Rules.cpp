/*
 * Judges the answers of one map against each other and against their own clues, and collects every
 * finding instead of stopping at the first. CheckWordRules decodes each answer and its Hanja into
 * code points so that ShareRoot can compare them syllable by syllable. It then checks each word's
 * clue and, for each pair of words, shared roots and listed synonyms. Only with a difficulty table
 * does it go on to record which word owns each cell, and the rare and hard word rules count
 * crossings from that record.
 */
#include "Rules.h"

#include <algorithm>

#include "Layout.h"
#include "engine/TextMetrics.h"

namespace Quillhaven::Tools {

using Crossword::Direction;

bool ShareRoot(const std::u32string& a, const std::u32string& hanjaA, const std::u32string& b, const std::u32string& hanjaB,
               const KnownWords* known, std::string* why) {
    // An empty string is found inside any string, so without this line it would count as held by
    // the other word.
    if (a.empty() || b.empty()) return false;
    if (a.find(b) != std::u32string::npos || b.find(a) != std::u32string::npos) {
        if (why) *why = "one holds the other";
        return true;
    }
    // The loops index word and Hanja with the same i and j, so Hanja counts only when both
    // spellings have one character per syllable. If either is missing, the pair falls back to the
    // known-word test.
    const bool spelled = hanjaA.size() == a.size() && hanjaB.size() == b.size();
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        for (std::size_t j = 0; j + 1 < b.size(); ++j) {
            if (a[i] != b[j] || a[i + 1] != b[j + 1]) continue;
            // Three equal syllables in a row need no further proof. With ABCD and XABC, i = 0 and
            // j = 1 match AB, and a[2] equals b[3], so the run is ABC.
            bool longer = i + 2 < a.size() && j + 2 < b.size() && a[i + 2] == b[j + 2];
            if (!longer) {
                // 수도 in 수도권 (首都) and 상수도 (上水道) is two morphemes that read alike.
                if (spelled && (hanjaA[i] != hanjaB[j] || hanjaA[i + 1] != hanjaB[j + 1])) continue;
                // Moves on instead of returning, because a later pair of positions may still share
                // a root.
                if (!spelled && !(known && known->count(a.substr(i, 2)))) continue;
            }
            if (why) *why = "both hold \"" + Engine::EncodeUtf8(a.substr(i, longer ? 3 : 2)) + "\"";
            return true;
        }
    return false;
}

// Looks only under `a`, so the answer is the same in both orders only if the list holds the pair
// under both words.
bool Synonyms(const SynonymList& list, const std::string& a, const std::string& b) {
    auto it = list.find(a);
    return it != list.end() && std::find(it->second.begin(), it->second.end(), b) != it->second.end();
}

namespace {

std::string Quoted(const std::string& word) { return "\"" + word + "\""; }

}  // namespace

std::vector<RuleFinding> CheckWordRules(const Crossword::CrosswordMap& map, const WordRules& rules) {
    std::vector<RuleFinding> out;
    const auto& words = map.wordDatas;
    const std::size_t n = words.size();
    // A null word leaves an empty string at its index, so these lists stay in step with `words`.
    std::vector<std::u32string> letters(n), hanja(n);
    for (std::size_t i = 0; i < n; ++i)
        if (words[i]) letters[i] = CodePoints(words[i]->word), hanja[i] = CodePoints(words[i]->hanja);

    for (std::size_t i = 0; i < n; ++i) {
        if (!words[i]) continue;
        const auto& w = *words[i];
        if (rules.hanja || rules.synonyms)
            for (auto& leak : MorphemeLeaks(w.word, w.hanja, w.info, rules.hanja, rules.synonyms))
                out.push_back({"leak", Quoted(w.word) + ": " + leak});
        if (auto gloss = GlossFault(w.info); !gloss.empty()) out.push_back({"gloss", Quoted(w.word) + ": " + gloss});
        for (std::size_t j = i + 1; j < n; ++j) {
            std::string why;
            if (words[j] && ShareRoot(letters[i], hanja[i], letters[j], hanja[j], rules.known, &why))
                out.push_back({"root", Quoted(w.word) + " and " + Quoted(words[j]->word) + " share a root: " + why});
            // Two listed synonyms in one grid: the solver cannot tell which goes where.
            if (words[j] && rules.synonyms && Synonyms(*rules.synonyms, w.word, words[j]->word))
                out.push_back({"root", Quoted(w.word) + " and " + Quoted(words[j]->word) + " are listed synonyms"});
        }
    }
    if (!rules.difficulty) return out;

    // Which word owns each cell across and down, for the crossings of every word.
    int owner[2][BOARD_Y][BOARD_X];
    // -1 marks a cell without a word, since 0 is a valid word index. Plane 0 holds the across
    // words, plane 1 the down words.
    for (auto& plane : owner)
        for (auto& row : plane) std::fill(std::begin(row), std::end(row), -1);
    auto onBoard = [](int x, int y) { return Grid::Inside(x, y); };
    for (std::size_t i = 0; i < n; ++i) {
        if (!words[i]) continue;
        int plane = words[i]->direction == Direction::Horizontal ? 0 : 1;
        for (int k = 0; k < words[i]->Length(); ++k) {
            auto c = words[i]->CellOf(k);
            // A word that runs off the board must not write outside the array.
            if (onBoard(c.x, c.y)) owner[plane][c.y][c.x] = static_cast<int>(i);
        }
    }
    // A word the table does not list counts as difficulty 0, so the rare and hard rules pass over
    // it.
    auto difficultyOf = [&](std::size_t i) {
        auto it = rules.difficulty->find(words[i]->word);
        return it == rules.difficulty->end() ? 0 : it->second;
    };
    int rare = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!words[i]) continue;
        const int d = difficultyOf(i);
        if (d < HARD_DIFFICULTY) continue;
        const auto& w = *words[i];
        int other = w.direction == Direction::Horizontal ? 1 : 0, crossed = 0;
        for (int k = 0; k < w.Length(); ++k) {
            auto c = w.CellOf(k);
            int by = onBoard(c.x, c.y) ? owner[other][c.y][c.x] : -1;
            if (by < 0) continue;
            ++crossed;
            // Two crossing rare words meet each other from both sides; only the one with the lower
            // index reports, so the pair appears once.
            if (d >= RARE_DIFFICULTY && difficultyOf(static_cast<std::size_t>(by)) >= RARE_DIFFICULTY &&
                static_cast<std::size_t>(by) > i)
                out.push_back({"rare", "rare words " + Quoted(w.word) + " and " + Quoted(words[by]->word) + " cross"});
        }
        // A hard word of four letters with two crossings leaves two open and is reported; with
        // three crossings it leaves one and passes.
        int open = w.Length() - crossed;
        if (open > 1)
            out.push_back({"rare", Quoted(w.word) + " (difficulty " + std::to_string(d) + ") leaves " + std::to_string(open) +
                                       " of its letters uncrossed, at most 1"});
        if (d >= RARE_DIFFICULTY) {
            ++rare;
            // Not covered by the open-letter test: a two-letter rare word crossed once leaves only
            // one letter open, yet still fails here.
            if (crossed < 2)
                out.push_back(
                    {"rare", "rare word " + Quoted(w.word) + " is crossed " + std::to_string(crossed) + " time(s), at least 2"});
        }
    }
    if (rare > MAX_RARE_PER_MAP)
        out.push_back({"rare", "holds " + std::to_string(rare) + " rare words (difficulty 5), at most " +
                                   std::to_string(MAX_RARE_PER_MAP)});
    return out;
}

}  // namespace Quillhaven::Tools

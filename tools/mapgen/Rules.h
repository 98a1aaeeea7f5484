#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Bank.h"
#include "wordplay/CrosswordMap.h"

namespace Quillhaven::Tools {

// The difficulty of a rare word; at most MAX_RARE_PER_MAP in a map, each crossed twice or more, no
// two crossing. An answer of HARD_DIFFICULTY or more leaves at most one letter uncrossed: a solver
// gets hard words from their crossings.
constexpr int RARE_DIFFICULTY = 5;
constexpr int HARD_DIFFICULTY = 4;
constexpr int MAX_RARE_PER_MAP = 2;

using KnownWords = std::unordered_set<std::u32string>;

// Whether two answers of a map give each other away: one holds the other, both hold the same run of
// three syllables, or the same two syllables as one morpheme: the same Hanja where both are spelled in
// Hanja, else a word of its own (`known`, the bank's words: 소설 in 웹소설, not 이트 in 스케이트 and
// 아르바이트). `why` names it.
bool ShareRoot(const std::u32string& a, const std::u32string& hanjaA, const std::u32string& b, const std::u32string& hanjaB,
               const KnownWords* known, std::string* why = nullptr);

// Whether the synonym list pairs the two words.
bool Synonyms(const SynonymList& list, const std::string& a, const std::string& b);

// What the rules on a map's answers and clues need from the bank.
struct WordRules {
    const std::unordered_map<std::string, int>* difficulty = nullptr;  // the rare-word rules
    const HanjaTable* hanja = nullptr;                                 // the clue rules
    const SynonymList* synonyms = nullptr;
    const KnownWords* known = nullptr;  // the shared-root rule
};

// A break of one of those rules: "leak" (the clue carries the answer or a synonym), "gloss" (a blank
// sentence without one), "root" (two answers share a root or are listed synonyms) or "rare" (the rare and hard word rules).
struct RuleFinding {
    std::string rule;
    std::string message;
};
std::vector<RuleFinding> CheckWordRules(const Crossword::CrosswordMap& map, const WordRules& rules);

}  // namespace Quillhaven::Tools

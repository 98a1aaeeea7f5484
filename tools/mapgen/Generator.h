#pragma once
#include <cstdint>
#include <vector>

#include "Bank.h"
#include "Layout.h"
#include "Rules.h"
#include "Themes.h"

namespace Quillhaven::Tools {

struct GeneratorOptions {
    std::uint64_t seed = 1;  // the shipped catalogue
    int levels = 20;
    int attemptsPerMap = 100;                    // layouts grown per map; the best one is kept
    int capSpread = 1;                           // catalogues built at once with a map cap this far either side of the estimate
    const std::vector<Theme>* themes = nullptr;  // one a level; the level's maps lean to its words
    const KnownWords* known = nullptr;           // words of their own besides the bank's (the shared-root rule)
    const SynonymList* synonyms = nullptr;       // no two of a pair in one map
};

// Lays bank words onto boards, level by level. The same bank, options and seed give the same maps.
std::vector<Crossword::CrosswordMap> GenerateCatalogue(const std::vector<BankWord>& bank, const GeneratorOptions& options);

// One map from these words only (no level rules): the best of `attempts` layouts, grown and
// pruned as in the catalogue. Words that do not fit are left out.
Crossword::CrosswordMap LayOutWords(const std::vector<BankWord>& words, std::uint64_t seed, int attempts);

}  // namespace Quillhaven::Tools

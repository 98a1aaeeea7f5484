#pragma once
#include <vector>

#include "wordplay/CrosswordMap.h"

namespace Quillhaven::Crossword {

// Every distinct letter of every map, in first-seen order; the letter buttons draw their filler
// letters from it.
class LetterDatabase {
public:
    static inline std::vector<Letter> database;

    static void SetUpDatabase(const std::vector<CrosswordMap>& crosswordMaps);
    // A letter picked uniformly from the database. An empty database (loading never ran) gives
    // '가' with a warning rather than failing.
    static Letter GetRandomValue();
};

}  // namespace Quillhaven::Crossword

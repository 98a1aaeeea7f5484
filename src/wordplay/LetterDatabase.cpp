/*
 * Builds the shared pool of distinct letters from a set of maps and draws random ones from it.
 * Each setup replaces the pool instead of adding to it.
 */
#include "wordplay/LetterDatabase.h"

#include <bitset>
#include <memory>

#include "engine/Log.h"
#include "foundation/Random.h"

namespace Quillhaven::Crossword {

void LetterDatabase::SetUpDatabase(const std::vector<CrosswordMap>& crosswordMaps) {
    database.clear();
    // Letters are 16-bit, so one bit per possible letter is the cheapest "seen" set.
    auto seen = std::make_unique<std::bitset<65536>>();
    for (const auto& map : crosswordMaps)
        for (const auto& w : map.wordDatas) {
            if (!w) continue;
            for (Letter c : w->Letters()) {
                // Repeats are dropped, so a letter found in ten words is no likelier to be drawn
                // than one found once.
                if (seen->test(c)) continue;
                seen->set(c);
                database.push_back(c);
            }
        }
}

Letter LetterDatabase::GetRandomValue() {
    if (database.empty()) {
        Engine::Log::Warning("LetterDatabase is empty; using a fixed filler letter");
        return u'가';
    }
    return database[static_cast<std::size_t>(Random::Range(0, static_cast<int>(database.size())))];
}

}  // namespace Quillhaven::Crossword

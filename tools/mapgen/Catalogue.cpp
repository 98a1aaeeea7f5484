/*
 * Reads a folder of numbered crossword maps, measures it against goals, prints what falls short
 * and writes a generated catalogue back. MeasureCatalogue condenses the maps into one set of
 * figures, which MissedGoals turns into messages and PrintFigures into a table. CheckMaps joins
 * the checks of single files with those that need the whole folder. A map's position in the vector
 * is its stage, and consecutive runs of MAPS_PER_LEVEL form the levels, so callers must pass maps
 * in file-name order with `names` running parallel to them.
 */
#include "Catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "Layout.h"
#include "Text.h"
#include "wordplay/CrosswordMapValidator.h"

namespace Quillhaven::Tools {

namespace fs = std::filesystem;

namespace {

// Turns a zero-based index into the one-based file name: 0 gives "0001.json", 41 gives
// "0042.json". WriteCatalogue and CheckMaps both use it, so written names and expected names
// agree. The zero padding makes text order equal number order up to 9999.
std::string NumberedName(std::size_t i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04zu.json", i + 1);
    return buf;
}

// Rounds to a fixed number of decimals: Fixed(87.26, 1) gives "87.3". Text beyond 31 characters is
// cut.
std::string Fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

// Takes regular files directly in the folder whose extension is exactly ".json"; subfolders are
// not entered. `error` is written only on failure, so pass it in empty and test it before trusting
// an empty list.
std::vector<std::string> MapFilesIn(const std::string& dir, std::string& error) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    if (ec) error = ec.message();
    // Directory iteration has no guaranteed order, while the index in this list becomes the stage
    // number.
    std::sort(files.begin(), files.end());
    return files;
}

// The path and name are set even when reading or parsing fails, so a report can still name the
// file. Use `map` only when `parsed` is true.
LoadedMap LoadMap(const std::string& path) {
    LoadedMap m;
    m.path = path;
    m.name = fs::path(path).filename().string();
    std::string text;
    m.parsed = ReadFile(path, text) && Crossword::CrosswordMap::FromJson(text, m.map);
    return m;
}

// Rank correlation: both series are replaced by their ranks and the Pearson correlation of those
// ranks is returned, from -1 to 1. Only the order of the values matters, not the distances between
// them. Returns 0 when the sizes differ, when there are fewer than two values, or when one series
// is constant.
double Spearman(const std::vector<double>& a, const std::vector<double>& b) {
    auto ranks = [](const std::vector<double>& v) {
        std::vector<std::size_t> order(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return v[x] < v[y]; });
        std::vector<double> r(v.size());
        // Equal values share the mean of the ranks they span, so the result does not depend on how
        // the sort places ties. For 3, 1, 3 the value 1 gets rank 1, and the two 3s at sorted
        // positions 1 and 2 each get (1 + 2) / 2 + 1 = 2.5.
        for (std::size_t i = 0; i < order.size();) {
            std::size_t j = i;
            while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
            for (std::size_t k = i; k <= j; ++k) r[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
            i = j + 1;
        }
        return r;
    };
    if (a.size() != b.size() || a.size() < 2) return 0;
    auto ra = ranks(a), rb = ranks(b);
    double n = static_cast<double>(a.size()), ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ma += ra[i], mb += rb[i];
    ma /= n;
    mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (ra[i] - ma) * (rb[i] - mb);
        saa += (ra[i] - ma) * (ra[i] - ma);
        sbb += (rb[i] - mb) * (rb[i] - mb);
    }
    // A series whose values are all equal has no spread in its ranks; the test avoids dividing by
    // zero.
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// Makes one pass over the maps to collect sums, then turns them into shares. `names` needs an
// entry for each map. Words missing from `difficulty` still count as answers, in the lengths and
// among the repeats, but stay out of the difficulty means.
CatalogueFigures MeasureCatalogue(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<std::string>& names,
                                  const std::unordered_map<std::string, int>& difficulty) {
    CatalogueFigures f;
    f.maps = static_cast<int>(maps.size());
    // The code below relies on at least one map: size() - 1 would wrap around and the mean board
    // use would divide by zero.
    if (maps.empty()) return f;
    std::unordered_map<std::string, int> seen;
    int filled = 0, crossings = 0, letters = 0, twoSyllable = 0, idioms = 0;
    double firstSum = 0, lastSum = 0;
    int firstCount = 0, lastCount = 0;
    std::vector<double> stage, meanDifficulty;
    // Starts above any possible share, since a full board is 1, so the first map sets both the
    // minimum and its name.
    f.minBoardUse = 2;
    // Integer division finds the first map of the last level, even if that level is incomplete.
    // With levels of 10 maps, 25 maps give 24 / 10 * 10 = 20, and 20 maps give 19 / 10 * 10 = 10
    // rather than an empty level at 20.
    std::size_t lastLevelStart = (maps.size() - 1) / MAPS_PER_LEVEL * MAPS_PER_LEVEL;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const auto& m = maps[i];
        auto st = MeasureLayout(m);
        filled += st.filledCells;
        crossings += st.crossings;
        double use = st.filledCells / static_cast<double>(BOARD_X * BOARD_Y);
        if (use < f.minBoardUse) f.minBoardUse = use, f.minBoardUseMap = names[i];
        int idiomsHere = 0, known = 0;
        double sum = 0;
        for (const auto& w : m.wordDatas) {
            if (!w) continue;
            ++f.answers;
            int len = w->Length();
            letters += len;
            twoSyllable += len == 2;
            // Idioms of another length are left out, so both idiom goals concern four-syllable
            // ones only.
            if (w->wordType == Crossword::WordType::Idiom && len == 4) ++idiomsHere;
            // The count passes 2 once per word, and the empty test keeps the earliest case. The
            // map named is the one where the word appears again, not where it first stood.
            if (++seen[w->word] == 2 && f.firstRepeat.empty()) f.firstRepeat = w->word + " (" + names[i] + ")";
            auto d = difficulty.find(w->word);
            if (d == difficulty.end()) {
                ++f.unknownDifficulty;
                continue;
            }
            ++known;
            sum += d->second;
            // Levels are told apart by map index alone. In a catalogue of a single level, both
            // this test and the next one hold, and its words feed the first and the last mean.
            if (i < static_cast<std::size_t>(MAPS_PER_LEVEL)) {
                f.firstLevelMaxDifficulty = std::max(f.firstLevelMaxDifficulty, d->second);
                firstSum += d->second, ++firstCount;
            }
            if (i >= lastLevelStart) lastSum += d->second, ++lastCount;
        }
        idioms += idiomsHere;
        if (idiomsHere > f.maxIdiomsInMap) f.maxIdiomsInMap = idiomsHere, f.maxIdiomsMap = names[i];
        stage.push_back(static_cast<double>(i));
        // A map without any known word still adds an entry, 0, because Spearman needs both series
        // equally long.
        meanDifficulty.push_back(known ? sum / known : 0);
    }
    // Each use after the first is one repeat: a word found three times adds 2.
    for (const auto& [word, n] : seen) f.repeats += n - 1;
    f.meanBoardUse = filled / static_cast<double>(BOARD_X * BOARD_Y * f.maps);
    // A crossing is one cell but belongs to two answers, hence the factor 2 in the letter share.
    // Two three-letter words crossing once fill 5 cells with 6 answer letters: 1 / 5 = 20 % of the
    // cells, 2 / 6 = 33.3 % of the letters.
    f.crossedShare = filled ? static_cast<double>(crossings) / filled : 0;
    f.crossedLetterShare = letters ? 2.0 * crossings / letters : 0;
    f.twoSyllableShare = f.answers ? static_cast<double>(twoSyllable) / f.answers : 0;
    f.idiomShare = f.answers ? static_cast<double>(idioms) / f.answers : 0;
    f.spearman = Spearman(stage, meanDifficulty);
    f.firstLevelMeanDifficulty = firstCount ? firstSum / firstCount : 0;
    f.lastLevelMeanDifficulty = lastCount ? lastSum / lastCount : 0;
    return f;
}

// Returns one message per missed goal, so an empty list means that all are met. A figure equal to
// its goal passes. The comparison uses the unrounded value, so 79.96 % against 80 % is a miss
// although both print as "80.0 %".
std::vector<std::string> MissedGoals(const CatalogueFigures& f, const CatalogueGoals& g) {
    std::vector<std::string> out;
    auto pct = [](double v) { return Fixed(100.0 * v, 1) + " %"; };
    if (f.repeats > 0) out.push_back(std::to_string(f.repeats) + " answer(s) repeat in the catalogue, first " + f.firstRepeat);
    if (f.meanBoardUse < g.minMeanBoardUse)
        out.push_back("board use " + pct(f.meanBoardUse) + " on average, goal " + pct(g.minMeanBoardUse));
    if (f.minBoardUse < g.minMapBoardUse)
        out.push_back(f.minBoardUseMap + " uses " + pct(f.minBoardUse) + " of the board, goal " + pct(g.minMapBoardUse));
    if (f.crossedShare < g.minCrossedShare)
        out.push_back("crossed letters " + pct(f.crossedShare) + " of the filled cells, goal " + pct(g.minCrossedShare));
    if (f.twoSyllableShare < g.minTwoSyllableShare)
        out.push_back("two-syllable answers " + pct(f.twoSyllableShare) + ", goal " + pct(g.minTwoSyllableShare));
    if (f.idiomShare > g.maxIdiomShare)
        out.push_back("four-syllable idioms " + pct(f.idiomShare) + " of the answers, at most " + pct(g.maxIdiomShare));
    if (f.maxIdiomsInMap > g.maxIdiomsPerMap)
        out.push_back(f.maxIdiomsMap + " holds " + std::to_string(f.maxIdiomsInMap) + " four-syllable idioms, at most " +
                      std::to_string(g.maxIdiomsPerMap));
    if (f.unknownDifficulty > 0)
        out.push_back(std::to_string(f.unknownDifficulty) + " answer(s) are not in the bank, so they have no difficulty");
    if (f.spearman < g.minSpearman)
        out.push_back("stage against difficulty: Spearman " + Fixed(f.spearman, 3) + ", goal " + Fixed(g.minSpearman, 2));
    if (f.firstLevelMaxDifficulty > g.maxFirstLevelDifficulty)
        out.push_back("the first level has a word of difficulty " + std::to_string(f.firstLevelMaxDifficulty) + ", at most " +
                      std::to_string(g.maxFirstLevelDifficulty));
    return out;
}

// Prints each figure beside its goal whether or not the goal is met; judging is left to
// MissedGoals.
void PrintFigures(const CatalogueFigures& f, const CatalogueGoals& g, std::ostream& out) {
    auto pct = [](double v) { return Fixed(100.0 * v, 1) + " %"; };
    out << "goals (catalogue of " << f.maps << " maps, " << f.answers << " answers):\n"
        << "  repeated answers         " << f.repeats << " (goal 0)\n"
        << "  board use, mean          " << pct(f.meanBoardUse) << " (goal >= " << pct(g.minMeanBoardUse) << ")\n"
        << "  board use, lowest map    " << pct(f.minBoardUse) << " " << f.minBoardUseMap << " (goal >= " << pct(g.minMapBoardUse)
        << ")\n"
        << "  crossed cells            " << pct(f.crossedShare) << " of filled cells (goal >= " << pct(g.minCrossedShare) << "); "
        << pct(f.crossedLetterShare) << " of answer letters\n"
        << "  two-syllable answers     " << pct(f.twoSyllableShare) << " (goal >= " << pct(g.minTwoSyllableShare) << ")\n"
        << "  four-syllable idioms     " << pct(f.idiomShare) << " (goal <= " << pct(g.maxIdiomShare) << "), at most "
        << f.maxIdiomsInMap << " in one map (goal <= " << g.maxIdiomsPerMap << ")\n"
        << "  stage vs difficulty      Spearman " << Fixed(f.spearman, 3) << " (goal >= " << Fixed(g.minSpearman, 2)
        << "); mean difficulty first level " << Fixed(f.firstLevelMeanDifficulty, 2) << ", last level "
        << Fixed(f.lastLevelMeanDifficulty, 2) << "\n"
        << "  first level, hardest     " << f.firstLevelMaxDifficulty << " (goal <= " << g.maxFirstLevelDifficulty << ")\n";
    if (f.unknownDifficulty) out << "  answers not in the bank  " << f.unknownDifficulty << "\n";
}

// Replays the catalogue level by level, striking used words off the bank, to show where the supply
// runs thin and roughly how many words are lacking. `used` carries over from level to level, so a
// row shows what is left after that level and all before it. Prints nothing if there are no maps
// or no bank.
void PrintShortage(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<std::string>& names,
                   const std::vector<BankWord>& bank, const CatalogueGoals& goals, std::ostream& out) {
    if (maps.empty() || bank.empty()) return;
    constexpr int CELLS = BOARD_X * BOARD_Y;
    // Goals become whole cells, rounded up: on a 90-cell board a goal of 0.62 is 55.8, so 56
    // cells. The small subtraction keeps floating-point noise such as 63.00000000000001 from
    // rounding up to 64.
    const int meanCells = static_cast<int>(std::ceil(goals.minMeanBoardUse * CELLS - 1e-9));
    const int mapCells = static_cast<int>(std::ceil(goals.minMapBoardUse * CELLS - 1e-9));
    // A missing cell takes about this many letters, and a short word brings about 2.6 of them.
    const double lettersPerCell = 1.0 + goals.minCrossedShare;
    constexpr double LETTERS_PER_WORD = 2.6;
    std::unordered_map<std::string, std::size_t> indexOf;
    // emplace leaves an existing key alone, so if the bank holds a word twice, the first row
    // stands for it.
    for (std::size_t i = 0; i < bank.size(); ++i) indexOf.emplace(bank[i].word, i);
    std::vector<char> used(bank.size(), 0);
    // Counts the UTF-16 units in `letters`, not the bytes of `word`. The clamp keeps the result
    // inside the four printed columns and the array in `left`.
    auto lengthOf = [](const BankWord& w) { return std::clamp(static_cast<int>(w.letters.size()), 2, 5); };
    // Unused words of one difficulty by syllable count, "d3 40/20/5/1".
    auto left = [&](int d) {
        int n[6] = {};
        for (std::size_t i = 0; i < bank.size(); ++i)
            if (!used[i] && bank[i].difficulty == d) ++n[lengthOf(bank[i])];
        std::string s = "d";  // appended piece by piece: "d" + ... trips a false -Wrestrict in GCC 12
        s += std::to_string(d);
        s += ' ';
        for (int len = 2; len <= 5; ++len) {
            s += std::to_string(n[len]);
            if (len < 5) s += '/';
        }
        return s;
    };
    // Missing words by difficulty, indexed 1 to 5 directly; slot 0 stays unused.
    double needed[6] = {};
    out << "\nbank supply per level (words still unused after the level, at its difficulty d and d+-1, by 2/3/4/5 "
           "syllables; what the board goals still need):\n";
    for (std::size_t start = 0; start < maps.size(); start += MAPS_PER_LEVEL) {
        std::size_t end = std::min(maps.size(), start + MAPS_PER_LEVEL);
        int sumCells = 0, minCells = CELLS, shortOfMaps = 0, known = 0;
        double sumDifficulty = 0;
        for (std::size_t m = start; m < end; ++m) {
            int cells = MeasureLayout(maps[m]).filledCells;
            sumCells += cells;
            minCells = std::min(minCells, cells);
            // Adds up each map's own gap to the per-map floor. A well-filled map adds 0, not a
            // negative number, so it cannot hide a poor neighbour.
            shortOfMaps += std::max(0, mapCells - cells);
            for (const auto& w : maps[m].wordDatas) {
                // An empty slot is treated like a word the bank does not have: neither marks a row
                // used nor enters the mean difficulty.
                auto it = w ? indexOf.find(w->word) : indexOf.end();
                if (it == indexOf.end()) continue;
                used[it->second] = 1;
                sumDifficulty += bank[it->second].difficulty;
                ++known;
            }
        }
        int count = static_cast<int>(end - start);
        // The level's difficulty is the rounded mean of its known words, so 2.5 becomes 3. A level
        // without known words falls back to the middle, 3.
        int d = known ? std::clamp(static_cast<int>(std::lround(sumDifficulty / known)), 1, 5) : 3;
        // Takes the larger gap, not the sum, because a cell added for the per-map floor also
        // raises the level's total. With a floor of 50 and a mean goal of 56, maps of 48 and 60
        // cells lack 2 against the floor and 112 - 108 = 4 against the mean, so 4.
        int shortCells = std::max(shortOfMaps, meanCells * count - sumCells);
        // Counts unused words within one step of the level's difficulty. The range test on the
        // category also keeps the array index valid.
        int perCategory[11] = {};
        for (std::size_t i = 0; i < bank.size(); ++i)
            if (!used[i] && std::abs(bank[i].difficulty - d) <= 1 && bank[i].category >= 1 && bank[i].category <= 10)
                ++perCategory[bank[i].category];
        // A category is thin when fewer than twice the words a level must have of it are left.
        std::string thin;
        for (int c = 1; c <= 10; ++c)
            if (perCategory[c] < 2 * MIN_PER_CATEGORY_IN_LEVEL) {
                if (!thin.empty()) thin += ',';
                thin += std::to_string(c);
            }
        char head[160];
        // The first four characters of a file name are its number, so a level reads like
        // "0001-0010".
        std::snprintf(head, sizeof head, "  level %2zu %s-%s  cells %4.1f (lowest %2d)  difficulty %.2f  ",
                      start / MAPS_PER_LEVEL + 1, names[start].substr(0, 4).c_str(), names[end - 1].substr(0, 4).c_str(),
                      static_cast<double>(sumCells) / count, minCells, known ? sumDifficulty / known : 0.0);
        out << head << "left";
        // At the ends of the scale only two difficulties are shown: d1 and d2, or d4 and d5.
        for (int k = std::max(1, d - 1); k <= std::min(5, d + 1); ++k) out << "  " << left(k);
        if (!thin.empty()) out << "  thin categories " << thin;
        if (shortCells > 0) {
            // With a crossing goal of 0.3, 4 missing cells take 4 * 1.3 = 5.2 letters, which is 2
            // words of 2.6 letters.
            double words = shortCells * lettersPerCell / LETTERS_PER_WORD;
            // The unrounded value is added, so rounding errors do not pile up over the levels.
            needed[d] += words;
            out << "  SHORT " << shortCells << " cells, ~" << std::lround(words) << " more d" << d << " words";
        }
        out << "\n";
    }
    out << "unused words after the catalogue, by 2/3/4/5 syllables:";
    for (int d = 1; d <= 5; ++d) out << "  " << left(d);
    out << "\n";
    double total = 0;
    std::string need;
    // Amounts up to half a word are dropped from both the list and the total, so no "~0" is
    // printed.
    for (int d = 1; d <= 5; ++d)
        if (needed[d] > 0.5) {
            need += " d";
            need += std::to_string(d);
            need += " ~";
            need += std::to_string(std::lround(needed[d]));
            total += needed[d];
        }
    if (total > 0.5)
        out << "the board goals need about " << std::lround(total) << " more words of 2-3 syllables that cross well:" << need
            << "\n";
}

// Counts the answers whose clue or Hanja in the map no longer equals the bank's row for that word.
// Words the bank does not know are skipped, since there is nothing to compare them with. `first`
// names the earliest case and is left untouched when the result is 0.
int StaleClues(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<std::string>& names,
               const std::vector<BankWord>& bank, std::string& first) {
    std::unordered_map<std::string, const BankWord*> byWord;
    // The map stores pointers into `bank`, which is neither changed nor copied while they are in
    // use.
    for (const auto& w : bank) byWord.emplace(w.word, &w);
    int stale = 0;
    for (std::size_t i = 0; i < maps.size(); ++i)
        for (const auto& w : maps[i].wordDatas) {
            auto it = w ? byWord.find(w->word) : byWord.end();
            if (it == byWord.end() || (w->info == it->second->clue && w->hanja == it->second->hanja)) continue;
            if (stale++ == 0) first = w->word + " (" + names[i] + ")";
        }
    return stale;
}

// Returns the number of messages printed, so 0 means nothing was found. A folder gets the checks
// of each file plus those on names, levels and goals; a path to a single file gets only the file
// checks. A null `difficulty` skips the goals and a null `words` skips the word rules. With
// `countOnly`, broken word rules are tallied by rule, neither printed nor included in the result.
int CheckMaps(const std::vector<std::string>& paths, std::ostream& out, const std::unordered_map<std::string, int>* difficulty,
              const CatalogueGoals& goals, const WordRules* words, std::map<std::string, int>* countOnly) {
    int faults = 0;
    auto report = [&](const std::string& where, const std::string& message) {
        out << where << ": " << message << "\n";
        ++faults;
    };
    // `keep` receives the map only if it could be read and parsed. Otherwise the caller's slot
    // keeps its default map, so the positions of the later maps do not shift.
    auto checkOne = [&](const std::string& path, Crossword::CrosswordMap* keep) {
        std::string text;
        if (!ReadFile(path, text)) {
            report(path, "cannot read the file");
            return;
        }
        // Works on the raw text and runs before parsing, so a file that cannot be parsed still
        // gets its messages.
        auto gameFaults = Crossword::ValidateCrosswordMap(text, path);
        for (const auto& f : gameFaults) report(path, f.message);
        Crossword::CrosswordMap map;
        if (!Crossword::CrosswordMap::FromJson(text, map)) return;  // the game's checker said why
        if (map.mapSizeX != BOARD_X || map.mapSizeY != BOARD_Y)
            report(path, "mapSizeX/mapSizeY are " + std::to_string(map.mapSizeX) + "x" + std::to_string(map.mapSizeY) +
                             ", the board is 10x9");
        for (const auto& f : CheckLayout(map)) report(path, f);
        for (const auto& f : CheckClueLeaks(map)) report(path, f);
        if (words)
            for (const auto& f : CheckWordRules(map, *words)) {
                if (countOnly)
                    ++(*countOnly)[f.rule];
                else
                    report(path, f.message);
            }
        // The move comes last because the checks above still read `map`.
        if (keep) *keep = std::move(map);
    };

    for (const auto& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::string error;
            auto files = MapFilesIn(p, error);
            // A folder that cannot be read, or holds no maps, counts as one fault, and the
            // remaining paths are still checked.
            if (!error.empty()) {
                report(p, "cannot read the folder: " + error);
                continue;
            }
            if (files.empty()) {
                report(p, "no map files");
                continue;
            }
            // Sized up front so that maps[i], names[i] and stage i + 1 belong together even if a
            // file fails.
            std::vector<Crossword::CrosswordMap> maps(files.size());
            std::vector<std::string> names;
            for (std::size_t i = 0; i < files.size(); ++i) {
                auto name = fs::path(files[i]).filename().string();
                // The game loads maps in file-name order, so the numbers are the stage numbers.
                if (name != NumberedName(i))
                    report(files[i], "expected the name " + NumberedName(i) + " for stage " + std::to_string(i + 1));
                names.push_back(name);
                checkOne(files[i], &maps[i]);
            }
            // These checks compare maps with each other, so they wait until the whole folder is
            // loaded.
            for (const auto& f : CheckLevels(maps, names)) report(p, f);
            if (difficulty)
                for (const auto& f : MissedGoals(MeasureCatalogue(maps, names, *difficulty), goals)) report(p, f);
        } else if (fs::is_regular_file(p, ec)) {
            checkOne(p, nullptr);
        } else {
            report(p, "no such file or folder");
        }
    }
    return faults;
}

// Prints one row per map and then the averages. Unreadable maps are listed but left out of every
// average.
void ReportMaps(const std::vector<LoadedMap>& maps, std::ostream& out) {
    out << "map        words  cells/90  crossings/word  2+crossings  2-letter  lengths(2/3/4/5)  categories\n";
    double sumPerWord = 0, sumShare = 0, sumWords = 0, sumCells = 0, minPerWord = 1e9;
    int counted = 0, total2 = 0, totalWords = 0;
    for (const auto& m : maps) {
        if (!m.parsed) {
            out << m.name << "  (unreadable)\n";
            continue;
        }
        auto st = MeasureLayout(m.map);
        int lengths[6] = {};
        int cats[11] = {};
        for (const auto& w : m.map.wordDatas) {
            // Lengths outside 0 to 5 are folded into the end slots to keep the index valid; only 2
            // to 5 are printed.
            ++lengths[std::clamp(w->Length(), 0, 5)];
            auto c = static_cast<int>(w->wordType);
            if (c >= 1 && c <= 10) ++cats[c];
        }
        // Slot 0 is no category, so the count runs over slots 1 to 10.
        int distinct = static_cast<int>(std::count_if(cats + 1, cats + 11, [](int n) { return n > 0; }));
        char line[256];
        std::snprintf(line, sizeof line, "%-10s %5d  %8d  %14.2f  %10.0f%%  %8d  %4d/%d/%d/%d         %d of 10\n", m.name.c_str(),
                      st.words, st.filledCells, st.CrossingsPerWord(), 100.0 * st.ShareTwoCrossings(), st.twoLetterWords,
                      lengths[2], lengths[3], lengths[4], lengths[5], distinct);
        out << line;
        ++counted;
        sumPerWord += st.CrossingsPerWord();
        minPerWord = std::min(minPerWord, st.CrossingsPerWord());
        sumShare += st.ShareTwoCrossings();
        sumWords += st.words;
        sumCells += st.filledCells;
        total2 += st.twoLetterWords;
        totalWords += st.words;
    }
    // Without a readable map the averages would divide by zero, and the lowest value would still
    // be its 1e9 start.
    if (counted == 0) return;
    // The share of words with 2+ crossings averages the maps' own shares, whereas the two-letter
    // share pools all words. Maps with 2 of 10 and 3 of 30 two-letter words give 5 / 40 = 12.5 %,
    // not the 15 % that averaging 20 % and 10 % would give.
    out << "\ncatalogue: " << counted << " maps, " << counted / MAPS_PER_LEVEL << " whole levels\n"
        << "  words per map        " << Fixed(sumWords / counted, 2) << "\n"
        << "  filled cells of 90   " << Fixed(sumCells / counted, 1) << "\n"
        << "  crossings per word   " << Fixed(sumPerWord / counted, 3) << " (lowest map " << Fixed(minPerWord, 2)
        << ", goal >= 1.6)\n"
        << "  words with 2+ crossings " << Fixed(100.0 * sumShare / counted, 1) << "%\n"
        << "  two-letter words     " << Fixed(100.0 * total2 / std::max(1, totalWords), 1) << "%\n";
}

// Prints how well each level follows its theme and returns a message for each level that falls
// short. Themes match levels by position; themes beyond the last level are ignored.
std::vector<std::string> ReportThemes(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<Theme>& themes,
                                      std::ostream& out) {
    std::vector<std::string> missed;
    out << "themes (a map follows its level's theme with " << Fixed(100.0 * THEME_SHARE, 0)
        << " % of its answers the theme's):\n";
    for (std::size_t start = 0; start < maps.size(); start += MAPS_PER_LEVEL) {
        std::size_t level = start / MAPS_PER_LEVEL;
        std::string name = "level " + std::to_string(level + 1);
        if (level >= themes.size()) {
            out << "  " << name << "  (no theme)\n";
            missed.push_back(name + " has no theme");
            continue;
        }
        // Copies the level's maps for MeasureTheme; the end is capped because the last level may
        // be incomplete.
        std::vector<Crossword::CrosswordMap> levelMaps(
            maps.begin() + static_cast<std::ptrdiff_t>(start),
            maps.begin() + static_cast<std::ptrdiff_t>(std::min(maps.size(), start + MAPS_PER_LEVEL)));
        auto f = MeasureTheme(themes[level], levelMaps);
        // Padded by characters, not bytes, so the Korean titles line up.
        std::string title = themes[level].title;
        // The max keeps an overlong title from giving a negative number, which would turn into a
        // huge count once cast to size_t.
        title.append(static_cast<std::size_t>(std::max(0, MAX_THEME_TITLE - static_cast<int>(CodePoints(title).size()))), ' ');
        char line[200];
        std::snprintf(line, sizeof line, "  level %2zu  %s  %d of %d maps follow it, %4.1f %% of the answers\n", level + 1,
                      title.c_str(), f.mapsFollowing, f.maps, 100.0 * f.share);
        out << line;
        // An incomplete level cannot be asked for more themed maps than it has, so the requirement
        // is capped at its map count.
        if (f.mapsFollowing < std::min(MIN_THEMED_MAPS, f.maps))
            missed.push_back(name + " (" + themes[level].title + "): " + std::to_string(f.mapsFollowing) + " of " +
                             std::to_string(f.maps) + " maps follow its theme, at least " + std::to_string(MIN_THEMED_MAPS));
    }
    return missed;
}

// Compares the titles file in the catalogue folder with the current themes, to catch a catalogue
// generated before a theme was renamed. An unreadable file gives a single message, as there is
// nothing to compare.
std::vector<std::string> CheckTitles(const std::string& catalogueDir, const std::vector<Theme>& themes, int levels) {
    std::vector<std::string> out;
    auto path = (fs::path(catalogueDir) / THEME_TITLES_FILE).string();
    std::string text;
    if (!ReadFile(path, text)) return {path + ": cannot read the level titles"};
    std::vector<Fault> faults;
    auto titles = ReadTitles(path, text, faults);
    // Room for the worst case: every fault, one mismatch per title and the message about the
    // count.
    out.reserve(faults.size() + titles.size() + 1);
    for (const auto& f : faults) out.push_back(f.ToString());
    if (static_cast<int>(titles.size()) != levels)
        out.push_back(path + ": " + std::to_string(titles.size()) + " level titles for " + std::to_string(levels) + " levels");
    // Stops at the shorter list; a wrong number of titles has already been reported above.
    for (std::size_t i = 0; i < titles.size() && i < themes.size(); ++i)
        if (titles[i] != themes[i].title)
            out.push_back(path + ": level " + std::to_string(i + 1) + " is titled \"" + titles[i] + "\", its theme \"" +
                          themes[i].title + "\"; generate again");
    return out;
}

// Writes maps[i] as stage i + 1, then the titles if `themes` is given, and finally removes
// leftover maps of a longer earlier catalogue. The first failure returns false with `error` set;
// files written before it stay. Removal comes last, so a failed write deletes nothing.
bool WriteCatalogue(const std::string& dir, const std::vector<Crossword::CrosswordMap>& maps, std::string& error,
                    const std::vector<Theme>* themes) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir + ": " + ec.message();
        return false;
    }
    for (std::size_t i = 0; i < maps.size(); ++i) {
        auto path = (fs::path(dir) / NumberedName(i)).string();
        // Binary mode keeps line ends as "\n" on each platform, so the same maps give the same
        // bytes.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << maps[i].ToJson(2) << "\n";
        if (!f) {
            error = "cannot write " + path;
            return false;
        }
    }
    // Without themes, a titles file already in the folder is left as it is.
    if (themes) {
        auto path = (fs::path(dir) / THEME_TITLES_FILE).string();
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << TitlesText(*themes);
        if (!f) {
            error = "cannot write " + path;
            return false;
        }
    }
    // Names of four digits and ".json", matched by hand: std::regex trips a false warning in GCC 12
    // under the sanitizers.
    auto numbered = [](const std::string& n) {
        // The size test must come first: it makes the access to the first four characters valid.
        // The digit test in turn means that stoul below cannot throw.
        return n.size() == 9 && n.compare(4, 5, ".json") == 0 &&
               std::all_of(n.begin(), n.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        auto name = e.path().filename().string();
        if (!numbered(name)) continue;
        // With 120 maps, 0121.json and higher go while 0120.json stays. A leftover would be picked
        // up by MapFilesIn and count as a further stage. Files with other names are not touched.
        if (std::stoul(name.substr(0, 4)) > maps.size()) fs::remove(e.path(), ec);
    }
    return true;
}

}  // namespace Quillhaven::Tools

#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Bank.h"
#include "Rules.h"
#include "Themes.h"
#include "wordplay/CrosswordMap.h"

namespace Quillhaven::Tools {

struct LoadedMap {
    std::string path;
    std::string name;  // file name, for messages
    bool parsed = false;
    Crossword::CrosswordMap map;
};

// What a good catalogue must reach; the generator and the checker refuse a catalogue below it.
struct CatalogueGoals {
    double minMeanBoardUse = 0.45;  // of the 90 cells, over all maps
    double minMapBoardUse = 0.38;   // every map
    double minCrossedShare = 0.55;  // filled cells that belong to an across and a down word
    double minTwoSyllableShare = 0.25;
    double maxIdiomShare = 0.12;  // four-syllable idioms among all answers
    int maxIdiomsPerMap = 2;
    double minSpearman = 0.9;  // stage number against the map's mean difficulty
    int maxFirstLevelDifficulty = 2;
};

struct CatalogueFigures {
    int maps = 0;
    int answers = 0;
    int repeats = 0;  // answers beyond the first of the same word
    std::string firstRepeat;
    double meanBoardUse = 0;
    double minBoardUse = 0;
    std::string minBoardUseMap;
    double crossedShare = 0;        // of filled cells
    double crossedLetterShare = 0;  // of the answers' letters
    double twoSyllableShare = 0;
    double idiomShare = 0;
    int maxIdiomsInMap = 0;
    std::string maxIdiomsMap;
    double spearman = 0;
    int firstLevelMaxDifficulty = 0;
    int unknownDifficulty = 0;  // answers the bank does not know
    double firstLevelMeanDifficulty = 0;
    double lastLevelMeanDifficulty = 0;
};

// Figures of a catalogue in stage order; `difficulty` maps a word to its bank difficulty.
CatalogueFigures MeasureCatalogue(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<std::string>& names,
                                  const std::unordered_map<std::string, int>& difficulty);
// One message per goal the figures miss.
std::vector<std::string> MissedGoals(const CatalogueFigures& figures, const CatalogueGoals& goals);
void PrintFigures(const CatalogueFigures& figures, const CatalogueGoals& goals, std::ostream& out);
// What the bank runs short of, level by level: a level whose maps fall below the board goals had too
// few unused words near its difficulty. For whoever grows the bank: the words each level leaves
// unused at its difficulty and the one either side, by syllable count, the thin categories, and
// roughly how many more words of which difficulty the goals take.
void PrintShortage(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<std::string>& names,
                   const std::vector<BankWord>& bank, const CatalogueGoals& goals, std::ostream& out);
// Answers whose clue or Hanja is no longer the bank's (the bank was mended after the maps were
// made); `first` names the first of them.
int StaleClues(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<std::string>& names,
               const std::vector<BankWord>& bank, std::string& first);
// Rank correlation with average ranks for ties; 0 when either side is constant.
double Spearman(const std::vector<double>& a, const std::vector<double>& b);

// Prints each level's theme and how far its maps follow it; returns one message per level that has no
// theme or that most of its maps do not follow.
std::vector<std::string> ReportThemes(const std::vector<Crossword::CrosswordMap>& maps, const std::vector<Theme>& themes,
                                      std::ostream& out);
// The level titles beside a catalogue (THEME_TITLES_FILE) against the themes: one message per
// difference.
inline constexpr const char* THEME_TITLES_FILE = "themes.txt";
std::vector<std::string> CheckTitles(const std::string& catalogueDir, const std::vector<Theme>& themes, int levels);

// Map files of a folder in the game's stage order (file-name order).
std::vector<std::string> MapFilesIn(const std::string& dir, std::string& error);
LoadedMap LoadMap(const std::string& path);

// Checks files and folders of maps with the game's own map checker and the layout rules; a folder
// is a catalogue and also gets the level and naming rules. Prints one line per fault, naming the
// file; returns the number of faults.
// With `difficulty` (from the bank) a folder also has to reach the catalogue goals.
// With `words` every map also gets the rules on its answers and clues (CheckWordRules); with
// `countOnly` those findings are only counted there by rule, not reported (a catalogue made before the
// rules, until it is generated again).
int CheckMaps(const std::vector<std::string>& paths, std::ostream& out,
              const std::unordered_map<std::string, int>* difficulty = nullptr, const CatalogueGoals& goals = {},
              const WordRules* words = nullptr, std::map<std::string, int>* countOnly = nullptr);
// Per-map figures and the catalogue's totals.
void ReportMaps(const std::vector<LoadedMap>& maps, std::ostream& out);
// Writes 0001.json … into a folder and removes numbered maps left from a longer catalogue.
// With themes, also writes the level titles (THEME_TITLES_FILE).
bool WriteCatalogue(const std::string& dir, const std::vector<Crossword::CrosswordMap>& maps, std::string& error,
                    const std::vector<Theme>* themes = nullptr);

}  // namespace Quillhaven::Tools

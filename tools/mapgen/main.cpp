// mapgen: checks the word bank, generates the map catalogue, reports on it and checks map files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "Bank.h"
#include "Catalogue.h"
#include "Generator.h"
#include "Layout.h"
#include "Rules.h"
#include "Themes.h"
#include "wordplay/CrosswordMapValidator.h"

using namespace Quillhaven::Tools;

namespace {

// Returns 2 so that callers can write `return Usage()` and a wrong command line differs from the 1
// given for faults.
int Usage() {
    std::cerr << "usage:\n"
                 "  mapgen checkwords [--editorial-count] DIR\n"
                 "                                        check the word bank (NN-*.tsv, synonyms.tsv); with\n"
                 "                                        --editorial-count the editorial rules are only counted\n"
                 "  mapgen generate [--bank DIR] [--out DIR] [--seed N] [--levels N] [--attempts N] [--draft]\n"
                 "                                        lay the bank onto maps 0001.json ...; refuses a catalogue\n"
                 "                                        that breaks a rule or misses a goal (--draft writes it anyway)\n"
                 "  mapgen refresh [--bank DIR] [DIR]\n"
                 "                                        the bank's current clues and Hanja into the maps, the\n"
                 "                                        layouts kept; refuses a catalogue that breaks a rule\n"
                 "  mapgen report [--bank DIR] [--editorial-count] [DIR|FILE...]\n"
                 "                                        figures per map and for the catalogue, the answer and clue\n"
                 "                                        rules' counts, the bank's style mix and the level themes;\n"
                 "                                        fails when a catalogue misses a goal or breaks a rule\n"
                 "                                        (with --editorial-count the rules are only counted)\n"
                 "  mapgen check [--bank DIR] [--editorial-count] FILE|DIR...\n"
                 "                                        check maps; a folder is checked as a catalogue, and with\n"
                 "                                        a bank also against the catalogue goals and the answer and\n"
                 "                                        clue rules (only counted with --editorial-count)\n"
                 "  mapgen layout LISTS_DIR OUT_DIR [--seed N] [--attempts N]\n"
                 "                                        one map per word list (*.tsv, bank rows), only those words\n";
    return 2;
}

// Accepts plain digits only, so a sign or a space is refused. At most 18 digits always fit 64
// bits, so std::stoull cannot throw. `out` is left alone on failure.
bool ParseNumber(const std::string& text, unsigned long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18) return false;
    out = std::stoull(text);
    return true;
}

// Faults of the editorial rules, by rule, for the summary lines.
std::string RuleCounts(const std::vector<Fault>& faults) {
    // Each comparison adds 0 or 1. A fault with an empty rule, a broken row, adds to none of the
    // four.
    int leak = 0, synonym = 0, gloss = 0, style = 0;
    for (const auto& f : faults) {
        leak += f.rule == "leak";
        synonym += f.rule == "synonym";
        gloss += f.rule == "gloss";
        style += f.rule == "style";
    }
    return "morpheme leaks " + std::to_string(leak) + ", synonyms named " + std::to_string(synonym) +
           ", blank sentences without a gloss " + std::to_string(gloss) + ", style mix " + std::to_string(style);
}

// Sums up the rule names that CheckWordRules puts in its findings; a rule without an entry prints
// as 0.
std::string WordRuleCounts(const std::map<std::string, int>& counts) {
    auto of = [&](const char* rule) {
        auto it = counts.find(rule);
        return std::to_string(it == counts.end() ? 0 : it->second);
    };
    return "morpheme leaks " + of("leak") + ", blank sentences without a gloss " + of("gloss") + ", shared roots " + of("root") +
           ", rare-word rule breaks " + of("rare");
}

void PrintStyleMix(const Bank& bank, std::ostream& out) {
    // At least 1, so an empty bank does not divide by zero below.
    const int total = std::max<int>(1, static_cast<int>(bank.words.size()));
    // Everything but definitions and native clues. With 100 words, 60 of them definitions and 10
    // native, this is 30, printed as 30.0 %.
    const int other = static_cast<int>(bank.words.size()) - bank.perStyle[static_cast<int>(ClueStyle::Definition)] -
                      bank.perStyle[static_cast<int>(ClueStyle::Native)];
    out << "clue styles:";
    for (int s = 0; s < CLUE_STYLES; ++s)
        out << (s ? ", " : " ") << StyleName(static_cast<ClueStyle>(s)) << " " << bank.perStyle[s];
    char line[160];
    std::snprintf(line, sizeof line, "; other than a definition %.1f %% (goal >= 25 %%), wordplay %.1f %% (goal >= 3 %%)\n",
                  100.0 * other / total, 100.0 * bank.perStyle[static_cast<int>(ClueStyle::Wordplay)] / total);
    out << line;
}

// With `editorialAsCount` the editorial rules' faults are counted, not failed: for a bank still being
// edited.
int CheckWords(const std::string& dir, bool editorialAsCount) {
    Bank bank = LoadBank(dir);
    int failing = 0;
    for (const auto& f : bank.faults) {
        // Only faults that name a rule are passed over. A broken row has an empty rule and fails
        // the check in either mode.
        if (editorialAsCount && !f.rule.empty()) continue;
        std::cout << f.ToString() << "\n";
        ++failing;
    }
    std::cout << bank.words.size() << " good words";
    // The counts are indexed by the category number itself, which starts at 1; the difficulty
    // counts below work the same way.
    for (int c = 1; c <= 10; ++c) std::cout << (c == 1 ? " (" : ", ") << c << ": " << bank.perCategory[c];
    // This total includes editorial faults that were only counted, so it can be higher than the
    // number of lines printed above.
    std::cout << "), " << bank.faults.size() << " fault(s)\n";
    std::cout << "difficulty";
    for (int d = 1; d <= 5; ++d) std::cout << " " << d << ": " << bank.perDifficulty[d];
    std::cout << "\n";
    PrintStyleMix(bank, std::cout);
    std::cout << "editorial rules: " << RuleCounts(bank.faults) << (editorialAsCount ? " (counted, not failed)\n" : "\n");
    return failing == 0 ? 0 : 1;
}

// Held rows are included although Generate lays out only bank.words: in ShareRoot a held word
// still shows that two syllables are a word of their own.
KnownWords KnownOf(const Bank& bank) {
    KnownWords out;
    for (const auto& w : bank.words) out.insert(CodePoints(w.word));
    for (const auto& w : bank.held) out.insert(CodePoints(w.word));
    return out;
}

// Keyed by the UTF-8 word, as CheckWordRules looks it up. A word in both lists ends with the held
// row's difficulty, because the second loop overwrites.
std::unordered_map<std::string, int> DifficultyOf(const Bank& bank) {
    std::unordered_map<std::string, int> out;
    for (const auto& w : bank.words) out[w.word] = w.difficulty;
    for (const auto& w : bank.held) out[w.word] = w.difficulty;
    return out;
}

// The level themes of a bank folder (themes.tsv); faults are printed.
std::vector<Theme> ThemesOf(const std::string& bankDir) {
    auto path = (std::filesystem::path(bankDir) / "themes.tsv").string();
    std::string text;
    if (!ReadFile(path, text)) {
        std::cerr << path << ": cannot read the level themes\n";
        // Callers go on with an empty list, so an unreadable file does not stop the command here.
        return {};
    }
    std::vector<Fault> faults;
    auto themes = ReadThemes(path, text, faults);
    // Faulty rows are reported and left out; the caller gets the remaining themes and no sign of
    // the faults.
    for (const auto& f : faults) std::cerr << f.ToString() << "\n";
    return themes;
}

// The answer and clue rules over a catalogue, by rule, with each finding printed when `print`.
std::map<std::string, int> CountWordRules(const std::vector<Quillhaven::Crossword::CrosswordMap>& maps,
                                          const std::vector<std::string>& names, const WordRules& rules, std::ostream* print) {
    std::map<std::string, int> counts;
    for (std::size_t i = 0; i < maps.size(); ++i)
        for (const auto& f : CheckWordRules(maps[i], rules)) {
            // Operator[] starts a missing rule at 0, so only rules that were broken get an entry.
            ++counts[f.rule];
            if (print) *print << names[i] << ": " << f.message << "\n";
        }
    return counts;
}

// Takes "--bank DIR" off the front of the arguments.
bool TakeBank(std::vector<std::string>& args, std::string& bankDir) {
    // Looks only at the front, so in report and check --bank must come before --editorial-count.
    // When it is absent `bankDir` is not touched and the caller's default stands.
    if (args.size() >= 2 && args[0] == "--bank") {
        bankDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
        return true;
    }
    return false;
}

// Every rule and goal a catalogue must meet, the figures printed; the number of faults found.
int CatalogueFaults(const std::vector<Quillhaven::Crossword::CrosswordMap>& maps, const Bank& bank,
                    const std::vector<Theme>& themes, const KnownWords& known) {
    std::vector<std::string> names;
    // Generated maps have no file names yet, so they are labelled by stage number, counting from
    // 1.
    for (std::size_t i = 0; i < maps.size(); ++i) names.push_back("map " + std::to_string(i + 1));
    int faults = 0;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        for (const auto& f : Quillhaven::Crossword::ValidateCrosswordMap(maps[i]))
            std::cerr << names[i] << ": " << f.message << "\n", ++faults;
        for (const auto& f : CheckLayout(maps[i])) std::cerr << names[i] << ": " << f << "\n", ++faults;
    }
    const auto difficulty = DifficultyOf(bank);
    // Holds pointers to the difficulty table, the bank and the known words, so all of them must
    // outlive the checks below.
    const WordRules words{&difficulty, bank.hanja, &bank.synonyms, &known};
    for (std::size_t i = 0; i < maps.size(); ++i) {
        for (const auto& f : CheckClueLeaks(maps[i])) std::cerr << names[i] << ": " << f << "\n", ++faults;
        for (const auto& f : CheckWordRules(maps[i], words)) std::cerr << names[i] << ": " << f.message << "\n", ++faults;
    }
    for (const auto& f : CheckLevels(maps, names)) std::cerr << f << "\n", ++faults;
    auto figures = MeasureCatalogue(maps, names, difficulty);
    PrintFigures(figures, CatalogueGoals{}, std::cout);
    // A missed goal or theme counts the same as a broken rule, so it too makes Generate and
    // Refresh refuse the catalogue. Figures go to standard output, faults to standard error.
    for (const auto& f : MissedGoals(figures, CatalogueGoals{})) std::cerr << "goal missed: " << f << "\n", ++faults;
    for (const auto& f : ReportThemes(maps, themes, std::cout)) std::cerr << "goal missed: " << f << "\n", ++faults;
    return faults;
}

// Loads the bank, generates, checks the result and only then writes. Returns 2 for wrong arguments
// and 1 when there are no usable words, a rule is broken or writing fails.
int Generate(const std::vector<std::string>& args) {
    std::string bankDir = "content/words", outDir = "content/maps";
    GeneratorOptions options;
    bool draft = false;  // write even a refused catalogue, to look at it
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--draft") {
            draft = true;
            continue;
        }
        // Past this point each option takes a value, so one at the end of the line without its
        // value gives the usage text. --draft is handled above because it takes none.
        if (i + 1 >= args.size()) return Usage();
        const std::string& v = args[++i];
        // Parsed inside the conditions below, so a value that is no number or is out of range
        // falls through to the last branch and the usage text.
        unsigned long long n = 0;
        if (a == "--bank") {
            bankDir = v;
        } else if (a == "--out") {
            outDir = v;
        } else if (a == "--seed" && ParseNumber(v, n)) {
            options.seed = n;
        } else if (a == "--levels" && ParseNumber(v, n) && n >= 1 && n <= 1000) {
            options.levels = static_cast<int>(n);
        } else if (a == "--attempts" && ParseNumber(v, n) && n >= 1 && n <= 10000) {
            options.attemptsPerMap = static_cast<int>(n);
        } else {
            return Usage();
        }
    }
    Bank bank = LoadBank(bankDir);
    // Without usable words the faults are the explanation, so they are printed in full here;
    // otherwise only their number is given.
    if (bank.words.empty()) {
        for (const auto& f : bank.faults) std::cerr << f.ToString() << "\n";
        std::cerr << "mapgen: no usable words in " << bankDir << "\n";
        return 1;
    }
    if (!bank.faults.empty())
        std::cerr << "mapgen: " << bank.faults.size() << " bank fault(s) (see checkwords); those rows are left out\n";
    const auto themes = ThemesOf(bankDir);
    const auto known = KnownOf(bank);
    // The options keep only pointers, so `themes`, `known` and `bank` must stay alive and
    // unchanged until GenerateCatalogue returns.
    options.themes = &themes;
    options.known = &known;
    options.synonyms = &bank.synonyms;
    auto maps = GenerateCatalogue(bank.words, options);
    int faults = CatalogueFaults(maps, bank, themes, known);
    // Stops before WriteCatalogue, so a refused catalogue leaves the maps in the output folder as
    // they were.
    if (faults > 0 && !draft) {
        std::cerr << "mapgen: the generated catalogue breaks " << faults << " rule(s); nothing written\n";
        return 1;
    }
    std::string error;
    if (!WriteCatalogue(outDir, maps, error, &themes)) {
        std::cerr << "mapgen: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << maps.size() << " maps to " << outDir << (faults ? " as a draft that breaks the rules\n" : "\n");
    // A draft with faults is written but still returns 1, so a script does not take it for a
    // finished catalogue.
    return faults ? 1 : 0;
}

// Brings the bank's current clues and Hanja into a catalogue without laying it out again: an
// edited clue must not reshuffle the stages players have already played. Refuses (and writes
// nothing) when an answer has left the bank or the catalogue would break a rule.
int Refresh(std::vector<std::string> args) {
    // The arguments come by value because TakeBank removes what it reads; at most the map folder
    // may remain after it.
    std::string bankDir = "content/words";
    TakeBank(args, bankDir);
    if (args.size() > 1) return Usage();
    const std::string dir = args.empty() ? "content/maps" : args[0];
    std::string error;
    const auto files = MapFilesIn(dir, error);
    if (!error.empty() || files.empty()) {
        std::cerr << "mapgen: no maps in " << dir << (error.empty() ? "" : ": " + error) << "\n";
        return 1;
    }
    Bank bank = LoadBank(bankDir);
    if (bank.words.empty()) {
        std::cerr << "mapgen: no usable words in " << bankDir << "\n";
        return 1;
    }
    // The pointers lead into bank.words, which must not grow or be reordered while this table is
    // in use. If a word has several rows, emplace keeps the first.
    std::unordered_map<std::string, const BankWord*> byWord;
    for (const auto& w : bank.words) byWord.emplace(w.word, &w);
    std::vector<Quillhaven::Crossword::CrosswordMap> maps;
    int faults = 0, changed = 0;
    // Goes through all files even after a fault, so one run names every answer that needs
    // attention before the refusal.
    for (const auto& file : files) {
        LoadedMap loaded = LoadMap(file);
        if (!loaded.parsed) {
            std::cerr << loaded.name << ": cannot be read as a map\n";
            ++faults;
            continue;
        }
        for (auto& w : loaded.map.wordDatas) {
            // An empty entry is sent to end() as well, so a single test catches both it and a word
            // the bank does not have.
            auto it = w ? byWord.find(w->word) : byWord.end();
            if (it == byWord.end()) {
                std::cerr << loaded.name << ": " << (w ? w->word : std::string("an answer"))
                          << " is not a usable row of the bank; generate again\n";
                ++faults;
                continue;
            }
            const BankWord& row = *it->second;
            // Only a warning: it is not counted as a fault, and the map keeps its own category
            // while clue and Hanja are still updated.
            if (static_cast<int>(w->wordType) != row.category)
                std::cerr << loaded.name << ": " << w->word << " has moved to category " << row.category
                          << " in the bank; its map keeps category " << static_cast<int>(w->wordType) << "\n";
            // Answers that already match are passed over so that `changed` counts real edits only.
            if (w->info == row.clue && w->hanja == row.hanja) continue;
            w->info = row.clue;
            w->hanja = row.hanja;
            ++changed;
        }
        maps.push_back(std::move(loaded.map));
    }
    const auto themes = ThemesOf(bankDir);
    const auto known = KnownOf(bank);
    // The catalogue is checked only when every file was read and every answer found. A map that
    // was left out would move the later ones forward and shift the levels, which are taken eight
    // maps at a time.
    if (faults == 0) faults = CatalogueFaults(maps, bank, themes, known);
    if (faults > 0) {
        std::cerr << "mapgen: the refreshed catalogue breaks " << faults << " rule(s); nothing written\n";
        return 1;
    }
    // Writes into the folder the maps came from. This comes after all checks, so a refusal leaves
    // the old files in place.
    if (!WriteCatalogue(dir, maps, error, &themes)) {
        std::cerr << "mapgen: " << error << "\n";
        return 1;
    }
    std::cout << "refreshed " << changed << " clue(s) in the " << maps.size() << " maps of " << dir << "\n";
    return 0;
}

int Report(std::vector<std::string> paths) {
    std::string bankDir = "content/words";
    TakeBank(paths, bankDir);
    // Tested after TakeBank, which has already removed the bank option from the front.
    bool asCount = !paths.empty() && paths[0] == "--editorial-count";
    if (asCount) paths.erase(paths.begin());
    if (paths.empty()) paths.push_back("content/maps");
    std::vector<LoadedMap> maps;
    // Goals, levels and themes make sense only for a whole catalogue, so they are reported for a
    // single folder. Loose files or several folders get the figures per map.
    bool catalogue = paths.size() == 1 && std::filesystem::is_directory(paths[0]);
    for (const auto& p : paths) {
        std::error_code ec;  // a path that cannot even be looked at is reported as unreadable
        if (std::filesystem::is_directory(p, ec)) {
            std::string error;
            for (const auto& f : MapFilesIn(p, error)) maps.push_back(LoadMap(f));
            if (!error.empty()) std::cerr << p << ": " << error << "\n";
        } else {
            maps.push_back(LoadMap(p));
        }
    }
    ReportMaps(maps, std::cout);
    if (!catalogue) return 0;
    Bank bank = LoadBank(bankDir);
    std::vector<Quillhaven::Crossword::CrosswordMap> parsed;
    std::vector<std::string> names;
    // Names are added together with their maps so that both lists share one index. Maps that could
    // not be read are left out here and noticed again in the return value.
    for (const auto& m : maps)
        if (m.parsed) parsed.push_back(m.map), names.push_back(m.name);
    auto figures = MeasureCatalogue(parsed, names, DifficultyOf(bank));
    std::cout << "\n";
    PrintFigures(figures, CatalogueGoals{}, std::cout);
    auto missed = MissedGoals(figures, CatalogueGoals{});
    for (const auto& f : missed) std::cout << "goal missed: " << f << "\n";
    std::string firstStale;
    // Only a note: outdated clues do not change the return value.
    if (int stale = StaleClues(parsed, names, bank.words, firstStale))
        std::cout << "note: " << stale << " answer(s) carry a clue or Hanja the bank has since changed, first " << firstStale
                  << "; refresh to bring them in\n";
    PrintShortage(parsed, names, bank.words, CatalogueGoals{}, std::cout);
    // The answer and clue rules, the bank's style mix and the themes.
    const auto difficulty = DifficultyOf(bank);
    const auto known = KnownOf(bank);
    // The null stream means the findings are counted without being printed one by one.
    auto counts = CountWordRules(parsed, names, {&difficulty, bank.hanja, &bank.synonyms, &known}, nullptr);
    int findings = 0;
    for (const auto& [rule, n] : counts) findings += n;
    std::cout << "\nanswer and clue rules: " << WordRuleCounts(counts) << (asCount && findings ? " (counted, not failed)" : "")
              << "\n";
    std::cout << "bank: ";
    PrintStyleMix(bank, std::cout);
    auto themeMisses = ReportThemes(parsed, ThemesOf(bankDir), std::cout);
    // Integer division counts full levels only: 20 maps at 8 a level give 2.
    for (const auto& f : CheckTitles(paths[0], ThemesOf(bankDir), static_cast<int>(parsed.size()) / MAPS_PER_LEVEL))
        themeMisses.push_back(f);
    for (const auto& f : themeMisses) std::cout << "theme: " << f << "\n";
    // Counting excuses the answer and clue rules and the themes, but not the catalogue goals,
    // which are tested separately below.
    bool ruled = asCount || (findings == 0 && themeMisses.empty());
    // The sizes differ when a map could not be read, which fails the report as well.
    return missed.empty() && ruled && parsed.size() == maps.size() ? 0 : 1;
}

// Lays out given word lists one map each, for comparisons with other layout programs.
int LayOut(const std::vector<std::string>& args) {
    if (args.size() < 2) return Usage();
    std::uint64_t seed = 1;
    // Takes the default from GeneratorOptions, so this command and generate start from the same
    // number of attempts.
    int attempts = GeneratorOptions{}.attemptsPerMap;
    // After the two folders the options come in name and value pairs, hence the step of 2; a name
    // without its value gives the usage text.
    for (std::size_t i = 2; i < args.size(); i += 2) {
        unsigned long long n = 0;
        if (i + 1 >= args.size() || !ParseNumber(args[i + 1], n)) return Usage();
        if (args[i] == "--seed") {
            seed = n;
        } else if (args[i] == "--attempts" && n >= 1 && n <= 10000) {
            attempts = static_cast<int>(n);
        } else {
            return Usage();
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(args[1], ec);
    std::vector<std::filesystem::path> lists;
    // Opening the list folder sets `ec` anew, so the test below is about reading that folder. An
    // output folder that could not be made shows up when the first map is written.
    for (const auto& e : std::filesystem::directory_iterator(args[0], ec))
        if (e.path().extension() == ".tsv") lists.push_back(e.path());
    if (ec || lists.empty()) {
        std::cerr << "mapgen: no word lists in " << args[0] << "\n";
        return 1;
    }
    // A directory is listed in no fixed order; sorting makes the order of work and messages
    // repeatable.
    std::sort(lists.begin(), lists.end());
    BankRules rules;
    // A single word list is far smaller than a bank, so the minimum counts are set to 0.
    rules.minWords = rules.minPerCategory = 0;
    for (const auto& path : lists) {
        // A new Bank for each list, so words and faults do not carry over from the one before.
        Bank list;
        std::string text;
        if (!ReadFile(path.string(), text)) {
            std::cerr << path.string() << ": cannot read the file\n";
            return 1;
        }
        CheckBankText(path.string(), text, rules, list);
        // Faulty rows are printed but do not stop the run; the map is laid out from the words that
        // remain.
        for (const auto& f : list.faults) std::cerr << f.ToString() << "\n";
        auto map = LayOutWords(list.words, seed, attempts);
        // The map takes the list's name, so animals.tsv becomes animals.json.
        auto outPath = std::filesystem::path(args[1]) / (path.stem().string() + ".json");
        std::ofstream out(outPath, std::ios::binary);
        out << map.ToJson(2) << "\n";
        // A stream that did not open is in a failed state too, so this one test covers opening as
        // well as writing.
        if (!out) {
            std::cerr << "mapgen: cannot write " << outPath.string() << "\n";
            return 1;
        }
    }
    std::cout << "laid out " << lists.size() << " word lists into " << args[1] << "\n";
    return 0;
}

}  // namespace

// Picks the command by its exact name and passes on the remaining arguments. An unknown command,
// or checkwords with other arguments than the two forms below, ends at the usage text.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string cmd = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (cmd == "checkwords" && args.size() == 1) return CheckWords(args[0], false);
    if (cmd == "checkwords" && args.size() == 2 && args[0] == "--editorial-count") return CheckWords(args[1], true);
    if (cmd == "generate") return Generate(args);
    if (cmd == "report") return Report(args);
    if (cmd == "refresh") return Refresh(args);
    if (cmd == "layout") return LayOut(args);
    if (cmd == "check") {
        // Unlike generate, refresh and report, check has no default bank: without --bank the rules
        // that need one are left out.
        std::string bankDir;
        bool withBank = TakeBank(args, bankDir);
        bool asCount = !args.empty() && args[0] == "--editorial-count";
        if (asCount) args.erase(args.begin());
        if (args.empty()) return Usage();
        // Declared outside the `if` because `words` keeps pointers to them and is used by
        // CheckMaps further down.
        std::unordered_map<std::string, int> difficulty;
        Bank bank;
        WordRules words;
        KnownWords known;
        if (withBank) {
            bank = LoadBank(bankDir);
            if (bank.words.empty()) {
                std::cerr << "mapgen: no usable words in " << bankDir << "\n";
                return 1;
            }
            difficulty = DifficultyOf(bank);
            known = KnownOf(bank);
            // Filled only after the bank, difficulty and known words have their final values, so
            // the pointers lead to loaded data.
            words = {&difficulty, bank.hanja, &bank.synonyms, &known};
        }
        std::map<std::string, int> counted;
        // Null pointers stand for what was not asked for: no bank means no difficulty table and no
        // word rules, and without --editorial-count there is no table to count in.
        int faults = CheckMaps(args, std::cout, withBank ? &difficulty : nullptr, CatalogueGoals{}, withBank ? &words : nullptr,
                               asCount ? &counted : nullptr);
        if (withBank)
            for (const auto& path : args) {
                std::error_code ec;
                // Themes are judged over levels, so single files are passed over here. The error
                // code keeps a path that cannot be looked at from throwing.
                if (!std::filesystem::is_directory(path, ec)) continue;
                std::string error;
                std::vector<Quillhaven::Crossword::CrosswordMap> maps;
                for (const auto& f : MapFilesIn(path, error))
                    if (auto m = LoadMap(f); m.parsed) maps.push_back(std::move(m.map));
                const auto themes = ThemesOf(bankDir);
                // ReportThemes prints its figures as it goes; check wants only the misses, so that
                // text goes to a stream nobody reads.
                std::ostringstream ignored;
                auto misses = ReportThemes(maps, themes, ignored);
                for (const auto& f : CheckTitles(path, themes, static_cast<int>(maps.size()) / MAPS_PER_LEVEL))
                    misses.push_back(f);
                for (const auto& f : misses) {
                    if (asCount) {
                        // Kept in the same table under a key of its own. WordRuleCounts does not
                        // read that key, so the summary line prints it separately.
                        ++counted["theme"];
                        continue;
                    }
                    std::cout << path << ": " << f << "\n";
                    ++faults;
                }
            }
        if (asCount)
            std::cout << "answer and clue rules: " << WordRuleCounts(counted) << ", theme goals missed " << counted["theme"]
                      << " (counted, not failed)\n";
        std::cout << (faults == 0 ? "all maps pass\n" : std::to_string(faults) + " fault(s)\n");
        // In counting mode theme misses were not added to `faults`, so on their own they leave the
        // result at 0.
        return faults == 0 ? 0 : 1;
    }
    return Usage();
}

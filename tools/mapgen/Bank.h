#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "Hanja.h"
#include "Text.h"

namespace Quillhaven::Tools {

// How a clue asks for its word; the editor wants more than plain definitions. The first four are also
// read from a clue's own marks (StyleOfClue); the bank's style column names any of them but Native.
enum class ClueStyle { Definition, Blank, Work, Native, Person, Quote, Proverb, Wordplay };
constexpr int CLUE_STYLES = 8;
// The style column's word for a style ("def", "blank", …; "native" for the inferred native word).
const char* StyleName(ClueStyle style);

// One row of the word bank that passed every row rule.
struct BankWord {
    std::string word;
    std::u16string letters;
    int category = 0;
    int difficulty = 0;  // 1 easy ... 5 hard
    std::string clue;
    std::string hanja;
    ClueStyle style = ClueStyle::Definition;
    std::string file;
    int line = 0;
};

// Read from the clue's own marks: a 「」 or 『』 title (a work or its author), a ○○ blank (example
// sentence, proverb), or "순우리말"/"토박이말" for a native word.
ClueStyle StyleOfClue(const std::string& clue);

struct BankRules {
    int minWords = 1500;
    int minPerCategory = 100;
    int minLetters = 2;
    int maxLetters = 5;
    int minClue = 10;
    int maxClue = 60;
    int maxBlankClue = 70;          // a blank sentence carries its gloss too
    int minOtherStylePercent = 25;  // clues that are no plain definition (a native-word note is one)
    int minWordplayPercent = 3;
    std::string hanjaTable = DEBIAN_HANJA_TABLE;  // empty: no table, no Hanja morpheme rule
};

// Words a clue must not name because they give the answer away; each pair counts both ways.
using SynonymList = std::unordered_map<std::string, std::vector<std::string>>;

struct Bank {
    std::vector<BankWord> words;  // good rows only, in file then line order
    std::vector<BankWord> held;   // rows that break only an editorial rule: known, but never laid
    std::vector<Fault> faults;
    int perCategory[11] = {};
    int perDifficulty[6] = {};
    int perStyle[CLUE_STYLES] = {};
    std::unordered_map<std::string, std::string> seenAt;  // word -> "file:line" of its first row
    const HanjaTable* hanja = nullptr;
    SynonymList synonyms;
};

// The morpheme leaks of one clue, one message each: a word of the clue whose usual Hanja spelling
// holds a Hanja of the answer, a syllable of the answer standing alone in the clue, or a listed synonym.
std::vector<std::string> MorphemeLeaks(const std::string& word, const std::string& hanja, const std::string& clue,
                                       const HanjaTable* table, const SynonymList* synonyms);
// What is wrong with a blank sentence's gloss, or "" (also for a clue without a blank).
std::string GlossFault(const std::string& clue);

// Reads "word<TAB>synonym[,synonym…]" lines; faults for broken lines.
void ReadSynonyms(const std::string& file, const std::string& text, SynonymList& out, std::vector<Fault>& faults);

// Reads the word files of a folder (*.tsv whose name starts with a digit, file-name order) and checks
// each row; a row that breaks a rule is reported and left out of `words`, so the generator never lays
// a bad word. synonyms.tsv in the folder lists the synonyms clues must not name.
Bank LoadBank(const std::string& dir, const BankRules& rules = {});
// Checks one file's text; the bank remembers earlier rows, so duplicates across files are found.
void CheckBankText(const std::string& file, const std::string& text, const BankRules& rules, Bank& bank);
// Catalogue-wide rules (counts, category mix); call after every file is in.
void CheckBankTotals(const std::string& dir, const BankRules& rules, Bank& bank);

}  // namespace Quillhaven::Tools

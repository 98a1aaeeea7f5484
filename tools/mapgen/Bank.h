#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "Text.h"

namespace Quillhaven::Tools {

// One row of the word bank that passed every row rule.
struct BankWord {
    std::string word;
    std::u16string letters;
    int category = 0;
    int difficulty = 0;  // 1 easy ... 5 hard
    std::string clue;
    std::string hanja;
    std::string file;
    int line = 0;
};

// How a clue asks for its word; the editor wants more than plain definitions.
enum class ClueStyle { Definition, Blank, Work, Native };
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
    int minOtherStylePercent = 15;  // clues that are no plain definition
};

struct Bank {
    std::vector<BankWord> words;  // good rows only, in file then line order
    std::vector<Fault> faults;
    int perCategory[11] = {};
    int perDifficulty[6] = {};
    int perStyle[4] = {};
    std::unordered_map<std::string, std::string> seenAt;  // word -> "file:line" of its first row
};

// Reads every *.tsv of a folder (file-name order) and checks each row; a row that breaks a rule is
// reported and left out of `words`, so the generator never lays a bad word.
Bank LoadBank(const std::string& dir, const BankRules& rules = {});
// Checks one file's text; the bank remembers earlier rows, so duplicates across files are found.
void CheckBankText(const std::string& file, const std::string& text, const BankRules& rules, Bank& bank);
// Catalogue-wide rules (counts, category mix); call after every file is in.
void CheckBankTotals(const std::string& dir, const BankRules& rules, Bank& bank);

}  // namespace Quillhaven::Tools

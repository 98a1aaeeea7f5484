#pragma once
#include <string>
#include <vector>

#include "Text.h"

namespace Quillhaven::Tools {

struct DailyEntry {
    std::string word;
    std::string explanation;
    int line = 0;
};

struct DailyRules {
    int minEntries = 365;
    int minSentences = 2;
    int maxSentences = 4;
    int maxWordLength = 20;
};

// Reads entries.tsv (word<TAB>explanation, '#' comments); rows that break a rule are reported and
// left out, so no bad entry reaches a daily file.
std::vector<DailyEntry> LoadEntries(const std::string& file, const std::string& text, const DailyRules& rules,
                                    std::vector<Fault>& faults);
// Sentences of an explanation: runs ended by '.', '?' or '!' before a space or the end.
int CountSentences(const std::string& text);

// A calendar day, as the daily files name it.
struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
    std::string Name() const;  // yyyyMMdd
};
bool ParseDay(const std::string& yyyymmdd, Day& out);
// Every day from first to last, both included.
std::vector<Day> DaysBetween(const Day& first, const Day& last);

// The file the game reads: the word, a line break, the explanation (no final break, which the game
// would keep as part of the explanation).
std::string DailyFileText(const DailyEntry& entry);
// The entry of the i-th day of the range: the list in order, from the top again when it runs out.
const DailyEntry& EntryForDay(const std::vector<DailyEntry>& entries, std::size_t dayIndex);

// Checks the daily folder against the entries for the range: every day's file present and readable
// as the game reads it. Files that are well formed but differ from what the entries give now are
// listed in `stale`.
std::vector<Fault> CheckDailyFiles(const std::string& dir, const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                   std::vector<std::string>& stale);

}  // namespace Quillhaven::Tools

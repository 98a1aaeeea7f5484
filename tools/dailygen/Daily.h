#pragma once
#include <string>
#include <vector>

#include "Text.h"

namespace Quillhaven::Tools {

// A calendar day, as the daily files name it.
struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
    std::string Name() const;  // yyyyMMdd
    bool operator==(const Day&) const = default;
};

// When an entry may be shown. Written in the third column of entries.tsv:
//   on:MMDD            a day of the solar calendar (national days, commemorations)
//   lunar:MMDD         a day of the lunar calendar (설날 lunar:0101, 추석 lunar:0815)
//   term:NAME          one of the 24 solar terms (term:입춘)
//   season:MM-MM       any day of these months, wrapping over the year end (season:11-02)
//   dates:yyyyMMdd,... these days only
// An entry without a rule may be shown on any day.
struct DayRule {
    enum class Kind { Any, Solar, Lunar, Term, Season, Dates };
    Kind kind = Kind::Any;
    int month = 0;  // Solar and Lunar; Season: first month
    int day = 0;    // Solar and Lunar; Season: last month
    std::string term;
    std::vector<Day> dates;
    bool Bound() const { return kind != Kind::Any && kind != Kind::Season; }
};
bool ParseDayRule(const std::string& text, DayRule& out, std::string& error);

// The lunar calendar and the solar terms of the years the daily files cover (Korea Standard Time).
bool LunarToSolar(int lunarYear, int month, int day, Day& out);
bool SolarTermDay(int year, const std::string& name, Day& out);
bool CalendarCovers(int year);
// True when the rule lets the entry be shown on that day.
bool RuleFits(const DayRule& rule, const Day& day);

struct DailyEntry {
    std::string word;
    std::string explanation;
    int line = 0;
    DayRule rule;
};

struct DailyRules {
    int minEntries = 365;
    int minSentences = 2;
    int maxSentences = 4;
    int maxWordLength = 20;
    int minDistinctDays = 730;  // no word twice within the first this many days of the range
    int minGapDays = 365;       // a word comes back only after this many days
};

// Reads entries.tsv (word<TAB>explanation, '#' comments); rows that break a rule are reported and
// left out, so no bad entry reaches a daily file.
std::vector<DailyEntry> LoadEntries(const std::string& file, const std::string& text, const DailyRules& rules,
                                    std::vector<Fault>& faults);
// Sentences of an explanation: runs ended by '.', '?' or '!' before a space or the end.
int CountSentences(const std::string& text);

bool ParseDay(const std::string& yyyymmdd, Day& out);
// Every day from first to last, both included.
std::vector<Day> DaysBetween(const Day& first, const Day& last);

// The file the game reads: the word, a line break, the explanation (no final break, which the game
// would keep as part of the explanation).
std::string DailyFileText(const DailyEntry& entry);
// The entry of every day of the range (indices into entries): a bound entry on its own day, other
// days filled in list order with entries in season, none twice within the first minDistinctDays
// days and none again within minGapDays. Days nothing can fill get -1 and a fault.
std::vector<int> Schedule(const std::vector<DailyEntry>& entries, const std::vector<Day>& days, const DailyRules& rules,
                          std::vector<Fault>& faults);
// The calendar rules over the words shown on the days: each word in the list, on a day its rule
// allows, and not repeated too soon.
std::vector<Fault> CheckCalendar(const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                 const std::vector<std::string>& words, const DailyRules& rules);

// Checks the daily folder for the range: every day's file present and readable as the game reads
// it, its word shown by the calendar rules. Files that differ from what the schedule gives now are
// listed in `stale`.
std::vector<Fault> CheckDailyFiles(const std::string& dir, const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                   const DailyRules& rules, std::vector<std::string>& stale);

}  // namespace Quillhaven::Tools

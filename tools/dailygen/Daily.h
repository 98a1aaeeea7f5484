#pragma once
#include <string>
#include <vector>

#include "Calendar.h"
#include "Text.h"

namespace Quillhaven::Tools {

// When an entry may be shown. Written in the third column of entries.tsv:
//   on:MMDD            a day of the solar calendar (national days, commemorations)
//   lunar:MMDD         a day of the lunar calendar (설날 lunar:0101, 추석 lunar:0815)
//   lunar-eve:MMDD     the day before a day of the lunar calendar (섣달그믐 lunar-eve:0101: the
//                      twelfth month has 29 or 30 days)
//   term:NAME          one of the 24 solar terms (term:입춘)
//   season:MM-MM       any day of these months, wrapping over the year end (season:11-02)
//   dates:yyyyMMdd,... these days only
// An entry without a rule may be shown on any day. An entry of the kinds on, lunar, lunar-eve, term
// and dates is date-bound: it comes back on its days every year, free of the no-repeat rules that
// every other entry keeps.
struct DayRule {
    enum class Kind { Any, Solar, Lunar, LunarEve, Term, Season, Dates };
    Kind kind = Kind::Any;
    int month = 0;  // Solar and Lunar; Season: first month
    int day = 0;    // Solar and Lunar; Season: last month
    std::string term;
    std::vector<Day> dates;
    std::string text;  // as written
    bool Bound() const { return kind != Kind::Any && kind != Kind::Season; }
};
bool ParseDayRule(const std::string& text, DayRule& out, std::string& error);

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
    // For the words that are not date-bound:
    int minDistinctDays = 730;  // none twice within the first this many days of the range
    int minGapDays = 365;       // none back within this many days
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
// The entry of every day of the range (indices into entries): on a date-bound day one of the
// entries that may show on it (the one shown longest ago, never shown first, list order breaking ties), the
// other days filled in list order with entries in season, none twice within the first
// minDistinctDays days and none again within minGapDays. Days nothing can fill get -1 and a fault.
std::vector<int> Schedule(const std::vector<DailyEntry>& entries, const std::vector<Day>& days, const DailyRules& rules,
                          std::vector<Fault>& faults);

// A day some entry is bound to, and the entries that may show on it (indices into entries, list
// order): a solar term's entries give way to a holiday or an anniversary on the same day.
struct BoundDay {
    std::size_t day = 0;  // index into the days
    std::vector<int> entries;
    std::vector<int> yielding;  // the solar term's entries that gave way
};
std::vector<BoundDay> BoundDays(const std::vector<DailyEntry>& entries, const std::vector<Day>& days);
// The words bound to the day, in list order: "설날, 세배".
std::string BoundWords(const std::vector<DailyEntry>& entries, const BoundDay& day);

// The calendar rules over the words shown on the days: each word in the list and on a day its rule
// allows, every date-bound day showing a word that may show on it, and no other word repeated too soon.
// A date-bound entry that falls on no day of a whole year of the range is a fault too (lunar:1230
// in a year whose twelfth month has 29 days).
std::vector<Fault> CheckCalendar(const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                 const std::vector<std::string>& words, const DailyRules& rules);

// Per year of the range: its date-bound days, and how many of them show a word that may show on them.
struct YearTally {
    int year = 0;
    int boundDays = 0;
    int shown = 0;
};
std::vector<YearTally> TallyBoundDays(const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                      const std::vector<std::string>& words);

// Checks the daily folder for the range: every day's file present and readable as the game reads
// it, its word shown by the calendar rules. Files that differ from what the schedule gives now are
// listed in `stale`; the word of every day (empty when unreadable) goes to `words` when given.
std::vector<Fault> CheckDailyFiles(const std::string& dir, const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                   const DailyRules& rules, std::vector<std::string>& stale,
                                   std::vector<std::string>* words = nullptr);

}  // namespace Quillhaven::Tools

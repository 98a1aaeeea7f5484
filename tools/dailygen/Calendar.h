#pragma once
#include <chrono>
#include <string>
#include <vector>

// The Korean calendar the daily words follow: the 24 solar terms and the lunar calendar, worked
// out from the Sun and the Moon in Korea Standard Time (UTC + 9 h), as the official Korean
// calendar is.
namespace Quillhaven::Tools {

// A calendar day, as the daily files name it.
struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
    std::string Name() const;  // yyyyMMdd
    bool operator==(const Day&) const = default;
};
std::chrono::sys_days ToSysDays(const Day& d);
Day FromSysDays(std::chrono::sys_days t);

// The years the astronomy and the time zone hold for.
bool CalendarCovers(int year);

// The 24 solar terms in calendar order from 소한 (Sun at 285 degrees) to 동지 (270 degrees).
extern const char* const TERM_NAMES[24];
// The day the term begins in the year; false for an unknown name or a year not covered.
bool SolarTermDay(int year, const std::string& name, Day& out);

// One month of the lunar calendar.
struct LunarMonth {
    int lunarYear = 0;
    int month = 0;  // 1-12
    bool leap = false;
    Day start;
    int length = 0;  // 29 or 30 days
};
// The months of a lunar year from its first month to its twelfth, a leap month in its place.
// Empty for a year not covered.
const std::vector<LunarMonth>& LunarYear(int lunarYear);
// The solar day of a day of an ordinary (not leap) lunar month; false when the month is not that
// long or the year is not covered.
bool LunarToSolar(int lunarYear, int month, int day, Day& out);

}  // namespace Quillhaven::Tools

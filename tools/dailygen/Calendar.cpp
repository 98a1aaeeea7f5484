#include "Calendar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <mutex>

#include "Astronomy.h"

namespace Quillhaven::Tools {

namespace A = Astronomy;

const char* const TERM_NAMES[24] = {"소한", "대한", "입춘", "우수", "경칩", "춘분", "청명", "곡우",
                                    "입하", "소만", "망종", "하지", "소서", "대서", "입추", "처서",
                                    "백로", "추분", "한로", "상강", "입동", "소설", "대설", "동지"};

namespace {

constexpr int FIRST_YEAR = 2000, LAST_YEAR = 2099;
constexpr int WINTER_SOLSTICE = 23;  // index in TERM_NAMES

// Days since 1970-01-01.
using DayNumber = long;

Day FromNumber(DayNumber n) { return FromSysDays(std::chrono::sys_days{std::chrono::days{n}}); }

// The day in Korea Standard Time of a moment in TT.
DayNumber KoreaDay(double jde) {
    double year = 2000.0 + (jde - 2451545.0) / 365.25;
    double kst = jde - A::DeltaTSeconds(year) / 86400.0 + 9.0 / 24.0;
    return static_cast<DayNumber>(std::floor(kst - 2440587.5));
}

std::mutex cacheLock;

// The days the 24 terms begin in a year (any year the astronomy holds for; callers limit it).
const std::array<DayNumber, 24>& TermDays(int year) {
    static std::map<int, std::array<DayNumber, 24>> cache;
    std::lock_guard<std::mutex> hold(cacheLock);
    auto [it, fresh] = cache.try_emplace(year);
    if (fresh) {
        double start = A::JulianDay(year, 1, 6);
        for (int k = 0; k < 24; ++k) {
            double longitude = std::fmod(285.0 + 15.0 * k, 360.0);
            it->second[static_cast<std::size_t>(k)] = KoreaDay(A::SunLongitudeMoment(longitude, start + k * 15.2184));
        }
    }
    return it->second;
}

// The months from the one holding the winter solstice of year - 1 (the eleventh) to the one before
// the month holding the next solstice: a lunar year's own months, and the two before them.
std::vector<LunarMonth> MonthsBetweenSolstices(int year) {
    DayNumber first = TermDays(year - 1)[WINTER_SOLSTICE], last = TermDays(year)[WINTER_SOLSTICE];
    // The first days of months: the days of the new moons, from before the first solstice to past the last.
    std::vector<DayNumber> starts;
    for (int k = A::LunationNear(A::JulianDay(year - 1, 12, 22)) - 1;; ++k) {
        starts.push_back(KoreaDay(A::NewMoon(k)));
        if (starts.back() > last) break;
    }
    auto holding = [&](DayNumber d) {
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), d) - starts.begin()) - 1;
    };
    std::size_t eleventh = holding(first), nextEleventh = holding(last);
    // The major terms (the odd ones: 대한, 우수, ..., 동지) of the stretch; with thirteen months in it,
    // the first month that holds none is the leap month.
    std::vector<DayNumber> major;
    for (int k = 1; k < 24; k += 2) major.push_back(TermDays(year)[static_cast<std::size_t>(k)]);
    std::size_t leap = 0;
    if (nextEleventh - eleventh == 13)
        for (std::size_t m = eleventh + 1; m < nextEleventh && leap == 0; ++m)
            if (std::none_of(major.begin(), major.end(), [&](DayNumber d) { return d >= starts[m] && d < starts[m + 1]; }))
                leap = m;
    std::vector<LunarMonth> out;
    int number = 10, lunarYear = year - 1;
    for (std::size_t m = eleventh; m < nextEleventh; ++m) {
        bool isLeap = m == leap && leap != 0;
        if (!isLeap && ++number > 12) {
            number = 1;
            lunarYear = year;
        }
        out.push_back({lunarYear, number, isLeap, FromNumber(starts[m]), static_cast<int>(starts[m + 1] - starts[m])});
    }
    return out;
}

}  // namespace

std::chrono::sys_days ToSysDays(const Day& d) {
    using namespace std::chrono;
    return sys_days{year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)}, day{static_cast<unsigned>(d.day)}}};
}

Day FromSysDays(std::chrono::sys_days t) {
    std::chrono::year_month_day ymd{t};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string Day::Name() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
}

bool CalendarCovers(int year) { return year >= FIRST_YEAR && year <= LAST_YEAR; }

bool SolarTermDay(int year, const std::string& name, Day& out) {
    if (!CalendarCovers(year)) return false;
    for (std::size_t k = 0; k < std::size(TERM_NAMES); ++k)
        if (name == TERM_NAMES[k]) {
            out = FromNumber(TermDays(year)[k]);
            return true;
        }
    return false;
}

const std::vector<LunarMonth>& LunarYear(int lunarYear) {
    static const std::vector<LunarMonth> NONE;
    // January of a covered year may still be in the twelfth month of the lunar year before.
    if (!CalendarCovers(lunarYear) && !CalendarCovers(lunarYear + 1)) return NONE;
    static std::map<int, std::vector<LunarMonth>> cache;
    {
        std::lock_guard<std::mutex> hold(cacheLock);
        if (auto it = cache.find(lunarYear); it != cache.end()) return it->second;
    }
    std::vector<LunarMonth> out;
    for (int stretch : {lunarYear, lunarYear + 1})
        for (const auto& m : MonthsBetweenSolstices(stretch))
            if (m.lunarYear == lunarYear) out.push_back(m);
    std::lock_guard<std::mutex> hold(cacheLock);
    return cache.try_emplace(lunarYear, std::move(out)).first->second;
}

bool LunarToSolar(int lunarYear, int month, int day, Day& out) {
    for (const auto& m : LunarYear(lunarYear)) {
        if (m.month != month || m.leap) continue;
        if (day < 1 || day > m.length) return false;
        out = FromSysDays(ToSysDays(m.start) + std::chrono::days{day - 1});
        return true;
    }
    return false;
}

}  // namespace Quillhaven::Tools

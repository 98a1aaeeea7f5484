/*
 * Turns the word list into one entry per calendar day and checks the daily files against the same
 * rules. LoadEntries parses and filters the rows, Schedule gives each day an entry index, and
 * DailyFileText defines the bytes of a day's file. CheckDailyFiles runs Schedule again to find
 * files that differ from the plan, then passes the words it read to CheckCalendar. Both sides
 * decide through RuleFits, which looks up lunar days and solar terms in constant tables. Days,
 * plan and words are parallel vectors, and repeat distances are counted in their indices, so the
 * days passed in must be consecutive and in order.
 */
#include "Daily.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <unordered_map>

namespace Quillhaven::Tools {

namespace {

// 0x3000 is the full-width ideographic space and 0xA0 the no-break space. Line breaks are not in
// the set.
bool IsSpaceCp(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

bool IsEnd(char32_t c) { return c == U'.' || c == U'?' || c == U'!'; }

// Gives a plain day count, so that subtraction and stepping work across month and year ends. The
// date is not checked here: 30 February 2026 would come out as 2 March.
std::chrono::sys_days ToSysDays(const Day& d) {
    using namespace std::chrono;
    return sys_days{year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)}, day{static_cast<unsigned>(d.day)}}};
}

Day FromSysDays(std::chrono::sys_days t) {
    std::chrono::year_month_day ymd{t};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// First days of the lunar months, from the new moons in Korea Standard Time (2028 has a leap fifth
// month); the last row only ends the month before it.
struct LunarMonth {
    // A month's length is not stored; it is the distance to the next row's start. Rows must
    // therefore stay in date order without gaps.
    int lunarYear, month;
    // A leap month carries the number of the month before it, so this flag is what tells the two
    // rows apart.
    bool leap;
    Day start;
};
// The table begins in lunar 2025 because the first weeks of solar 2026 still belong to that lunar
// year. As an example of a length, month 1 of 2026 runs from 17 February to the next start on 19
// March, which is 30 days.
const LunarMonth LUNAR_MONTHS[] = {
    {2025, 11, false, {2025, 12, 20}}, {2025, 12, false, {2026, 1, 19}},  {2026, 1, false, {2026, 2, 17}},
    {2026, 2, false, {2026, 3, 19}},   {2026, 3, false, {2026, 4, 17}},   {2026, 4, false, {2026, 5, 17}},
    {2026, 5, false, {2026, 6, 15}},   {2026, 6, false, {2026, 7, 14}},   {2026, 7, false, {2026, 8, 13}},
    {2026, 8, false, {2026, 9, 11}},   {2026, 9, false, {2026, 10, 11}},  {2026, 10, false, {2026, 11, 9}},
    {2026, 11, false, {2026, 12, 9}},  {2026, 12, false, {2027, 1, 8}},   {2027, 1, false, {2027, 2, 7}},
    {2027, 2, false, {2027, 3, 8}},    {2027, 3, false, {2027, 4, 7}},    {2027, 4, false, {2027, 5, 6}},
    {2027, 5, false, {2027, 6, 5}},    {2027, 6, false, {2027, 7, 4}},    {2027, 7, false, {2027, 8, 2}},
    {2027, 8, false, {2027, 9, 1}},    {2027, 9, false, {2027, 9, 30}},   {2027, 10, false, {2027, 10, 29}},
    {2027, 11, false, {2027, 11, 28}}, {2027, 12, false, {2027, 12, 28}}, {2028, 1, false, {2028, 1, 27}},
    {2028, 2, false, {2028, 2, 25}},   {2028, 3, false, {2028, 3, 26}},   {2028, 4, false, {2028, 4, 25}},
    {2028, 5, false, {2028, 5, 24}},   {2028, 5, true, {2028, 6, 23}},    {2028, 6, false, {2028, 7, 22}},
    {2028, 7, false, {2028, 8, 20}},   {2028, 8, false, {2028, 9, 19}},   {2028, 9, false, {2028, 10, 18}},
    {2028, 10, false, {2028, 11, 16}}, {2028, 11, false, {2028, 12, 16}}, {2028, 12, false, {2029, 1, 15}},
    {2029, 1, false, {2029, 2, 13}},
};

// The 24 solar terms in Korea Standard Time, in calendar order from 소한.
const char* const TERM_NAMES[24] = {"소한", "대한", "입춘", "우수", "경칩", "춘분", "청명", "곡우",
                                    "입하", "소만", "망종", "하지", "소서", "대서", "입추", "처서",
                                    "백로", "추분", "한로", "상강", "입동", "소설", "대설", "동지"};
struct TermYear {
    int year;
    // Month times 100 plus day, in the order of TERM_NAMES: index 2 of 2026 is 204, so 입춘 falls on
    // 4 February.
    int mmdd[24];
};
const TermYear TERM_DAYS[] = {
    {2026, {105, 120, 204, 219, 305, 320, 405,  420,  505,  521,  606,  621,
            707, 723, 807, 823, 907, 923, 1008, 1023, 1107, 1122, 1207, 1222}},
    {2027, {105, 120, 204, 219, 306, 321, 405,  420,  506,  521,  606,  621,
            707, 723, 808, 823, 908, 923, 1008, 1024, 1108, 1122, 1207, 1222}},
    {2028, {106, 120, 204, 219, 305, 320, 404,  419,  505,  520,  605,  621,
            706, 722, 807, 822, 907, 922, 1008, 1023, 1107, 1122, 1206, 1221}},
};

// Reads two digits at a position and writes out only on success. The cast matters because
// std::isdigit is undefined for negative char values, which UTF-8 bytes can be.
bool ParseTwo(const std::string& s, std::size_t at, int& out) {
    if (at + 2 > s.size() || !std::isdigit(static_cast<unsigned char>(s[at])) ||
        !std::isdigit(static_cast<unsigned char>(s[at + 1])))
        return false;
    out = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}

// The Hangul syllables of a word without its spaces, for the spoiler rule.
std::u32string Syllables(const std::string& word) {
    std::u32string out;
    for (char32_t c : CodePoints(word))
        if (!IsSpaceCp(c)) out += c;
    return out;
}

// True when the text holds half of the word or more in a row, at least two characters (spaces of
// the word left out): "현상" gives away 푄현상, "효과" alone does not give away 플라시보효과.
bool Spoils(const std::string& word, const std::string& text) {
    auto w = Syllables(word);
    auto t = CodePoints(text);
    // A word of one character is given away by that character alone. A word of nothing but spaces
    // is never given away.
    if (w.size() < 2) return !w.empty() && t.find(w) != std::u32string::npos;
    // Half the length rounded up, but not below 2: 3 characters give 2, 5 give 3 and 6 give 3.
    // Trying each window of exactly this length is enough, since a longer shared stretch contains
    // such a window.
    std::size_t run = std::max<std::size_t>(2, (w.size() + 1) / 2);
    for (std::size_t at = 0; at + run <= w.size(); ++at)
        if (t.find(w.substr(at, run)) != std::u32string::npos) return true;
    return false;
}

}  // namespace

bool ParseDayRule(const std::string& text, DayRule& out, std::string& error) {
    // Cleared first, so an empty text leaves a rule of kind Any. After a failure out may be partly
    // filled and must not be used.
    out = DayRule{};
    auto colon = text.find(':');
    if (text.empty()) return true;
    if (colon == std::string::npos) {
        error = "day rule \"" + text + "\" has no kind (on:, lunar:, term:, season:, dates:)";
        return false;
    }
    std::string kind = text.substr(0, colon), value = text.substr(colon + 1);
    auto mmdd = [&](DayRule::Kind k) {
        out.kind = k;
        // The size test comes first and && stops at the first failure. Lunar months have at most
        // 30 days. The solar limit does not look at the month, so on:0229 is accepted and then
        // fits in leap years only.
        bool ok = value.size() == 4 && ParseTwo(value, 0, out.month) && ParseTwo(value, 2, out.day) && out.month >= 1 &&
                  out.month <= 12 && out.day >= 1 && out.day <= (k == DayRule::Kind::Lunar ? 30 : 31);
        if (!ok) error = "day rule \"" + text + "\" needs a month and day as MMDD";
        return ok;
    };
    if (kind == "on") return mmdd(DayRule::Kind::Solar);
    if (kind == "lunar") return mmdd(DayRule::Kind::Lunar);
    if (kind == "term") {
        out.kind = DayRule::Kind::Term;
        out.term = value;
        if (std::none_of(std::begin(TERM_NAMES), std::end(TERM_NAMES), [&](const char* n) { return value == n; })) {
            error = "day rule \"" + text + "\" names no solar term";
            return false;
        }
        return true;
    }
    if (kind == "season") {
        out.kind = DayRule::Kind::Season;
        // A season keeps its last month in the day field: 11-02 gives month 11 and day 2. RuleFits
        // relies on this.
        bool ok = value.size() == 5 && value[2] == '-' && ParseTwo(value, 0, out.month) && ParseTwo(value, 3, out.day) &&
                  out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= 12;
        if (!ok) error = "day rule \"" + text + "\" needs months as MM-MM";
        return ok;
    }
    if (kind == "dates") {
        out.kind = DayRule::Kind::Dates;
        std::size_t at = 0;
        // The <= lets the loop run once more after a trailing comma. The piece is then empty and
        // ParseDay rejects it, as it does for dates: with nothing behind it.
        while (at <= value.size()) {
            auto comma = value.find(',', at);
            std::string one = value.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            Day d;
            if (!ParseDay(one, d)) {
                error = "day rule \"" + text + "\" has a date that is not yyyyMMdd: \"";
                error += one + "\"";
                return false;
            }
            out.dates.push_back(d);
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        return true;
    }
    error = "day rule \"" + text + "\" has an unknown kind \"" + kind + "\"";
    return false;
}

// These are the years TERM_DAYS has rows for. When the tables grow, this range must change with
// them.
bool CalendarCovers(int year) { return year >= 2026 && year <= 2028; }

bool LunarToSolar(int lunarYear, int month, int day, Day& out) {
    constexpr std::size_t COUNT = std::size(LUNAR_MONTHS);
    // Stops one row early because the length is taken from the row after.
    for (std::size_t i = 0; i + 1 < COUNT; ++i) {
        const auto& m = LUNAR_MONTHS[i];
        // Leap months are passed over, so a rule names the regular month only: lunar:0505 in 2028
        // gives 28 May, not a day in the leap month that starts on 23 June.
        if (m.lunarYear != lunarYear || m.month != month || m.leap) continue;
        auto start = ToSysDays(m.start);
        auto length = (ToSysDays(LUNAR_MONTHS[i + 1].start) - start).count();
        // The real length decides here, not the limit of 30 used in parsing. Month 2 of 2026 has
        // 29 days, so its day 30 does not exist and the rule fits no day that year.
        if (day < 1 || day > length) return false;
        // Day 1 is the start itself, hence the minus one: day 15 of month 8 in 2026 is 11
        // September plus 14, so 25 September.
        out = FromSysDays(start + std::chrono::days{day - 1});
        return true;
    }
    return false;
}

bool SolarTermDay(int year, const std::string& name, Day& out) {
    for (const auto& t : TERM_DAYS) {
        if (t.year != year) continue;
        for (int k = 0; k < 24; ++k)
            if (name == TERM_NAMES[k]) {
                // 1222 splits into month 12 and day 22. For a year without a row, or an unknown
                // name, out stays untouched and the result is false.
                out = {year, t.mmdd[k] / 100, t.mmdd[k] % 100};
                return true;
            }
    }
    return false;
}

bool RuleFits(const DayRule& rule, const Day& d) {
    Day exact;
    switch (rule.kind) {
        case DayRule::Kind::Any:
            return true;
        case DayRule::Kind::Solar:
            return d.month == rule.month && d.day == rule.day;
        // Both lunar years must be tried, and both can fit within one solar year: lunar:1120 fits
        // 8 January 2026 through lunar 2025 and 28 December 2026 through lunar 2026.
        case DayRule::Kind::Lunar:
            // A lunar day falls in the solar year of its lunar year or early in the next one.
            return (LunarToSolar(d.year, rule.month, rule.day, exact) && exact == d) ||
                   (LunarToSolar(d.year - 1, rule.month, rule.day, exact) && exact == d);
        case DayRule::Kind::Term:
            return SolarTermDay(d.year, rule.term, exact) && exact == d;
        case DayRule::Kind::Season:
            // When the first month is the larger one the range wraps over the year end, so either
            // side is enough: for 11-02, months 11 and 12 pass the first test, 1 and 2 the second.
            return rule.month <= rule.day ? d.month >= rule.month && d.month <= rule.day
                                          : d.month >= rule.month || d.month <= rule.day;
        case DayRule::Kind::Dates:
            return std::find(rule.dates.begin(), rule.dates.end(), d) != rule.dates.end();
    }
    return false;
}

int CountSentences(const std::string& text) {
    auto cp = CodePoints(text);
    int n = 0;
    for (std::size_t i = 0; i < cp.size(); ++i) {
        if (!IsEnd(cp[i])) continue;
        while (i + 1 < cp.size() && IsEnd(cp[i + 1])) ++i;  // "?!" or "..." ends one sentence
        // A mark followed by something else ends no sentence, so the point in "1.5" is not
        // counted. "1.5 km. Done?!" gives 2.
        if (i + 1 == cp.size() || IsSpaceCp(cp[i + 1])) ++n;
    }
    return n;
}

std::vector<DailyEntry> LoadEntries(const std::string& file, const std::string& text, const DailyRules& rules,
                                    std::vector<Fault>& faults) {
    std::vector<DailyEntry> out;
    // Maps a word to the line it first stood on. Rejected rows are entered too, so a later copy is
    // reported even when the first row was left out.
    std::unordered_map<std::string, int> seen;
    auto lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto& raw = lines[n];
        // Counted over all lines, comments and blank ones included, so it matches what an editor
        // shows.
        int lineNo = static_cast<int>(n) + 1;
        if (raw.empty() || raw[0] == '#') continue;
        bool ok = true;
        // Only marks the row as bad and lets the checks go on, so one pass can report several
        // faults of the same row.
        auto fault = [&](std::string m) {
            faults.push_back({file, lineNo, std::move(m)});
            ok = false;
        };
        auto fields = SplitTabs(raw);
        if (fields.size() != 2 && fields.size() != 3) {
            fault("expected a word, an explanation and an optional day rule separated by tabs, found " +
                  std::to_string(fields.size()) + " field(s)");
            // The checks below read fields[0] and fields[1], so a row with another number of
            // fields must not reach them.
            continue;
        }
        DayRule rule;
        std::string ruleError;
        if (fields.size() == 3 && !ParseDayRule(fields[2], rule, ruleError)) fault(ruleError);
        const auto& word = fields[0];
        const auto& expl = fields[1];
        auto wcp = CodePoints(word);
        auto ecp = CodePoints(expl);
        // One chain, so a word gets at most one of these faults. The empty case must stay first
        // because front() and back() need a character.
        if (wcp.empty()) {
            fault("empty word");
        } else if (IsSpaceCp(wcp.front()) || IsSpaceCp(wcp.back()) || word.find("  ") != std::string::npos) {
            fault("word \"" + word + "\" has a space at an end or two in a row");
        } else if (static_cast<int>(wcp.size()) > rules.maxWordLength) {
            fault("word \"" + word + "\" is longer than " + std::to_string(rules.maxWordLength) + " characters");
        } else if (std::any_of(wcp.begin(), wcp.end(), [](char32_t c) { return c < 0x20 || c == 0xFFFD; })) {
            fault("word \"" + word + "\" holds a control character or broken UTF-8");
        }
        // The else branch calls ecp.back(), which needs the empty case caught here.
        if (ecp.empty() || std::any_of(ecp.begin(), ecp.end(), [](char32_t c) { return c < 0x20 || c == 0xFFFD; })) {
            fault("explanation is empty or holds a control character or broken UTF-8");
        } else {
            int s = CountSentences(expl);
            if (s < rules.minSentences || s > rules.maxSentences)
                fault("explanation has " + std::to_string(s) + " sentence(s), allowed " + std::to_string(rules.minSentences) +
                      "-" + std::to_string(rules.maxSentences));
            if (!IsEnd(ecp.back())) fault("explanation does not end a sentence");
            // Today's word is hidden while the player reads the explanation.
            if (!word.empty() && Spoils(word, expl)) fault("explanation gives away the word \"" + word + "\"");
        }
        if (!word.empty()) {
            auto [it, fresh] = seen.emplace(word, lineNo);
            if (!fresh) {
                fault("word \"" + word + "\" is already at line " + std::to_string(it->second));
            }
        }
        if (ok) out.push_back({word, expl, lineNo, rule});
    }
    if (static_cast<int>(out.size()) < rules.minEntries)
        faults.push_back(
            {file, 0, std::to_string(out.size()) + " good entries, at least " + std::to_string(rules.minEntries) + " needed"});
    return out;
}

std::string Day::Name() const {
    char buf[32];
    // Zero padding gives eight digits for years of four digits, the form ParseDay reads back: 5
    // January 2026 becomes 20260105.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
}

bool ParseDay(const std::string& s, Day& out) {
    // With exactly eight digits assured, the std::stoi calls below cannot throw.
    if (s.size() != 8 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    Day d{std::stoi(s.substr(0, 4)), std::stoi(s.substr(4, 2)), std::stoi(s.substr(6, 2))};
    std::chrono::year_month_day ymd{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                    std::chrono::day{static_cast<unsigned>(d.day)}};
    // Rejects dates the calendar lacks: 20260229 fails, 20280229 passes. Only then is out written.
    if (!ymd.ok()) return false;
    out = d;
    return true;
}

std::vector<Day> DaysBetween(const Day& first, const Day& last) {
    std::vector<Day> out;
    // Steps through day counts, so month ends and leap days need no special case. The result is
    // empty when last lies before first.
    for (auto t = ToSysDays(first), end = ToSysDays(last); t <= end; t += std::chrono::days{1}) out.push_back(FromSysDays(t));
    return out;
}

// CheckDailyFiles compares files with this text byte for byte, so a change of format here makes
// the existing files count as stale.
std::string DailyFileText(const DailyEntry& e) { return e.word + "\n" + e.explanation; }

// Walks the days once in order and never revises a pick. Each choice depends on those before it,
// so another first day or another list order can change the whole plan.
std::vector<int> Schedule(const std::vector<DailyEntry>& entries, const std::vector<Day>& days, const DailyRules& rules,
                          std::vector<Fault>& faults) {
    std::vector<int> out(days.size(), -1);
    // Index of the day an entry was last shown on, or -1 for not yet.
    std::vector<long> lastUse(entries.size(), -1);
    auto available = [&](std::size_t e, long i) {
        if (lastUse[e] < 0) return true;
        // Both limits must be met. With 730 and 365, an entry shown on index 100 is free again at
        // 730, and one shown on index 500 at 865.
        return i >= rules.minDistinctDays && i - lastUse[e] >= rules.minGapDays;
    };
    // Among the available entries the one never shown, else the one shown longest ago; list order breaks ties.
    auto better = [&](int a, std::size_t b) {
        // The comparisons are strict, so an equal candidate does not replace the earlier pick;
        // that is how list order breaks ties.
        return a < 0 || (lastUse[b] < 0 && lastUse[static_cast<std::size_t>(a)] >= 0) ||
               (lastUse[b] >= 0 && lastUse[static_cast<std::size_t>(a)] >= 0 &&
                lastUse[b] < lastUse[static_cast<std::size_t>(a)]);
    };
    for (std::size_t i = 0; i < days.size(); ++i) {
        long at = static_cast<long>(i);
        int pick = -1;
        for (std::size_t e = 0; e < entries.size(); ++e)
            if (entries[e].rule.Bound() && RuleFits(entries[e].rule, days[i]) && available(e, at) && better(pick, e))
                pick = static_cast<int>(e);
        // A word of the season first while its season lasts, then the rest of the list.
        for (int pass = 0; pass < 2 && pick < 0; ++pass)
            for (std::size_t e = 0; e < entries.size(); ++e) {
                const auto& r = entries[e].rule;
                bool season = r.kind == DayRule::Kind::Season;
                // Pass 0 takes seasonal entries only and pass 1 only those without a rule. Bound
                // entries appear in neither, which keeps them off days that are not theirs.
                if ((pass == 0 ? season : r.kind == DayRule::Kind::Any) && RuleFits(r, days[i]) && available(e, at) &&
                    better(pick, e))
                    pick = static_cast<int>(e);
            }
        if (pick < 0) {
            // The day keeps its -1 and the walk goes on, so one run reports all the days that stay
            // open.
            faults.push_back({days[i].Name(), 0, "no entry is free for this day"});
            continue;
        }
        out[i] = pick;
        lastUse[static_cast<std::size_t>(pick)] = at;
    }
    return out;
}

std::vector<Fault> CheckCalendar(const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                 const std::vector<std::string>& words, const DailyRules& rules) {
    std::vector<Fault> faults;
    std::unordered_map<std::string, const DailyEntry*> byWord;
    // emplace keeps the first entry when a word occurs twice.
    for (const auto& e : entries) byWord.emplace(e.word, &e);
    std::unordered_map<std::string, long> lastSeen;
    for (std::size_t i = 0; i < days.size() && i < words.size(); ++i) {
        const auto& w = words[i];
        // An empty word stands for a day whose file is absent or has no word. CheckDailyFiles
        // reports that itself.
        if (w.empty()) continue;
        long at = static_cast<long>(i);
        auto name = days[i].Name();
        auto it = byWord.find(w);
        if (it == byWord.end()) {
            faults.push_back({name, 0, "the word \"" + w + "\" is not in the list"});
        } else if (!RuleFits(it->second->rule, days[i])) {
            faults.push_back({name, 0, "\"" + w + "\" is bound to other days (line " + std::to_string(it->second->line) + ")"});
        } else if (it->second->rule.kind != DayRule::Kind::Any && !CalendarCovers(days[i].year) &&
                   it->second->rule.kind != DayRule::Kind::Season && it->second->rule.kind != DayRule::Kind::Dates) {
            // Reached only when the rule fits. A term cannot fit outside its table, but a solar
            // date can, and so can a lunar day at the table's edge: lunar:1201 fits 15 January
            // 2029.
            faults.push_back({name, 0, "the calendar does not know " + std::to_string(days[i].year)});
        }
        auto [prev, fresh] = lastSeen.emplace(w, at);
        if (!fresh) {
            long gap = at - prev->second;
            // The same two limits as in Schedule. Indices 0 and 400 are 400 days apart, yet 400 is
            // below 730 and so a fault; 500 and 800 fail on the gap of 300.
            if (at < rules.minDistinctDays)
                faults.push_back({name, 0,
                                  "\"" + w + "\" comes back within the first " + std::to_string(rules.minDistinctDays) +
                                      " days (" + days[static_cast<std::size_t>(prev->second)].Name() + ")"});
            else if (gap < rules.minGapDays)
                faults.push_back({name, 0,
                                  "\"" + w + "\" comes back after " + std::to_string(gap) + " days (" +
                                      days[static_cast<std::size_t>(prev->second)].Name() + ")"});
            // emplace leaves an existing value alone, so the latest day has to be stored by hand
            // for the next gap to be measured from it.
            prev->second = at;
        }
    }
    return faults;
}

std::vector<Fault> CheckDailyFiles(const std::string& dir, const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                   const DailyRules& rules, std::vector<std::string>& stale) {
    std::vector<Fault> faults;
    // Days the plan cannot fill are not reported from here; only the files are judged.
    std::vector<Fault> ignored;
    // Planned afresh from the first day given, so the range must start where it did when the files
    // were written, or good files may be listed as stale.
    auto plan = Schedule(entries, days, rules, ignored);
    std::vector<std::string> words(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        auto path = (std::filesystem::path(dir) / (days[i].Name() + ".txt")).string();
        std::string text;
        if (!ReadFile(path, text)) {
            faults.push_back({path, 0, "missing: the game finds no word for " + days[i].Name()});
            continue;
        }
        // Read it as the game does: the word up to the first line break, the rest the explanation.
        auto brk = text.find_first_of("\r\n");
        // Without a line break brk is npos and the whole text becomes the word.
        std::string word = text.substr(0, brk);
        std::string expl;
        if (brk != std::string::npos) {
            // A CR LF pair counts as one break, so its LF does not end up at the start of the
            // explanation.
            std::size_t skip = text.compare(brk, 2, "\r\n") == 0 ? 2 : 1;
            expl = text.substr(brk + skip);
        }
        auto wcp = CodePoints(word), ecp = CodePoints(expl);
        if (word.empty()) faults.push_back({path, 1, "no word on the first line"});
        if (expl.empty()) faults.push_back({path, 2, "no explanation after the word"});
        if (std::find(wcp.begin(), wcp.end(), U'\uFFFD') != wcp.end() ||
            std::find(ecp.begin(), ecp.end(), U'\uFFFD') != ecp.end())
            faults.push_back({path, 0, "not valid UTF-8"});
        words[i] = word;
        // The test for -1 must come first, as it guards the index. A file with CR LF is still
        // readable, but it differs from the planned text and is listed as stale. Being stale is no
        // fault in itself.
        if (plan[i] < 0 || text != DailyFileText(entries[static_cast<std::size_t>(plan[i])])) stale.push_back(path);
    }
    // Runs after the loop because repeats can be judged only with the words of the whole range in
    // place.
    auto calendar = CheckCalendar(entries, days, words, rules);
    faults.insert(faults.end(), calendar.begin(), calendar.end());
    return faults;
}

}  // namespace Quillhaven::Tools

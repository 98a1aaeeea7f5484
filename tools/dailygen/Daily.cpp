/*
 * Reads a list of words with explanations, plans which one each day shows, and checks finished
 * daily files against the list and the rules. LoadEntries turns lines into entries and
 * ParseDayRule reads their day rules; RuleFits then answers whether a rule holds on a day, and
 * BoundDays, Schedule and CheckCalendar build on it. Entries and days are passed around as indexes
 * into their vectors, so calls whose results are combined must get the same vectors. Problems are
 * gathered as faults and do not stop the work. CheckDailyFiles joins the parts: it plans, reads
 * the files and checks what they show.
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

bool IsSpaceCp(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

bool IsEnd(char32_t c) { return c == U'.' || c == U'?' || c == U'!'; }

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
    // Code points are compared, so a match cannot start inside a character. Only the word loses
    // its spaces; a run that the text breaks with a space does not match.
    auto t = CodePoints(text);
    // A word of one character has no half, so it counts as given away wherever it appears; an
    // empty word never does.
    if (w.size() < 2) return !w.empty() && t.find(w) != std::u32string::npos;
    // Half rounded up: 3 characters give 2, 6 give 3. A longer match always contains one of this
    // length, so no other length has to be tried.
    std::size_t run = std::max<std::size_t>(2, (w.size() + 1) / 2);
    for (std::size_t at = 0; at + run <= w.size(); ++at)
        if (t.find(w.substr(at, run)) != std::u32string::npos) return true;
    return false;
}

// A lunar day falls in the solar year of its lunar year or early in the next one.
bool IsLunarDay(int month, int day, const Day& d) {
    // A day in January 2024 belongs to the eleventh or twelfth month of lunar 2023, so it is found
    // only through d.year - 1.
    Day exact;
    return (LunarToSolar(d.year, month, day, exact) && exact == d) || (LunarToSolar(d.year - 1, month, day, exact) && exact == d);
}

}  // namespace

// Clears out first, so a rule used before leaves nothing behind. After a failure out may be half
// filled, so go by the return value. error is set only on failure.
bool ParseDayRule(const std::string& text, DayRule& out, std::string& error) {
    out = DayRule{};
    out.text = text;
    auto colon = text.find(':');
    if (text.empty()) return true;
    if (colon == std::string::npos) {
        error = "day rule \"" + text + "\" has no kind (on:, lunar:, lunar-eve:, term:, season:, dates:)";
        return false;
    }
    std::string kind = text.substr(0, colon), value = text.substr(colon + 1);
    auto mmdd = [&](DayRule::Kind k) {
        out.kind = k;
        // The day is checked only against the longest month, 31 for the solar calendar and 30 for
        // the lunar. "on:0231" passes and then fits no day in RuleFits.
        bool ok = value.size() == 4 && ParseTwo(value, 0, out.month) && ParseTwo(value, 2, out.day) && out.month >= 1 &&
                  out.month <= 12 && out.day >= 1 && out.day <= (k == DayRule::Kind::Solar ? 31 : 30);
        if (!ok) error = "day rule \"" + text + "\" needs a month and day as MMDD";
        return ok;
    };
    if (kind == "on") return mmdd(DayRule::Kind::Solar);
    if (kind == "lunar") return mmdd(DayRule::Kind::Lunar);
    if (kind == "lunar-eve") return mmdd(DayRule::Kind::LunarEve);
    if (kind == "term") {
        out.kind = DayRule::Kind::Term;
        out.term = value;
        // Checked here because SolarTermDay answers false for an unknown name just as for a year
        // not covered, which would look like a rule that never fits.
        if (std::none_of(std::begin(TERM_NAMES), std::end(TERM_NAMES), [&](const char* n) { return value == n; })) {
            error = "day rule \"" + text + "\" names no solar term";
            return false;
        }
        return true;
    }
    if (kind == "season") {
        out.kind = DayRule::Kind::Season;
        // A season keeps its first month in out.month and its last month in out.day, so "11-02"
        // gives month 11 and day 2. RuleFits reads them the same way.
        bool ok = value.size() == 5 && value[2] == '-' && ParseTwo(value, 0, out.month) && ParseTwo(value, 3, out.day) &&
                  out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= 12;
        if (!ok) error = "day rule \"" + text + "\" needs months as MM-MM";
        return ok;
    }
    if (kind == "dates") {
        out.kind = DayRule::Kind::Dates;
        std::size_t at = 0;
        // <= lets the loop run once more after a trailing comma: "dates:20260101," then yields an
        // empty item, which ParseDay refuses. An empty list is refused in the same way.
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

bool RuleFits(const DayRule& rule, const Day& d) {
    Day exact;
    switch (rule.kind) {
        case DayRule::Kind::Any:
            return true;
        case DayRule::Kind::Solar:
            return d.month == rule.month && d.day == rule.day;
        case DayRule::Kind::Lunar:
            return IsLunarDay(rule.month, rule.day, d);
        case DayRule::Kind::LunarEve:
            // Asks about the next day instead of counting back, so the eve of the first day of a
            // month is right whether the month before has 29 or 30 days.
            return IsLunarDay(rule.month, rule.day, FromSysDays(ToSysDays(d) + std::chrono::days{1}));
        case DayRule::Kind::Term:
            return SolarTermDay(d.year, rule.term, exact) && exact == d;
        case DayRule::Kind::Season:
            // A season may run over the new year. 03-05 needs both bounds, month 3 to 5; with
            // 11-02 the first month is the larger, so 11, 12, 1 and 2 fit through either bound.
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
        // A mark counts only before a space or at the end, so the point in "3.5" does not. i
        // stands on the last mark of a run here.
        if (i + 1 == cp.size() || IsSpaceCp(cp[i + 1])) ++n;
    }
    return n;
}

std::vector<DailyEntry> LoadEntries(const std::string& file, const std::string& text, const DailyRules& rules,
                                    std::vector<Fault>& faults) {
    std::vector<DailyEntry> out;
    std::unordered_map<std::string, int> seen;
    auto lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto& raw = lines[n];
        int lineNo = static_cast<int>(n) + 1;
        if (raw.empty() || raw[0] == '#') continue;
        bool ok = true;
        auto fault = [&](std::string m) {
            faults.push_back({file, lineNo, std::move(m)});
            ok = false;
        };
        auto fields = SplitTabs(raw);
        if (fields.size() != 2 && fields.size() != 3) {
            fault("expected a word, an explanation and an optional day rule separated by tabs, found " +
                  std::to_string(fields.size()) + " field(s)");
            continue;
        }
        DayRule rule;
        std::string ruleError;
        if (fields.size() == 3 && !ParseDayRule(fields[2], rule, ruleError)) fault(ruleError);
        const auto& word = fields[0];
        const auto& expl = fields[1];
        auto wcp = CodePoints(word);
        auto ecp = CodePoints(expl);
        // Has to be the first test: front() and back() below need at least one character. The
        // chain reports one fault of the word at most.
        if (wcp.empty()) {
            fault("empty word");
        } else if (IsSpaceCp(wcp.front()) || IsSpaceCp(wcp.back()) || word.find("  ") != std::string::npos) {
            fault("word \"" + word + "\" has a space at an end or two in a row");
        } else if (static_cast<int>(wcp.size()) > rules.maxWordLength) {
            fault("word \"" + word + "\" is longer than " + std::to_string(rules.maxWordLength) + " characters");
        } else if (std::any_of(wcp.begin(), wcp.end(), [](char32_t c) { return c < 0x20 || c == 0xFFFD; })) {
            fault("word \"" + word + "\" holds a control character or broken UTF-8");
        }
        // U+FFFD is taken as the sign of broken UTF-8, so a text that really holds that character
        // is refused as well.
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

bool ParseDay(const std::string& s, Day& out) {
    if (s.size() != 8 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    Day d{std::stoi(s.substr(0, 4)), std::stoi(s.substr(4, 2)), std::stoi(s.substr(6, 2))};
    std::chrono::year_month_day ymd{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                    std::chrono::day{static_cast<unsigned>(d.day)}};
    if (!ymd.ok()) return false;
    out = d;
    return true;
}

std::vector<Day> DaysBetween(const Day& first, const Day& last) {
    std::vector<Day> out;
    // Both ends are included, and a first day after the last gives an empty result. Counting in
    // sys_days crosses month and year ends without special cases.
    for (auto t = ToSysDays(first), end = ToSysDays(last); t <= end; t += std::chrono::days{1}) out.push_back(FromSysDays(t));
    return out;
}

// CheckDailyFiles compares whole files with this text, so adding even a final line break here
// would make files written before count as stale.
std::string DailyFileText(const DailyEntry& e) { return e.word + "\n" + e.explanation; }

// The result is in the order of days and leaves out days with no bound entry. Schedule and
// CheckCalendar depend on that order, as they walk it with one iterator beside their own loop.
std::vector<BoundDay> BoundDays(const std::vector<DailyEntry>& entries, const std::vector<Day>& days) {
    std::vector<BoundDay> out;
    for (std::size_t i = 0; i < days.size(); ++i) {
        BoundDay b{i, {}, {}};
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const auto& r = entries[e].rule;
            if (!r.Bound() || !RuleFits(r, days[i])) continue;
            (r.kind == DayRule::Kind::Term ? b.yielding : b.entries).push_back(static_cast<int>(e));
        }
        // A holiday or an anniversary is never dropped for a solar term on the same day.
        if (b.entries.empty()) std::swap(b.entries, b.yielding);
        if (!b.entries.empty()) out.push_back(std::move(b));
    }
    return out;
}

std::string BoundWords(const std::vector<DailyEntry>& entries, const BoundDay& day) {
    std::string out;
    for (int e : day.entries) {
        if (!out.empty()) out += ", ";
        out += entries[static_cast<std::size_t>(e)].word;
    }
    return out;
}

// Goes through the days once and never changes an earlier choice, so the same input gives the same
// plan. Each result is an index into entries, or -1 for a day with a fault.
std::vector<int> Schedule(const std::vector<DailyEntry>& entries, const std::vector<Day>& days, const DailyRules& rules,
                          std::vector<Fault>& faults) {
    std::vector<int> out(days.size(), -1);
    std::vector<long> lastUse(entries.size(), -1);
    auto available = [&](std::size_t e, long i) {
        if (lastUse[e] < 0) return true;
        // Both limits have to be met. With minDistinctDays 300 and minGapDays 200, a word shown on
        // day 10 is free from day 300, and one shown on day 150 from day 350.
        return i >= rules.minDistinctDays && i - lastUse[e] >= rules.minGapDays;
    };
    // The one never shown, else the one shown longest ago; list order breaks ties.
    auto better = [&](int a, std::size_t b) {
        return a < 0 || (lastUse[b] < 0 && lastUse[static_cast<std::size_t>(a)] >= 0) ||
               (lastUse[b] >= 0 && lastUse[static_cast<std::size_t>(a)] >= 0 &&
                lastUse[b] < lastUse[static_cast<std::size_t>(a)]);
    };
    auto bound = BoundDays(entries, days);
    auto nextBound = bound.begin();
    for (std::size_t i = 0; i < days.size(); ++i) {
        long at = static_cast<long>(i);
        int pick = -1;
        if (nextBound != bound.end() && nextBound->day == i) {
            // Bound entries do not go through available, as their date decides. When several share
            // a day, better picks the one shown longest ago, so they take turns over the years.
            for (int e : nextBound->entries)
                if (better(pick, static_cast<std::size_t>(e))) pick = e;
            ++nextBound;
        }
        // A word of the season first while its season lasts, then the rest of the list.
        for (int pass = 0; pass < 2 && pick < 0; ++pass)
            for (std::size_t e = 0; e < entries.size(); ++e) {
                const auto& r = entries[e].rule;
                bool season = r.kind == DayRule::Kind::Season;
                // The kind test also keeps entries bound to a date out of the free days; they can
                // only be picked above.
                if ((pass == 0 ? season : r.kind == DayRule::Kind::Any) && RuleFits(r, days[i]) && available(e, at) &&
                    better(pick, e))
                    pick = static_cast<int>(e);
            }
        if (pick < 0) {
            faults.push_back({days[i].Name(), 0, "no entry is free for this day"});
            continue;
        }
        out[i] = pick;
        lastUse[static_cast<std::size_t>(pick)] = at;
    }
    return out;
}

// Judges the words as they are shown, not against the plan of Schedule, so a different order
// passes if it keeps the rules. words[i] belongs to days[i].
std::vector<Fault> CheckCalendar(const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                 const std::vector<std::string>& words, const DailyRules& rules) {
    std::vector<Fault> faults;
    std::unordered_map<std::string, std::size_t> byWord;
    for (std::size_t e = 0; e < entries.size(); ++e) byWord.emplace(entries[e].word, e);
    auto bound = BoundDays(entries, days);
    auto nextBound = bound.begin();
    std::unordered_map<std::string, long> lastSeen;
    for (std::size_t i = 0; i < days.size() && i < words.size(); ++i) {
        const BoundDay* today = nullptr;
        // Must move on before the continue statements below; a bound day left behind would never
        // equal i again and later ones would go unnoticed.
        if (nextBound != bound.end() && nextBound->day == i) today = &*nextBound++;
        const auto& w = words[i];
        if (w.empty()) continue;
        long at = static_cast<long>(i);
        auto name = days[i].Name();
        auto it = byWord.find(w);
        if (it == byWord.end()) {
            faults.push_back({name, 0, "the word \"" + w + "\" is not in the list"});
            continue;
        }
        const auto& entry = entries[it->second];
        if (!RuleFits(entry.rule, days[i])) {
            faults.push_back({name, 0, "\"" + w + "\" is bound to other days (line " + std::to_string(entry.line) + ")"});
            continue;
        }
        if (entry.rule.kind != DayRule::Kind::Any && entry.rule.kind != DayRule::Kind::Season &&
            entry.rule.kind != DayRule::Kind::Dates && !CalendarCovers(days[i].year)) {
            faults.push_back({name, 0, "the calendar does not know " + std::to_string(days[i].year)});
            continue;
        }
        if (today &&
            std::find(today->entries.begin(), today->entries.end(), static_cast<int>(it->second)) == today->entries.end())
            faults.push_back({name, 0,
                              "the day of " + BoundWords(entries, *today) + " shows \"" + w + "\", " +
                                  (entry.rule.Bound() ? "a solar term that gives way to it" : "a word bound to no day")});
        // Date-bound words come back on their days every year.
        if (entry.rule.Bound()) continue;
        auto [prev, fresh] = lastSeen.emplace(w, at);
        if (!fresh) {
            long gap = at - prev->second;
            if (at < rules.minDistinctDays)
                faults.push_back({name, 0,
                                  "\"" + w + "\" comes back within the first " + std::to_string(rules.minDistinctDays) +
                                      " days (" + days[static_cast<std::size_t>(prev->second)].Name() + ")"});
            else if (gap < rules.minGapDays)
                faults.push_back({name, 0,
                                  "\"" + w + "\" comes back after " + std::to_string(gap) + " days (" +
                                      days[static_cast<std::size_t>(prev->second)].Name() + ")"});
            prev->second = at;
        }
    }
    // Every date-bound entry has a day in every whole year of the range.
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Starts at a 1 January that has at least 364 more days after it; a range that begins on 2
        // January leaves that year out.
        if (days[i].month != 1 || days[i].day != 1 || i + 364 >= days.size()) continue;
        int year = days[i].year;
        if (!CalendarCovers(year)) continue;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const auto& r = entries[e].rule;
            if (!r.Bound() || r.kind == DayRule::Kind::Dates) continue;
            bool falls = false;
            for (std::size_t j = i; j < days.size() && days[j].year == year && !falls; ++j) falls = RuleFits(r, days[j]);
            if (!falls)
                faults.push_back(
                    {std::to_string(year), 0,
                     "\"" + entries[e].word + "\" (line " + std::to_string(entries[e].line) + ") falls on no day of the year"});
        }
    }
    return faults;
}

std::vector<YearTally> TallyBoundDays(const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                      const std::vector<std::string>& words) {
    std::vector<YearTally> out;
    // Compares with the last tally only, so the days of one year have to stand together.
    for (const auto& d : days)
        if (out.empty() || out.back().year != d.year) out.push_back({d.year, 0, 0});
    for (const auto& b : BoundDays(entries, days)) {
        // The iterator needs no test for end: BoundDays returns only indexes into days, and the
        // loop above made a tally for each of their years.
        auto& tally = *std::find_if(out.begin(), out.end(), [&](const YearTally& t) { return t.year == days[b.day].year; });
        ++tally.boundDays;
        // words may be shorter than days; a bound day past its end counts in boundDays but not as
        // shown.
        if (b.day < words.size() && std::any_of(b.entries.begin(), b.entries.end(),
                                                [&](int e) { return entries[static_cast<std::size_t>(e)].word == words[b.day]; }))
            ++tally.shown;
    }
    return out;
}

std::vector<Fault> CheckDailyFiles(const std::string& dir, const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                   const DailyRules& rules, std::vector<std::string>& stale, std::vector<std::string>* shown) {
    std::vector<Fault> faults;
    // Faults of the plan are dropped, as the files are judged by CheckCalendar; the plan serves
    // only to find stale files.
    std::vector<Fault> ignored;
    auto plan = Schedule(entries, days, rules, ignored);
    std::vector<std::string> words(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        auto path = (std::filesystem::path(dir) / (days[i].Name() + ".txt")).string();
        std::string text;
        // A missing file is a fault but not stale, and leaves words[i] empty so that CheckCalendar
        // skips the day.
        if (!ReadFile(path, text)) {
            faults.push_back({path, 0, "missing: the game finds no word for " + days[i].Name()});
            continue;
        }
        // Read it as the game does: the word up to the first line break, the rest the explanation.
        auto brk = text.find_first_of("\r\n");
        std::string word = text.substr(0, brk);
        std::string expl;
        if (brk != std::string::npos) {
            // The two characters must both be there to give 2, so brk + skip is at most the size
            // of the text. At a break that ends the text substr then gives an empty string and
            // does not throw.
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
        // Compares byte for byte, so a file that reads well can still be stale, for instance with
        // "\r\n" after the word. A day without a plan counts as stale too.
        if (plan[i] < 0 || text != DailyFileText(entries[static_cast<std::size_t>(plan[i])])) stale.push_back(path);
    }
    auto calendar = CheckCalendar(entries, days, words, rules);
    faults.insert(faults.end(), calendar.begin(), calendar.end());
    if (shown) *shown = std::move(words);
    return faults;
}

}  // namespace Quillhaven::Tools

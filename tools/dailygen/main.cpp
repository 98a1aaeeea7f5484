// dailygen: checks the daily word list and writes a daily file for every day of a range.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Daily.h"

using namespace Quillhaven::Tools;

namespace {

// The lunar dates and terms of a year a reader can check against a printed calendar.
std::string CalendarSummary(int year) {
    // Starts with a space and a bracket because main prints it on the same line, straight after
    // the year's tally.
    if (!CalendarCovers(year)) return " (the calendar does not know the year)";
    std::string out;
    // Cuts the month and the day out of the yyyyMMdd name: 20260217 gives 02-17.
    auto mmdd = [](const Day& d) { return d.Name().substr(4, 2) + "-" + d.Name().substr(6, 2); };
    // Shared result of the lookups below, read only after a lookup has returned true; a date that
    // is not found is simply left out of the line.
    Day d;
    if (LunarToSolar(year, 1, 1, d)) out += "; 설날 " + mmdd(d);
    if (LunarToSolar(year, 8, 15, d)) out += ", 추석 " + mmdd(d);
    std::string leap = ", no leap month";
    for (const auto& m : LunarYear(year))
        if (m.leap) leap = ", leap month 윤" + std::to_string(m.month) + "월 from " + mmdd(m.start);
    out += leap + "; terms";
    for (const char* term : TERM_NAMES)
        if (SolarTermDay(year, term, d)) out += std::string(" ") + term + " " + mmdd(d);
    return out;
}

// Returns 2 so that a caller can end with it directly. main keeps 2 for a wrong command line or an
// empty range, and 1 for counted faults or a file it cannot read or write.
int Usage() {
    std::cerr << "usage:\n"
                 "  dailygen write [--entries FILE] [--out DIR] [--from yyyyMMdd] [--to yyyyMMdd]\n"
                 "      writes DIR/yyyyMMdd.txt for every day (default content/daily/crossword, 2026-2028)\n"
                 "  dailygen check [--entries FILE] [--dir DIR] [--from yyyyMMdd] [--to yyyyMMdd]\n"
                 "      checks the list and every day's file: there, readable, its word on a day its rule allows\n"
                 "      and not back within 365 days (none twice in the first 730), every date-bound day\n"
                 "      showing a word bound to it; prints each year's count of those days and its lunar dates\n"
                 "  dailygen calendar [--entries FILE] [--from yyyyMMdd] [--to yyyyMMdd]\n"
                 "      lists the date-bound days, their rules and entries and the word each is given\n";
    return 2;
}

}  // namespace

// Reads the options and loads the list once for all commands, then calendar and write each return
// from their own branch; what runs after both is check.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string cmd = argv[1];
    if (cmd != "write" && cmd != "check" && cmd != "calendar") return Usage();
    std::string entriesPath = "content/daily/entries.tsv", dir = "content/daily/crossword";
    Day from{2026, 1, 1}, to{2028, 12, 31};
    // Options are name and value pairs, hence the step of 2. With argc 5 the pair at 2 and 3 is
    // complete, but the name at 4 has no value and ends in the usage text.
    for (int i = 2; i < argc; i += 2) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string v = argv[i + 1];
        if (a == "--entries") {
            entriesPath = v;
        } else if (a == "--out" || a == "--dir") {
            // Both names set the same folder whatever the command is; the last one given wins.
            dir = v;
        } else if (a == "--from") {
            if (!ParseDay(v, from)) return Usage();
        } else if (a == "--to") {
            if (!ParseDay(v, to)) return Usage();
        } else {
            return Usage();
        }
    }
    std::string text;
    if (!ReadFile(entriesPath, text)) {
        std::cerr << entriesPath << ": cannot read the file\n";
        return 1;
    }
    // Starts with the faults of the list and, in write and check, grows by those found later;
    // whether it is empty decides the exit code.
    std::vector<Fault> faults;
    DailyRules rules;
    // Indices in the plan and in the bound days point into this vector, so it must not be
    // reordered or shortened from here on.
    auto entries = LoadEntries(entriesPath, text, rules, faults);
    auto days = DaysBetween(from, to);
    if (days.empty()) {
        std::cerr << "dailygen: the range holds no day\n";
        return 2;
    }

    if (cmd == "calendar") {
        for (const auto& f : faults) std::cerr << f.ToString() << "\n";
        std::vector<Fault> gaps;
        auto plan = Schedule(entries, days, rules, gaps);
        for (const auto& b : BoundDays(entries, days)) {
            std::string rulesText;
            // Copied so that the rules of the entries that gave way are listed too, after those
            // that may show.
            auto all = b.entries;
            all.insert(all.end(), b.yielding.begin(), b.yielding.end());
            for (int e : all) {
                const auto& rule = entries[static_cast<std::size_t>(e)].rule.text;
                if (rulesText.find(rule) != std::string::npos) continue;
                if (!rulesText.empty()) rulesText += " ";
                rulesText += rule;
            }
            // The plan has one item per day of the range, so the day's index serves both; a
            // negative pick means no entry was found.
            int pick = plan[b.day];
            std::string words = BoundWords(entries, b);
            // Wraps the yielding entries in a temporary BoundDay, as BoundWords lists only the
            // entries member.
            if (!b.yielding.empty()) words += " (" + BoundWords(entries, {b.day, b.yielding, {}}) + " gives way)";
            std::cout << days[b.day].Name() << "\t" << rulesText << "\t" << words << "\t-> "
                      << (pick < 0 ? "(none)" : entries[static_cast<std::size_t>(pick)].word) << "\n";
        }
        return faults.empty() ? 0 : 1;
    }

    if (cmd == "write") {
        for (const auto& f : faults) std::cerr << f.ToString() << "\n";
        // Stops before the folder is created or a daily file is touched.
        if (entries.empty()) {
            std::cerr << "dailygen: no good entries, nothing written\n";
            return 1;
        }
        std::vector<Fault> gaps;
        auto plan = Schedule(entries, days, rules, gaps);
        for (const auto& f : gaps) std::cerr << f.ToString() << "\n";
        // Days without an entry make the exit code 1, though the files of the other days are still
        // written.
        faults.insert(faults.end(), gaps.begin(), gaps.end());
        std::error_code ec;
        // The error code is not read here: if the folder is missing afterwards, opening the first
        // file fails and is reported below.
        std::filesystem::create_directories(dir, ec);
        for (std::size_t i = 0; i < days.size(); ++i) {
            // A file that already exists for such a day stays as it was.
            if (plan[i] < 0) continue;
            auto path = (std::filesystem::path(dir) / (days[i].Name() + ".txt")).string();
            // Binary mode keeps the line break after the word as DailyFileText made it, on every
            // platform.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << DailyFileText(entries[static_cast<std::size_t>(plan[i])]);
            if (!out) {
                std::cerr << path << ": cannot write the file\n";
                return 1;
            }
        }
        std::cout << "wrote " << days.size() << " daily files to " << dir << " from " << entries.size() << " entries\n";
        return faults.empty() ? 0 : 1;
    }

    std::vector<std::string> stale, words;
    // Must run before the tally, which compares the words collected here with the entries bound to
    // each day.
    auto fileFaults = CheckDailyFiles(dir, entries, days, rules, stale, &words);
    faults.insert(faults.end(), fileFaults.begin(), fileFaults.end());
    for (const auto& f : faults) std::cout << f.ToString() << "\n";
    for (const auto& t : TallyBoundDays(entries, days, words)) {
        std::cout << t.year << ": " << t.shown << " of " << t.boundDays << " date-bound days show a word bound to them";
        std::cout << CalendarSummary(t.year) << "\n";
    }
    // Only notes: the list may grow while the files wait for the next write.
    if (!stale.empty())
        std::cout << "note: " << stale.size() << " daily file(s) differ from the list (first " << stale.front()
                  << "); run dailygen write\n";
    std::cout << entries.size() << " good entries, " << days.size() << " days, " << faults.size() << " fault(s)\n";
    // Stale files are not among the faults, so they alone leave the exit code at 0.
    return faults.empty() ? 0 : 1;
}

#include "Daily.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

namespace Quillhaven::Tools {

namespace {

bool IsSpaceCp(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

bool IsEnd(char32_t c) { return c == U'.' || c == U'?' || c == U'!'; }

}  // namespace

int CountSentences(const std::string& text) {
    auto cp = CodePoints(text);
    int n = 0;
    for (std::size_t i = 0; i < cp.size(); ++i) {
        if (!IsEnd(cp[i])) continue;
        while (i + 1 < cp.size() && IsEnd(cp[i + 1])) ++i;  // "?!" or "..." ends one sentence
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
        if (fields.size() != 2) {
            fault("expected a word and an explanation separated by one tab, found " + std::to_string(fields.size()) +
                  " field(s)");
            continue;
        }
        const auto& word = fields[0];
        const auto& expl = fields[1];
        auto wcp = CodePoints(word);
        auto ecp = CodePoints(expl);
        if (wcp.empty()) {
            fault("empty word");
        } else if (IsSpaceCp(wcp.front()) || IsSpaceCp(wcp.back()) || word.find("  ") != std::string::npos) {
            fault("word \"" + word + "\" has a space at an end or two in a row");
        } else if (static_cast<int>(wcp.size()) > rules.maxWordLength) {
            fault("word \"" + word + "\" is longer than " + std::to_string(rules.maxWordLength) + " characters");
        } else if (std::any_of(wcp.begin(), wcp.end(), [](char32_t c) { return c < 0x20 || c == 0xFFFD; })) {
            fault("word \"" + word + "\" holds a control character or broken UTF-8");
        }
        if (ecp.empty() || std::any_of(ecp.begin(), ecp.end(), [](char32_t c) { return c < 0x20 || c == 0xFFFD; })) {
            fault("explanation is empty or holds a control character or broken UTF-8");
        } else {
            int s = CountSentences(expl);
            if (s < rules.minSentences || s > rules.maxSentences)
                fault("explanation has " + std::to_string(s) + " sentence(s), allowed " + std::to_string(rules.minSentences) +
                      "-" + std::to_string(rules.maxSentences));
            if (!IsEnd(ecp.back())) fault("explanation does not end a sentence");
            // Today's word is hidden while the player reads the explanation.
            if (!word.empty() && expl.find(word) != std::string::npos) fault("explanation gives away the word \"" + word + "\"");
        }
        if (!word.empty()) {
            auto [it, fresh] = seen.emplace(word, lineNo);
            if (!fresh) {
                fault("word \"" + word + "\" is already at line " + std::to_string(it->second));
            }
        }
        if (ok) out.push_back({word, expl, lineNo});
    }
    if (static_cast<int>(out.size()) < rules.minEntries)
        faults.push_back(
            {file, 0, std::to_string(out.size()) + " good entries, at least " + std::to_string(rules.minEntries) + " needed"});
    return out;
}

std::string Day::Name() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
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
    using namespace std::chrono;
    auto toDays = [](const Day& d) {
        return sys_days{year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)}, day{static_cast<unsigned>(d.day)}}};
    };
    std::vector<Day> out;
    for (auto t = toDays(first), end = toDays(last); t <= end; t += days{1}) {
        year_month_day ymd{t};
        out.push_back({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day()))});
    }
    return out;
}

std::string DailyFileText(const DailyEntry& e) { return e.word + "\n" + e.explanation; }

const DailyEntry& EntryForDay(const std::vector<DailyEntry>& entries, std::size_t dayIndex) {
    return entries[dayIndex % entries.size()];
}

std::vector<Fault> CheckDailyFiles(const std::string& dir, const std::vector<DailyEntry>& entries, const std::vector<Day>& days,
                                   std::vector<std::string>& stale) {
    std::vector<Fault> faults;
    for (std::size_t i = 0; i < days.size(); ++i) {
        auto path = (std::filesystem::path(dir) / (days[i].Name() + ".txt")).string();
        std::string text;
        if (!ReadFile(path, text)) {
            faults.push_back({path, 0, "missing: the game finds no word for " + days[i].Name()});
            continue;
        }
        // Read it as the game does: the word up to the first line break, the rest the explanation.
        auto brk = text.find_first_of("\r\n");
        std::string word = text.substr(0, brk);
        std::string expl;
        if (brk != std::string::npos) {
            std::size_t skip = text.compare(brk, 2, "\r\n") == 0 ? 2 : 1;
            expl = text.substr(brk + skip);
        }
        auto wcp = CodePoints(word), ecp = CodePoints(expl);
        if (word.empty()) faults.push_back({path, 1, "no word on the first line"});
        if (expl.empty()) faults.push_back({path, 2, "no explanation after the word"});
        if (std::find(wcp.begin(), wcp.end(), U'\uFFFD') != wcp.end() ||
            std::find(ecp.begin(), ecp.end(), U'\uFFFD') != ecp.end())
            faults.push_back({path, 0, "not valid UTF-8"});
        if (!entries.empty() && text != DailyFileText(EntryForDay(entries, i))) stale.push_back(path);
    }
    return faults;
}

}  // namespace Quillhaven::Tools

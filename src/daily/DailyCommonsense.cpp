#include "daily/DailyCommonsense.h"

#include <array>
#include <cctype>

#include "engine/TextMetrics.h"

namespace Quillhaven::Crossword::DailyFile {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Reads exactly `count` digits at pos.
bool Digits(std::string_view s, std::size_t& pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

bool Literal(std::string_view s, std::size_t& pos, std::string_view text) {
    if (s.substr(pos, text.size()) != text) return false;
    pos += text.size();
    return true;
}

std::string TwoDigits(unsigned v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

}  // namespace

std::string CleanText(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = Engine::DecodeUtf8At(text, i);
        if (c == U'\r') {
            if (i < text.size() && text[i] == '\n') ++i;
            c = U'\n';
        }
        if (c == U'\n') {
            if (keepLineBreaks) out += '\n';
            continue;
        }
        if (c == U'\t') {
            out += ' ';
            continue;
        }
        if (IsControl(c)) continue;
        out += Engine::EncodeUtf8(c);
    }
    return out;
}

bool Parse(std::string_view body, std::string& word, std::string& meaning, std::string* reason) {
    std::size_t lineBreak = body.find_first_of("\r\n");
    std::string_view first = body.substr(0, lineBreak);
    std::string_view rest;
    if (lineBreak != std::string_view::npos) {
        std::size_t after = lineBreak + 1;
        if (body[lineBreak] == '\r' && after < body.size() && body[after] == '\n') ++after;
        rest = body.substr(after);
    }
    std::string cleanWord = CleanText(first, false);
    std::string cleanMeaning = CleanText(rest, true);
    if (Engine::DecodeUtf8(cleanWord).size() > MAX_WORD_LETTERS) {
        if (reason) *reason = "the word is longer than " + std::to_string(MAX_WORD_LETTERS) + " letters";
        return false;
    }
    if (cleanMeaning.size() > MAX_MEANING_BYTES) {
        if (reason) *reason = "the explanation is longer than " + std::to_string(MAX_MEANING_BYTES) + " bytes";
        return false;
    }
    word = std::move(cleanWord);
    meaning = std::move(cleanMeaning);
    return true;
}

std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view header) {
    using namespace std::chrono;
    static constexpr std::array<std::string_view, 7> DAYS{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<std::string_view, 12> MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    while (!header.empty() && (header.front() == ' ' || header.front() == '\t')) header.remove_prefix(1);
    while (!header.empty() && (header.back() == ' ' || header.back() == '\t')) header.remove_suffix(1);
    // "www, DD mmm YYYY HH:MM:SS GMT"
    if (header.size() != 29) return std::nullopt;
    bool dayName = false;
    for (auto d : DAYS) dayName = dayName || EqualsIgnoreCase(header.substr(0, 3), d);
    if (!dayName) return std::nullopt;
    std::size_t pos = 3;
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!Literal(header, pos, ", ") || !Digits(header, pos, 2, day) || !Literal(header, pos, " ")) return std::nullopt;
    int month = 0;
    for (std::size_t m = 0; m < MONTHS.size(); ++m)
        if (EqualsIgnoreCase(header.substr(pos, 3), MONTHS[m])) month = static_cast<int>(m) + 1;
    if (month == 0) return std::nullopt;
    pos += 3;
    if (!Literal(header, pos, " ") || !Digits(header, pos, 4, year) || !Literal(header, pos, " ") ||
        !Digits(header, pos, 2, hour) || !Literal(header, pos, ":") || !Digits(header, pos, 2, minute) ||
        !Literal(header, pos, ":") || !Digits(header, pos, 2, second) || !Literal(header, pos, " ") ||
        !EqualsIgnoreCase(header.substr(pos), "GMT"))
        return std::nullopt;
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) return std::nullopt;
    if (second == 60) second = 59;  // a leap second is still that day
    return sys_days{ymd} + hours{hour} + minutes{minute} + seconds{second};
}

std::string FormatDay(std::chrono::sys_seconds time) {
    using namespace std::chrono;
    year_month_day ymd{floor<days>(time)};
    int y = static_cast<int>(ymd.year());
    std::string year = std::to_string(y);
    while (year.size() < 4) year.insert(year.begin(), '0');
    return year + TwoDigits(static_cast<unsigned>(ymd.month())) + TwoDigits(static_cast<unsigned>(ymd.day()));
}

std::string DayWithSlashes(const std::string& day) {
    if (day.size() != 8) return day;
    return day.substr(0, 4) + "/" + day.substr(4, 2) + "/" + day.substr(6, 2);
}

}  // namespace Quillhaven::Crossword::DailyFile

/*
 * Turns a downloaded daily text into a clean word and explanation, and a server's Date header into
 * a point in time and a day string. Parse splits the body first and cleans each half with
 * CleanText before it measures them, so the limits apply to what will be shown. ParseHttpDate is
 * built from small readers that share one cursor, each moving it past what it matched, so their
 * order in a condition is the order of the text. FormatDay and DayWithSlashes then write the day
 * without and with separators.
 */
#include "daily/DailyCommonsense.h"

#include <array>
#include <cctype>

#include "engine/TextMetrics.h"

namespace Quillhaven::Crossword::DailyFile {

namespace {

// Covers the C0 and C1 control ranges, DEL and the Unicode line and paragraph separators.
// CleanText handles CR, LF and tab before asking, as they would count as controls too.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Reads exactly `count` digits at pos.
bool Digits(std::string_view s, std::size_t& pos, std::size_t count, int& out) {
    // The cursor and the result change only after all digits have been read, so a failed attempt
    // leaves both as they were.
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
    // Needs pos to be at most the text's length, because substr throws beyond it. The readers here
    // keep to that by advancing only over characters they have matched.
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
            // Takes the LF of a CR LF pair along with the CR, so the pair yields one line break
            // and not two.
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
    // Without a line break the position is npos, so the whole body becomes the word and the
    // explanation stays empty.
    std::string_view first = body.substr(0, lineBreak);
    std::string_view rest;
    if (lineBreak != std::string_view::npos) {
        std::size_t after = lineBreak + 1;
        if (body[lineBreak] == '\r' && after < body.size() && body[after] == '\n') ++after;
        rest = body.substr(after);
    }
    std::string cleanWord = CleanText(first, false);
    std::string cleanMeaning = CleanText(rest, true);
    // The word is measured in code points and the explanation in bytes, so a Hangul syllable
    // counts as one here but as three below.
    if (Engine::DecodeUtf8(cleanWord).size() > MAX_WORD_LETTERS) {
        if (reason) *reason = "the word is longer than " + std::to_string(MAX_WORD_LETTERS) + " letters";
        return false;
    }
    if (cleanMeaning.size() > MAX_MEANING_BYTES) {
        if (reason) *reason = "the explanation is longer than " + std::to_string(MAX_MEANING_BYTES) + " bytes";
        return false;
    }
    // Both results are written only once both limits hold, so a rejected body leaves the caller's
    // strings unchanged.
    word = std::move(cleanWord);
    meaning = std::move(cleanMeaning);
    return true;
}

namespace {
constexpr std::array<std::string_view, 7> DAYS{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> LONG_DAYS{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One of the names at pos (case-insensitive), the longest that fits; 0 when none.
template <std::size_t N>
int Name(std::string_view s, std::size_t& pos, const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (EqualsIgnoreCase(s.substr(pos, names[i].size()), names[i])) {
            pos += names[i].size();
            return static_cast<int>(i) + 1;
        }
    return 0;
}

bool Clock(std::string_view s, std::size_t& pos, int& hour, int& minute, int& second) {
    return Digits(s, pos, 2, hour) && Literal(s, pos, ":") && Digits(s, pos, 2, minute) && Literal(s, pos, ":") &&
           Digits(s, pos, 2, second);
}

// Works on its own copy of the cursor and compares the whole remainder, so text after the zone
// makes the header fail.
bool Gmt(std::string_view s, std::size_t pos) { return Literal(s, pos, " ") && EqualsIgnoreCase(s.substr(pos), "GMT"); }

// An RFC 850 year has two digits: the most recent year with them that is not more than 50 years
// ahead of this one, as HTTP asks.
int FullYear(int twoDigits) {
    using namespace std::chrono;
    int now = static_cast<int>(year_month_day{floor<days>(system_clock::now())}.year());
    // Starts in the current century and steps back if that lies too far ahead. With 2026 as the
    // current year, 76 stays 2076, while 77 gives 2077, past the limit, and becomes 1977.
    int year = now - now % 100 + twoDigits;
    if (year > now + 50) year -= 100;
    return year;
}
}  // namespace

std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view header) {
    using namespace std::chrono;
    while (!header.empty() && (header.front() == ' ' || header.front() == '\t')) header.remove_prefix(1);
    while (!header.empty() && (header.back() == ' ' || header.back() == '\t')) header.remove_suffix(1);
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    std::size_t pos = 0;
    // The three forms HTTP asks a receiver to take, all in GMT:
    //   "Thu, 31 Dec 2026 15:30:00 GMT"      (RFC 1123, what servers send)
    //   "Thursday, 31-Dec-26 15:30:00 GMT"   (RFC 850)
    //   "Thu Dec 31 15:30:00 2026"           (asctime; a day below 10 is padded with a space)
    std::size_t shortEnd = 0;
    // Short and long day names are tried from the start with separate cursors, as "Thu" also
    // matches the beginning of "Thursday". The characters after the name then decide which form is
    // read.
    bool shortName = Name(header, shortEnd, DAYS) != 0;
    std::size_t longEnd = 0;
    bool longName = Name(header, longEnd, LONG_DAYS) != 0;
    bool read = false;
    if (longName && header.substr(longEnd, 2) == ", ") {
        pos = longEnd + 2;
        int yy = 0;
        read = Digits(header, pos, 2, day) && Literal(header, pos, "-") && (month = Name(header, pos, MONTHS)) != 0 &&
               Literal(header, pos, "-") && Digits(header, pos, 2, yy) && Literal(header, pos, " ") &&
               Clock(header, pos, hour, minute, second) && Gmt(header, pos);
        year = FullYear(yy);
    } else if (shortName && header.substr(shortEnd, 2) == ", ") {
        pos = shortEnd + 2;
        read = Digits(header, pos, 2, day) && Literal(header, pos, " ") && (month = Name(header, pos, MONTHS)) != 0 &&
               Literal(header, pos, " ") && Digits(header, pos, 4, year) && Literal(header, pos, " ") &&
               Clock(header, pos, hour, minute, second) && Gmt(header, pos);
    } else if (shortName && header.substr(shortEnd, 1) == " ") {
        pos = shortEnd + 1;
        read = (month = Name(header, pos, MONTHS)) != 0 && Literal(header, pos, " ");
        // One space is already consumed, so a second one is padding and a single digit follows, as
        // in "Jan  5"; otherwise two digits are required.
        if (read && pos < header.size() && header[pos] == ' ') {
            ++pos;
            read = Digits(header, pos, 1, day);
        } else {
            read = read && Digits(header, pos, 2, day);
        }
        read = read && Literal(header, pos, " ") && Clock(header, pos, hour, minute, second) && Literal(header, pos, " ") &&
               Digits(header, pos, 4, year) && pos == header.size();
    }
    if (!read) return std::nullopt;
    // Second 60 is let through for leap seconds. The weekday was only recognised as a name and is
    // not compared with the date.
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    // Rejects days the calendar does not have, such as 00 or 31 February, which the digit reader
    // accepts.
    if (!ymd.ok()) return std::nullopt;
    if (second == 60) second = 59;  // a leap second is still that day
    return sys_days{ymd} + hours{hour} + minutes{minute} + seconds{second};
}

std::string FormatDay(std::chrono::sys_seconds time) {
    using namespace std::chrono;
    // Rounds down to midnight, so 15:30 on 31 December 2026 gives "20261231".
    year_month_day ymd{floor<days>(time)};
    int y = static_cast<int>(ymd.year());
    std::string year = std::to_string(y);
    while (year.size() < 4) year.insert(year.begin(), '0');
    return year + TwoDigits(static_cast<unsigned>(ymd.month())) + TwoDigits(static_cast<unsigned>(ymd.day()));
}

std::string DayWithSlashes(const std::string& day) {
    // Only the length is checked, not that the characters are digits.
    if (day.size() != 8) return day;
    return day.substr(0, 4) + "/" + day.substr(4, 2) + "/" + day.substr(6, 2);
}

}  // namespace Quillhaven::Crossword::DailyFile

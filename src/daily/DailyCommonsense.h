#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quillhaven::Crossword {

// One day's common-sense word, as the content server publishes it.
struct DailyCommonsense {
    std::string date;     // yyyyMMdd, the day that was asked for
    std::string word;     // the first line of the file
    std::string meaning;  // the rest of the file

    bool operator==(const DailyCommonsense&) const = default;
};

// The daily file and the server clock, kept apart from the popup so they can be read on their own.
namespace DailyFile {

// A daily word is a word, not a paragraph; the explanation is a few sentences. Anything longer is
// not a daily file and the day is left out.
inline constexpr std::size_t MAX_WORD_LETTERS = 40;
inline constexpr std::size_t MAX_MEANING_BYTES = 4096;

// Splits a body at its first line break (LF, CR or CR LF; the break is dropped) into the word and
// the explanation. The text comes from a server: malformed UTF-8 becomes U+FFFD, control
// characters are dropped (tabs become spaces; the explanation keeps its line breaks as LF). False,
// with the reason, when the word or the explanation is over its limit.
bool Parse(std::string_view body, std::string& word, std::string& meaning, std::string* reason = nullptr);

// Plain text safe to show: valid UTF-8, no control characters but LF (when keepLineBreaks; CR LF
// and a lone CR become LF), tabs as spaces.
std::string CleanText(std::string_view text, bool keepLineBreaks);

// An HTTP Date header in any of HTTP's three forms: RFC 1123 ("Thu, 31 Dec 2026 15:30:00 GMT"),
// RFC 850 ("Thursday, 31-Dec-26 15:30:00 GMT") or asctime ("Thu Dec 31 15:30:00 2026"); nothing
// when it is none of them.
std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view header);

// yyyyMMdd of a point in time (taken as it is, no zone applied).
std::string FormatDay(std::chrono::sys_seconds time);
// "yyyy/MM/dd" from yyyyMMdd; the text unchanged when it is not eight characters.
std::string DayWithSlashes(const std::string& day);

}  // namespace DailyFile

}  // namespace Quillhaven::Crossword

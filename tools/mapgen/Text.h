#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Quillhaven::Tools {

// A message about one place in a content file; line 0 means the file as a whole.
struct Fault {
    std::string file;
    int line = 0;
    std::string message;
    // The editorial rule broken ("leak", "synonym", "gloss", "style"), empty for a broken row.
    std::string rule = {};

    std::string ToString() const;
};

// Unicode code points of a UTF-8 text; a malformed byte (overlong forms and surrogates included)
// becomes U+FFFD so lengths stay stable.
std::u32string CodePoints(std::string_view utf8);
bool IsHangulSyllable(char32_t c);
bool IsHanja(char32_t c);
// Splits one line at tabs, keeping empty fields.
std::vector<std::string> SplitTabs(std::string_view line);
// Lines of a text with LF, CR LF or CR ends dropped.
std::vector<std::string> SplitLines(std::string_view text);
bool ReadFile(const std::string& path, std::string& out);

}  // namespace Quillhaven::Tools

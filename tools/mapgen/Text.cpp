/*
 * Turns raw file bytes into lines, tab fields and code points. ReadFile loads the bytes unchanged,
 * SplitLines cuts them into lines, SplitTabs cuts one line into fields, and CodePoints decodes
 * text so that the Hangul and Hanja tests can look at whole characters. The functions share no
 * state, and the results are copies that outlive the input.
 */
#include "Text.h"

#include <fstream>
#include <sstream>

#include "engine/TextMetrics.h"

namespace Quillhaven::Tools {

std::string Fault::ToString() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

std::u32string CodePoints(std::string_view s) {
    // The engine's decoder: malformed bytes, overlong forms, surrogates and values past U+10FFFF
    // come out as U+FFFD, which the checks then reject.
    std::u32string out;
    // The loop has no step of its own: DecodeUtf8At has to move i past what it read, or the loop
    // would not end.
    for (std::size_t i = 0; i < s.size();) out += Engine::DecodeUtf8At(s, i);
    return out;
}

bool IsHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

bool IsHanja(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF); }

std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            // The rest of the line is a field even when empty, so "a\t" gives "a" and "", and an
            // empty line gives one empty field.
            out.emplace_back(line.substr(start));
            return out;
        }
        out.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            out.emplace_back(text.substr(start, i - start));
            // Skipping the second half of CR LF keeps "a\r\nb" at two lines instead of three with
            // an empty one between.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    // A closing line end adds no empty last line: "a\n" gives one line, "a\n\n" gives two.
    if (start < text.size()) out.emplace_back(text.substr(start));
    return out;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace Quillhaven::Tools

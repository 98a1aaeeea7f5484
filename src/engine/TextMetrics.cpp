/*
 * Converts between UTF-8, UTF-16 and code points, and turns marked-up text into measured lines.
 * ParseRichText splits the markup into runs; LayoutTextLines decodes those runs glyph by glyph,
 * measures each glyph with the current ITextMetrics and decides where lines break. DecodeUtf8At is
 * the shared decoder and moves at least one byte on bad input, so the loops built on it end.
 * ToValidUtf8MaximalSubparts has its own decoding because it must know how far a broken sequence
 * got. The measurer is shared by the whole process, so replacing it affects every later layout.
 */
#include "engine/TextMetrics.h"

#include <cctype>
#include <cstdlib>

namespace Engine {

// Needs i < s.size(). Bad input returns U+FFFD and advances one byte, while a genuine U+FFFD
// advances three; callers use that difference to tell them apart.
char32_t DecodeUtf8At(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The high bits of the lead byte give the number of bytes that follow: 0xE2 >> 4 is 14, so
    // two. A stray continuation byte matches nothing and gives 0.
    std::size_t extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
    // is malformed too.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    char32_t cp = c & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        auto d = static_cast<unsigned char>(s[i + k]);
        if ((d >> 6) != 2) {
            // Skips only the lead byte, so what follows is decoded on its own: E2 41 gives U+FFFD
            // and then 'A'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms could smuggle in ASCII such as '<'; surrogates and values past U+10FFFF
    // are no characters and would break the UTF-16 conversion.
    static constexpr char32_t SHORTEST[] = {0, 0x80, 0x800, 0x10000};
    // For example, C0 BC decodes to 0x3C, below the 0x80 that a two-byte form must reach, so it is
    // rejected.
    if (cp < SHORTEST[extra] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(DecodeUtf8At(s, i));
    return out;
}

std::string ToValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t from = i;
        char32_t c = DecodeUtf8At(s, i);
        // A length of one marks a malformed byte; a real U+FFFD in the text is three bytes long
        // and is copied as it stands.
        if (c == 0xFFFD && i - from == 1)
            out += "\xEF\xBF\xBD";
        else
            out.append(s.substr(from, i - from));
    }
    return out;
}

// Does not check for surrogates or values past U+10FFFF, so the caller must pass a valid code
// point.
std::string EncodeUtf8(char32_t c) {
    std::string o;
    if (c < 0x80)
        o += static_cast<char>(c);
    else if (c < 0x800) {
        o += static_cast<char>(0xC0 | (c >> 6));
        o += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+AC00 becomes EA B0 80: the top four bits go into the lead, then six bits into each
        // following byte.
        o += static_cast<char>(0xE0 | (c >> 12));
        o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        o += static_cast<char>(0xF0 | (c >> 18));
        o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

// Checks each byte against its permitted range while reading, so on failure k tells how many bytes
// formed the broken prefix.
std::string ToValidUtf8MaximalSubparts(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < n) {
        unsigned char b = byte(i);
        if (b < 0x80) {
            std::size_t run = i + 1;
            while (run < n && byte(run) < 0x80) ++run;
            out.append(s.data() + i, run - i);
            i = run;
            continue;
        }
        std::size_t need = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t c = 0;
        // C0 and C1 could only begin overlong forms and leads above F4 would pass U+10FFFF, so
        // they fall to the last branch as single bad bytes.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            c = b & 0x0F;
            // Some leads narrow the range of the second byte: E0 and F0 raise the lower limit to
            // exclude overlong forms, ED lowers the upper one to exclude surrogates, and F4 to
            // stay within U+10FFFF.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            c = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k <= need; ++k) {
            if (i + k >= n) break;
            unsigned char t = byte(i + k);
            if (t < lo || t > hi) break;
            c = (c << 6) | (t & 0x3F);
            // The narrowed range holds for the second byte only; later ones may be anything from
            // 80 to BF.
            lo = 0x80;
            hi = 0xBF;
        }
        // k passes need only when every byte fitted. For E2 82 41 the loop stops at k = 2, so one
        // mark replaces two bytes and 'A' is read next; ToValidUtf8 would write two marks.
        if (k > need) {
            out += EncodeUtf8(c);
            i += need + 1;
        } else {
            out += "\xEF\xBF\xBD";
            i += k;
        }
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& s) {
    std::string o;
    for (char32_t c : s) o += EncodeUtf8(c);
    return o;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size() / 3 + 1);
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = DecodeUtf8At(s, i);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper ten bits give D83D and its lower ten DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            // The decoder never returns a surrogate, so the value fits one unit and cannot be
            // mistaken for half a pair.
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A high half counts only with a low half right after it, and both are consumed. Any other
        // surrogate becomes U+FFFD, since it has no valid UTF-8 form.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        out += EncodeUtf8(c);
    }
    return out;
}

// Ignores bold. At size 20, two ASCII letters and one Korean syllable measure 10 + 10 + 20 = 40.
float DeterministicTextMetrics::MeasureWidth(std::string_view utf8, int fontSize, bool) {
    float w = 0;
    for (char32_t c : DecodeUtf8(utf8)) w += (c < 0x80 ? 0.5f : 1.0f) * static_cast<float>(fontSize);
    return w;
}

namespace TextMetrics {
namespace {
// Created on first use, so it works during static initialisation as well, and Set keeps it from
// becoming null.
std::shared_ptr<ITextMetrics>& Slot() {
    static std::shared_ptr<ITextMetrics> m = std::make_shared<DeterministicTextMetrics>();
    return m;
}
}  // namespace
// Do not keep the reference across a Set, which releases the slot's hold on the old measurer.
ITextMetrics& Get() { return *Slot(); }
void Set(std::shared_ptr<ITextMetrics> metrics) {
    Slot() = metrics ? std::move(metrics) : std::make_shared<DeterministicTextMetrics>();
}
}  // namespace TextMetrics

namespace {
// Writes out only on success. Names must match exactly, in lower case.
bool ParseColor(std::string_view v, Color& out) {
    static const struct {
        const char* name;
        std::uint32_t rgb;
    } NAMED[] = {
        {"black", 0x000000},   {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x008000}, {"blue", 0x0000FF},
        {"yellow", 0xFFFF00},  {"orange", 0xFFA500}, {"grey", 0x808080},   {"gray", 0x808080},  {"cyan", 0x00FFFF},
        {"magenta", 0xFF00FF}, {"brown", 0xA52A2A},  {"purple", 0x800080}, {"lime", 0x00FF00},  {"navy", 0x000080},
    };
    // A quoted value loses its first and last character; a lone quote becomes empty instead of
    // underflowing the length.
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
    if (!v.empty() && v.front() == '#') {
        std::string hex(v.substr(1));
        if (hex.size() != 6 && hex.size() != 8) return false;
        for (char ch : hex)
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        auto value = static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
        out = Color::Hex(value, hex.size() == 8);
        return true;
    }
    for (auto& n : NAMED)
        if (v == n.name) {
            out = Color::Hex(n.rgb);
            return true;
        }
    return false;
}
}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        runs.push_back({std::string(text), Color{}, false, false});
        return runs;
    }
    // Colours nest, so closing one brings back the colour around it; bold needs only a depth.
    std::vector<Color> colors;
    int boldDepth = 0;
    std::string current;
    // Stamps the collected text with the look in force now, so it must run before a tag changes
    // the colours or the depth. Adjacent tags leave no empty runs.
    auto flush = [&] {
        if (current.empty()) return;
        TextRun r;
        r.text = std::move(current);
        r.hasColor = !colors.empty();
        if (r.hasColor) r.color = colors.back();
        r.bold = boldDepth > 0;
        runs.push_back(std::move(r));
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                Color c;
                // A colour that does not parse falls through to plain text. Its closing tag then
                // also shows as text, unless an outer colour is open, which it closes instead.
                if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
                    flush();
                    colors.push_back(c);
                } else if (tag == "/color" && !colors.empty()) {
                    flush();
                    colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b" && boldDepth > 0) {
                    flush();
                    --boldDepth;
                } else if (tag == "i" || tag == "/i" || tag.rfind("size=", 0) == 0 || tag == "/size") {
                    // Italic and size tags are removed but change nothing in the run's look.
                    flush();
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Of an unhandled tag only the '<' is taken here; the rest follows in later rounds, so a
        // valid tag further on is still found.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (auto& r : ParseRichText(text, true)) out += r.text;
    return out;
}

// Returns at least one line, even for empty input. Glyphs collect in pending and are written out
// when a line ends, because a wrap may still move the last word down.
std::vector<TextLine> LayoutTextLines(const std::vector<TextRun>& runs, int fontSize, bool bold, float maxWidth) {
    ITextMetrics& m = TextMetrics::Get();
    // A glyph is a place in its run's text, so a line costs only its own glyphs: copying text (or
    // a whole run) per line made a long line quadratic.
    struct Glyph {
        std::size_t run;
        std::size_t begin, length;
        float width;
        bool replaced;  // a malformed byte, shown as U+FFFD
    };
    std::vector<TextLine> lines(1);
    // Work glyph by glyph so wrapping can break anywhere a word is too long.
    std::vector<Glyph> pending;  // the current line's glyphs
    // Rebuilds the line from the first count glyphs, joining neighbours of the same look into one
    // run. The final width is measured on whole runs, so it can differ from the sum of glyph
    // widths used for wrapping.
    auto emit = [&](const std::vector<Glyph>& glyphs, std::size_t count, TextLine& line) {
        line.runs.clear();
        line.width = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const Glyph& g = glyphs[k];
            const TextRun& from = runs[g.run];
            if (line.runs.empty() || line.runs.back().color != from.color || line.runs.back().hasColor != from.hasColor ||
                line.runs.back().bold != from.bold) {
                TextRun r;
                r.color = from.color;
                r.hasColor = from.hasColor;
                r.bold = from.bold;
                line.runs.push_back(std::move(r));
            }
            if (g.replaced)
                line.runs.back().text += "\xEF\xBF\xBD";
            else
                line.runs.back().text.append(from.text, g.begin, g.length);
        }
        for (auto& r : line.runs) line.width += m.MeasureWidth(r.text, fontSize, bold || r.bold);
    };
    float width = 0;
    // An index into pending, not into the text, so it must be reset whenever pending is cut.
    std::size_t lastSpace = std::string::npos;
    for (std::size_t ri = 0; ri < runs.size(); ++ri) {
        const std::string& text = runs[ri].text;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t begin = i;
            char32_t c = DecodeUtf8At(text, i);
            if (c == '\n') {
                // The newline itself is not stored, and a text ending in one yields an empty last
                // line.
                emit(pending, pending.size(), lines.back());
                pending.clear();
                width = 0;
                lastSpace = std::string::npos;
                lines.emplace_back();
                continue;
            }
            // A malformed byte is measured (and drawn) as the replacement character.
            bool replaced = c == 0xFFFD && i - begin == 1;
            std::string_view glyphText =
                replaced ? std::string_view("\xEF\xBF\xBD") : std::string_view(text.data() + begin, i - begin);
            float w = m.MeasureWidth(glyphText, fontSize, bold || runs[ri].bold);
            // The small margin absorbs rounding. A glyph wider than the line still gets placed,
            // since an empty line never wraps, and a space may hang over the edge instead of
            // starting a line.
            if (maxWidth > 0 && width + w > maxWidth + 0.01f && !pending.empty() && c != ' ') {
                // With 10-wide glyphs and maxWidth 40, "ab cd" reaches 40 after 'c', and 'd' would
                // make 50. The space is at index 2, so "ab" is written, 'c' stays pending and 'd'
                // joins it.
                if (lastSpace != std::string::npos) {
                    // Break at the last space (dropped); the word after it moves to the next line.
                    emit(pending, lastSpace, lines.back());
                    pending.erase(pending.begin(), pending.begin() + static_cast<long>(lastSpace) + 1);
                } else {
                    emit(pending, pending.size(), lines.back());
                    pending.clear();
                }
                lines.emplace_back();
                width = 0;
                // The carried glyphs already take up room on the new line. They hold no space,
                // because the cut was at the last one.
                for (auto& g : pending) width += g.width;
                lastSpace = std::string::npos;
            }
            if (c == ' ') lastSpace = pending.size();
            pending.push_back({ri, begin, i - begin, w, replaced});
            width += w;
        }
    }
    // No newline or wrap closes the last line, so it is written here.
    emit(pending, pending.size(), lines.back());
    return lines;
}

}  // namespace Engine

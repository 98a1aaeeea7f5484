#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// Measures text for layout. The SDL backend measures with the real font; tests use the
// deterministic measurer (half an em for ASCII, a full em for everything else).
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    virtual float MeasureWidth(std::string_view utf8, int fontSize, bool bold) = 0;
    virtual float LineHeight(int fontSize) = 0;
};

class DeterministicTextMetrics : public ITextMetrics {
public:
    float MeasureWidth(std::string_view utf8, int fontSize, bool bold) override;
    float LineHeight(int fontSize) override { return static_cast<float>(fontSize) * 1.2f; }
};

namespace TextMetrics {
ITextMetrics& Get();
void Set(std::shared_ptr<ITextMetrics> metrics);  // nullptr restores the deterministic one
}  // namespace TextMetrics

// One stretch of text with one look.
struct TextRun {
    std::string text;
    Color color;
    bool hasColor = false;  // false: the widget's own colour
    bool bold = false;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};

// Splits rich text ("<color=#ff0000>red</color> and <b>bold</b>") into runs. Unknown or broken
// tags are kept as plain text, like the toolkit the game was made for.
std::vector<TextRun> ParseRichText(std::string_view text, bool richText);
// Breaks runs into lines at '\n' and, when maxWidth > 0, wraps at spaces (or between any two
// characters of a word that is wider than a line, which is how Korean text wraps).
std::vector<TextLine> LayoutTextLines(const std::vector<TextRun>& runs, int fontSize, bool bold, float maxWidth);
std::string StripRichText(std::string_view text);
// UTF-8 helpers. A malformed byte decodes as U+FFFD and counts as one character, so broken
// text still has a stable length.
char32_t DecodeUtf8At(std::string_view s, std::size_t& i);  // one character at s[i]; advances i
std::vector<char32_t> DecodeUtf8(std::string_view s);
std::string EncodeUtf8(char32_t c);
std::string EncodeUtf8(const std::u32string& s);
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
// The text as valid UTF-8: each malformed byte becomes U+FFFD.
std::string ToValidUtf8(std::string_view s);
// The same as the engine the saves come from reads bytes: each maximal broken subsequence becomes
// one U+FFFD (a cut three-byte sequence is one mark, not two).
std::string ToValidUtf8MaximalSubparts(std::string_view s);

}  // namespace Engine

#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/TextMetrics.h"

struct FT_StreamRec_;

namespace Engine::Sdl {

// A file read through a few blocks of it kept in memory (8 of 16 kB, the one used longest ago
// replaced): FreeType reads a font in many small pieces at scattered places, and through a plain
// file each would be a seek and a read. Null when the file cannot be opened.
SDL_RWops* OpenBlockCachedFile(const std::string& path);

// The game's font (NanumGothic, regular and bold): one font object per file, set to the pixel size
// asked for (each object sets up FreeType's hinter once, so one per size would pay it per size).
// The files are read, not mapped: what FreeType reads of a glyph passes through a few blocks
// (OpenBlockCachedFile), so the megabytes of outlines never become resident pages of the program.
class FontLibrary {
public:
    // Opens the regular and bold files; false (with a log line) when the regular one fails.
    bool Load(const std::string& regularPath, const std::string& boldPath);
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    bool Loaded() const { return regular.usable; }
    // The font at a pixel size (clamped to 1 .. 512); nullptr when nothing is loaded. The object
    // is shared by every size of its file: use it before asking for another size.
    TTF_Font* Get(int pixelSize, bool bold);
    // How many font objects were opened (for tests and benchmarks).
    int Opened() const { return opened; }
    // A character's advance at a pixel size in 1/64 pixels, as the shaper places glyphs of a
    // string (unhinted, like SDL_ttf's light hinting); -1 when unknown.
    int Advance64(int pixelSize, bool bold, char32_t ch);
    // The kerning between two characters in 1/64 pixels (0 when the font has none).
    int Kerning64(int pixelSize, bool bold, char32_t left, char32_t right);
    // A glyph's horizontal box and whole-pixel advance, as TTF_GlyphMetrics32 gives them
    // (remembered: switching the font object's size empties SDL_ttf's own cache); false when the
    // font has no such glyph.
    bool GlyphBox(int pixelSize, bool bold, char32_t ch, int& minX, int& maxX, int& advance);

private:
    struct File {
        std::string path;
        bool usable = false;
        int descriptor = -1;  // for the advance face
        std::unique_ptr<FT_StreamRec_> stream;
    };
    static TTF_Font* Open(const File& file, int pixelSize);
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    File regular, boldFace;
    Face faces[2];  // regular, bold
    int opened = 0;
    // FreeType faces of their own on the same files, for advances only (no glyph is loaded).
    void* library = nullptr;
    void* advanceFaces[2] = {nullptr, nullptr};
    int advanceSizes[2] = {0, 0};
    void* AdvanceFace(int pixelSize, bool bold);
    // Advances by size, style and character: the face reads them from the file.
    std::unordered_map<std::uint64_t, int> advances;
    struct Box {
        int minX, maxX, advance;
        bool found;
    };
    std::unordered_map<std::uint64_t, Box> boxes;
};

// The engine's text metrics measured with the real font. Widths are asked glyph by glyph by the
// line breaker, so answers are remembered.
class SdlTextMetrics : public ITextMetrics {
public:
    explicit SdlTextMetrics(FontLibrary& library) : fonts(library) {}
    float MeasureWidth(std::string_view utf8, int fontSize, bool bold) override;
    float LineHeight(int fontSize) override;

private:
    float Measure(std::string_view utf8, int fontSize, bool bold);
    bool SimpleWidth(const std::vector<char32_t>& codePoints, int fontSize, bool bold, int& width);
    FontLibrary& fonts;
    std::unordered_map<std::uint64_t, float> glyphWidths;  // by size, style and character
    std::unordered_map<std::string, float> widths;         // longer texts
    std::string keyBuffer;
    std::unordered_map<int, float> lineHeights;
    DeterministicTextMetrics fallback;
};

}  // namespace Engine::Sdl

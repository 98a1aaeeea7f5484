#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl/Fonts.h"

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Texture SDL_Texture;

namespace Engine::Sdl {

// Places rectangles on a page row by row ("shelves"): each row is as tall as the first glyph
// that opened it, within a little slack, so glyphs of one font size share rows.
class ShelfPacker {
public:
    ShelfPacker(int pageWidth, int pageHeight) : width(pageWidth), height(pageHeight) {}
    // False when the rectangle does not fit on what is left of the page.
    bool Insert(int w, int h, int& x, int& y);
    void Clear() { shelves.clear(); }

private:
    struct Shelf {
        int y, height, used;
    };
    int width, height;
    std::vector<Shelf> shelves;
};

// Glyphs rasterised once per font, size, style and colour into atlas pages, drawn as quads. The
// colour is in the pixels because the software renderer blends an unmodulated copy many times
// faster than one it must tint. When every page is full the page used longest ago is emptied
// and refilled, so a few small pages hold what is on screen and the glyphs of screens long left
// make way.
class GlyphCache {
public:
    struct Glyph {
        int page = -1;                   // -1: nothing to draw (a space)
        int x = 0, y = 0, w = 0, h = 0;  // on the page
        int left = 0, top = 0;           // bitmap offset from the pen and the line's top
        int advance64 = 0;               // pen movement in 1/64 pixels, as the shaper moves it
        std::uint32_t generation = 0;    // the page's generation when placed
        std::uint32_t rgb = 0xFFFFFF;    // the colour in its pixels
    };
    GlyphCache(SDL_Renderer* renderer, FontLibrary& fonts, int pageSize = 1024, int maxPages = 4);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The glyph of a character at a pixel size in a colour (0xRRGGBB), rendered on first use;
    // nullptr when the font cannot render it. The pointer is valid until the next Get.
    const Glyph* Get(int pixelSize, bool bold, char32_t ch, std::uint32_t rgb = 0xFFFFFF);
    // Kerning between two characters at a pixel size in 1/64 pixels (0 when the font has none).
    int Kerning(int pixelSize, bool bold, char32_t previous, char32_t ch);
    // True while a glyph taken earlier still shows what it was placed for.
    bool Valid(const Glyph& g) const {
        return g.page < 0 ||
               (g.page < static_cast<int>(pages.size()) && pages[static_cast<std::size_t>(g.page)].generation == g.generation);
    }
    // Marks a page as drawn from this frame (it is emptied last).
    void Touch(int page) { pages[static_cast<std::size_t>(page)].lastUsed = frame; }
    SDL_Texture* Page(int page) const { return pages[static_cast<std::size_t>(page)].texture; }
    void EndFrame() { ++frame; }

    // Counters for tests and benchmarks.
    std::uint64_t Rendered() const { return rendered; }
    std::uint64_t Evictions() const { return evictions; }
    std::size_t PageCount() const { return pages.size(); }
    std::size_t Size() const { return glyphs.size(); }

private:
    struct PageData {
        SDL_Texture* texture = nullptr;
        ShelfPacker packer;
        int width, height;
        std::uint32_t generation = 1;
        std::uint64_t lastUsed = 0;
    };
    static std::uint64_t Key(int pixelSize, bool bold, char32_t ch, std::uint32_t rgb) {
        return (static_cast<std::uint64_t>(rgb & 0xFFFFFF) << 32) | (static_cast<std::uint64_t>(pixelSize & 1023) << 22) |
               (static_cast<std::uint64_t>(bold) << 21) | (ch & 0x1FFFFF);
    }
    bool Place(int w, int h, int& page, int& x, int& y);
    SDL_Texture* NewPage(int w, int h);
    void Evict(int page);

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    int pageSize, maxPages;
    std::vector<PageData> pages;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unordered_map<std::uint64_t, int> kerning;
    std::uint64_t frame = 0, rendered = 0, evictions = 0;
};

// True when a text needs the shaper beyond one glyph per character (combining marks, conjoining
// jamo, joiners, complex scripts): such texts are drawn whole by SDL_ttf.
bool NeedsShaping(std::string_view utf8);

}  // namespace Engine::Sdl

/*
 * Turns single characters into pixels on texture pages and tells which texts cannot be drawn that
 * way. A miss in Get renders the glyph with SDL_ttf, trims it to its inked box, asks Place for
 * room and uploads it; a hit only refreshes the page's lastUsed. Place tries the pages it has,
 * then a new page, then empties the page with the oldest lastUsed. Those ages come from the frame
 * counter, so they differ only if EndFrame is called between frames. As a Get can empty a page, a
 * glyph copied earlier must pass Valid before it is drawn.
 */
#include "platform/sdl/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/TextMetrics.h"

namespace Engine::Sdl {

namespace {
constexpr int PAD = 1;    // transparent border round each glyph, so filtering never reads a neighbour
constexpr int SLACK = 4;  // a row takes glyphs up to this much shorter than it
}  // namespace

// Tries rows of nearly the right height first, then a new row, then any row tall enough, so height
// is wasted only once the page has no room below. With a slack of 4, a row 20 high takes heights
// 16 to 20, while a height of 15 opens its own row. On false, x and y are left as they were.
bool ShelfPacker::Insert(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > width || h > height) return false;
    for (auto& s : shelves)
        if (h <= s.height && h + SLACK >= s.height && s.used + w <= width) {
            x = s.used;
            y = s.y;
            s.used += w;
            return true;
        }
    int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
    if (top + h > height) {
        // No room for a new row: any row tall enough will do.
        for (auto& s : shelves)
            if (h <= s.height && s.used + w <= width) {
                x = s.used;
                y = s.y;
                s.used += w;
                return true;
            }
        return false;
    }
    shelves.push_back({top, h, w});
    x = 0;
    y = top;
    return true;
}

GlyphCache::GlyphCache(SDL_Renderer* r, FontLibrary& f, int size, int most)
    : renderer(r), fonts(f), pageSize(size), maxPages(std::max(1, most)) {}

GlyphCache::~GlyphCache() {
    for (auto& p : pages)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

// The entries must go together with the packer's rows, or Get would return glyphs whose place is
// being overwritten. The new generation makes Valid refuse copies held outside the map. The
// texture keeps its old pixels until later glyphs cover them.
void GlyphCache::Evict(int page) {
    auto& p = pages[static_cast<std::size_t>(page)];
    std::erase_if(glyphs, [page](const auto& entry) { return entry.second.page == page; });
    ++p.generation;
    p.packer.Clear();
    ++evictions;
}

SDL_Texture* GlyphCache::NewPage(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log::Warning(std::string("Cannot make a glyph page: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Finds room for a padded glyph and may evict others to get it, so entries and page references
// taken before the call may no longer hold. False means that a texture could not be made.
bool GlyphCache::Place(int w, int h, int& page, int& x, int& y) {
    // A glyph larger than a page (a huge title) gets a page of its own size.
    const bool large = w > pageSize || h > pageSize;
    const int pageW = std::max(pageSize, w), pageH = std::max(pageSize, h);
    if (!large)
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].packer.Insert(w, h, x, y)) {
                page = static_cast<int>(i);
                return true;
            }
    if (static_cast<int>(pages.size()) < maxPages) {
        SDL_Texture* t = NewPage(pageW, pageH);
        if (!t) return false;
        // Stamped with the current frame, so a page just made is not taken for the oldest.
        pages.push_back({t, ShelfPacker(pageW, pageH), pageW, pageH, 1, frame});
        page = static_cast<int>(pages.size()) - 1;
        return pages.back().packer.Insert(w, h, x, y);
    }
    // Every page is full: the one drawn from longest ago starts again empty, at the size asked
    // for (a large page goes back to the usual size, so the pages' memory stays bounded).
    std::size_t oldest = 0;
    // On equal ages the lowest index wins. A page drawn from in this very frame can be chosen when
    // all the others are as recent.
    for (std::size_t i = 1; i < pages.size(); ++i)
        if (pages[i].lastUsed < pages[oldest].lastUsed) oldest = i;
    Evict(static_cast<int>(oldest));
    auto& p = pages[oldest];
    if (p.width != pageW || p.height != pageH) {
        // The new texture is made before the old one is destroyed, so on failure the page still
        // owns a texture that matches its width and height, though its glyphs are already gone.
        SDL_Texture* t = NewPage(pageW, pageH);
        if (!t) return false;
        SDL_DestroyTexture(p.texture);
        p.texture = t;
        p.width = pageW;
        p.height = pageH;
        p.packer = ShelfPacker(pageW, pageH);
    }
    page = static_cast<int>(oldest);
    return p.packer.Insert(w, h, x, y);
}

const GlyphCache::Glyph* GlyphCache::Get(int pixelSize, bool bold, char32_t ch, std::uint32_t rgb) {
    // Key keeps ten bits of the size, so the clamp to 512 also stops two sizes from sharing a key.
    pixelSize = std::clamp(pixelSize, 1, 512);
    rgb &= 0xFFFFFF;
    std::uint64_t key = Key(pixelSize, bold, ch, rgb);
    if (auto it = glyphs.find(key); it != glyphs.end()) {
        if (it->second.page >= 0) pages[static_cast<std::size_t>(it->second.page)].lastUsed = frame;
        return &it->second;
    }
    TTF_Font* font = fonts.Get(pixelSize, bold);
    // Failures here and at the metrics below are not remembered: the same character is tried again
    // on the next call.
    if (!font) return nullptr;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return nullptr;
    Glyph g;
    g.rgb = rgb;
    g.advance64 = fonts.Advance64(pixelSize, bold, ch);
    // Falls back to the whole-pixel advance in the same unit: 7 pixels become 448.
    if (g.advance64 < 0) g.advance64 = advance * 64;
    SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, ch, colour);
    ++rendered;
    // The ink scan reads alpha from the top byte and the pages are ARGB8888, so other layouts are
    // converted first. A failed conversion leaves s null, which the next check handles.
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    // Stored with page -1 and its advance, so the pen still moves and later calls find the entry
    // instead of rendering again.
    if (!s) return &glyphs.emplace(key, g).first->second;
    // The inked part of the surface; the surface itself starts at the pen, or at the glyph's left
    // edge when that lies before the pen.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    // x1 is still -1 when no pixel had any alpha, as for a space; such a glyph takes no room on a
    // page.
    if (x1 >= 0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int page = 0, px = 0, py = 0;
        if (Place(w + 2 * PAD, h + 2 * PAD, page, px, py)) {
            // The border keeps the glyph's colour, so filtering does not darken the edges.
            const int paddedW = w + 2 * PAD, paddedH = h + 2 * PAD;
            const auto stride = static_cast<std::size_t>(paddedW);
            // The fill is the colour with a zero top byte, which makes it fully transparent.
            std::vector<Uint32> pixels(stride * static_cast<std::size_t>(paddedH), rgb);
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                            static_cast<std::ptrdiff_t>(y + y0) * s->pitch);
                for (int x = 0; x < w; ++x)
                    pixels[static_cast<std::size_t>(y + PAD) * stride + static_cast<std::size_t>(x + PAD)] = row[x + x0];
            }
            // Looked up only after Place, which can grow the vector and move its elements.
            auto& p = pages[static_cast<std::size_t>(page)];
            SDL_Rect dst{px, py, w + 2 * PAD, h + 2 * PAD};
            // The whole padded rectangle is written, border included, so nothing of an evicted
            // glyph shows through. A 10 by 12 glyph uploads 12 by 14 pixels with a pitch of 48
            // bytes.
            SDL_UpdateTexture(p.texture, &dst, pixels.data(), (w + 2 * PAD) * 4);
            p.lastUsed = frame;
            g.page = page;
            g.generation = p.generation;
            g.x = px + PAD;
            g.y = py + PAD;
            g.w = w;
            g.h = h;
            // With minX of -2 and ink from column 0, left is -2; with minX of 3 the surface starts
            // at the pen, so ink from column 3 gives 3.
            g.left = x0 + std::min(0, minX);
            g.top = y0;
        }
    }
    SDL_FreeSurface(s);
    // Added only now, so an eviction inside Place cannot drop the entry being built.
    return &glyphs.emplace(key, g).first->second;
}

int GlyphCache::Kerning(int pixelSize, bool bold, char32_t previous, char32_t ch) {
    // Each character has 21 bits, enough for any Unicode code point, with the style and size above
    // them, so the fields do not overlap.
    std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 44) ^ (static_cast<std::uint64_t>(bold) << 43) ^
                        (static_cast<std::uint64_t>(previous) << 21) ^ ch;
    if (auto it = kerning.find(key); it != kerning.end()) return it->second;
    int k = fonts.Kerning64(pixelSize, bold, previous, ch);
    // Emptied whole rather than by age. Values are returned by copy, so callers hold nothing that
    // this could invalidate.
    if (kerning.size() > 20000) kerning.clear();
    kerning.emplace(key, k);
    return k;
}

bool NeedsShaping(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The loop has no other step for non-ASCII text, so it relies on this call to move i past
        // the character.
        char32_t ch = DecodeUtf8At(utf8, i);
        // Precomposed Hangul syllables such as U+AC00 are outside these ranges and keep the glyph
        // path; everything from U+1F000 up, emoji included, goes to the shaper.
        if ((ch >= 0x0300 && ch <= 0x036F) ||  // combining marks
            (ch >= 0x0590 && ch <= 0x0DFF) ||  // Hebrew, Arabic, Indic
            (ch >= 0x0E00 && ch <= 0x0FFF) ||  // Thai, Lao, Tibetan
            (ch >= 0x1100 && ch <= 0x11FF) ||  // conjoining Hangul jamo
            (ch >= 0x1AB0 && ch <= 0x1AFF) || (ch >= 0x1DC0 && ch <= 0x1DFF) || (ch >= 0x200C && ch <= 0x200F) ||
            (ch >= 0x20D0 && ch <= 0x20FF) || (ch >= 0x302A && ch <= 0x302F) ||  // Hangul tone marks
            (ch >= 0xA960 && ch <= 0xA97F) || (ch >= 0xD7B0 && ch <= 0xD7FF) ||  // more conjoining jamo
            (ch >= 0xFE00 && ch <= 0xFE0F) || (ch >= 0xFE20 && ch <= 0xFE2F) || ch >= 0x1F000)
            return true;
    }
    return false;
}

}  // namespace Engine::Sdl

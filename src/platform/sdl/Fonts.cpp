/*
 * Opens the font files, keeps one SDL_ttf font and one bare FreeType face per style, and turns
 * their numbers into text widths for layout. SdlTextMetrics looks in its tables first, then adds
 * up boxes, advances and kerning from FontLibrary, and hands a whole string to SDL_ttf when that
 * sum cannot be used. A font object holds one size at a time, so asking for another size also
 * changes the font behind a pointer handed out earlier. Load has to come before the first
 * measurement: without a font the fallback answers, and its answers are remembered like real ones.
 */
#include "platform/sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "platform/sdl/GlyphCache.h"

namespace Engine::Sdl {

namespace {

// The state behind one SDL_RWops, which owns `fd` through it until the close callback runs. Blocks
// are filled with pread, so `position` alone says where the next read starts and the descriptor's
// own offset plays no part.
struct BlockFile {
    static constexpr Sint64 BLOCK = 16 << 10;
    static constexpr int BLOCKS = 8;
    // An index of -1 marks a block that holds nothing; positions are never negative, so no request
    // matches it. `length` falls short of BLOCK where the file ends inside the block.
    struct Block {
        Sint64 index = -1;
        std::uint64_t used = 0;
        Sint64 length = 0;
        std::vector<unsigned char> bytes;
    };
    int fd = -1;
    Sint64 size = 0, position = 0;
    std::uint64_t tick = 0;
    Block blocks[BLOCKS];

    // The block holding byte `at`, read from the file when it is not held; null on a read error.
    const Block* Holding(Sint64 at) {
        // Byte 40000 lies in block 2, which starts at byte 32768.
        Sint64 index = at / BLOCK;
        Block* oldest = &blocks[0];
        for (Block& b : blocks) {
            if (b.index == index) {
                b.used = ++tick;
                return &b;
            }
            // Blocks not filled yet have `used` 0, so they are taken before one that holds data is
            // replaced.
            if (b.used < oldest->used) oldest = &b;
        }
        oldest->bytes.resize(static_cast<std::size_t>(BLOCK));
        ssize_t n = ::pread(fd, oldest->bytes.data(), static_cast<std::size_t>(BLOCK), static_cast<off_t>(index * BLOCK));
        if (n < 0) {
            // The buffer no longer surely holds the old block, so it must not be found under the
            // old index.
            oldest->index = -1;
            return nullptr;
        }
        oldest->index = index;
        oldest->length = n;
        oldest->used = ++tick;
        return oldest;
    }
};

BlockFile* Of(SDL_RWops* rw) { return static_cast<BlockFile*>(rw->hidden.unknown.data1); }

}  // namespace

SDL_RWops* OpenBlockCachedFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    SDL_RWops* rw = ::fstat(fd, &st) == 0 ? SDL_AllocRW() : nullptr;
    if (!rw) {
        ::close(fd);
        return nullptr;
    }
    auto* file = new BlockFile;
    file->fd = fd;
    file->size = static_cast<Sint64>(st.st_size);
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = file;
    rw->size = [](SDL_RWops* r) -> Sint64 { return Of(r)->size; };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        BlockFile* f = Of(r);
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? f->position : f->size;
        // A position past the end is accepted, and a read there returns 0. A refused seek leaves
        // `position` as it was.
        if (base + offset < 0) return SDL_SetError("Seek before the start of the file");
        return f->position = base + offset;
    };
    rw->read = [](SDL_RWops* r, void* out, size_t size, size_t count) -> size_t {
        BlockFile* f = Of(r);
        if (size == 0 || count == 0 || f->position >= f->size) return 0;
        auto want = static_cast<Sint64>(std::min(size * count, static_cast<size_t>(f->size - f->position)));
        auto* to = static_cast<unsigned char*>(out);
        Sint64 done = 0;
        // A read may cross blocks: 100 bytes from position 16370 take 14 from block 0 and 86 from
        // block 1.
        while (done < want) {
            const BlockFile::Block* b = f->Holding(f->position);
            Sint64 offset = f->position - (b ? b->index * BlockFile::BLOCK : 0);
            if (!b || offset >= b->length) break;  // a read error, or the file shrank
            Sint64 n = std::min(want - done, b->length - offset);
            std::copy_n(b->bytes.data() + offset, n, to + done);
            done += n;
            f->position += n;
        }
        // SDL expects whole items. `position` has moved by the bytes copied, a partial last item
        // included.
        return static_cast<size_t>(done) / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* r) -> int {
        BlockFile* f = Of(r);
        ::close(f->fd);
        delete f;
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

TTF_Font* FontLibrary::Open(const File& file, int pixelSize) {
    SDL_RWops* rw = OpenBlockCachedFile(file.path);
    // The 1 hands `rw` to SDL_ttf, which closes it with the font or when opening fails, so it is
    // not closed here.
    return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
}

// Only the regular file is required. A bold file that fails leaves its `usable` false, and Get and
// AdvanceFace then answer bold requests with the regular face.
bool FontLibrary::Load(const std::string& regularPath, const std::string& boldFile) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }
    // A file that is there but is no font would fail at every size, every frame: it is tried once
    // here and dropped.
    auto usable = [](File& f) {
        if (TTF_Font* probe = Open(f, 16)) {
            TTF_CloseFont(probe);
            f.usable = true;
        }
        return f.usable;
    };
    regular.path = regularPath;
    if (!usable(regular)) {
        Log::Error("Cannot read the font " + regularPath);
        return false;
    }
    boldFace.path = boldFile;
    if (!usable(boldFace)) Log::Warning("Cannot read the bold font " + boldFile + "; bold text uses the regular one");
    return true;
}

FontLibrary::FontLibrary() = default;

// The order matters: the FreeType faces go before their library, which would otherwise destroy
// them first, and the descriptors go last because the faces read through them. The stream records
// are members, so they outlive this body and the faces closed in it.
FontLibrary::~FontLibrary() {
    for (auto& f : faces)
        if (f.font) TTF_CloseFont(f.font);
    for (void* f : advanceFaces)
        if (f) FT_Done_Face(static_cast<FT_Face>(f));
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
    for (auto* f : {&regular, &boldFace})
        if (f->descriptor >= 0) ::close(f->descriptor);
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    if (!regular.usable) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!boldFace.usable) bold = false;
    Face& face = faces[bold ? 1 : 0];
    if (face.font) {
        // The size is noted only when the change succeeds, so a failed change is tried again on
        // the next call.
        if (face.size != pixelSize && TTF_SetFontSize(face.font, pixelSize) == 0) face.size = pixelSize;
        return face.font;
    }
    TTF_Font* f = Open(bold ? boldFace : regular, pixelSize);
    if (!f) {
        Log::Error(std::string("Cannot open the font at size ") + std::to_string(pixelSize) + ": " + TTF_GetError());
        return nullptr;
    }
    ++opened;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // Tells the shaper that the text is Hangul. Hinting and script are set once here, as later
    // sizes reuse this object.
    TTF_SetFontScriptName(f, "Hang");
    face = {f, pixelSize};
    return f;
}

namespace {
// FreeType reads the advance face's file by offset (a zero count is a seek).
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    // For a seek FreeType takes a nonzero result as failure, but for a read it takes the number of
    // bytes, so a read error is reported as 0 bytes.
    if (count == 0) return offset > stream->size ? 1 : 0;
    ssize_t n = ::pread(static_cast<int>(stream->descriptor.value), buffer, count, static_cast<off_t>(offset));
    return n > 0 ? static_cast<unsigned long>(n) : 0;
}
// The descriptor belongs to the File and is closed by the destructor; closing it with the stream
// would close it twice.
void CloseNothing(FT_Stream) {}
}  // namespace

// Creates the library and the face on first use and sets the size asked for before returning. The
// face is shared by all sizes of its style, so the caller must finish with it before the next
// call. Null means no usable font or a failed step; what was set up before the failure is kept for
// the next try.
void* FontLibrary::AdvanceFace(int pixelSize, bool bold) {
    if (!regular.usable) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!boldFace.usable) bold = false;
    int i = bold ? 1 : 0;
    if (!advanceFaces[i]) {
        if (!library) {
            FT_Library lib = nullptr;
            if (FT_Init_FreeType(&lib) != 0) return nullptr;
            library = lib;
        }
        File& file = bold ? boldFace : regular;
        if (file.descriptor < 0) file.descriptor = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (file.descriptor < 0 || ::fstat(file.descriptor, &st) != 0) return nullptr;
        // FreeType keeps a pointer to this record for as long as the face lives, so it is held in
        // the File and not on the stack.
        file.stream = std::make_unique<FT_StreamRec>();
        file.stream->size = static_cast<unsigned long>(st.st_size);
        file.stream->descriptor.value = file.descriptor;
        file.stream->read = &ReadAt;
        file.stream->close = &CloseNothing;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = file.stream.get();
        FT_Face face = nullptr;
        if (FT_Open_Face(static_cast<FT_Library>(library), &args, 0, &face) != 0) return nullptr;
        advanceFaces[i] = face;
    }
    auto face = static_cast<FT_Face>(advanceFaces[i]);
    // The size as SDL_ttf sets it: points at 72 dots per inch.
    if (advanceSizes[i] != pixelSize) {
        // Sizes are in 1/64 points, so 16 pixels are passed as 1024. `advanceSizes` starts at 0,
        // which no clamped size equals, so a new face is sized on its first use.
        if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) return nullptr;
        advanceSizes[i] = pixelSize;
    }
    return face;
}

int FontLibrary::Advance64(int pixelSize, bool bold, char32_t ch) {
    // The fields cannot overlap, since a Unicode character fits in the low 21 bits: size 16, bold,
    // 'A' gives 67108864 + 2097152 + 65 = 69206081. The size is clamped as in AdvanceFace, so
    // sizes 600 and 512 share an entry.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(std::clamp(pixelSize, 1, 512)) << 22) | (static_cast<std::uint64_t>(bold) << 21) | ch;
    if (auto it = advances.find(key); it != advances.end()) return it->second;
    auto face = static_cast<FT_Face>(AdvanceFace(pixelSize, bold));
    // A face that cannot be had is not remembered, unlike a missing glyph, whose -1 goes into the
    // table.
    if (!face) return -1;
    FT_UInt index = FT_Get_Char_Index(face, ch);
    // An advance of 9.5 pixels arrives as 622592 and is stored as 608. Index 0 is the font's
    // missing-glyph box, so it counts as unknown.
    FT_Fixed advance = 0;
    // 16.16 to 26.6, rounded, as the shaper converts it.
    int a = index == 0 || FT_Get_Advance(face, index, FT_LOAD_TARGET_LIGHT, &advance) != 0
                ? -1
                : static_cast<int>((advance + 512) >> 10);
    if (advances.size() > 50000) advances.clear();
    advances.emplace(key, a);
    return a;
}

bool FontLibrary::GlyphBox(int pixelSize, bool bold, char32_t ch, int& minX, int& maxX, int& advance) {
    const std::uint64_t key =
        (static_cast<std::uint64_t>(std::clamp(pixelSize, 1, 512)) << 22) | (static_cast<std::uint64_t>(bold) << 21) | ch;
    auto it = boxes.find(key);
    if (it == boxes.end()) {
        Box b{0, 0, 0, false};
        // The shared font is resized only on a miss. A failure is remembered too, with a box of
        // zeros.
        if (TTF_Font* f = Get(pixelSize, bold))
            b.found = TTF_GlyphMetrics32(f, ch, &b.minX, &b.maxX, nullptr, nullptr, &b.advance) == 0;
        // Clearing comes before the insertion, so that `it` stays valid for the reads below.
        if (boxes.size() > 50000) boxes.clear();
        it = boxes.emplace(key, b).first;
    }
    minX = it->second.minX;
    maxX = it->second.maxX;
    advance = it->second.advance;
    return it->second.found;
}

// AdvanceFace has set the size, so the result is scaled to it; unfitted kerning keeps fractions of
// a pixel, which SimpleWidth adds to its pen.
int FontLibrary::Kerning64(int pixelSize, bool bold, char32_t left, char32_t right) {
    auto face = static_cast<FT_Face>(AdvanceFace(pixelSize, bold));
    if (!face || !FT_HAS_KERNING(face)) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNFITTED, &k) != 0)
        return 0;
    return static_cast<int>(k.x);
}

float SdlTextMetrics::MeasureWidth(std::string_view utf8, int fontSize, bool bold) {
    if (utf8.empty()) return 0;
    // The line breaker asks glyph by glyph: one glyph is looked up by a number.
    std::size_t glyphEnd = 0;
    char32_t first = DecodeUtf8At(utf8, glyphEnd);
    // U+FFFD itself takes three bytes in UTF-8. Input of another length that decodes to it is
    // keyed by its own bytes below, not as that character.
    if (glyphEnd == utf8.size() && (first != 0xFFFD || glyphEnd == 3)) {
        const std::uint64_t key = (static_cast<std::uint64_t>(std::clamp(fontSize, 0, 1023)) << 22) |
                                  (static_cast<std::uint64_t>(bold) << 21) | (first & 0x1FFFFF);
        if (auto it = glyphWidths.find(key); it != glyphWidths.end()) return it->second;
        float w = Measure(utf8, fontSize, bold);
        if (glyphWidths.size() > 50000) glyphWidths.clear();
        glyphWidths.emplace(key, w);
        return w;
    }
    // Longer texts by their text, in a buffer that keeps its memory.
    std::string& key = keyBuffer;
    key.clear();
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, fontSize).ptr;
    key.append(digits, end);
    // The letter also separates the size from the text: size 1 with "6x" gives "1r6x", while size
    // 16 with "x" gives "16rx".
    key += bold ? 'b' : 'r';
    key += utf8;
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    float w = Measure(utf8, fontSize, bold);
    // A label that changes every frame measures a new text each frame: the table is kept small,
    // so that its lookups stay quick.
    if (widths.size() > 4096) widths.clear();
    // A text over 256 bytes is measured on each call rather than held in the table.
    if (utf8.size() <= 256) widths.emplace(key, w);
    return w;
}

// Tries the cheapest way first and falls through when one fails: a single glyph's advance, the sum
// in SimpleWidth, SDL_ttf's own measurement, then the fallback. SimpleWidth asks for the same size
// and style, so `f` is still set correctly when TTF_SizeUTF8 uses it.
float SdlTextMetrics::Measure(std::string_view utf8, int fontSize, bool bold) {
    TTF_Font* f = fonts.Get(fontSize, bold);
    float w;
    int pw = 0, ph = 0;
    auto codePoints = DecodeUtf8(utf8);
    int advance = 0;
    // One glyph, as the line breaker asks: its advance, without shaping a whole string.
    if (f && codePoints.size() == 1 && TTF_GlyphMetrics32(f, codePoints[0], nullptr, nullptr, nullptr, nullptr, &advance) == 0)
        w = static_cast<float>(advance);
    else if (int simple = 0; f && !NeedsShaping(utf8) && SimpleWidth(codePoints, fontSize, bold, simple))
        w = static_cast<float>(simple);
    else if (f && TTF_SizeUTF8(f, std::string(utf8).c_str(), &pw, &ph) == 0)
        w = static_cast<float>(pw);
    else
        w = fallback.MeasureWidth(utf8, fontSize, bold);
    return w;
}

// The width SDL_ttf gives a string that needs no shaping beyond one glyph per character, from the
// same advances, kerning and glyph boxes, without running the shaper (whose first use reads
// megabytes of the font's tables).
bool SdlTextMetrics::SimpleWidth(const std::vector<char32_t>& codePoints, int fontSize, bool bold, int& width) {
    // The pen runs in 1/64 pixels and is cut to whole pixels only to place a box. Two glyphs with
    // advance 608 and box 1 to 9, without kerning, start at 0 and 9; the boxes end at 18, the pen
    // at 1216 >> 6 = 19, so the width is 19. Rounding each advance to 10 first would give 20.
    int pen = 0, minX = 0, maxX = 0;
    char32_t previous = 0;
    for (char32_t ch : codePoints) {
        if (previous) pen += fonts.Kerning64(fontSize, bold, previous, ch);
        previous = ch;
        int gMinX = 0, gMaxX = 0, advance = 0;
        // One character without a glyph gives up the whole sum, and Measure turns to SDL_ttf.
        if (!fonts.GlyphBox(fontSize, bold, ch, gMinX, gMaxX, advance)) return false;
        int advance64 = fonts.Advance64(fontSize, bold, ch);
        if (advance64 < 0) advance64 = advance * 64;
        int x = pen >> 6;
        // A glyph without ink, such as a space, only moves the pen. A box reaching left of 0
        // lowers `minX` and so widens the text.
        if (gMaxX > gMinX) {
            minX = std::min(minX, x + gMinX);
            maxX = std::max(maxX, x + gMaxX);
        }
        pen += advance64;
    }
    // Trailing spaces count because the end of the pen's path is included.
    maxX = std::max(maxX, pen >> 6);
    width = maxX - minX;
    return true;
}

float SdlTextMetrics::LineHeight(int fontSize) {
    if (auto it = lineHeights.find(fontSize); it != lineHeights.end()) return it->second;
    TTF_Font* f = fonts.Get(fontSize, false);
    // The regular font sets the height for bold text as well.
    float h = f ? static_cast<float>(TTF_FontLineSkip(f)) : fallback.LineHeight(fontSize);
    lineHeights[fontSize] = h;
    return h;
}

}  // namespace Engine::Sdl

#include "platform/sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/Log.h"

namespace Engine::Sdl {

FontLibrary::Mapped FontLibrary::Map(const std::string& path) {
    Mapped m;
    m.path = path;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return m;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            m.data = static_cast<const unsigned char*>(p);
            m.size = static_cast<std::size_t>(st.st_size);
        }
    }
    ::close(fd);
    return m;
}

bool FontLibrary::Load(const std::string& regularPath, const std::string& boldFile) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }
    // A file that is there but is no font would fail at every size, every frame: it is tried once
    // here and dropped.
    auto usable = [](Mapped& m) {
        if (!m.data) return false;
        if (TTF_Font* probe = TTF_OpenFontRW(SDL_RWFromConstMem(m.data, static_cast<int>(m.size)), 1, 16)) {
            TTF_CloseFont(probe);
            return true;
        }
        ::munmap(const_cast<unsigned char*>(m.data), m.size);
        m.data = nullptr;
        m.size = 0;
        return false;
    };
    regular = Map(regularPath);
    if (!usable(regular)) {
        Log::Error("Cannot read the font " + regularPath);
        return false;
    }
    boldFace = Map(boldFile);
    if (!usable(boldFace)) Log::Warning("Cannot read the bold font " + boldFile + "; bold text uses the regular one");
    return true;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
    for (auto* m : {&regular, &boldFace})
        if (m->data) ::munmap(const_cast<unsigned char*>(m->data), m->size);
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    if (!regular.data) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!boldFace.data) bold = false;
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = open.find(key); it != open.end()) return it->second;
    const Mapped& face = bold ? boldFace : regular;
    TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(face.data, static_cast<int>(face.size)), 1, pixelSize);
    if (!f) {
        Log::Error(std::string("Cannot open the font at size ") + std::to_string(pixelSize) + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    TTF_SetFontScriptName(f, "Hang");
    open[key] = f;
    return f;
}

float SdlTextMetrics::MeasureWidth(std::string_view utf8, int fontSize, bool bold) {
    if (utf8.empty()) return 0;
    std::string key;
    key.reserve(utf8.size() + 8);
    key += std::to_string(fontSize);
    key += bold ? 'b' : 'r';
    key += utf8;
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    TTF_Font* f = fonts.Get(fontSize, bold);
    float w;
    int pw = 0, ph = 0;
    auto codePoints = DecodeUtf8(utf8);
    int advance = 0;
    // One glyph, as the line breaker asks: its advance, without shaping a whole string.
    if (f && codePoints.size() == 1 && TTF_GlyphMetrics32(f, codePoints[0], nullptr, nullptr, nullptr, nullptr, &advance) == 0)
        w = static_cast<float>(advance);
    else if (f && TTF_SizeUTF8(f, std::string(utf8).c_str(), &pw, &ph) == 0)
        w = static_cast<float>(pw);
    else
        w = fallback.MeasureWidth(utf8, fontSize, bold);
    // Glyphs and short runs are asked again and again; very long strings rarely repeat.
    if (widths.size() > 50000) widths.clear();
    if (utf8.size() <= 256) widths.emplace(std::move(key), w);
    return w;
}

float SdlTextMetrics::LineHeight(int fontSize) {
    if (auto it = lineHeights.find(fontSize); it != lineHeights.end()) return it->second;
    TTF_Font* f = fonts.Get(fontSize, false);
    float h = f ? static_cast<float>(TTF_FontLineSkip(f)) : fallback.LineHeight(fontSize);
    lineHeights[fontSize] = h;
    return h;
}

}  // namespace Engine::Sdl

#include "platform/sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace Engine::Sdl {

namespace {
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

bool FontLibrary::Load(const std::string& regularPath, const std::string& boldPath) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }
    regular = ReadFile(regularPath);
    boldBytes = ReadFile(boldPath);
    if (regular.empty()) {
        Log::Error("Cannot read the font " + regularPath);
        return false;
    }
    if (boldBytes.empty()) Log::Warning("Cannot read the bold font " + boldPath + "; bold text uses the regular one");
    return true;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    if (regular.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (boldBytes.empty()) bold = false;
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = open.find(key); it != open.end()) return it->second;
    auto& bytes = bold ? boldBytes : regular;
    TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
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
    if (f && TTF_SizeUTF8(f, std::string(utf8).c_str(), &pw, &ph) == 0) w = static_cast<float>(pw);
    else w = fallback.MeasureWidth(utf8, fontSize, bold);
    // Single glyphs are asked again and again; long strings rarely repeat, so they are not kept.
    if (widths.size() < 20000 && utf8.size() <= 16) widths.emplace(std::move(key), w);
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

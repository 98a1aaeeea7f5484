#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/TextMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine::Sdl {

// The game's font (NanumGothic, regular and bold) opened at every pixel size asked for. The
// files are mapped into memory once and shared by every size; FreeType touches only the pages
// it reads.
class FontLibrary {
public:
    // Opens the regular and bold files; false (with a log line) when the regular one fails.
    bool Load(const std::string& regularPath, const std::string& boldPath);
    ~FontLibrary();
    bool Loaded() const { return regular.data != nullptr; }
    // The font at a pixel size (clamped to 1 .. 512); nullptr when nothing is loaded.
    TTF_Font* Get(int pixelSize, bool bold);

private:
    struct Mapped {
        std::string path;
        const unsigned char* data = nullptr;
        std::size_t size = 0;
    };
    static Mapped Map(const std::string& path);
    Mapped regular, boldFace;
    std::map<std::pair<int, bool>, TTF_Font*> open;
};

// The engine's text metrics measured with the real font. Widths are asked glyph by glyph by the
// line breaker, so answers are remembered.
class SdlTextMetrics : public ITextMetrics {
public:
    explicit SdlTextMetrics(FontLibrary& library) : fonts(library) {}
    float MeasureWidth(std::string_view utf8, int fontSize, bool bold) override;
    float LineHeight(int fontSize) override;

private:
    FontLibrary& fonts;
    std::unordered_map<std::string, float> widths;
    std::unordered_map<int, float> lineHeights;
    DeterministicTextMetrics fallback;
};

}  // namespace Engine::Sdl

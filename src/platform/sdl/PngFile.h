#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Sdl {

// 8-bit RGBA pictures as PNG files through libpng (which FreeType loads anyway), so screenshots
// need no image-loading library.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

// Writes the picture; false (with a log line) when the file cannot be written.
bool WritePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height, int pitch);
// Reads any PNG as RGBA; false (with a log line) when it cannot be read.
bool ReadPngFile(const std::string& path, RgbaImage& out);

}  // namespace Engine::Sdl

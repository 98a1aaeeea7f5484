/*
 * Both functions use libpng's simplified interface with 8-bit RGBA, and turn a failure into a
 * warning and false.
 */
#include "platform/sdl/PngFile.h"

#include <png.h>

#include "engine/Log.h"

namespace Engine::Sdl {

bool WritePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height, int pitch) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The 0 asks for no conversion to 8 bits, as the samples already are; pitch is the distance
    // between row starts, in bytes here.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba, pitch, nullptr) == 0) {
        Log::Warning("Cannot write the picture " + path + ": " + image.message);
        return false;
    }
    return true;
}

bool ReadPngFile(const std::string& path, RgbaImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        Log::Warning("Cannot read the picture " + path + ": " + image.message);
        return false;
    }
    // Set between the two read calls: the first fills in the file's own format, and the buffer
    // size below depends on this one, so 3 x 2 pixels take 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        Log::Warning("Cannot read the picture " + path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    // Filled only after a full read, so a failure leaves out as it was.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace Engine::Sdl

/*
 * Copies, fills, reads and converts pictures held as four bytes per pixel. Both rectangle copies
 * work out a top row and share one block copier, which builds a new picture and leaves the source
 * alone. Filling changes the given texture in place and conversion duplicates it; both then take a
 * new id.
 */
#include "foundation/TextureUtilities.h"

#include <algorithm>
#include <cmath>

namespace Quillhaven {

namespace {
// Clamping first keeps values out of range from wrapping in the cast: 1.2 gives 255. Rounding is
// to the nearest, so 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Copies the block whose top row (counted from the top) is `top`; rows outside stay clear.
std::shared_ptr<Engine::Sprite> CopyBlock(const Engine::Sprite& origin, int x, int top, int w, int h) {
    auto out = std::make_shared<Engine::Sprite>();
    // A negative size becomes an empty picture.
    out->width = std::max(w, 0);
    out->height = std::max(h, 0);
    out->pixelsPerUnit = origin.pixelsPerUnit;
    // Zeroed bytes are transparent, so the pixels skipped below need no further work.
    out->rgba.assign(static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height) * 4, 0);
    for (int row = 0; row < out->height; ++row) {
        int sy = top + row;
        if (sy < 0 || sy >= origin.height) continue;
        for (int col = 0; col < out->width; ++col) {
            int sx = x + col;
            if (sx < 0 || sx >= origin.width) continue;
            // The sizes are widened before multiplying so a large picture does not overflow int.
            // In a picture 10 wide, row 2, column 3 starts at byte (2 * 10 + 3) * 4 = 92.
            auto src = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(origin.width) + static_cast<std::size_t>(sx)) * 4;
            auto dst = (static_cast<std::size_t>(row) * static_cast<std::size_t>(out->width) + static_cast<std::size_t>(col)) * 4;
            // A source buffer shorter than its width and height call for leaves these pixels
            // clear.
            if (src + 4 > origin.rgba.size()) continue;
            std::copy_n(origin.rgba.begin() + static_cast<std::ptrdiff_t>(src), 4,
                        out->rgba.begin() + static_cast<std::ptrdiff_t>(dst));
        }
    }
    return out;
}
}  // namespace

std::shared_ptr<TextureUtilities::Texture> TextureUtilities::CopyTexture(const Texture& origin, Engine::Rect rect) {
    // Fractions are cut off. With a source 100 high, y 10 and height 20 give top row 70.
    int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
    int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    // Bottom-based y: the block's top row, counted from the top, is height - y - h.
    return CopyBlock(origin, x, origin.height - y - h, w, h);
}

std::shared_ptr<TextureUtilities::Texture> TextureUtilities::CopyTextureReverse(const Texture& origin, Engine::Rect rect) {
    int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
    int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    // Read from bottom-based row (height - y - h), which is row y counted from the top.
    return CopyBlock(origin, x, y, w, h);
}

void TextureUtilities::SetOneColor(Texture& texture, Engine::Color color) {
    // Sizing the buffer first lets a texture with only its width and height set be filled. Neither
    // may be negative, as the cast would make it huge.
    texture.rgba.resize(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4);
    for (std::size_t i = 0; i < texture.rgba.size(); i += 4) {
        texture.rgba[i] = Byte(color.r);
        texture.rgba[i + 1] = Byte(color.g);
        texture.rgba[i + 2] = Byte(color.b);
        texture.rgba[i + 3] = Byte(color.a);
    }
    texture.id = Engine::Sprite::NextId();  // the changes are applied: caches see a new picture
}

std::vector<std::vector<Engine::Color>> TextureUtilities::OneDimensionalColorToTwoDimensionalColor(
    const std::vector<Engine::Color>& colors, int width, int height) {
    // Cells start with the default colour and keep it where the list is too short.
    std::vector<std::vector<Engine::Color>> grid(static_cast<std::size_t>(std::max(height, 0)),
                                                 std::vector<Engine::Color>(static_cast<std::size_t>(std::max(width, 0))));
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // The list is read row by row: with width 4, row 1, column 2 takes entry 6.
            auto i = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col);
            if (i < colors.size()) grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = colors[i];
        }
    return grid;
}

Engine::SpritePtr TextureUtilities::ConvertToSprite(const Texture& texture) {
    auto sprite = std::make_shared<Engine::Sprite>(texture);
    // The copy carries the source's id, and sharing it would make two separate pictures look like
    // one to a cache.
    sprite->id = Engine::Sprite::NextId();
    return sprite;
}

Engine::Color TextureUtilities::GetPixel(const Texture& t, int x, int yFromTop) {
    // A negative coordinate wraps here, which unsigned arithmetic allows; the check below returns
    // before the index is used.
    auto i = (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
    if (x < 0 || yFromTop < 0 || x >= t.width || yFromTop >= t.height || i + 4 > t.rgba.size()) return Engine::Color::Clear();
    auto channel = [&](std::size_t k) { return static_cast<float>(t.rgba[i + k]) / 255.f; };
    return {channel(0), channel(1), channel(2), channel(3)};
}

}  // namespace Quillhaven

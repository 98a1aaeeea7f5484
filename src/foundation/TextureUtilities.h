#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Quillhaven {

// Pixel helpers over the engine's pictures (RGBA, rows stored from the top). Rectangles are
// measured from the bottom edge, as texture coordinates are, unless the name says Reverse.
struct TextureUtilities {
    using Texture = Engine::Sprite;

    static std::shared_ptr<Texture> CopyTexture(const Texture& origin, Engine::Rect rect);
    // `rect` measured from the top edge.
    static std::shared_ptr<Texture> CopyTextureReverse(const Texture& origin, Engine::Rect rect);
    static void SetOneColor(Texture& texture, Engine::Color color);
    static std::vector<std::vector<Engine::Color>> OneDimensionalColorToTwoDimensionalColor(
        const std::vector<Engine::Color>& colors, int width, int height);
    // A picture of the whole texture; the engine draws pictures about their centre.
    static Engine::SpritePtr ConvertToSprite(const Texture& texture);

    static Engine::Color GetPixel(const Texture& t, int x, int yFromTop);
};

}  // namespace Quillhaven

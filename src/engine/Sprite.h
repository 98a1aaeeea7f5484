#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// A picture: RGBA pixels (8 bits a channel, rows from the top) with an optional nine-slice border
// (left, bottom, right, top, in pixels). Pictures are made by code, so nothing ships of unknown origin.
// The desktop renderer lets the pixels go once they are in a texture: a picture made from another's
// pixels is made before the other is first drawn (when the scene is built).
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    float pixelsPerUnit = 1;
    std::uint64_t id = NextId();

    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
    Vector2 Size() const { return {static_cast<float>(width) / pixelsPerUnit, static_cast<float>(height) / pixelsPerUnit}; }
    static std::uint64_t NextId() {
        static std::uint64_t next = 1;
        return next++;
    }
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Engine

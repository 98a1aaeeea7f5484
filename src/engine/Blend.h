#pragma once
#include <cstddef>
#include <cstdint>

// Whole-screen translucent layers blended straight into 32-bit pixels (four 8-bit channels, any
// order): a faded picture and a uniform colour at an alpha. The loops are plain enough for the
// compiler to vectorise; every channel is blended alike, so a fourth channel that a window does
// not use does no harm, and one that it uses ends as the usual "over" gives it for an opaque layer.
// Each channel ends as layer * alpha / 255 + under * (255 - alpha) / 255, each part rounded down as
// SDL's software renderer rounds them, so a layer blended here or by SDL gives the same pixels.
namespace Engine::Blend {

// An opaque picture at `alpha` over dst; both point at the first pixel, pitches in bytes.
void FadePicture(std::uint8_t* dst, std::size_t dstPitch, const std::uint8_t* src, std::size_t srcPitch, int width, int height,
                 std::uint8_t alpha);

// The same over a uniform colour `under` (read as one word, like `pixel` below), writing dst
// without reading it: a screen fading over the window's own colour.
void FadePictureOverColor(std::uint8_t* dst, std::size_t dstPitch, const std::uint8_t* src, std::size_t srcPitch, int width,
                          int height, std::uint32_t under, std::uint8_t alpha);

// `pixel` (the four channels as they lie in memory, read as one word) at `alpha` over dst.
void FillColor(std::uint8_t* dst, std::size_t dstPitch, int width, int height, std::uint32_t pixel, std::uint8_t alpha);

}  // namespace Engine::Blend

#include "engine/Blend.h"

#include <cstring>

// Where the loader picks a function's version by the processor, the loops are also built for
// AVX2 (twice the lanes); SSE2 is every x86-64's.
#if defined(__x86_64__) && defined(__linux__) && !defined(__ANDROID__) && (defined(__GNUC__) || defined(__clang__))
#define GV_BLEND_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GV_BLEND_CLONES
#endif

namespace Engine::Blend {

namespace {

// The rows are worked in blocks of a fixed number of bytes, which the compiler turns into whole
// vectors of 16-bit lanes whatever its cost model; the rest of a row goes byte by byte.
constexpr std::size_t BLOCK = 32;

// x / 255 rounded down, for x up to 255 * 255: the high half of (x + 1) * 257, one multiply of
// 16-bit lanes.
inline std::uint8_t Div255(std::uint16_t x) {
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(x + 1)) * 257u) >> 16);
}

inline std::uint8_t Mix(std::uint8_t layer, std::uint8_t under, std::uint16_t a, std::uint16_t inv) {
    return static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(layer * a)) +
                                     Div255(static_cast<std::uint16_t>(under * inv)));
}

GV_BLEND_CLONES void FadeRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, std::size_t bytes, std::uint16_t a) {
    const auto inv = static_cast<std::uint16_t>(255 - a);
    std::size_t i = 0;
    for (; i + BLOCK <= bytes; i += BLOCK)
        for (std::size_t k = 0; k < BLOCK; ++k) d[i + k] = Mix(s[i + k], d[i + k], a, inv);
    for (; i < bytes; ++i) d[i] = Mix(s[i], d[i], a, inv);
}

// under: a colour's channels at 255 - a, repeated over a block; what was in d is not read.
GV_BLEND_CLONES void FadeRowOverColour(std::uint8_t* __restrict d, const std::uint8_t* __restrict s,
                                       const std::uint8_t* __restrict under, std::size_t bytes, std::uint16_t a) {
    std::size_t i = 0;
    for (; i + BLOCK <= bytes; i += BLOCK)
        for (std::size_t k = 0; k < BLOCK; ++k)
            d[i + k] = static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(s[i + k] * a)) + under[k]);
    for (std::size_t k = 0; i < bytes; ++i, ++k)
        d[i] = static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(s[i] * a)) + under[k]);
}

// A colour's channels at `alpha`, repeated over a block.
void Repeat(std::uint32_t pixel, std::uint16_t alpha, std::uint8_t (&out)[BLOCK]) {
    std::uint8_t channels[4];
    std::memcpy(channels, &pixel, 4);
    for (std::size_t k = 0; k < BLOCK; ++k) out[k] = Div255(static_cast<std::uint16_t>(channels[k % 4] * alpha));
}

// premultiplied: the colour's channels at alpha, repeated over a block.
GV_BLEND_CLONES void FillRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict premultiplied, std::size_t bytes,
                             std::uint16_t inv) {
    std::size_t i = 0;
    for (; i + BLOCK <= bytes; i += BLOCK)
        for (std::size_t k = 0; k < BLOCK; ++k)
            d[i + k] = static_cast<std::uint8_t>(premultiplied[k] + Div255(static_cast<std::uint16_t>(d[i + k] * inv)));
    for (std::size_t k = 0; i < bytes; ++i, ++k)
        d[i] = static_cast<std::uint8_t>(premultiplied[k] + Div255(static_cast<std::uint16_t>(d[i] * inv)));
}

}  // namespace

void FadePicture(std::uint8_t* dst, std::size_t dstPitch, const std::uint8_t* src, std::size_t srcPitch, int width, int height,
                 std::uint8_t alpha) {
    if (width <= 0 || height <= 0 || alpha == 0) return;
    const auto bytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        if (alpha == 255)
            std::memcpy(dst, src, bytes);
        else
            FadeRow(dst, src, bytes, alpha);
    }
}

void FadePictureOverColor(std::uint8_t* dst, std::size_t dstPitch, const std::uint8_t* src, std::size_t srcPitch, int width,
                          int height, std::uint32_t under, std::uint8_t alpha) {
    if (width <= 0 || height <= 0) return;
    std::uint8_t colour[BLOCK];
    Repeat(under, static_cast<std::uint16_t>(255 - alpha), colour);
    const auto bytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) FadeRowOverColour(dst, src, colour, bytes, alpha);
}

void FillColor(std::uint8_t* dst, std::size_t dstPitch, int width, int height, std::uint32_t pixel, std::uint8_t alpha) {
    if (width <= 0 || height <= 0 || alpha == 0) return;
    std::uint8_t premultiplied[BLOCK];
    Repeat(pixel, alpha, premultiplied);
    const auto inv = static_cast<std::uint16_t>(255 - alpha);
    const auto bytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y, dst += dstPitch) FillRow(dst, premultiplied, bytes, inv);
}

}  // namespace Engine::Blend

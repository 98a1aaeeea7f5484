/*
 * Checks three blending routines byte by byte against a slow reference formula. Each test walks
 * the same table of sizes, paddings and alphas, fills buffers with repeatable noise, runs one
 * routine and compares every pixel byte of the destination with the formula. It then checks that
 * the bytes after each row still hold their mark. All four channels go through the same formula,
 * alpha included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Blend.h"

using namespace Engine;

namespace {

// What each channel should end as, worked out one pixel at a time (each part rounded down, as SDL does).
std::uint8_t Over(int layer, int under, int alpha) {
    // The two parts are rounded down apart, so the sum can be one less than a single rounding
    // gives: layer 200 over 100 at alpha 128 is 100 + 49 = 149, not 150. It cannot pass 255, as
    // the weights add up to 255.
    return static_cast<std::uint8_t>(static_cast<int>(std::floor(layer * alpha / 255.0)) +
                                     static_cast<int>(std::floor(under * (255 - alpha) / 255.0)));
}

constexpr std::uint8_t PADDING = 0xA5;

// Rows of `width` pixels in a buffer `pad` bytes wider; the padding holds a mark the loops must not touch.
struct Pixels {
    int width, height;
    // Must stay declared before bytes, whose size is computed from it during construction.
    std::size_t pitch;
    std::vector<std::uint8_t> bytes;
    Pixels(int w, int h, std::size_t pad, unsigned seed)
        : width(w), height(h), pitch(static_cast<std::size_t>(w) * 4 + pad), bytes(pitch * static_cast<std::size_t>(h), PADDING) {
        for (int y = 0; y < h; ++y)
            for (std::size_t i = 0; i < static_cast<std::size_t>(w) * 4; ++i) {
                // Unsigned arithmetic wraps, so a seed gives the same noise on every run.
                seed = seed * 1103515245u + 12345u;
                At(y)[i] = static_cast<std::uint8_t>(seed >> 16);
            }
    }
    std::uint8_t* At(int y) { return bytes.data() + pitch * static_cast<std::size_t>(y); }
};

struct Case {
    int width, height;
    // In bytes, not pixels: width 3 with a pad of 4 makes a pitch of 16.
    std::size_t dstPad, srcPad;
    int alpha;
};
// Alpha at both ends and between; widths below, at and past the loops' blocks of eight pixels,
// odd ones among them; rows with and without padding.
const Case CASES[] = {{1, 1, 0, 0, 128},  {3, 2, 4, 0, 0},    {7, 3, 0, 12, 255}, {8, 2, 8, 8, 1},
                      {9, 3, 4, 20, 200}, {13, 4, 36, 4, 77}, {33, 2, 0, 0, 254}, {61, 3, 12, 0, 140}};

std::string Describe(const Case& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + " pads " + std::to_string(c.dstPad) + "/" +
           std::to_string(c.srcPad) + " alpha " + std::to_string(c.alpha);
}

// A failed ASSERT here leaves only this helper; the calling test goes on to its next case.
void ExpectPaddingKept(Pixels& p, const std::string& what) {
    for (int y = 0; y < p.height; ++y)
        for (std::size_t i = static_cast<std::size_t>(p.width) * 4; i < p.pitch; ++i)
            ASSERT_EQ(p.At(y)[i], PADDING) << what << ": row " << y << " byte " << i;
}

}  // namespace

TEST(Blend, FadedPictureMatchesThePerPixelFormula) {
    for (const Case& c : CASES) {
        Pixels dst(c.width, c.height, c.dstPad, 1), src(c.width, c.height, c.srcPad, 2);
        // The call overwrites dst, and the formula needs the old bytes.
        Pixels before = dst;
        Blend::FadePicture(dst.At(0), dst.pitch, src.At(0), src.pitch, c.width, c.height, static_cast<std::uint8_t>(c.alpha));
        for (int y = 0; y < c.height; ++y)
            for (std::size_t i = 0; i < static_cast<std::size_t>(c.width) * 4; ++i)
                ASSERT_EQ(dst.At(y)[i], Over(src.At(y)[i], before.At(y)[i], c.alpha))
                    << Describe(c) << ": row " << y << " byte " << i;
        ExpectPaddingKept(dst, Describe(c));
    }
}

TEST(Blend, PictureFadedOverAColourMatchesThePerPixelFormula) {
    const std::uint8_t colour[4] = {0xF4, 0xF1, 0xEA, 0xFF};
    std::uint32_t under = 0;
    // Copying the bytes keeps their memory order on any machine, so byte i of a row pairs with
    // colour[i % 4].
    std::memcpy(&under, colour, 4);
    for (const Case& c : CASES) {
        // The noise in dst must vanish entirely: the expected value never reads it.
        Pixels dst(c.width, c.height, c.dstPad, 4), src(c.width, c.height, c.srcPad, 5);
        Blend::FadePictureOverColor(dst.At(0), dst.pitch, src.At(0), src.pitch, c.width, c.height, under,
                                    static_cast<std::uint8_t>(c.alpha));
        for (int y = 0; y < c.height; ++y)
            for (std::size_t i = 0; i < static_cast<std::size_t>(c.width) * 4; ++i)
                ASSERT_EQ(dst.At(y)[i], Over(src.At(y)[i], colour[i % 4], c.alpha))
                    << Describe(c) << ": row " << y << " byte " << i;
        ExpectPaddingKept(dst, Describe(c));
    }
}

TEST(Blend, ColourFillMatchesThePerPixelFormula) {
    const std::uint8_t colour[4] = {0x17, 0xF0, 0x80, 0xFF};
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, colour, 4);
    for (const Case& c : CASES) {
        Pixels dst(c.width, c.height, c.dstPad, 3);
        Pixels before = dst;
        // Here the colour is the layer and the old picture lies under it, so alpha 0 must leave
        // dst unchanged.
        Blend::FillColor(dst.At(0), dst.pitch, c.width, c.height, pixel, static_cast<std::uint8_t>(c.alpha));
        for (int y = 0; y < c.height; ++y)
            for (std::size_t i = 0; i < static_cast<std::size_t>(c.width) * 4; ++i)
                ASSERT_EQ(dst.At(y)[i], Over(colour[i % 4], before.At(y)[i], c.alpha))
                    << Describe(c) << ": row " << y << " byte " << i;
        ExpectPaddingKept(dst, Describe(c));
    }
}

#pragma once
#include <cstdint>
#include <random>

namespace Quillhaven {

// The game's one shared random source: uniform integers k with min <= k < max.
class Random {
public:
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
        return d(Engine());
    }
    static float Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(Engine()); }
    static float Range(float minInclusive, float maxInclusive) {
        if (!(minInclusive < maxInclusive)) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
    }
    // Tests fix the sequence; the game seeds from the device.
    static void Seed(std::uint32_t seed) { Generator().seed(seed); }
    // Counts draws so tests can check that nothing was drawn.
    static inline long drawCount = 0;

private:
    static std::mt19937& Engine() {
        ++drawCount;
        return Generator();
    }
    static std::mt19937& Generator() {
        static std::mt19937 e{std::random_device{}()};
        return e;
    }
};

}  // namespace Quillhaven

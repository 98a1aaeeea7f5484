#pragma once
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "foundation/Random.h"

namespace Engine {
class Camera;
}

namespace Quillhaven {

struct ExtensionMethod {
    // The point with x clamped into [rect x, rect x max] and y into [rect y, rect y max].
    static Engine::Vector2 ClampPoint(Engine::Rect rect, Engine::Vector2 point);
    // The box an orthographic camera sees, centred on it (depth 0).
    struct Bounds {
        Engine::Vector3 center;
        Engine::Vector3 size;
    };
    static Bounds OrthographicBounds(const Engine::Camera& camera);

    // Fisher–Yates from the end, drawing from the shared random source.
    template <class List>
    static void Shuffle(List& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = Random::Range(0, n);
            --n;
            if (k != n) std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
    template <class List>
    static auto RandomValue(const List& list) -> decltype(list[0]) {
        if (list.empty()) throw std::out_of_range("RandomValue of an empty list");
        return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }
};

}  // namespace Quillhaven

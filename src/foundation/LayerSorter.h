#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Widgets.h"

namespace Quillhaven {

enum class SortingOrigin : std::int32_t { Pivot = 0, Bottom = 1, Top = 2, Left = 3, Right = 4 };
enum class SortingAxis : std::int32_t { X = 0, Y = 1 };

// Draws lower things in front: the sorting order follows a reference point of the element.
// The engine's sorted renderer is a canvas; its bounds are the node's rectangle.
class LayerSorter : public Engine::Component {
public:
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    std::int32_t _offset = 0;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    bool _runOnlyOnce = false;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    SortingOrigin _sortingSelector = SortingOrigin::Pivot;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    SortingAxis _sortingAxis = SortingAxis::Y;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    Engine::Canvas* _renderer = nullptr;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    float _timeLeft = 0;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    float _updateFrequency = 0.1f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // The order for a reference point (a formula kept apart so it can be checked).
    static int SortingOrderFor(std::int32_t offset, SortingAxis axis, Engine::Vector2 point);

private:
    void UpdateOrder();
    Engine::Vector2 ReferencePoint() const;
};

}  // namespace Quillhaven

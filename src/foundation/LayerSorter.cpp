/*
 * Recomputes a canvas's sorting order from a point on its node, once at start and then at
 * intervals. LateUpdate counts a timer down, and when it runs out the chosen coordinate is turned
 * into the new order.
 */
#include "foundation/LayerSorter.h"

#include "engine/Node.h"
#include "engine/Time.h"

namespace Quillhaven {

// Replaces any canvas assigned earlier; without one on this node, UpdateOrder changes nothing.
void LayerSorter::Awake() { _renderer = GetNode()->GetComponent<Engine::Canvas>(); }

void LayerSorter::Start() {
    UpdateOrder();
    if (_runOnlyOnce) SetEnabled(false);
}

void LayerSorter::LateUpdate() { UpdateOrder(); }

int LayerSorter::SortingOrderFor(std::int32_t offset, SortingAxis axis, Engine::Vector2 point) {
    float v = axis == SortingAxis::X ? point.x : point.y;
    // Offset 10 with y 1.5 gives 2.5, so 2; y -1.5 gives 17.5, so 17, and the lower element gets
    // the higher order.
    return static_cast<int>(static_cast<float>(offset) + v * -5.f);  // truncated toward zero
}

Engine::Vector2 LayerSorter::ReferencePoint() const {
    Engine::Rect bounds = GetNode()->WorldRect();
    Engine::Vector2 c = bounds.Center();
    switch (_sortingSelector) {
        case SortingOrigin::Pivot:
            return GetNode()->Position().XY();
        case SortingOrigin::Bottom:
            return {c.x, c.y - bounds.height / 2};
        case SortingOrigin::Top:
            return {c.x, c.y + bounds.height / 2};
        case SortingOrigin::Left:
            return {c.x - bounds.width / 2, c.y};
        case SortingOrigin::Right:
            return {c.x + bounds.width / 2, c.y};
    }
    return c;
}

void LayerSorter::UpdateOrder() {
    _timeLeft -= Engine::Time::deltaTime;
    if (_timeLeft > 0) return;
    _timeLeft = _updateFrequency;
    if (!_renderer) return;
    _renderer->sortingOrder = SortingOrderFor(_offset, _sortingAxis, ReferencePoint());
    _renderer->overrideSorting = true;
}

}  // namespace Quillhaven

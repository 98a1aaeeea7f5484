/*
 * Scrolls a view to centre one child. The distance from child to content pivot is taken in the
 * scroller's local space, shifted for the content's pivot, and limited by the content's size
 * before it is stored.
 */
#include "foundation/UIExtension.h"

#include <algorithm>

namespace Quillhaven {

void UIExtension::SnapTo(Engine::ScrollRect* scroller, const Engine::Node* child) {
    using Engine::Vector2;
    Engine::Node* content = scroller ? scroller->content : nullptr;
    if (!content || !child) return;
    // Sizes and places read below must be those of this frame.
    Engine::Layout::RebuildAll();

    Engine::Node* self = scroller->GetNode();
    Engine::Node* viewport = scroller->viewport ? scroller->viewport : self;
    Vector2 viewSize = viewport->Size();
    Vector2 p = self->InverseTransformPoint(content->Position().XY()) - self->InverseTransformPoint(child->Position().XY());
    // A centred pivot needs no shift; pivot 0 in a view 200 wide adds 100.
    p.x += (0.5f - content->pivot.x) * viewSize.x;
    p.y += (0.5f - content->pivot.y) * viewSize.y;

    Vector2 contentSize = content->Size();
    auto clampAxis = [](float v, float pivot, float length) {
        // For length 500, pivot 1 allows 0 to 500 and pivot 0 allows -500 to 0.
        float a = (pivot - 1) * length, b = pivot * length;
        return std::clamp(v, std::min(a, b), std::max(a, b));
    };
    // An axis that does not scroll keeps its position.
    float x = scroller->horizontal ? clampAxis(p.x, content->pivot.x, contentSize.x) : content->anchoredPosition.x;
    float y = scroller->vertical ? clampAxis(p.y, content->pivot.y, contentSize.y) : content->anchoredPosition.y;
    content->anchoredPosition = {x, y};
}

}  // namespace Quillhaven

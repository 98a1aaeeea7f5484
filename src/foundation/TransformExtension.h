#pragma once
#include <string_view>

#include "engine/Math.h"
#include "engine/Node.h"

namespace Quillhaven {

// One-component setters on rect nodes; the other components are left as they are.
struct TransformExtension {
    static void SetPositionX(Engine::Node* t, float v);
    static void SetPositionY(Engine::Node* t, float v);
    static void SetPositionZ(Engine::Node* t, float v);
    static void SetLocalPositionX(Engine::Node* t, float v);
    static void SetLocalPositionY(Engine::Node* t, float v);
    static void SetLocalPositionZ(Engine::Node* t, float v);
    static void SetLocalScaleX(Engine::Node* t, float v) { t->localScale.x = v; }
    static void SetLocalScaleY(Engine::Node* t, float v) { t->localScale.y = v; }
    static void SetLocalScaleZ(Engine::Node* t, float v) { t->localScale.z = v; }
    static void SetAnchoredPositionX(Engine::Node* rt, float v) { rt->anchoredPosition.x = v; }
    static void SetAnchoredPositionY(Engine::Node* rt, float v) { rt->anchoredPosition.y = v; }

    // Edge offsets from the anchors: lower-left corner (offsetMin) and upper-right (offsetMax).
    static Engine::Vector2 OffsetMin(const Engine::Node* rt);
    static Engine::Vector2 OffsetMax(const Engine::Node* rt);
    static void SetOffsetMin(Engine::Node* rt, Engine::Vector2 v);
    static void SetOffsetMax(Engine::Node* rt, Engine::Vector2 v);
    static void SetLeft(Engine::Node* rt, float v) { SetOffsetMin(rt, {v, OffsetMin(rt).y}); }
    static void SetRight(Engine::Node* rt, float v) { SetOffsetMax(rt, {-v, OffsetMax(rt).y}); }
    static void SetTop(Engine::Node* rt, float v) { SetOffsetMax(rt, {OffsetMax(rt).x, -v}); }
    static void SetBottom(Engine::Node* rt, float v) { SetOffsetMin(rt, {OffsetMin(rt).x, v}); }

    // Moves the pivot without moving the rectangle (nodes here are not rotated).
    static void SetPivot(Engine::Node* rt, Engine::Vector2 pivot);

    // Breadth first, starting with parent itself.
    static Engine::Node* FindChildBFS(Engine::Node* parent, std::string_view name);
    // Depth first over the children only: each child is compared, then searched.
    static Engine::Node* FindChildDFS(Engine::Node* parent, std::string_view name);
};

}  // namespace Quillhaven

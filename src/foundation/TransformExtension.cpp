/*
 * Sets single position components, converts between a rectangle's corners and its anchored
 * position, size and pivot, and finds nodes by name. The offset setters measure the current corner
 * and turn the difference into a change of size and position. The searches return null for a null
 * parent, while the other helpers need a valid node.
 */
#include "foundation/TransformExtension.h"

#include <deque>

namespace Quillhaven {

using Engine::Node;
using Engine::Vector2;
using Engine::Vector3;

void TransformExtension::SetPositionX(Node* t, float v) {
    Vector3 p = t->Position();
    t->SetPosition({v, p.y, p.z});
}
void TransformExtension::SetPositionY(Node* t, float v) {
    Vector3 p = t->Position();
    t->SetPosition({p.x, v, p.z});
}
void TransformExtension::SetPositionZ(Node* t, float v) {
    Vector3 p = t->Position();
    t->SetPosition({p.x, p.y, v});
}
void TransformExtension::SetLocalPositionX(Node* t, float v) {
    Vector3 p = t->LocalPosition();
    t->SetLocalPosition({v, p.y, p.z});
}
void TransformExtension::SetLocalPositionY(Node* t, float v) {
    Vector3 p = t->LocalPosition();
    t->SetLocalPosition({p.x, v, p.z});
}
void TransformExtension::SetLocalPositionZ(Node* t, float v) {
    Vector3 p = t->LocalPosition();
    t->SetLocalPosition({p.x, p.y, v});
}

Vector2 TransformExtension::OffsetMin(const Node* rt) {
    // With anchored x 50, width 100 and pivot 0.5, the left offset is 0 and the right one 100.
    return {rt->anchoredPosition.x - rt->sizeDelta.x * rt->pivot.x, rt->anchoredPosition.y - rt->sizeDelta.y * rt->pivot.y};
}
Vector2 TransformExtension::OffsetMax(const Node* rt) {
    return {rt->anchoredPosition.x + rt->sizeDelta.x * (1 - rt->pivot.x),
            rt->anchoredPosition.y + rt->sizeDelta.y * (1 - rt->pivot.y)};
}
// Both setters keep the opposite corner where it is.
void TransformExtension::SetOffsetMin(Node* rt, Vector2 v) {
    Vector2 offset = v - OffsetMin(rt);
    // Moving the left offset from 0 to 20 in that example cuts the width to 80 and moves x to 60,
    // so the right offset stays 100.
    rt->sizeDelta -= offset;
    rt->anchoredPosition += Vector2{offset.x * (1 - rt->pivot.x), offset.y * (1 - rt->pivot.y)};
}
void TransformExtension::SetOffsetMax(Node* rt, Vector2 v) {
    Vector2 offset = v - OffsetMax(rt);
    // Here the position moves by the pivot's share of the growth: 20 more width at pivot 0.5 moves
    // x by 10.
    rt->sizeDelta += offset;
    rt->anchoredPosition += Vector2{offset.x * rt->pivot.x, offset.y * rt->pivot.y};
}

void TransformExtension::SetPivot(Node* rt, Vector2 pivot) {
    Vector2 size = rt->Size();
    Vector2 delta{(rt->pivot.x - pivot.x) * size.x * rt->localScale.x, (rt->pivot.y - pivot.y) * size.y * rt->localScale.y};
    // The place is read before the pivot changes and written after it. Width 100 at scale 1, going
    // from pivot 0 to 0.5, gives a delta of -50, so x rises by 50.
    Vector3 local = rt->LocalPosition();
    rt->pivot = pivot;
    rt->SetLocalPosition({local.x - delta.x, local.y - delta.y, local.z});
}

// Among equal names the shallowest node wins, then the one queued first.
Node* TransformExtension::FindChildBFS(Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    std::deque<Node*> queue{parent};
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (n->Name() == name) return n;
        for (auto& c : n->Children()) queue.push_back(c.get());
    }
    return nullptr;
}

// A match deep under the first child is returned before a shallower one under a later child.
Node* TransformExtension::FindChildDFS(Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (auto& c : parent->Children()) {
        if (c->Name() == name) return c.get();
        if (Node* found = FindChildDFS(c.get(), name)) return found;
    }
    return nullptr;
}

}  // namespace Quillhaven

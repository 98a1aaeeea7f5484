/*
 * Implements the scene tree: ownership and order of nodes, the active state with its component
 * callbacks, and the rectangle maths. A node's activity is its own flag combined with its
 * parent's, and changes run down the tree through UpdateActiveInHierarchy, which also calls Awake,
 * OnEnable and OnDisable. Sizes and positions are not cached; they are worked out from the parent
 * chain on each call. Root nodes live in the current Scene, which also registers components and
 * queues destruction.
 */
#include "engine/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Widgets.h"

namespace Engine {

Node::Node(std::string n) : name(std::move(n)) {}

// The alive flag drops first, so a Ref to this node already reads as invalid while its children
// and components are being torn down.
Node::~Node() {
    *alive = false;
    children.clear();
    components.clear();
}

int Node::GetSiblingIndex() const {
    const auto& list = parent ? parent->children : Scene::Current().Roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Does nothing when the node is not in its list. The index counts positions after the node has
// been taken out: in A, B, C, moving A to 2 leaves B, C and inserts at the end, giving B, C, A.
void Node::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : Scene::Current().roots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto owned = std::move(*it);
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
}

// The list size is one past the last valid index; SetSiblingIndex clamps it to the end after the
// removal.
void Node::SetAsLastSibling() {
    const auto& list = parent ? parent->children : Scene::Current().Roots();
    SetSiblingIndex(static_cast<int>(list.size()));
}

Node* Node::CreateChild(std::string childName) {
    auto owned = std::make_unique<Node>(std::move(childName));
    Node* raw = owned.get();
    raw->parent = this;
    children.push_back(std::move(owned));
    // A new node starts inactive, so this is what switches it on under an active parent.
    raw->UpdateActiveInHierarchy(activeInHierarchy);
    return raw;
}

Node* Node::CreateChild(std::string childName, Vector2 childAnchorMin, Vector2 childAnchorMax, Vector2 position, Vector2 size) {
    Node* n = CreateChild(std::move(childName));
    n->anchorMin = childAnchorMin;
    n->anchorMax = childAnchorMax;
    n->anchoredPosition = position;
    n->sizeDelta = size;
    return n;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // The walk starts at newParent itself, so moving a node under itself is refused along with
    // moving it under a descendant. Either would make a cycle.
    for (Node* p = newParent; p; p = p->parent)
        if (p == this) throw std::logic_error("SetParent: a node cannot be moved under itself");
    // Both depend on the current parent chain, so they must be read before the node is detached.
    Vector3 worldPos = Position();
    Vector3 worldScale = LossyScale();
    Scene& scene = Scene::Current();
    std::unique_ptr<Node> owned = scene.Detach(this);
    if (!owned) return;
    if (newParent) {
        parent = newParent;
        newParent->children.push_back(std::move(owned));
    } else {
        parent = nullptr;
        scene.AdoptRoot(std::move(owned));
    }
    if (worldPositionStays) {
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // Divides out the new parent's scale: a world scale of 1 under a parent scaled by 2 needs
        // a local scale of 0.5. An axis where the parent's scale is zero gets 1.
        localScale = {ps.x != 0 ? worldScale.x / ps.x : 1, ps.y != 0 ? worldScale.y / ps.y : 1,
                      ps.z != 0 ? worldScale.z / ps.z : 1};
        SetPosition(worldPos);
    }
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

// Takes one name per level and enters the first matching child that is not marked destroyed. It
// does not go back to try a later sibling of the same name. A trailing slash is accepted.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& ch : cur->children)
            if (ch->name == part && !ch->destroyRequested) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        // Must stop here on the last part: npos + 1 wraps to 0, so nothing would be removed and
        // the loop would go on with the same part.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(cur);
}

// Skips a child marked destroyed together with its whole subtree.
Node* Node::FindDeep(std::string_view childName) const {
    for (auto& ch : children) {
        if (ch->destroyRequested) continue;
        if (ch->name == childName) return ch.get();
        if (auto* n = ch->FindDeep(childName)) return n;
    }
    return nullptr;
}

std::string Node::Path() const { return parent ? parent->Path() + "/" + name : name; }

bool Node::IsChildOf(const Node* other) const {
    for (const Node* p = this; p; p = p->parent)
        if (p == other) return true;
    return false;
}

void Node::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

// Brings this node and its subtree in line with the parent's state. Awake runs once per component,
// while OnEnable and OnDisable are paired through enabledCalled. Callbacks may change this node's
// activity, so the state is read again after each one when switching on.
void Node::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf;
    if (now == activeInHierarchy) {
        // Children may still differ (a newly attached subtree).
        for (std::size_t i = 0; i < children.size(); ++i) {
            Node* ch = children[i].get();
            if (ch->activeInHierarchy != (now && ch->activeSelf)) ch->UpdateActiveInHierarchy(now);
        }
        return;
    }
    activeInHierarchy = now;
    if (now) {
        // Loops by index, because a callback may add a component and so invalidate iterators into
        // the vector.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->destroyed) continue;
            if (!c->awoken) {
                // Set before the call, so that a nested activation from inside Awake does not run
                // it again.
                c->awoken = true;
                c->Awake();
            }
            if (!activeInHierarchy) return;  // Awake turned us off again
            if (c->enabled && !c->enabledCalled && !c->destroyed) {
                c->enabledCalled = true;
                c->OnEnable();
            }
            if (!activeInHierarchy) return;
        }
    } else {
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            // Tasks stop on every component, even one that is disabled and gets no OnDisable.
            c->StopAllTasks();
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
        }
    }
    // Passes the member and not `now`, since an OnDisable above may have switched the node on
    // again.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->UpdateActiveInHierarchy(activeInHierarchy);
}

// Rebuilds the mask from nothing, because several components can set the same bit and removing one
// must not clear it for the others.
void Node::RefreshLayoutRoles() {
    layoutRoles = LayoutNone;
    for (auto& c : components) {
        if (c->IsDestroyed()) continue;
        layoutRoles |= c->LayoutRoleBits();
    }
}

// On an inactive node Awake and OnEnable wait until UpdateActiveInHierarchy switches the node on.
void Node::AttachComponent(Component* c) {
    c->attachedNode = this;
    layoutRoles |= c->LayoutRoleBits();
    Scene::Current().Register(c);
    if (activeInHierarchy) {
        c->awoken = true;
        c->Awake();
        if (activeInHierarchy && c->enabled && !c->destroyed && !c->enabledCalled) {
            c->enabledCalled = true;
            c->OnEnable();
        }
    }
}

void Node::Destroy() {
    if (destroyRequested) return;
    // Marks the whole subtree at once, so Find and FindDeep skip it before the queued destruction
    // happens.
    MarkDestroyed();
    Scene::Current().QueueDestroy(this);
}

void Node::MarkDestroyed() {
    destroyRequested = true;
    for (auto& ch : children) ch->MarkDestroyed();
}

Vector2 Node::Size() const { return parent ? SizeIn(parent->Size()) : sizeDelta; }

// In a parent 400 wide, anchors 0 to 1 with a sizeDelta of -20 give 380. When both anchors are
// equal the parent's share is zero and sizeDelta is the size itself.
Vector2 Node::SizeIn(Vector2 parentSize) const {
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

// For a parent 400 wide with pivot 0.5, both anchors at 0 and an anchoredPosition of 30 give 400 *
// (0 - 0.5) + 30 = -170.
Vector2 Node::LocalPositionIn(Vector2 parentSize, Vector2 parentPivot) const {
    // From the parent's pivot to its bottom left, then to the anchor point under this pivot.
    return {parentSize.x * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x - parentPivot.x) + anchoredPosition.x,
            parentSize.y * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y - parentPivot.y) + anchoredPosition.y};
}

// Solves SizeIn for sizeDelta: 380 in a parent 400 wide with anchors 0 to 1 stores -20. A root has
// no parent size, so it stores the size as given.
void Node::SetSize(Vector2 size) {
    Vector2 ps = parent ? parent->Size() : Vector2{};
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * ps.x, size.y - (anchorMax.y - anchorMin.y) * ps.y};
}

void Node::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 s = Size();
    if (axis == 0)
        s.x = size;
    else
        s.y = size;
    SetSize(s);
}

Rect Node::LocalRect() const {
    Vector2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector3 Node::LocalPosition() const {
    Vector2 p = parent ? LocalPositionIn(parent->Size(), parent->pivot) : anchoredPosition;
    return {p.x, p.y, localZ};
}

// Moves anchoredPosition by the difference from the current place, which leaves the anchors and
// pivot untouched.
void Node::SetLocalPosition(Vector3 p) {
    Vector3 cur = LocalPosition();
    anchoredPosition += Vector2{p.x - cur.x, p.y - cur.y};
    localZ = p.z;
}

Vector3 Node::LossyScale() const {
    Vector3 s = localScale;
    for (Node* p = parent; p; p = p->parent) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

// Scales about the pivot, then adds the local position, then repeats in the parent. With scale 2
// and position (10, 0), the point (5, 0) becomes (20, 0).
Vector2 Node::TransformPoint(Vector2 local) const {
    Vector2 p = Vector2::Scale(local, localScale.XY());
    Vector3 lp = LocalPosition();
    p += lp.XY();
    return parent ? parent->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root downwards, so the parent's step comes first. An axis with
// zero scale cannot be inverted and yields 0.
Vector2 Node::InverseTransformPoint(Vector2 world) const {
    Vector2 p = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 lp = LocalPosition();
    p -= lp.XY();
    return {localScale.x != 0 ? p.x / localScale.x : 0, localScale.y != 0 ? p.y / localScale.y : 0};
}

// z is this node's own localZ and does not add up along the parents; SetPosition writes it back
// the same way.
Vector3 Node::Position() const {
    Vector2 w = parent ? parent->TransformPoint(LocalPosition().XY()) : LocalPosition().XY();
    return {w.x, w.y, localZ};
}

void Node::SetPosition(Vector3 p) {
    Vector2 local = parent ? parent->InverseTransformPoint(p.XY()) : p.XY();
    SetLocalPosition({local.x, local.y, p.z});
}

Rect Node::WorldRect() const {
    Rect r = LocalRect();
    Vector2 a = TransformPoint(r.Min());
    Vector2 b = TransformPoint(r.Max());
    // A negative scale swaps the corners, so the minimum and the absolute size are taken again
    // here.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void Node::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

// ---------------------------------------------------------------- Component

Component::~Component() { *alive = false; }

// On an inactive node only the flag changes; OnEnable then comes from UpdateActiveInHierarchy when
// the node is switched on.
void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!attachedNode || !attachedNode->ActiveInHierarchy() || destroyed) return;
    if (value && !enabledCalled) {
        if (!awoken) {
            awoken = true;
            Awake();
        }
        enabledCalled = true;
        OnEnable();
    } else if (!value && enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && attachedNode && attachedNode->ActiveInHierarchy() && awoken;
}

void Component::Destroy() {
    if (destroyed) return;
    Scene::Current().QueueDestroy(this);
}

}  // namespace Engine

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class Component;
class Scene;

// A weak reference that knows whether its target was destroyed. Nodes and components hand them
// out so tweens, tasks and callbacks can outlive what they point at without dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target, std::weak_ptr<bool> token) : ptr(target), alive(std::move(token)) {}
    T* Get() const { return Valid() ? ptr : nullptr; }
    bool Valid() const { return ptr && !alive.expired() && *alive.lock(); }
    explicit operator bool() const { return Valid(); }
    T* operator->() const { return Get(); }

private:
    T* ptr = nullptr;
    std::weak_ptr<bool> alive;
};

// A scene node: every node is a UI rectangle (anchors, pivot, anchored position, size) with a
// local scale, an active flag, ordered children and components. Children and components are
// owned by the node. Destroy() takes effect at the end of the frame.
class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity and hierarchy
    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    Node* Parent() const { return parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node* GetChild(int index) const { return children.at(static_cast<std::size_t>(index)).get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Creates a child node (appended as the last sibling).
    Node* CreateChild(std::string childName);
    // Creates a child rectangle: its anchors (y up: {0, 0} is the parent's bottom left), its
    // position from them and its size, in one call.
    Node* CreateChild(std::string childName, Vector2 childAnchorMin, Vector2 childAnchorMax, Vector2 position, Vector2 size);
    // Moves this node under another parent (nullptr = a root of the scene). With
    // worldPositionStays the node keeps its place on screen.
    void SetParent(Node* newParent, bool worldPositionStays = false);
    // Finds a descendant by a path of names ("Board/Cell 12"); "" is this node.
    Node* Find(std::string_view path) const;
    // Finds the first descendant (depth first) with the given name.
    Node* FindDeep(std::string_view childName) const;
    std::string Path() const;
    bool IsChildOf(const Node* other) const;

    // --- activity
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    // Marks the node for destruction at the end of the frame; it is deactivated at once.
    void Destroy();
    bool IsDestroyed() const { return destroyRequested; }
    Ref<Node> GetRef() { return Ref<Node>(this, alive); }
    std::weak_ptr<bool> AliveToken() const { return alive; }

    // --- components
    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // --- rect transform (UI coordinates; y grows upwards like the toolkit the game was made for)
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector3 localScale{1, 1, 1};
    float localZ = 0;

    // Size of the rectangle: the anchors' share of the parent plus sizeDelta.
    Vector2 Size() const;
    // The same maths given the parent's size (and pivot), for walks that carry them down the tree.
    Vector2 SizeIn(Vector2 parentSize) const;
    Vector2 LocalPositionIn(Vector2 parentSize, Vector2 parentPivot) const;
    // Sets the size along both axes, keeping anchors (changes sizeDelta).
    void SetSize(Vector2 size);
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The rectangle in local space (relative to the pivot).
    Rect LocalRect() const;
    // Pivot position in the parent's local space.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);
    // Pivot position in world (screen) space.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Vector3 LossyScale() const;
    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;
    // The rectangle in world space.
    Rect WorldRect() const;
    // Stretches to fill the parent.
    void StretchToParent();

    // Which layout components the node carries (kept up to date on attach and destroy), so the
    // per-frame layout pass skips plain nodes without looking at their components.
    enum LayoutRole : std::uint8_t { LayoutNone = 0, LayoutFitter = 1, LayoutGroupRole = 2, LayoutElementRole = 4 };
    std::uint8_t layoutRoles = LayoutNone;
    void RefreshLayoutRoles();

private:
    friend class Scene;
    friend class Component;
    void UpdateActiveInHierarchy(bool parentActive);
    void AttachComponent(Component* c);
    void MarkDestroyed();

    std::string name;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false;  // roots become active when added to the scene
    bool destroyRequested = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Engine

#include "engine/Component.h"

namespace Engine {

template <class T, class... A>
T* Node::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    components.push_back(std::move(owned));
    AttachComponent(raw);
    return raw;
}

template <class T>
T* Node::GetComponent() const {
    for (auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent)
        if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](auto&& self, const Node* n) -> void {
        if (!includeInactive && !n->activeInHierarchy) return;
        for (auto* t : n->GetComponents<T>()) out.push_back(t);
        for (auto& ch : n->children) self(self, ch.get());
    };
    visit(visit, this);
    return out;
}

}  // namespace Engine

#pragma once
#include <cstdint>
#include <memory>

namespace Engine {

class Node;
class Task;
class TaskHandle;
template <class T>
class Ref;

// Base of every behaviour attached to a node. The hooks follow the usual game-engine lifecycle:
// Awake once when the node is first active, OnEnable/OnDisable on every change of being active and
// enabled, Start before the first Update, Update and LateUpdate every frame, OnDestroy when the
// node or component is destroyed (only if Awake ran).
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* GetNode() const { return attachedNode; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, awake and on a node active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed; }
    // Destroys this component alone at the end of the frame.
    void Destroy();

    // Runs a task hosted by this component: it stops when the component is destroyed or its node
    // becomes inactive.
    TaskHandle StartTask(Task task);
    void StopAllTasks();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The layout part this component plays (Node::LayoutRole bits; none for most), so the node
    // knows its layout components without knowing their types.
    virtual std::uint8_t LayoutRoleBits() const { return 0; }

    std::weak_ptr<bool> AliveToken() const { return alive; }

private:
    friend class Node;
    friend class Scene;
    Node* attachedNode = nullptr;  // set when attached
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool destroyed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::shared_ptr<int> taskScope;  // tasks hosted by this component watch this token
};

}  // namespace Engine

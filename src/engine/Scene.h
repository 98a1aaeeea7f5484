#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace Engine {

class TaskScheduler;
class TweenManager;
class EventSystem;

// The scene: root nodes, the component registry and the frame loop. There is one current scene;
// tests make a fresh one with Scene::Reset().
class Scene {
public:
    static Scene& Current();
    // Destroys everything (with OnDestroy hooks) and starts an empty scene with fresh time,
    // input, tasks and tweens.
    static void Reset();
    ~Scene();

    // Numbers the scenes of this process, so state kept outside a scene can tell a fresh one.
    std::uint64_t Serial() const { return serial; }

    Node* CreateRoot(std::string name);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots; }
    // Finds a node by path from the roots: "Canvas/Board/Cell 3".
    Node* Find(std::string_view path) const;
    // Finds the first node with the given name anywhere (depth first over the roots in order).
    Node* FindDeep(std::string_view name) const;
    template <class T>
    T* FindComponent(bool includeInactive = true) const {
        for (auto& r : roots)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // One frame: input, Start/Update, tasks, tweens, LateUpdate, layout, then the destroy queue.
    void Step(float deltaTime, float realDeltaTime);
    void Step(float deltaTime) { Step(deltaTime, deltaTime); }
    // Engine services polled every frame of every scene, kept across Reset (the HTTP client
    // registers itself), so the frame itself knows no service. At the start of the frame, or
    // again right after the tasks ran, so that what a task sent goes out in the same frame.
    enum class ServicePhase { FrameStart, AfterTasks };
    static void AddFrameService(void (*service)(), ServicePhase phase = ServicePhase::FrameStart);
    // Hooks run at fixed points of the frame (platform layers use them).
    std::vector<std::function<void()>> beforeUpdate;
    std::vector<std::function<void()>> afterLateUpdate;

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    // Runs the end-of-frame destruction now (also done at the end of every Step).
    void FlushDestroyed();
    // Runs Start for components that have not started (Step does it before Update).
    void RunPendingStarts();

    TaskScheduler& Tasks() { return *tasks; }
    TweenManager& Tweens() { return *tweens; }
    EventSystem& Events() { return *events; }

    // Walks the active tree in drawing order (parents before children, siblings in order; roots
    // ordered by their canvas sorting order).
    void VisitInDrawOrder(const std::function<bool(Node*)>& visit) const;
    std::vector<Node*> RootsInDrawOrder() const;

private:
    Scene();
    friend class Node;
    friend class Component;
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueDestroy(Node* n);
    void QueueDestroy(Component* c);
    std::unique_ptr<Node> Detach(Node* n);
    void AdoptRoot(std::unique_ptr<Node> n, int index = -1);
    void DestroyNow(Node* n);
    void RunDestroyHooks(Component* c);

    std::vector<std::unique_ptr<Node>> roots;
    std::vector<Component*> registry;
    std::vector<Ref<Node>> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::unique_ptr<TaskScheduler> tasks;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<EventSystem> events;
    bool inTeardown = false;
    std::uint64_t serial = NextSerial();
    static std::uint64_t NextSerial() {
        static std::uint64_t count = 0;
        return ++count;
    }
    static std::unique_ptr<Scene>& Slot();
};

}  // namespace Engine

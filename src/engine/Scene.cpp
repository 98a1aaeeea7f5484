/*
 * Owns the node tree and drives it frame by frame through one current scene, created on first use.
 * Nodes are owned from the roots downward, while the registry holds plain pointers to components
 * so that Step can call them without walking the tree. Removal has two stages: QueueDestroy
 * records the request, and FlushDestroyed, near the end of Step, runs the hooks and frees the
 * memory. Hooks may add or remove objects during a pass, so registry loops go by index and a
 * removed component leaves a null slot.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"

namespace Engine {

std::unique_ptr<Scene>& Scene::Slot() {
    static std::unique_ptr<Scene> s;
    return s;
}

Scene& Scene::Current() {
    auto& s = Slot();
    if (!s) s.reset(new Scene());
    return *s;
}

Scene::Scene()
    : tasks(std::make_unique<TaskScheduler>()),
      tweens(std::make_unique<TweenManager>()),
      events(std::make_unique<EventSystem>()) {}

Scene::~Scene() {
    inTeardown = true;
    tasks->StopAll();
    tweens->KillAll();
    // All roots are marked before the first hook runs, and none is freed until the last has run,
    // so a hook can still reach objects in another tree.
    for (auto& r : roots) r->MarkDestroyed();
    auto all = std::move(roots);
    for (auto& r : all) DestroyNow(r.get());
    all.clear();
}

void Scene::Reset() {
    auto& s = Slot();
    // The slot is already empty while the old scene is torn down; a hook that calls Current() then
    // gets a temporary scene, which the last line replaces.
    s.reset();
    Time::Reset();
    Input::Reset();
    s.reset(new Scene());
}

Node* Scene::CreateRoot(std::string name) {
    auto n = std::make_unique<Node>(std::move(name));
    Node* raw = n.get();
    roots.push_back(std::move(n));
    raw->UpdateActiveInHierarchy(true);
    return raw;
}

// For "A/B/C", first is "A" and "B/C" goes to the root's own Find. Root names may repeat: when one
// "A" lacks the rest of the path, the next is tried.
Node* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots) {
        if (r->Name() != first || r->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

Node* Scene::FindDeep(std::string_view name) const {
    for (auto& r : roots) {
        if (r->IsDestroyed()) continue;
        if (r->Name() == name) return r.get();
        if (Node* n = r->FindDeep(name)) return n;
    }
    return nullptr;
}

void Scene::Register(Component* c) { registry.push_back(c); }

void Scene::Unregister(Component* c) {
    auto it = std::find(registry.begin(), registry.end(), c);
    // Erasing here would shift later components and make a running loop skip one; FlushDestroyed
    // removes the null slots.
    if (it != registry.end()) *it = nullptr;
}

void Scene::QueueDestroy(Node* n) { destroyQueue.push_back(n->GetRef()); }
void Scene::QueueDestroy(Component* c) { componentDestroyQueue.push_back(c); }

// Hands ownership to the caller, so dropping the result frees the node. The node's parent pointer
// is left unchanged.
std::unique_ptr<Node> Scene::Detach(Node* n) {
    auto& list = n->parent ? n->parent->children : roots;
    auto it = std::find_if(list.begin(), list.end(), [n](auto& p) { return p.get() == n; });
    if (it == list.end()) return nullptr;
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Scene::AdoptRoot(std::unique_ptr<Node> n, int index) {
    // An index outside the list, such as -1, means append.
    if (index < 0 || index > static_cast<int>(roots.size()))
        roots.push_back(std::move(n));
    else
        roots.insert(roots.begin() + index, std::move(n));
}

// Runs hooks and clears the alive flags but frees nothing; the caller still owns the node.
void Scene::DestroyNow(Node* n) {
    // Children first, like the engine the game was designed on; hooks see a still-whole tree.
    // By index: a hook may add children or components to the dying node.
    for (std::size_t i = 0; i < n->children.size(); ++i) DestroyNow(n->children[i].get());
    for (std::size_t i = 0; i < n->components.size(); ++i) RunDestroyHooks(n->components[i].get());
    *n->alive = false;
}

void Scene::RunDestroyHooks(Component* c) {
    if (c->destroyed) return;
    if (c->enabledCalled) {
        // Cleared before the call so that a nested pass cannot send OnDisable twice. OnDestroy
        // likewise goes only to components that were awoken.
        c->enabledCalled = false;
        c->OnDisable();
    }
    c->destroyed = true;
    c->StopAllTasks();
    if (c->awoken) c->OnDestroy();
    *c->alive = false;
    Unregister(c);
}

void Scene::FlushDestroyed() {
    // Hooks may queue more removals, so this repeats until both queues are empty. Each batch is
    // moved out first because a hook may append to the queue being read.
    while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
        auto comps = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (Component* c : comps) {
            // The queue holds plain pointers, so c is looked up in the registry before it is
            // dereferenced. This also skips a component queued twice, whose slot the first removal
            // set to null.
            if (std::find(registry.begin(), registry.end(), c) == registry.end()) continue;  // already gone
            if (c->destroyed) continue;
            RunDestroyHooks(c);
            Node* owner = c->attachedNode;
            auto& list = owner->components;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
            owner->RefreshLayoutRoles();
        }
        auto nodes = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : nodes) {
            Node* n = ref.Get();
            if (!n) continue;
            DestroyNow(n);
            auto owned = Detach(n);
            owned.reset();
        }
    }
    registry.erase(std::remove(registry.begin(), registry.end(), nullptr), registry.end());
}

void Scene::RunPendingStarts() {
    // The size is read anew each round, so components registered by a Start are started in the
    // same pass. Inactive ones stay pending for a later frame.
    for (std::size_t i = 0; i < registry.size(); ++i) {
        Component* c = registry[i];
        if (c && !c->started && c->IsActiveAndEnabled()) {
            c->started = true;
            c->Start();
        }
    }
}

namespace {
// These lists belong to no scene and survive Reset; registering a service again would run it twice
// per frame.
std::vector<void (*)()>& FrameServices(Scene::ServicePhase phase) {
    static std::vector<void (*)()> atStart, afterTasks;
    return phase == Scene::ServicePhase::FrameStart ? atStart : afterTasks;
}
}  // namespace

void Scene::AddFrameService(void (*service)(), ServicePhase phase) { FrameServices(phase).push_back(service); }

void Scene::Step(float deltaTime, float realDeltaTime) {
    // With a timeScale of 0.5, a deltaTime of 0.02 becomes 0.01; at 0 scaled time stands still
    // while the real clock below goes on.
    Time::deltaTime = deltaTime * Time::timeScale;
    Time::unscaledDeltaTime = realDeltaTime;
    Time::time += Time::deltaTime;
    Time::realtimeSinceStartup += realDeltaTime;
    ++Time::frameCount;

    for (auto& f : beforeUpdate) f();
    for (auto* service : FrameServices(ServicePhase::FrameStart)) service();
    events->Process();

    RunPendingStarts();
    // Components added during this pass lie beyond n and have not started, so their first Update
    // comes next frame at the earliest.
    std::size_t n = registry.size();
    for (std::size_t i = 0; i < n && i < registry.size(); ++i) {
        Component* c = registry[i];
        if (c && c->started && c->IsActiveAndEnabled()) c->Update();
    }
    tasks->Tick();
    for (auto* service : FrameServices(ServicePhase::AfterTasks)) service();
    tweens->Update(Time::deltaTime, Time::unscaledDeltaTime);
    n = registry.size();
    for (std::size_t i = 0; i < n && i < registry.size(); ++i) {
        Component* c = registry[i];
        if (c && c->started && c->IsActiveAndEnabled()) c->LateUpdate();
    }
    // Layout follows the last component moves, so the callbacks below see rebuilt positions.
    // Destruction comes after them, which keeps objects queued this frame in existence until then.
    Layout::RebuildAll();
    for (auto& f : afterLateUpdate) f();
    FlushDestroyed();
    Input::EndFrame();
}

void Scene::BroadcastApplicationPause(bool paused) {
    std::size_t n = registry.size();
    for (std::size_t i = 0; i < n && i < registry.size(); ++i) {
        Component* c = registry[i];
        // Unlike Update, this does not require that Start has run.
        if (c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

void Scene::BroadcastApplicationQuit() {
    std::size_t n = registry.size();
    for (std::size_t i = 0; i < n && i < registry.size(); ++i) {
        Component* c = registry[i];
        if (c && c->IsActiveAndEnabled()) c->OnApplicationQuit();
    }
}

std::vector<Node*> Scene::RootsInDrawOrder() const {
    std::vector<Node*> out;
    for (auto& r : roots) out.push_back(r.get());
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) {
        auto* ca = a->GetComponent<Canvas>();
        auto* cb = b->GetComponent<Canvas>();
        // A root without a Canvas counts as 0, and ties keep root order: 5, none, -1 becomes -1,
        // none, 5.
        return (ca ? ca->sortingOrder : 0) < (cb ? cb->sortingOrder : 0);
    });
    return out;
}

void Scene::VisitInDrawOrder(const std::function<bool(Node*)>& visit) const {
    auto walk = [&](auto&& self, Node* n) -> void {
        if (!n->ActiveInHierarchy()) return;
        // Returning false skips only this node's children; its siblings are still visited.
        if (!visit(n)) return;
        for (std::size_t i = 0; i < n->Children().size(); ++i) self(self, n->Children()[i].get());
    };
    for (Node* r : RootsInDrawOrder()) walk(walk, r);
}

}  // namespace Engine

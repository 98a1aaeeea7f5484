#pragma once
#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/Resources.h"
#include "foundation/TypeName.h"

namespace Quillhaven {

// ---------------------------------------------------------------- factories

template <class T>
class IObjectFactory {
public:
    virtual ~IObjectFactory() = default;
    virtual T Create() = 0;
};

namespace PoolDetail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
}  // namespace PoolDetail

// A fresh T; for a pool of shared objects (T = std::shared_ptr<U>) a fresh U.
template <class T>
class DefaultObjectFactory : public IObjectFactory<T> {
public:
    T Create() override {
        if constexpr (PoolDetail::IsSharedPtr<T>::value)
            return std::make_shared<typename T::element_type>();
        else
            return T();
    }
};

template <class T>
class CustomObjectFactory : public IObjectFactory<T> {
public:
    explicit CustomObjectFactory(std::function<T()> method) : factoryMethod(std::move(method)) {}
    T Create() override {
        if (!factoryMethod) throw std::logic_error("CustomObjectFactory has no factory method");
        return factoryMethod();
    }

private:
    std::function<T()> factoryMethod;
};

// A template to copy: the engine has no node cloning, so a template is a builder that makes a
// fresh copy under a parent, either given directly or registered in Resources under a path.
class NodeTemplate {
public:
    NodeTemplate() = default;
    NodeTemplate(Engine::Resources::Builder b) : builder(std::move(b)) {}
    NodeTemplate(std::string resourcePath) : path(std::move(resourcePath)) {}
    NodeTemplate(const char* resourcePath) : path(resourcePath) {}

    // The copy's root; throws when the template is empty or builds nothing.
    Engine::Node* Instantiate(Engine::Node* parent) const {
        Engine::Node* made = builder ? builder(parent) : (path.empty() ? nullptr : Engine::Resources::Instantiate(path, parent));
        if (!made) throw std::runtime_error(path.empty() ? "The template built nothing" : "No template at \"" + path + "\"");
        return made;
    }
    explicit operator bool() const { return builder || !path.empty(); }

private:
    Engine::Resources::Builder builder;
    std::string path;
};

// A copy of the template placed as a child of parent. T is Engine::Node* or a component
// pointer; for a component the copy's root must carry one.
template <class T>
class InstantiateObjectFactory : public IObjectFactory<T> {
    static_assert(std::is_pointer_v<T>, "scene items are handed out as pointers");

public:
    InstantiateObjectFactory(NodeTemplate origin, Engine::Node* parentNode)
        : originObject(std::move(origin)), parent(parentNode) {}
    T Create() override {
        Engine::Node* made = originObject.Instantiate(parent);
        if constexpr (std::is_same_v<T, Engine::Node*>) {
            return made;
        } else {
            using C = std::remove_pointer_t<T>;
            C* component = made->GetComponent<C>();
            if (!component) {
                made->Destroy();
                throw std::runtime_error("The template \"" + made->Name() + "\" has no " + ShortTypeName<C>() + " on its root");
            }
            return component;
        }
    }
    const NodeTemplate& OriginObject() const { return originObject; }
    Engine::Node* Parent() const { return parent; }

private:
    NodeTemplate originObject;
    Engine::Node* parent;
};

// ---------------------------------------------------------------- pool data

struct PoolData {
    explicit PoolData(int count = 0) : initCount(count) {}
    int initCount;
};

struct ObjPoolData : PoolData {
    explicit ObjPoolData(Engine::Node* parent = nullptr, int count = 0) : PoolData(count), itemParent(parent) {}
    Engine::Node* itemParent;
};

// ---------------------------------------------------------------- pools

template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual void Push(T item) = 0;
    virtual T Pop() = 0;
    virtual void ReturnAllObjectsToPool() = 0;
    virtual void DisposeAll() = 0;
};

// Idle items on a stack (last pushed is popped first), items handed out in a list, oldest first.
// It never refuses: when nothing is idle the factory makes a new item.
template <class T>
class ObjectPool : public IObjectPool<T> {
public:
    ObjectPool(std::shared_ptr<IObjectFactory<T>> objectFactory, PoolData data)
        : factory(std::move(objectFactory)), poolData(data) {
        if (!factory) throw std::invalid_argument("An object pool needs a factory");
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T Pop() override {
        T item = [&] {
            if (waitingItems.empty()) return factory->Create();
            T top = std::move(waitingItems.back());
            waitingItems.pop_back();
            return top;
        }();
        usingItems.push_back(item);
        return item;
    }

    // Takes no account of where the item came from or whether it already waits.
    void Push(T item) override {
        auto it = std::find(usingItems.begin(), usingItems.end(), item);
        if (it != usingItems.end()) usingItems.erase(it);
        waitingItems.push_back(std::move(item));
    }

    // Newest first, so the oldest item ends on top and is popped next.
    void ReturnAllObjectsToPool() override {
        while (!usingItems.empty()) this->Push(usingItems.back());
    }

    void DisposeAll() override {}
    virtual void Dispose() { this->DisposeAll(); }

    std::size_t WaitingCount() const { return waitingItems.size(); }
    std::size_t UsingCount() const { return usingItems.size(); }
    const std::vector<T>& WaitingItems() const { return waitingItems; }
    const std::list<T>& UsingItems() const { return usingItems; }

protected:
    std::shared_ptr<IObjectFactory<T>> factory;
    PoolData poolData;
    std::vector<T> waitingItems;  // top = back
    std::list<T> usingItems;
};

// A pool of scene items (nodes or components on them): idle items are inactive and parked
// under itemParent; popped ones are active.
template <class T>
class SceneObjPool : public ObjectPool<T> {
    static_assert(std::is_pointer_v<T>, "scene items are handed out as pointers");

public:
    SceneObjPool(std::shared_ptr<IObjectFactory<T>> objectFactory, const ObjPoolData& data)
        : ObjectPool<T>(std::move(objectFactory), data), itemParent(data.itemParent) {
        for (int i = 0; i < data.initCount; ++i) Push(Made(this->factory->Create()));
    }

    T Pop() override {
        DropDestroyed();
        // Made here rather than in the base, so a failing factory leaves both lists untouched.
        if (this->waitingItems.empty()) this->waitingItems.push_back(Made(this->factory->Create()));
        T item = ObjectPool<T>::Pop();
        NodeOf(item)->SetActive(true);
        return item;
    }

    void Push(T item) override {
        DropDestroyed();
        Track(item);
        ObjectPool<T>::Push(item);
        Engine::Node* n = NodeOf(item);
        n->SetActive(false);
        n->SetParent(itemParent, false);
    }

    void ReturnAllObjectsToPool() override {
        DropDestroyed();
        ObjectPool<T>::ReturnAllObjectsToPool();
    }

    // Destroys every item, idle ones first; the pool stays usable.
    void DisposeAll() override {
        DropDestroyed();
        while (!this->waitingItems.empty()) {
            NodeOf(this->waitingItems.back())->Destroy();
            this->waitingItems.pop_back();
        }
        while (!this->usingItems.empty()) {
            NodeOf(this->usingItems.back())->Destroy();
            this->usingItems.pop_back();
        }
        alive.clear();
    }

    // The popped item's component of type U (nullptr when it has none).
    template <class U>
    U* Pop() {
        return NodeOf(Pop())->template GetComponent<U>();
    }

    Engine::Node* ItemParent() const { return itemParent; }

private:
    static Engine::Node* NodeOf(Engine::Node* n) { return n; }
    static Engine::Node* NodeOf(Engine::Component* c) { return c->GetNode(); }
    static std::weak_ptr<bool> TokenOf(Engine::Node* n) { return n->AliveToken(); }
    static std::weak_ptr<bool> TokenOf(Engine::Component* c) { return c->AliveToken(); }

    T Made(T item) {
        if (!item) throw std::runtime_error("The pool's factory made nothing");
        Track(item);
        return item;
    }
    void Track(T item) { alive[item] = TokenOf(item); }

    // Items destroyed with their parent (a screen torn down, a new scene) would dangle: forget them.
    void DropDestroyed() {
        auto dead = [this](T item) {
            auto it = alive.find(item);
            if (it == alive.end() || it->second.expired() || !*it->second.lock()) {
                if (it != alive.end()) alive.erase(it);
                return true;
            }
            return false;
        };
        this->waitingItems.erase(std::remove_if(this->waitingItems.begin(), this->waitingItems.end(), dead),
                                 this->waitingItems.end());
        this->usingItems.remove_if(dead);
    }

    Engine::Node* itemParent;
    std::map<T, std::weak_ptr<bool>> alive;
};

template <class T>
class MonoObjPool : public SceneObjPool<T*> {
    static_assert(std::is_base_of_v<Engine::Component, T>, "a MonoObjPool holds components");

public:
    using SceneObjPool<T*>::SceneObjPool;
};

class GameObjPool : public SceneObjPool<Engine::Node*> {
public:
    using SceneObjPool<Engine::Node*>::SceneObjPool;
};

}  // namespace Quillhaven

#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "foundation/TypeName.h"

namespace Quillhaven {

// A single instance that lives on a scene node: the one placed in the scene, found on first
// access, or a new node made for it when there is none.
//
//   class SoundMgr : public MonoSingleton<SoundMgr> { ... };
//
// The engine runs Awake inside AddComponent, so a manager that wants LazyInit or Persistent other
// than the defaults sets them in its constructor (or is added to an inactive node, configured,
// then activated). Subclasses overriding Awake, OnDestroy or OnApplicationQuit call these first.
// Everything here is per T and starts over when a new scene starts (each test has its own).
template <class T>
class MonoSingleton : public Engine::Component {
public:
    // The instance, established on first access; none once it is gone (see AppIsQuitting).
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(syncobj);
        SyncWithScene();
        if (!instance || !instanceRef.Valid()) {
            instance = nullptr;
            Establish();
        }
        return instance;
    }
    static bool Instantiated() {
        SyncWithScene();
        return instantiated;
    }
    static bool AppIsQuitting() {
        SyncWithScene();
        return appIsQuitting;
    }

    // The node survives scene changes and its destruction does not allow a new instance.
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    bool Persistent = true;
    // False: the instance is established as soon as the object is created.
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    bool LazyInit = true;

    // Set-up once the instance is established.
    virtual void Init() {}

    void OnApplicationQuit() override {
        SyncWithScene();
        appIsQuitting = true;
    }

    void OnDestroy() override {
        // No scene lookup here: this also runs while a scene is being torn down.
        if (instance == Self()) {
            instance = nullptr;
            instanceRef = {};
        }
        if (!appIsQuitting && !Persistent) instantiated = false;
    }

    void Awake() override {
        std::lock_guard<std::recursive_mutex> lock(syncobj);
        SyncWithScene();
        if (instantiated && instance && instanceRef.Valid() && instance != Self()) {
            Engine::Log::Warning(DuplicateWarning());
            // On the kept instance's own node only this component goes, or the instance would too.
            if (instance->GetNode() == GetNode())
                Destroy();
            else
                GetNode()->Destroy();
            return;
        }
        if (!LazyInit) Establish();
        // Persistent needs no marking: the engine keeps one scene for the whole run.
    }

protected:
    MonoSingleton() = default;

private:
    T* Self() { return static_cast<T*>(this); }

    static std::string DuplicateWarning() {
        return "There is more than one instance of Singleton of type \"" + FullTypeName<T>() +
               "\". Keeping the first one. Destroying the others.";
    }

    static void SetInstance(T* t) {
        instance = t;
        instanceRef = Engine::Ref<T>(t, t->AliveToken());
    }

    static void Establish() {
        if (instantiated) return;
        std::vector<T*> found;
        for (auto& root : Engine::Scene::Current().Roots()) {
            if (root->IsDestroyed()) continue;
            for (T* t : root->template GetComponentsInChildren<T>(false)) found.push_back(t);
        }
        if (!found.empty()) {
            if (found.size() > 1) {
                Engine::Log::Warning(DuplicateWarning());
                for (std::size_t i = 1; i < found.size(); ++i) {
                    if (found[i]->GetNode() == found[0]->GetNode())
                        found[i]->Destroy();
                    else
                        found[i]->GetNode()->Destroy();
                }
            }
            SetInstance(found[0]);
        } else {
            T* created = Engine::Scene::Current().CreateRoot(FullTypeName<T>())->template AddComponent<T>();
            // A T with LazyInit off established itself inside AddComponent.
            if (instantiated) return;
            SetInstance(created);
        }
        instance->Init();
        instantiated = true;
    }

    // Scenes are the unit of a run: a new scene forgets the instance and both flags.
    static void SyncWithScene() {
        std::uint64_t current = Engine::Scene::Current().Serial();
        if (sceneSerial == current) return;
        sceneSerial = current;
        instance = nullptr;
        instanceRef = {};
        instantiated = false;
        appIsQuitting = false;
    }

    static inline T* instance = nullptr;
    static inline Engine::Ref<T> instanceRef;
    static inline std::recursive_mutex syncobj;
    static inline bool instantiated = false;
    static inline bool appIsQuitting = false;
    static inline std::uint64_t sceneSerial = 0;
};

}  // namespace Quillhaven

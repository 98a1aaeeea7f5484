#pragma once
#include <string>
#include <type_traits>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "foundation/ObjectPool.h"
#include "foundation/TypeName.h"

namespace Quillhaven {

struct ResourceLoader {
    // The template registered under path; empty (false) when there is none.
    static NodeTemplate LoadOrigin(const std::string& path) {
        if (!Engine::Resources::HasTemplate(path)) return {};
        return NodeTemplate(path);
    }

    // Builds the template under parent and returns the root's T (T = Engine::Node: the root).
    // A missing template or a root without a T is logged and gives nullptr.
    template <class T>
    static T* LoadAndInstaniate(const std::string& path, Engine::Node* parent) {
        // Asked first so a missing template is logged once, here, not also by the engine.
        Engine::Node* made = Engine::Resources::HasTemplate(path) ? Engine::Resources::Instantiate(path, parent) : nullptr;
        if (!made) {
            Engine::Log::Warning("No template at \"" + path + "\"");
            return nullptr;
        }
        if constexpr (std::is_same_v<T, Engine::Node>) {
            return made;
        } else {
            T* root = made->GetComponent<T>();
            if (!root) {
                Engine::Log::Warning("The template \"" + path + "\" has no " + ShortTypeName<T>() + " on its root");
                made->Destroy();
            }
            return root;
        }
    }
};

}  // namespace Quillhaven

#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/Sprite.h"

namespace Engine {

class Node;
struct AudioClip;

// Templates ("Prefabs/Play Screen") are builder functions registered by the scene code; loading
// one builds a fresh copy under a parent. Pictures and sound clips are looked up by name.
class Resources {
public:
    using Builder = std::function<Node*(Node* parent)>;
    static void RegisterTemplate(const std::string& path, Builder builder);
    static bool HasTemplate(const std::string& path);
    // Builds the template under parent (nullptr = a scene root); nullptr when unknown.
    static Node* Instantiate(const std::string& path, Node* parent);

    static void RegisterSprite(const std::string& name, SpritePtr sprite);
    static SpritePtr LoadSprite(const std::string& name);
    static void RegisterClip(const std::string& name, std::shared_ptr<const AudioClip> clip);
    static std::shared_ptr<const AudioClip> LoadClip(const std::string& name);

    // The folder that holds the shipped content (maps, sheets, fonts).
    static std::string ContentPath();
    static void SetContentPath(std::string path);
    static void Clear();
};

}  // namespace Engine

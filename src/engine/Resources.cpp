/*
 * Keeps process-wide tables that map names to template builders, sprites and sound clips, plus the
 * content folder path. Registering under a name already in use replaces the earlier entry, and
 * looking up an unknown name gives null instead of failing.
 */
#include "engine/Resources.h"

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace Engine {
namespace {
struct Store {
    std::map<std::string, Resources::Builder> templates;
    std::map<std::string, SpritePtr> sprites;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::string contentPath = "content";
};
Store& S() {
    static Store s;
    return s;
}
}  // namespace

void Resources::RegisterTemplate(const std::string& path, Builder b) { S().templates[path] = std::move(b); }
bool Resources::HasTemplate(const std::string& path) { return S().templates.count(path) > 0; }

Node* Resources::Instantiate(const std::string& path, Node* parent) {
    auto it = S().templates.find(path);
    if (it == S().templates.end()) {
        Log::Warning("No template at resource path \"" + path + "\"");
        return nullptr;
    }
    // The builder runs from inside the map, so it may instantiate or register other paths, but
    // must not replace its own or call Clear while it runs.
    return it->second(parent);
}

void Resources::RegisterSprite(const std::string& name, SpritePtr sprite) { S().sprites[name] = std::move(sprite); }
SpritePtr Resources::LoadSprite(const std::string& name) {
    auto it = S().sprites.find(name);
    return it == S().sprites.end() ? nullptr : it->second;
}
void Resources::RegisterClip(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    S().clips[name] = std::move(clip);
}
std::shared_ptr<const AudioClip> Resources::LoadClip(const std::string& name) {
    auto it = S().clips.find(name);
    return it == S().clips.end() ? nullptr : it->second;
}
std::string Resources::ContentPath() { return S().contentPath; }
void Resources::SetContentPath(std::string path) { S().contentPath = std::move(path); }
void Resources::Clear() {
    // Assigning a new Store would put the path back to "content", so it is saved first and
    // survives the clearing.
    std::string keep = S().contentPath;
    S() = Store{};
    S().contentPath = keep;
}

}  // namespace Engine

/*
 * Keeps the store link and opens it on the device; StoreUrl falls back to the build's link on its
 * own, so RateApp does not depend on Awake having run, and an empty link opens nothing.
 */
#include "hud/AppInfo.h"

#include "BuildSettings.h"
#include "engine/Log.h"
#include "engine/PhoneToolkit.h"
#include "engine/Scene.h"

namespace Quillhaven::Crossword {

AppInfo* AppInfo::Instance() { return Engine::Scene::Current().FindComponent<AppInfo>(); }

void AppInfo::Awake() {
    if (storeUrl.empty()) storeUrl = BuildSettings::STORE_URL;
}

std::string AppInfo::StoreUrl() const { return storeUrl.empty() ? std::string(BuildSettings::STORE_URL) : storeUrl; }

void AppInfo::RateApp() {
    std::string url = StoreUrl();
    if (url.empty()) return;
    Engine::Log::Info("Opening the store page " + url);
    Engine::Platform::Device().OpenURL(url);
}

}  // namespace Quillhaven::Crossword

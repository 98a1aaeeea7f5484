/*
 * Loads folders of files as named bundles and keeps them in one process-wide store. The reading
 * happens inside LoadAllAssetsAsync itself; just the completion is put off by a frame. Failures
 * aren't reported by the request, which finishes either way, but by GetLoadedAssetBundle.
 * Initialize and a server folder must come before a load.
 */
#include "engine/AssetBundle.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Resources.h"
#include "engine/Task.h"

namespace Engine {

namespace {
struct Store {
    std::string server;
    bool initialized = false;
    std::map<std::string, std::shared_ptr<const AssetBundle>> loaded;
    std::map<std::string, std::string> errors;
};
Store& S() {
    static Store s;
    return s;
}
// A request made on frame 10 is done from frame 11 on, so callers can wait the same way for
// success and failure.
AssetBundleRequest NextFrame() {
    auto op = std::make_shared<AssetBundleOperation>();
    op->readyFrame = TaskCurrentFrame() + 1;
    return op;
}
// Compares the extension exactly, dot and case included, so ".JSON" counts as raw bytes.
bool IsTextExtension(const std::string& ext) {
    static const char* kinds[] = {".json", ".txt", ".csv", ".xml", ".yaml", ".bytes"};
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return ext == k; });
}
}  // namespace

bool AssetBundleOperation::IsDone() const { return TaskCurrentFrame() >= readyFrame; }

void AssetBundleManager::SetDevelopmentAssetBundleServer() { S().server = Resources::ContentPath() + "/bundles"; }
void AssetBundleManager::SetServerFolder(std::string folder) { S().server = std::move(folder); }
const std::string& AssetBundleManager::ServerFolder() { return S().server; }

AssetBundleRequest AssetBundleManager::Initialize() {
    S().initialized = true;
    return NextFrame();
}

AssetBundleRequest AssetBundleManager::LoadAllAssetsAsync(const std::string& bundleName) {
    namespace fs = std::filesystem;
    Store& s = S();
    // Dropping the old result and error first means a failed reload can't hand out the earlier
    // bundle. Callers still holding that bundle keep it alive through their shared pointer.
    s.loaded.erase(bundleName);
    s.errors.erase(bundleName);
    auto fail = [&](std::string why) {
        s.errors[bundleName] = std::move(why);
        return NextFrame();
    };
    if (!s.initialized) return fail("the asset bundle manager is not initialised");
    fs::path dir = fs::path(s.server) / bundleName;
    std::error_code ec;
    // With an empty server the path would shrink to the bare bundle name and be looked up in the
    // working directory, hence the separate test.
    if (s.server.empty() || !fs::is_directory(dir, ec)) return fail("no asset bundle \"" + bundleName + "\" at " + dir.string());
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) return fail("cannot list " + dir.string() + ": " + ec.message());
    // Directory iteration has no defined order; sorting keeps the asset order the same on every
    // run.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    auto bundle = std::make_shared<AssetBundle>();
    bundle->name = bundleName;
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream data;
        // One failed read fails the whole load, and since the bundle is stored after the loop, a
        // partial one is never visible.
        if (!in || !(data << in.rdbuf())) return fail("cannot read " + p.string());
        bundle->assets.push_back({p.filename().string(), std::move(data).str(), IsTextExtension(p.extension().string())});
    }
    s.loaded[bundleName] = std::move(bundle);
    return NextFrame();
}

std::shared_ptr<const AssetBundle> AssetBundleManager::GetLoadedAssetBundle(const std::string& bundleName, std::string& error) {
    Store& s = S();
    if (auto it = s.loaded.find(bundleName); it != s.loaded.end()) {
        error.clear();
        return it->second;
    }
    auto e = s.errors.find(bundleName);
    error = e != s.errors.end() ? e->second : "asset bundle \"" + bundleName + "\" is not loaded";
    return nullptr;
}

// Also forgets the server folder and the initialised state, so both must be set again before the
// next load.
void AssetBundleManager::Reset() { S() = Store{}; }

}  // namespace Engine

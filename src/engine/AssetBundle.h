#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A request that finishes on a later frame (never inside the call that made it).
struct AssetBundleOperation {
    long readyFrame = 0;
    bool IsDone() const;
};
using AssetBundleRequest = std::shared_ptr<const AssetBundleOperation>;

// One asset of a bundle: a file of the bundle's folder. Text assets are the text kinds
// (.json, .txt, .csv, .xml, .yaml, .bytes); other files are kept as raw bytes.
struct BundleAsset {
    std::string name;
    std::string data;
    bool isText = false;
};

struct AssetBundle {
    std::string name;
    std::vector<BundleAsset> assets;  // in file-name order
};

// Asset bundles on the desktop: a bundle is a folder "<server>/<bundle name>/" next to the
// content. The development server is the content folder's "bundles" subfolder.
class AssetBundleManager {
public:
    static void SetDevelopmentAssetBundleServer();
    static void SetServerFolder(std::string folder);
    static const std::string& ServerFolder();
    static AssetBundleRequest Initialize();
    // Reads every asset of the bundle; the result is available once the request is done.
    static AssetBundleRequest LoadAllAssetsAsync(const std::string& bundleName);
    // The loaded bundle, or nullptr with the reason in error (error is empty on success).
    static std::shared_ptr<const AssetBundle> GetLoadedAssetBundle(const std::string& bundleName, std::string& error);
    static void Reset();
};

}  // namespace Engine

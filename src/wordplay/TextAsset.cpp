#include "wordplay/TextAsset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace Quillhaven::Crossword {

std::vector<TextAsset> ListTextAssetsInFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<TextAsset> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Engine::Log::Warning("No map folder at " + folder);
        return out;
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    for (const auto& p : files) out.push_back({p.filename().string(), "", p.string()});
    return out;
}

std::string ReadTextAsset(const TextAsset& asset) {
    if (asset.path.empty()) return asset.text;
    // An empty or unreadable file keeps its place with no text: stage indices are what the
    // saves refer to, so it becomes an unplayable stage rather than moving every later one up.
    std::ifstream in(asset.path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        Engine::Log::Warning("Cannot read map file " + asset.path);
        text.clear();
    }
    return text;
}

std::vector<TextAsset> LoadTextAssetsFromFolder(const std::string& folder) {
    auto out = ListTextAssetsInFolder(folder);
    for (auto& a : out) {
        a.text = ReadTextAsset(a);
        a.path.clear();
    }
    return out;
}

}  // namespace Quillhaven::Crossword

/*
 * Reads the JSON files directly inside a folder into memory in a stable order, logging what it
 * cannot read and carrying on with the rest.
 */
#include "crossword/TextAsset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace Quillhaven::Crossword {

std::vector<TextAsset> LoadTextAssetsFromFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<TextAsset> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Engine::Log::Warning("No map folder at " + folder);
        return out;
    }
    std::vector<fs::path> files;
    // The error_code overloads keep file system errors from throwing; a failure midway ends the
    // scan with the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        // An empty file ends up here too, because streaming a buffer that yields no characters
        // sets the fail bit.
        if (!in || !(text << in.rdbuf())) {
            Engine::Log::Warning("Cannot read map file " + p.string());
            continue;
        }
        out.push_back({p.filename().string(), std::move(text).str()});
    }
    return out;
}

}  // namespace Quillhaven::Crossword

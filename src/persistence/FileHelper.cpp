/*
 * Puts a folder check in front of each whole-file write, then leaves the write itself to the
 * engine. A folder that cannot be created only adds a warning; the write is still tried, and its
 * result is what the caller gets.
 */
#include "persistence/FileHelper.h"

#include <filesystem>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace Quillhaven {
namespace fs = std::filesystem;
namespace {
fs::path FolderOf(const std::string& path) {
    // A bare file name has no parent path, so "save.dat" maps to the current folder.
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? fs::path(".") : parent;
}
}  // namespace

bool FileHelper::CheckDirectory(const std::string& path) {
    std::error_code ec;
    // With ec passed in, a failed lookup reads as false and does not throw.
    return fs::is_directory(FolderOf(path), ec);
}

bool FileHelper::CheckAndCreateDirectory(const std::string& path) {
    if (CheckDirectory(path)) return true;
    std::error_code ec;
    fs::create_directories(FolderOf(path), ec);
    if (ec) Engine::Log::Warning("Cannot create the folder of " + path + ": " + ec.message());
    return false;
}

bool FileHelper::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    CheckAndCreateDirectory(path);
    return Engine::FileSystem::WriteAllText(path, std::string(bytes.begin(), bytes.end()));
}

bool FileHelper::WriteAllText(const std::string& path, const std::string& contents) {
    CheckAndCreateDirectory(path);
    return Engine::FileSystem::WriteAllText(path, contents);
}

bool FileHelper::WriteAllLines(const std::string& path, const std::vector<std::string>& contents) {
    std::string text;
    // Each line gets its newline, the last included; an empty list writes an empty file.
    for (const auto& line : contents) {
        text += line;
        text += '\n';
    }
    return WriteAllText(path, text);
}

}  // namespace Quillhaven

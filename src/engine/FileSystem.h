#pragma once
#include <optional>
#include <string>

namespace Engine {

// Files in the application's persistent-data folder (and plain paths for tools).
class FileSystem {
public:
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);  // creates the folder
    static std::string PathInData(const std::string& fileName);

    static bool Exists(const std::string& path);
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Replaces the file atomically: a temporary file in the same folder is written and flushed to
    // disk, renamed over the old one, and the folder is flushed. Returns false (and logs) on failure;
    // the old file then stays as it was.
    static bool WriteAllText(const std::string& path, const std::string& text);
    static bool Delete(const std::string& path);
};

}  // namespace Engine

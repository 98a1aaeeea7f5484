#pragma once
#include <cstdint>
#include <functional>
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
    // The same with a size cap: a file larger than maxBytes is not read. On failure `whyNot`
    // (when given) says why ("larger than ...", the system's error).
    static std::optional<std::string> ReadAllText(const std::string& path, std::uintmax_t maxBytes, std::string* whyNot);
    // The cap for the player's data files (saves, progress, preferences): a build setting.
    static std::uintmax_t MaxDataFileBytes();
    // Keeps a file that could not be read beside itself as NAME.unreadable-yyyyMMdd-HHmmss (the
    // local time), before something replaces it: a person or a later build may still read it. The
    // copy is a second link to the same bytes (nothing is read, whatever the size), or where links
    // are refused a copy of a file within the cap. Only the newest `keep` copies of that file stay.
    // Returns the copy's path ("" on failure, which is logged).
    static std::string KeepDatedCopy(const std::string& path, int keep = 3);
    // Renames the file to that dated name (a file too large to read is moved aside, never read).
    static std::string MoveAside(const std::string& path, int keep = 3);
    // Writes `bytes` as a dated copy named after `path` (which need not exist): a record that came
    // from elsewhere, such as the cloud.
    static std::string KeepDatedBytes(const std::string& path, const std::string& bytes, int keep = 3);
    // The size of a file, measured without opening it; nothing when it cannot be measured.
    static std::optional<std::uintmax_t> SizeOf(const std::string& path);
    // Replaces the file atomically: a temporary file in the same folder is written and flushed to
    // disk, renamed over the old one, and the folder is flushed. Returns false (and logs) on failure;
    // the old file then stays as it was. Safe from several threads, also for the same file (the
    // last rename wins).
    static bool WriteAllText(const std::string& path, const std::string& text);
    // Called with the path after every successful WriteAllText, on the writing thread: a platform
    // whose files live in memory until copied (the browser's IndexedDB) copies them from here.
    static void SetAfterWrite(std::function<void(const std::string& path)> hook);
    static bool Delete(const std::string& path);
};

}  // namespace Engine

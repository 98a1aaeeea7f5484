#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Quillhaven {

// Whole-file writes that first make sure the destination folder exists. Every write replaces the
// file atomically (temporary file, flush, rename), so a crash leaves the old or the new content.
// The writes return false, with a warning line, when the file could not be written.
class FileHelper {
public:
    FileHelper() = delete;

    // Whether the folder that would hold `path` exists.
    static bool CheckDirectory(const std::string& path);
    // True when that folder exists already; otherwise creates it with every missing parent and
    // returns false.
    static bool CheckAndCreateDirectory(const std::string& path);

    static bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
    static bool WriteAllText(const std::string& path, const std::string& contents);
    static bool WriteAllLines(const std::string& path, const std::vector<std::string>& contents);
};

}  // namespace Quillhaven

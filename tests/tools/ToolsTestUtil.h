#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace ToolsTest {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        root =
            std::filesystem::temp_directory_path() / ("gv-tools-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    const std::filesystem::path& Path() const { return root; }
    std::string File(const std::string& name, const std::string& text) const {
        auto p = root / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

private:
    std::filesystem::path root;
};

// The repository's own content folder, found from the test data folder.
inline std::filesystem::path ContentDir() { return std::filesystem::path(GV_TEST_DATA_DIR) / ".." / ".." / "content"; }

}  // namespace ToolsTest

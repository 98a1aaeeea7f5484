// Shared bits of the fuzz targets: quiet logs and a scratch data folder.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace FuzzSupport {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Logs go nowhere (a fuzzer runs millions of inputs), and the data folder is a fresh scratch
// folder of this process, in memory where the machine has one.
inline void Quiet() {
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
}

inline std::string ScratchDataFolder() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto dir = base / ("gv-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Engine::FileSystem::SetPersistentDataPath(dir.string());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(Engine::FileSystem::PersistentDataPath(), ec);
    });
    return dir.string();
}

// A broken invariant is a finding: abort so libFuzzer keeps the input.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace FuzzSupport

#include "engine/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {
std::string& DataPath() {
    static std::string p = "userdata";
    return p;
}
}  // namespace

std::string FileSystem::PersistentDataPath() { return DataPath(); }

void FileSystem::SetPersistentDataPath(std::string path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    DataPath() = std::move(path);
}

std::string FileSystem::PathInData(const std::string& fileName) { return (fs::path(DataPath()) / fileName).string(); }

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> FileSystem::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileSystem::WriteAllText(const std::string& path, const std::string& text) {
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A hidden name in the same folder, so the rename is atomic and never crosses file systems.
    std::string stalePrefix = ".";
    stalePrefix.append(target.filename().string()).append(".tmp");
    std::string tmpName = stalePrefix;
    tmpName.append(std::to_string(getpid()));
    tmpName.append("_").append(std::to_string(counter++));
    fs::path tmp = dir / tmpName;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("Cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        Log::Warning("Cannot write " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // A crash in the middle of an earlier write leaves its temporary file behind; sweep them so
    // they do not pile up on the device. A file of a writer that still runs is left alone: two
    // installs may share one folder (the desktop cloud) and write the same file at once.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= stalePrefix.size() || name.compare(0, stalePrefix.size(), stalePrefix) != 0) continue;
        long owner = std::strtol(name.c_str() + stalePrefix.size(), nullptr, 10);
        if (owner > 0 && owner != getpid() && (::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM)) continue;
        fs::remove(it->path(), ec);
    }
    return true;
}

bool FileSystem::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

}  // namespace Engine

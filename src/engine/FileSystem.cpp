#include "engine/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "BuildSettings.h"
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

std::optional<std::string> FileSystem::ReadAllText(const std::string& path, std::uintmax_t maxBytes, std::string* whyNot) {
    auto fail = [whyNot](std::string why) -> std::optional<std::string> {
        if (whyNot) *whyNot = std::move(why);
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::string("cannot open it: ") + std::strerror(errno));
    // Measured on the open file, and the read stops at the cap too: a file that grows meanwhile
    // cannot get past it.
    in.seekg(0, std::ios::end);
    auto size = static_cast<std::streamoff>(in.tellg());
    if (size < 0) return fail("cannot measure it");
    if (static_cast<std::uintmax_t>(size) > maxBytes)
        return fail("it is " + std::to_string(size) + " bytes, larger than the " + std::to_string(maxBytes) + " read");
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return fail(std::string("cannot read it: ") + std::strerror(errno));
    return text;
}

std::uintmax_t FileSystem::MaxDataFileBytes() { return Quillhaven::BuildSettings::MAX_DATA_FILE_BYTES; }

namespace {
// NAME.unreadable-yyyyMMdd-HHmmss (the local time) beside the file, free at this moment.
fs::path DatedName(const fs::path& source, const std::string& prefix) {
    fs::path dir = source.parent_path().empty() ? fs::path(".") : source.parent_path();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    // Two in one second get a number past the highest there, so the name still sorts by age after
    // older copies are removed.
    const std::string stamped = prefix + stamp;
    int last = 0;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name == stamped) last = std::max(last, 1);
        if (name.size() > stamped.size() + 1 && name.compare(0, stamped.size() + 1, stamped + "-") == 0)
            last = std::max(last, std::atoi(name.c_str() + stamped.size() + 1));
    }
    return dir / (last == 0 ? stamped : stamped + "-" + std::to_string(last + 1));
}

// Only the newest `keep` copies with that prefix stay.
void PruneCopies(const fs::path& dir, const std::string& prefix, int keep) {
    std::error_code ec;
    std::vector<std::string> copies;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) copies.push_back(name);
    }
    // yyyyMMdd-HHmmss sorts by time; a numbered copy of the same second sorts after its first.
    auto order = [&prefix](const std::string& name) {
        std::string stampOf = name.substr(prefix.size(), 15);
        int n = name.size() > prefix.size() + 16 ? std::atoi(name.c_str() + prefix.size() + 16) : 1;
        return std::make_pair(stampOf, n);
    };
    std::sort(copies.begin(), copies.end(), [&order](const std::string& a, const std::string& b) { return order(a) < order(b); });
    for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 1)) < copies.size(); ++i) fs::remove(dir / copies[i], ec);
}

fs::path FolderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }
}  // namespace

std::string FileSystem::KeepDatedCopy(const std::string& path, int keep) {
    fs::path source(path);
    const std::string prefix = source.filename().string() + ".unreadable-";
    fs::path copy = DatedName(source, prefix);
    // A second name for the same bytes: nothing is read or written whatever the file's size, and
    // the save that follows renames a new file over the old name, leaving this one the old bytes.
    // Where links are refused (some file systems), a copy of a file within the cap.
    if (::link(source.c_str(), copy.c_str()) != 0) {
        std::string whyNot;
        auto bytes = ReadAllText(path, MaxDataFileBytes(), &whyNot);
        if (!bytes || !WriteAllText(copy.string(), *bytes)) {
            Log::Warning("Cannot keep a copy of the unreadable " + path + (bytes ? std::string() : ": " + whyNot));
            return "";
        }
    }
    PruneCopies(FolderOf(source), prefix, keep);
    return copy.string();
}

std::string FileSystem::MoveAside(const std::string& path, int keep) {
    fs::path source(path);
    const std::string prefix = source.filename().string() + ".unreadable-";
    fs::path aside = DatedName(source, prefix);
    if (::rename(source.c_str(), aside.c_str()) != 0) {
        Log::Warning("Cannot move the unreadable " + path + " aside: " + std::strerror(errno));
        return "";
    }
    PruneCopies(FolderOf(source), prefix, keep);
    return aside.string();
}

std::string FileSystem::KeepDatedBytes(const std::string& path, const std::string& bytes, int keep) {
    fs::path target(path);
    const std::string prefix = target.filename().string() + ".unreadable-";
    fs::path copy = DatedName(target, prefix);
    if (!WriteAllText(copy.string(), bytes)) return "";
    PruneCopies(FolderOf(target), prefix, keep);
    return copy.string();
}

std::optional<std::uintmax_t> FileSystem::SizeOf(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

namespace {
// Temporary files this process is writing right now: the sweep below must spare them, as two
// threads may write the same file at once.
std::mutex& InFlightMutex() {
    static std::mutex m;
    return m;
}
std::set<std::string>& InFlight() {
    static std::set<std::string> names;
    return names;
}
struct InFlightEntry {
    std::string name;
    explicit InFlightEntry(std::string n) : name(std::move(n)) {
        std::lock_guard<std::mutex> lock(InFlightMutex());
        InFlight().insert(name);
    }
    ~InFlightEntry() {
        std::lock_guard<std::mutex> lock(InFlightMutex());
        InFlight().erase(name);
    }
    InFlightEntry(const InFlightEntry&) = delete;
    InFlightEntry& operator=(const InFlightEntry&) = delete;
};

// The kill test's hook, in builds with developer controls only: GV_KILL_AT_RENAME="N before" (or
// "N after") kills the program with SIGKILL just before (after) the Nth rename that replaces a
// file, counting from the start.
void RenameBoundary([[maybe_unused]] bool after) {
#if GV_DEVELOPER_CONTROLS
    {
        static const std::pair<long, bool> WHEN = [] {
            const char* v = std::getenv("GV_KILL_AT_RENAME");
            if (!v) return std::pair<long, bool>{0, false};
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            return std::pair<long, bool>{n, end && std::strstr(end, "after") != nullptr};
        }();
        static std::atomic<long> renames{0};
        if (WHEN.first <= 0) return;
        long n = after ? renames.load() : ++renames;
        if (n == WHEN.first && after == WHEN.second) ::raise(SIGKILL);
    }
#endif
}

std::function<void(const std::string&)>& AfterWrite() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void FileSystem::SetAfterWrite(std::function<void(const std::string& path)> hook) { AfterWrite() = std::move(hook); }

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
    InFlightEntry inFlight(tmpName);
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
    if (ok) RenameBoundary(false);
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
    RenameBoundary(true);
    // A crash in the middle of an earlier write leaves its temporary file behind; sweep them so
    // they do not pile up on the device. A file of a writer that still runs is left alone: two
    // installs may share one folder (the desktop cloud) and write the same file at once.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= stalePrefix.size() || name.compare(0, stalePrefix.size(), stalePrefix) != 0) continue;
        long owner = std::strtol(name.c_str() + stalePrefix.size(), nullptr, 10);
        if (owner > 0 && owner != getpid() && (::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM)) continue;
        if (owner == getpid()) {
            // Held while removing, so a writer of this process cannot start on a name being swept.
            std::lock_guard<std::mutex> lock(InFlightMutex());
            if (InFlight().count(name)) continue;
            fs::remove(it->path(), ec);
            continue;
        }
        fs::remove(it->path(), ec);
    }
    if (auto& hook = AfterWrite()) hook(path);
    return true;
}

bool FileSystem::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

}  // namespace Engine

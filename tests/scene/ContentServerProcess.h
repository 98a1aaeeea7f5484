#pragma once
// The real content server program on a free loopback port, for the daily-word tests.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuildSettings.h"

extern char** environ;

namespace DailyTest {

// A folder of daily files (crossword/yyyyMMdd.txt), removed with the object.
class DailyFolder {
public:
    DailyFolder() {
        static std::atomic<int> counter{0};
        root =
            std::filesystem::temp_directory_path() / ("gv-daily-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "crossword");
    }
    ~DailyFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    DailyFolder(const DailyFolder&) = delete;
    DailyFolder& operator=(const DailyFolder&) = delete;
    void Day(const std::string& yyyymmdd, const std::string& body) const {
        std::ofstream(root / "crossword" / (yyyymmdd + ".txt"), std::ios::binary) << body;
    }
    std::string Root() const { return root.string(); }

private:
    std::filesystem::path root;
};

inline std::string BuildDir() {
    const char* dir = std::getenv("GV_BUILD_DIR");
    return dir ? dir : std::string(Quillhaven::BuildSettings::SOURCE_DIR) + "/build";
}

// tools/contentserver as a child process; stopped with the object.
class ContentServerProcess {
public:
    explicit ContentServerProcess(const std::string& root, std::vector<std::string> flags = {}) {
        std::vector<std::string> args{BuildDir() + "/tools/contentserver/contentserver", "--root", root, "--port", "0"};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // "contentserver: serving ROOT on http://127.0.0.1:PORT" once it listens.
        std::string line;
        char c = 0;
        while (pid > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        auto at = line.rfind("http://");
        if (at != std::string::npos) url = line.substr(at);
    }
    ~ContentServerProcess() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);  // no graceful stop: it would wait out the keep-alive of the game's connections
        int status = 0;
        waitpid(pid, &status, 0);
    }
    ContentServerProcess(const ContentServerProcess&) = delete;
    ContentServerProcess& operator=(const ContentServerProcess&) = delete;
    // The base URL, "" when the server did not start.
    const std::string& Url() const { return url; }

private:
    pid_t pid = -1;
    std::string url;
};

}  // namespace DailyTest

#pragma once
// Running the real programs for end-to-end tests: the game on SDL's offscreen driver and the
// content server on a free loopback port.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BuildSettings.h"

namespace Gridverse::E2E {

// The lines that take a new player through the login popup as a guest to stage selection.
inline constexpr const char* GUEST_TO_STAGE_SELECT =
    "wait 0.5\n"
    "tap Main/Popups/Login Popup/Window/guestLoginButton\n"
    "expect screen Title\n"
    "wait 0.6\n"
    "tap Main/Screens/Title Screen/gameStartButton\n"
    "expect screen StageSelect\n"
    "wait 0.6\n";

inline std::string BuildDir() {
    const char* d = std::getenv("GV_BUILD_DIR");
    return d ? d : ".";
}
inline std::string GameBinary() { return BuildDir() + "/gridverse"; }
inline std::string ContentDir() { return std::string(Quillhaven::BuildSettings::SOURCE_DIR) + "/content"; }

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Starts a program: standard input and output on the given descriptors (-1: inherited) or files.
// The child dies with the test (a crashed or timed-out test leaves no server behind that would
// hold ctest's output open).
inline pid_t SpawnWith(const std::vector<std::string>& args, int in, int out, const std::string& outFile,
                       const std::string& errFile, const std::vector<int>& closeInChild = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) return pid;
    // The child: only async-signal-safe calls until exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    if (in >= 0) dup2(in, 0);
    if (out >= 0) dup2(out, 1);
    if (!outFile.empty()) {
        int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 1);
    }
    int err = open(errFile.empty() ? "/dev/null" : errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
    for (int fd : closeInChild) close(fd);
    execv(argv[0], argv.data());
    _exit(127);
}
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& out = "", const std::string& err = "") {
    return SpawnWith(args, -1, -1, out, err);
}

// The game headless: offscreen video, the software renderer, no sound card.
inline void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

struct GameRun {
    int code = -1;  // exit status; -1 when it did not exit by itself
    std::string out, err;
};

// Runs the game to its end with the given data folder and arguments.
inline GameRun RunGame(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
    UseHeadlessDrivers();
    std::vector<std::string> all = {GameBinary(), "--data-dir", dataDir.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::string out = (dataDir.parent_path() / (dataDir.filename().string() + ".out")).string();
    std::string err = out + ".err";
    GameRun r;
    pid_t pid = Spawn(all, out, err);
    if (pid < 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

// tools/contentserver on a free loopback port, serving content/daily (extra flags such as
// --fixed-date, --missing, --slow MS), stopped when this goes.
class ContentServer {
public:
    explicit ContentServer(const std::vector<std::string>& flags = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> args = {BuildDir() + "/tools/contentserver/contentserver", "--root", ContentDir() + "/daily",
                                         "--port", "0"};
        args.insert(args.end(), flags.begin(), flags.end());
        pid = SpawnWith(args, -1, fds[1], "", "", {fds[0], fds[1]});
        close(fds[1]);
        // "contentserver: serving ROOT on http://127.0.0.1:PORT"
        FILE* in = fdopen(fds[0], "r");
        char line[1024] = {};
        if (in && std::fgets(line, sizeof line, in)) {
            std::string s = line;
            auto at = s.find("http://");
            if (at != std::string::npos) url = s.substr(at, s.find_last_not_of("\r\n") + 1 - at);
        }
        if (in) std::fclose(in);
    }
    ~ContentServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;
    // "" when the server did not start.
    const std::string& Url() const { return url; }

private:
    pid_t pid = -1;
    std::string url;
};

// The game driven line by line (--script -): a test sends script lines and reads dumps, so it can
// decide what to tap from what the screen shows, as a player does.
class InteractiveGame {
public:
    InteractiveGame(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
        UseHeadlessDrivers();
        // A game that ended (a failed expectation) must not take the test down with SIGPIPE when
        // the next line is written to it.
        signal(SIGPIPE, SIG_IGN);
        // A game that ended its script closes its input: writing more must fail, not kill the test.
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        std::vector<std::string> all = {GameBinary(), "--data-dir", dataDir.string(), "--script", "-"};
        all.insert(all.end(), args.begin(), args.end());
        errPath = dataDir.string() + ".err";
        pid = SpawnWith(all, in[0], out[1], "", errPath, {in[0], in[1], out[0], out[1]});
        close(in[0]);
        close(out[1]);
        // Later children (a second game) must not hold this game's input open.
        fcntl(in[1], F_SETFD, FD_CLOEXEC);
        fcntl(out[0], F_SETFD, FD_CLOEXEC);
        toGame = fdopen(in[1], "w");
        fromGame = fdopen(out[0], "r");
    }
    ~InteractiveGame() { Finish(); }
    InteractiveGame(const InteractiveGame&) = delete;
    InteractiveGame& operator=(const InteractiveGame&) = delete;

    bool Running() const { return pid > 0; }
    // The game's process id (-1 once it has been reaped), e.g. for a test that kills it.
    pid_t Pid() const { return pid; }
    // Sends script lines (several may be separated by \n).
    void Send(const std::string& lines) {
        if (!toGame) return;
        std::fputs((lines + "\n").c_str(), toGame);
        std::fflush(toGame);
    }
    // Output lines up to the marker echoed after the given lines ran; nothing once the game has
    // ended (a failed expectation ends it with status 3).
    std::optional<std::vector<std::string>> Run(const std::string& lines) {
        std::string marker = "--done " + std::to_string(++markers) + "--";
        Send(lines + "\necho " + marker);
        std::vector<std::string> got;
        char buf[8192];
        while (fromGame && std::fgets(buf, sizeof buf, fromGame)) {
            std::string line = buf;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            if (line == marker) return got;
            got.push_back(line);
        }
        return std::nullopt;
    }
    std::vector<std::string> Dump() { return Run("dump").value_or(std::vector<std::string>{}); }
    // The value after "KEY: " in a dump ("screen", "popups", "coins").
    static std::string Field(const std::vector<std::string>& dump, const std::string& key) {
        for (const auto& l : dump)
            if (l.rfind(key + ": ", 0) == 0) return l.substr(key.size() + 2);
        return "";
    }
    // Ends the game (quit, as closing the window) and returns its exit status.
    int Finish() {
        if (pid <= 0) return exitCode;
        Send("quit");
        if (toGame) std::fclose(toGame);
        toGame = nullptr;
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        if (fromGame) std::fclose(fromGame);
        fromGame = nullptr;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode;
    }
    std::string ErrorOutput() const { return Slurp(errPath); }

private:
    pid_t pid = -1;
    FILE* toGame = nullptr;
    FILE* fromGame = nullptr;
    std::string errPath;
    int markers = 0;
    int exitCode = -1;
};

}  // namespace Gridverse::E2E

// The real program killed with SIGKILL at random moments of play: after every kill the save files
// on disk decode, are never older than the last write that had completed, and the next start
// reads them. GV_KILL_RUNS sets the number of kills (a few in CI; docs/testing.md has the long run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "E2ESupport.h"
#include "persistence/EncryptUtils.h"
#include "persistence/SaveData.h"
#include "persistence/SaveMgr.h"

namespace fs = std::filesystem;
using namespace Quillhaven;
using namespace Quillhaven::Crossword::Save;
using namespace Gridverse::E2E;

namespace {

int Runs() {
    const char* n = std::getenv("GV_KILL_RUNS");
    return n ? std::max(1, std::atoi(n)) : 6;
}

// Every version of a file seen while the program runs, in order.
class FileWatch {
public:
    explicit FileWatch(fs::path p) : path(std::move(p)) {}
    void Poll() {
        std::error_code ec;
        if (!fs::exists(path, ec)) return;
        std::string text = Slurp(path);
        std::lock_guard lock(m);
        if (!text.empty() && (versions.empty() || versions.back() != text)) versions.push_back(text);
    }
    std::vector<std::string> Versions() {
        std::lock_guard lock(m);
        return versions;
    }
    fs::path path;

private:
    std::mutex m;
    std::vector<std::string> versions;
};

// A version the program wrote is one it completed (the writer replaces the file atomically), so
// the file left by a kill must be the last version seen or one newer than every version seen.
void CheckLeftVersion(const std::string& name, const std::string& left, const std::vector<std::string>& seen, int run) {
    if (seen.empty() || left == seen.back()) return;
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_NE(left, seen[i]) << "run " << run << ": " << name << " went back to an older version after the kill";
}

TEST(KillRun, SavesSurviveAKillAtAnyMoment) {
    UseHeadlessDrivers();
    fs::path root = fs::temp_directory_path() / ("gv-kill-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::string game = GameBinary();
    ASSERT_TRUE(fs::exists(game));
    std::mt19937 random(20261225);
    int kills = 0, withSave = 0;
    for (int run = 0; run < Runs(); ++run) {
        fs::path data = root / ("run" + std::to_string(run));
        fs::create_directories(data);
        FileWatch save(data / SaveMgr::SAVE_FILE_NAME), progress(data / SaveMgr::PROGRESS_FILE_NAME);
        std::string seed = std::to_string(random() % 100000);
        pid_t pid = Spawn(
            {game, "--data-dir", data.string(), "--content-url", "http://127.0.0.1:9", "--monkey", seed, "--frames", "100000"},
            (root / "out.txt").string(), (root / "out.txt.err").string());
        ASSERT_GT(pid, 0);
        auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(300 + random() % 4000);
        while (std::chrono::steady_clock::now() < killAt) {
            save.Poll();
            progress.Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++kills;

        for (FileWatch* f : {&save, &progress}) {
            std::error_code ec;
            if (!fs::exists(f->path, ec)) continue;
            std::string left = Slurp(f->path);
            CheckLeftVersion(f->path.filename().string(), left, f->Versions(), run);
            std::string plain;
            ASSERT_NO_THROW(plain = EncryptUtils::Decrypt(left)) << "run " << run << ": " << f->path;
            if (f == &save) {
                ++withSave;
                std::shared_ptr<SaveData> record;
                ASSERT_NO_THROW(record = SaveDataFromJson(plain)) << plain;
                ASSERT_TRUE(record);
                EXPECT_GE(record->coin, 0);
            } else {
                ASSERT_NO_THROW(ProgressStoreFromJson(plain)) << plain;
            }
        }
        // The next start reads what the kill left without calling it unreadable.
        fs::path script = root / "restart.txt";
        std::ofstream(script) << "wait 2\ndump\nquit\n";
        pid_t again =
            Spawn({game, "--data-dir", data.string(), "--content-url", "http://127.0.0.1:9", "--script", script.string()},
                  (root / "restart-out.txt").string(), (root / "restart-out.txt.err").string());
        waitpid(again, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << ": the restart failed";
        std::string log = Slurp(root / "restart-out.txt.err");
        EXPECT_EQ(log.find("unreadable"), std::string::npos) << "run " << run << ":\n" << log;
        if (!HasFailure()) fs::remove_all(data);
    }
    EXPECT_EQ(kills, Runs()) << "every run was still going when it was killed";
    std::printf("kill run: %d kills, %d with a save file on disk\n", kills, withSave);
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace

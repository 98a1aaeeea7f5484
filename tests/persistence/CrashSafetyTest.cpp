// A real process saving in a loop is killed with SIGKILL at random moments; after every kill
// "save.dat" must still decrypt to one of the records it wrote, and to no older one than the
// last save that had returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "Harness.h"
#include "engine/FileSystem.h"
#include "persistence/EncryptUtils.h"
#include "persistence/SaveMgr.h"

namespace {
using namespace Quillhaven::Crossword::Save;

constexpr const char* SOAK_DIR_ENV = "GV_SAVE_SOAK_DIR";
constexpr const char* SOAK_FD_ENV = "GV_SAVE_SOAK_FD";
constexpr const char* SOAK_FIRST_ENV = "GV_SAVE_SOAK_FIRST";

// Record number i, a pure function of i, large enough that a write takes a while.
void FillRecord(SaveMgr& s, std::int64_t i) {
    std::uint64_t bits = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull;
    for (int k = 0; k < 64; ++k) s.SetCompleteData(k, (bits >> k) & 1);
    for (int k = 0; k < 16; ++k) {
        auto level = std::make_shared<LevelData>();
        level->completed = (bits >> (k + 7)) & 1;
        for (int c = 0; c < 11; ++c)
            level->rightAnswerCountDatas.push_back({static_cast<int>(i % 1000) + c, static_cast<int>(i % 1000) + c + k * c});
        s.SetLevelData(k, level);
    }
    s.SetPlayedCommonSenseTest(i % 2 == 0);
    s.SetCoin(static_cast<std::int32_t>(i));
}

// The child: started by the test as this same program with the soak variables set; it never
// returns to main and saves until it is killed.
[[noreturn]] void SaveForever(const char* dir) {
    int fd = std::atoi(std::getenv(SOAK_FD_ENV));
    std::int64_t i = std::atoll(std::getenv(SOAK_FIRST_ENV));
    Engine::FileSystem::SetPersistentDataPath(dir);
    SaveMgr& s = SaveMgr::Instance();
    s.Load(false, nullptr);
    for (;; ++i) {
        FillRecord(s, i);
        s.Save();
        if (write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
}

const bool CHILD_STARTED = [] {
    if (const char* dir = std::getenv(SOAK_DIR_ENV)) SaveForever(dir);
    return false;
}();

struct Child {
    pid_t pid = -1;
    int readFd = -1;
};

Child StartChild(const std::string& dir, std::int64_t first) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv(SOAK_DIR_ENV, dir.c_str(), 1);
        setenv(SOAK_FD_ENV, std::to_string(fds[1]).c_str(), 1);
        setenv(SOAK_FIRST_ENV, std::to_string(first).c_str(), 1);
        char* argv[] = {const_cast<char*>("save-soak"), nullptr};
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// The number of the next acknowledged save, or -1 when the child has gone.
std::int64_t NextAck(int fd) {
    std::int64_t v = 0;
    std::size_t got = 0;
    while (got < sizeof v) {
        ssize_t n = read(fd, reinterpret_cast<char*>(&v) + got, sizeof v - got);
        if (n <= 0) return -1;
        got += static_cast<std::size_t>(n);
    }
    return v;
}

TEST(CrashSafety, SaveSurvivesTwoHundredKills) {
    (void)CHILD_STARTED;
    Engine::Testing::Harness h;
    const std::string dir = h.DataDir() + "/soak";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/save.dat";

    std::mt19937 rng(20240917);
    constexpr int KILLS = 200;
    int kills = 0, losses = 0, midWrite = 0;
    std::int64_t next = 1;
    for (int round = 0; round < KILLS; ++round) {
        Child child = StartChild(dir, next);
        ASSERT_GT(child.pid, 0);
        int acksBeforeKill = std::uniform_int_distribution<int>(1, 6)(rng);
        std::int64_t lastAck = -1;
        for (int a = 0; a < acksBeforeKill; ++a) {
            lastAck = NextAck(child.readFd);
            ASSERT_GE(lastAck, 0) << "the saving child stopped by itself";
        }
        // Somewhere inside one of the next saves (a save takes about a millisecond here).
        usleep(std::uniform_int_distribution<useconds_t>(0, 2500)(rng));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        ++kills;
        for (std::int64_t v; (v = NextAck(child.readFd)) >= 0;) lastAck = v;
        close(child.readFd);

        // The file holds the last acknowledged record or the one that was being written.
        std::shared_ptr<SaveData> found;
        try {
            auto text = Engine::FileSystem::ReadAllText(file);
            if (text) found = SaveDataFromJson(Quillhaven::EncryptUtils::Decrypt(*text));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << ": " << e.what();
        }
        bool ok = false;
        if (found && (found->coin == lastAck || found->coin == lastAck + 1)) {
            Engine::FileSystem::SetPersistentDataPath(h.DataDir() + "/expected");
            SaveMgr& s = SaveMgr::Instance();
            s.Unload();
            s.Load(false, nullptr);
            FillRecord(s, found->coin);
            ok = s.Data()->SameAs(*found);
            s.Unload();
            if (found->coin == lastAck + 1) ++midWrite;
        }
        if (!ok) {
            ++losses;
            ADD_FAILURE() << "round " << round << ": last acknowledged save " << lastAck << ", file holds "
                          << (found ? std::to_string(found->coin) : std::string("nothing readable"));
        }
        next = lastAck + 2;
    }
    std::size_t strayTemporaryFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename() != "save.dat") ++strayTemporaryFiles;
    std::cout << "[ crash-safety ] kills: " << kills << ", losses: " << losses << ", killed after the rename: " << midWrite
              << ", temporary files left by killed saves: " << strayTemporaryFiles << "\n";
    RecordProperty("kills", kills);
    RecordProperty("losses", losses);
    EXPECT_EQ(kills, KILLS);
    EXPECT_EQ(losses, 0);
}
}  // namespace

// The real program killed with SIGKILL at random moments of play: of journey 1 (a new player's
// first session) and of a monkey run. After every kill the save files on disk decode, are never
// older than the last write that had completed, the coins, cleared stages and passed levels are
// not behind it, and the next start reads them. GV_KILL_RUNS sets the number of kills of each
// (a few in CI; docs/testing.md has the long run), GV_KILL_SEED the random moments.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "E2ESupport.h"
#include "Journeys.h"
#include "persistence/EncryptUtils.h"
#include "persistence/SaveData.h"
#include "persistence/SaveMgr.h"

namespace fs = std::filesystem;
using namespace Quillhaven;
using namespace Quillhaven::Crossword::Save;
using namespace Gridverse::E2E;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}
int Runs(int fallback) { return std::max(1, EnvInt("GV_KILL_RUNS", fallback)); }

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

// What the player has earned, as a save.dat holds it.
struct Earned {
    int coin = 0, cleared = 0, passed = 0;
};
std::optional<Earned> EarnedIn(const std::string& file) {
    try {
        auto record = SaveDataFromJson(EncryptUtils::Decrypt(file));
        if (!record) return std::nullopt;
        Earned e{record->coin, 0, 0};
        e.cleared = static_cast<int>(std::count(record->completeDatas.begin(), record->completeDatas.end(), true));
        for (auto& level : record->levelDatas) e.passed += level && level->completed ? 1 : 0;
        return e;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A version the program wrote is one it completed (the writer replaces the file atomically), so
// the file left by a kill must be the last version seen or one newer than every version seen.
void CheckLeftVersion(const std::string& name, const std::string& left, const std::vector<std::string>& seen, int run) {
    if (seen.empty() || left == seen.back()) return;
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_NE(left, seen[i]) << "run " << run << ": " << name << " went back to an older version after the kill";
}

// The checks after a kill: the files decode, are not older than what was seen, and what the
// player earned is not behind any save seen; then the next start reads them and shows the same
// balance. Returns whether a save.dat was left.
bool CheckAfterKill(const std::string& game, const fs::path& root, const fs::path& data, FileWatch& save, FileWatch& progress,
                    int run) {
    bool withSave = false;
    std::optional<Earned> left;
    for (FileWatch* f : {&save, &progress}) {
        std::error_code ec;
        if (!fs::exists(f->path, ec)) continue;
        std::string text = Slurp(f->path);
        auto seen = f->Versions();
        CheckLeftVersion(f->path.filename().string(), text, seen, run);
        std::string plain;
        EXPECT_NO_THROW(plain = EncryptUtils::Decrypt(text)) << "run " << run << ": " << f->path;
        if (f == &save) {
            withSave = true;
            left = EarnedIn(text);
            EXPECT_TRUE(left) << "run " << run << ": save.dat does not read: " << plain;
            if (!left) continue;
            EXPECT_GE(left->coin, 0) << "run " << run;
            for (const auto& version : seen)
                if (auto before = EarnedIn(version)) {
                    EXPECT_GE(left->cleared, before->cleared) << "run " << run << ": a cleared stage was lost";
                    EXPECT_GE(left->passed, before->passed) << "run " << run << ": a passed level was lost";
                }
        } else {
            EXPECT_NO_THROW(ProgressStoreFromJson(plain)) << "run " << run << ": " << plain;
        }
    }
    // The next start reads what the kill left without calling it unreadable, and shows its balance.
    fs::path script = root / "restart.txt";
    std::ofstream(script) << "wait 2\ndump\nquit\n";
    fs::path out = root / "restart-out.txt", err = root / "restart-out.txt.err";
    pid_t again = Spawn({game, "--data-dir", data.string(), "--content-url", "http://127.0.0.1:9", "--script", script.string()},
                        out.string(), err.string());
    int status = 0;
    waitpid(again, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << ": the restart failed";
    std::string log = Slurp(err);
    EXPECT_EQ(log.find("unreadable"), std::string::npos) << "run " << run << ":\n" << log;
    std::istringstream lines(Slurp(out));
    std::vector<std::string> dump;
    for (std::string l; std::getline(lines, l);) dump.push_back(l);
    if (left) {
        EXPECT_EQ(InteractiveGame::Field(dump, "coins"), std::to_string(left->coin))
            << "run " << run << ": the restart shows another balance";
        auto after = EarnedIn(Slurp(save.path));
        EXPECT_TRUE(after && after->cleared >= left->cleared && after->passed >= left->passed)
            << "run " << run << ": the restart lost progress";
    }
    return withSave;
}

int PidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
// Kills through a pidfd, so a game the journey has already reaped is never mistaken for another.
void KillByPidfd(int pidfd) { syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0); }

class KillRun : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessDrivers();
        root = fs::temp_directory_path() /
               ("gv-kill-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        game = GameBinary();
        ASSERT_TRUE(fs::exists(game));
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
    }
    fs::path root;
    std::string game;
};

// Journey 1 killed at a random moment of it (GV_KILL_WINDOW_SECONDS: the moments are drawn from
// that many seconds after the start; CI keeps it short, the long run covers the whole journey).
TEST_F(KillRun, TheNewPlayerJourneySurvivesAKillAtAnyMoment) {
    setenv("GV_ADS_LOAD_SECONDS", "0", 1);
    setenv("GV_ADS_SHOW_SECONDS", "1", 1);
    ContentServer server(SERVER_DAY);
    ASSERT_FALSE(server.Url().empty()) << "the content server did not start";
    const int runs = Runs(3);
    int windowMs = 1000 * std::max(1, EnvInt("GV_KILL_WINDOW_SECONDS", 10));
    std::mt19937 random(static_cast<unsigned>(EnvInt("GV_KILL_SEED", 20261225)));
    int kills = 0, withSave = 0, finished = 0;
    for (int run = 0; run < runs; ++run) {
        fs::path data = root / ("run" + std::to_string(run));
        fs::create_directories(data);
        FileWatch save(data / SaveMgr::SAVE_FILE_NAME), progress(data / SaveMgr::PROGRESS_FILE_NAME);
        const auto start = std::chrono::steady_clock::now();
        const int killMs = 200 + static_cast<int>(random() % static_cast<unsigned>(windowMs));
        const auto killAt = start + std::chrono::milliseconds(killMs);
        Player p(data, {"--content-url", server.Url()});
        ASSERT_TRUE(p.game.Running());
        int pidfd = PidfdOpen(p.game.Pid());
        ASSERT_GE(pidfd, 0);
        std::mutex m;
        bool journeyOver = false, killed = false;
        std::thread killer([&] {
            std::unique_lock lock(m);
            while (!journeyOver && std::chrono::steady_clock::now() < killAt) {
                lock.unlock();
                save.Poll();
                progress.Poll();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                lock.lock();
            }
            if (!journeyOver) {
                KillByPidfd(pidfd);
                killed = true;
            }
        });
        // The journey's own failures after the kill are expected; they only count when it was
        // not killed.
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            NewPlayerJourney(p);
            std::lock_guard lock(m);
            journeyOver = true;
        }
        killer.join();
        close(pidfd);
        if (!killed) {
            // A journey shorter than the window: later moments are drawn from its length.
            windowMs = std::min(
                windowMs,
                static_cast<int>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()));
            std::printf("run %d: the journey ended before its kill\n", run);
            ++finished;
            for (int i = 0; i < failures.size(); ++i)
                ADD_FAILURE() << "run " << run << " (not killed): " << failures.GetTestPartResult(i).message();
            EXPECT_EQ(p.game.Finish(), 0) << "run " << run;
            continue;
        }
        int code = p.game.Finish();
        EXPECT_EQ(code, -1) << "run " << run << ": the game was not killed";
        ++kills;
        const bool saveLeft = CheckAfterKill(game, root, data, save, progress, run);
        if (saveLeft) ++withSave;
        auto left = saveLeft ? EarnedIn(Slurp(save.path)) : std::nullopt;
        std::printf("run %d: killed %d ms in, %zu saves seen, left: %s\n", run, killMs, save.Versions().size(),
                    left ? ("coins " + std::to_string(left->coin) + ", " + std::to_string(left->cleared) + " cleared, " +
                            std::to_string(left->passed) + " passed")
                               .c_str()
                         : "no save");
        std::fflush(stdout);
        if (!HasFailure()) fs::remove_all(data);
    }
    std::printf("kill run (journey): %d kills, %d with a save file on disk, %d journeys finished before their kill\n", kills,
                withSave, finished);
    EXPECT_GT(kills, 0);
}

// The reward journey killed at each file rename it makes, just before and just after it (the
// game's GV_KILL_AT_RENAME, a developer control). Each reward and its mark must be on disk both or
// neither: the next start offers the day's word again exactly when its coins are missing, and the
// coins are those of the rewards the files mark as paid. GV_KILL_BOUNDARIES limits the renames
// tried (0: all of them).
TEST_F(KillRun, TheRewardJourneyKilledAtEveryRenameLosesNoCoinAndPaysNoneTwice) {
    setenv("GV_ADS_LOAD_SECONDS", "0", 1);
    setenv("GV_ADS_SHOW_SECONDS", "1", 1);
    ContentServer server(SERVER_DAY);
    ASSERT_FALSE(server.Url().empty()) << "the content server did not start";
    const std::string day = "20261225";  // SERVER_DAY in Korea
    const int limit = EnvInt("GV_KILL_BOUNDARIES", 0);
    int kills = 0;
    bool finished = false;
    for (int rename = 1; !finished && (limit <= 0 || rename <= limit); ++rename)
        for (const char* side : {"before", "after"}) {
            const std::string at = std::to_string(rename) + " " + side;
            SCOPED_TRACE("killed " + at + " rename");
            fs::path data = root / ("rename" + std::to_string(rename) + side);
            fs::create_directories(data);
            setenv("GV_KILL_AT_RENAME", at.c_str(), 1);
            ::testing::TestPartResultArray failures;
            int code = 0;
            {
                Player p(data, {"--content-url", server.Url()});
                {
                    ::testing::ScopedFakeTestPartResultReporter intercept(
                        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
                    RewardJourney(p);
                }
                code = p.game.Finish();
            }
            unsetenv("GV_KILL_AT_RENAME");
            if (code != -1) {
                // The journey makes fewer renames: every boundary has been tried.
                for (int i = 0; i < failures.size(); ++i) ADD_FAILURE() << failures.GetTestPartResult(i).message();
                EXPECT_EQ(code, 0);
                finished = true;
                break;
            }
            ++kills;
            // What the files hold now.
            auto left = fs::exists(data / SaveMgr::SAVE_FILE_NAME)
                            ? SaveDataFromJson(EncryptUtils::Decrypt(Slurp(data / SaveMgr::SAVE_FILE_NAME)))
                            : nullptr;
            const bool cleared = left && !left->completeDatas.empty() && left->completeDatas[0];
            const std::string prefs = fs::exists(data / "playerprefs.json") ? Slurp(data / "playerprefs.json") : "";
            const bool dayInPrefs = prefs.find("\"" + day + "\"") != std::string::npos;

            // The next start: the title offers the day's word by opening its popup.
            fs::path script = data / "restart.txt";
            std::ofstream(script) << "wait 4\ndump\nquit\n";
            fs::path out = data / "restart-out.txt", err = data / "restart-err.txt";
            pid_t again = Spawn({game, "--data-dir", data.string(), "--content-url", server.Url(), "--script", script.string()},
                                out.string(), err.string());
            int status = 0;
            waitpid(again, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the restart failed:\n" << Slurp(err);
            std::istringstream lines(Slurp(out));
            std::vector<std::string> dump;
            for (std::string l; std::getline(lines, l);) dump.push_back(l);
            const int coins = std::atoi(InteractiveGame::Field(dump, "coins").c_str());
            const std::string popup = InteractiveGame::Field(dump, "popups");
            std::printf("kill %s rename: %d coins, day's word %s, stage 1 %s\n", at.c_str(), coins,
                        popup == "DailyCommonSense" ? "offered"
                        : popup == "Login"          ? "(login)"
                                                    : "taken",
                        cleared ? "cleared" : "open");
            std::fflush(stdout);
            if (popup == "Login") {
                // Nothing was kept of the session: no reward may be marked either.
                EXPECT_EQ(coins, 200);
                EXPECT_FALSE(dayInPrefs) << "the day's word marked paid, its coins lost";
                EXPECT_FALSE(cleared);
                continue;
            }
            const bool dailyPaid = popup != "DailyCommonSense";
            // Besides the marked rewards: nothing yet, the hint's spend (written with the clear) or
            // that and the shop's ad.
            const int rest = coins - (dailyPaid ? 20 : 0) - (cleared ? 30 : 0);
            EXPECT_TRUE(rest == 200 || (cleared && (rest == 195 || rest == 225)))
                << coins << " coins with the day's word " << (dailyPaid ? "taken" : "offered") << " and stage 1 "
                << (cleared ? "cleared" : "open") << "; the restart showed:\n"
                << Slurp(out) << Slurp(err);
            if (!HasFailure()) fs::remove_all(data);
        }
    std::printf("kill run (renames): %d kills\n", kills);
    EXPECT_TRUE(finished || limit > 0) << "the journey never ran to its end";
    EXPECT_GT(kills, 0);
}

// A monkey run killed at a random moment: random screens, popups and half-made moves.
TEST_F(KillRun, AMonkeyRunSurvivesAKillAtAnyMoment) {
    const int runs = Runs(3);
    std::mt19937 random(static_cast<unsigned>(EnvInt("GV_KILL_SEED", 20261225)) + 1);
    int kills = 0, withSave = 0;
    for (int run = 0; run < runs; ++run) {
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
        if (CheckAfterKill(game, root, data, save, progress, run)) ++withSave;
        if (!HasFailure()) fs::remove_all(data);
    }
    EXPECT_EQ(kills, runs) << "every run was still going when it was killed";
    std::printf("kill run (monkey): %d kills, %d with a save file on disk\n", kills, withSave);
}

}  // namespace

// Save() with its flush to disk (p50, p95 over the iterations) and Load of a large record.
//   GV_BENCH_DIR=<folder> picks the disk to write on (default: the system temp folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "persistence/EncryptUtils.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"

namespace {
using namespace Quillhaven::Crossword::Save;

// Times saving, loading and the encryption round trip on a synthetic player record. Each save or
// load run builds a Fixture that points the engine's data path at a folder named after the process
// id, then unloads the shared SaveMgr, loads from that folder and fills the record. Single calls
// are timed by hand into a vector, because percentiles need every sample and not just the
// benchmark's mean.
std::string BenchDir() {
    const char* base = std::getenv("GV_BENCH_DIR");
    auto dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
               ("gv-bench-persistence-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A player deep into the game: `stages` puzzles seen, `levels` level tests with their counts,
// and a few puzzles left half-done.
void FillRecord(SaveMgr& s, int stages, int levels) {
    for (int i = 0; i < stages; ++i) s.SetCompleteData(i, i % 7 != 3);
    for (int l = 0; l < levels; ++l) {
        auto level = std::make_shared<LevelData>();
        level->completed = l % 5 != 4;
        for (int c = 0; c < 11; ++c) level->rightAnswerCountDatas.push_back({c * 3 + l % 3, c * 4 + 2});
        s.SetLevelData(l, level);
    }
    for (int p = 0; p < 5; ++p)
        s.SetProgressData(p * 11, std::make_shared<ProgressData>(ProgressData{{"가로세로", "낱말", "사과나무", "바다"}}));
    s.SetCoin(123456);
}

// The folder is made by the member initialiser, before the constructor body hands it to the
// engine. Logging goes to an empty sink so that output does not enter the timings.
struct Fixture {
    std::string dir = BenchDir();
    Fixture() {
        Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
        Engine::FileSystem::SetPersistentDataPath(dir);
    }
    // The singleton outlives the fixture, so its record is dropped before the folder goes. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    ~Fixture() {
        SaveMgr::Instance().Unload();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        Engine::Log::SetSink(nullptr);
    }
};

// Sorts the caller's samples in place. With 2,000 samples p50 reads index 1000; the min keeps the
// index inside the vector.
void ReportPercentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * static_cast<double>(us.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p95_us"] = at(0.95);
    state.counters["max_us"] = us.back();
}

void BM_Save(benchmark::State& state) {
    Fixture f;
    SaveMgr& s = SaveMgr::Instance();
    s.Unload();
    s.Load(false, nullptr);
    FillRecord(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<double> us;
    for (auto _ : state) {
        // Changes the record before each save, outside the hand-timed span.
        s.AddCoin(1);
        auto t0 = std::chrono::steady_clock::now();
        s.Save();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(s.FilePath()));
    ReportPercentiles(state, us);
}
// A typical save (200 puzzles, 25 levels) and the large one (1,000 puzzles, 200 levels).
BENCHMARK(BM_Save)->Args({200, 25})->Args({1000, 200})->Unit(benchmark::kMicrosecond)->Iterations(2000);

// What a pause writes for a typical record: the save trio (save.dat, the settings) and the
// platform's own save of the preferences after it (arg 1), against its floor, one Save() of the
// record alone (arg 0: one atomic write with its JSON and encryption). The coins change every
// time, the settings never, so both write one file.
void BM_PauseSave(benchmark::State& state) {
    Fixture f;
    SaveMgr& s = SaveMgr::Instance();
    s.Unload();
    s.Load(false, nullptr);
    SettingMgr::Unload();
    FillRecord(s, 200, 25);
    s.SaveAll();
    const bool pause = state.range(0) == 1;
    std::vector<double> us;
    for (auto _ : state) {
        s.AddCoin(1);
        auto t0 = std::chrono::steady_clock::now();
        if (pause) {
            s.SaveAll();
            Engine::PlayerPrefs::Save();
        } else {
            s.Save();
        }
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    ReportPercentiles(state, us);
}
BENCHMARK(BM_PauseSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_Load(benchmark::State& state) {
    Fixture f;
    SaveMgr& s = SaveMgr::Instance();
    s.Unload();
    s.Load(false, nullptr);
    FillRecord(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Both calls are needed before the first Unload: progress is written separately from the main
    // record.
    s.Save();
    s.SaveProgressData();
    std::vector<double> us;
    for (auto _ : state) {
        // Drops the record in memory so that the timed Load starts from the files; this step stays
        // out of the percentiles.
        s.Unload();
        auto t0 = std::chrono::steady_clock::now();
        s.Load(false, nullptr);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(s.GetCoin());
    }
    // Checks the last load against the coin count FillRecord set, so a load that falls back to an
    // empty record is not reported as a fast one.
    if (s.GetCoin() != 123456) state.SkipWithError("the record did not load");
    ReportPercentiles(state, us);
}
BENCHMARK(BM_Load)->Args({1000, 200})->Unit(benchmark::kMicrosecond);

// The longest read and decode of player data on the main thread: save.dat as large as the cap
// lets it be (a record of thousands of levels), whole (0), with its first block spoilt (1,
// parsed twice) or with every count out of range (2, a warning each); and a file over the cap
// (3: 50 MB, 4: 600 MB, sparse), which is moved aside unread.
void BM_LoadAtTheCap(benchmark::State& state) {
    Fixture f;
    const auto kind = state.range(0);
    const auto cap = Engine::FileSystem::MaxDataFileBytes();
    std::string json = R"({"completeDatas":[true],"levelDatas":[)";
    std::string counts;
    for (int c = 0; c < 11; ++c)
        counts += std::string(c ? "," : "") +
                  (kind == 2 ? R"({"rightAnswerCount":9,"answerCount":-1})" : R"({"rightAnswerCount":1,"answerCount":2})");
    const std::string one = R"({"completed":true,"rightAnswerCountDatas":[)" + counts + "]}";
    // The envelope grows the text by a third (Base64) plus a block: stop below the cap.
    while ((json.size() + one.size()) * 4 / 3 + 64 < cap) json += (json.back() == '[' ? "" : ",") + one;
    json += R"(],"coin":500,"playedCommonSenseTest":true,"loginType":1})";
    const std::string path = Engine::FileSystem::PathInData(SaveMgr::SAVE_FILE_NAME);
    std::string file = Quillhaven::EncryptUtils::Encrypt(json);
    if (kind == 1) file[3] = file[3] == 'A' ? 'B' : 'A';
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        if (kind >= 3) {
            { std::ofstream(path, std::ios::binary) << "x"; }
            std::filesystem::resize_file(path, kind == 3 ? 50'000'000 : 600'000'000);
        } else {
            Engine::FileSystem::WriteAllText(path, file);
        }
        SaveMgr::Instance().Unload();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        SaveMgr::Instance().Load(false, nullptr);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        for (const auto& e : std::filesystem::directory_iterator(f.dir))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos) std::filesystem::remove(e.path());
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = kind >= 3 ? (kind == 3 ? 50e6 : 600e6) : static_cast<double>(file.size());
    if (kind < 3 && SaveMgr::Instance().GetCoin() != 500) state.SkipWithError("the record did not load");
    ReportPercentiles(state, us);
}
BENCHMARK(BM_LoadAtTheCap)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_EncryptDecrypt(benchmark::State& state) {
    std::string text(static_cast<std::size_t>(state.range(0)), 'a');
    for (auto _ : state) benchmark::DoNotOptimize(Quillhaven::EncryptUtils::Decrypt(Quillhaven::EncryptUtils::Encrypt(text)));
    // Counts the plain text once per iteration, although each iteration both encrypts and decrypts
    // it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EncryptDecrypt)->Arg(2048)->Arg(40000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

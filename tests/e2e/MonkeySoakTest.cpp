// A short monkey soak: random taps and back presses over every screen the game reaches, against
// the real content server, for a few seeds (CI runs it under the sanitizers too; docs/testing.md
// has the long run). GV_SOAK_FRAMES sets the frames per seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "E2ESupport.h"

namespace fs = std::filesystem;
using namespace Gridverse::E2E;

namespace {

TEST(MonkeySoak, RandomPlayKeepsEveryInvariant) {
    ContentServer server;
    ASSERT_FALSE(server.Url().empty()) << "the content server did not start";
    const char* framesSetting = std::getenv("GV_SOAK_FRAMES");
    std::string frames = framesSetting ? framesSetting : "2500";
    fs::path root = fs::temp_directory_path() / ("gv-soak-" + std::to_string(getpid()));
    for (const char* seed : {"1", "2", "3"}) {
        fs::path data = root / ("seed" + std::string(seed));
        fs::create_directories(data);
        GameRun r = RunGame(data, {"--content-url", server.Url(), "--monkey", seed, "--frames", frames});
        EXPECT_EQ(r.code, 0) << "seed " << seed << ":\n" << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
        EXPECT_NE(r.out.find("monkey: seed " + std::string(seed) + ", " + frames + " frames"), std::string::npos) << r.out;
        std::printf("%s", r.out.substr(r.out.rfind("monkey:")).c_str());
    }
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace

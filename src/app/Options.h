#pragma once
#include <string>
#include <vector>

namespace Gridverse {

// The command line of the gridverse program.
struct Options {
    std::string dataDir;     // "" = SDL's pref path
    std::string contentUrl;  // "" = the build's content server
    std::string script;
    std::string screenshot;
    int frames = 0;  // 0 = run until closed
    bool help = false;
    long long monkeySeed = -1;  // >= 0: random taps and back presses from this seed (see Monkey)

    // With a script, a frame count or a screenshot the game runs in fixed 1/60 s frames as
    // fast as it can, so the run is the same on every machine.
    bool FixedStep() const { return !script.empty() || frames > 0 || !screenshot.empty() || monkeySeed >= 0; }

    // False with a message in error for an unknown option or a bad value.
    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static std::string Usage();
};

}  // namespace Gridverse

#pragma once
// The monkey: random taps on controls and on the screen and random back presses, on fixed
// frames, with the game's invariants checked as it goes.
#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "engine/Math.h"

namespace Gridverse {

class Monkey {
public:
    explicit Monkey(std::uint32_t seed);
    // Feeds this frame's input (an action every few frames, a release on the frame after).
    void BeforeFrame();
    // Checks the invariants after a frame; "" while they hold, else what broke.
    std::string Check();
    // A quit the game asked for (the quit button of a popup): the monkey plays on.
    void NoteQuitRequest() { ++quits; }
    std::string Summary() const;

    // One action every this many frames; save files are decoded every CHECK_FILES_EVERY frames.
    static constexpr int ACTION_INTERVAL = 6;
    static constexpr int CHECK_FILES_EVERY = 30;

private:
    std::uint32_t seed;
    std::mt19937 random;
    long frame = 0;
    bool releasePending = false, keyHeld = false;
    Engine::Vector2 releaseAt;
    long controlTaps = 0, pointTaps = 0, backs = 0, quits = 0;
    std::set<std::string> screensSeen;
    std::string lastSave, lastProgress;  // the file texts last decoded (not decoded again)
    int Below(int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); }
    std::string CheckSaveFiles();
};

}  // namespace Gridverse

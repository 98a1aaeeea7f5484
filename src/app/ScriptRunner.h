#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace Gridverse {

// A script of input lines run one frame at a time (see Options::Usage for the lines).
class ScriptRunner {
public:
    struct Command {
        enum class Kind { Wait, Tap, TapXY, Hold, Swipe, Key, Shot, Quit, Dump, Expect, Echo } kind;
        float seconds = 0;
        std::string text;  // node path or file; for expect: what is expected
        std::string what;  // for expect: screen, popup, nopopup, coins or text
        Engine::Vector2 point;
        Engine::Vector2 to;  // swipe: where the drag ends
        Engine::KeyCode key = Engine::KeyCode::None;
        int line = 0;
    };
    // Reads the script; false with "FILE:LINE: ..." in error for the first bad line.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);
    // Takes the lines one at a time from standard input as they are needed (--script -), so that
    // a test can read a dump before it decides what to tap next.
    void ReadFromStandardInput();
    // The same from another driver (the browser page's): the source gives the next line, or
    // nothing yet (asked again on the next frame, which waits without advancing the game), or
    // sets `ended` when no line will come.
    using LineSource = std::function<std::optional<std::string>(bool& ended)>;
    void ReadFrom(LineSource source);
    // True while the driver has not given the line this frame needs: the frame loop then neither
    // steps nor draws, as a desktop run blocks reading its standard input.
    bool WaitingForLine() const { return waitingForLine; }

    // Called before each frame: feeds that frame's input. Screenshots are taken through
    // takeShot after the frame is drawn (the runner asks for them here).
    void BeforeFrame();
    // Called after each frame was drawn.
    void AfterFrame(const std::function<bool(const std::string&)>& takeShot);
    bool Finished() const { return done; }
    bool QuitRequested() const { return quit; }
    // "" while all went well; otherwise what failed (a missing node, a failed screenshot, an
    // expectation that did not come true).
    const std::string& Failure() const { return failure; }
    // The program's exit status for the failure: 3 for an expectation, 1 for anything else.
    int FailureStatus() const { return failureStatus; }
    // How long an expectation may take to come true, in frames of game time (10 s).
    static constexpr int EXPECT_FRAMES = 600;

private:
    std::vector<Command> commands;
    std::size_t next = 0;
    int waitFrames = 0;
    bool releasePending = false;
    Engine::KeyCode heldKey = Engine::KeyCode::None;
    Engine::Vector2 releaseAt;
    // A press held over frames (hold, swipe): it moves from gestureFrom to gestureTo and lets go
    // after gestureFrames frames.
    int gestureFrames = 0, gestureFrame = 0;
    Engine::Vector2 gestureFrom, gestureTo;
    std::string pendingShot;
    bool done = false, quit = false;
    std::string failure;
    int failureStatus = 0;
    std::string file;
    int expectFrames = 0;  // frames the current expectation has waited
    bool interactive = false, waitingForLine = false;
    LineSource source;
    int stdinLines = 0;
    bool ParseLine(const std::string& raw, int number, std::string& error);
    void Fail(const Command& c, const std::string& why, int status);
    // True when the expectation holds now; what the game shows instead in actual.
    static bool Holds(const Command& c, std::string& actual);
    // The node a tap/hold line names (PATH or "PATH | LABEL"); nullptr after Fail.
    // later: the control is there but in a popup still moving in; the line waits for it.
    Engine::Node* Target(const Command& c, bool& later);
    // Runs the current line again next frame; false once it has waited the allowed time.
    bool WaitAgain(const Command& c);
    void StartGesture(Engine::Vector2 from, Engine::Vector2 to, float seconds);
};

}  // namespace Gridverse

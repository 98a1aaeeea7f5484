/*
 * Plays a script of text lines as finger, key and check steps on the running game. ParseLine turns
 * each line into a Command, BeforeFrame carries the commands out through Engine::Input, and
 * AfterFrame writes a screenshot that was asked for. A script from a file is parsed whole before
 * it plays, while a line source is asked for more only when the queue is empty. Work that spans
 * frames lives in counters such as waitFrames, gestureFrames and expectFrames, so BeforeFrame must
 * run once per frame, with AfterFrame following it. Problems met while playing are left in failure
 * and failureStatus.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/Inspector.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/sdl/SdlPlatform.h"

namespace Gridverse {

using Engine::Input;

namespace {
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole word must be used up, so "1.5x" is refused. Infinity and NaN are refused here too,
    // because a NaN would slip through range checks such as seconds < 0.
    return end && *end == '\0' && std::isfinite(out);
}
// Takes what is left of the line without the blanks around it; spaces inside stay, as node paths
// may hold them. The \r is trimmed for scripts with Windows line ends.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    auto b = rest.find_first_not_of(" \t");
    auto e = rest.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : rest.substr(b, e - b + 1);
}
}  // namespace

bool ScriptRunner::Load(const std::string& path, std::string& error) {
    auto text = Engine::FileSystem::ReadAllText(path);
    if (!text) {
        error = "cannot read the script " + path;
        return false;
    }
    return Parse(*text, path, error);
}

bool ScriptRunner::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    commands.clear();
    file = fileName;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    // Blank and comment lines are counted too, so the number in a message matches the line in an
    // editor. The first bad line ends the parse, before anything has been played.
    while (std::getline(lines, raw))
        if (!ParseLine(raw, ++number, error)) return false;
    return true;
}

void ScriptRunner::ReadFromStandardInput() {
    ReadFrom([](bool& ended) -> std::optional<std::string> {
        std::string raw;
        // Blocks until a whole line arrives, so the game stands still on this frame meanwhile. A
        // last line without a line break is still delivered; the end is reported on the call after
        // it.
        if (std::getline(std::cin, raw)) return raw;
        ended = true;
        return std::nullopt;
    });
    // Must come after ReadFrom, which sets the name used in messages to "driver".
    file = "stdin";
}

// The source answers in one of three ways: a line, nothing with ended left false (none yet, ask
// again next frame), or ended set to true (no more will come). Being interactive also keeps an
// empty queue from ending the run.
void ScriptRunner::ReadFrom(LineSource lines) {
    interactive = true;
    source = std::move(lines);
    file = "driver";
    commands.clear();
}

bool ScriptRunner::ParseLine(const std::string& raw, int number, std::string& error) {
    std::istringstream in(raw);
    std::string word;
    // Looks at the first word, so an indented # is a comment as well. Such a line succeeds without
    // adding a command.
    if (!(in >> word) || word[0] == '#') return true;
    Command c{};
    c.line = number;
    // Returns false so that a branch can report and leave in one statement; a message reads like
    // "name:12: tap needs a node path".
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    if (word == "wait") {
        c.kind = Command::Kind::Wait;
        // A day at most: longer would overflow the frame count and end the wait at once.
        if (!ParseFloat(Rest(in), c.seconds) || c.seconds < 0 || c.seconds > 86400)
            return fail("wait needs a number of seconds from 0 to 86400");
    } else if (word == "tap") {
        c.kind = Command::Kind::Tap;
        c.text = Rest(in);
        if (c.text.empty()) return fail("tap needs a node path");
    } else if (word == "tapxy") {
        c.kind = Command::Kind::TapXY;
        std::string xs, ys;
        in >> xs >> ys;
        if (!ParseFloat(xs, c.point.x) || !ParseFloat(ys, c.point.y) || !Rest(in).empty())
            return fail("tapxy needs two numbers: X Y");
    } else if (word == "hold") {
        // hold PATH SECONDS: the path may hold spaces, the seconds are the last word.
        c.kind = Command::Kind::Hold;
        std::string rest = Rest(in);
        auto space = rest.rfind(' ');
        if (space == std::string::npos || !ParseFloat(rest.substr(space + 1), c.seconds) || c.seconds <= 0 || c.seconds > 60)
            return fail("hold needs a node path and a number of seconds from 0 to 60");
        // For "hold Canvas/Slot 3 2" the last space stands before the 2, so the finger stays down
        // 2 seconds on "Canvas/Slot 3". Extra spaces before the seconds are cut from the path.
        c.text = rest.substr(0, rest.find_last_not_of(' ', space) + 1);
    } else if (word == "swipe") {
        c.kind = Command::Kind::Swipe;
        std::string x1, y1, x2, y2, s;
        in >> x1 >> y1 >> x2 >> y2 >> s;
        if (!ParseFloat(x1, c.point.x) || !ParseFloat(y1, c.point.y) || !ParseFloat(x2, c.to.x) || !ParseFloat(y2, c.to.y) ||
            !ParseFloat(s, c.seconds) || c.seconds <= 0 || c.seconds > 60 || !Rest(in).empty())
            return fail("swipe needs X1 Y1 X2 Y2 and a number of seconds from 0 to 60");
    } else if (word == "key") {
        c.kind = Command::Kind::Key;
        c.text = Rest(in);
        c.key = Engine::Sdl::KeyByName(c.text);
        // None cannot be allowed through: in heldKey it means that no key is down.
        if (c.key == Engine::KeyCode::None) return fail("unknown key \"" + c.text + "\"");
    } else if (word == "shot") {
        c.kind = Command::Kind::Shot;
        c.text = Rest(in);
        if (c.text.empty()) return fail("shot needs a file name");
    } else if (word == "quit") {
        c.kind = Command::Kind::Quit;
    } else if (word == "dump") {
        c.kind = Command::Kind::Dump;
    } else if (word == "echo") {
        c.kind = Command::Kind::Echo;
        c.text = Rest(in);
    } else if (word == "expect") {
        c.kind = Command::Kind::Expect;
        in >> c.what;
        c.text = Rest(in);
        // The form of each expectation is checked while parsing, so a misspelt one is reported at
        // once and does not use up the waiting time first.
        if (c.what == "nopopup") {
            if (!c.text.empty()) return fail("expect nopopup takes nothing more");
        } else if (c.what == "screen" || c.what == "popup") {
            if (c.text.empty() || c.text.find(' ') != std::string::npos) return fail("expect " + c.what + " needs one name");
        } else if (c.what == "coins") {
            int n = 0;
            auto [p, ec] = std::from_chars(c.text.data(), c.text.data() + c.text.size(), n);
            if (c.text.empty() || ec != std::errc() || p != c.text.data() + c.text.size())
                return fail("expect coins needs a whole number");
        } else if (c.what == "text") {
            if (c.text.empty()) return fail("expect text needs a node path and a text");
        } else {
            return fail("expect needs screen, popup, nopopup, coins or text");
        }
    } else {
        return fail("unknown command \"" + word + "\"");
    }
    commands.push_back(std::move(c));
    return true;
}

// Goes in a fixed order: let go of last frame's key, move or lift the finger, count down a wait,
// then run commands until one needs the frame to pass. Echo, dump, a wait that rounds to no frames
// and an expectation that holds take no frame, so several of them can run in one call.
void ScriptRunner::BeforeFrame() {
    // Comes before the wait below, so a key is down for one frame even when a long wait follows
    // it.
    if (heldKey != Engine::KeyCode::None) {
        Input::ReleaseKey(heldKey);
        heldKey = Engine::KeyCode::None;
    }
    if (gestureFrames > 0) {
        // One step of the held finger a frame, while the lines after it go on (a dump or a shot
        // sees what the hold shows); it lets go on the frame after its last step.
        ++gestureFrame;
        // A swipe of 0.1 s has 6 steps: t runs 1/6, 2/6 and so on up to 1, and the finger is
        // lifted on the seventh call. A hold has the same start and end, so its point stays put.
        float t = std::min(1.f, static_cast<float>(gestureFrame) / static_cast<float>(gestureFrames));
        Engine::Vector2 p = Engine::Vector2::Lerp(gestureFrom, gestureTo, t);
        Input::PointerMove(p, 0);
        if (gestureFrame >= gestureFrames) {
            // Zero marks the gesture as over, which sends the next frame into the release branch.
            gestureFrames = 0;
            releasePending = true;
            releaseAt = p;
        }
    } else if (releasePending) {
        // A tap is a press on one frame and a release on the next, like a finger.
        Input::PointerUp(releaseAt, 0);
        releasePending = false;
        // The release gets a frame of its own: no command starts on it, and a running wait is not
        // counted down.
        return;
    }
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    while (!done) {
        if (next >= commands.size()) {
            if (!interactive) break;
            // The next line from the driving program; it waits on this frame until one comes.
            bool ended = false;
            std::optional<std::string> raw = source(ended);
            // True only while the source is open but has nothing to give.
            waitingForLine = !raw && !ended;
            if (ended) {
                done = true;
                return;
            }
            if (!raw) return;
            std::string error;
            // A bad line from a source shows up while playing, so it is recorded as a failure with
            // status 2; a script read whole reports it through Parse instead.
            if (!ParseLine(*raw, ++stdinLines, error)) {
                failure = error;
                failureStatus = 2;
                done = true;
                return;
            }
            // The line may have been blank or a comment and added nothing, so the queue is looked
            // at again.
            continue;
        }
        // next already points past this command; a step that has to be tried again moves it back
        // by one. The reference stays valid because nothing is added to commands while c is in
        // use.
        const Command& c = commands[next++];
        bool pointer = c.kind == Command::Kind::Tap || c.kind == Command::Kind::TapXY || c.kind == Command::Kind::Hold ||
                       c.kind == Command::Kind::Swipe;
        if (pointer && (gestureFrames > 0 || releasePending)) {
            --next;  // one finger: the next touch waits until the held one is lifted
            return;
        }
        switch (c.kind) {
            case Command::Kind::Wait:
                // "wait 0.5" is 30 frames and this frame is the first of them, so 29 remain and
                // the next line runs 30 frames after this one. Below half a frame, such as 0.005
                // s, it rounds to 0 and the script goes straight on.
                waitFrames = static_cast<int>(std::lround(c.seconds * 60));
                if (waitFrames > 0) {
                    --waitFrames;
                    return;
                }
                break;
            case Command::Kind::Tap:
            case Command::Kind::TapXY: {
                Engine::Vector2 p = c.point;
                if (c.kind == Command::Kind::Tap) {
                    bool later = false;
                    Engine::Node* n = Target(c, later);
                    if (later && WaitAgain(c)) return;
                    // Without a node, Target or WaitAgain has already recorded the failure and set
                    // done.
                    if (!n) return;
                    // The target was found, so the next line that has to wait starts with its full
                    // time.
                    expectFrames = 0;
                    p = n->WorldRect().Center();
                }
                Input::PointerMove(p, 0);
                Input::PointerDown(p, 0);
                releasePending = true;
                releaseAt = p;
                return;
            }
            case Command::Kind::Hold: {
                bool later = false;
                Engine::Node* n = Target(c, later);
                if (later && WaitAgain(c)) return;
                if (!n) return;
                expectFrames = 0;
                StartGesture(n->WorldRect().Center(), n->WorldRect().Center(), c.seconds);
                return;
            }
            case Command::Kind::Swipe:
                StartGesture(c.point, c.to, c.seconds);
                return;
            case Command::Kind::Key:
                Input::PressKey(c.key);
                heldKey = c.key;
                return;
            case Command::Kind::Shot:
                // Only noted here: returning lets this frame be drawn, and AfterFrame then takes
                // the picture.
                pendingShot = c.text;
                return;
            case Command::Kind::Quit:
                // Set besides done, which is also set when a script simply runs out.
                quit = true;
                done = true;
                return;
            case Command::Kind::Echo:
                std::printf("%s\n", c.text.c_str());
                // Flushed at once, so a program reading through a pipe gets the marker without
                // waiting for the buffer to fill.
                std::fflush(stdout);
                break;
            case Command::Kind::Dump:
                for (const auto& line : Inspector::DumpLines()) std::printf("%s\n", line.c_str());
                std::fflush(stdout);
                break;
            case Command::Kind::Expect: {
                std::string actual;
                if (Holds(c, actual)) {
                    expectFrames = 0;
                    break;
                }
                // WaitAgain puts the line back until the time is used up. For an expectation it
                // records nothing itself, so the failure is made here, with what was seen on the
                // last try.
                if (!WaitAgain(c)) Fail(c, "expected " + c.what + (c.text.empty() ? "" : " " + c.text) + ", but " + actual, 3);
                return;
            }
        }
    }
    // A script from a file ends only when nothing is left over: a last tap still gets its release,
    // a last wait runs out, and a last screenshot is written before done is set on a later frame.
    if (!interactive && next >= commands.size() && !releasePending && gestureFrames == 0 && waitFrames == 0 &&
        pendingShot.empty())
        done = true;
}

// Three outcomes: a node that can be pressed now; null with later set, meaning try again next
// frame; or null with later false, meaning the failure is already recorded.
Engine::Node* ScriptRunner::Target(const Command& c, bool& later) {
    later = false;
    Engine::Node* n = nullptr;
    // In "Canvas/Menu | Play" the bar is found at 11, so the path is the first 11 characters and
    // the label starts at 14, past the three of the separator.
    if (auto bar = c.text.find(" | "); bar != std::string::npos) {
        // The first control under PATH that a tap reaches and whose label is LABEL.
        std::string path = c.text.substr(0, bar), label = c.text.substr(bar + 3);
        n = Inspector::FindControl(path, label);
        // The second search also accepts controls in moving popups, which tells a control that is
        // not ready yet from one that is not there.
        if (!n && Inspector::FindControl(path, label, false)) {
            later = true;  // in a popup still moving in: tap once it is at rest
            return nullptr;
        }
        if (!n) {
            Fail(c, "no control labelled \"" + label + "\" to tap under \"" + path + "\"", 1);
            return nullptr;
        }
    }
    // The exact path is tried before the deep search. A labelled control has set n already and
    // skips both.
    if (!n) n = Engine::Scene::Current().Find(c.text);
    if (!n) n = Engine::Scene::Current().FindDeep(c.text);
    if (!n || !n->ActiveInHierarchy()) {
        Fail(c, "no active node \"" + c.text + "\" to " + (c.kind == Command::Kind::Hold ? "hold" : "tap"), 1);
        return nullptr;
    }
    // This matters for targets given by path alone; labelled ones were already searched for at
    // rest.
    if (Inspector::InMovingPopup(n)) {
        later = true;
        return nullptr;
    }
    return n;
}

// Call it only for the command just taken from the queue, and return from BeforeFrame when it
// gives true, as the line is then queued again. expectFrames can serve taps, holds and
// expectations alike because only one line waits at a time.
bool ScriptRunner::WaitAgain(const Command& c) {
    // Not yet: the same line again on the next frame, for at most the allowed time.
    if (++expectFrames > EXPECT_FRAMES) {
        expectFrames = 0;
        if (c.kind != Command::Kind::Expect) Fail(c, "the control to tap never came to rest", 1);
        return false;
    }
    --next;
    return true;
}

void ScriptRunner::StartGesture(Engine::Vector2 from, Engine::Vector2 to, float seconds) {
    Input::PointerMove(from, 0);
    Input::PointerDown(from, 0);
    gestureFrom = from;
    gestureTo = to;
    gestureFrame = 0;
    // At least one frame, because 0 stands for no gesture: a time of 0.005 s would round to 0 and
    // the finger would never be lifted.
    gestureFrames = std::max(1, static_cast<int>(std::lround(seconds * 60)));
}

// Only records the failure and sets done; the caller still has to return so that no further
// command runs in this frame.
void ScriptRunner::Fail(const Command& c, const std::string& why, int status) {
    failure = file + ":" + std::to_string(c.line) + ": " + why;
    failureStatus = status;
    done = true;
}

// Fills actual on each call, also when the expectation holds, so that a timeout can say what was
// there instead.
bool ScriptRunner::Holds(const Command& c, std::string& actual) {
    if (c.what == "screen") {
        actual = "the screen is " + Inspector::CurrentScreen();
        return Inspector::CurrentScreen() == c.text;
    }
    auto popups = Inspector::OpenPopups();
    std::string open;
    for (const auto& p : popups) open += (open.empty() ? "" : " ") + p;
    if (c.what == "popup" || c.what == "nopopup") {
        actual = "the open popups are " + (open.empty() ? std::string("none") : open);
        if (c.what == "nopopup") return popups.empty();
        // The popup may be anywhere in the stack, not just on top.
        return std::find(popups.begin(), popups.end(), c.text) != popups.end();
    }
    if (c.what == "coins") {
        auto coins = Inspector::Coins();
        actual = "the coins are " + (coins ? std::to_string(*coins) : std::string("none"));
        // Before the save is loaded there is no balance, so even "expect coins 0" does not hold
        // yet.
        return coins && std::to_string(*coins) == c.text;
    }
    // text PATH TEXT: the path may hold spaces, so the longest prefix naming a node is the path
    // ("PATH | TEXT", as dump prints it, is read too).
    std::string path, expected;
    auto bar = c.text.find(" | ");
    Engine::Node* node = nullptr;
    if (bar != std::string::npos) {
        path = c.text.substr(0, bar);
        expected = c.text.substr(bar + 3);
        node = Engine::Scene::Current().Find(path);
    } else {
        // For "Canvas/Top Bar 5 coins" it tries "Canvas/Top Bar 5" first, then "Canvas/Top Bar";
        // if that names a node, the expected text is "5 coins". The test space > 0 keeps space - 1
        // from wrapping round and starting the search again from the end.
        for (auto space = c.text.rfind(' '); space != std::string::npos && space > 0; space = c.text.rfind(' ', space - 1)) {
            if (Engine::Node* n = Engine::Scene::Current().Find(c.text.substr(0, space))) {
                node = n;
                path = c.text.substr(0, space);
                expected = c.text.substr(space + 1);
                break;
            }
        }
    }
    if (!node) {
        // Not a failure yet: the node may appear while the expectation is being retried.
        actual = "no node of that path exists";
        return false;
    }
    auto shown = Inspector::TextOf(node);
    actual = path + (shown ? " shows \"" + Inspector::Escaped(*shown) + "\"" : " shows no text");
    // The script's text is compared as written, so a line break on screen has to be given as the
    // two characters \n.
    return shown && Inspector::Escaped(*shown) == expected;
}

void ScriptRunner::AfterFrame(const std::function<bool(const std::string&)>& takeShot) {
    if (pendingShot.empty()) return;
    std::string shot = std::move(pendingShot);
    // A string that was moved from may still hold something. It has to be empty, or the next frame
    // would ask for the shot again and the script could not finish.
    pendingShot.clear();
    if (!takeShot(shot)) {
        failure = file + ": cannot write the screenshot " + shot;
        failureStatus = 1;
    } else
        Engine::Log::Info("Screenshot " + shot);
}

}  // namespace Gridverse

/*
 * Turns the words of the command line into an Options value and holds the help text. Parse goes
 * through the words once from left to right: each option but help takes the word after it as its
 * value, and the first mistake ends the parse with a message. The words must not include the
 * program's own name, which would be refused as an unknown option. A repeated option keeps its
 * last value.
 */
#include "app/Options.h"

#include <charconv>

namespace Gridverse {

bool Options::Parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Starts from the defaults, so nothing of an earlier parse survives. After a failure out holds
    // whatever was read before the bad word, so use it only when the result is true.
    out = Options{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after help, so a bad option later on the line still makes the parse
            // fail.
            out.help = true;
            continue;
        }
        // Options with a text value only set target and share the one assignment at the end of the
        // loop. The two numeric options leave it null and raise a flag instead, because their
        // values are checked first.
        std::string* target = nullptr;
        bool isFrames = false, isSeed = false;
        if (a == "--data-dir")
            target = &out.dataDir;
        else if (a == "--content-url")
            target = &out.contentUrl;
        else if (a == "--script")
            target = &out.script;
        else if (a == "--screenshot")
            target = &out.screenshot;
        else if (a == "--frames")
            isFrames = true;
        else if (a == "--monkey")
            isSeed = true;
        else {
            error = "unknown option " + a;
            return false;
        }
        // An empty value counts as missing, since an empty string in Options means the option was
        // not given. A value that begins with dashes is accepted: "--script --frames" sets the
        // script to "--frames".
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = a + " needs a value";
            return false;
        }
        // Moves i onto the value, so the loop's own step then goes to the next option.
        const std::string& v = args[++i];
        if (isSeed) {
            long long seed = 0;  // up to 4294967295 also where long has 32 bits (WebAssembly)
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            // from_chars stops quietly at the first character that does not fit, so "12x" gives 12
            // with p at the x; comparing p with the end refuses it. A number too large for the
            // type comes back in ec. Seed 0 is valid, because -1 is what stands for no monkey.
            if (ec != std::errc() || p != v.data() + v.size() || seed < 0 || seed > 4294967295LL) {
                error = "--monkey needs a seed from 0 to 4294967295, not \"" + v + "\"";
                return false;
            }
            out.monkeySeed = seed;
        } else if (isFrames) {
            int n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // Zero is refused because a frame count of 0 already means run until closed.
            if (ec != std::errc() || p != v.data() + v.size() || n <= 0) {
                error = "--frames needs a positive whole number, not \"" + v + "\"";
                return false;
            }
            out.frames = n;
        } else {
            *target = v;
        }
    }
    return true;
}

std::string Options::Usage() {
    // The adjacent literals join into one string. Its limits and command names are written by
    // hand, so a change to Parse above or to ScriptRunner::ParseLine has to be repeated here.
    return "Usage: gridverse [--data-dir DIR] [--content-url URL] [--script FILE] [--screenshot FILE.png] [--frames N]\n"
           "\n"
           "  --data-dir DIR        keep settings and saves in DIR (default: the user's data folder)\n"
           "  --content-url URL     base URL of the content server (daily words)\n"
           "  --script FILE         play a script of input lines, then quit (- reads them from standard\n"
           "                        input one at a time, as they are needed)\n"
           "  --screenshot FILE.png write the last frame as a PNG when the game ends\n"
           "  --frames N            quit after N frames\n"
           "  --monkey SEED         tap random controls and points and press back, checking the game's\n"
           "                        invariants (3000 frames unless --frames says otherwise)\n"
           "  --help                show this text\n"
           "\n"
           "With --script, --frames or --screenshot the game advances in fixed 1/60 s frames as fast\n"
           "as it can (a screenshot alone is taken after one second of game time).\n"
           "\n"
           "Script lines (blank lines and lines starting with # are skipped):\n"
           "  wait SECONDS        let the game run\n"
           "  tap NODE/PATH       tap the middle of a node (\"Canvas/Board/Slot 3\", or a node name)\n"
           "  tap PATH | LABEL    tap the first control under PATH whose label is LABEL\n"
           "  tapxy X Y           tap a point of the 576 x 1024 screen (origin bottom-left, y up)\n"
           "  hold PATH SECONDS   press a node, keep the finger down, let go (the next lines go on meanwhile)\n"
           "  swipe X1 Y1 X2 Y2 S drag from one point to another over S seconds (paging, scrolling)\n"
           "  key NAME            press a key: escape, back, a, b, d, return, space, left, right, up, down\n"
           "  shot FILE.png       write the current frame as a PNG\n"
           "  quit                end the game (as closing the window does)\n"
           "  dump                print the screen, popups, coins, tappable controls and texts\n"
           "  echo TEXT           print TEXT (a marker for a program reading the output)\n"
           "  expect screen NAME  stop with exit status 3 unless NAME is the current screen\n"
           "  expect popup NAME   ... unless the popup NAME is open (on top or not)\n"
           "  expect nopopup      ... unless no popup is open\n"
           "  expect coins N      ... unless the loaded coin balance is N\n"
           "  expect text PATH T  ... unless the node PATH shows the text T (line breaks as \\n)\n"
           "  (an expectation may take up to 10 s of game time to come true)\n"
           "\n"
           "Keys while playing: Escape is the phone's back key. Builds with developer controls add A (dark\n"
           "mode on), B (dark mode off) and D (100 coins).\n"
           "With SDL_VIDEODRIVER=offscreen (or dummy) the game runs without a display.\n";
}

}  // namespace Gridverse

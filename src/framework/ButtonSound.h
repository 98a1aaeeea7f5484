#pragma once
#include <functional>
#include <utility>

namespace Quillhaven {

// The one button click of the game, for popups, screens and the crossword's handlers alike. The
// framework sits below the services, so the player is installed from above: the sound manager
// installs its own when it starts, and a scene without one may install another. With none
// installed (framework tests) nothing plays.
class ButtonSound {
public:
    static void Play() {
        if (Player()) Player()();
    }
    // Returns the player it replaces, so that a scene can put it back when it goes.
    static std::function<void()> Install(std::function<void()> player) { return std::exchange(Player(), std::move(player)); }

private:
    static std::function<void()>& Player() {
        static std::function<void()> player;
        return player;
    }
};

}  // namespace Quillhaven

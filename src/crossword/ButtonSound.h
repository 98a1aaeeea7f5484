#pragma once
#include <functional>

#include "services/SoundMgr.h"

namespace Quillhaven::Crossword {

// The button sound of the crossword's handlers: the sound manager's, unless a scene without one
// (the development scene) plugs in its own player here.
struct ButtonSound {
    static inline std::function<void()> play;
    static void Play() {
        if (play) {
            play();
        } else if (auto* sound = SoundMgr::Instance()) {
            sound->PlayOneShotButtonSound();
        }
    }
};

}  // namespace Quillhaven::Crossword

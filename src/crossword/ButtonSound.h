#pragma once
#include <functional>

namespace Quillhaven::Crossword {

// Where the crossword's button handlers play the shared button sound. The sound manager plugs
// itself in here; until it does, handlers stay silent.
struct ButtonSound {
    static inline std::function<void()> play;
    static void Play() {
        if (play) play();
    }
};

}  // namespace Quillhaven::Crossword

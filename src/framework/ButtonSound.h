#pragma once

namespace Quillhaven {

// The button click of the sound manager, reachable from the framework, which sits below the
// services. The sound manager installs the hook; without it (framework tests) nothing plays.
struct ButtonSound {
    static inline void (*hook)() = nullptr;
    static void Play() {
        if (hook) hook();
    }
};

}  // namespace Quillhaven

#pragma once

namespace Engine {

// Frame time. Game time is scaled by timeScale; real time is not. The frame loop (Scene::Step) is
// the only writer.
struct Time {
    static inline float deltaTime = 0;          // game seconds of this frame
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline double time = 0;              // game seconds since start
    static inline double realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    static inline long frameCount = 0;
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        time = realtimeSinceStartup = 0;
        timeScale = 1;
        frameCount = 0;
    }
};

}  // namespace Engine

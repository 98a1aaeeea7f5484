#pragma once
#include <future>

namespace Engine {

// Whether the platform can start threads: a browser page without cross-origin isolation cannot.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

// How work meant for a loading thread is started: on its own thread, or where there are none
// deferred to the first wait for its result (libc++'s async waits forever when a thread fails
// to start, so the choice is made here rather than by catching the failure).
inline constexpr std::launch BACKGROUND = HAS_THREADS ? std::launch::async : std::launch::deferred;

}  // namespace Engine

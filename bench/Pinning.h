#pragma once
// One core for every timed run, and the load average the figures are read beside.
#include <sched.h>

#include <cstdio>
#include <cstdlib>

namespace Gridverse::Bench {

// The last core this process may run on (a busy machine's first cores take most interrupts), or
// GV_BENCH_CORE.
inline int PickCore() {
    if (const char* c = std::getenv("GV_BENCH_CORE")) return std::atoi(c);
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    for (int c = CPU_SETSIZE - 1; c >= 0; --c)
        if (CPU_ISSET(c, &set)) return c;
    return 0;
}

// This process (and the threads it starts after) on one core.
inline int PinToOneCore() {
    int core = PickCore();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    sched_setaffinity(0, sizeof one, &one);
    return core;
}

inline void PrintLoadAverage(const char* when) {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

}  // namespace Gridverse::Bench

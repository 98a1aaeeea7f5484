/*
 * Picks weighted random indexes, reads the wall clock and measures angles between vectors; the
 * 360-degree angle builds on the unsigned one and mirrors it when the turn's sign is negative.
 */
#include "foundation/Utility.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Quillhaven {

double Utility::SystemTimeInMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

int Utility::RandomChoose(const std::vector<float>& probs, float uniform) {
    float total = 0;
    for (float p : probs) total += p;
    // Weights {1, 3} with uniform 0.5 give r = 2: it is not below 1, drops to 1, and 1 < 3 picks
    // index 1.
    float r = total * uniform;
    for (std::size_t j = 0; j < probs.size(); ++j) {
        if (r < probs[j]) return static_cast<int>(j);
        r -= probs[j];
    }
    // An empty list ends here too and gives -1.
    return static_cast<int>(probs.size()) - 1;
}

float Utility::Vector3AngleWith180(Engine::Vector3 v1, Engine::Vector3 v2) {
    float m = v1.Magnitude() * v2.Magnitude();
    if (m <= 1e-15f) return 0;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    float c = std::clamp(Dot(v1, v2) / m, -1.f, 1.f);
    return std::acos(c) * 180.f / Engine::Mathf::PI;
}

int Utility::AngleDir(Engine::Vector3 fwd, Engine::Vector3 targetDir, Engine::Vector3 up) {
    float d = Dot(Cross(fwd, targetDir), up);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

float Utility::Vector3AngleWith360(Engine::Vector3 v1, Engine::Vector3 v2) {
    float a = Vector3AngleWith180(v1, v2);
    // From (0, 0, 1), the vector (1, 0, 0) stays at 90 while (-1, 0, 0) has sign -1 and becomes
    // 360 - 90 = 270.
    if (AngleDir(v1, v2, {0, 1, 0}) == -1) {
        a = 360 - a;
        if (a > 359.9999f) a -= 360;
    }
    return a;
}

}  // namespace Quillhaven

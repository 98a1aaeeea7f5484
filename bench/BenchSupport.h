#pragma once
// What the frame benchmarks share: fixed frames of the real main scene, taps by path, and the
// statistics of their timings.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "framework/ScreenMgr.h"

namespace Gridverse::Bench {

using Engine::Input;
using Engine::Node;
using Engine::Scene;
using Engine::Vector2;
using ScreenID = Quillhaven::GameScreens::ScreenID;

inline constexpr float STEP = 1.f / 60.f;

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * p))];
}

inline void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Scene::Current().Step(STEP, STEP);
}
inline bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += STEP) {
        if (done()) return true;
        Scene::Current().Step(STEP, STEP);
    }
    return done();
}
inline ScreenID Current() {
    auto* s = Quillhaven::GameScreens::ScreenMgr::Instance()->GetCurrentScreen();
    return s ? s->ID() : ScreenID::None;
}
inline bool Tap(const std::string& path) {
    Node* n = Scene::Current().Find(path);
    if (!n || !n->ActiveInHierarchy()) return false;
    Vector2 at = n->WorldRect().Center();
    Input::PointerDown(at);
    StepFrames(1);
    Input::PointerUp(at);
    StepFrames(1);
    return true;
}

}  // namespace Gridverse::Bench

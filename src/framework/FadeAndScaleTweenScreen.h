#pragma once
#include <vector>

#include "framework/FadeScreen.h"
#include "framework/ScaleTweenAnimation.h"

namespace Quillhaven::GameScreens {

// A fading screen whose marked elements also pop in (and shrink back on the way out).
class FadeAndScaleTweenScreen : public FadeScreen {
public:
    // Found among the descendants on the first Enter or Exit, then kept.
    std::vector<ScaleTweenAnimation*> scaleTweenAnimations;

    void Enter(const ArgList& args) override;
    void Exit(const ArgList& args) override;

private:
    void Collect();
    bool collected = false;
};

}  // namespace Quillhaven::GameScreens

#pragma once
#include "engine/Component.h"
#include "engine/Tween.h"

namespace Quillhaven::GameScreens {

// Put on an element that pops in with its screen: scale 0.5 -> 1 on Play, back on Rewind.
class ScaleTweenAnimation : public Engine::Component {
public:
    static constexpr float DURATION = 0.25f;
    Engine::Tween scaleTween;

    void Play();
    void Rewind();
    void CreateTween();

private:
    void SetScale(float s);
};

}  // namespace Quillhaven::GameScreens

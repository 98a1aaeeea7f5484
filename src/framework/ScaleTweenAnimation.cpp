/*
 * Scales a node between half and full size with one tween, made on first use, reused by later runs
 * and rebuilt once it is no longer active.
 */
#include "framework/ScaleTweenAnimation.h"

#include "engine/Node.h"

namespace Quillhaven::GameScreens {

void ScaleTweenAnimation::SetScale(float s) { GetNode()->localScale = {s, s, s}; }

void ScaleTweenAnimation::CreateTween() {
    Engine::Node* node = GetNode();
    // Always 0.5 -> 1: Play sets 0.5 before every run, so the start is fixed rather than read.
    scaleTween = Engine::Tweens::To<float>([] { return 0.5f; },
                                           [node](float s) {
                                               node->localScale = {s, s, s};
                                           },
                                           1.f, DURATION, node->AliveToken());
    // Auto-kill is off so that a finished tween can be run again; it stays paused until a caller
    // picks the direction.
    scaleTween.SetEase(Engine::Ease::InOutQuad).SetAutoKill(false).Pause().SetLink(node);
}

void ScaleTweenAnimation::Play() {
    if (scaleTween.IsActive())
        scaleTween.Pause().Rewind(true);
    else
        CreateTween();
    // Shows the half size at once, without waiting for the tween's first update.
    SetScale(0.5f);
    scaleTween.PlayForward();
}

void ScaleTweenAnimation::Rewind() {
    if (scaleTween.IsActive())
        scaleTween.Pause().Complete();
    else
        CreateTween();
    SetScale(1.f);
    scaleTween.PlayBackwards();
}

}  // namespace Quillhaven::GameScreens

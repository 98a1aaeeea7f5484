#include "framework/MoveTweenPopupAnimation.h"

#include "engine/Screen.h"
#include "engine/TweenShortcuts.h"
#include "engine/Widgets.h"
#include "framework/NextFrame.h"
#include "framework/Popup.h"

namespace Quillhaven::Popups {

namespace {
// A hide asked for before the show moved at all has nothing to play backward, so the tween
// would never report it; the end is reported on the next frame instead (unless disposed).
void EndNextFrameIfNothingToRewind(const Engine::Sequence& seq, const std::shared_ptr<bool>& alive, std::function<void()> end) {
    if (seq.IsPlaying()) return;
    CallNextFrame(alive, std::move(end));
}

void KillSequence(Engine::Sequence& seq) {
    if (seq.core) seq.Kill(false);
    seq = Engine::Sequence();
}
}  // namespace

// ---------------------------------------------------------------- move

MoveTweenPopupAnimation::MoveTweenPopupAnimation(MoveDirection direction, float duration)
    : animationDuration(duration), moveDirection(direction) {}

MoveTweenPopupAnimation::~MoveTweenPopupAnimation() { Dispose(); }

void MoveTweenPopupAnimation::Init(Popup* popup) {
    targetTransform = popup->Window();
    if (!targetTransform) targetTransform = popup->GetNode();  // a popup without a panel slides whole
    animationSequence = Engine::Tweens::NewSequence();
    animationSequence.Append(
        Engine::Tweens::DOAnchorPos(targetTransform, {0, 0}, animationDuration, false).SetEase(Engine::Ease::InOutQuart));
    animationSequence.SetAutoKill(false).SetLink(popup->GetNode()).Pause();
}

Engine::Vector2 MoveTweenPopupAnimation::CalculateStartPosInDirection(MoveDirection d) const {
    const Engine::Canvas* canvas = targetTransform ? targetTransform->GetComponentInParent<Engine::Canvas>() : nullptr;
    float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;
    float w = static_cast<float>(Engine::Screen::width) / scale;
    float h = static_cast<float>(Engine::Screen::height) / scale;
    float x = HasFlag(d, MoveDirection::LeftToCenter) ? -w : HasFlag(d, MoveDirection::RightToCenter) ? w : 0.f;
    float y = HasFlag(d, MoveDirection::BottonToCenter) ? -h : HasFlag(d, MoveDirection::TopToCenter) ? h : 0.f;
    return {x, y};
}

void MoveTweenPopupAnimation::PlayForward() {
    if (!targetTransform) return;
    targetTransform->anchoredPosition = CalculateStartPosInDirection(moveDirection);
    animationSequence.PlayForward();
    animationSequence.OnComplete([this] { StartAnimationCallback(); });
}

void MoveTweenPopupAnimation::PlayBackward() {
    if (!targetTransform) return;
    targetTransform->anchoredPosition = {0, 0};
    animationSequence.PlayBackwards();
    animationSequence.OnRewind([this] { EndAnimationCallback(); });
    EndNextFrameIfNothingToRewind(animationSequence, alive, [this] { EndAnimationCallback(); });
}

void MoveTweenPopupAnimation::StartAnimationCallback() { onAnimationStart.Invoke(); }

void MoveTweenPopupAnimation::EndAnimationCallback() { onAnimationEnd.Invoke(); }

void MoveTweenPopupAnimation::Dispose() {
    KillSequence(animationSequence);
    *alive = false;
    onAnimationStart.Clear();
    onAnimationEnd.Clear();
}

// ---------------------------------------------------------------- scale

ScaleTweenPopupAnimation::~ScaleTweenPopupAnimation() { Dispose(); }

void ScaleTweenPopupAnimation::Init(Popup* popup) {
    scaleTransform = popup->GetNode();
    animationSequence = Engine::Tweens::NewSequence();
    animationSequence.Append(Engine::Tweens::DOScale(scaleTransform, Engine::Vector3{1, 1, 1}, animationDuration));
    animationSequence.SetEase(Engine::Ease::InOutQuart);
    animationSequence.SetAutoKill(false).SetLink(scaleTransform).Pause();
}

void ScaleTweenPopupAnimation::PlayForward() {
    if (!scaleTransform) return;
    scaleTransform->localScale = {0, 0, 0};
    animationSequence.PlayForward();
    animationSequence.OnComplete([this] { StartAnimationCallback(); });
}

void ScaleTweenPopupAnimation::PlayBackward() {
    if (!scaleTransform) return;
    animationSequence.PlayBackwards();
    animationSequence.OnRewind([this] { EndAnimationCallback(); });
    EndNextFrameIfNothingToRewind(animationSequence, alive, [this] { EndAnimationCallback(); });
}

void ScaleTweenPopupAnimation::StartAnimationCallback() { onAnimationStart.Invoke(); }

void ScaleTweenPopupAnimation::EndAnimationCallback() { onAnimationEnd.Invoke(); }

void ScaleTweenPopupAnimation::Dispose() {
    KillSequence(animationSequence);
    *alive = false;
    onAnimationStart.Clear();
    onAnimationEnd.Clear();
}

}  // namespace Quillhaven::Popups

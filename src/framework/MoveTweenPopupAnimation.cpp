/*
 * Drives a popup's show and hide with one reusable sequence that Init builds. Showing sets the
 * node's start value and plays the sequence forward; hiding plays it backward, and each arrival is
 * passed on to the event lists. Init must come first: without a target node the play methods
 * return and no event is raised. Dispose drops the sequence and the listeners together, and the
 * destructor calls it as well.
 */
#include "framework/MoveTweenPopupAnimation.h"

#include "engine/Screen.h"
#include "engine/TweenShortcuts.h"
#include "engine/Widgets.h"
#include "framework/NextFrame.h"
#include "framework/Popup.h"

namespace Quillhaven::Popups {

// ---------------------------------------------------------------- shared

TweenPopupAnimation::~TweenPopupAnimation() { Dispose(); }

void TweenPopupAnimation::PlaySequenceForward() {
    animationSequence.PlayForward();
    // The start event is raised when the show has arrived, not when it begins.
    animationSequence.OnComplete([this] { StartAnimationCallback(); });
}

void TweenPopupAnimation::PlaySequenceBackward() {
    animationSequence.PlayBackwards();
    animationSequence.OnRewind([this] { EndAnimationCallback(); });
    // A hide asked for before the show moved at all has nothing to play backward, so the tween
    // would never report it; the end is reported on the next frame instead (unless disposed).
    if (!animationSequence.IsPlaying()) CallNextFrame(alive, [this] { EndAnimationCallback(); });
}

void TweenPopupAnimation::StartAnimationCallback() { onAnimationStart.Invoke(); }

void TweenPopupAnimation::EndAnimationCallback() { onAnimationEnd.Invoke(); }

void TweenPopupAnimation::Dispose() {
    // Dispose can run before Init has built a sequence, or a second time from the destructor; the
    // core check skips the Kill then.
    if (animationSequence.core) animationSequence.Kill(false);
    animationSequence = Engine::Sequence();
    *alive = false;
    onAnimationStart.Clear();
    onAnimationEnd.Clear();
}

// ---------------------------------------------------------------- move

MoveTweenPopupAnimation::MoveTweenPopupAnimation(MoveDirection direction, float duration)
    : TweenPopupAnimation(duration), moveDirection(direction) {}

void MoveTweenPopupAnimation::Init(Popup* popup) {
    targetTransform = popup->Window();
    if (!targetTransform) targetTransform = popup->GetNode();  // a popup without a panel slides whole
    animationSequence = Engine::Tweens::NewSequence();
    // Only the end position is given here; PlayForward moves the node to its start position before
    // the sequence runs.
    animationSequence.Append(
        Engine::Tweens::DOAnchorPos(targetTransform, {0, 0}, animationDuration, false).SetEase(Engine::Ease::InOutQuart));
    // Auto-kill is off because the finished sequence is needed again for the hide and for later
    // shows; it is paused so that nothing moves until PlayForward.
    animationSequence.SetAutoKill(false).SetLink(popup->GetNode()).Pause();
}

Engine::Vector2 MoveTweenPopupAnimation::CalculateStartPosInDirection(MoveDirection d) const {
    const Engine::Canvas* canvas = targetTransform ? targetTransform->GetComponentInParent<Engine::Canvas>() : nullptr;
    float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;
    float w = static_cast<float>(Engine::Screen::width) / scale;
    float h = static_cast<float>(Engine::Screen::height) / scale;
    // The axes are independent, so flags can be combined: LeftToCenter | TopToCenter on a
    // 1080x1920 screen at scale 2 gives (-540, 960). If opposite flags are both set, left wins
    // over right and bottom over top; an axis without a flag stays at 0.
    float x = HasFlag(d, MoveDirection::LeftToCenter) ? -w : HasFlag(d, MoveDirection::RightToCenter) ? w : 0.f;
    float y = HasFlag(d, MoveDirection::BottonToCenter) ? -h : HasFlag(d, MoveDirection::TopToCenter) ? h : 0.f;
    return {x, y};
}

void MoveTweenPopupAnimation::PlayForward() {
    if (!targetTransform) return;
    // Worked out again on every show, so a changed screen size or canvas scale is taken into
    // account.
    targetTransform->anchoredPosition = CalculateStartPosInDirection(moveDirection);
    PlaySequenceForward();
}

void MoveTweenPopupAnimation::PlayBackward() {
    if (!targetTransform) return;
    targetTransform->anchoredPosition = {0, 0};
    PlaySequenceBackward();
}

// ---------------------------------------------------------------- scale

void ScaleTweenPopupAnimation::Init(Popup* popup) {
    // The popup's own node is scaled, so everything under it shrinks and grows together, unlike
    // the slide, which prefers the window alone.
    scaleTransform = popup->GetNode();
    animationSequence = Engine::Tweens::NewSequence();
    animationSequence.Append(Engine::Tweens::DOScale(scaleTransform, Engine::Vector3{1, 1, 1}, animationDuration));
    animationSequence.SetEase(Engine::Ease::InOutQuart);
    animationSequence.SetAutoKill(false).SetLink(scaleTransform).Pause();
}

void ScaleTweenPopupAnimation::PlayForward() {
    if (!scaleTransform) return;
    scaleTransform->localScale = {0, 0, 0};
    PlaySequenceForward();
}

void ScaleTweenPopupAnimation::PlayBackward() {
    if (!scaleTransform) return;
    // No scale is set here, unlike in PlayForward: the hide runs back from wherever the sequence
    // stands.
    PlaySequenceBackward();
}

}  // namespace Quillhaven::Popups

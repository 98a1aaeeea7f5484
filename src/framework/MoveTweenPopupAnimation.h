#pragma once
#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "framework/PopupAnimation.h"

namespace Quillhaven::Popups {

// What both popup animations share: one paused sequence, played forward to show and backward to
// hide, the two events it reports and their disposal. A subclass builds the sequence in Init and
// sets its node's start value before playing.
class TweenPopupAnimation : public IPopupAnimation {
public:
    explicit TweenPopupAnimation(float duration = 0.5f) : animationDuration(duration) {}
    ~TweenPopupAnimation() override;

    float animationDuration = 0.5f;
    Engine::Sequence animationSequence;

    EventList<>& OnAnimationStart() override { return onAnimationStart; }
    EventList<>& OnAnimationEnd() override { return onAnimationEnd; }
    void Dispose() override;
    bool Settled() const override { return !animationSequence.IsPlaying(); }
    virtual void StartAnimationCallback();
    virtual void EndAnimationCallback();

protected:
    // Play the sequence and report its arrival at the end (show) or back at the start (hide).
    void PlaySequenceForward();
    void PlaySequenceBackward();

private:
    EventList<> onAnimationStart, onAnimationEnd;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Slides the popup's window in from a screen edge to the centre, and back out.
class MoveTweenPopupAnimation : public TweenPopupAnimation {
public:
    // Bit flags (the name BottonToCenter is spelled so).
    enum class MoveDirection : std::int32_t {
        None = 0,
        LeftToCenter = 1,
        RightToCenter = 2,
        TopToCenter = 4,
        BottonToCenter = 8,
    };

    MoveTweenPopupAnimation(MoveDirection moveDirection, float animationDuration);

    Engine::Node* targetTransform = nullptr;
    MoveDirection moveDirection = MoveDirection::None;

    void Init(Popup* popup) override;
    void PlayForward() override;
    void PlayBackward() override;

    // Where the window starts: one screen width/height off centre, in its canvas's units.
    Engine::Vector2 CalculateStartPosInDirection(MoveDirection d) const;
};

constexpr MoveTweenPopupAnimation::MoveDirection operator|(MoveTweenPopupAnimation::MoveDirection a,
                                                           MoveTweenPopupAnimation::MoveDirection b) {
    return static_cast<MoveTweenPopupAnimation::MoveDirection>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(MoveTweenPopupAnimation::MoveDirection value, MoveTweenPopupAnimation::MoveDirection flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
}

// Grows the whole popup from nothing and shrinks it back (no flow of the game uses it).
class ScaleTweenPopupAnimation : public TweenPopupAnimation {
public:
    Engine::Node* scaleTransform = nullptr;

    void Init(Popup* popup) override;
    void PlayForward() override;
    void PlayBackward() override;
};

// The way most popups come in: sliding up from the bottom edge.
inline std::unique_ptr<MoveTweenPopupAnimation> SlideFromBottom(float duration = 0.25f) {
    return std::make_unique<MoveTweenPopupAnimation>(MoveTweenPopupAnimation::MoveDirection::BottonToCenter, duration);
}

}  // namespace Quillhaven::Popups

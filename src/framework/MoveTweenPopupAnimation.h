#pragma once
#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "framework/PopupAnimation.h"

namespace Quillhaven::Popups {

// Slides the popup's window in from a screen edge to the centre, and back out.
class MoveTweenPopupAnimation : public IPopupAnimation {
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
    ~MoveTweenPopupAnimation() override;

    Engine::Node* targetTransform = nullptr;
    float animationDuration = 0.5f;
    MoveDirection moveDirection = MoveDirection::None;
    Engine::Sequence animationSequence;

    void Init(Popup* popup) override;
    EventList<>& OnAnimationStart() override { return onAnimationStart; }
    EventList<>& OnAnimationEnd() override { return onAnimationEnd; }
    void Dispose() override;
    void PlayForward() override;
    void PlayBackward() override;
    virtual void StartAnimationCallback();
    virtual void EndAnimationCallback();

    // Where the window starts: one screen width/height off centre, in its canvas's units.
    Engine::Vector2 CalculateStartPosInDirection(MoveDirection d) const;

private:
    EventList<> onAnimationStart, onAnimationEnd;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

constexpr MoveTweenPopupAnimation::MoveDirection operator|(MoveTweenPopupAnimation::MoveDirection a,
                                                           MoveTweenPopupAnimation::MoveDirection b) {
    return static_cast<MoveTweenPopupAnimation::MoveDirection>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(MoveTweenPopupAnimation::MoveDirection value, MoveTweenPopupAnimation::MoveDirection flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
}

// Grows the whole popup from nothing and shrinks it back (no flow of the game uses it).
class ScaleTweenPopupAnimation : public IPopupAnimation {
public:
    ScaleTweenPopupAnimation() = default;
    ~ScaleTweenPopupAnimation() override;

    Engine::Node* scaleTransform = nullptr;
    float animationDuration = 0.5f;
    Engine::Sequence animationSequence;

    void Init(Popup* popup) override;
    EventList<>& OnAnimationStart() override { return onAnimationStart; }
    EventList<>& OnAnimationEnd() override { return onAnimationEnd; }
    void Dispose() override;
    void PlayForward() override;
    void PlayBackward() override;
    virtual void StartAnimationCallback();
    virtual void EndAnimationCallback();

private:
    EventList<> onAnimationStart, onAnimationEnd;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Quillhaven::Popups

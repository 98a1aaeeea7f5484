#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace Quillhaven::Crossword {

// Plays the scene's animation every time its node becomes active and reports its last frame.
// The scene decides what the animation is (build); the owner decides what its end does.
class MarkAnimation : public Engine::Component {
public:
    // Set in the scene: makes the animation of the node (not yet playing).
    std::function<Engine::Sequence(Engine::Node*)> build;
    std::function<void()> onLastFrame;

    void OnEnable() override;
    void OnDisable() override;
    bool IsPlaying() const { return sequence.IsActive() && sequence.IsPlaying(); }

private:
    Engine::Sequence sequence;
};

// The right (O) or wrong (X) mark over the board; the end of its animation runs the action it
// was shown with.
class AnswerOXResult : public Engine::Component {
public:
    // Set in the scene: the node whose MarkAnimation shows the mark, and the two marks under it.
    Engine::Node* animator = nullptr;
    Engine::Node* oMark = nullptr;
    Engine::Node* xMark = nullptr;

    std::function<void()> endAnimationAction;

    void Awake() override;
    void ShowOResult(std::function<void()> endAction);
    void ShowXResult(std::function<void()> endAction);
    void OnEndAnimation();

private:
    void Show(bool right, std::function<void()> endAction);
};

}  // namespace Quillhaven::Crossword

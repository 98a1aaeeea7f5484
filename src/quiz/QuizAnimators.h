#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Widgets.h"

namespace Quillhaven::Crossword {

// Plays an animation authored in the scene: activating the node starts it, and its last frame
// calls OnAnimationEnd, which runs the stored callback once and hides the node again.
class QuizAnimator : public Engine::Component {
public:
    std::function<void()> animationEndAction;

    void OnAnimationEnd();

protected:
    void Begin(std::function<void()> endAction);
};

// The count-down before the first question.
class ReadyAnimator : public QuizAnimator {
public:
    void PlayAnimation(std::function<void()> endAction);
};

// The time-over animation of the ability test.
class TimeOutAnimator : public QuizAnimator {
public:
    void PlayAnimation(std::function<void()> endAction);
};

// Shows the correct word after a wrong answer.
class WrongWordAnimator : public QuizAnimator {
public:
    // Set in the scene.
    Engine::Text* wordText = nullptr;

    void PlayAnimation(std::function<void()> endAction, const std::string& word);
};

}  // namespace Quillhaven::Crossword

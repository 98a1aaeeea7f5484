/*
 * Starts scene animations by switching their node on, and runs a stored callback when they end.
 * Each PlayAnimation passes its callback to Begin; OnAnimationEnd later runs it and hides the
 * node.
 */
#include "quiz/QuizAnimators.h"

#include <utility>

#include "engine/Node.h"
#include "services/SoundMgr.h"

namespace Quillhaven::Crossword {

void QuizAnimator::Begin(std::function<void()> endAction) {
    // Replaces the callback of a run that has not ended, which is then never called.
    animationEndAction = std::move(endAction);
    // A replay restarts the authored animation from its first frame.
    if (GetNode()->ActiveSelf()) GetNode()->SetActive(false);
    GetNode()->SetActive(true);
}

void QuizAnimator::OnAnimationEnd() {
    // Taken out first: the callback may start this animator again.
    auto action = std::move(animationEndAction);
    animationEndAction = nullptr;
    if (action) action();
    // A callback that restarted this animator has stored a new action, so the node must stay
    // active.
    if (!action || !animationEndAction) GetNode()->SetActive(false);
}

static void PlayCountDown() {
    if (auto* sound = SoundMgr::Instance()) sound->PlayOneShot(sound->countDown);
}

void ReadyAnimator::PlayAnimation(std::function<void()> endAction) {
    Begin(std::move(endAction));
    PlayCountDown();
}

void TimeOutAnimator::PlayAnimation(std::function<void()> endAction) {
    Begin(std::move(endAction));
    PlayCountDown();
}

void WrongWordAnimator::PlayAnimation(std::function<void()> endAction, const std::string& word) {
    if (wordText) wordText->SetText(word);
    Begin(std::move(endAction));
}

}  // namespace Quillhaven::Crossword

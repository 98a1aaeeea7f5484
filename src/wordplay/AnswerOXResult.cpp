#include "wordplay/AnswerOXResult.h"

#include <utility>

namespace Quillhaven::Crossword {

void MarkAnimation::OnEnable() {
    if (!sequence.core && build) {
        // Made once and replayed: a mark shown a hundred times is one animation.
        sequence = build(GetNode());
        sequence.SetAutoKill(false).SetLink(GetNode()).OnComplete([this] {
            if (onLastFrame) onLastFrame();
        });
    }
    if (sequence.IsActive()) {
        sequence.Restart();
    } else if (onLastFrame) {
        // No animation in the scene: the mark still ends, on the next frame like any animation.
        Engine::Sequence none = Engine::Tweens::NewSequence();
        none.AppendInterval(0).OnComplete([token = AliveToken(), this] {
            if (!token.expired() && *token.lock() && IsActiveAndEnabled() && onLastFrame) onLastFrame();
        });
        none.SetLink(GetNode());
    }
}

void MarkAnimation::OnDisable() {
    if (sequence.IsActive()) sequence.Pause();
}

void AnswerOXResult::Awake() {
    if (!animator) return;
    if (auto* animation = animator->GetComponent<MarkAnimation>()) animation->onLastFrame = [this] { OnEndAnimation(); };
}

void AnswerOXResult::ShowOResult(std::function<void()> endAction) { Show(true, std::move(endAction)); }
void AnswerOXResult::ShowXResult(std::function<void()> endAction) { Show(false, std::move(endAction)); }

void AnswerOXResult::Show(bool right, std::function<void()> endAction) {
    endAnimationAction = std::move(endAction);
    if (oMark) oMark->SetActive(right);
    if (xMark) xMark->SetActive(!right);
    if (!animator) return;
    // A mark shown while the other still plays starts its animation over.
    if (animator->ActiveSelf()) animator->SetActive(false);
    animator->SetActive(true);
}

void AnswerOXResult::OnEndAnimation() {
    // Taken out first, so that an action that runs again later is never the one kept.
    std::function<void()> action = std::move(endAnimationAction);
    endAnimationAction = nullptr;
    if (action) action();
    if (animator) animator->SetActive(false);
}

}  // namespace Quillhaven::Crossword

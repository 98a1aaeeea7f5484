#pragma once
#include <memory>

#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "framework/GameScreen.h"

namespace Quillhaven::GameScreens {

// A screen that fades its whole subtree in on Enter and out on Exit, taking no taps while it
// fades. The node stays visible through the fade-out and is hidden when it has rewound.
class FadeScreen : public GameScreen {
public:
    Engine::CanvasGroup* canvasGroup = nullptr;  // the node's own group when not set
    float fadeDuration = 0.25f;
    Engine::Tween canvasGroupTween;

    void Init(StateMachine::IAnyStateMachine* machine) override;
    void Enter(const ArgList& args) override;
    void Exit(const ArgList& args) override;

    // Called with the Enter / Exit arguments once the fade has finished.
    virtual void OnEnterFadeComplete(const ArgList& /*args*/) {}
    virtual void OnExitFadeComplete(const ArgList& /*args*/) {}

private:
    void SetInput(bool on);
    void FinishExit(const ArgList& args);
    // Replaced on every Enter and Exit, so a deferred finish of an older Exit is dropped.
    std::shared_ptr<bool> fadeToken;
};

}  // namespace Quillhaven::GameScreens

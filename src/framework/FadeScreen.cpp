#include "framework/FadeScreen.h"

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "framework/NextFrame.h"

namespace Quillhaven::GameScreens {

void FadeScreen::Init(StateMachine::IAnyStateMachine* machine) {
    GameScreen::Init(machine);
    if (!canvasGroup) canvasGroup = GetNode()->GetComponent<Engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = GetNode()->AddComponent<Engine::CanvasGroup>();
    Engine::CanvasGroup* group = canvasGroup;
    // Fixed end points (0 -> 1) instead of reading the start alpha: the same fade every time.
    canvasGroupTween = Engine::Tweens::To<float>([] { return 0.f; }, [group](float a) { group->alpha = a; }, 1.f, fadeDuration,
                                                 group->AliveToken());
    canvasGroupTween.SetEase(Engine::Ease::InOutQuad).SetAutoKill(false).SetLink(GetNode()).Pause();
}

void FadeScreen::SetInput(bool on) {
    canvasGroup->interactable = on;
    canvasGroup->blocksRaycasts = on;
    // Controls take their look when they are enabled or pressed; a change of the group alone
    // would leave a screen entered again showing its buttons disabled.
    for (auto* control : GetNode()->GetComponentsInChildren<Engine::Selectable>(true)) control->DoStateTransition();
}

void FadeScreen::Enter(const ArgList& args) {
    GameScreen::Enter(args);
    fadeToken = std::make_shared<bool>(true);
    canvasGroup->alpha = 0;
    SetInput(false);
    canvasGroupTween.OnComplete([this, args] {
        SetInput(true);
        OnEnterFadeComplete(args);
    });
    // Entered again in the frame it was left (ChangeState to itself, A -> B -> A): the fade still
    // stands at its end. Drop the exit's finish and start over from 0, or the fade never runs
    // and the screen stays blank with input off.
    canvasGroupTween.OnRewind(nullptr);
    if (canvasGroupTween.Elapsed() > 0) canvasGroupTween.Rewind();
    canvasGroupTween.PlayForward();
}

void FadeScreen::Exit(const ArgList& args) {
    fadeToken = std::make_shared<bool>(true);
    canvasGroup->alpha = 1;
    SetInput(false);
    canvasGroupTween.OnRewind([this, args] { FinishExit(args); });
    canvasGroupTween.PlayBackwards();
    // Left before its fade-in moved at all: nothing to rewind, so the tween would never call
    // back; finish on the next frame instead.
    if (!canvasGroupTween.IsPlaying()) {
        Engine::Ref<Engine::Component> self(this, AliveToken());
        CallNextFrame(fadeToken, [self, args] {
            if (auto* s = static_cast<FadeScreen*>(self.Get())) s->FinishExit(args);
        });
    }
}

void FadeScreen::FinishExit(const ArgList& args) {
    GetNode()->SetActive(false);
    OnExitFadeComplete(args);
}

}  // namespace Quillhaven::GameScreens

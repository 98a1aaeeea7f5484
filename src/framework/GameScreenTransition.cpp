/*
 * Slides two screens at once: the new one enters through the manager before its slide, while the
 * old one moves out and is exited only when its own slide ends. Both can therefore be active
 * during the slide. The isAnimating flag drops requests made meanwhile, and is cleared when the
 * new screen arrives or when Enter throws.
 */
#include "framework/GameScreenTransition.h"

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/TweenShortcuts.h"
#include "framework/ScreenMgr.h"

namespace Quillhaven::GameScreens {

void GameScreenTransition::SwitchScreen(ScreenID screenID, XMoveDir xMoveDir, YMoveDir yMoveDir, const ArgList& exitParams,
                                        const ArgList& enterParams) {
    if (isAnimating) return;
    isAnimating = true;
    ScreenMgr* mgr = ScreenMgr::Instance();
    // Read before Enter, which can make the new screen the current one.
    GameScreen* oldScreen = mgr->GetCurrentScreen();

    try {
        mgr->Enter(screenID, enterParams);
    } catch (...) {
        isAnimating = false;  // a wrong name must not block every later switch
        throw;
    }
    // The screen asked for, also when it was active already and so did not become the current one.
    GameScreen* newScreen = mgr->StateMachine()->GetStateInRegisteredStates(GameScreen::ScreenIDName(screenID));
    Engine::Node* newRect = newScreen->GetNode();

    auto* canvas = newRect->GetComponentInParent<Engine::Canvas>();
    float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;
    float w = static_cast<float>(Engine::Screen::width) / scale;
    float h = static_cast<float>(Engine::Screen::height) / scale;
    float x = static_cast<float>(xMoveDir), y = static_cast<float>(yMoveDir);

    // A switch to the screen already current must not slide it out and then exit it.
    if (oldScreen && oldScreen != newScreen) {
        Engine::Node* oldRect = oldScreen->GetNode();
        oldRect->anchoredPosition = {0, 0};
        ScreenID oldId = oldScreen->ID();
        // The old screen leaves opposite the side the new one comes from: with Right, on a
        // 1080-pixel width at scale 2, the new one starts at x = 540 and the old one ends at -540.
        Engine::Tweens::DOAnchorPos(oldRect, {-x * w, -y * h}, animationDuration).OnComplete([oldId, exitParams] {
            ScreenMgr::Instance()->Exit(oldId, exitParams);
        });
    }
    newRect->anchoredPosition = {x * w, y * h};
    // The callback may run after this component is gone, so it goes through a checked reference
    // instead of capturing this.
    Engine::Ref<Engine::Component> self(this, AliveToken());
    Engine::Tweens::DOAnchorPos(newRect, {0, 0}, animationDuration).OnComplete([self] {
        if (auto* t = static_cast<GameScreenTransition*>(self.Get())) t->isAnimating = false;
    });
}

}  // namespace Quillhaven::GameScreens

#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Input.h"

namespace Quillhaven {

// A horizontal swipe that starts on its node. Moving the finger right to left raises the right
// swipe (the next page), left to right the left swipe.
class Swiper : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    float variation = 100;
    std::function<void()> leftSwipeAction;
    std::function<void()> rightSwipeAction;

    // Needed so the pointer-up comes back to this node.
    void OnPointerDown(Engine::PointerEventData&) override {}
    void OnPointerUp(Engine::PointerEventData& e) override { Swipe(e.pressPosition.x - e.position.x); }

    // d: press x minus release x.
    void Swipe(float d) const {
        if (d >= variation) {
            if (rightSwipeAction) rightSwipeAction();
        } else if (d <= -variation) {
            if (leftSwipeAction) leftSwipeAction();
        }
    }
};

}  // namespace Quillhaven

#pragma once
#include "engine/Component.h"
#include "engine/Input.h"
#include "foundation/EventList.h"

namespace Quillhaven {

// Tells when its node is held down and let go (a zoom button that works while pressed).
// A caller that sets its callback, rather than adding one, clears the event first.
class PressChecker : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    bool IsPressing() const { return isPressing; }
    EventList<> onPointerDown;
    EventList<> onPointerUp;

    void OnPointerDown(Engine::PointerEventData&) override {
        isPressing = true;
        onPointerDown.Invoke();
    }
    void OnPointerUp(Engine::PointerEventData&) override {
        isPressing = false;
        onPointerUp.Invoke();
    }

private:
    bool isPressing = false;
};

}  // namespace Quillhaven

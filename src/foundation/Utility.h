#pragma once
#include "engine/Input.h"
#include "engine/Math.h"

namespace Quillhaven {

struct Utility {
    // The primary button went down this frame, or the first touch began.
    static bool MouseDown() {
        using Engine::Input;
        return Input::GetMouseButtonDown(0) || (Input::TouchCount() > 0 && Input::GetTouch(0).phase == Engine::TouchPhase::Began);
    }
    // The primary button went up this frame, or the first touch ended.
    static bool MouseUp() {
        using Engine::Input;
        return Input::GetMouseButtonUp(0) || (Input::TouchCount() > 0 && Input::GetTouch(0).phase == Engine::TouchPhase::Ended);
    }
    // The first touch's position; the mouse is not read, so (0, 0) without a touch.
    static Engine::Vector2 MousePosition() {
        using Engine::Input;
        return Input::TouchCount() > 0 ? Input::GetTouch(0).position : Engine::Vector2{0, 0};
    }
};

}  // namespace Quillhaven

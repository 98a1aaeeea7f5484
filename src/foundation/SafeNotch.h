#pragma once
#include "engine/Component.h"
#include "engine/Screen.h"

namespace Quillhaven {

class SafeNotch : public Engine::Component {
public:
    // A notch or cut-out takes part of the screen height away from the safe area.
    static bool IsIOSNotchDesign() { return Engine::Screen::safeArea.height < static_cast<float>(Engine::Screen::height); }
};

}  // namespace Quillhaven

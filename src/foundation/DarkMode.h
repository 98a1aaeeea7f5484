#pragma once
#include <optional>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "foundation/EventList.h"

namespace Quillhaven {

// The process-wide dark-mode switch. Every assignment raises DrakModeChangeAction (spelled so),
// also one that does not change the value.
class DarkMode {
public:
    static bool UseDarkMode() { return useDarkMode; }
    static void SetUseDarkMode(bool value) {
        useDarkMode = value;
        DrakModeChangeAction.Invoke(value);
    }
    static inline EventList<bool> DrakModeChangeAction;

private:
    static inline bool useDarkMode = false;
};

// A pair of pictures; the active one follows the switch at each call.
struct DarkModeSprite {
    Engine::SpritePtr darkModeSprite;
    Engine::SpritePtr lightModeSprite;
    Engine::SpritePtr ActiveModeSprite() const { return DarkMode::UseDarkMode() ? darkModeSprite : lightModeSprite; }
};

// Base of UI components that look different in dark mode.
class DarkModeComponent : public Engine::Component {
public:
    virtual void DarkModeChanged(bool darkMode) = 0;
    void OnEnable() override {
        if (!darkMode.has_value() || *darkMode != DarkMode::UseDarkMode()) CallDarkModeChanged(DarkMode::UseDarkMode());
        DarkMode::DrakModeChangeAction.Add(this, &DarkModeComponent::CallDarkModeChanged);
    }
    void OnDisable() override { DarkMode::DrakModeChangeAction.Remove(this, &DarkModeComponent::CallDarkModeChanged); }
    ~DarkModeComponent() override { DarkMode::DrakModeChangeAction.Remove(this, &DarkModeComponent::CallDarkModeChanged); }

    // The mode last applied; empty until the first call.
    std::optional<bool> darkMode;

private:
    void CallDarkModeChanged(bool value) {
        darkMode = value;
        DarkModeChanged(value);
    }
};

}  // namespace Quillhaven

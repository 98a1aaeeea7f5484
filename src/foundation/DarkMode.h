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

class IDarkModeChangeable {
public:
    virtual ~IDarkModeChangeable() = default;
    virtual void DarkModeChanged(bool darkMode) = 0;
};

// Base of UI components that look different in dark mode. Overrides of DarkModeChanged record
// the mode they applied in darkMode; one that does not is called again on every activation.
class DarkModeComponent : public Engine::Component, public IDarkModeChangeable {
public:
    void DarkModeChanged(bool darkMode) override = 0;
    void OnEnable() override {
        if (!darkMode.has_value() || *darkMode != DarkMode::UseDarkMode()) DarkModeChanged(DarkMode::UseDarkMode());
        DarkMode::DrakModeChangeAction.Add(this, &DarkModeComponent::DarkModeChanged);
    }
    void OnDisable() override { DarkMode::DrakModeChangeAction.Remove(this, &DarkModeComponent::DarkModeChanged); }
    ~DarkModeComponent() override { DarkMode::DrakModeChangeAction.Remove(this, &DarkModeComponent::DarkModeChanged); }

    // The mode last applied; empty until an override sets it.
    std::optional<bool> darkMode;
};

}  // namespace Quillhaven

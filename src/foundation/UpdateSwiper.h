#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quillhaven {

// A horizontal swipe anywhere on the screen, read from the first touch every frame; ignored
// while a popup is open. Directions as Swiper.
class UpdateSwiper : public Engine::Component {
public:
    Engine::Vector2 pressPosition;
    float variation = 100;
    std::function<void()> leftSwipeAction;
    std::function<void()> rightSwipeAction;

    // Set by the popup manager; unset means no popup is ever open.
    static inline std::function<bool()> isAnyPopupOpen;

    void OnEnable() override;
    void Update() override;

private:
    bool pressSeen = false;
};

}  // namespace Quillhaven

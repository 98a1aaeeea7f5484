#include "foundation/UpdateSwiper.h"

#include "foundation/Utility.h"

namespace Quillhaven {

void UpdateSwiper::OnEnable() { pressSeen = false; }

void UpdateSwiper::Update() {
    if (Utility::MouseDown()) {
        pressPosition = Utility::MousePosition();
        pressSeen = true;
    }
    if (!Utility::MouseUp()) return;
    // A release whose press came before this swiper was there (the tap that opened its screen)
    // is no swipe.
    bool seen = pressSeen;
    pressSeen = false;
    if (!seen || (isAnyPopupOpen && isAnyPopupOpen())) return;
    float d = pressPosition.x - Utility::MousePosition().x;
    if (d >= variation) {
        if (rightSwipeAction) rightSwipeAction();
    } else if (d <= -variation) {
        if (leftSwipeAction) leftSwipeAction();
    }
}

}  // namespace Quillhaven

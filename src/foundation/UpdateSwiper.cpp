#include "foundation/UpdateSwiper.h"

#include "foundation/Utility.h"

namespace Quillhaven {

void UpdateSwiper::Update() {
    if (Utility::MouseDown()) pressPosition = Utility::MousePosition();
    if (!Utility::MouseUp() || (isAnyPopupOpen && isAnyPopupOpen())) return;
    float d = pressPosition.x - Utility::MousePosition().x;
    if (d >= variation) {
        if (rightSwipeAction) rightSwipeAction();
    } else if (d <= -variation) {
        if (leftSwipeAction) leftSwipeAction();
    }
}

}  // namespace Quillhaven

/*
 * Swaps an image's sprite between two pictures and keeps a flag for the state last set, seeded at
 * start from the picture already showing.
 */
#include "foundation/ImageSwap.h"

#include "engine/Node.h"

namespace Quillhaven {

Engine::Image* ImageSwap::Image() {
    if (!image && GetNode()) image = GetNode()->GetComponent<Engine::Image>();
    return image;
}

void ImageSwap::Start() {
    Engine::Image* img = Image();
    isActive = img && img->sprite == activatedSprite;
}

void ImageSwap::SetSprite(bool active, bool setNativeSize) {
    if (Engine::Image* img = Image()) {
        img->sprite = active ? activatedSprite : deadtivatedSprite;
        if (setNativeSize) img->SetNativeSize();
    }
    // Recorded even when there is no image to change.
    isActive = active;
}

}  // namespace Quillhaven

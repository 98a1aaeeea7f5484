/*
 * Switches an image between two sprites. Start derives the active flag from the sprite being
 * shown, while SetSprite stores it even when no image is found.
 */
#include "foundation/SpriteSwap.h"

#include "engine/Node.h"

namespace Quillhaven {

Engine::Image* SpriteSwap::GetRenderer() {
    if (!spriteRenderer) spriteRenderer = GetNode()->GetComponent<Engine::Image>();
    return spriteRenderer;
}

void SpriteSwap::Start() {
    Engine::Image* r = GetRenderer();
    isActive = r && r->sprite == activatedSprite;
}

void SpriteSwap::SetSprite(bool active) {
    if (Engine::Image* r = GetRenderer()) r->sprite = active ? activatedSprite : deadtivatedSprite;
    isActive = active;
}

}  // namespace Quillhaven

#pragma once
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Widgets.h"

namespace Quillhaven {

// Switches a picture between two sprites (the engine draws sprites with an image).
class SpriteSwap : public Engine::Component {
public:
    Engine::SpritePtr activatedSprite;
    Engine::SpritePtr deadtivatedSprite;  // spelled so
    Engine::Image* spriteRenderer = nullptr;

    // The renderer: the image on this node when not set, looked up once and kept.
    Engine::Image* GetRenderer();
    bool IsActive() const { return isActive; }

    void Start() override;
    void SetSprite(bool active);

private:
    bool isActive = false;
};

}  // namespace Quillhaven

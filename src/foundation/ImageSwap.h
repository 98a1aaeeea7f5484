#pragma once
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Widgets.h"

namespace Quillhaven {

// Switches an image between two pictures (O/X marks, zoom in/out).
class ImageSwap : public Engine::Component {
public:
    Engine::SpritePtr activatedSprite;
    Engine::SpritePtr deadtivatedSprite;
    Engine::Image* image = nullptr;  // when not set in the scene, the image on this node

    // The driven image, looked up once on this node when not set.
    Engine::Image* Image();
    bool IsActive() const { return isActive; }

    void Start() override;
    void SetSprite(bool active, bool setNativeSize);

private:
    bool isActive = false;
};

}  // namespace Quillhaven

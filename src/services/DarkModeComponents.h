#pragma once
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/Widgets.h"
#include "foundation/DarkMode.h"

namespace Quillhaven {

// Swaps a graphic's colour.
class DarkModeColor : public DarkModeComponent {
public:
    Engine::Color darkModeColor = Engine::Color::White();
    Engine::Color lightModeColor = Engine::Color::Black();
    Engine::Graphic* graphic = nullptr;  // the node's own graphic when not set
    void DarkModeChanged(bool darkMode) override;
};

// Swaps an image's picture.
class DarkModeImage : public DarkModeComponent {
public:
    Engine::SpritePtr lightModeSprite;
    Engine::SpritePtr darkModeSprite;
    Engine::Image* image = nullptr;  // the node's own image when not set
    void DarkModeChanged(bool darkMode) override;
};

// Swaps the pressed picture of a button's sprite set.
class DarkModeButtonPressedSprite : public DarkModeComponent {
public:
    Engine::SpritePtr lightModePressedSprite;
    Engine::SpritePtr darkModePressedSprite;
    Engine::Button* button = nullptr;  // the node's own button when not set
    void DarkModeChanged(bool darkMode) override;
};

}  // namespace Quillhaven

/*
 * Each component writes the light or dark value into a widget and records the mode. The widget is
 * looked up on the node when first needed and then kept; a failed lookup is repeated at the next
 * change.
 */
#include "services/DarkModeComponents.h"

#include "engine/Node.h"

namespace Quillhaven {

void DarkModeColor::DarkModeChanged(bool d) {
    if (!graphic) graphic = GetNode()->GetComponent<Engine::Graphic>();
    if (graphic) graphic->color = d ? darkModeColor : lightModeColor;
    darkMode = d;
}

void DarkModeImage::DarkModeChanged(bool d) {
    darkMode = d;
    if (!image) image = GetNode()->GetComponent<Engine::Image>();
    if (image) image->sprite = d ? darkModeSprite : lightModeSprite;
}

void DarkModeButtonPressedSprite::DarkModeChanged(bool d) {
    darkMode = d;
    if (!button) button = GetNode()->GetComponent<Engine::Button>();
    if (!button) return;
    // The sprite set is changed as a copy and written back whole, which leaves its other pictures
    // as they were.
    Engine::SpriteState state = button->spriteState;
    state.pressedSprite = d ? darkModePressedSprite : lightModePressedSprite;
    button->spriteState = state;
    button->DoStateTransition();
}

}  // namespace Quillhaven

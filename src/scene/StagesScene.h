#pragma once
// Scene pieces the crossword stage screens and popups share: gauges, rings and popup buttons.
#include <string>

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "scene/Kit.h"

namespace Quillhaven::StagesScene {

// A horizontal gauge: a rounded Divider track with a fill (child "Fill") whose fill amount draws
// the progress. The node is placed at pos on the parent's anchor point.
Engine::Image* Gauge(Engine::Node* parent, const std::string& name, Engine::Vector2 size, Engine::Vector2 pos,
                     Engine::Vector2 anchor = {0.5f, 0.5f}, Kit::Role fill = Kit::Role::Success);

// A progress ring on a node: a faint full ring and the ring that fills (returned) radially.
Engine::Image* Ring(Engine::Node* node, Kit::Role fill = Kit::Role::Success);

// The two buttons at the bottom of a popup window, side by side (or one across when right is
// empty). Returns {left, right}.
struct ButtonPair {
    Engine::Button* left = nullptr;
    Engine::Button* right = nullptr;
};
ButtonPair PopupButtons(Engine::Node* window, const std::string& leftName, const std::string& leftLabel,
                        const std::string& rightName, const std::string& rightLabel);

// Body text of a popup: centred, muted, in a box of the given size at pos from the window's top.
Engine::Text* PopupMessage(Engine::Node* window, const std::string& name, Engine::Vector2 pos, Engine::Vector2 size,
                           const std::string& text = "");

// Pops in with its screen (scale 0.5 -> 1) and shrinks back when the screen leaves.
void PopsIn(Engine::Node* node);

}  // namespace Quillhaven::StagesScene

#pragma once
// Scene pieces the shell's screens and popups share: the game's logo and the popup opener.
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "scene/Kit.h"

namespace Quillhaven::ShellScene {

// The logo: "가로" across and "세로" down, crossing on "로", as three board tiles, with the
// game's name under them. The node is centred at pos on the parent's anchor point.
Engine::Node* Logo(Engine::Node* parent, const std::string& name, Engine::Vector2 anchor, Engine::Vector2 pos, float tile);

// A row of an option list: an icon in a tinted circle, a label, and room on the right
// (child "Control") for a switch or a button.
struct Row {
    Engine::Node* root = nullptr;
    Engine::Node* control = nullptr;
};
Row ListRow(Engine::Node* parent, const std::string& name, std::string_view icon, const std::string& label, float y, float width,
            Kit::Role iconRole = Kit::Role::Primary);

// A wide button with an icon on the left of its label.
Engine::Button* IconTextButton(Engine::Node* parent, const std::string& name, std::string_view icon, const std::string& label,
                               Engine::Vector2 size, Engine::Vector2 pos, Kit::ButtonStyle style,
                               Engine::Vector2 anchor = {0.5f, 0.5f});

// A tile button of the title's grid: a large icon above a label.
Engine::Button* TileButton(Engine::Node* parent, const std::string& name, std::string_view icon, const std::string& label,
                           Engine::Vector2 size, Engine::Vector2 pos, Kit::Role iconRole);

// A close button (X) in a popup window's top right corner.
Engine::Button* CloseButton(Engine::Node* window, const std::string& name = "closeButton");

}  // namespace Quillhaven::ShellScene

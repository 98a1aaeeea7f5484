#pragma once
// What a script can see of the running game: the current screen, the open popups, the coin
// balance, the controls a tap would reach and the texts on screen.
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Gridverse::Inspector {

// The current screen's ScreenID name, or "none".
std::string CurrentScreen();
// The open popups' PopupID names, bottom first (empty when none is open).
std::vector<std::string> OpenPopups();
// The loaded coin balance; empty before the save is loaded.
std::optional<int> Coins();
// The text a node shows: its own text, else the first visible text below it; empty when none.
std::optional<std::string> TextOf(const Engine::Node* node);
// Line breaks written as \n, as dump prints them and expect compares them.
std::string Escaped(const std::string& text);
// The controls a player could tap now, under a node (nullptr: the whole scene), in scene order.
// Controls of a popup still sliding in or out are left out unless atRest is false.
std::vector<Engine::Node*> TappableControls(Engine::Node* under, bool atRest = true);
// The first control under the node at path (itself included) that a tap would reach now and
// whose label is label; nullptr when there is none.
Engine::Node* FindControl(const std::string& path, const std::string& label, bool atRest = true);
// Inside a popup that is still moving in or out: a tap there would miss what it aims at.
bool InMovingPopup(const Engine::Node* node);
// The lines of the dump command (see docs/automation.md).
std::vector<std::string> DumpLines();

}  // namespace Gridverse::Inspector

#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Math.h"

namespace Engine::Web {

// What the page gives the game: its address's parameters, the browser's back button, the data
// folder kept in IndexedDB, and the end of a run.
namespace WebHost {

// A parameter of the page's address (?script=...&profile=...), URL-decoded; "" when absent.
std::string Parameter(const std::string& name);

// Mounts the data folder for a profile ("" is the player's own) on IndexedDB and starts reading
// it back; `ready` runs once the saved files are in place (also when IndexedDB is unavailable:
// the game then plays without keeping its saves, which is logged). Every file the game writes
// afterwards is copied to IndexedDB as soon as it is written.
void MountDataFolder(const std::string& profile, std::function<void(const std::string& folder)> ready);
// True while a copy to IndexedDB is running or waiting.
bool Syncing();

// The browser's back button as the phone's back key: each press is counted until taken here.
void TrapBackButton();
int TakeBackPresses();

// Called at once when the page is hidden (another app or tab, the tab closing) and shown again:
// a hidden page may never run another frame.
void OnVisibilityChange(std::function<void(bool hidden)> handler);

// The next script line handed over by the page's driver (?script=-), nothing when none has come
// yet; `ended` once the driver has closed its lines.
std::optional<std::string> NextDriverLine(bool& ended);

// The colour around the game and of the browser's bars (the game's background in its mode).
void SetThemeColour(Color colour);

// The program is over: the page shows that it ended (the frame loop has stopped).
void ShowEnded(int status);

}  // namespace WebHost

}  // namespace Engine::Web

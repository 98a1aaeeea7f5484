/*
 * Bridges the engine and the page's JavaScript. Calls out go through the gv_web_ functions, and
 * the page calls back through the exported gv_ functions, which pass on to the handlers and the
 * counter kept here. Mounting the data folder is asynchronous: MountDataFolder stores the folder
 * and callback, and DataFolderReady later runs that callback. Strings that JavaScript returns are
 * owned by this side, copied and then freed.
 */
#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/FileSystem.h"
#include "engine/Log.h"

extern "C" {
// WebHost.js
char* gv_web_parameter(const char* name);
void gv_web_mount(const char* folder);
void gv_web_sync();
int gv_web_syncing();
void gv_web_trap_back();
void gv_web_ended(int status);
void gv_web_theme(int rgb);
char* gv_web_next_line();
void gv_web_watch_visibility();
}

namespace Engine::Web::WebHost {
namespace {
// Held in a function-local static, so it is constructed on first use whatever the start-up order.
std::function<void(const std::string&)>& Ready() {
    static std::function<void(const std::string&)> f;
    return f;
}
std::string& Folder() {
    static std::string f;
    return f;
}
int backPresses = 0;
std::function<void(bool)>& VisibilityHandler() {
    static std::function<void(bool)> f;
    return f;
}
}  // namespace

void DataFolderReady(bool ok, const char* error) {
    if (!ok) Log::Warning(std::string("Saves are not kept between visits: IndexedDB failed (") + error + ")");
    // Runs even after a failure, so the game still starts, only without lasting saves. The
    // callback is taken out before the call, so a repeated signal does not run it twice.
    if (auto ready = std::exchange(Ready(), nullptr)) ready(Folder());
}
void BackPressed() { ++backPresses; }
void VisibilityChanged(bool hidden) {
    if (auto& handler = VisibilityHandler()) handler(hidden);
}

}  // namespace Engine::Web::WebHost

extern "C" {
EMSCRIPTEN_KEEPALIVE void gv_data_folder_ready(int ok, const char* error) {
    Engine::Web::WebHost::DataFolderReady(ok != 0, error);
}
EMSCRIPTEN_KEEPALIVE void gv_back_pressed() { Engine::Web::WebHost::BackPressed(); }
EMSCRIPTEN_KEEPALIVE void gv_page_visibility(int hidden) { Engine::Web::WebHost::VisibilityChanged(hidden != 0); }
}

namespace Engine::Web::WebHost {

// A missing parameter and an empty one both give "".
std::string Parameter(const std::string& name) {
    char* value = gv_web_parameter(name.c_str());
    if (!value) return "";
    std::string out = value;
    std::free(value);
    return out;
}

void MountDataFolder(const std::string& profile, std::function<void(const std::string& folder)> ready) {
    // One folder per profile; IDBFS keeps each mount in an IndexedDB database named after it.
    std::string folder = "/data/" + (profile.empty() ? std::string("player") : profile);
    // Folder and callback are stored before the mount starts, because DataFolderReady reads both.
    // An empty profile gives "/data/player".
    Folder() = folder;
    Ready() = std::move(ready);
    FileSystem::SetAfterWrite([](const std::string&) { gv_web_sync(); });
    gv_web_mount(folder.c_str());
}

bool Syncing() { return gv_web_syncing() != 0; }

void TrapBackButton() { gv_web_trap_back(); }

void OnVisibilityChange(std::function<void(bool hidden)> handler) {
    VisibilityHandler() = std::move(handler);
    gv_web_watch_visibility();
}

// Reading resets the count, so each press is reported once.
int TakeBackPresses() { return std::exchange(backPresses, 0); }

// Three outcomes: a line, nothing yet (nullopt), or the end (nullopt with ended set). The end
// marker is the pointer value -1, tested first because it must not be read or freed. The flag is
// never cleared here, so the caller initialises it.
std::optional<std::string> NextDriverLine(bool& ended) {
    char* line = gv_web_next_line();
    if (line == reinterpret_cast<char*>(-1)) {
        ended = true;
        return std::nullopt;
    }
    if (!line) return std::nullopt;
    std::string out = line;
    std::free(line);
    return out;
}

void ShowEnded(int status) { gv_web_ended(status); }

void SetThemeColour(Color c) {
    // Clamping keeps a channel from spilling into its neighbour in the packed value: 1, 0.5, 0
    // becomes 255, 128, 0, or 0xFF8000.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    gv_web_theme(byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
}

}  // namespace Engine::Web::WebHost

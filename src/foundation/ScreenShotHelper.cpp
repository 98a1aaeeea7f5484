/*
 * Polls the shot key in Update and, on the frame it goes down, builds a time-stamped file name and
 * hands it to the device for capture. The result is logged either way and returned to direct
 * callers, while Update ignores it.
 */
#include "foundation/ScreenShotHelper.h"

#include <ctime>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/PhoneToolkit.h"
#include "engine/Screen.h"

namespace Quillhaven {

void ScreenShotHelper::Update() {
    if (Engine::Input::GetKeyDown(shotKeyCode)) TakeScreenShot();
}

std::string ScreenShotHelper::ScreenShotName(const std::string& folder, int width, int height, const std::string& stamp) {
    return folder + "/screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" + stamp + ".png";
}

std::string ScreenShotHelper::ScreenShotName(int width, int height) const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp is exact to the second, so two shots of the same size within one second share a
    // name.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // A path that is set wins over saveProjectPath.
    std::string folder = path.empty() && saveProjectPath ? Engine::FileSystem::PersistentDataPath() : path;
    return ScreenShotName(folder, width, height, stamp);
}

bool ScreenShotHelper::TakeScreenShot() {
    std::string file = ScreenShotName(Engine::Screen::width, Engine::Screen::height);
    if (!Engine::Platform::Device().CaptureScreenshot(file)) {
        Engine::Log::Warning("Screenshot not taken: this device cannot capture the screen");
        return false;
    }
    Engine::Log::Info("Took screenshot to: " + file);
    return true;
}

}  // namespace Quillhaven

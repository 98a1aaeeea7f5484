#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Input.h"

namespace Quillhaven {

// Writes the current frame as a PNG when its key is pressed (through the device's screenshot
// hook; the headless device has none and the shot is then reported as not taken).
class ScreenShotHelper : public Engine::Component {
public:
    bool isTransparent = false;
    bool saveProjectPath = true;  // an empty path means the persistent-data folder
    std::string path;
    Engine::KeyCode shotKeyCode = Engine::KeyCode::Q;

    void Update() override;
    // True when the picture was written.
    bool TakeScreenShot();
    // "{path}/screen_{width}x{height}_{yyyy-MM-dd_HH-mm-ss}.png" at the local time now.
    std::string ScreenShotName(int width, int height) const;
    static std::string ScreenShotName(const std::string& folder, int width, int height, const std::string& stamp);
};

}  // namespace Quillhaven

#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// A 2-D camera: how many world units half the screen height shows, and the part of the screen
// (0..1 on each axis) it draws into.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Rect rect{0, 0, 1, 1};
    bool isMainCamera = false;

    // Width over height of the screen part it draws into.
    float Aspect() const;
    // The camera marked main, else the first camera of the scene; nullptr when there is none.
    static Camera* Main();
};

}  // namespace Engine

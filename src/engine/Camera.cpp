/*
 * Works out how wide a camera's part of the screen is and picks the scene's camera in root order.
 */
#include "engine/Camera.h"

#include "engine/Scene.h"
#include "engine/Screen.h"

namespace Engine {

float Camera::Aspect() const {
    float h = static_cast<float>(Screen::height) * rect.height;
    // A part without height yields 1, avoiding a division by zero.
    return h > 0 ? static_cast<float>(Screen::width) * rect.width / h : 1.f;
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (auto& root : Scene::Current().Roots()) {
        for (Camera* c : root->GetComponentsInChildren<Camera>(false)) {
            if (c->isMainCamera) return c;
            if (!first) first = c;
        }
    }
    return first;
}

}  // namespace Engine

#pragma once
#include <cstdint>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"

namespace Quillhaven {

// Camera and canvas fitting for portrait screens (a ready library).

// When created: a taller view (6.24) on screens 9:16 or narrower, else 5.12.
class CameraOrthographicSetter : public Engine::Component {
public:
    void Awake() override;
    static float SizeForScreen();
};

// When created: every canvas below it matches width on screens 9:16 or narrower, else height.
class CanvasScalerSetter : public Engine::Component {
public:
    void Awake() override;
};

class CameraSizeAdjuster : public Engine::Component {
public:
    enum class MatchMode : std::int32_t { Width = 0, Height = 1 };
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    Engine::Vector2 m_ReferenceResolution = Engine::REFERENCE_SIZE;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    MatchMode m_MatchMode = MatchMode::Height;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    bool m_NeedFit = true;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    float m_ReferencePixelsPerUnit = 100;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    Engine::Camera* m_Camera = nullptr;  // the camera on the same node when not set

    void Awake() override;
    void Adjust();
    // The orthographic size for a screen (the formula, apart from any camera).
    float SizeFor(float screenWidth, float screenHeight) const;
};

// When it starts: sizes the main camera for the screen and letterboxes this node's camera to 16:9.
class ControllingCameraAspectScript : public Engine::Component {
public:
    void Start() override;
    static float MainSizeFor(float screenWidth, float screenHeight);
    static Engine::Rect ViewportFor(float screenWidth, float screenHeight);
};

}  // namespace Quillhaven

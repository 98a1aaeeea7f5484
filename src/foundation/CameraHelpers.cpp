/*
 * Fits orthographic cameras, canvases and viewports to the screen's proportions. The components
 * read the screen size once, in Awake or Start, so a later resize changes nothing unless Adjust is
 * called again. The sizing formulas take width and height as arguments, apart from the two
 * setters, which share one portrait test.
 */
#include "foundation/CameraHelpers.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Widgets.h"
#include "foundation/ExtensionMethod.h"

namespace Quillhaven {

namespace {
// An exact 9:16 screen counts as narrow: 1080x1920 gives 1080 >= 1080.
bool NineBySixteenOrNarrower() {
    return static_cast<float>(Engine::Screen::height) * 9.f / 16.f >= static_cast<float>(Engine::Screen::width);
}
float W() { return static_cast<float>(Engine::Screen::width); }
float H() { return static_cast<float>(Engine::Screen::height); }
}  // namespace

float CameraOrthographicSetter::SizeForScreen() { return NineBySixteenOrNarrower() ? 6.24f : 5.12f; }

void CameraOrthographicSetter::Awake() {
    if (auto* cam = GetNode()->GetComponent<Engine::Camera>()) cam->orthographicSize = SizeForScreen();
}

void CanvasScalerSetter::Awake() {
    // Narrow screens scale the UI by width, wider ones by height.
    float match = NineBySixteenOrNarrower() ? 0.f : 1.f;
    for (auto* canvas : GetNode()->GetComponentsInChildren<Engine::Canvas>(true)) canvas->matchWidthOrHeight = match;
}

void CameraSizeAdjuster::Awake() {
    // An assigned camera wins; if none is found either, Adjust does nothing.
    if (!m_Camera) m_Camera = GetNode()->GetComponent<Engine::Camera>();
    Adjust();
}

float CameraSizeAdjuster::SizeFor(float screenWidth, float screenHeight) const {
    Engine::Vector2 ref = m_ReferenceResolution / m_ReferencePixelsPerUnit;
    float aspect = screenWidth / screenHeight;
    float size;
    if (m_MatchMode == MatchMode::Height) {
        size = ref.y / 2;
        // Orthographic size is half the visible height. With a 7.2 x 12.8 unit reference and
        // aspect 0.5, size 6.4 shows only 6.4 units across, so it grows to 7.2.
        if (m_NeedFit && aspect * 2 * size < ref.x) size = ref.x / (2 * aspect);
    } else {
        size = screenWidth / (aspect * 2 * m_ReferencePixelsPerUnit);
        if (m_NeedFit && 2 * size < ref.y) size = ref.y / 2;
    }
    return size;
}

void CameraSizeAdjuster::Adjust() {
    if (m_Camera) m_Camera->orthographicSize = SizeFor(W(), H());
}

// Keeps REFERENCE_SIZE.x / 100 units across the view at any aspect.
float ControllingCameraAspectScript::MainSizeFor(float screenWidth, float screenHeight) {
    return Engine::REFERENCE_SIZE.x / screenWidth / 100.f * 0.5f * screenHeight;
}

// Normalized 16:9 area, centred: 4:3 gives a = 0.75 and bars of 0.125 above and below.
Engine::Rect ControllingCameraAspectScript::ViewportFor(float screenWidth, float screenHeight) {
    float a = (screenWidth / screenHeight) / 1.7777778f;
    if (a < 1) return {0, (1 - a) / 2, 1, a};
    return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

void ControllingCameraAspectScript::Start() {
    if (Engine::Camera* main = Engine::Camera::Main()) {
        main->orthographicSize = H() / 200.f;  // replaced at once, as the original set-up does
        main->orthographicSize = MainSizeFor(W(), H());
    }
    if (auto* cam = GetNode()->GetComponent<Engine::Camera>()) cam->rect = ViewportFor(W(), H());
}

// Edges are inclusive; std::clamp needs a non-negative width and height.
Engine::Vector2 ExtensionMethod::ClampPoint(Engine::Rect rect, Engine::Vector2 point) {
    return {std::clamp(point.x, rect.x, rect.x + rect.width), std::clamp(point.y, rect.y, rect.y + rect.height)};
}

// Gives full extents, not halves, using the whole screen's aspect rather than the camera's rect.
ExtensionMethod::Bounds ExtensionMethod::OrthographicBounds(const Engine::Camera& camera) {
    float h = 2 * camera.orthographicSize;
    Engine::Vector3 p = camera.GetNode() ? camera.GetNode()->Position() : Engine::Vector3{};
    return {p, {W() / H() * h, h, 0}};
}

}  // namespace Quillhaven

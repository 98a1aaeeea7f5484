/*
 * Animates a switch from one side to the other over several frames. Switching sets a flag, and
 * while it is set Update runs Toggle, whose helpers blend colour, icon alpha and handle position
 * by the shared progress t. StopSwitching ends the slide once t has passed 1, flips isOn and
 * raises valueChangeAction. SetPosition jumps straight to a value and raises no event.
 */
#include "shell/ToggleController.h"

#include <algorithm>

#include "engine/Time.h"

namespace Quillhaven::Crossword::UI {

using namespace Engine;

void ToggleController::Awake() {
    if (!isInitialized) Init();
}

void ToggleController::Init() {
    if (handleTransform) handleSize = handleTransform->Size().x;
    float trackWidth = toggle ? toggle->Size().x : 0;
    // Positions are measured from the track's centre: a track of 100, a handle of 40 and an offset
    // of 5 give 50 - 20 - 5 = 25 for on and -25 for off.
    onPosX = trackWidth / 2 - handleSize / 2 - handleOffset;
    offPosX = -onPosX;
    isInitialized = true;
}

void ToggleController::SetPosition(bool value) {
    // A popup may set the value before Awake has run, when both positions would still be 0.
    if (!isInitialized) Init();
    isOn = value;
    if (toggleBgImage) toggleBgImage->color = isOn ? onColorBg : offColorBg;
    if (handleTransform) handleTransform->SetLocalPosition({isOn ? onPosX : offPosX, 0, 0});
    if (onIcon) onIcon->SetActive(isOn);
    if (offIcon) offIcon->SetActive(!isOn);
}

void ToggleController::Switching() { switching = true; }

void ToggleController::Update() {
    if (switching) Toggle(isOn);
}

float ToggleController::Advance() {
    // Each helper call adds a step, so with a track image and both icons t grows four times per
    // frame: at speed 2 that is 8 per second, about an eighth of a second per slide. Only the
    // returned value is clamped; t itself has to pass 1 for StopSwitching to see the end.
    t += speed * Time::deltaTime;
    return std::clamp(t, 0.f, 1.f);
}

// toggleStatus is the state being left, so true slides from on to off. Both icons are made active
// first, since a cross-fade needs the two visible together.
void ToggleController::Toggle(bool toggleStatus) {
    if (onIcon && offIcon && (!onIcon->ActiveSelf() || !offIcon->ActiveSelf())) {
        onIcon->SetActive(true);
        offIcon->SetActive(true);
    }
    if (toggleBgImage)
        toggleBgImage->color = toggleStatus ? SmoothColor(onColorBg, offColorBg) : SmoothColor(offColorBg, onColorBg);
    if (onIcon) Transparency(onIcon, toggleStatus ? 1.f : 0.f, toggleStatus ? 0.f : 1.f);
    if (offIcon) Transparency(offIcon, toggleStatus ? 0.f : 1.f, toggleStatus ? 1.f : 0.f);
    // Computed even without a handle, so t still advances and the slide can end.
    Vector3 at = toggleStatus ? SmoothMove(onPosX, offPosX) : SmoothMove(offPosX, onPosX);
    if (handleTransform) handleTransform->SetLocalPosition(at);
    StopSwitching();
}

Vector3 ToggleController::SmoothMove(float startPosX, float endPosX) {
    float k = Advance();
    return {startPosX + (endPosX - startPosX) * k, 0, 0};
}

Color ToggleController::SmoothColor(Color startCol, Color endCol) { return Color::Lerp(startCol, endCol, Advance()); }

void ToggleController::Transparency(Node* alphaObj, float startAlpha, float endAlpha) {
    float k = Advance();
    if (!alphaObj) return;
    if (auto* group = alphaObj->GetComponent<CanvasGroup>()) group->alpha = startAlpha + (endAlpha - startAlpha) * k;
}

void ToggleController::StopSwitching() {
    if (t <= 1) return;
    t = 0;
    switching = false;
    isOn = !isOn;
    DoYourStaff();
}

void ToggleController::DoYourStaff() { valueChangeAction.Invoke(isOn); }

}  // namespace Quillhaven::Crossword::UI

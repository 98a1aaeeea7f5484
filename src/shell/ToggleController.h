#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/EventList.h"

namespace Quillhaven::Crossword::UI {

// A sliding on/off switch with its own animation: the handle glides, the track blends its colour
// and the two icons cross-fade; the value changes (and is announced) when the slide has ended.
class ToggleController : public Engine::Component {
public:
    bool isOn = false;
    Engine::Color onColorBg = Engine::Color::White();
    Engine::Color offColorBg = Engine::Color::White();
    Engine::Image* toggleBgImage = nullptr;
    Engine::Node* toggle = nullptr;
    Engine::Node* handleTransform = nullptr;
    float handleSize = 0;
    float onPosX = 0;
    float offPosX = 0;
    float handleOffset = 0;
    Engine::Node* onIcon = nullptr;
    Engine::Node* offIcon = nullptr;
    float speed = 2;
    float t = 0;
    EventList<bool> valueChangeAction;
    bool isInitialized = false;

    bool IsSwitching() const { return switching; }

    void Awake() override;
    void Update() override;

    void Init();
    void SetPosition(bool value);
    // Starts the slide (bound to the switch's tap); a tap during a slide changes nothing.
    void Switching();
    void Toggle(bool toggleStatus);
    Engine::Vector3 SmoothMove(float startPosX, float endPosX);
    Engine::Color SmoothColor(Engine::Color startCol, Engine::Color endCol);
    void Transparency(Engine::Node* alphaObj, float startAlpha, float endAlpha);
    void StopSwitching();
    void DoYourStaff();

private:
    float Advance();
    bool switching = false;
};

}  // namespace Quillhaven::Crossword::UI

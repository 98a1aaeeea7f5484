#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace Quillhaven::Crossword::UI {

// The first time stage 1 opens, a few steps point at the board, the meaning panel, the letter
// buttons and the hint: the rest of the screen is shaded, a tap closes a step, the back key or
// the skip button closes them all. Once closed it is never shown again (a stored flag).
class FirstStageGuide : public Engine::Component {
public:
    // True until the guide has been closed once (the quiz's first-visit flags read the same way).
    static constexpr const char* FIRST_VISIT_KEY = "first_stage_guide";

    struct Step {
        Engine::Node* target = nullptr;
        std::string text;
    };

    // Set in the scene.
    Engine::Node* overlay = nullptr;        // takes every tap while shown
    std::array<Engine::Node*, 4> shades{};  // above, below, left and right of the target
    Engine::Node* bubble = nullptr;         // the step's text box, placed beside the target
    Engine::Text* stepText = nullptr;
    Engine::Text* countText = nullptr;  // "1/4"
    std::vector<Step> steps;
    // Room kept around a target and between it and the bubble.
    float padding = 8;
    float topInset = 0;  // the top bar's height: the bubble stays below it

    // Called when the guide closes (by its last step, the skip button or the back key).
    std::function<void()> onClosed;

    // Shows the first step when packIndex is stage 1 and the guide was never closed; true then.
    bool ShowIfFirstTime(int packIndex);
    bool IsShowing() const { return showing; }
    int StepIndex() const { return step; }
    void OnNextClick();
    // Closes every step at once and stores the flag.
    void Skip();
    // Keeps the shades on the target while the screen still moves in.
    void LateUpdate() override;

private:
    void ShowStep(int index);
    void Layout();
    void Close();
    bool showing = false;
    int step = -1;
};

}  // namespace Quillhaven::Crossword::UI

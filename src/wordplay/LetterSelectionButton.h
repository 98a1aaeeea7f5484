#pragma once
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "foundation/DarkMode.h"
#include "foundation/EventList.h"
#include "wordplay/StageModel.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Crossword {

// One letter button below the board: tappable (Basic), vanishing after a tap (Selected), or
// dimmed because its letter is already fixed on the board (AlreadySelected).
class LetterSelectionButton : public DarkModeComponent {
public:
    using ButtonState = LetterRow::ButtonState;

    static constexpr float VANISH_DURATION = 0.5f;
    static constexpr float VANISH_SCALE = 0.3f;
    static constexpr float ALREADY_SELECTED_LETTER_ALPHA = 0.8f;

    // Set in the scene.
    Engine::Text* letterText = nullptr;
    Engine::Image* image = nullptr;
    DarkModeSprite basicSprite;
    DarkModeSprite selectedSprite;

    EventList<LetterSelectionButton*> onClick;

    // Hooks the engine button's click and builds the vanish animation, once (on first use when
    // the widgets are set only after the component was added).
    void Awake() override;
    void OnPointerClick();
    void SetState(ButtonState state);
    void Show();
    void DarkModeChanged(bool darkMode) override;

    ButtonState GetButtonState() const { return buttonState; }
    Letter GetLetter() const { return letter; }
    void SetLetter(Letter value);
    const Engine::Sequence& AnimationTween() const { return animationTween; }

private:
    void SetLetterAlpha(float alpha);
    void BuildAnimation();

    ButtonState buttonState = ButtonState::Basic;
    Letter letter = 0;
    Engine::Sequence animationTween;
    bool animationBuilt = false;
};

}  // namespace Quillhaven::Crossword

/*
 * Drives one letter button through its three looks and reports taps to listeners. A tap does not
 * change the state by itself; whoever listens calls SetState, which sets the sprite, whether input
 * is accepted, and the vanish animation. That animation is a single sequence built once, then
 * rewound or replayed on state changes.
 */
#include "wordplay/LetterSelectionButton.h"

#include "engine/TweenShortcuts.h"

namespace Quillhaven::Crossword {

void LetterSelectionButton::Awake() {
    if (auto* button = GetNode()->GetComponent<Engine::Button>())
        button->onClick.Add(this, &LetterSelectionButton::OnPointerClick);
    // With no widgets set yet there is nothing to fade, so building waits for the first SetState.
    if (image || letterText) BuildAnimation();
}

void LetterSelectionButton::BuildAnimation() {
    if (animationBuilt) return;
    animationBuilt = true;
    // The animation reads its start values when it first runs: set them to the Basic look.
    Show();
    SetLetterAlpha(1);
    animationTween = Engine::Tweens::NewSequence();
    animationTween.Append(Engine::Tweens::DOScale(GetNode(), VANISH_SCALE, VANISH_DURATION));
    if (image) animationTween.Join(Engine::Tweens::DOFade(image, 0, VANISH_DURATION));
    if (letterText) animationTween.Join(Engine::Tweens::DOFade(letterText, 0, VANISH_DURATION));
    // Auto-kill is off because the finished sequence is rewound and played again later.
    animationTween.SetAutoKill(false).SetLink(GetNode()).Pause();
    animationTween.Rewind();
}

void LetterSelectionButton::OnPointerClick() {
    // Also guards direct calls that bypass the engine button, such as those made for typed
    // letters.
    if (buttonState != ButtonState::Basic) return;
    onClick.Invoke(this);
}

void LetterSelectionButton::SetState(ButtonState state) {
    BuildAnimation();
    buttonState = state;
    // Only a Basic button takes taps; a used or dimmed one says so to the input (and to scripts).
    if (auto* button = GetNode()->GetComponent<Engine::Button>()) button->SetInteractable(state == ButtonState::Basic);
    switch (state) {
        case ButtonState::Basic:
            if (image) image->sprite = basicSprite.ActiveModeSprite();
            animationTween.Rewind();
            Show();
            SetLetterAlpha(1);
            break;
        case ButtonState::Selected:
            if (image) image->sprite = selectedSprite.ActiveModeSprite();
            if (animationTween) {
                animationTween.Rewind();
                animationTween.PlayForward();
            }
            break;
        case ButtonState::AlreadySelected:
            if (image) image->sprite = selectedSprite.ActiveModeSprite();
            animationTween.Rewind();
            Show();
            // Comes after the rewind, which can put the letter's alpha back to its starting value
            // of 1 and undo the dimming.
            SetLetterAlpha(ALREADY_SELECTED_LETTER_ALPHA);
            break;
    }
}

void LetterSelectionButton::Show() {
    GetNode()->localScale = {1, 1, 1};
    if (image) image->color.a = 1;
}

void LetterSelectionButton::SetLetterAlpha(float alpha) {
    if (letterText) letterText->color.a = alpha;
}

// Applying the current state again picks the sprite for the new mode.
void LetterSelectionButton::DarkModeChanged(bool) { SetState(buttonState); }

void LetterSelectionButton::SetLetter(Letter value) {
    letter = value;
    if (letterText) letterText->SetText(LetterToUtf8(value));
}

}  // namespace Quillhaven::Crossword

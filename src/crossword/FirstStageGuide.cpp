/*
 * Leads a first-time player through a list of steps laid over the first stage. ShowIfFirstTime
 * opens the overlay at step 0, OnNextClick moves on, and the last step or Skip ends in Close,
 * which stores the flag and tells the listener. While the guide is showing, `step` must be a valid
 * index into `steps`, because LateUpdate lays out that step again each frame.
 */
#include "crossword/FirstStageGuide.h"

#include <algorithm>

#include "engine/PlayerPrefs.h"
#include "framework/ButtonSound.h"
#include "persistence/PlayerPrefsDatas.h"

namespace Quillhaven::Crossword::UI {

bool FirstStageGuide::ShowIfFirstTime(int packIndex) {
    if (packIndex != 0 || steps.empty() || !overlay) return false;
    if (!PlayerPrefsDatas::GetBoolData(FIRST_VISIT_KEY, true)) return false;
    showing = true;
    overlay->SetActive(true);
    ShowStep(0);
    return true;
}

void FirstStageGuide::OnNextClick() {
    if (!showing) return;
    ButtonSound::Play();
    if (step + 1 < static_cast<int>(steps.size()))
        ShowStep(step + 1);
    else
        Close();
}

void FirstStageGuide::Skip() {
    if (!showing) return;
    ButtonSound::Play();
    Close();
}

// Both ways out end here. The flag is stored and `showing` is already false before onClosed runs,
// so the listener finds the guide finished.
void FirstStageGuide::Close() {
    showing = false;
    step = -1;
    if (overlay) overlay->SetActive(false);
    PlayerPrefsDatas::SetBoolData(FIRST_VISIT_KEY, false);
    Engine::PlayerPrefs::Save();
    if (onClosed) onClosed();
}

void FirstStageGuide::ShowStep(int index) {
    step = index;
    const Step& s = steps[static_cast<std::size_t>(index)];
    if (stepText) stepText->SetText(s.text);
    if (countText) countText->SetText(std::to_string(index + 1) + "/" + std::to_string(steps.size()));
    Layout();
}

void FirstStageGuide::LateUpdate() {
    if (showing) Layout();
}

void FirstStageGuide::Layout() {
    const Step& s = steps[static_cast<std::size_t>(step)];
    if (!s.target || !overlay) return;

    // The target's rectangle in the overlay's units, from its bottom left.
    Engine::Rect screen = overlay->WorldRect();
    Engine::Rect world = s.target->WorldRect();
    // World units per overlay unit, or 1 when the overlay has no width to divide by. A world width
    // of 1080 over a size of 540 gives 2, so a target 200 world units from the left edge gets left
    // = 200 / 2 - 8 = 92 with the default padding.
    float scale = overlay->Size().x > 0 ? screen.width / overlay->Size().x : 1;
    Engine::Vector2 size = overlay->Size();
    float left = std::max(0.f, (world.x - screen.x) / scale - padding);
    float bottom = std::max(0.f, (world.y - screen.y) / scale - padding);
    float right = std::min(size.x, (world.x + world.width - screen.x) / scale + padding);
    float top = std::min(size.y, (world.y + world.height - screen.y) / scale + padding);

    // Shade everything but the target: a band above, one below, and the two sides between.
    auto place = [](Engine::Node* n, float x0, float y0, float x1, float y1) {
        if (!n) return;
        n->anchorMin = n->anchorMax = {0, 0};
        n->pivot = {0, 0};
        n->anchoredPosition = {x0, y0};
        n->sizeDelta = {std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    };
    place(shades[0], 0, top, size.x, size.y);
    place(shades[1], 0, 0, size.x, bottom);
    place(shades[2], 0, bottom, left, top);
    place(shades[3], right, bottom, size.x, top);

    // The bubble on the side with more room.
    if (bubble) {
        Engine::Vector2 b = bubble->sizeDelta;
        bubble->anchorMin = bubble->anchorMax = {0, 0};
        bubble->pivot = {0.5f, 0.5f};
        bool above = size.y - top > bottom;
        float y = above ? top + padding + b.y / 2 : bottom - padding - b.y / 2;
        // Keeps the bubble inside the overlay and below topInset. The inner max stops the upper
        // bound from dropping under the lower one on a short overlay, which std::clamp does not
        // allow.
        y = std::clamp(y, b.y / 2, std::max(b.y / 2, size.y - topInset - b.y / 2));
        bubble->anchoredPosition = {size.x / 2, y};
    }
}

}  // namespace Quillhaven::Crossword::UI

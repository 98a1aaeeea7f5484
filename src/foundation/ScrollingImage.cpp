/*
 * Scrolls two nodes left as an endless strip. Play measures the first one's scaled width and lays
 * the second at its edge; Update then moves both and wraps them.
 */
#include "foundation/ScrollingImage.h"

#include "engine/Time.h"

namespace Quillhaven {

void ScrollingImage::Awake() {
    if (playOnAwake) Play();
}

void ScrollingImage::Play() {
    if (!transfromsToScroll[0] || !transfromsToScroll[1]) return;
    isPlaying = true;
    width = transfromsToScroll[0]->LocalRect().width * transfromsToScroll[0]->localScale.x;
    transfromsToScroll[0]->anchoredPosition = {0, 0};
    transfromsToScroll[1]->anchoredPosition = {width, transfromsToScroll[1]->anchoredPosition.y};
}

void ScrollingImage::Update() {
    if (!isPlaying) return;
    for (Engine::Node* n : transfromsToScroll) {
        if (!n) continue;
        float x = n->anchoredPosition.x - moveSpeed * Engine::Time::deltaTime;
        // Adding two widths keeps the overshoot: with width 100, -103 becomes 97, one width after
        // the other copy at -3.
        if (x <= -width) x += 2 * width;
        n->anchoredPosition = {x, n->anchoredPosition.y};
    }
}

}  // namespace Quillhaven

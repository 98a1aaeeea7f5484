/*
 * Builds tweens from pairs of functions that read and write one property, and hands them to To,
 * which registers them with the current scene. The node and widget lambdas hold raw pointers, so
 * those tweens carry the object's alive token: once the object is gone, the setter is no longer
 * called.
 */
#include "engine/TweenShortcuts.h"

#include <cmath>

namespace Engine::Tweens {

Tween DOAnchorPos(Node* n, Vector2 to, float d, bool snapping) {
    return To<Vector2>([n] { return n->anchoredPosition; },
                       [n, snapping](Vector2 v) {
                           // Rounding is applied to the written value alone, so the path itself
                           // stays exact: 10.4 is written as 10.
                           n->anchoredPosition = snapping ? Vector2{std::round(v.x), std::round(v.y)} : v;
                       },
                       to, d, n->AliveToken());
}
Tween DOAnchorPosX(Node* n, float to, float d) {
    // Touches x alone, so it can run beside a DOAnchorPosY on the same node.
    return To<float>([n] { return n->anchoredPosition.x; }, [n](float v) { n->anchoredPosition.x = v; }, to, d, n->AliveToken());
}
Tween DOAnchorPosY(Node* n, float to, float d) {
    return To<float>([n] { return n->anchoredPosition.y; }, [n](float v) { n->anchoredPosition.y = v; }, to, d, n->AliveToken());
}
Tween DOMove(Node* n, Vector3 to, float d) {
    return To<Vector3>([n] { return n->Position(); }, [n](Vector3 v) { n->SetPosition(v); }, to, d, n->AliveToken());
}
Tween DOLocalMove(Node* n, Vector3 to, float d) {
    return To<Vector3>([n] { return n->LocalPosition(); }, [n](Vector3 v) { n->SetLocalPosition(v); }, to, d, n->AliveToken());
}
Tween DOScale(Node* n, Vector3 to, float d) {
    return To<Vector3>([n] { return n->localScale; }, [n](Vector3 v) { n->localScale = v; }, to, d, n->AliveToken());
}
Tween DOScale(Node* n, float to, float d) { return DOScale(n, Vector3{to, to, to}, d); }
Tween DOSizeDelta(Node* n, Vector2 to, float d) {
    return To<Vector2>([n] { return n->sizeDelta; }, [n](Vector2 v) { n->sizeDelta = v; }, to, d, n->AliveToken());
}
Tween DOFade(CanvasGroup* g, float to, float d) {
    return To<float>([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to, d, g->AliveToken());
}
Tween DOFade(Graphic* g, float to, float d) {
    // Changes alpha alone; a DOColor running at the same time would write alpha too.
    return To<float>([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, to, d, g->AliveToken());
}
Tween DOColor(Graphic* g, Color to, float d) {
    return To<Color>([g] { return g->color; }, [g](Color v) { g->color = v; }, to, d, g->AliveToken());
}
Tween DOFillAmount(Image* img, float to, float d) {
    return To<float>([img] { return img->FillAmount(); }, [img](float v) { img->SetFillAmount(v); }, to, d, img->AliveToken());
}
Tween DOFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float d) {
    // No token is passed, so the caller must make sure that whatever the two functions use
    // outlives the tween, or kill the tween first.
    return To<float>(std::move(getter), std::move(setter), to, d);
}

}  // namespace Engine::Tweens

#pragma once
#include "engine/Tween.h"
#include "engine/Widgets.h"

// Ready-made animations of node and widget properties. Each is bound to its target: when the
// target is destroyed the animation ends silently.
namespace Engine::Tweens {
Tween DOAnchorPos(Node* n, Vector2 to, float duration, bool snapping = false);
Tween DOAnchorPosX(Node* n, float to, float duration);
Tween DOAnchorPosY(Node* n, float to, float duration);
Tween DOMove(Node* n, Vector3 to, float duration);
Tween DOLocalMove(Node* n, Vector3 to, float duration);
Tween DOScale(Node* n, Vector3 to, float duration);
Tween DOScale(Node* n, float to, float duration);
Tween DOSizeDelta(Node* n, Vector2 to, float duration);
Tween DOFade(CanvasGroup* g, float to, float duration);
Tween DOFade(Graphic* g, float to, float duration);
Tween DOColor(Graphic* g, Color to, float duration);
Tween DOFillAmount(Image* img, float to, float duration);
Tween DOFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
}  // namespace Engine::Tweens

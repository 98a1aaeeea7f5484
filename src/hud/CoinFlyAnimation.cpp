/*
 * Splits a reward into portions and flies one pooled icon per portion to a target, reporting each
 * portion as its icon lands. PlayAnimation builds the pool on first use and starts Fly, a task
 * that launches the icons one interval apart. Each flight ends in OnCoinLanded, which pulses the
 * target, returns the icon to the pool and passes the amount on. The task and its tweens can still
 * be running when this component or the target is destroyed, so they test liveness tokens before
 * touching either.
 */
#include "hud/CoinFlyAnimation.h"

#include <cmath>

#include "engine/Task.h"
#include "engine/TweenShortcuts.h"
#include "engine/Widgets.h"
#include "foundation/Random.h"
#include "foundation/TaskRunner.h"
#include "services/SoundMgr.h"

namespace Quillhaven::Crossword::UI {

using namespace Engine;

// The division is the size of a portion, not the number of portions: 23 by 5 gives 5, 5, 5, 5, 3.
// A zero or negative coin count gives an empty list.
std::vector<std::int32_t> CoinFlyAnimation::DivisionCoinAmounts(std::int32_t coin, std::int32_t division) {
    std::vector<std::int32_t> amounts;
    if (division < 1) return amounts;  // callers pass 4, 5 or 10; a zero would never end
    auto n = static_cast<std::int32_t>(std::ceil(static_cast<float>(coin) / static_cast<float>(division)));
    for (std::int32_t i = 0; i < n; ++i) {
        amounts.push_back(coin < division ? coin : division);
        coin -= division;
    }
    return amounts;
}

void CoinFlyAnimation::CreatePool() {
    if (coinPool) return;
    coinPool = std::make_unique<GameObjPool>(std::make_shared<InstantiateObjectFactory<Node*>>(coinTemplate, GetNode()),
                                             ObjPoolData(GetNode(), COIN_POOL_INIT_COUNT));
}

void CoinFlyAnimation::PlayAnimation(Vector3 startPos, Node* target, std::function<void(std::int32_t)> coinAnimationEndAction,
                                     std::vector<std::int32_t> coinAmounts) {
    CreatePool();
    TaskRunner::StartStaticTask(Fly(startPos, target, std::move(coinAnimationEndAction), std::move(coinAmounts)));
    SoundMgr* sound = SoundMgr::Instance();
    sound->PlayOneShot(sound->success);
}

// The callback and amounts are taken by value because the coroutine is still using them after
// PlayAnimation has returned.
Task CoinFlyAnimation::Fly(Vector3 startPos, Node* target, std::function<void(std::int32_t)> coinAnimationEndAction,
                           std::vector<std::int32_t> coinAmounts) {
    std::weak_ptr<bool> self = alive;
    std::weak_ptr<bool> targetAlive = target->AliveToken();
    for (std::size_t i = 0; i < coinAmounts.size(); ++i) {
        // Tested again after each wait, since either side may have been destroyed meanwhile; coins
        // not yet launched are then dropped.
        if (self.expired() || targetAlive.expired()) co_return;
        Node* coin = coinPool->Pop();
        Image* image = coin->GetComponent<Image>();
        if (!image) image = coin->GetComponentInChildren<Image>(true);
        // A reused icon still has the full alpha its last fade ended on.
        if (image) image->color.a = 0;
        coin->SetPosition(startPos);

        float d1 = Random::Range(COIN_FIRST_PATH_MIN_DISTANCE, COIN_FIRST_PATH_MAX_DISTANCE);
        float v = Random::Value();
        float d2 = Random::Range(COIN_FIRST_PATH_MIN_DISTANCE, COIN_FIRST_PATH_MAX_DISTANCE);
        // The burst goes 20 to 40 units to either side with even odds, and 40 to 80 along negative
        // y.
        Vector3 p0 = startPos + Vector3(v > 0.5f ? -d1 : d1, -2 * d2, 0);
        Vector3 p1 = target->Position();

        std::int32_t amount = coinAmounts[i];
        Sequence flight = Tweens::NewSequence();
        flight.Append(Tweens::DOMove(coin, p0, COIN_BURST_DURATION).SetEase(Ease::InOutQuad));
        // Homing starts as the burst ends, at 0.35 s, and lands at 0.85 s, which is also the
        // length of the fade.
        flight.Insert(COIN_BURST_DURATION, Tweens::DOMove(coin, p1, COIN_FLY_DURATION).SetEase(Ease::InOutQuad));
        if (image) {
            Tween fade = Tweens::DOFade(image, 1, COIN_BURST_DURATION + COIN_FLY_DURATION);
            if (!coinFadeCurve.Empty()) fade.SetEase(coinFadeCurve);
            flight.Insert(0, fade);
        }
        flight.OnComplete([this, self, targetAlive, coin, target, coinAnimationEndAction, amount] {
            if (self.expired()) return;
            // A lost target costs only the pulse: the icon still goes back to the pool and the
            // amount is still reported.
            OnCoinLanded(coin, targetAlive.expired() ? nullptr : target, coinAnimationEndAction, amount);
        });
        flight.SetLink(coin);
        co_await WaitSeconds(COIN_FLY_INTERVAL);
    }
}

void CoinFlyAnimation::OnCoinLanded(Node* coin, Node* target, const std::function<void(std::int32_t)>& endAction,
                                    std::int32_t amount) {
    if (target) {
        // Coins land about as far apart as one pulse lasts, so a running pulse is finished first
        // and the next does not start from a half-way scale.
        if (targetTween.IsActive()) targetTween.Complete();
        targetTween.Kill();
        targetTween = Tweens::DOScale(target, Vector3(1.2f, 1.2f, 1.2f), COIN_FLY_INTERVAL).SetLink(target);
        if (!targetScaleCurve.Empty()) targetTween.SetEase(targetScaleCurve);
    }
    // Returned before the callback runs, so CoinsInFlight no longer counts this coin there.
    coinPool->Push(coin);
    if (endAction) endAction(amount);
}

void CoinFlyAnimation::OnDestroy() {
    *alive = false;
    // The tasks test whether the token has expired, not its value, so the old one has to be
    // released here.
    alive = std::make_shared<bool>(true);
    targetTween.Kill();
}

}  // namespace Quillhaven::Crossword::UI

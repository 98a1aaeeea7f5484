#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "foundation/ObjectPool.h"

namespace Quillhaven::Crossword::UI {

// Coins flying from a reward to the counter: pooled icons that burst out, then home in on the
// target one after the other, each pulsing the target as it lands.
class CoinFlyAnimation : public Engine::Component {
public:
    static constexpr float COIN_FLY_DURATION = 0.5f;
    static constexpr float COIN_FLY_INTERVAL = 0.05f;
    static constexpr float COIN_FIRST_PATH_MIN_DISTANCE = 20;
    static constexpr float COIN_FIRST_PATH_MAX_DISTANCE = 40;
    static constexpr float COIN_BURST_DURATION = 0.35f;
    static constexpr int COIN_POOL_INIT_COUNT = 5;

    // Set in the scene: the coin icon (a node with an image) and the two easing curves.
    NodeTemplate coinTemplate;
    Engine::AnimationCurve targetScaleCurve;
    Engine::AnimationCurve coinFadeCurve;

    Engine::Tween targetTween;
    std::unique_ptr<GameObjPool> coinPool;

    void PlayAnimation(Engine::Vector3 startPos, Engine::Node* target, std::function<void(std::int32_t)> coinAnimationEndAction,
                       std::vector<std::int32_t> coinAmounts);
    static std::vector<std::int32_t> DivisionCoinAmounts(std::int32_t coin, std::int32_t division);

    // Coins taken from the pool and not yet landed.
    std::size_t CoinsInFlight() const { return coinPool ? coinPool->UsingCount() : 0; }

    void OnDestroy() override;

private:
    void CreatePool();
    Engine::Task Fly(Engine::Vector3 startPos, Engine::Node* target, std::function<void(std::int32_t)> coinAnimationEndAction,
                     std::vector<std::int32_t> coinAmounts);
    void OnCoinLanded(Engine::Node* coin, Engine::Node* target, const std::function<void(std::int32_t)>& endAction,
                      std::int32_t amount);
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Quillhaven::Crossword::UI

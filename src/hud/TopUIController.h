#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "hud/CoinFlyAnimation.h"

namespace Quillhaven::Crossword::UI {

// The bar above every screen: back, options and the coin counter with the shop behind it. It
// shows spending as a pulsing signed label and earnings as coins flying to the counter.
class TopUIController : public Engine::Component {
public:
    static constexpr float LABEL_GROW_DURATION = 0.1f;
    static constexpr float LABEL_SHRINK_DURATION = 0.2f;
    static constexpr float LABEL_HOLD_DURATION = 0.2f;
    static constexpr float POPUP_SLIDE_DURATION = 0.25f;

    // Set in the scene.
    Engine::Node* coinRT = nullptr;
    Engine::Text* coinText = nullptr;
    Engine::Text* coinAddText = nullptr;
    Engine::Node* coinObject = nullptr;
    Engine::Node* backButton = nullptr;
    Engine::Node* optionButton = nullptr;
    CoinFlyAnimation* coinFlyAnimation = nullptr;
    // False for a counter of its own elsewhere (the shop's), which Instance() never returns.
    bool mainBar = true;

    Engine::Sequence coinAmountTween;
    std::int32_t prevAddAmount = 0;
    std::int32_t coinTextCoin = 0;

    // The main scene's top bar (the root object's), for the screens below the root object.
    static TopUIController* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateCoinText(std::int32_t coin);
    void SetActiveCoinButton(bool active);
    void SetActiveBackButton(bool active);
    void SetActiveOptionButton(bool active);
    bool BackButtonShown() const;
    // The balance as the counter should show it now: the wallet's, less the coins flying here.
    std::int32_t ShownBalance() const;

    void OnBackButtonClick();
    void OnCoinButtonClick();
    void OnOptionButtonClick();
    void OnCoinAdded(std::int32_t amount);
    void PlayCoinAddAnimation(std::int32_t amount);
    // Flies booked coins to this counter; with `save` the coins are booked (and written) first.
    void PlayCoinFlyAnimation(Engine::Vector3 startPos, std::int32_t coin, std::int32_t division, bool save);
    void OnCoinEndFly(std::int32_t coinAmount);
};

}  // namespace Quillhaven::Crossword::UI

/*
 * Keeps the coin counter in step with the wallet and sends the bar's buttons to popups or to the
 * current screen. Spending and earning take separate paths: a negative change from the save's coin
 * event updates the number at once, while a gain is left to PlayCoinFlyAnimation, whose coins
 * raise the number through OnCoinEndFly as they land. The wallet tracks coins in flight under this
 * bar's alive token, so StartFlight has to precede the launch and Land has to precede reading the
 * balance again. Instance serves the main bar from a slot tied to the current scene.
 */
#include "hud/TopUIController.h"

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/TweenShortcuts.h"
#include "framework/MoveTweenPopupAnimation.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "services/SoundMgr.h"
#include "services/Wallet.h"

namespace Quillhaven::Crossword::UI {

using namespace Engine;
using Save::SaveMgr;

namespace {

// One top bar per scene; a new scene (each test's) forgets the old one.
struct Registered {
    TopUIController* bar = nullptr;
    std::weak_ptr<bool> token;
    std::uint64_t scene = 0;
};
Registered& Slot() {
    static Registered r;
    return r;
}

void OpenPopupFromBottom(Popups::PopupID id) {
    Popups::PopupMgr::Instance()->EnterWithAnimation(id, Popups::SlideFromBottom(TopUIController::POPUP_SLIDE_DURATION), {});
}

}  // namespace

TopUIController* TopUIController::Instance() {
    Registered& r = Slot();
    // The stored pointer is returned only if the scene serial matches and the token still holds
    // true, so a destroyed bar is not handed out.
    if (r.bar && r.scene == Scene::Current().Serial()) {
        auto alive = r.token.lock();
        if (alive && *alive) return r.bar;
    }
    r = {};
    // Searching the scene also finds a main bar whose Awake has not run yet.
    for (auto& root : Scene::Current().Roots())
        for (TopUIController* found : root->GetComponentsInChildren<TopUIController>(true))
            if (found->mainBar && !found->IsDestroyed()) {
                r = {found, found->AliveToken(), Scene::Current().Serial()};
                return found;
            }
    return nullptr;
}

void TopUIController::Awake() {
    if (!mainBar) return;
    Registered& r = Slot();
    // The first main bar to wake keeps the slot; a later one in the same scene does not replace
    // it.
    if (!r.bar || r.scene != Scene::Current().Serial()) r = {this, AliveToken(), Scene::Current().Serial()};
}

void TopUIController::OnDestroy() {
    // Another counter being destroyed, such as one with mainBar false, must not clear the main
    // bar's entry.
    if (Slot().bar == this) Slot() = {};
}

void TopUIController::OnEnable() {
    SaveMgr::Instance().CoinAddAction.Add(this, &TopUIController::OnCoinAdded);
    // Changes made while the bar was disabled were not heard, so the number is read afresh.
    UpdateCoinText(ShownBalance());
}

void TopUIController::OnDisable() { SaveMgr::Instance().CoinAddAction.Remove(this, &TopUIController::OnCoinAdded); }

void TopUIController::UpdateCoinText(std::int32_t coin) {
    if (coinText) coinText->SetText(std::to_string(coin));
    coinTextCoin = coin;
}

void TopUIController::SetActiveCoinButton(bool active) {
    if (coinObject) coinObject->SetActive(active);
    if (active) UpdateCoinText(ShownBalance());
}

void TopUIController::SetActiveBackButton(bool active) {
    if (backButton) backButton->SetActive(active);
}

void TopUIController::SetActiveOptionButton(bool active) {
    if (optionButton) optionButton->SetActive(active);
}

// The token identifies this counter, so only coins flying here are held back from its number.
std::int32_t TopUIController::ShownBalance() const { return Wallet::Instance().Shown(AliveToken()); }

bool TopUIController::BackButtonShown() const { return backButton && backButton->ActiveSelf(); }

void TopUIController::OnBackButtonClick() {
    // With the back button hidden or unset, the current screen is not asked to escape.
    if (!BackButtonShown()) return;
    if (GameScreens::GameScreen* current = GameScreens::ScreenMgr::Instance()->GetCurrentScreen()) current->Escape();
}

void TopUIController::OnCoinButtonClick() {
    OpenPopupFromBottom(Popups::PopupID::Shop);
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TopUIController::OnOptionButtonClick() {
    OpenPopupFromBottom(Popups::PopupID::Option);
    SoundMgr::Instance()->PlayOneShotButtonSound();
}

void TopUIController::OnCoinAdded(std::int32_t amount) {
    // Earnings are shown by the flight, coin by coin.
    if (amount >= 0) return;
    UpdateCoinText(ShownBalance());
    PlayCoinAddAnimation(amount);
}

void TopUIController::PlayCoinAddAnimation(std::int32_t amount) {
    if (!Enabled() || !coinAddText) return;
    if (coinAmountTween.IsActive()) {
        // Gains that land while the label is up add to it: three landings of 5 show +5, +10, +15,
        // because prevAddAmount stores the merged sum. A spend is not merged and replaces the
        // label.
        if (amount >= 1) amount += prevAddAmount;
        Sequence running = coinAmountTween;  // its completion clears the field
        running.Complete();
        running.Kill();
    }
    std::string label = std::to_string(amount);
    if (amount >= 0) label.insert(label.begin(), '+');
    coinAddText->SetText(label);
    prevAddAmount = amount;
    Node* node = coinAddText->GetNode();
    // Must follow the Complete above, whose completion callback hides this same node.
    node->SetActive(true);
    node->localScale.y = 1;
    auto getY = [node] { return node->localScale.y; };
    auto setY = [node](float y) { node->localScale.y = y; };
    // The label stretches to 1.2 in 0.1 s, returns to 1 in 0.2 s, holds for 0.2 s and is then
    // hidden.
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::DOFloat(getY, setY, 1.2f, LABEL_GROW_DURATION));
    s.Append(Tweens::DOFloat(getY, setY, 1.f, LABEL_SHRINK_DURATION));
    s.AppendInterval(LABEL_HOLD_DURATION);
    s.OnComplete([this, node] {
        node->SetActive(false);
        coinAmountTween = Sequence();
    });
    s.SetLink(node);
    coinAmountTween = s;
}

void TopUIController::PlayCoinFlyAnimation(Vector3 startPos, std::int32_t coin, std::int32_t division, bool save) {
    if (save) Wallet::Instance().Earn(coin, Wallet::Reason::Other);
    if (!coinFlyAnimation || coin <= 0) return;
    // Comes after the early return, so no flight is opened without an animation to land it. With
    // 100 coins and a gain of 20 in portions of 5, the counter stays at 100 and then steps through
    // 105, 110, 115 and 120. The division must be at least 1, or no coin flies to land the amount.
    Wallet::Instance().StartFlight(AliveToken(), coin);
    coinFlyAnimation->PlayAnimation(
        startPos, coinRT, [this](std::int32_t amount) { OnCoinEndFly(amount); },
        CoinFlyAnimation::DivisionCoinAmounts(coin, division));
}

void TopUIController::OnCoinEndFly(std::int32_t coinAmount) {
    // The counter climbs by what landed, never past the balance (another reward may have been
    // shown meanwhile, a spend taken).
    Wallet::Instance().Land(AliveToken(), coinAmount);
    UpdateCoinText(ShownBalance());
    PlayCoinAddAnimation(coinAmount);
}

}  // namespace Quillhaven::Crossword::UI

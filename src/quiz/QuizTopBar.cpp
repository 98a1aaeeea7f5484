/*
 * Passes the quiz's requests on to the scene's top bar. Without a bar the button calls do nothing,
 * while the coin call still pays when asked to, since a reward must not depend on the display.
 */
#include "quiz/QuizTopBar.h"

#include "hud/TopUIController.h"
#include "services/Wallet.h"

namespace Quillhaven::Crossword::QuizTopBar {

using UI::TopUIController;

void SetActiveAll(bool active) {
    TopUIController* bar = TopUIController::Instance();
    if (!bar) return;
    bar->SetActiveBackButton(active);
    bar->SetActiveCoinButton(active);
    bar->SetActiveOptionButton(active);
}

void SetActiveBackAndOption(bool active) {
    TopUIController* bar = TopUIController::Instance();
    if (!bar) return;
    bar->SetActiveBackButton(active);
    bar->SetActiveOptionButton(active);
}

// With save false and no bar nothing happens, which suits callers that have already booked the
// coins.
void PlayCoinFlyAnimation(Engine::Vector3 startPos, std::int32_t coin, std::int32_t division, bool save) {
    if (TopUIController* bar = TopUIController::Instance()) {
        bar->PlayCoinFlyAnimation(startPos, coin, division, save);
        return;
    }
    // No bar to fly to: the reward is still paid.
    if (save) Wallet::Instance().Earn(coin, Wallet::Reason::Other);
}

}  // namespace Quillhaven::Crossword::QuizTopBar

/*
 * Passes coin changes to SaveMgr, which holds the balance, and keeps only the last change and the
 * coins flying to each counter itself. Spend and Credit leave the writing to a later save, while
 * Earn goes through Credit and then saves. StartFlight and Land raise and lower a counter's flying
 * amount, which Shown takes off the balance.
 */
#include "services/Wallet.h"

#include <algorithm>

#include "persistence/SaveMgr.h"

namespace Quillhaven::Crossword {

using Save::SaveMgr;

Wallet& Wallet::Instance() {
    static Wallet wallet;
    return wallet;
}

std::int32_t Wallet::Balance() const { return SaveMgr::Instance().GetCoin(); }

bool Wallet::CanAfford(std::int32_t price) const { return SaveMgr::Instance().Loaded() && Balance() >= price; }

bool Wallet::Spend(std::int32_t amount, Reason why) {
    if (amount <= 0) return true;
    if (why == Reason::Hint && !CanAfford(amount)) return false;
    last = {-amount, why};
    SaveMgr::Instance().AddCoin(-amount);
    return true;
}

// With an amount of zero or less no coins are booked, yet the mark still runs and the save is
// still written.
void Wallet::Earn(std::int32_t amount, Reason why, const std::function<void()>& mark) {
    SaveMgr& save = SaveMgr::Instance();
    if (mark) mark();
    Credit(amount, why);
    save.Save();
}

// Tokens match when neither orders before the other. This compares ownership, so it works on
// expired tokens too.
Wallet::Flight* Wallet::Find(const std::weak_ptr<bool>& counter) {
    for (Flight& f : flights)
        if (!f.counter.owner_before(counter) && !counter.owner_before(f.counter)) return &f;
    return nullptr;
}

void Wallet::Credit(std::int32_t amount, Reason why) {
    if (amount <= 0) return;
    last = {amount, why};
    SaveMgr::Instance().AddCoin(amount);
}

void Wallet::StartFlight(const std::weak_ptr<bool>& counter, std::int32_t coins) {
    if (coins <= 0) return;
    std::erase_if(flights, [](const Flight& f) { return f.counter.expired(); });
    if (Flight* f = Find(counter))
        f->coins += coins;
    else
        flights.push_back({counter, coins});
}

void Wallet::Land(const std::weak_ptr<bool>& counter, std::int32_t coins) {
    if (Flight* f = Find(counter)) f->coins = std::max(f->coins - std::max(coins, 0), 0);
}

std::int32_t Wallet::Flying(const std::weak_ptr<bool>& counter) const {
    for (const Flight& f : flights)
        if (!f.counter.owner_before(counter) && !counter.owner_before(f.counter)) return f.counter.expired() ? 0 : f.coins;
    return 0;
}

// With 120 coins and 30 flying this gives 90; if a spend then leaves 20, 20 - 30 is held at 0.
std::int32_t Wallet::Shown(const std::weak_ptr<bool>& counter) const { return std::max(Balance() - Flying(counter), 0); }

}  // namespace Quillhaven::Crossword

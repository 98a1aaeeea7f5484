#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quillhaven::Crossword {

// The player's coins: the one place the balance changes. Every earn and spend names its reason;
// a reward is booked and written to save.dat at once, together with the mark that it was paid (a
// cleared stage, a passed level, the day of the day's word), so a kill at any moment leaves
// neither or both. The counters ask here how many booked coins are still flying to them.
class Wallet {
public:
    enum class Reason : std::uint8_t {
        WrongAnswer,
        Hint,
        StageClear,
        AbilityTest,
        LevelTest,
        ShopAd,
        DailyWord,
        Developer,
        Other,  // a reward booked by the flight that shows it (PlayCoinFlyAnimation's save)
    };
    struct Change {
        std::int32_t amount = 0;
        Reason why = Reason::Other;
    };

    static Wallet& Instance();

    // The balance held (0 before the save is loaded).
    std::int32_t Balance() const;
    bool CanAfford(std::int32_t price) const;
    // Takes coins, never below 0; written with the next save (the spend's effect is no more
    // lasting than that). A hint is refused (false) when the balance is short of its price.
    bool Spend(std::int32_t amount, Reason why);
    // Books a reward and writes it: `mark` first records in the save what the reward was for, so
    // both reach disk in the same write.
    void Earn(std::int32_t amount, Reason why, const std::function<void()>& mark = {});
    // Books coins without writing them (the developer key: the next save takes them along).
    void Credit(std::int32_t amount, Reason why);

    // Coins booked whose icons are still on their way to a counter (`counter`: its alive token;
    // a flight ends with its counter). A counter shows the balance less the coins flying to it,
    // so neither a spend nor another reward during a flight makes it count them twice.
    void StartFlight(const std::weak_ptr<bool>& counter, std::int32_t coins);
    void Land(const std::weak_ptr<bool>& counter, std::int32_t coins);
    std::int32_t Flying(const std::weak_ptr<bool>& counter) const;
    std::int32_t Shown(const std::weak_ptr<bool>& counter) const;
    // The last earn or spend, with its reason.
    Change LastChange() const { return last; }

private:
    struct Flight {
        std::weak_ptr<bool> counter;
        std::int32_t coins = 0;
    };
    Flight* Find(const std::weak_ptr<bool>& counter);
    Wallet() = default;
    std::vector<Flight> flights;
    Change last;
};

}  // namespace Quillhaven::Crossword

#pragma once
// The exchange's rules without the screen: its three tabs, the price and amount of the next buy,
// the counts shown, the affordable hero-experience buys, the stamina items' conversion count and
// the count buttons' states, and the accelerating repeat of a held count button.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "config/buy_silver.h"

namespace deal {

inline constexpr int64_t kSilver = 10001;
inline constexpr int64_t kGold = 10002;
inline constexpr int64_t kStamina = 10003;
inline constexpr int64_t kHeroExp = 10020;
// Buying and converting never lift stamina above this.
inline constexpr int64_t kStaminaCeiling = 500;
// The most hero-experience buys of one right-button buy.
inline constexpr int64_t kMostHeroExpBuys = 10;

struct Tab {
    int number = 1;  // 1 silver, 2 hero experience, 3 stamina
    int64_t currency = kSilver;
    int64_t timesId = 0;      // the daily counter
    int64_t priceId = 0;      // the server price list (0: the silver tiers)
    int64_t freeTimesId = 0;  // the free-buy counter (0: none)
};

// The tab of a currency; silver for any other.
const Tab& tabOf(std::optional<int64_t> currency);
const std::vector<Tab>& tabs();

struct Money {
    int64_t gold = 0;
    int64_t silver = 0;
};
// The gold price and silver of buy number n (above 300 as 300), the bonus applied when given;
// nothing when no `buy_silver` tier holds n.
std::optional<Money> calculateMoney(int64_t n, int64_t playerLevel,
                                    const buy_silver::SilverBonus& bonus = {});

// What the tab state is computed from: the player data as the tab reads it.
struct Inputs {
    int64_t used = 0;
    int64_t allowance = 0;
    int64_t freeUsed = 0;
    int64_t freeAllowance = 0;
    int64_t playerLevel = 1;
    double gold = 0;
    // The amount of one hero-experience or stamina buy.
    int64_t amountPerBuy = 0;
    // The price of the buy after `bought` buys (the server price list); nothing when unknown.
    std::function<std::optional<double>(int64_t bought)> price;
    buy_silver::SilverBonus silverBonus;
};

struct TabState {
    int64_t used = 0;
    int64_t allowance = 0;
    int64_t freeAllowance = 0;
    int64_t freeLeft = 0;
    // The next buy: its price (0 with free buys left) and amount; priced false when no price
    // is known for it (no buy is offered).
    double price = 0;
    int64_t amount = 0;
    bool priced = true;
    // Hero experience: the consecutive buys the gold covers, up to the allowance.
    int64_t affordable = 0;

    bool freeLeftOver() const { return freeLeft > 0; }
    bool usedUp() const { return used >= allowance; }
};

TabState tabState(const Tab& tab, const Inputs& in);

// The gold of `count` hero-experience buys after `used`; nothing when a price is unknown.
std::optional<double> heroExpTotal(const Inputs& in, int64_t used, int64_t count);

// The most stamina items of one conversion: the room to the ceiling over the item's stamina
// (1 when it has none), at most the owned count, at least 1; 1 without room.
int64_t conversionMaximum(double stamina, double itemStamina, double owned);

// The count buttons' enabled states.
struct CountButtons {
    bool minus = false;
    bool plus = false;
    bool plusTen = false;
    bool maximum = false;
};
CountButtons countButtons(int64_t count, int64_t maximum);

// A held count button: 0.2 s after the press a step, then one every 0.1 s, every 0.08 s after
// 10 repeats, 0.05 s after 30, 0.02 s after 80 and 0.002 s from 150 on.
class StepRepeat {
public:
    void press();
    // The steps due within dt; none while not held.
    int advance(double dt);
    // Ends the hold: the one step the release makes (none when not held).
    int release();
    bool held() const { return held_; }
    int repeats() const { return repeats_; }
    // The wait before the next repeat after `repeats` of them.
    static double intervalAfter(int repeats);

private:
    bool held_ = false;
    int repeats_ = 0;
    double untilNext_ = 0;
};

}  // namespace deal

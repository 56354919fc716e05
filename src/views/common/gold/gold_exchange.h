#pragma once
// What the gold exchange panel and the not-enough-gold prompt share: the exchange rate of
// recharged gold into gold, the exchange request and the exchange-bonus event 148.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"

namespace gold {

inline constexpr int64_t kGold = 10002;
inline constexpr int64_t kRechargeGold = 10011;
inline constexpr int64_t kBonusEvent = 148;
inline constexpr std::string_view kExchange = "buySomeThing/exchangeGold";
inline constexpr std::string_view kExchangeView = "common.gold.get_gold";

// RECHARGE_GOLD_EXCHANGE_GOLD: gold per recharged gold; 1 when the setting is missing or not a
// positive number.
double exchangeRate();
// The player's amounts; a field that is not a number counts 0.
double playerGold();
double playerRechargeGold();
// Whether the exchange-bonus event shows in the city.
bool bonusEventShown();

// The event's bonus as the exchange panel reads it: the multiplier's fraction above 1 and the end
// (server time; none when the record's endTime is not a number).
struct Bonus {
    double fraction = 0;
    std::optional<double> endTime;
};
Bonus bonusOfEvent();

// Sends the exchange of `num` recharged gold; `onDone` runs on success while the screen is shown.
// A refusal takes the link's error path and runs nothing.
void sendExchange(WeakRef<ViewBase> screen, int64_t num, std::function<void(ViewBase&)> onDone);

}  // namespace gold

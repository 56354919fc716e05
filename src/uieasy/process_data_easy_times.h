#pragma once
// The UI kit's daily counters and prices (members of module process_data_easy): how many times a
// counted action is allowed and left today, the price of the next extra purchase, and the
// buy-more flow that checks the purchases left, shows the price and checks the payment before
// the caller sends its purchase request.
//
// A price the server's price table does not give (it has not arrived, or names no such price)
// is unknown, never free: the flow then shows "shop_price_unknown" and offers no purchase.

#include <functional>
#include <optional>
#include <string>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// The allowance per day of the times id at the VIP level (default the player's), plus the
// guild technology bonus of the four counters that have one; 0 without a row.
double getFunctionTimesData(const Value& timesId, const Value& vipLevel = Value());
// The lowest VIP level above the player's whose column allows more; 0 when none.
double getNextAddFunctionTimesNeedVip(const Value& timesId);
// modules[moduleId][key], or entry[subKey] (under opts' instanceId or mysteryShopTag when set);
// 0 when missing.
Value getModelModulesData(const Value& moduleId, const Value& key, const Value& subKey = Value(),
                          const Value& opts = Value());
// The allowance less the used count at index (default 1) of record 40; may be negative.
double getLastTimeById(const Value& timesId, const Value& index = Value(),
                       const Value& opts = Value());

struct Price {
    Value currency;
    double amount = 0;
};
// The price of purchase number bought + 1 of the price list (its last entry beyond its end).
// {0, 0} for no price id or a bought count that is absent or below 0; nothing (unknown) when
// the server's table has not come or has no entry for the id.
std::optional<Price> getPriceByID(const Value& priceId, const Value& boughtCount);

// The text of a refusal (bought, allowed) and of the price (amount, currency name, bought,
// allowed); empty functions use the string-table texts.
using MaxTextFn = std::function<std::string(double bought, double allowed)>;
using PriceTextFn = std::function<std::string(double amount, const std::string& currency,
                                              double bought, double allowed)>;
using OnPay = std::function<void(bool)>;

// True when a purchase is left; else a toast at the top VIP level, or a box that offers the VIP
// screen, and false.
bool functionTimesCheck(const Value& timesId, const Value& opts, const MaxTextFn& maxText = {});
// The price box (unless opts.isShowBuyBox is false), then the payment check; onPay(true) when
// the player may pay.
void priceCheck(const Value& timesId, const Value& priceId, const Value& opts,
                const PriceTextFn& priceText, OnPay onPay);
// functionTimesCheck, then priceCheck. opts: index (1), instanceId, isShowBuyBox (true).
void buySomethingTimesCheck(const Value& timesId, const Value& priceId, Value opts, OnPay onPay,
                            const MaxTextFn& maxText = {}, const PriceTextFn& priceText = {});
// A box {tip, yes, no} whose confirm opens the recharge screen on its VIP page.
void showTimesNotEnough(const Value& opts);

// Registers these members in the module's table (called by addProcessDataEasy).
void addDailyTimes(Table& table);

}  // namespace uieasy

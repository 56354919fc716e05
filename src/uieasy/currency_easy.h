#pragma once
// The UI kit's currency helpers (module currency_easy): what the player holds of a currency or
// item, amounts with comma groups or in the short form, cost checks before a request, the way to
// more of what is missing, and the icon-and-amount widgets of prices and costs.
//
// A generic currency (game::GENERIC_CURRENCY_TYPES) is held in a field of the player record;
// every other id is an item count. The checks only report and point the way (a confirm box, a
// screen, a tip); only justBuyNotEnoughAndCall sends a request.

#include <functional>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "uieasy/table.h"

namespace uieasy {

using Callback = std::function<void()>;

// The player field of a generic currency (the id itself for those that map to themselves or to
// nothing), else the item count of that key, else 0.
double getCurrencyCount(const Value& id);
// getCurrencyCount for a generic currency, else the item count; 0 without an id.
double getCurrencyOrItemCount(const Value& id);
// The item name's text; "" without a row or name.
std::string getCurrencyName(const Value& id);
// 1234567 -> "1,234,567".
std::string getCommaNumber(const Value& n);
// The short form with two decimals from 1e9, with none from 1e6; below, the number itself.
Value getAbbrNumber(const Value& n);
// "currency_str" with the amount ("???" when absent).
std::string getCYNDisplayStyle(const Value& amount);

struct CostCheck {
    bool isCurrency = false;
    bool pass = false;
    Value id;
    Value cost;
};
// Nothing when either is absent.
std::optional<CostCheck> whetherOwnCountMoreThanNeed(const Value& id, const Value& cost);
bool whetherOwnCountMoreThanNeed2(const Value& id, const Value& cost);
// The summary record {cynCount, cynPass, itemCount, itemPass, pass, check}; nil for an absent
// or empty list.
Value whetherSomeOwnCountMoreThanNeed(const Value& costs);
enum class ShowAccess { No, Yes };
// True when every pair is covered; at the first that is not, the way to more of it with
// ShowAccess::Yes.
bool whetherSomeOwnCountMoreThanNeed1(const Value& costs, ShowAccess show = ShowAccess::No);

// Covered, or the way to more of it and false.
bool isCurrencyEnough(const Value& id, const Value& cost = Value(0));
// A currency as isCurrencyEnough; an item short shows "shop_not_enough_1" with its name.
bool isThingEnough(const Value& id, const Value& cost = Value(0));
// Where more of the currency can be got: a confirm box, a screen or a tip.
void showCurrencyAccess(const Value& id);
bool isItemIdGold(const Value& id);
bool isItemIdLingShi(const Value& id);

// The callback when gold covers the cost, else "common.gold.no_gold_tip" (cost, callback).
void checkGoldEnoughAndCall(const Value& cost, Callback callback);
// The callback only when the cost is covered (gold through checkGoldEnoughAndCall, recharge
// gold after a confirm box).
void checkCurrencyEnoughAndCall(const Value& id, const Value& cost, Callback callback);
// Buys the shortfall of a server-shop item with the request, then runs the callback. An item
// whose price the server has not sent is not offered for sale: the tip "shop_price_unknown"
// shows instead.
void justBuyNotEnoughAndCall(const Value& itemId, const Value& amount, Callback callback,
                             const Value& requestName);

// "node_currency": the small icon of the id and its amount (currencyLabelParams: node, scale,
// fontSize, color, offset, outline, outlineColor, abbr, comma, total, fontName, renderTag).
// The old "node_currency" of params.node goes. Nothing without an id.
Ref<engine::Node> createCYNCommonUI(const Value& id, const Value& amount, const Value& params);
// The price {itemId, price} in the style {color, lColor, mColor}, with comma groups.
Ref<engine::Node> createShopCost(const Value& cost, const Value& style, const Value& params);
// "node_money_count_bg": the coin of the item and the rich-text amount {str, fontSize, color,
// posi, point} when given; with the node's width.
std::pair<Ref<engine::Node>, double> createMoneyAndCountSprite(const Value& itemId,
                                                               double scale = 1,
                                                               const Value& text = Value());

// The module's members in the table.
void addCurrencyEasy(Table& table);

}  // namespace uieasy

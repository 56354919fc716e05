#pragma once
// The least purchase flow of the store: an order (`RechargeOrder`) built from the product's
// `recharge` row, the channel's way to a choice of payment, the confirmation, then the store
// payment through the native SDK (devices) or the local purchase (Windows builds), both over
// "recharge/recharge". The stores themselves come later; the gift panel and the pay-method
// panels use this, and the UI kit through the module "city.chongzhi.recharge_flow"
// (mvc/purchase_flow.h).

#include <functional>
#include <string_view>

#include "base/value.h"

namespace recharge {

// Run with the reply of a local purchase; a store purchase never runs it (its delivery comes
// as push 13).
using Completion = std::function<void(const Value& reply)>;

// {productType, productId, rechargeMethod, rechargeItem, price, goodsName} from the product's
// row, then the members of `extra`. Nil without a row.
Value makeOrder(const Value& productType, const Value& productId, const Value& extra = Value());

// On channel ulv outside review mode: the points panel. On vosk under iOS: "vosk_pay_way" 1 or
// 2 goes into the order and asks the confirmation, 3 opens the points panel, any other value
// buys nothing (logged). Elsewhere: the confirmation `confirmText`, then rechargeBySDK on a
// device, rechargeLocal on Windows. A product without a row toasts "recharge_failed".
void recharge(const Value& productType, const Value& productId, const Value& extra,
              std::string_view confirmText, Completion completion);

// "recharge/recharge" with the order; with an `orderId` in the reply the SDK is asked to pay
// (toast "buy_failure" unless it answers success), without one toast "recharge_failed". The
// completion is not run.
void rechargeBySDK(const Value& order, Completion completion);
// "recharge/recharge" with the order; toast "recharge_failed" when the reply has no data, else
// the completion with the reply.
void rechargeLocal(const Value& order, Completion completion);

}  // namespace recharge

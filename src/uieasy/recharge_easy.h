#pragma once
// The UI kit's real-money purchases (module recharge_easy): every money button hands its product
// to `recharge`, which builds the order, picks the channel's way to pay and ends in the store
// path (an order on the server, then the native store) or the local path (the server delivers
// in its reply). The client grants nothing itself: store purchases are delivered by push 13.
//
// Store receipts come back two ways: the native side reports a finished payment through
// postPurchaseInfoToServer, and checkHistoryOrder replays the purchases the store lists as paid
// but never confirmed. A replay is one chain over one answer of checkOrder: each entry is
// verified, then consumed, before the next leaves. One chain runs at a time; an answer that
// arrives meanwhile is logged and dropped. A chain ends at its last entry, at an entry with a
// field missing, at a reload, or when a reply has not come within twice the link's reply
// time-out (the next answer then starts afresh).
//
// Receipts, signatures and purchase data are passed on as they are and never logged: the log
// lines carry the product type, id, store column and identifier only. Engine thread only; the
// server link and the SDK bridge come through the screen host.

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// Runs with the reply of a local purchase; the store path never runs it.
using RechargePaid = std::function<void(const Value& reply)>;

// The order of a product: productType, productId, rechargeMethod (the channel's
// "recharge_method", else the channel), the members of extra, then rechargeItem (the store
// identifier of the build's column; absent when the row has none), price (-1 without one) and
// goodsName ("" without one), later keys overwriting earlier ones.
Value rechargeOrder(const Value& productType, const Value& productId, const Value& extra);

// Starts a purchase: nothing for a nil product id; on a device, a product without a store
// identifier tips and stops. confirmText is the text of the confirmation box.
void recharge(const Value& productType, const Value& productId, const Value& extra,
              std::string_view confirmText, RechargePaid onPaid);
// "recharge/recharge", then the native store's payment with the order id added.
void rechargeBySDK(const Value& order, const RechargePaid& ignored = {});
// "recharge/recharge"; onPaid with the reply when it has data.
void rechargeLocal(const Value& order, RechargePaid onPaid);

// The native side's report {orderId, verifyParam (a JSON text)} of a finished store payment.
void postPurchaseInfoToServer(const Value& purchase);

// The answer of checkOrder: {count, way, orderId<i>, sign<i>, original<i>}; nil replays nothing.
void checkHistoryOrder(const Value& orders);
// Replays entry index (from 1) and, once it is answered, the next.
void checkHistoryOrderOneByOne(const Value& orders, int64_t index = 1);

// Forgets a running replay (reload).
void resetRechargeState();

// The module's members in the table.
void addRechargeEasy(Table& table);

}  // namespace uieasy

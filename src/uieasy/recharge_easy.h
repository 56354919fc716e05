#pragma once
// The UI kit's store purchases (module recharge_easy). So far only the replay of purchases the
// store reports as paid but never confirmed: checkHistoryOrder takes the native side's answer to
// checkOrder and, until the receipt check is built, logs a non-empty list of orders.

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// The answer of checkOrder: {count, orders} or a list of orders; nothing to do when empty.
void checkHistoryOrder(const Value& answer);

// The module's members in the table.
void addRechargeEasy(Table& table);

}  // namespace uieasy

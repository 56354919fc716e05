#include "uieasy/recharge_easy.h"

#include "base/log.h"
#include "uieasy/member_args.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "recharge_easy";
constexpr std::string_view kTag = "[uieasy]";

// The orders of the answer: its `orders` member, or the answer itself when it is a list.
Value ordersOf(const Value& answer) {
    const Value orders = answer.get("orders");
    if (orders.isTable()) return orders;
    return answer.isTable() && answer.get("count").isNil() ? answer : Value();
}

}  // namespace

void checkHistoryOrder(const Value& answer) {
    const Value orders = ordersOf(answer);
    const size_t count = orders.isTable() ? orders.asTable().size() : 0;
    if (count == 0) return;
    // FIXME: the receipt check ("recharge/verifyReceipt" and consumeProduct) comes with the store.
    logf(LogLevel::Warn, kTag, "checkHistoryOrder: {} unconfirmed store orders left as they are",
         count);
}

void addRechargeEasy(Table& table) {
    // (answer)
    table.setFunction(kModule, "checkHistoryOrder",
                      [](Args args) { checkHistoryOrder(margs::at(args, 0)); });
}

}  // namespace uieasy

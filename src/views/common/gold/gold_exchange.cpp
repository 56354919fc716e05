/*
 * Reads the exchange rate, the player's amounts and the bonus event, putting defaults in place of
 * unusable values, and sends the exchange request. The readers return plain numbers and keep no
 * state, so each call reads the values afresh. Working out the gold received is left to the
 * caller.
 */
#include "views/common/gold/gold_exchange.h"

#include "uieasy/activity_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "views/common/host_request.h"

namespace gold {

double exchangeRate() {
    const double rate =
        uieasy::margs::dataNumber(easy::settingInForce("RECHARGE_GOLD_EXCHANGE_GOLD"), 1);
    return rate > 0 ? rate : 1;
}

double playerGold() {
    return uieasy::margs::dataNumber(uieasy::hostPlayer().get("gold"), 0);
}

double playerRechargeGold() {
    return uieasy::margs::dataNumber(uieasy::hostPlayer().get("rechargeGold"), 0);
}

bool bonusEventShown() {
    return uieasy::checkCityHasDLActivityShow(Value(kBonusEvent)).truthy();
}

Bonus bonusOfEvent() {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    // Without an activity reader in the host the record is nil, which ends as a fraction of 0 and
    // no end time.
    const Value record = host.activity ? host.activity(kBonusEvent) : Value();
    Bonus bonus;
    const Value multiplier = record.get("itemDatas").get(1).get(1);
    // A multiplier of 1.25 gives 0.25; one that is not a number counts as 1 and gives 0.
    bonus.fraction = (multiplier.isNumber() ? multiplier.asNumber() : 1) - 1;
    const Value end = record.get("endTime");
    if (end.isNumber()) bonus.endTime = end.asNumber();
    return bonus;
}

void sendExchange(WeakRef<ViewBase> screen, int64_t num, std::function<void(ViewBase&)> onDone) {
    views::sendFromScreen<ViewBase>(std::move(screen), kExchange, {Value(num)},
                                    [onDone = std::move(onDone)](ViewBase& view, const Value&) {
                                        // An empty onDone is allowed; success then passes without
                                        // notice.
                                        if (onDone) onDone(view);
                                    });
}

}  // namespace gold

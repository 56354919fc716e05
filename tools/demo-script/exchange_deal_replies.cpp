/*
 * Sets up the currency exchange of the demo: used counters and price lists in the login, fixed
 * replies to the buys, and a drive that checks the numbers they lead to. The login functions and
 * addDealReplies write into the tables they are given and return nothing. Counters, gold and label
 * texts depend on each other across these functions, so a changed number has to be followed from
 * the login through the replies into dealDrive.
 */
#include "exchange_deal_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kDeal = "city.chongzhi.jiaoyisuo";
constexpr const char* kSeveral = "city.chongzhi.jiaoyisuo_yl_lxgm";

// used is the total after the buy, not the buys just made: 4 used and 6 more are sent as 10.
Value timesMerge(const char* timesId, int64_t used, const Value& player) {
    return makeMap(
        {{"0", player}, {"3", makeMap({{"40", makeMap({{timesId, makeMap({{"1", used}})}})}})}});
}

// buys silver buys; with the counter 10134 (the free buys) or 10057 at usedAfter.
Value silverReply(int64_t buys, const char* timesId, int64_t usedAfter, int64_t gold,
                  int64_t silver) {
    // One entry per buy, each 990 above the one before: six buys show 47190, 48180, 49170, 50160,
    // 51150 and 52140.
    Value shown = makeTable();
    for (int64_t i = 0; i < buys; ++i)
        shown.asTable().append(makeMap({{"10001", 47190 + i * 990}}));
    Value data = makeMap({{"autoStore", timesMerge(timesId, usedAfter,
                                                   makeMap({{"gold", gold}, {"silver", silver}}))},
                          {"rewardShow", shown}});
    return when(makeMap({{"buyTimes", buys}}), ok(data));
}

Value step(const char* key, const std::string& path) {
    return makeMap({{key, path}});
}

std::string at(const std::string& path) {
    return std::string(kDeal) + "/" + path;
}

}  // namespace

void addDealLogin(const Value& loginData) {
    const Value modules = tableOf(tableOf(loginData, "autoStore"), "3");
    const Value times = tableOf(modules, "40");
    // Four used buys give the drive its 31/35, and the six bought there leave 25/35.
    times.set("10057", makeMap({{"1", 4}}));
    times.set("10053", makeMap({{"1", 1}}));
    const Value prices = tableOf(tableOf(loginData, "config"), "price");
    // A cost list has one entry per buy, split by bars, with the price after the comma: the second
    // buy of list 4 costs 40.
    prices.set("1", makeMap({{"priceId", "1"}, {"cost", "10002,50|10002,50|10002,100|10002,100"}}));
    prices.set("4", makeMap({{"priceId", "4"}, {"cost", "10002,20|10002,40|10002,60|10002,80"}}));
}

void addDealVeteran(const Value& loginData) {
    tableOf(tableOf(loginData, "autoStore"), "1").set("945", 3);
}

void addDealReplies(const Value& actions) {
    // The single buy is the free one and leaves 3200 gold. The six cost 120, so 3200 falls to 3080
    // while counter 10057 goes from the login's 4 to 10.
    actions.set("buySomeThing/buySilver",
                makeList({silverReply(1, "10134", 1, 3200, 305190),
                          silverReply(6, "10057", 10, 3080, 603000), refused("no such buy")}));
    // The login has one of these buys used, so this is the second, at 40 by price list 4: 3200
    // gold becomes 3160 and the counter 2. The gold is worked from 3200, not from what a multi-buy
    // left.
    actions.set(
        "buySomeThing/buyHeroExp",
        makeList({when(makeMap({{"buyTimes", 1}}),
                       ok(makeMap(
                           {{"autoStore",
                             timesMerge("10053", 2, makeMap({{"gold", 3160}, {"heroExp", 51200}}))},
                            {"rewardShow", makeList({makeMap({{"10020", 6200}})})}}))),
                  refused("no such buy")}));
    // The first buy costs the 50 that opens price list 1, 3200 down to 3150. This reply has no
    // count condition and no refusal beside it.
    actions.set(
        "buySomeThing/buyPveStamina",
        ok(makeMap(
            {{"autoStore", timesMerge("10056", 1, makeMap({{"gold", 3150}, {"pveStamina", 200}}))},
             {"rewardShow", makeList({makeMap({{"10003", 120}})})}})));
    // Ahead of the other choices of "items/use".
    Value uses = makeList({when(
        makeMap({{"itemId", 945}}),
        okStore(makeMap({{"0", makeMap({{"pveStamina", 230}})}, {"1", makeMap({{"945", 2}})}})))});
    // The choices already registered are copied behind the new one, in their order. With none
    // there, the list holds only the potion's case.
    if (const ::Table* old = actions.get("items/use").tablePtr())
        old->forEachIndex([&](int64_t, const Value& r) { uses.asTable().append(r); });
    // This replaces the whole entry, so the copy above must come first, and a later plain set of
    // the same action would drop the potion's case.
    actions.set("items/use", uses);
}

// The free buy must come before the others, since the panel shows it first and the day's count of
// 31/35 only after it. The 150 frames let a tip disappear before the next tap.
Value dealDrive() {
    return makeList({
        makeMap({{"wait", "city.view"}}),
        step("tap", "city.view/city.topui/panel4/btn_add"),
        step("wait", at("panel_box/btn_left")),
        // The guild technology's free buy comes first.
        makeMap({{"expect", at("panel_box/lab_count")}, {"text", "1/1"}}),
        makeMap({{"expect", at("panel_box/node_price/lab_price")}, {"text", "Free"}}),
        step("tap", at("panel_box/btn_right")),
        makeMap({{"frames", 150}}),  // the tip goes
        step("tap", at("panel_box/btn_left")),
        makeMap({{"frames", 30}}),
        // Then buy 5 of the day, with the guild's tenth more silver.
        makeMap({{"expect", at("panel_box/lab_count")}, {"text", "31/35"}}),
        makeMap({{"expect", at("panel_box/node_price/lab_amount")}, {"text", "47,190"}}),
        makeMap({{"expect", at("panel_box/list_history/panel_history_item/lab_price")},
                 {"text", "Free"}}),
        // The multi-buy offers the rest of the tier, 5 to 10.
        step("tap", at("panel_box/btn_right")),
        step("wait", std::string(kSeveral) + "/panel_box/btn_ok"),
        makeMap({{"expect", std::string(kSeveral) + "/panel_box/lab_count"}, {"text", "6"}}),
        makeMap({{"expect", std::string(kSeveral) + "/panel_box/lab_gold"}, {"text", "120"}}),
        step("tap", std::string(kSeveral) + "/panel_box/btn_ok"),
        makeMap({{"frames", 60}}),
        makeMap({{"expect", at("panel_box/lab_count")}, {"text", "25/35"}}),
        // The stamina tab: no stamina item to convert.
        step("tap", at("panel_box/btn_tab_3")),
        makeMap({{"expect", at("panel_box/btn_left/lab_left")}, {"text", "Use Items"}}),
        step("tap", at("panel_box/btn_left")),
        makeMap({{"frames", 150}}),
        step("tapOutside", kDeal),
        makeMap({{"expect", kDeal}, {"visible", false}}),
    });
}

}  // namespace demo

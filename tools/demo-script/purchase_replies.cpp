/*
 * Fills the demo player's login data and the server answers for the welfare and festival pages,
 * then returns the steps that walk through them. Login sets the starting records, a successful
 * reply carries the record as it stands after a claim or purchase, and the drive checks the texts
 * that follow from both. The replies are fixed values, not worked out from earlier calls, so the
 * steps must keep the order those records assume. An amount or id changed in one of the three
 * functions usually has to change in the others too.
 */
#include "purchase_replies.h"

#include <string>
#include <vector>

#include "activity_replies.h"
#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
// Shared by the login record and cardMerge, so claiming card 101's daily reward changes its taken
// flag and leaves the expiry as it was.
constexpr int64_t kCardExpiry = kLoginTime + 10 * kDay;
// Seven days after login, which the drive reads back as "Privilege active: 7 days left".
constexpr int64_t kPrivilegeEnd = kLoginTime + 7 * kDay;
constexpr const char* kHub = "activity.activity";

// Gives every activity built here the same window, from two days before login to five days and two
// hours after it. Login therefore falls on the third day, which agrees with the claim for day 3 of
// activity 206.
DemoActivity welfare(int64_t id, const char* title, std::vector<std::vector<std::string>> rows) {
    return DemoActivity{.id = id,
                        .title = title,
                        .order = 0,
                        .rows = std::move(rows),
                        .hasBegin = true,
                        .beginFromLogin = -2 * kDay,
                        .hasEnd = true,
                        .endFromLogin = 5 * kDay + 7200};
}

// Builds the partial record tree for one card, keyed 3, then 28, then the card id. This is the
// path addPurchaseLogin writes for card 101, so the two must change together. For 102 and false it
// gives {3: {28: {102: [expiry, false]}}}, where false means today's reward is still open.
Value cardMerge(int64_t id, bool taken) {
    return makeMap(
        {{"3",
          makeMap({{"28", makeMap({{std::to_string(id), makeList({kCardExpiry, taken})}})}})}});
}

// The shape of price depends on priceType: type 1 carries a product number such as 14, type 2 an
// item and count pair such as 10011 and 300.
Value card(int64_t priceType, const Value& price, int64_t day, const Value& buyReward,
           const Value& daily) {
    Value row = makeMap({{"priceType", priceType},
                         {"price", price},
                         {"day", day},
                         {"dailyReward", daily},
                         {"buyActiveType", 3}});
    // A nil buyReward leaves the key out altogether. Card 103 relies on this, as it has only a
    // daily reward.
    if (!buyReward.isNil()) row.set("buyReward", buyReward);
    return row;
}

// Turns a node into its full path in the hub: "btn_end" becomes "activity.activity/btn_end".
std::string at(const std::string& path) {
    return std::string(kHub) + "/" + path;
}

}  // namespace

// Activity definitions go under autoStore 4/8 and the player's progress under autoStore 3/12, both
// keyed by the activity id as a string. The writes go through handles such as running, so these
// must refer to the player's own tables and not to copies.
void addPurchaseLogin(const Value& player) {
    // The first row also carries the price, 300 of item 10011. Each row pairs a level with an
    // amount, and the amount returns in the last cell: "20,200" goes with "10011,200".
    const DemoActivity fund = welfare(82, "Growth Fund",
                                      {{"10011", "300", "20,200", "3", "10011,200"},
                                       {"", "", "30,300", "", "10011,300"},
                                       {"", "", "40,400", "", "10002,400"}});
    const DemoActivity cards = welfare(83, "Month Cards", {{"101|103"}});
    // The first row holds the settings, so the free gift is row 2 and the paid ones are rows 3 and
    // 4. The claims count the same way: idx 2 pays 50 of 10011 and 2000 of 10001, as the second
    // row lists.
    const DemoActivity privilege =
        welfare(174, "Privilege Days",
                {{"16", "3", "7"},
                 {"0", "", "", "name_1", "10011,50|10001,2000"},
                 {"17", "", "", "name_2", "10011,200|969,1|970,1|972,1|10001,3000"},
                 {"18", "", "", "name_3", "10002,300"}});
    const Value store = tableOf(player, "autoStore");
    const Value running = tableOf(tableOf(store, "4"), "8");
    const DemoActivity festival = welfare(200, "Festival", {});
    // Row 1 starts with 0 and is the free gift; row 2 starts with 19, and the drive expects it to
    // show the 99.99 tier.
    const DemoActivity gifts = welfare(
        205, "Festival Gifts",
        {{"0", "3", "1", "0", "10001,2000|10003,20"}, {"19", "", "2", "0", "10011,980|969,2"}});
    // The seven rows differ only in their day number, counted from 1. The drive finds the 980 of
    // the first cell in lab_old.
    std::vector<std::vector<std::string>> days;
    for (int day = 1; day <= 7; ++day)
        days.push_back({"980,300", std::to_string(day), "", "", "10011,500|10001,1000"});
    const DemoActivity dayGift = welfare(206, "Daily Deal", days);
    const DemoActivity stamped = welfare(207, "Festival Packs",
                                         {{"0", "3", "1", "0", "10001,1000"},
                                          {"19", "", "1", "0", "10011,980|969,1|970,1|10003,10"}});
    // Festival 200 has no rows but still needs its entry, because the next statement looks it up.
    for (const DemoActivity* a : {&fund, &cards, &privilege, &festival, &gifts, &dayGift, &stamped})
        running.set(std::to_string(a->id), activityArray(*a, kLoginTime));
    // Must come after the loop, since it adds a field at index 10 to the array the loop stored for
    // 200.
    running.get("200").set(int64_t{10},
                           makeList({makeList({"jieri", "ui_activity_jr", "festival_1", "5|7"})}));
    tableOf(tableOf(store, "3"), "12").set("205", makeMap({{"recordBuy", makeTable()}}));
    // Row 2 already counts as bought once, so the drive finds its img_bought without buying
    // anything.
    tableOf(tableOf(store, "3"), "12").set("207", makeMap({{"recordBuy", makeMap({{"2", 1}})}}));
    // Day 1 is already claimed. The reply for day 3 returns the list as 1 and 3, which keeps this
    // entry.
    tableOf(tableOf(store, "3"), "12").set("206", makeMap({{"exchange", makeList({1})}}));
    // An empty record has no active flag, so the fund starts as not bought and its buy button can
    // be tapped.
    tableOf(tableOf(store, "3"), "12").set("82", makeTable());
    tableOf(tableOf(store, "3"), "12").set("174", makeMap({{"recordBuy", makeTable()}}));
    // The false flag is what makes card 101's button read "Ready to claim" at the start of the
    // drive.
    tableOf(tableOf(store, "3"), "28").set("101", makeList({kCardExpiry, false}));

    const Value monthly = makeList({makeList({10011, 100}), makeList({10001, 5000})});
    // Card 102's price 15 has to equal the productId in the push after its purchase, and its 980
    // of 10011 the buyMonthCardReward there.
    Value rows = makeMap(
        {{"101", card(1, Value(14), 30, makeList({makeList({10011, 300})}), monthly)},
         {"102",
          card(1, Value(15), 90, makeList({makeList({10011, 980})}),
               makeList({makeList({10011, 150}), makeList({10001, 8000}), makeList({969, 1})}))},
         {"103",
          card(2, makeList({10011, 300}), 7, Value(), makeList({makeList({10001, 3000})}))}});
    const char* pictures[] = {"101", "102", "103"};
    // Each id listed must be a key of rows, since the loop fetches that row and writes into it.
    // Card 101 gets "activity_yq/fuli/fl_83/card_101".
    for (const char* id : pictures)
        rows.get(id).set("img", std::string("activity_yq/fuli/fl_83/card_") + id);
    tableOf(player, "config").set("monthCard", rows);
}

// Extends the claim and recharge lists but sets the two monthCard entries outright, replacing
// earlier ones. Run it after addRechargeReplies, which reads recharge/recharge as a single reply
// and then stores a new list in its place.
void addPurchaseReplies(const Value& actions) {
    // Keeps a list that is already there. Otherwise the new list is assigned to claims and stored
    // in one expression, so that the appends below reach the list inside actions.
    Value claims = actions.get("activity/getReward");
    if (!claims.isTable()) actions.set("activity/getReward", claims = makeList({}));
    // Buying the fund only switches active on. No reward comes with it, so the drive goes straight
    // on to the row's claim without closing an awards display.
    claims.asTable().append(when(makeMap({{"type", 82}, {"idx", 0}}),
                                 okStore(progressMerge(82, makeMap({{"active", true}})))));
    // Sends active again together with row 1 as claimed. The 200 of 10011 is the amount in the
    // fund's first row.
    claims.asTable().append(when(
        makeMap({{"type", 82}, {"idx", 1}}),
        ok(makeMap({{"autoStore",
                     progressMerge(82, makeMap({{"active", true}, {"rewardLine", makeList({1})}}))},
                    {"reward", makeMap({{"10011", 200}})}}))));

    // recordBuy maps a row number to its purchase count, so {1: 1} is row 1 bought once.
    claims.asTable().append(
        when(makeMap({{"type", 205}, {"idx", 1}}),
             ok(makeMap(
                 {{"autoStore", progressMerge(205, makeMap({{"recordBuy", makeMap({{"1", 1}})}}))},
                  {"reward", makeMap({{"10001", 2000}, {"10003", 20}})}}))));
    // Here exchange is a list of claimed days, sent whole: day 1 from the login record plus day 3.
    claims.asTable().append(when(
        makeMap({{"type", 206}, {"idx", 3}}),
        ok(makeMap({{"autoStore", progressMerge(206, makeMap({{"exchange", makeList({1, 3})}}))},
                    {"reward", makeMap({{"10011", 500}, {"10001", 1000}})}}))));
    claims.asTable().append(
        when(makeMap({{"type", 174}, {"idx", 2}, {"times", 1}}),
             ok(makeMap(
                 {{"autoStore", progressMerge(174, makeMap({{"recordBuy", makeMap({{"2", 1}})}}))},
                  {"reward", makeMap({{"10011", 50}, {"10001", 2000}})}}))));
    // Assumes that the free row 2 was taken and the privilege bought before: the merge holds rows
    // 2 and 3 and repeats the end time.
    claims.asTable().append(when(
        makeMap({{"type", 174}, {"idx", 3}, {"times", 1}}),
        ok(makeMap(
            {{"autoStore", progressMerge(174, makeMap({{"recordBuy", makeMap({{"2", 1}, {"3", 1}})},
                                                       {"stillTimer", kPrivilegeEnd}}))},
             {"reward", makeMap({{"10011", 200}, {"969", 1}})}}))));

    actions.set(
        "monthCard/getCardDailyReward",
        makeList({when(makeMap({{"monthCardId", 101}}),
                       ok(makeMap({{"autoStore", cardMerge(101, true)},
                                   {"reward", makeMap({{"10011", 100}, {"10001", 5000}})}})))}));
    actions.set(
        "monthCard/buy",
        makeList({when(makeMap({{"monthCardId", 103}}), refused("This card is not on sale"))}));

    // A single reply is a table too, but has no numbered entries, so index 1 is checked as well. A
    // value that fails either check is replaced by an empty list, and its old answer is dropped.
    Value recharges = actions.get("recharge/recharge");
    if (!recharges.isTable() || !recharges.get(int64_t{1}).isTable())
        actions.set("recharge/recharge", recharges = makeList({}));
    Value bought =
        ok(makeMap({{"orderId", "demo-order-card-102"}, {"autoStore", cardMerge(102, false)}}));
    // The condition is nested because the card id arrives inside productParam, not at the top of
    // the request.
    bought.set("when", makeMap({{"productParam", makeMap({{"monthCardId", 102}})}}));
    bought.set(
        "push",
        makeMap({{"code", 0},
                 {"data", makeMap({{"functionType", 13},
                                   {"productId", 15},
                                   {"monthCard", makeMap({{"buyMonthCardReward",
                                                           makeMap({{"10011", 980}})}})}})}}));
    recharges.asTable().insertAt(0, bought);
    // The purchase sets the end time, and the row 2 it records is the free gift. This fits the
    // drive, which takes the free row before it buys the privilege.
    Value privilege =
        ok(makeMap({{"orderId", "demo-order-174-1"},
                    {"autoStore", progressMerge(174, makeMap({{"recordBuy", makeMap({{"2", 1}})},
                                                              {"stillTimer", kPrivilegeEnd}}))}}));
    privilege.set("when",
                  makeMap({{"productParam", makeMap({{"activityType", 174}, {"innerId", 1}})}}));
    // Product 16 is the first cell of activity 174's settings row, so the two must agree.
    privilege.set("push",
                  makeMap({{"code", 0},
                           {"data", makeMap({{"functionType", 13},
                                             {"productId", 16},
                                             {"activity", makeMap({{"activityType", 174}})}})}}));
    // Goes ahead of card 102's entry. One condition looks at monthCardId, the other at
    // activityType and innerId, so neither answers for the other's purchase.
    recharges.asTable().insertAt(0, privilege);
}

// Claims end in an awards display, so the list is broken at those points to splice in
// awardsClosedSteps before the next check. Between pages the hub is closed and checked as hidden,
// so that each page starts from a fresh open.
Value purchaseDrive() {
    Value steps = makeList({makeMap({{"wait", "city.view"}})});
    // Appends the entries one by one, as appending the list itself would nest it inside steps.
    auto add = [&](const Value& more) {
        more.asTable().forEachIndex([&](int64_t, const Value& s) { steps.asTable().append(s); });
    };
    const std::string cards = "activity.activity83/";
    const std::string fund = "activity.activity82/";
    const std::string days = "activity.activity174/";
    const std::string gifts = "activity.activity205/";
    const std::string deal = "activity.activity206/";
    const std::string packs = "activity.activity207/";
    add(makeList({
        // The month cards: card 101's daily reward claimed.
        makeMap({{"open", kHub}, {"args", makeList({2, 83})}}),
        makeMap({{"wait", at(cards + "panel1/btn_get")}}),
        makeMap({{"expect", at(cards + "panel1/btn_get/lab_buy")}, {"text", "Ready to claim"}}),
        makeMap({{"expect", at(cards + "panel2/btn_buy")}}),
        makeMap({{"tap", at(cards + "panel1/btn_get")}}),
    }));
    add(awardsClosedSteps());
    // The fund's purchase is confirmed in two message boxes, one after the other, hence the
    // repeated wait and tap. "Bought" appears once the idx 0 reply has set active.
    add(makeList({
        makeMap({{"expect", at(cards + "panel1/btn_get/lab_buy")}, {"text", "Already claimed"}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        // The growth fund bought with recharged gold, then its first row claimed.
        makeMap({{"open", kHub}, {"args", makeList({2, 82})}}),
        makeMap({{"wait", at(fund + "panel_item_1/lab_condition")}}),
        makeMap({{"expect", at(fund + "panel_item_1/lab_condition")}, {"text", "Reach level 20"}}),
        makeMap({{"tap", at(fund + "panel_down/btn_buy")}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"wait", at(fund + "panel_item_1/btn_receive")}}),
        makeMap({{"expect", at(fund + "panel_down/btn_buy/lab_buy")}, {"text", "Bought"}}),
        makeMap({{"tap", at(fund + "panel_item_1/btn_receive")}}),
    }));
    add(awardsClosedSteps());
    add(makeList({
        makeMap({{"expect", at(fund + "panel_item_1/node_get")}}),
        makeMap({{"expect", at(fund + "panel_item_3/lab_condition")}, {"text", "Reach level 40"}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        // The privilege days: the free row taken, the privilege bought, a paid row claimed.
        makeMap({{"open", kHub}, {"args", makeList({2, 174})}}),
        makeMap({{"wait", at(days + "panel_item_2/btn_buy")}}),
        makeMap({{"expect", at(days + "panel_item_2/btn_buy/lab_state")}, {"text", "Free"}}),
        makeMap({{"expect", at(days + "panel_item_3/btn_buy/lab_state")}, {"text", "49.99"}}),
        makeMap({{"tap", at(days + "panel_item_2/btn_buy")}}),
    }));
    add(awardsClosedSteps());
    // Row 3 showed its price, 49.99, before the purchase. The stillTimer in the recharge reply
    // turns that into "Ready to claim" and gives the seven days in lab_desc_1.
    add(makeList({
        makeMap({{"wait", at(days + "panel_item_2/img_bought")}}),
        makeMap({{"tap", at(days + "btn_buy_days")}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"expect", at(days + "lab_desc_1")}, {"text", "Privilege active: 7 days left"}}),
        makeMap(
            {{"expect", at(days + "panel_item_3/btn_buy/lab_state")}, {"text", "Ready to claim"}}),
        makeMap({{"tap", at(days + "panel_item_3/btn_buy")}}),
    }));
    add(awardsClosedSteps());
    add(makeList({
        makeMap({{"wait", at(days + "panel_item_3/img_bought")}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        // The festival hub: the free gift, the day's gift with its confirmation, the packs.
        makeMap({{"open", kHub}, {"args", makeList({200, 205})}}),
        makeMap({{"wait", at(gifts + "panel_item_1/btn_buy")}}),
        makeMap({{"expect", at(gifts + "panel_item_2/lab_desc")}, {"text", "Festival tier 99.99"}}),
        makeMap({{"tap", at(gifts + "panel_item_1/btn_buy")}}),
    }));
    add(awardsClosedSteps());
    add(makeList({
        makeMap({{"expect", at(gifts + "panel_item_1/btn_buy/lab_state")}, {"text", "Bought"}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        makeMap({{"open", kHub}, {"args", makeList({200, 206})}}),
        makeMap({{"wait", at(deal + "btn_buy")}}),
        makeMap({{"expect", at(deal + "lab_old")}, {"text", "980"}}),
        makeMap({{"tap", at(deal + "btn_buy")}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
    }));
    add(awardsClosedSteps());
    // On page 207 nothing is tapped but the close button; the check rests on the purchase of row 2
    // recorded at login.
    add(makeList({
        makeMap({{"expect", at(deal + "btn_buy/sm_receive")}, {"text", "Bought"}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        makeMap({{"open", kHub}, {"args", makeList({200, 207})}}),
        makeMap({{"wait", at(packs + "panel_item_1/btn_buy")}}),
        makeMap({{"expect", at(packs + "panel_item_2/img_bought")}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
    }));
    return steps;
}

}  // namespace demo

/*
 * Plays the server for an activity pass with levels, daily and weekly tasks and a premium upgrade,
 * and scripts a visit to it. The login data puts the player at level 5 with two rewards claimed,
 * and the later replies send back partial pass records built by passMerge. Those replies are
 * fixed, so some take for granted that earlier steps of the drive have run, such as the daily
 * refresh before the weekly purchase. passData feeds both the activity reply and the drive's
 * opening arguments, which keeps the two equal.
 */
#include "pass_replies.h"

#include <cstdint>
#include <string>

#include "activity_replies.h"
#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
// Key of the pass's record under autoStore, 3. The login data and the merges both use it, so that
// replies update the record the player logged in with.
constexpr int64_t kPassRecord = 39;
// Used in the pass settings and again in the payment push, which have to name the same product.
constexpr int64_t kLevelProduct = 12;
constexpr const char* kPass = "activity.activity142";
constexpr const char* kPremium = "activity.activity142_huangjinling";
constexpr const char* kLevels = "activity.activity142_levelup";
constexpr const char* kAwards = "common.awards_display";
constexpr const char* kBox = "common.message_box";

std::string at(const char* view, const std::string& path) {
    return std::string(view) + "/" + path;
}

// Level 3 gives 5000 of 10001 and 100 of 10002; level 4 adds one 969; level 10 is a big one with 5
// of 972, 300 of 10002 and one 8011.
Value levelRow(int64_t level) {
    const bool big = level % 10 == 0;
    Value row = makeMap({{"level", level},
                         {"exp", 100},
                         {"itemId1", big ? 972 : 10001},
                         {"itemNum1", big ? 5 : 5000},
                         {"vipItemId1", 10002},
                         {"vipItemNum1", big ? 300 : 100},
                         {"outstanding", big ? 1 : 0}});
    // Odd levels get no keys for a second item, rather than zeros. Multiples of ten are even, so
    // the big variant is reached inside this branch.
    if (level % 2 == 0) {
        row.set("vipItemId2", big ? 8011 : 969);
        row.set("vipItemNum2", 1);
    }
    return row;
}

// Keys 1 and 2 of the result are the daily and the weekly tasks, with a task's progress first in
// its pair. refreshed swaps daily task 1 at progress 4 for task 7 at 0, which the drive sees as
// 4/10 turning into 0/1; the other tasks are the same in both states.
Value tasks(bool refreshed) {
    Value daily = makeMap({{"2", makeList({3, 0})}, {"5", makeList({1, 1})}});
    daily.set(refreshed ? "7" : "1", makeList({refreshed ? 0 : 4, 0}));
    return makeMap(
        {{"1", daily}, {"2", makeMap({{"1", makeList({2, 0})}, {"3", makeList({40, 0})}})}});
}

// The result can serve as the whole data of a reply. Callers that add a reward or an order id take
// autoStore out of it first, so that it is not nested twice.
Value passMerge(const Value& fields) {
    return makeMap(
        {{"autoStore", makeMap({{"3", makeMap({{std::to_string(kPassRecord), fields}})}})}});
}

}  // namespace

void addPassLogin(const Value& player) {
    const DemoActivity pass{.id = 142,
                            .title = "Activity Pass",
                            .order = 5,
                            .rows = {{"", "1"}},
                            .hasBegin = true,
                            .beginFromLogin = -kDay,
                            .hasEnd = true,
                            .endFromLogin = 20 * kDay + 3600};
    const Value store = tableOf(player, "autoStore");
    tableOf(tableOf(store, "4"), "8").set("142", activityArray(pass, kLoginTime));
    // Level 5 with rewards 1 and 2 claimed leaves levels 3, 4 and 5 to receive. Two daily
    // refreshes and no weekly one are left, so the drive can use the first kind and has to buy the
    // second. There is no vip field, which is the state before the premium purchase.
    tableOf(store, "3")
        .set(std::to_string(kPassRecord), makeMap({{"level", 5},
                                                   {"exp", 60},
                                                   {"rewardLine", makeList({1, 2})},
                                                   {"task", tasks(false)},
                                                   {"times", makeMap({{"1", 2}, {"2", 0}})},
                                                   {"buyTimes", makeMap({{"1", 0}, {"2", 0}})}}));
    const Value prices = tableOf(tableOf(player, "config"), "price");
    prices.set("30", makeMap({{"priceId", "30"}, {"cost", "10002,20|10002,50"}}));
    prices.set("31", makeMap({{"priceId", "31"}, {"cost", "10002,40|10002,80|10002,120"}}));
}

Value passData() {
    Value rows = makeList({});
    // Rows go in from level 1 upwards, so a row's position equals its level. The first big one
    // above the player's level 5 is 10, the level named in the preview text the drive expects.
    for (int64_t level = 1; level <= 30; ++level)
        rows.asTable().append(levelRow(level));
    // Positions 4, 5, 7, 9, 10 and 12 are not read.
    const Value settings = makeList({"10002,500", kLevelProduct, 10, 0, 0, makeList({3, 2}), 0, 1,
                                     0, 0, 1, 0, "8011|5001|10011", 8011});
    // The first setting, 10002,500, is the price the drive reads as 500 in the premium window.
    return makeMap({{"activityTask", settings}, {"activityTaskRewardOriginal", rows}});
}

void addPassReplies(const Value& actions) {
    Value data = actions.get("activity/getPlayerActivityData");
    // A table already registered is kept and a list is made otherwise; the pass reply then goes to
    // its front, limited to type 142.
    if (!data.isTable()) actions.set("activity/getPlayerActivityData", data = makeList({}));
    Value pass = ok(passData());
    pass.set("when", makeMap({{"type", 142}}));
    data.asTable().insertAt(0, pass);

    // One claim takes what is open: levels 3, 4 and 5 at 5000 each make 15000 of 10001, and
    // rewardLine grows to 1 through 5. The premium items are left out, as the record has no vip at
    // that point.
    actions.set(
        "activityTask/getReward",
        ok(makeMap(
            {{"reward", makeMap({{"10001", 15000}})},
             {"autoStore",
              passMerge(makeMap({{"rewardLine", makeList({1, 2, 3, 4, 5})}})).get("autoStore")}})));
    // Spends one daily refresh, from 2 to 1, along with the swapped task. The condition names task
    // 1, so a refresh of another task does not match.
    Value flush =
        ok(passMerge(makeMap({{"task", tasks(true)}, {"times", makeMap({{"1", 1}, {"2", 0}})}})));
    flush.set("when", makeMap({{"taskType", 1}, {"taskId", 1}}));
    actions.set("activityTask/flushTask", makeList({flush}));
    // The weekly refreshes and their purchases both go from 0 to 1. The daily count is sent as 1,
    // its value after the refresh, so this reply fits only when the daily refresh came first.
    Value bought = ok(passMerge(makeMap(
        {{"times", makeMap({{"1", 1}, {"2", 1}})}, {"buyTimes", makeMap({{"1", 0}, {"2", 1}})}})));
    bought.set("when", makeMap({{"taskType", 2}}));
    actions.set("activityTask/buyFlushTimes", makeList({bought}));
    Value premium = ok(passMerge(makeMap({{"vip", 1}})));
    premium.set("when", makeMap({{"vip", 1}}));
    // vip tells the two purchases of this request apart: 1 is the premium pass, 0 is levels, which
    // are paid for through recharge/recharge below.
    Value levels = refused("levels are sold for money only");
    levels.set("when", makeMap({{"vip", 0}}));
    actions.set("activityTask/buy", makeList({premium, levels}));

    Value recharges = actions.get("recharge/recharge");
    if (!recharges.isTable() || !recharges.get(int64_t{1}).isTable())
        actions.set("recharge/recharge", recharges = makeList({}));
    // The payment lifts the player ten levels, from 5 to 15, and leaves exp at 60.
    Value paid = ok(makeMap(
        {{"orderId", "demo-order-pass"},
         {"autoStore", passMerge(makeMap({{"level", 15}, {"exp", 60}})).get("autoStore")}}));
    paid.set("when", makeMap({{"productParam", makeMap({{"productType", 5}, {"vip", 0}})}}));
    // The reward comes in this push, while the reply itself holds the changed record and the order
    // id.
    paid.set("push",
             makeMap({{"code", 0},
                      {"data", makeMap({{"functionType", 13},
                                        {"productId", kLevelProduct},
                                        {"activityTask",
                                         makeMap({{"reward", makeMap({{"10002", 1000}})}})}})}}));
    // Goes ahead of choices registered before it. Its condition is on productType and vip, so a
    // choice bound to an activityType remains distinct from it.
    recharges.asTable().insertAt(0, paid);
}

// Claims first, then refreshes, then buys, the order the fixed replies suit. row1 is the path of
// the first row, not of a task, so it shows task 7 after the refresh. Once premium is bought, the
// button labelled Golden Pass reads Buy Levels and opens the levels window, which is closed again
// without buying, so the payment reply is not used here. The receive button is awaited a second
// time after vip is set.
Value passDrive() {
    const std::string receive = at(kPass, "panel_awards/btn_receive");
    const std::string hjl = at(kPass, "panel_level/btn_hjl");
    const std::string daily = at(kPass, "btn_daily_task");
    const std::string weekly = at(kPass, "btn_week_task");
    const std::string row1 = at(kPass, "panel_daily_task/task_item_1");
    return makeList({
        makeMap({{"wait", "city.view"}}),
        makeMap({{"open", kPass}, {"args", makeList({142, passData()})}}),
        makeMap({{"wait", receive}}),
        makeMap({{"expect", at(kPass, "panel_level/lab_exp")}, {"text", "60/100"}}),
        makeMap({{"expect", at(kPass, "panel_level/lab_hjl")}, {"text", "Golden Pass"}}),
        makeMap(
            {{"expect", at(kPass, "panel_preview/lab_level")}, {"text", "Grand reward at Lv.10"}}),
        makeMap({{"tap", receive}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"expect", at(kPass, "award_item_5/img_gou1")}}),
        makeMap({{"tap", daily}}),
        makeMap({{"wait", row1}}),
        makeMap({{"expect", at(kPass, "panel_daily_task/lab_left_count")}, {"text", "2"}}),
        makeMap({{"expect", row1 + "/lab_jindu"}, {"text", "4/10"}}),
        makeMap({{"tap", row1 + "/btn_task_refresh"}}),
        makeMap({{"expect", at(kPass, "panel_daily_task/lab_left_count")}, {"text", "1"}}),
        makeMap({{"expect", row1 + "/lab_jindu"}, {"text", "0/1"}}),
        makeMap({{"tap", weekly}}),
        makeMap({{"wait", at(kPass, "panel_week_task/btn_refresh")}}),
        makeMap({{"tap", at(kPass, "panel_week_task/btn_refresh")}}),
        makeMap({{"wait", at(kBox, "btn_confirm")}}),
        makeMap({{"tap", at(kBox, "btn_confirm")}}),
        makeMap({{"expect", at(kPass, "panel_week_task/lab_left_count")}, {"text", "1"}}),
        makeMap({{"expect", at(kPass, "panel_week_task/btn_refresh")}, {"visible", false}}),
        makeMap({{"tap", at(kPass, "btn_tzl")}}),
        makeMap({{"tap", hjl}}),
        makeMap({{"wait", at(kPremium, "btn_buy")}}),
        makeMap({{"expect", at(kPremium, "lab_cost")}, {"text", "500"}}),
        makeMap({{"tap", at(kPremium, "btn_buy")}}),
        makeMap({{"expect", kPremium}, {"visible", false}}),
        makeMap({{"expect", at(kPass, "panel_level/lab_hjl")}, {"text", "Buy Levels"}}),
        makeMap({{"wait", receive}}),
        makeMap({{"tap", hjl}}),
        makeMap({{"wait", at(kLevels, "line_1")}}),
        makeMap({{"tapOutside", kLevels}}),
        makeMap({{"expect", kLevels}, {"visible", false}}),
        makeMap({{"tap", at(kPass, "btn_end")}}),
        makeMap({{"expect", kPass}, {"visible", false}}),
    });
}

}  // namespace demo

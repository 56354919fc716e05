/*
 * Prepares the ranking boards, the flash sale, the discount shop and the money cat for the demo,
 * and returns the steps that visit them in that order. Login stores the starting progress, the
 * replies move it on by one re-roll, one purchase and one pull, and the drive compares the numbers
 * on screen before and after. Discounts, counts and prices are therefore tied together across the
 * three functions. The small helpers at the top only shorten the step and reply tables.
 */
#include "races_replies.h"

#include <string>
#include <vector>

#include "activity_replies.h"
#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr const char* kHub = "activity.activity";
constexpr const char* kBoard = "activity.activity119";
constexpr const char* kRankList = "activity.activity_rank_list";
constexpr const char* kSale = "activity.activity121";
constexpr const char* kShop = "activity.activity181";
constexpr const char* kBuy = "activity.activity121_buy";
constexpr const char* kTip = "common.tip";
constexpr const char* kCat = "activity.activity103";
constexpr const char* kAwards = "common.awards_display";

// Gives the activities a window from one day before login to three days and five hours after it.
// The order defaults to 0; only the two ranking boards set it.
DemoActivity running(int64_t id, const char* title, std::vector<std::vector<std::string>> rows,
                     int64_t order = 0) {
    return DemoActivity{.id = id,
                        .title = title,
                        .order = order,
                        .rows = std::move(rows),
                        .hasBegin = true,
                        .beginFromLogin = -kDay,
                        .hasEnd = true,
                        .endFromLogin = 3 * kDay + 5 * kHour};
}

Value step(const char* kind, const std::string& target) {
    return makeMap({{kind, target}});
}

Value expectText(const std::string& path, const std::string& text) {
    return makeMap({{"expect", path}, {"text", text}});
}

// Passes once the view is not visible, so it also serves to wait for a close before the next tap.
Value gone(const std::string& view) {
    return makeMap({{"expect", view}, {"visible", false}});
}

Value frames(int n) {
    return makeMap({{"frames", n}});
}

// VIP 3 and level 42 are the same for every entry; only id, name, score and avatar vary.
Value rankEntry(int64_t playerId, const char* name, int64_t score, int64_t avatar) {
    return makeMap({{"playerId", playerId},
                    {"name", name},
                    {"score", score},
                    {"avatar", avatar},
                    {"vip", 3},
                    {"level", 42}});
}

// A goods row: {item: count}, purchases allowed, stock, VIP, full price, {currency: price}, level.
Value goods(const char* item, int64_t count, int64_t limit, int64_t have, int64_t vip, int64_t full,
            int64_t price, int64_t level) {
    // The fields are read by position, so their order matters. goods("969", 1, 5, 50, 0, 199, 99,
    // 0) is one 969, at most 5 purchases, 50 in stock, no VIP or level needed, 199 in full and 99
    // of item 10002 to pay.
    return makeList(
        {makeMap({{item, count}}), limit, have, vip, full, makeMap({{"10002", price}}), level});
}

}  // namespace

// Activity definitions are added only where their id is still free, while the progress entries
// below are written in any case and replace earlier ones.
void addRacesLogin(const Value& player) {
    // Both boards share these rows: a rank range, then the score needed for it. Ranks 2 to 3 need
    // 500, which gives the prompt "Recharge 500 to rank here" for the empty third place.
    const std::vector<std::vector<std::string>> boardRows = {
        {"1,1", "0", "", "", "10002,500|969,2"},
        {"2,3", "500", "", "", "10002,300"},
        {"4,10", "300", "", "1", "10002,100"}};
    // The drive expects this board, with order 2, behind btn1 and the points race, with order 1,
    // behind btn2.
    const DemoActivity recharge = running(119, "Recharge Race", boardRows, 2);
    const DemoActivity points = running(38, "Points Race", boardRows, 1);
    // The last cell lists the discounts on offer. The login's 0.85 and the re-rolled 0.8 are both
    // taken from it.
    const DemoActivity discount =
        running(181, "Discount Shop", {{"", "", "2", "0.8,10|0.85,30|0.9,60"}});
    const DemoActivity cat = running(103, "Money Cat", {{"1"}});
    const Value store = tableOf(player, "autoStore");
    const Value activities = tableOf(tableOf(store, "4"), "8");
    // An activity already stored under the same id is kept, so its own rows and window then apply
    // instead of these.
    for (const DemoActivity* a : {&recharge, &points, &discount, &cat})
        if (activities.get(std::to_string(a->id)).isNil())
            activities.set(std::to_string(a->id), activityArray(*a, kLoginTime));
    const Value progress = tableOf(tableOf(store, "3"), "12");
    // With 0.85 the shop shows "8.5", and goods 1 at 99 comes to 84.15, shown as "84". An empty
    // rewardLine means nothing has been bought yet.
    progress.set("181",
                 makeMap({{"rewardLine", makeTable()}, {"discount", 0.85}, {"todayTrun", 0}}));
    // Two pulls of the six at VIP 5 are used, which leaves the 4 the drive reads first.
    progress.set("103", makeMap({{"times", 2}}));
    // Three purchases of goods 1 in the flash sale are already recorded, out of the 5 its row
    // allows.
    progress.set("121", makeMap({{"exchange", makeMap({{"1", 3}})}}));
    // The money cat's win log, server-wide.
    tableOf(tableOf(store, "4"), "9")
        .set("1", makeMap({{"1", makeMap({{"name", "Lucky Lin"},
                                          {"rewardShow", makeMap({{"10002", 688}})},
                                          {"logTimer", kLoginTime - 600}})},
                           {"2", makeMap({{"name", "Mira"},
                                          {"rewardShow", makeMap({{"10002", 1888}})},
                                          {"logTimer", kLoginTime - 60}})}}));
}

// Sets the rank list and the leave call outright but inserts into the two activity lists, so that
// the answers already there for other activities remain.
void addRacesReplies(const Value& actions) {
    // Aria's 1200 takes rank 1 and Boris's 800 passes the 500 for rank 2. The player has 300 and
    // rank -1, which the page shows as "Not ranked". The refusal for 38 is what closes the points
    // race's page in the drive.
    actions.set(
        "activity/getRankList",
        makeList({when(makeMap({{"type", 119}}),
                       ok(makeMap({{"list", makeList({rankEntry(700001, "Aria", 1200, 100002),
                                                      rankEntry(700002, "Boris", 800, 100003)})},
                                   {"my", makeMap({{"rank", -1}, {"score", 300}})}}))),
                  when(makeMap({{"type", 38}}), refused("The board is closed"))}));

    // The list is stored and kept in data at once, so the inserts below change the one inside
    // actions.
    Value data = actions.get("activity/getPlayerActivityData");
    if (!data.isTable()) actions.set("activity/getPlayerActivityData", data = makeList({}));
    // The flash sale: three goods, the second sold out; a push 16 follows with new stock.
    Value sale = when(
        makeMap({{"type", 121}}),
        ok(makeMap(
            {{"seckillShopTsvData", makeList({goods("969", 1, 5, 50, 0, 199, 99, 0),
                                              goods("970", 2, 3, 20, 3, 500, 300, 0),
                                              goods("972", 1, 1, 10, 0, 980, 688, 80)})},
             {"seckillShop", makeMap({{"have", makeMap({{"1", 12}, {"2", 0}, {"3", 4}})}})}})));
    // The push sends the whole stock table again, with goods 1 down from 12 to 11. Goods 2 stays
    // at 0, so the drive's "Stock: 0/20" holds whether it is read before or after the push.
    sale.set(
        "push",
        makeMap({{"code", 0},
                 {"data",
                  makeMap({{"functionType", 16},
                           {"seckillShop",
                            makeMap({{"have", makeMap({{"1", 11}, {"2", 0}, {"3", 4}})}})}})}}));
    // Stock and full price are 0 in these rows; the price shown comes from the last price times
    // the player's discount. The third row asks for VIP 8.
    Value shop =
        when(makeMap({{"type", 181}}),
             ok(makeMap({{"gShopConfigData", makeList({goods("969", 1, 5, 0, 0, 0, 99, 0),
                                                       goods("970", 1, 2, 0, 0, 0, 500, 0),
                                                       goods("972", 1, 1, 0, 8, 0, 1000, 0)})}})));
    Value cat = when(makeMap({{"type", 103}}), ok(makeTable()));
    // All three go in at the same index, so the last one inserted, the sale, ends up ahead of the
    // shop and the cat. Their types differ, so this order does not change which request each one
    // answers.
    data.asTable().insertAt(1, cat);
    data.asTable().insertAt(1, shop);
    data.asTable().insertAt(1, sale);

    Value claims = actions.get("activity/getReward");
    if (!claims.isTable()) actions.set("activity/getReward", claims = makeList({}));
    // The re-roll is idx 0. It sets the discount to 0.8, counts one turn for today and leaves the
    // purchases empty.
    claims.asTable().insertAt(
        1, when(makeMap({{"type", 181}, {"idx", 0}}),
                okStore(progressMerge(
                    181,
                    makeMap({{"rewardLine", makeTable()}, {"discount", 0.8}, {"todayTrun", 1}})))));
    // Sends the discount and the turn count as the re-roll left them, so the purchase has to
    // follow the re-roll. rewardLine {1: 2} records two purchases of goods 1, matching the two 969
    // in the reward.
    Value bought =
        ok(makeMap({{"reward", makeMap({{"969", 2}})},
                    {"seckillShop", makeMap({{"have", makeTable()}})},
                    {"autoStore", progressMerge(181, makeMap({{"rewardLine", makeMap({{"1", 2}})},
                                                              {"discount", 0.8},
                                                              {"todayTrun", 1}}))}}));
    // Answers only a purchase of exactly two, which is why the drive taps btn_add once and checks
    // for "2" before it confirms.
    claims.asTable().insertAt(1, when(makeMap({{"type", 181}, {"idx", 1}, {"times", 2}}), bought));
    // The third pull wins 1234 and raises times from 2 to 3, so the page goes from 4 pulls left to
    // 3 and the next stake from 888 to 2088.
    claims.asTable().insertAt(
        1, when(makeMap({{"type", 103}, {"idx", 0}}),
                ok(makeMap({{"rewardShow", makeMap({{"10002", 1234}})},
                            {"autoStore", progressMerge(103, makeMap({{"times", 3}}))}}))));
    // An empty success is enough here: the drive only checks that the sale closes after btn_end.
    actions.set("globalSeckillShop/leaveSeckillShop", ok(makeTable()));
}

// The order of the steps matters within each part, as the texts depend on the reply just received:
// the discount must be 8 before the purchase, and the cat's cost is read before and after its
// pull.
Value racesDrive() {
    // The board is a child of the hub, so its nodes need both names:
    // "activity.activity/activity.activity119/lab_my_rank".
    const std::string page = std::string(kHub) + "/" + kBoard;
    // Pauses in frames follow the opening of a view and come before taps on it. Tips are given up
    // to 10 to disappear, so that an old one is gone before the next step. In the cat's log Mira
    // comes first because her win, 60 seconds before login, is newer than the one 600 seconds
    // before.
    return makeList({
        makeMap({{"open", kHub}, {"args", makeList({3})}}),
        step("wait", page + "/lab_my_rank"),
        expectText(page + "/lab_my_rank", "Not ranked"),
        expectText(page + "/lab_rank_condition", "Recharged: 300"),
        expectText(page + "/panel_rank_1/lab_name", "Aria"),
        expectText(page + "/panel_rank_3/lab_name", "Recharge 500 to rank here"),
        step("tap", page + "/btn_rank"),
        step("wait", kRankList),
        expectText(std::string(kRankList) + "/item_2/lab_msg", "Recharged: 800"),
        expectText(std::string(kRankList) + "/item_3/lab_name", "Recharge 500 to rank here"),
        frames(30),
        step("tapOutside", kRankList),
        gone(kRankList),
        // The points race's board is refused: its page closes itself, the hub stays.
        step("tap", std::string(kHub) + "/btn2"),
        frames(30),
        gone(page),
        step("tap", std::string(kHub) + "/btn1"),
        step("wait", page + "/lab_my_rank"),
        step("tap", std::string(kHub) + "/btn_end"),
        gone(kHub),

        // The flash sale has not begun: every card tips so; leaving tells the server.
        step("tap", "city.view/btn_miaosha"),
        step("wait", std::string(kSale) + "/item_1"),
        expectText(std::string(kSale) + "/item_2/lab_remain", "Stock: 0/20"),
        frames(30),
        step("tap", std::string(kSale) + "/item_1"),
        expectText(std::string(kTip) + "/panel_tip/lab_tip", "The sale has not started yet."),
        makeMap({{"expect", kTip}, {"visible", false}, {"timeout", 10}}),
        step("tap", std::string(kSale) + "/btn_end"),
        gone(kSale),

        // The discount shop: a re-roll to 8, then two of goods 1 at 99 × 0.8.
        step("tap", "city.view/btn_activity181"),
        step("wait", std::string(kShop) + "/lab_all_discount"),
        expectText(std::string(kShop) + "/lab_all_discount", "8.5"),
        expectText(std::string(kShop) + "/item_1/lab_discount_price", "84"),
        frames(30),
        step("tap", std::string(kShop) + "/panel_right/btn_refresh_discount"),
        step("wait", "common.message_box/btn_confirm"),
        frames(30),
        step("tap", "common.message_box/btn_confirm"),
        expectText(std::string(kShop) + "/lab_all_discount", "8"),
        makeMap({{"expect", kTip}, {"visible", false}, {"timeout", 10}}),
        step("tap", std::string(kShop) + "/item_1"),
        step("wait", std::string(kBuy) + "/btn_add"),
        frames(30),
        step("tap", std::string(kBuy) + "/btn_add"),
        expectText(std::string(kBuy) + "/lab_number", "2"),
        step("tap", std::string(kBuy) + "/btn_yes"),
        step("wait", kAwards),
        frames(90),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        gone(kAwards),
        gone(kBuy),
        step("tap", std::string(kShop) + "/btn_end"),
        gone(kShop),

        // The money cat: two pulls made of six at VIP 5; the third stakes 888 and wins 1234.
        step("tap", "city.view/btn_cat"),
        step("wait", std::string(kCat) + "/lab_count"),
        expectText(std::string(kCat) + "/lab_count", "Pulls left: 4"),
        expectText(std::string(kCat) + "/lab_cost", "888"),
        expectText(std::string(kCat) + "/log_1/lab_name", "Mira"),
        frames(30),
        step("tap", std::string(kCat) + "/btn_start"),
        makeMap({{"expect", std::string(kCat) + "/lab_count"},
                 {"text", "Pulls left: 3"},
                 {"timeout", 20}}),
        expectText(std::string(kCat) + "/lab_cost", "2088"),
        frames(90),
        step("tap", std::string(kCat) + "/btn_close"),
        gone(kCat),
    });
}

}  // namespace demo

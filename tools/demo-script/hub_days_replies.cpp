/*
 * Scripts a set of event pages for the demo: their activities and progress at login, the replies
 * to their claims, and the drive that walks through them. The three parts are tied by numbers: a
 * claim's idx is the 1-based position of a row in the login's table, its reward repeats that row's
 * reward text, and the counts the drive expects follow from the recorded progress. A change to a
 * row, an amount or the order of claims in one part has to be followed in the others. Values act
 * as handles to shared tables, so what is set here lands in the caller's login data and actions.
 */
#include "hub_days_replies.h"

#include <string>
#include <vector>

#include "activity_replies.h"
#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
constexpr const char* kHub = "activity.activity";

// An activity that is under way at login as long as beginFromLogin is negative. It ends 3 * 86400
// + 7200 = 266400 seconds (3 days and 2 hours) after login, whatever its start.
DemoActivity running(int64_t id, const char* title, int64_t beginFromLogin,
                     std::vector<std::vector<std::string>> rows) {
    return DemoActivity{.id = id,
                        .title = title,
                        .order = 0,
                        .rows = std::move(rows),
                        .hasBegin = true,
                        .beginFromLogin = beginFromLogin,
                        .hasEnd = true,
                        .endFromLogin = 3 * kDay + 7200};
}

// Amounts keyed by the day number as text. A day without a recharge is left out rather than set to
// 0: 30, 10 and 60 on days 1, 2 and 4 give no key "3".
Value byDay(std::initializer_list<std::pair<const char*, int64_t>> days) {
    Value out = makeTable();
    for (const auto& [day, amount] : days)
        out.set(day, amount);
    return out;
}

std::string at(const std::string& path) {
    return std::string(kHub) + "/" + path;
}

}  // namespace

void addHubDaysLogin(const Value& player) {
    // Login, 3.5 days after the start, falls in the middle of the fourth 24 hours, so the 60
    // recorded for day 4 is today's amount. Rows 1 to 4 are the 30 tier (the daily reward, then
    // the chests), rows 5 to 7 the 98 tier. The 30 tier is met on days 1 and 4, which is enough
    // for the 2-day chest and not for the 3-day one.
    const DemoActivity days = running(89, "Recharge Days", -3 * kDay - kDay / 2,
                                      {{"", "30", "1", "activity89_tier_1", "10001,2000|10003,10"},
                                       {"2", "", "1", "", "10011,50"},
                                       {"3", "", "1", "", "10011,100|969,1"},
                                       {"5", "", "1", "", "10011,200|970,1"},
                                       {"", "98", "2", "activity89_tier_2", "10001,5000|10003,20"},
                                       {"2", "", "2", "", "10011,100"},
                                       {"3", "", "2", "", "10011,300"}});
    std::vector<std::vector<std::string>> targets;
    // Rows 1 to 5 are the days, so a day and its claim idx are the same number. The grand prize
    // pushed after them becomes row 6, with 0 as its day and the 3 days it needs in the column of
    // the amounts.
    for (int day = 1; day <= 5; ++day)
        targets.push_back({std::to_string(day), "30", "", "", "10001,1000|10003,5"});
    targets.push_back({"0", "3", "", "", "10011,300|969,1"});
    const DemoActivity daily = running(61, "Daily Recharge", -4 * kDay - kDay / 2, targets);
    // The total limit of 5 stands in row 1 alone; the second column is each row's own limit (3, 2
    // and 1).
    const DemoActivity exchange = running(29, "Exchange", -kDay,
                                          {{"5", "3", "901,2", "", "10001,5000"},
                                           {"", "2", "901,3", "", "10003,20"},
                                           {"", "1", "984,10", "", "10011,100"}});
    const DemoActivity stamina = running(20, "Stamina Deals", -kDay, {{"2"}});
    const DemoActivity multiplier = running(43, "Double Recharge", -kDay, {{"2"}});
    const DemoActivity drops =
        running(92, "Extra Drops", -kDay,
                {{"1", "", "", "", "901,1|902,1|903,1"}, {"2", "", "", "", "984,1|969,1"}});
    const DemoActivity bonus = running(148, "Gold Bonus", -kDay, {{"1.2"}});
    // These dates are fixed while the activity's period moves with kLoginTime. The "Running" and
    // "Closed" that hubDaysDrive expects therefore need a login time inside row 1's span and past
    // the end of row 3's.
    const DemoActivity calendar =
        running(144, "Calendar", -kDay,
                {{"2025.12.30 10:00:00", "2026.1.5 10:00:00", "event_1.astc"},
                 {"15", "18", "event_2.astc"},
                 {"2025.12.1", "2025.12.10", "event_3.astc"}});
    const Value store = tableOf(player, "autoStore");
    const Value list = tableOf(tableOf(store, "4"), "8");
    for (const DemoActivity* a :
         {&days, &daily, &exchange, &stamina, &multiplier, &drops, &bonus, &calendar})
        list.set(std::to_string(a->id), activityArray(*a, kLoginTime));
    const Value progress = tableOf(tableOf(store, "3"), "12");
    progress.set("89", makeMap({{"recordRecharge", byDay({{"1", 30}, {"2", 10}, {"4", 60}})},
                                {"rewardLine", makeList({})},
                                {"todayRewardLine", makeList({})}}));
    // Days 1, 2 and 4 reach the 30 asked for and day 3 with 10 does not, so exactly the 3 days of
    // the grand prize are met. Login falls on day 5, which has no entry yet.
    progress.set("61",
                 makeMap({{"recordRecharge", byDay({{"1", 30}, {"2", 50}, {"3", 10}, {"4", 30}})},
                          {"rewardLine", makeList({})}}));
    progress.set("29", makeMap({{"exchange", makeMap({{"1", 1}})}}));
    // Product 7 was bought during the double recharge, so it keeps its own first-purchase bonus.
    progress.set("43", makeMap({{"recordRecharge", makeList({7})}}));
}

void addHubDaysReplies(const Value& actions) {
    Value claims = actions.get("activity/getReward");
    // The new list is stored and kept in claims by one statement, so the appends below reach the
    // stored table. A list that is already there stays, and the choices go behind its own.
    if (!claims.isTable()) actions.set("activity/getReward", claims = makeList({}));
    auto claim = [&](int64_t type, int64_t idx, const Value& progress, const Value& reward) {
        claims.asTable().append(claimReply(type, idx, progress, reward));
    };
    // The same recharges as at login, so that a claim changes nothing but the claimed rows.
    const Value recharged = byDay({{"1", 30}, {"2", 10}, {"4", 60}});
    claim(89, 1,
          makeMap({{"recordRecharge", recharged},
                   {"rewardLine", makeList({})},
                   {"todayRewardLine", makeList({1})}}),
          makeMap({{"10001", 2000}, {"10003", 10}}));
    // The chest's reply still lists daily row 1 as claimed, which fits the order of hubDaysDrive:
    // first the daily reward, then the chest.
    claim(89, 2,
          makeMap({{"recordRecharge", recharged},
                   {"rewardLine", makeList({2})},
                   {"todayRewardLine", makeList({1})}}),
          makeMap({{"10011", 50}}));
    const Value met = byDay({{"1", 30}, {"2", 50}, {"3", 10}, {"4", 30}});
    claim(61, 1, makeMap({{"recordRecharge", met}, {"rewardLine", makeList({1})}}),
          makeMap({{"10001", 1000}, {"10003", 5}}));
    claim(61, 6, makeMap({{"recordRecharge", met}, {"rewardLine", makeList({1, 6})}}),
          makeMap({{"10011", 300}, {"969", 1}}));
    // Day 2 is met (50 of 30) and the login does not record it as claimed, so the refusal comes
    // from this reply alone.
    claims.asTable().append(
        when(makeMap({{"type", 61}, {"idx", 2}}), refused("This target is already claimed")));
    // Merged counts are new totals, not differences: row 1 goes from 1 exchange to 2, and 10 is
    // what is left of item 901. The items go under "1" beside the progress, which the claim helper
    // has no argument for.
    Value exchanged = progressMerge(29, makeMap({{"exchange", makeMap({{"1", 2}})}}));
    exchanged.set("1", makeMap({{"901", 10}}));
    claims.asTable().append(
        when(makeMap({{"type", 29}, {"idx", 1}}),
             ok(makeMap({{"autoStore", exchanged}, {"reward", makeMap({{"10001", 5000}})}}))));
}

Value hubDaysDrive() {
    Value steps = makeList({makeMap({{"wait", "city.view"}})});
    // Splices the steps of another list into the drive one by one; appending the list itself would
    // nest it as a single step.
    auto add = [&](const Value& more) {
        more.asTable().forEachIndex([&](int64_t, const Value& s) { steps.asTable().append(s); });
    };
    // Page prefixes inside the hub: at(days + "btn_receive") gives
    // "activity.activity/activity.activity89/btn_receive".
    const std::string days = "activity.activity89/";
    const std::string daily = "activity.activity61/";
    const std::string exchange = "activity.activity29/";
    const std::string stamina = "activity.activity20/";
    const std::string calendar = "activity.activity144/";
    const std::string bonus = "activity.activity148/";
    // The second argument of "open" is the activity's id. Tier 1 has to be picked again after the
    // look at tier 2, since the claims scripted for 89 are both of the 30 tier.
    add(makeList({
        // The recharge days: the second tier, then the first's daily reward and 2-day chest.
        makeMap({{"open", kHub}, {"args", makeList({1, 89})}}),
        makeMap({{"wait", at(days + "btn_receive")}}),
        makeMap({{"expect", at(days + "panel_day/lab_gold")}, {"text", "60/30  USD"}}),
        makeMap({{"tap", at(days + "btn_task_2")}}),
        makeMap({{"expect", at(days + "panel_day/lab_gold")}, {"text", "60/98  USD"}}),
        makeMap({{"tap", at(days + "btn_task_1")}}),
        makeMap({{"wait", at(days + "btn_receive")}}),
        makeMap({{"tap", at(days + "btn_receive")}}),
    }));
    add(awardsClosedSteps());
    add(makeList({
        makeMap({{"tap", at(days + "panel_progress/node_baoxiang_2")}}),
    }));
    add(awardsClosedSteps());
    add(makeList({
        // The daily targets: the grand prize for three days.
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        makeMap({{"open", kHub}, {"args", makeList({1, 61})}}),
        makeMap({{"wait", at(daily + "panel_item_dajiang/btn_lingqu")}}),
        makeMap({{"expect", at(daily + "lab_gold")}, {"text", "3 d"}}),
        makeMap({{"tap", at(daily + "panel_item_dajiang/btn_lingqu")}}),
    }));
    add(awardsClosedSteps());
    // One exchange is recorded at login, so 4 of 5 are left before the tap.
    add(makeList({
        makeMap({{"expect", at(daily + "panel_item_dajiang/img_get")}}),
        // The exchange: row 1 once more, its count and the total follow.
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        makeMap({{"open", kHub}, {"args", makeList({1, 29})}}),
        makeMap({{"wait", at(exchange + "panel_item_1/btn_lingqu")}}),
        makeMap({{"expect", at(exchange + "lab_left_count")}, {"text", "4/5"}}),
        makeMap({{"tap", at(exchange + "panel_item_1/btn_lingqu")}}),
    }));
    add(awardsClosedSteps());
    // Two exchanges are now used: 5 - 2 = 3 in total and 3 - 2 = 1 for row 1. Further down, the
    // calendar is opened while the stamina page is still open, so its close button leads back to
    // that page and the hub has to be closed a second time. The bonus of 1.2 reads as 20 percent
    // more.
    add(makeList({
        makeMap({{"expect", at(exchange + "lab_left_count")}, {"text", "3/5"}}),
        makeMap(
            {{"expect", at(exchange + "panel_item_1/lab_desc")}, {"text", "Exchanges left: 1/3"}}),
        // The notices: the stamina deals lead to the exchange's stamina tab; the calendar.
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        makeMap({{"open", kHub}, {"args", makeList({1, 20})}}),
        makeMap({{"wait", at(stamina + "btn_go")}}),
        makeMap({{"tap", at(stamina + "btn_go")}}),
        makeMap({{"expect", "city.chongzhi.jiaoyisuo/panel_box/btn_left/lab_left"},
                 {"text", "Use Items"}}),
        makeMap({{"tapOutside", "city.chongzhi.jiaoyisuo"}}),
        makeMap({{"expect", "city.chongzhi.jiaoyisuo"}, {"visible", false}}),
        makeMap({{"open", kHub}, {"args", makeList({1, 144})}}),
        makeMap({{"wait", at(calendar + "panel_item_1/lab_time_up")}}),
        makeMap({{"expect", at(calendar + "panel_item_1/lab_time_up")}, {"text", "Running"}}),
        makeMap({{"expect", at(calendar + "panel_item_3/lab_time")}, {"text", "Closed"}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"wait", at(stamina + "btn_go")}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        // The gold bonus leads to the gold exchange and back.
        makeMap({{"open", kHub}, {"args", makeList({2, 148})}}),
        makeMap({{"wait", at(bonus + "btn_go")}}),
        makeMap({{"expect", at(bonus + "label_desc")},
                 {"text", "Gold purchases give 20 percent more"}}),
        makeMap({{"tap", at(bonus + "btn_go")}}),
        makeMap({{"wait", "common.gold.get_gold"}}),
        makeMap({{"tapOutside", "common.gold.get_gold"}}),
        makeMap({{"expect", "common.gold.get_gold"}, {"visible", false}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
    }));
    return steps;
}

}  // namespace demo

/*
 * Builds the login data, the canned replies and the scripted steps for the demo's login-day,
 * sign-in and meal-time activities. The login part writes activity rows and starting progress into
 * the login reply, and the replies then send new progress under the same "autoStore" keys, so each
 * claim or sign carries on from the state the login gave. Nothing is computed when a request comes
 * in: each reply is a fixed picture of the state after one step. The drive therefore has to sign
 * and claim in the order for which those pictures were made, and a changed number in one part
 * usually needs its match in the others.
 */
#include "sign_in_replies.h"

#include <string>
#include <vector>

#include "activity_replies.h"
#include "reply_helpers.h"

namespace demo {

namespace {

// In seconds, the unit of the begin and end offsets that count from the login time.
constexpr int64_t kDay = 86400;
constexpr const char* kHub = "activity.activity";

// The arguments are not in field order: the reward comes second here but lands in the fifth field,
// after an empty fourth. row("06:00:00", "10003,50", "09:00:00", "20") gives {"06:00:00",
// "09:00:00", "20", "", "10003,50"}.
std::vector<std::string> row(const std::string& f1, const std::string& reward,
                             const std::string& f2 = "", const std::string& f3 = "") {
    return {f1, f2, f3, "", reward};
}

// The path 3, 12, id is the one under which addSignInLogin stores the starting progress; a
// different path here would leave that progress untouched.
Value progressMerge(const std::string& id, const Value& progress) {
    return makeMap({{"autoStore", makeMap({{"3", makeMap({{"12", makeMap({{id, progress}})}})}})}});
}

// Unlike progressMerge this stops below "autoStore", a key its callers add themselves.
Value signMerge(const Value& record) {
    return makeMap({{"3", makeMap({{"26", record}})}});
}

// The fixed 6 is the second number of the drive's "4/6" and "6/6". signDoneType goes from 0 before
// today's sign to 1 after it and 2 after the second claim.
Value signRecord(int signTimes, int signDoneType, int reSignTimes) {
    return makeMap({{"signTimes", signTimes},
                    {"signDoneType", signDoneType},
                    {"sign2", 6},
                    {"reSignTimes", reSignTimes}});
}

// A day of the month: its reward and the VIP level of its second claim.
Value signDay(const char* itemId, int count, int vip) {
    return makeList({makeMap({{itemId, count}}), vip});
}

// Keys are day numbers as strings. Day 5 gives 50 of 10002 with VIP 3, day 6 gives 6000 of 10001
// with 0, and day 10 again 50 of 10002 but with 0. The sign and re-sign replies repeat the rewards
// of days 5 and 6, so change them together.
Value monthDays(int days) {
    Value list = makeTable();
    for (int d = 1; d <= days; ++d) {
        const bool gold = d % 5 == 0;
        list.set(std::to_string(d),
                 signDay(gold ? "10002" : "10001", gold ? 50 : 1000 * d, d == 5 ? 3 : 0));
    }
    return list;
}

// One entry of a choice, picked by type and idx. The progress must be the whole state after the
// claim, not just the newly claimed row.
Value claim(int type, int idx, const Value& progress, const Value& reward) {
    Value data = progressMerge(std::to_string(type), progress);
    data.set("reward", reward);
    return makeMap(
        {{"when", makeMap({{"type", type}, {"idx", idx}})}, {"code", 0}, {"data", data}});
}

std::string at(const std::string& path) {
    return std::string(kHub) + "/" + path;
}

// Follows every tap of the drive that brings a reward. The closing check makes sure the display is
// gone before the next step taps what lies under it.
Value closeAwards() {
    return makeList({makeMap({{"wait", "common.awards_display"}}),
                     makeMap({{"frames", 90}}),  // the display takes taps after a second
                     makeMap({{"tapOutside", "common.awards_display"}}),
                     makeMap({{"expect", "common.awards_display"}, {"visible", false}})});
}

}  // namespace

void addSignInLogin(const Value& loginData, int64_t loginTime) {
    std::vector<std::vector<std::string>> loginDays;
    for (int d = 1; d <= 7; ++d)
        loginDays.push_back(row(std::to_string(d), d == 7 ? "10002,200" : "10001,5000"));
    // The start lies 36 hours before the login, so the login falls in the second 24-hour span, in
    // line with the two recorded days below.
    const DemoActivity login{.id = 3,
                             .title = "Daily Login",
                             .order = 4,
                             .rows = loginDays,
                             .hasBegin = true,
                             .beginFromLogin = -kDay - kDay / 2,
                             .hasEnd = true,
                             .endFromLogin = 5 * kDay};
    // 127 and 145 have no rows because their days come with the reply of
    // "activity/getPlayerActivityData".
    const DemoActivity sign{.id = 127, .title = "Daily Sign-in", .order = 4, .rows = {}};
    const DemoActivity signNew{.id = 145, .title = "Monthly Sign-in", .order = 3, .rows = {}};
    std::vector<std::vector<std::string>> gridDays;
    for (int d = 1; d <= 7; ++d)
        gridDays.push_back(row(std::to_string(d), d == 7 ? "10002,100" : "10003,20"));
    // Begun 49 hours before the login, which puts the login in the third 24-hour span and fits the
    // three recorded days.
    const DemoActivity grid{.id = 310,
                            .title = "Login Calendar",
                            .order = 2,
                            .rows = gridDays,
                            .hasBegin = true,
                            .beginFromLogin = -2 * kDay - 3600,
                            .hasEnd = true,
                            .endFromLogin = 5 * kDay};
    // Each row runs from its first field to its second, with the reward last.
    const DemoActivity meals{.id = 126,
                             .title = "Meal Time",
                             .order = 1,
                             .rows = {row("06:00:00", "10003,50", "09:00:00", "20"),
                                      row("11:30:00", "10003,50", "13:30:00", "20"),
                                      row("18:00:00", "10003,50", "20:00:00", "20")}};
    const DemoActivity levels{.id = 51,
                              .title = "Level Rewards",
                              .order = 0,
                              .rows = {row("10", "10001,10000"), row("20", "10002,50"),
                                       row("30", "10002,100"), row("40", "10002,200")}};
    // These nested tables are written through below; the function returns nothing, so those writes
    // are its whole result.
    const Value store = tableOf(loginData, "autoStore");
    const Value running = tableOf(tableOf(store, "4"), "8");
    const Value modules = tableOf(store, "3");
    const Value progress = tableOf(modules, "12");
    for (const DemoActivity* a : {&login, &sign, &signNew, &grid, &meals, &levels})
        running.set(std::to_string(a->id), activityArray(*a, loginTime));
    // Days 1 and 2 are recorded but no row is claimed, which leaves row 2 open for the drive's
    // first claim.
    progress.set("3", makeMap({{"recordDay", makeList({"1", "2"})}}));
    progress.set("51", makeMap({{"rewardLine", makeList({"1"})}}));
    // Only day 1 is claimed, so the grid's button has exactly two claims left, days 2 and 3.
    progress.set("310", makeMap({{"recordDay", makeList({"1", "2", "3"})},
                                 {"rewardLine", makeList({"1"})}}));
    progress.set("126", makeTable());
    modules.set("26", signRecord(4, 0, 0));
    // Written out by hand because signRecord fixes "sign2" at 6 and has no "rewardLine".
    modules.set("60", makeMap({{"signTimes", 7},
                               {"signDoneType", 1},
                               {"sign2", 8},
                               {"reSignTimes", 0},
                               {"rewardLine", makeList({})}}));
    tableOf(tableOf(loginData, "config"), "price")
        .set("37", makeMap({{"priceId", "37"}, {"cost", "10002,20|10002,40|10002,80"}}));
}

void addSignInReplies(const Value& actions) {
    const Value lines = makeMap(
        {{"7", makeList({makeMap({{"10002", 100}})})}, {"14", makeList({makeMap({{"969", 2}})})}});
    // The two data shapes differ: 127 gets the month table itself, 145 a list of the month table
    // and the line rewards. The entry without "when" comes last as the default.
    actions.set("activity/getPlayerActivityData",
                makeList({makeMap({{"when", makeMap({{"type", 127}})},
                                   {"code", 0},
                                   {"data", makeMap({{"dailySignConfigData", monthDays(30)}})}}),
                          makeMap({{"when", makeMap({{"type", 145}})},
                                   {"code", 0},
                                   {"data", makeMap({{"dailySignNewConfigData",
                                                      makeList({monthDays(31), lines})}})}}),
                          makeMap({{"code", 0}, {"data", makeTable()}})}));
    // Both records hold 5 signs: the VIP claim moves only signDoneType, from 1 to 2, and does not
    // count as another sign.
    actions.set("dailySign/sign",
                makeList({ok(makeMap({{"autoStore", signMerge(signRecord(5, 1, 0))},
                                      {"reward", makeMap({{"10002", 50}})}})),
                          ok(makeMap({{"autoStore", signMerge(signRecord(5, 2, 0))},
                                      {"reward", makeMap({{"10002", 50}})}}))}));
    // signDoneType stays at 2, since the record is sent whole and today's two claims must remain
    // taken.
    actions.set("dailySign/reSign", ok(makeMap({{"autoStore", signMerge(signRecord(6, 2, 1))},
                                                {"reward", makeMap({{"10001", 6000}})}})));
    actions.set("dailySignNew/getLineReward", refused("This reward is not reached yet"));

    const Value claims = tableOf(actions, "activity/getReward");
    // The lists of 310 grow from {1} at login to {1, 2} and then {1, 2, 3}. The reply for day 3
    // already counts day 2 as claimed, so day 2 has to be claimed first.
    for (const Value& c : {
             claim(3, 2,
                   makeMap({{"recordDay", makeList({"1", "2"})}, {"rewardLine", makeList({"2"})}}),
                   makeMap({{"10001", 5000}})),
             claim(310, 2,
                   makeMap({{"recordDay", makeList({"1", "2", "3"})},
                            {"rewardLine", makeList({"1", "2"})}}),
                   makeMap({{"10003", 20}})),
             claim(310, 3,
                   makeMap({{"recordDay", makeList({"1", "2", "3"})},
                            {"rewardLine", makeList({"1", "2", "3"})}}),
                   makeMap({{"10003", 20}})),
             claim(126, 1, makeMap({{"rewardLine", makeList({"1"})}}), makeMap({{"10003", 50}})),
         })
        claims.asTable().append(c);
}

Value signInDrive() {
    const std::string page3 = at("activity.activity3/");
    const std::string page127 = at("activity.activity127/");
    const std::string page310 = at("activity.activity310/");
    const std::string page126 = at("activity.activity126/");
    // Tab buttons are numbered by place in the hub, not by activity: "btn4" is activity 3 here and
    // 310 in the welfare hub opened later.
    Value steps = makeList({
        makeMap({{"wait", "city.view"}}),
        makeMap({{"open", kHub}, {"args", makeList({1})}}),
        makeMap({{"wait", at("btn4")}}),
        makeMap({{"tap", at("btn4")}}),
        makeMap({{"wait", page3 + "panel_item_2/btn_lingqu"}}),
        makeMap({{"tap", page3 + "panel_item_2/btn_lingqu"}}),
    });
    // Appends step by step, so that the result stays one flat list instead of lists within a list.
    auto add = [&](const Value& more) {
        more.asTable().forEachIndex([&](int64_t, const Value& s) { steps.asTable().append(s); });
    };
    add(closeAwards());
    add(makeList({
        makeMap({{"expect", page3 + "panel_item_2/img_get"}}),
        makeMap({{"expect", page3 + "panel_item_2/btn_lingqu"}, {"visible", false}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        // The welfare hub: 135, 127, 145, 310, 126, 51.
        makeMap({{"open", kHub}, {"args", makeList({2, 127})}}),
        makeMap({{"wait", page127 + "panel_127/btn_sign"}}),
        makeMap(
            {{"expect", page127 + "panel_127/lab_count"}, {"text", "Signed in this month: 4/6"}}),
        makeMap({{"tap", page127 + "panel_127/btn_sign"}}),
    }));
    add(closeAwards());
    add(makeList({
        // Day 5 gives a second claim at VIP 3; the demo player has VIP 5.
        makeMap({{"wait", page127 + "item_5/img_coutinue"}}),
        makeMap({{"expect", page127 + "panel_127/btn_fix"}}),
        makeMap({{"tap", page127 + "item_5"}}),
    }));
    add(closeAwards());
    add(makeList({
        makeMap({{"wait", page127 + "item_5/img_mask"}}),
        makeMap({{"tap", page127 + "panel_127/btn_fix"}}),
    }));
    add(closeAwards());
    // The re-sign brings the record to 6 of 6, which leaves no day to make up, hence the hidden
    // fix button.
    add(makeList({
        makeMap(
            {{"expect", page127 + "panel_127/lab_count"}, {"text", "Signed in this month: 6/6"}}),
        makeMap({{"expect", page127 + "panel_127/btn_fix"}, {"visible", false}}),
        makeMap({{"tap", at("btn4")}}),
        makeMap({{"wait", page310 + "btn_lingqu"}}),
        makeMap({{"tap", page310 + "btn_lingqu"}}),
    }));
    add(closeAwards());
    // The same button again: the first tap claimed day 2, this one claims day 3.
    add(makeList({
        makeMap({{"wait", page310 + "btn_lingqu"}}),
        makeMap({{"tap", page310 + "btn_lingqu"}}),
    }));
    add(closeAwards());
    add(makeList({
        makeMap({{"expect", page310 + "btn_lingqu/sm_receive"}, {"text", "Come again tomorrow"}}),
        makeMap({{"tap", at("btn5")}}),
        makeMap({{"wait", page126 + "panel1/btn_lingqu"}}),
        makeMap({{"tap", page126 + "panel1/btn_lingqu"}}),
    }));
    add(closeAwards());
    add(makeList({
        makeMap({{"expect", page126 + "panel1/img_tu_ybj"}}),
        makeMap({{"expect", page126 + "panel1/btn_lingqu"}, {"visible", false}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
    }));
    return steps;
}

}  // namespace demo

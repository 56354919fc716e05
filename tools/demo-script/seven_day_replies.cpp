/*
 * Fills the login with the seven-day events and their progress, answers their claims and drives
 * the demo through them. The three parts share row numbers: the position of a row in an activity's
 * table, counted from 1, is the claim's idx, the number stored in the progress and part of the
 * node name the drive taps. Inserting a row therefore shifts all three. A claim's reply carries
 * the activity's whole new progress, so it must repeat what the login set, plus the change.
 */
#include "seven_day_replies.h"

#include <string>
#include <vector>

#include "activity_replies.h"
#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr const char* kEvent = "activity.activity161";
constexpr const char* kHub = "activity.activity";
// Not a view of its own in the drive but a page inside the hub, so its nodes are reached as kHub,
// then kTasks, then the node.
constexpr const char* kTasks = "activity.activity150";
constexpr const char* kAwards = "common.awards_display";

using Rows = std::vector<std::vector<std::string>>;

// The activities share one end, 4 days and 5 hours after login, and differ in their begin. An
// event begun two days before login thus runs for 6 days and 5 hours in all.
DemoActivity activityOf(int64_t id, const char* title, Rows rows, int64_t beginFromLogin) {
    return DemoActivity{.id = id,
                        .title = title,
                        .order = 0,
                        .rows = std::move(rows),
                        .hasBegin = true,
                        .beginFromLogin = beginFromLogin,
                        .hasEnd = true,
                        .endFromLogin = 4 * kDay + 5 * kHour};
}

// A claim's merge (the activity's progress replaced whole) and its reward.
Value claim(int64_t type, int64_t idx, const Value& progress, const Value& reward) {
    // The merge path is "3", then "12", then the activity id, the same place addSevenDayLogin
    // fills. Anything left out of the progress given here is lost from the activity's record after
    // the claim.
    Value data = makeMap(
        {{"autoStore",
          makeMap({{"3", makeMap({{"12", makeMap({{std::to_string(type), progress}})}})}})}});
    if (!reward.isNil()) data.set("reward", reward);
    // Both type and idx must match, so each claimable row needs a reply of its own.
    return when(makeMap({{"type", type}, {"idx", idx}}), ok(data));
}

// Makes a step with a single field; steps with a text, a visibility or arguments are built with
// makeMap directly.
Value step(const char* kind, const std::string& target) {
    return makeMap({{kind, target}});
}

std::string in(const char* view, const std::string& path) {
    return std::string(view) + "/" + path;
}

// Closes the award display that a claim opened.
void closeAwards(const Value& steps) {
    // Appending goes through the Value to the table it shares with the caller, so the caller's
    // list grows although the parameter is const. The display must have appeared before the 90
    // frames are counted and the tap outside closes it; the last step makes sure it is gone before
    // the drive goes on.
    steps.asTable().append(step("wait", kAwards));
    steps.asTable().append(makeMap({{"frames", 90}}));
    steps.asTable().append(makeMap({{"tapOutside", kAwards}}));
    steps.asTable().append(makeMap({{"expect", kAwards}, {"visible", false}}));
}

}  // namespace

// Writes into the player's store and creates tables that are missing, so records already there
// under other ids are kept. Each call adds the activity definitions first and then the progress
// that refers to their rows.
void addSevenDayLogin(const Value& player) {
    const int64_t begin = -2 * kDay;  // today is day 3
    // Cells are strings and their meaning depends on the activity. The last reward cell of a row
    // is repeated as numbers in the claim replies: row 3 of activity 162, "10002,50|969,1", is
    // paid as 50 of 10002 and 1 of 969. The two are not linked by code and must be changed
    // together.
    const std::vector<DemoActivity> activities = {
        activityOf(161, "Seven-Day Event",
                   {{"1", "1", "Login", "1"},
                    {"1", "3", "Half Price", "1"},
                    {"2", "1", "Login", "2"},
                    {"2", "2", "Targets", "1,2"},
                    {"3", "1", "Login & Recharge", "3"},
                    {"3", "2", "Targets", "3,4"},
                    {"3", "3", "Half Price", "3"},
                    {"4", "1", "Recharge", "4"}},
                   begin),
        activityOf(162, "Login Days",
                   {{"1", "1", "", "", "10001,1000"},
                    {"2", "2", "", "", "10001,2000"},
                    {"3", "3", "", "", "10002,50|969,1"}},
                   begin),
        activityOf(163, "Daily Recharge",
                   {{"60", "1", "", "", "10002,60"}, {"60", "3", "", "", "10002,80"}}, begin),
        activityOf(164, "Total Recharge",
                   {{"100", "3", "", "", "10002,100"}, {"300", "4", "", "", "969,3"}}, begin),
        activityOf(165, "Half Price",
                   {{"600,300", "1", "", "", "969,5|10001,5000"},
                    {"600,300", "3", "", "", "970,2|10002,200"}},
                   begin),
        activityOf(166, "Targets",
                   {{"1000", "2", "", "", "10001,3000"},
                    {"1001", "10", "", "", "10001,3000"},
                    {"1002", "100", "", "", "10002,30"},
                    {"2001", "3", "", "", "10001,1500"}},
                   begin),
        activityOf(167, "Seven-Day Score",
                   {{"100", "1,8011", "1", "", "10001,5000"},
                    {"300", "", "2", "", "10002,100|969,2"},
                    {"600", "", "3", "", "970,5"}},
                   begin),
        activityOf(150, "Seven Days",
                   {{"1000", "2", "", "1", "10001,500", "1,8011"},
                    {"1002", "100", "", "1", "10002,20"},
                    {"2001", "5", "", "1", "10001,300"},
                    {"2002", "2", "", "1", "10001,300"},
                    {"1000", "5", "", "2", "10002,30"},
                    {"2002", "3", "", "2", "10001,800"},
                    {"2001", "10", "", "2", "969,1"},
                    {"1003", "1", "30", "3", "10002,60"},
                    {"0", "50", "1", "", "10001,1000"},
                    {"0", "120", "2", "", "10002,50"},
                    {"0", "200", "3", "", "970,2"}},
                   -kDay),
        activityOf(52, "Targets",
                   {{"1000", "3", "", "", "10001,1000"},
                    {"1002", "100", "", "", "10002,50"},
                    {"1003", "1", "30", "", "10002,100"},
                    {"2001", "5", "", "", "10001,2000"}},
                   -kDay),
        activityOf(62, "VIP Rewards",
                   {{"3", "", "", "", "10001,3000"},
                    {"4", "", "", "", "10001,4000"},
                    {"5", "", "", "", "10002,50"},
                    {"6", "", "", "", "10002,60"},
                    {"7", "", "", "", "10002,70"},
                    {"8", "", "", "", "10002,80"},
                    {"9", "", "", "", "10002,90"}},
                   -kDay),
    };
    // tableOf returns the stored table itself, creating it when it is missing, so what is set on
    // the result lands in the player's data.
    const Value store = tableOf(player, "autoStore");
    const Value running = tableOf(tableOf(store, "4"), "8");
    for (const DemoActivity& a : activities)
        running.set(std::to_string(a.id), activityArray(a, kLoginTime));
    const Value progress = tableOf(tableOf(store, "3"), "12");
    progress.set("162",
                 makeMap({{"recordDay", makeList({1, 2, 3})}, {"rewardLine", makeList({1})}}));
    // 60 is recorded under key 2 and equals the second row's threshold of 60, so that row shows as
    // claimable; its claim is the one that gets refused.
    progress.set("163", makeMap({{"recordRecharge", makeMap({{"2", 60}})}}));
    // A total of 100 just meets the first row and falls short of the second, which needs 300.
    progress.set("164", makeMap({{"totalRecharge", 100}}));
    progress.set("166", makeMap({{"record", makeMap({{"2001", 1}})}}));
    progress.set("167", makeMap({{"record", 320}, {"rewardLine", makeList({1})}}));
    // Counter 2002 stands at 3 and meets row 6, which needs 3, while 2001 stands at 1 against the
    // 10 of row 7. The drive uses the first as a task ready to claim and the second as one that
    // still shows "Go".
    progress.set("150", makeMap({{"record", makeMap({{"0", 40}, {"2001", 1}, {"2002", 3}})}}));
    // The counter equals the 5 that row 4 asks for, so that row can be claimed.
    progress.set("52", makeMap({{"record", makeMap({{"2001", 5}})}}));
}

// Adds to the claim replies instead of replacing them, so other activities can keep theirs in the
// same list.
void addSevenDayReplies(const Value& actions) {
    Value claims = actions.get("activity/getReward");
    // The new list is stored and kept in one step, so the appends below reach the list held by the
    // actions.
    if (!claims.isTable()) actions.set("activity/getReward", claims = makeList({}));
    Table& list = claims.asTable();
    list.append(claim(
        162, 3, makeMap({{"recordDay", makeList({1, 2, 3})}, {"rewardLine", makeList({1, 3})}}),
        makeMap({{"10002", 50}, {"969", 1}})));
    // The drive does not make this claim; it answers a tap by hand on the first row of the total
    // recharge.
    list.append(claim(164, 1, makeMap({{"totalRecharge", 100}, {"rewardLine", makeList({1})}}),
                      makeMap({{"10002", 100}})));
    // A purchase is recorded under "exchange" and not "rewardLine". Row 2 is the offer of day 3,
    // and the login set no earlier progress for this activity that would have to be repeated.
    list.append(claim(165, 2, makeMap({{"exchange", makeList({2})}}),
                      makeMap({{"970", 2}, {"10002", 200}})));
    list.append(claim(167, 2, makeMap({{"record", 320}, {"rewardLine", makeList({1, 2})}}),
                      makeMap({{"10002", 100}, {"969", 2}})));
    // A refusal has no merge, so the row's progress is left as it was and the button stays, which
    // the drive checks.
    list.append(when(makeMap({{"type", 163}, {"idx", 2}}), refused("Recharge not recorded yet")));
    // Counter 0 rises from 40 to 60 with this claim, which takes it past the first chest's 50. The
    // other two counters are repeated as the login set them.
    list.append(claim(150, 6,
                      makeMap({{"record", makeMap({{"0", 60}, {"2001", 1}, {"2002", 3}})},
                               {"rewardLine", makeList({6})}}),
                      makeMap({{"10001", 800}})));
    list.append(claim(52, 4,
                      makeMap({{"record", makeMap({{"2001", 5}})}, {"rewardLine", makeList({4})}}),
                      makeMap({{"10001", 2000}})));
    list.append(claim(62, 3, makeMap({{"rewardLine", makeList({3})}}), makeMap({{"10002", 50}})));
}

// Walks from the city through event 161, the task page, the target page and the VIP page. The
// steps are appended in blocks because each accepted claim opens the award display, which
// closeAwards must dismiss before the next node can be checked or tapped.
Value sevenDayDrive() {
    Value steps = makeList({
        step("wait", "city.view/btn_qiri3"),
        step("tap", "city.view/btn_qiri3"),
        step("wait", kEvent),
        // Day 3 is shown first: its button is the chosen (disabled) one, its first tab's rows.
        step("wait", in(kEvent, "list_items/row_162_3/btn_lingqu")),
        makeMap({{"expect", in(kEvent, "list_items/row_162_3/btn_lingqu/lab_btn_name")},
                 {"text", "Claim"}}),
        step("tap", in(kEvent, "list_items/row_162_3/btn_lingqu")),
    });
    closeAwards(steps);
    // The refused claim opens a message box and no award display, so it is confirmed inside the
    // block. The block ends with the purchase's own confirmation, which does lead to an award.
    for (const Value& s : {
             makeMap({{"expect", in(kEvent, "list_items/row_162_3/img_get")}}),
             // The met recharge tier of today is refused by the server and stays claimable.
             step("tap", in(kEvent, "list_items/row_163_2/btn_lingqu")),
             step("wait", "common.message_box/btn_confirm"),
             step("tap", "common.message_box/btn_confirm"),
             makeMap({{"expect", "common.message_box"}, {"visible", false}}),
             makeMap({{"expect", in(kEvent, "list_items/row_163_2/btn_lingqu")}}),
             // The day's half-price offer: bought after its confirmation.
             step("tap", in(kEvent, "list_tabs/btn_tab_3")),
             step("wait", in(kEvent, "panel_buy_half/btn_buy")),
             makeMap({{"expect", in(kEvent, "panel_buy_half/lab_now_price")}, {"text", "300"}}),
             step("tap", in(kEvent, "panel_buy_half/btn_buy")),
             step("wait", "common.message_box/btn_confirm"),
             step("tap", "common.message_box/btn_confirm"),
         })
        steps.asTable().append(s);
    closeAwards(steps);
    // "Bought" appears only after the reply has put row 2 into the exchange list, so this check
    // also covers the merge.
    for (const Value& s : {
             makeMap({{"expect", in(kEvent, "panel_buy_half/btn_buy/lab_btn_name")},
                      {"text", "Bought"}}),
             // Chest 2 (300 against the score 320) opens.
             step("tap", in(kEvent, "panel_progress/node_awards/chest_2")),
         })
        steps.asTable().append(s);
    closeAwards(steps);
    // The event view must be closed first, since the hub is opened from a button of the city.
    for (const Value& s : {
             step("tap", in(kEvent, "btn_end")),
             makeMap({{"expect", kEvent}, {"visible", false}}),
             // The events hub on the seven-day task page: day 2 first, its third category's
             // task claimed.
             step("wait", "city.view/btn_qiri"),
             step("tap", "city.view/btn_qiri"),
             step("wait", in(kHub, std::string(kTasks) + "/panel_task_btns/btn_task3")),
             step("tap", in(kHub, std::string(kTasks) + "/panel_task_btns/btn_task3")),
             step("wait", in(kHub, std::string(kTasks) + "/list_task/task_6/btn_go")),
             makeMap({{"expect",
                       in(kHub, std::string(kTasks) + "/list_task/task_6/btn_go/lab_btn_name")},
                      {"text", "Ready to claim"}}),
             step("tap", in(kHub, std::string(kTasks) + "/list_task/task_6/btn_go")),
         })
        steps.asTable().append(s);
    closeAwards(steps);
    // Begins by checking that the claimed task is marked, then follows "Go" for task 7 to the pub
    // and back. The hub is closed and opened again with arguments that name page 52. Its third row
    // has the target 30, which is the second number of the expected "(4/30)".
    for (const Value& s : {
             makeMap({{"expect", in(kHub, std::string(kTasks) + "/list_task/task_6/img_get")}}),
             // A task not met yet goes to where it is done, and back.
             step("tap", in(kHub, std::string(kTasks) + "/panel_task_btns/btn_task2")),
             step("wait", in(kHub, std::string(kTasks) + "/list_task/task_7/btn_go")),
             makeMap({{"expect",
                       in(kHub, std::string(kTasks) + "/list_task/task_7/btn_go/lab_btn_name")},
                      {"text", "Go"}}),
             step("tap", in(kHub, std::string(kTasks) + "/list_task/task_7/btn_go")),
             step("wait", "city.pub.pub_new/btn_end"),
             step("tap", "city.pub.pub_new/btn_end"),
             makeMap({{"expect", "city.pub.pub_new"}, {"visible", false}}),
             step("wait", in(kHub, std::string(kTasks) + "/list_task/task_7/btn_go")),
             step("tap", in(kHub, "btn_end")),
             makeMap({{"expect", kHub}, {"visible", false}}),
             // The target page: the counter row claimed.
             makeMap({{"open", kHub}, {"args", makeList({1, 52})}}),
             step("wait", in(kHub, "activity.activity52/list/panel_item_4/btn_lingqu")),
             makeMap({{"expect", in(kHub, "activity.activity52/list/panel_item_3/lab_desc")},
                      {"text", "Tower floors passed (4/30)"}}),
             step("tap", in(kHub, "activity.activity52/list/panel_item_4/btn_lingqu")),
         })
        steps.asTable().append(s);
    closeAwards(steps);
    // Item numbers are row positions, not VIP levels: item 3 is VIP 5, item 5 is VIP 7, and item
    // 6, the row of VIP 8, must be hidden.
    for (const Value& s : {
             makeMap({{"expect", in(kHub, "activity.activity52/list/panel_item_4/img_get")}}),
             step("tap", in(kHub, "btn_end")),
             makeMap({{"expect", kHub}, {"visible", false}}),
             // The VIP-level page of VIP 5: rows of VIP 5 to 7, the first (position 3) claimed.
             makeMap({{"open", kHub}, {"args", makeList({2, 62})}}),
             step("wait", in(kHub, "activity.activity62/list/panel_item_3/btn_lingqu")),
             makeMap({{"expect", in(kHub, "activity.activity62/list/panel_item_5/lab_desc")},
                      {"text", "Reach VIP 7"}}),
             makeMap({{"expect", in(kHub, "activity.activity62/list/panel_item_6")},
                      {"visible", false}}),
             step("tap", in(kHub, "activity.activity62/list/panel_item_3/btn_lingqu")),
         })
        steps.asTable().append(s);
    closeAwards(steps);
    // Ends with the hub closed, so the drive finishes in the city where it began.
    for (const Value& s : {
             makeMap({{"expect", in(kHub, "activity.activity62/list/panel_item_3/img_get")}}),
             step("tap", in(kHub, "btn_end")),
             makeMap({{"expect", kHub}, {"visible", false}}),
         })
        steps.asTable().append(s);
    return steps;
}

}  // namespace demo

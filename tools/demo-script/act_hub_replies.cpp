/*
 * Builds one connected scenario in three parts: activities and progress for the login reply,
 * canned replies to the hub's requests, and the interface steps that play through them. The
 * numbers must agree across the parts: a count written at login is the text the drive expects, and
 * a claim's reply must leave the state the next step looks for. The drive starts on the page of
 * activity 10, which addActivityLogin supplies, so the login data needs both functions applied.
 * They write different activity keys and may run in either order.
 */
#include "act_hub_replies.h"

#include <string>
#include <vector>

#include "activity_replies.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
constexpr const char* kHub = "activity.activity";

// The third cell stays empty so that the text and the reward keep their places as cells four and
// five; tierRow builds rows of the same width.
std::vector<std::string> row(const std::string& f1, const std::string& f2, const std::string& f4,
                             const std::string& reward) {
    return {f1, f2, "", f4, reward};
}

// Gets the child table, or creates and attaches one, replacing a child that is not a table.
// Callers write into the result and rely on the parent showing it, so the returned value must
// refer to the very table that was set.
Value tableAt(const Value& parent, const std::string& key) {
    Value child = parent.get(key);
    if (!child.isTable()) parent.set(key, child = makeTable());
    return child;
}

// A claim's merge: the activity's progress record replaced whole.
Value progressMerge(const std::string& id, const Value& progress) {
    // A text id selects this overload, not the int64_t one from activity_replies.h; both nest the
    // record under 3, then 12, then the id.
    return makeMap({{"3", makeMap({{"12", makeMap({{id, progress}})}})}});
}

std::string at(const std::string& path) {
    return std::string(kHub) + "/" + path;
}

}  // namespace

void addActHubLogin(const Value& loginData, int64_t loginTime) {
    // The orders 8 here and 6 for the draws follow the 10 of the recharge activity, matching the
    // drive, which finds this page behind btn2 and the draws behind btn3.
    const DemoActivity spend{
        .id = 11,
        .title = "Spending Rewards",
        .order = 8,
        .rows = {row("200", "", "", "10001,20000"), row("500", "", "", "10002,200|969,1")},
        .hasBegin = true,
        .beginFromLogin = -kDay,
        .hasEnd = true,
        .endFromLogin = 3 * kDay};
    // Cell one lists the draws that count and cell two the number needed. The progress below holds
    // 3 and 4, together 7, so row 1 can be claimed and row 2, at 20, cannot.
    const DemoActivity draws{.id = 176,
                             .title = "Summon Rewards",
                             .order = 6,
                             .rows = {row("7,8", "7", "Summon 7 times", "969,2"),
                                      row("7,8", "20", "Summon 20 times", "970,1")},
                             .hasBegin = true,
                             .beginFromLogin = -kDay,
                             .hasEnd = true,
                             .endFromLogin = 5 * kDay + 3600};
    const DemoActivity tasks{.id = 135,
                             .title = "Task Rewards",
                             .order = 5,
                             .rows = {row("1", "0", "", "10001,3000"), row("3", "", "", "901,3"),
                                      row("5", "", "", "10002,100")},
                             .hasBegin = true,
                             .beginFromLogin = -kDay};
    const Value store = tableAt(loginData, "autoStore");
    const Value running = tableAt(tableAt(store, "4"), "8");
    const Value progress = tableAt(tableAt(store, "3"), "12");
    for (const DemoActivity* a : {&spend, &draws, &tasks})
        running.set(std::to_string(a->id), activityArray(*a, loginTime));
    // 250 passes the tier of 200 but not the one of 500; the drive checks it as "Spent: 250".
    progress.set("11", makeMap({{"totalCost", "250"}}));
    progress.set("176", makeMap({{"record", makeMap({{"7", "3"}, {"8", "4"}})}}));
    // A plain count here, not a map as for 176. At 2 the second tier, which needs 3, is still
    // open, so the drive finds a go button on it.
    progress.set("135", makeMap({{"record", "2"}}));
}

void addActHubReplies(const Value& actions) {
    actions.set("activity/getPlayerActivityData", makeMap({{"code", 0}, {"data", makeTable()}}));
    // The merge replaces the whole record, so totalRecharge is repeated beside the longer
    // rewardLine; without it the recharged 300 would be lost.
    const Value tier2 = makeMap(
        {{"when", makeMap({{"type", 10}, {"idx", 2}})},
         {"code", 0},
         {"data", makeMap({{"autoStore",
                            progressMerge("10", makeMap({{"totalRecharge", "300"},
                                                         {"rewardLine", makeList({"1", "2"})}}))},
                           {"reward", makeMap({{"10002", 300}, {"969", 2}})}})}});
    // Without a reward in the reply, the drive waits for the row's img_get right after the tap and
    // closes no award display.
    const Value draws1 = makeMap(
        {{"when", makeMap({{"type", 176}, {"idx", 1}})},
         {"code", 0},
         {"data",
          makeMap({{"autoStore",
                    progressMerge("176", makeMap({{"record", makeMap({{"7", "3"}, {"8", "4"}})},
                                                  {"rewardLine", makeList({"1"})}}))}})}});
    // The condition names no idx, so this one refusal stands for both tiers.
    const Value spend = makeMap({{"when", makeMap({{"type", 11}})},
                                 {"code", 5},
                                 {"message", "This tier is not reached yet"}});
    actions.set("activity/getReward", makeList({tier2, draws1, spend}));
}

Value activityHubDrive() {
    // Used for both hubs: the task tiers of the second one appear under the same page path, told
    // apart by the text of lab_gold.
    const std::string page10 = at("activity.activity10/");
    const std::string page176 = at("activity.activity176/");
    return makeList({
        makeMap({{"wait", "city.view"}}),
        makeMap({{"open", kHub}, {"args", makeList({1})}}),
        makeMap({{"wait", page10 + "panel_item_2/btn_lingqu"}}),
        makeMap({{"expect", page10 + "lab_gold"}, {"text", "Recharged: 300"}}),
        makeMap({{"tap", page10 + "panel_item_2/btn_lingqu"}}),
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"expect", "common.awards_display"}, {"visible", false}}),
        makeMap({{"expect", page10 + "panel_item_2/img_get"}}),
        makeMap({{"tap", at("btn2")}}),
        makeMap({{"wait", at("activity.activity11/panel_item_2")}}),
        makeMap({{"expect", at("activity.activity11/lab_gold")}, {"text", "Spent: 250"}}),
        makeMap({{"tap", at("btn3")}}),
        makeMap({{"wait", page176 + "panel_item_1/btn_lingqu"}}),
        makeMap({{"tap", page176 + "panel_item_1/btn_lingqu"}}),
        makeMap({{"wait", page176 + "panel_item_1/img_get"}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        makeMap({{"open", kHub}, {"args", makeList({2})}}),
        makeMap({{"wait", page10 + "panel_item_2/btn_go"}}),
        makeMap({{"expect", page10 + "lab_gold"}, {"text", "Daily tasks done: 2"}}),
        makeMap({{"tap", page10 + "panel_item_2/btn_go"}}),
        makeMap({{"wait", "city.task.task/btn_end"}}),
        makeMap({{"tap", "city.task.task/btn_end"}}),
        makeMap({{"expect", "city.task.task"}, {"visible", false}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
    });
}

}  // namespace demo

/*
 * Scripts two draw screens and a popup: what the login holds for them, how the server answers
 * their requests, and a drive that draws once on each screen, refreshes the featured hero and
 * follows the popup to the pub. The replies carry changes to the login's records and the drive
 * checks their effect on screen, so the counts have to agree across the three functions:
 * flushTimes goes from 1 to 2 and the label then reads 28 left, times goes from 0 to 1 and the
 * free label disappears.
 */
#include "lucky_draw_replies.h"

#include <cstdint>
#include <string>
#include <vector>

#include "activity_replies.h"
#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr const char* kFeatured = "activity.activity81";
constexpr const char* kToken = "activity.activity143";
constexpr const char* kPopup = "activity.activity168_popup";
constexpr const char* kAwards = "common.awards_display2";
constexpr const char* kResult = "city.pub.pub_draw_card";
constexpr const char* kBox = "common.message_box";

// An activity begun one day before login and ending 2 * 86400 + 3 * 3600 = 183600 seconds after
// it.
DemoActivity running(int64_t id, const char* title, std::vector<std::vector<std::string>> rows) {
    return DemoActivity{.id = id,
                        .title = title,
                        .order = 0,
                        .rows = std::move(rows),
                        .hasBegin = true,
                        .beginFromLogin = -kDay,
                        .hasEnd = true,
                        .endFromLogin = 2 * kDay + 3 * kHour};
}

// A store change that touches one record of section "3": module(30, f) gives {"3": {"30": f}}, the
// same place where addLuckyDrawLogin puts the record.
Value module(int64_t record, const Value& fields) {
    return makeMap({{"3", makeMap({{std::to_string(record), fields}})}});
}

// One group per draw, each a reward set.
Value groups(const std::vector<std::pair<int64_t, int64_t>>& draws) {
    Value list = makeList({});
    // A list of one-entry tables keeps the order of the draws and lets an item come up twice,
    // which a single table keyed by item could not.
    for (const auto& [item, count] : draws)
        list.asTable().append(makeMap({{std::to_string(item), count}}));
    return list;
}

// For steps with a single member; a step that also needs a text, a visibility or arguments is
// written out with makeMap.
Value step(const char* kind, const std::string& target) {
    return makeMap({{kind, target}});
}

}  // namespace

void addLuckyDrawLogin(const Value& player) {
    // The pool heroes 1 to 7, heroes 3 and 5 at raised rates.
    std::vector<std::vector<std::string>> pool;
    // The raised heroes are named in the first row alone: hero 1 gives {"1", "3,5", "", "",
    // "1,1"}, hero 2 gives {"1", "", "", "", "2,1"}.
    for (int hero = 1; hero <= 7; ++hero)
        pool.push_back({"1", hero == 1 ? "3,5" : "", "", "", std::to_string(hero) + ",1"});
    const DemoActivity featured = running(81, "Featured Hero", pool);
    const DemoActivity token =
        running(143, "Token Draw", {{"65,24", "969,970,972,973,10001,10002,101"}});
    // Draw 3 (page 2); no start-up popup; the city icon opens the popup.
    const DemoActivity rateUp = running(168, "Rate Up", {{"3", "0,0", "1"}});
    const Value store = tableOf(player, "autoStore");
    const Value activities = tableOf(tableOf(store, "4"), "8");
    for (const DemoActivity* a : {&featured, &token, &rateUp})
        activities.set(std::to_string(a->id), activityArray(*a, kLoginTime));
    const Value modules = tableOf(store, "3");
    // The timer ends 1 day, 2 hours, 3 minutes and 4 seconds after login (93784 seconds), a
    // different number for each unit, so mixed-up units would show in a countdown.
    modules.set("30", makeMap({{"firstHeros", 3},
                               {"firstHerosEndTimer", kLoginTime + kDay + 2 * kHour + 3 * 60 + 4},
                               {"dayHeros", makeMap({{"3", 5}, {"1", 2}, {"2", 4}})},
                               {"flushTimes", 1}}));
    // No draw made yet, which is what makes the first one free in the drive.
    tableOf(modules, "12").set("143", makeMap({{"times", 0}}));
    const Value items = tableOf(store, "1");
    // Raises item 972 to 10 and leaves a larger count alone. At a price of 1 a draw, 10 are enough
    // for ten draws, and a single draw leaves the 9 that its reply merges.
    if (items.getInt("972", 0) < 10) items.set("972", 10);
    items.set("971", 5);
    const Value prices = tableOf(tableOf(player, "config"), "price");
    prices.set("9", makeMap({{"priceId", 9},
                             {"cost", makeList({makeList({10002, 50}), makeList({10002, 100})})}}));
}

void addLuckyDrawReplies(const Value& actions) {
    Value data = actions.get("activity/getPlayerActivityData");
    // Three cases: nothing scripted yet starts an empty list; a single reply, known by its own
    // "code", is wrapped as the last choice of a new list; a list of choices is used as it is. The
    // old reply is held in fallback because data is reassigned before the append.
    if (!data.isTable() || !data.get("code").isNil()) {
        const Value fallback = data;
        actions.set("activity/getPlayerActivityData", data = makeList({}));
        if (fallback.isTable()) data.asTable().append(fallback);
    }
    // Positions count from 1. The two choices go in front because a reply without a "when" fits
    // any request and would hide what stands behind it: a wrapped reply ends up third, after 81
    // and 143.
    data.asTable().insertAt(
        1, when(makeMap({{"type", 81}}), ok(makeMap({{"drawCardPrice", makeMap({{"972", 1}})}}))));
    data.asTable().insertAt(2, when(makeMap({{"type", 143}}), ok(makeTable())));

    const Value spent = makeMap({{"1", makeMap({{"972", 9}})}});
    Value once = ok(makeMap({{"rewardShow", groups({{3, 1}})}, {"autoStore", spent}}));
    // Ten groups, one for each draw, heroes mixed with items. This reply merges nothing into the
    // store, so the count of 972 stays as it was.
    Value ten = ok(makeMap({{"rewardShow", groups({{3, 1},
                                                   {101, 5},
                                                   {2, 1},
                                                   {10001, 500},
                                                   {5, 1},
                                                   {969, 1},
                                                   {4, 1},
                                                   {102, 5},
                                                   {1, 1},
                                                   {970, 1}})}}));
    actions.set("drawCardGod/draw", makeList({when(makeMap({{"drawTimes", 1}}), once),
                                              when(makeMap({{"drawTimes", 10}}), ten)}));
    // Names just the fields that change; the timer and dayHeros stay as the login set them.
    actions.set("drawCardGod/flush",
                okStore(module(30, makeMap({{"firstHeros", 4}, {"flushTimes", 2}}))));

    // Records the draw as made, so the free label is gone when the drive looks again.
    Value tokenStore = module(12, makeMap({{"143", makeMap({{"times", 1}})}}));
    Value single = ok(makeMap(
        {{"rewardShow", groups({{65, 1}})}, {"dragonSoulNum", 200}, {"autoStore", tokenStore}}));
    actions.set("eleganceRoom/draw",
                makeList({when(makeMap({{"times", 1}}), single),
                          when(makeMap({{"times", 10}}), refused("Not enough tokens"))}));
}

Value luckyDrawDrive() {
    // String copies for building node paths, since two C strings cannot be joined with +.
    const std::string featured(kFeatured);
    const std::string token(kToken);
    const std::string popup(kPopup);
    // The cost of "1" on the first button comes from the drawCardPrice reply for 81. The refresh
    // goes through a message box, so its new count is checked only after the confirm tap and 30
    // frames. The rate-up popup is opened by name, and its go button must both close it and bring
    // up the pub.
    return makeList({
        step("wait", "city.view"),
        step("wait", "city.view/btn_shenjiangzhaomu"),
        step("tap", "city.view/btn_shenjiangzhaomu"),
        step("wait", featured + "/btn_one"),
        makeMap({{"expect", featured + "/btn_one/lab_cost"}, {"text", "1"}}),
        step("tap", featured + "/btn_one"),
        step("wait", kAwards),
        makeMap({{"frames", 120}}),  // the dialog takes taps after 1.5 s
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        step("tap", featured + "/btn_refresh"),
        step("wait", std::string(kBox) + "/panel_box/btn_confirm"),
        step("tap", std::string(kBox) + "/panel_box/btn_confirm"),
        makeMap({{"frames", 30}}),
        makeMap({{"expect", featured + "/lab_refresh_time"}, {"text", "Refreshes left: 28"}}),
        step("tap", featured + "/btn_close"),
        makeMap({{"expect", kFeatured}, {"visible", false}}),
        step("wait", "city.view/btn_yajian"),
        step("tap", "city.view/btn_yajian"),
        step("wait", token + "/btn_one"),
        makeMap({{"expect", token + "/btn_one/lab_free"}, {"visible", true}}),
        step("tap", token + "/btn_one"),
        step("wait", std::string(kResult) + "/btn_sure"),
        makeMap({{"frames", 30}}),
        step("tap", std::string(kResult) + "/btn_sure"),
        makeMap({{"expect", kResult}, {"visible", false}}),
        step("wait", token + "/node_longhun/longhun_1"),
        makeMap({{"expect", token + "/btn_one/lab_free"}, {"visible", false}}),
        makeMap({{"frames", 120}}),
        step("tap", token + "/btn_end"),
        makeMap({{"expect", kToken}, {"visible", false}}),
        makeMap({{"open", kPopup}, {"args", makeList({168, false})}}),
        step("wait", popup + "/btn_go"),
        step("tap", popup + "/btn_go"),
        makeMap({{"expect", kPopup}, {"visible", false}}),
        step("wait", "city.pub.pub_new"),
    });
}

}  // namespace demo

/*
 * Sets up two timed events for the demo account, a limited summon (152) and a lucky wheel (79),
 * and drives a chest claim in the first and a spin in the second. The login part adds the
 * activities, the claimed chest and the items to spend; the replies supply the screens' data and
 * the results. Those results are written as totals and not as changes, so scores, item counts and
 * claimed chests have to agree between the login data, the event data and the replies. The drive
 * then checks the scores 350 and 400 on screen.
 */
#include "drawevent_replies.h"

#include <cstdint>
#include <string>

#include "activity_replies.h"
#include "demo_player.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
constexpr const char* kTimedDraw = "activity.activity152";
constexpr const char* kTurntable = "activity.activity79";
constexpr const char* kAwards = "common.awards_display";

// Returns the child table, first creating it when the key is missing or holds something other than
// a table. The result is the parent's own table, so what callers set on it lands in the login
// data.
Value tableAt(const Value& parent, const std::string& key) {
    Value child = parent.get(key);
    if (!child.isTable()) parent.set(key, child = makeTable());
    return child;
}

// For a chest, rank holds the points needed to open it. The second reward grows with the look:
// 5000 for look 1, 10000 for look 2 and 15000 for look 3.
Value chestRow(int64_t points, int64_t look, int64_t item, int64_t count) {
    return makeMap({{"rewardType", 1},
                    {"rank", points},
                    {"rewardBoxStyle", look},
                    {"itemId1", item},
                    {"itemNum1", count},
                    {"itemId2", 10001},
                    {"itemNum2", 5000 * look}});
}

// For a ranking reward, rank is text, either one place or a first and last place such as 4,10. The
// second item's count is a hundredth of the first by integer division, 1000 giving 10, so counts
// below 100 would give 0.
Value rankRow(const char* range, int64_t miniScore, int64_t count) {
    return makeMap({{"rewardType", 2},
                    {"rank", range},
                    {"miniScore", miniScore},
                    {"itemId1", 10002},
                    {"itemNum1", count},
                    {"itemId2", 972},
                    {"itemNum2", count / 100}});
}

// Appends to the list it is given, so chest rows and ranking rows end up in one list and are told
// apart by rewardType. The chest rows come first.
Value rankRows(Value rows) {
    rows.asTable().append(rankRow("1", 2000, 1000));
    rows.asTable().append(rankRow("2", 1500, 800));
    rows.asTable().append(rankRow("3", 1000, 600));
    rows.asTable().append(rankRow("4,10", 500, 400));
    rows.asTable().append(rankRow("11,20", 200, 200));
    return rows;
}

// Three ranked players, the demo player second.
Value ranking(int64_t myScore) {
    // The order of the list is written out, not sorted, so myScore has to lie between 180 and 2400
    // for the demo player to belong in the middle. The scores used here run from 300 to 1300.
    return makeMap(
        {{"list",
          makeList({makeMap({{"playerId", 1234567}, {"name", "Ann"}, {"score", 2400}}),
                    makeMap({{"playerId", kPlayerId}, {"name", "Demo Player"}, {"score", myScore}}),
                    makeMap({{"playerId", 2100042}, {"name", "Bo"}, {"score", 180}})})},
         {"my", makeMap({{"rank", 1}, {"score", myScore}})}});
}

Value rateRows() {
    return makeList({makeMap({{"typeId", 1},
                              {"groupId", 1},
                              {"itemId", "65|1|30"},
                              {"title", "draw_ratio_title_1"},
                              {"desc", "draw_ratio_desc_1"}}),
                     makeMap({{"typeId", 1},
                              {"groupId", 2},
                              {"itemId", "972|10002|10001"},
                              {"title", "draw_ratio_title_2"},
                              {"desc", "draw_ratio_desc_2"}})});
}

Value timedDrawData() {
    // With the score of 350 passed to ranking below, the chests at 100 and 300 points are reached
    // and the one at 600 is not. Chest 1 is already claimed at login, which leaves chest 2 for the
    // drive.
    const Value rows = rankRows(
        makeList({chestRow(100, 1, 969, 2), chestRow(300, 2, 970, 1), chestRow(600, 3, 972, 2)}));
    const Value kinds =
        makeMap({{"1", makeMap({{"score", 10}, {"cost", makeMap({{"972", 1}})}})},
                 {"10", makeMap({{"score", 100}, {"cost", makeMap({{"972", 10}})}})}});
    return makeMap({{"rankList", ranking(350)},
                    {"trunTableConfig", makeMap({{"tableId", 1},
                                                 {"detalTsvData", rateRows()},
                                                 {"rewardTsvData", rows},
                                                 {"itemTsvData", kinds}})}});
}

Value turntableData() {
    const Value rows = rankRows(
        makeList({chestRow(200, 1, 969, 2), chestRow(500, 2, 970, 1), chestRow(1000, 3, 973, 5)}));
    // The order matters: rewardShow in the spin replies names these entries by position, counting
    // from 1. Moving an entry means changing those replies as well.
    const Value wheel = makeList(
        {makeMap({{"itemId", 10001}, {"itemNum", 20000}}),
         makeMap({{"itemId", 10002}, {"itemNum", 100}}), makeMap({{"itemId", 969}, {"itemNum", 1}}),
         makeMap({{"itemId", 970}, {"itemNum", 1}}), makeMap({{"itemId", 5001}, {"itemNum", 1}}),
         makeMap({{"itemId", 10004}, {"itemNum", 50}}), makeMap({{"itemId", 972}, {"itemNum", 1}}),
         makeMap({{"itemId", 101}, {"itemNum", 5}})});
    return makeMap(
        {{"rankList", ranking(300)},
         {"trunTableConfig",
          makeMap({{"tableId", 1},
                   {"detalTsvData", rateRows()},
                   {"rewardTsvData", rows},
                   {"itemTsvData", wheel},
                   {"priceTsvData",
                    makeList({makeMap({{"drawCost1", "973,1"}, {"drawCost2", "973,10"}})})}})}});
}

Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

// The count is what remains after the spin, not what was spent.
Value itemsMerge(int64_t tickets) {
    return makeMap({{"1", makeMap({{"973", tickets}})}});
}

}  // namespace

void addDrawEventLogin(const Value& player) {
    const DemoActivity timedDraw{.id = 152,
                                 .title = "Limited Summon",
                                 .order = 4,
                                 .rows = {{"", "1", "", "23,1,5001,8011", "", "65"}},
                                 .hasBegin = true,
                                 .beginFromLogin = -kDay,
                                 .hasEnd = true,
                                 .endFromLogin = 3 * kDay + 5400};
    const DemoActivity turntable{.id = 79,
                                 .title = "Lucky Wheel",
                                 .order = 3,
                                 .rows = {{"", "1"}},
                                 .hasBegin = true,
                                 .beginFromLogin = -kDay,
                                 .hasEnd = true,
                                 .endFromLogin = 2 * kDay + 7200};
    const Value store = tableAt(player, "autoStore");
    // Unlike the city strip's activities, these two replace any entry the login already has under
    // the same id.
    const Value running = tableAt(tableAt(store, "4"), "8");
    for (const DemoActivity* a : {&timedDraw, &turntable})
        running.set(std::to_string(a->id), activityArray(*a, kLoginTime));
    // Chest 1 counts as claimed from the start, so the reply for chest 2 has to list both 1 and 2.
    tableAt(tableAt(store, "3"), "12").set("152", makeMap({{"rewardLine", makeList({1})}}));
    const Value items = tableAt(store, "1");
    // Enough of each item for a ten-fold draw, which costs 10. The spin replies depend on the 15
    // of item 973: they leave 14 after one spin and 5 after ten.
    items.set("972", 12);
    items.set("973", 15);
}

void addDrawEventReplies(const Value& actions) {
    actions.set("timeLimitDrawCard/get", ok(timedDrawData()));
    actions.set("trunTable/get", ok(turntableData()));

    // Position 2 on the wheel is 100 of item 10002, which is the reward given. The score rises
    // from the 300 in turntableData to 400.
    Value once = makeMap({{"rankList", ranking(400)},
                          {"rewardShow", makeList({2})},
                          {"reward", makeMap({{"10002", 100}})},
                          {"autoStore", itemsMerge(14)}});
    // Also counted from the login state and not from the single spin: 300 becomes 1300 and 15
    // tickets become 5. Entry 1 comes up twice, hence 2 x 20000 = 40000 of item 10001, and entry 3
    // twice, hence 2 of item 969.
    Value ten = makeMap({{"rankList", ranking(1300)},
                         {"rewardShow", makeList({1, 3, 4, 2, 8, 6, 5, 1, 3, 7})},
                         {"reward", makeMap({{"10001", 40000}, {"969", 2}, {"10002", 100}})},
                         {"autoStore", itemsMerge(5)}});
    Value onceReply = ok(once);
    onceReply.set("when", makeMap({{"trunType", 1}}));
    Value tenReply = ok(ten);
    tenReply.set("when", makeMap({{"trunType", 2}}));
    actions.set("trunTable/trun", makeList({onceReply, tenReply}));

    // Other reply builders add their claims to this same list, so it is created only when absent
    // and then extended. Setting a new list here would drop their entries.
    Value claims = actions.get("activity/getReward");
    if (!claims.isTable()) actions.set("activity/getReward", claims = makeList({}));
    const Value progress = makeMap({{"152", makeMap({{"rewardLine", makeList({1, 2})}})}});
    // The reward repeats chestRow(300, 2, 970, 1): one of item 970 and 5000 x 2 = 10000 of item
    // 10001.
    Value chest2 = ok(makeMap({{"autoStore", makeMap({{"3", makeMap({{"12", progress}})}})},
                               {"reward", makeMap({{"970", 1}, {"10001", 10000}})}}));
    chest2.set("when", makeMap({{"type", 152}, {"idx", 2}}));
    claims.asTable().append(chest2);
    // The condition names no idx, so a claim for any of the wheel's chests is refused.
    claims.asTable().append(makeMap({{"when", makeMap({{"type", 79}})},
                                     {"code", 5},
                                     {"message", "This chest cannot be opened yet"}}));
}

// The summon is reached through the list of sources for item 972, which is still open when the
// summon closes and needs its own tap outside. The wheel is opened directly, with its id and data
// as arguments, so its starting score of 300 comes from turntableData and not from a trunTable/get
// reply.
Value drawEventDrive() {
    constexpr const char* kSources = "common.obtain_way.obtain_way";
    const std::string row20 = std::string(kSources) + "/common.obtain_way.obtain_way_main/get_20";
    const std::string chest2 = std::string(kTimedDraw) + "/chest_2";
    // The single spin: the 400 expected afterwards is the score in the reply for trunType 1, where
    // the ten-fold reply would show 1300.
    const std::string spin = std::string(kTurntable) + "/panel_left/btn_pull1";
    return makeList({
        makeMap({{"wait", "city.view"}}),
        makeMap({{"open", kSources}, {"args", makeList({972})}}),
        makeMap({{"wait", row20}}),
        makeMap({{"tap", row20}}),
        makeMap({{"wait", chest2}}),
        makeMap({{"expect", std::string(kTimedDraw) + "/lab_now_score"}, {"text", "350"}}),
        makeMap({{"tap", chest2}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"tap", std::string(kTimedDraw) + "/btn_end"}}),
        makeMap({{"expect", kTimedDraw}, {"visible", false}}),
        makeMap({{"tapOutside", kSources}}),
        makeMap({{"expect", kSources}, {"visible", false}}),
        makeMap({{"open", kTurntable}, {"args", makeList({79, turntableData()})}}),
        makeMap({{"wait", spin}}),
        makeMap({{"tap", spin}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"expect", std::string(kTurntable) + "/lab_now_score"}, {"text", "400"}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"tap", std::string(kTurntable) + "/btn_end"}}),
        makeMap({{"expect", kTurntable}, {"visible", false}}),
    });
}

}  // namespace demo

/*
 * Turns a DemoActivity into the positional array of the login data and builds the progress records
 * and claim replies that go with it. The activity's definition and the player's progress lie in
 * separate branches of autoStore, joined only by the activity's id as a text key, so both must be
 * written under the same id.
 */
#include "activity_replies.h"

#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;

// A tier row: the recharged gold to reach in field 1, its reward in field 5.
std::vector<std::string> tierRow(const std::string& threshold, const std::string& reward) {
    // The three empty cells keep the reward in the fifth place.
    return {threshold, "", "", "", reward};
}

Value tableAt(const Value& parent, const std::string& key) {
    Value child = parent.get(key);
    if (!child.isTable()) parent.set(key, child = makeTable());
    return child;
}

}  // namespace

Value activityArray(const DemoActivity& a, int64_t loginTime) {
    Value rows = makeTable();
    for (const auto& row : a.rows) {
        // Empty cells are appended too, since a cell is known by its position.
        Value cells = makeTable();
        for (const std::string& cell : row)
            cells.asTable().append(Value(cell));
        rows.asTable().append(cells);
    }
    // The flag decides, not the offset, because an offset of 0 is a valid time: the login itself.
    const auto time = [&](bool has, int64_t fromLogin) {
        return has ? Value(std::to_string(loginTime + fromLogin)) : Value("");
    };
    // Numbers go out as texts, and the second slot is the id times 100, so activity 10 gives
    // "1000".
    return makeList({std::to_string(a.id), std::to_string(a.id * 100), std::to_string(a.order),
                     a.title, "1", "0", time(a.hasBegin, a.beginFromLogin),
                     time(a.hasEnd, a.endFromLogin), "0", makeTable(), rows});
}

void addActivityLogin(const Value& loginData, int64_t loginTime) {
    const DemoActivity recharge{
        .id = 10,
        .title = "Recharge Rewards",
        .order = 10,
        .rows = {tierRow("100", "10002,100|10001,5000"), tierRow("300", "10002,300|969,2"),
                 tierRow("600", "10002,600|969,5")},
        .hasBegin = true,
        .beginFromLogin = -kDay,
        .hasEnd = true,
        .endFromLogin = 6 * kDay};
    const Value store = tableAt(loginData, "autoStore");
    tableAt(tableAt(store, "4"), "8").set("10", activityArray(recharge, loginTime));
    // 300 just reaches the second tier, and rewardLine lists only the first as claimed.
    tableAt(tableAt(store, "3"), "12")
        .set("10", makeMap({{"totalRecharge", "300"}, {"rewardLine", makeList({"1"})}}));
}

Value progressMerge(int64_t id, const Value& progress) {
    return makeMap({{"3", makeMap({{"12", makeMap({{std::to_string(id), progress}})}})}});
}

Value claimReply(int64_t type, int64_t idx, const Value& progress, const Value& reward) {
    Value data = makeMap({{"autoStore", progressMerge(type, progress)}});
    // A nil reward, the default, leaves the key out altogether.
    if (!reward.isNil()) data.set("reward", reward);
    return when(makeMap({{"type", type}, {"idx", idx}}), ok(data));
}

// The closing check keeps later steps from starting while the display is still open.
Value awardsClosedSteps() {
    constexpr const char* kAwards = "common.awards_display";
    return makeList({makeMap({{"wait", kAwards}}),
                     makeMap({{"frames", 90}}),  // the display takes taps after a second
                     makeMap({{"tapOutside", kAwards}}),
                     makeMap({{"expect", kAwards}, {"visible", false}})});
}

}  // namespace demo

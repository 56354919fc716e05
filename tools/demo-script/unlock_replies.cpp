/*
 * Derives a variant of the demo script in which two feature-unlock animations are still due, and
 * the drive that watches them. unlockScript shortens the login's shown list and puts two
 * conditional replies before the existing answer to the report, their lists growing back to the
 * full one. Login data, replies and the veteran's record all start from shownUnlocks, so an id
 * added there reaches them together.
 */
#include "unlock_replies.h"

#include <algorithm>

#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kReport = "clientGuideSign/insertSign";
constexpr int64_t kReportType = 2;
const std::vector<int64_t> kUnshown = {23, 131};
// Seconds before 131's report is answered: 131 plays under the start-up popups, 23 after the
// answer, once the login drive is done.
constexpr double kFirstReportDelay = 6;

Value listOf(const std::vector<int64_t>& ids) {
    Value list = makeTable();
    for (int64_t id : ids)
        list.asTable().append(Value(id));
    return list;
}

// Takes ids by value, so the caller's list is untouched; the rest keep their order: {21, 23, 41}
// without {23} gives {21, 41}.
std::vector<int64_t> without(std::vector<int64_t> ids, const std::vector<int64_t>& drop) {
    std::erase_if(ids, [&](int64_t id) { return std::ranges::find(drop, id) != drop.end(); });
    return ids;
}

Value shownMerge(const std::vector<int64_t>& ids) {
    return okStore(makeMap({{"3", makeMap({{"61", makeMap({{"2", listOf(ids)}})}})}}));
}

}  // namespace

std::vector<int64_t> shownUnlocks() {
    return {21, 23, 41, 81, 91, 101, 121, 131, 141, 181, 401};
}

std::vector<int64_t> veteranShownUnlocks() {
    return {111, 301, 311};
}

// Edits the caller's player in place despite the const reference, because a Value is a handle to
// its table.
void addUnlockVeteran(const Value& player) {
    std::vector<int64_t> all = shownUnlocks();
    for (int64_t id : veteranShownUnlocks())
        all.push_back(id);
    tableOf(tableOf(tableOf(player, "autoStore"), "3"), "61").set("2", listOf(all));
}

Value unlockScript(const Value& script) {
    // The copy must be deep: nested tables are shared handles, and the edits below would otherwise
    // reach the caller's script.
    Value copy = script.deepCopy();
    const Value actions = copy.get("ws").get("actions");
    const Value login = actions.get("player/getLoginData").get("data");
    tableOf(tableOf(tableOf(login, "autoStore"), "3"), "61")
        .set("2", listOf(without(shownUnlocks(), kUnshown)));
    // This reply carries the whole list with 131 back and 23 still left out; the second one adds
    // 23.
    Value first = when(makeMap({{"type", kReportType}, {"signIds", makeList({131})}}),
                       shownMerge(without(shownUnlocks(), {23})));
    first.set("delay", kFirstReportDelay);
    const Value second = when(makeMap({{"type", kReportType}, {"signIds", makeList({23})}}),
                              shownMerge(shownUnlocks()));
    // Any other report: the guide's record as the demo answers it.
    actions.set(kReport, makeList({first, second, actions.get(kReport)}));
    return copy;
}

Value unlockDrive() {
    constexpr const char* kLayer = "city.view/layer_function_on_anim";
    const std::string title = std::string(kLayer) + "/node_function_on_23/sp_title";
    return makeList({
        makeMap({{"wait", title}, {"timeout", 30}}),
        makeMap({{"expect", kLayer}, {"visible", false}, {"timeout", 10}}),
    });
}

}  // namespace demo

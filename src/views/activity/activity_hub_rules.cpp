/*
 * Answers the hub's questions from configuration and activity records, keeping no state but a
 * constant table of looks. hubLook() copies an entry of that table and lets a festival's display
 * entry override parts of the copy. tabActivityIds() filters and sorts the running activities, and
 * the ids it returns are what contentType() and tabTitle() take. Unusable data falls back to a
 * default or an empty result.
 */
#include "views/activity/activity_hub_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/content_files.h"
#include "engine/ui/layout_reader.h"
#include "uieasy/activity_easy.h"
#include "utils/foo/str.h"

namespace activity_hub {

namespace {

constexpr std::string_view kTag = "[activity]";
constexpr int64_t kFirstRecharge = 14;
constexpr int64_t kFestivalColour0 = 2;
constexpr int64_t kFestivalColour1 = 13;

const std::map<int64_t, HubLook>& looks() {
    static const std::map<int64_t, HubLook> table = {
        {1, {"ui_activity_hd", 6, 9}},
        {2, {"ui_activity_fl", 8, 13}},
        {kRankingShowType, {"ui_activity_cb", 1, 25}},
        {200, {"ui_activity_jr", kFestivalColour0, kFestivalColour1}},
        {400, {"ui_activity_jr", kFestivalColour0, kFestivalColour1}},
    };
    return table;
}

bool isFestival(int64_t showType) {
    return showType == 200 || showType == 400;
}

// Overrides the layout and the colours independently: a bad layout name does not stop the colours
// from being applied, and a missing entry leaves the look untouched.
void applyFestivalEntry(int64_t showType, HubLook& look) {
    const Value entry = uieasy::activityDisplayEntry(Value(showType));
    if (!entry.isTable()) return;
    if (const Value layout = entry.get(2); layout.isString() && !layout.asString().empty()) {
        const std::string name(layout.asString());
        // The file is checked here so that the hub is never given a festival layout that can't be
        // loaded.
        if (engine::content::exists(engine::layoutPath(name)))
            look.layout = name;
        else
            logf(LogLevel::Warn, kTag, "festival {} names the hub layout {}, which does not exist",
                 showType, name);
    }
    const Value colours = entry.get(4);
    if (colours.isNil()) return;
    const std::vector<std::string> parts = string::split(textOrNumberText(colours), "|");
    // Each part falls back on its own: "7" gives 7 and 13, "x|9" gives 2 and 9, and a fraction
    // such as "2.5" counts as no number.
    auto colour = [&](size_t i, int64_t def) {
        if (i >= parts.size()) return def;
        const std::optional<double> n = numberOrNumericText(Value(parts[i]));
        return n && *n == std::floor(*n) ? static_cast<int64_t>(*n) : def;
    };
    look.BtnColor0 = colour(0, kFestivalColour0);
    look.BtnColor1 = colour(1, kFestivalColour1);
}

// True for nil and for a table without entries; a value of another kind counts as not empty.
bool rewardLineEmpty(int64_t activityId) {
    const Value line = uieasy::activityProgress(Value(activityId)).get("rewardLine");
    const ::Table* t = line.tablePtr();
    return line.isNil() || (t && t->size() == 0);
}

}  // namespace

std::optional<HubLook> hubLook(int64_t showType) {
    const auto it = looks().find(showType);
    if (it == looks().end()) return std::nullopt;
    // A copy, because the static table must keep its defaults for later calls.
    HubLook look = it->second;
    if (isFestival(showType)) applyFestivalEntry(showType, look);
    return look;
}

std::vector<int64_t> tabActivityIds(int64_t showType) {
    std::vector<std::pair<double, int64_t>> tabs;
    uieasy::runningActivityIds().asTable().forEachIndex([&](int64_t, const Value& id) {
        if (!id.isIntegral() || !uieasy::activityHasShowType(id, Value(showType))) return;
        const int64_t activityId = id.asInt();
        if (activityId == kFirstRecharge && !rewardLineEmpty(activityId)) return;
        tabs.emplace_back(uieasy::activityOrder(id), activityId);
    });
    // Pairs compare by order first and id second, so (3, 10), (1, 40), (3, 12) come out as ids 12,
    // 10, 40.
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a > b; });
    std::vector<int64_t> ids;
    for (const auto& tab : tabs)
        ids.push_back(tab.second);
    return ids;
}

std::optional<int64_t> contentType(int64_t activityId) {
    const Value type = tsv::dataRow("activity_show", Value(activityId)).get("contentType");
    const std::optional<double> n = numberOf(type);
    // A fractional page number is refused rather than cut down to a neighbouring page.
    if (!n || *n != std::floor(*n)) return std::nullopt;
    return static_cast<int64_t>(*n);
}

std::string tabTitle(int64_t activityId) {
    const Value title = uieasy::activityRecord(Value(activityId)).get("title");
    return title.isString() ? std::string(title.asString()) : std::string();
}

}  // namespace activity_hub

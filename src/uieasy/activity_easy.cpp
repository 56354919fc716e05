#include "uieasy/activity_easy.h"

#include "base/number.h"
#include "config/tsv.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/zone_easy.h"
#include "utils/foo/time.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "activity_easy";
constexpr int64_t kSevenDayEvent = 161;
constexpr double kWeekSeconds = 7 * 24 * 3600;
constexpr int64_t kRunningActivities = 8;
constexpr int64_t kServerEvents = 11;
constexpr int64_t kWeatherEvent = 2;
constexpr int64_t kPeakSeason = 4;
constexpr int64_t kGuildBossEvent = 11;
constexpr size_t kDropField = 5;

bool isEmptyRecord(const Value& record) {
    const ::Table* t = record.tablePtr();
    return !t || t->size() == 0;
}

Value serverEvent(int64_t entry) {
    const ScreenHost& h = screenHost();
    return h.serverExInfo ? h.serverExInfo(kServerEvents).get(entry) : Value();
}

bool ended(const Value& event) {
    const Value end = event.get("endTimer");
    return end.isNumber() && end.asNumber() > 0 && end.asNumber() <= timetool::getTime();
}

bool statusIsNot(const Value& event, int64_t over) {
    const Value status = event.get("status");
    return status.isNumber() && status.asNumber() != static_cast<double>(over);
}

}  // namespace

Value checkActivityHasCanReceive(const Value&) {
    return Value();
}

bool activityHasShowType(const Value& activityId, const Value& showType) {
    const std::optional<double> wanted = numberOf(numericKey(showType));
    if (!wanted) return false;
    const Value types = tsv::commonRow("activity_show", numericKey(activityId)).get("showType");
    if (numberOf(types) == wanted) return true;
    if (const ::Table* list = types.tablePtr())
        for (size_t i = 1; i <= list->length(); ++i)
            if (numberOf(list->get(static_cast<int64_t>(i))) == wanted) return true;
    return false;
}

Value runningActivityIds() {
    const ScreenHost& h = screenHost();
    const ::Table* running =
        h.serverExInfo ? h.serverExInfo(kRunningActivities).tablePtr() : nullptr;
    Value ids = makeTable();
    if (running)
        for (const Value& id : running->keys())
            ids.asTable().append(numericKey(id));
    return ids;
}

bool checkCityHasActivityShowType(const Value& showType) {
    bool found = false;
    runningActivityIds().asTable().forEachIndex(
        [&](int64_t, const Value& id) { found = found || activityHasShowType(id, showType); });
    return found;
}

bool checkCityFYYWIconShow() {
    const Value event = serverEvent(kWeatherEvent);
    return event.isTable() && !ended(event) && event.getInt("isStop", 0) != 1 &&
           statusIsNot(event, 2);
}

bool checkCityDFYWIconShow() {
    const Value season = serverEvent(kPeakSeason);
    return season.isTable() && statusIsNot(season, 4);
}

bool checkCityJTFBIsOpen() {
    const Value event = serverEvent(kGuildBossEvent);
    return event.isTable() && !ended(event) && statusIsNot(event, 2);
}

Value checkCityHasDLActivityShow(const Value& activityId) {
    const Value id = numericKey(activityId);
    const ScreenHost& h = screenHost();
    if (!id.isIntegral() || !h.activity) return Value();
    const Value record = h.activity(id.asInt());
    if (isEmptyRecord(record)) return Value();
    if (id.asInt() == kSevenDayEvent) {
        const Value begin = record.get("beginTime");
        if (!begin.isNumber() || timetool::getTime() >= begin.asNumber() + kWeekSeconds)
            return Value();
    }
    return Value(true);
}

Value getPVEDropItemsFromActivity(const Value& dungeonType) {
    Value items = makeTable();
    const ScreenHost& h = screenHost();
    const Value type = numericKey(dungeonType);
    if (!h.activity || !type.isIntegral()) return items;
    for (int64_t id : kPVEDropActivityIds) {
        const Value row = h.activity(id).get("itemDatas").get(type);
        if (!row.isTable()) continue;
        for (const Value& pair : entryList(row.get(static_cast<int64_t>(kDropField))))
            if (pair.tablePtr()->length() >= 2) items.set(pair.get(1), Value(true));
    }
    return items;
}

bool isActivityOpen(const Value&) {
    return false;
}

void addActivityEasy(Table& table) {
    table.setFunction(kModule, "isActivityOpen",
                      [](Args args) { return Value(isActivityOpen(margs::at(args, 0))); });
    // (activity id)
    table.setFunction(kModule, "checkCityHasDLActivityShow",
                      [](Args args) { return checkCityHasDLActivityShow(margs::at(args, 0)); });
    table.setFunction(kModule, "checkActivityHasCanReceive",
                      [](Args args) { return checkActivityHasCanReceive(margs::at(args, 0)); });
    // (show type)
    table.setFunction(kModule, "checkCityHasActivityShowType", [](Args args) {
        return Value(checkCityHasActivityShowType(margs::at(args, 0)));
    });
    table.setFunction(kModule, "checkCityFYYWIconShow",
                      [](Args) { return Value(checkCityFYYWIconShow()); });
    table.setFunction(kModule, "checkCityDFYWIconShow",
                      [](Args) { return Value(checkCityDFYWIconShow()); });
    table.setFunction(kModule, "checkCityJTFBIsOpen",
                      [](Args) { return Value(checkCityJTFBIsOpen()); });
    // (dungeon type)
    table.setFunction(kModule, "getPVEDropItemsFromActivity",
                      [](Args args) { return getPVEDropItemsFromActivity(margs::at(args, 0)); });
}

}  // namespace uieasy

#include "uieasy/activity_easy.h"

#include "base/number.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/foo/time.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "activity_easy";
constexpr int64_t kSevenDayEvent = 161;
constexpr double kWeekSeconds = 7 * 24 * 3600;

bool isEmptyRecord(const Value& record) {
    const ::Table* t = record.tablePtr();
    return !t || t->size() == 0;
}

// An entry of the server event record (11), nil without one.
Value serverEvent(int64_t entry) {
    const ScreenHost& h = screenHost();
    if (!h.serverExInfo) return Value();
    const Value events = h.serverExInfo(11);
    return events.isTable() ? events.get(entry) : Value();
}

// Running: a record whose end time, when above 0, is still ahead and whose status is a number
// other than the closed one.
bool eventRuns(const Value& event, double closedStatus) {
    if (!event.isTable()) return false;
    const Value end = event.get("endTimer");
    if (end.isNumber() && end.asNumber() > 0 && timetool::getTime() >= end.asNumber()) return false;
    const Value status = event.get("status");
    return status.isNumber() && status.asNumber() != closedStatus;
}

}  // namespace

bool checkCityDFYWIconShow() {
    const Value season = serverEvent(4);
    if (!season.isTable()) return false;
    const Value status = season.get("status");
    return !(status.isNumber() && status.asNumber() == 4);
}

bool checkCityFYYWIconShow() {
    const Value event = serverEvent(2);
    if (event.isTable() && event.get("isStop").isNumber() && event.get("isStop").asNumber() == 1)
        return false;
    return eventRuns(event, 2);
}

bool checkCityJTFBIsOpen() {
    return eventRuns(serverEvent(11), 2);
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

Value getPVEDropItemsFromActivity(const Value&) {
    return makeTable();
}

void addActivityEasy(Table& table) {
    // (activity id)
    table.setFunction(kModule, "checkCityHasDLActivityShow",
                      [](Args args) { return checkCityHasDLActivityShow(margs::at(args, 0)); });
    table.setFunction(kModule, "checkCityDFYWIconShow",
                      [](Args) { return Value(checkCityDFYWIconShow()); });
    table.setFunction(kModule, "checkCityFYYWIconShow",
                      [](Args) { return Value(checkCityFYYWIconShow()); });
    table.setFunction(kModule, "checkCityJTFBIsOpen",
                      [](Args) { return Value(checkCityJTFBIsOpen()); });
}

}  // namespace uieasy

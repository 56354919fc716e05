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

}  // namespace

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
}

}  // namespace uieasy

/*
 * Answers questions about activities from the records that the screen host supplies, fetching them
 * anew on each call. Ids are normalised through idKey or numericKey, so a text id and a number id
 * reach the same entry. The record readers turn a missing record into nil or an empty table, which
 * lets the rules built on them chain lookups without checking each step. Claims and purchases
 * leave through the host's doServerLogic and recharge hooks, and their results come back through a
 * completion. addActivityEasy exposes a part of these functions to callers of the module table.
 */
#include "uieasy/activity_easy.h"

#include <ctime>
#include <string>
#include <utility>

#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/box_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/zone_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

using activity_rows::field;
using activity_rows::fieldOr;

constexpr std::string_view kModule = "activity_easy";
constexpr std::string_view kTag = "[uieasy]";
constexpr std::string_view kClaimRequest = "activity/getReward";
constexpr int64_t kSevenDayEvent = 161;
constexpr int64_t kSevenDayEventDays = 7;
constexpr int64_t kRunningActivities = 8;
constexpr int64_t kProgressRecord = 12;
constexpr int64_t kServerEvents = 11;
constexpr int64_t kWorldBossEvent = 1;
constexpr int64_t kWeatherEvent = 2;
constexpr int64_t kPeakSeason = 4;
constexpr int64_t kGuildBossEvent = 11;
constexpr int64_t kRechargeMulActivity = 43;
constexpr int64_t kFestival = 200;
constexpr int64_t kSecondFestival = 400;
// 301 promotes a draw like the others but has no popup of its own.
constexpr int64_t kSharedPopupActivity = 301;
constexpr int64_t kRecruitmentFeature = 181;
// A begin time up to this value counts days after the server's opening date.
constexpr double kLastDayCount = 9999;
constexpr size_t kDropField = 5;
// Positions in an activity's raw array; the formatted record is read by field name instead.
constexpr int64_t kOrderSlot = 3;
constexpr int64_t kBeginSlot = 7;
constexpr int64_t kDisplaySlot = 10;
constexpr int64_t kPopupPictureEntry = 3;

// Anything that is not a table counts as empty too, so nil and a table without entries are treated
// alike.
bool isEmptyRecord(const Value& record) {
    const ::Table* t = record.tablePtr();
    return !t || t->size() == 0;
}

// Lets callers index the result without first testing its kind.
Value orEmpty(Value v) {
    return v.isTable() ? v : makeTable();
}

// The hook may be unset; the nil returned then reads as no activity running.
Value runningList() {
    const ScreenHost& h = screenHost();
    return h.serverExInfo ? h.serverExInfo(kRunningActivities) : Value();
}

// The id as a table key: integral numbers and texts that read as them; nothing otherwise.
std::optional<Value> idKey(const Value& activityId) {
    const Value id = numericKey(activityId);
    if (!id.isIntegral()) return std::nullopt;
    return Value(id.asInt());
}

Value serverEvent(int64_t entry) {
    const ScreenHost& h = screenHost();
    return h.serverExInfo ? h.serverExInfo(kServerEvents).get(entry) : Value();
}

// An endTimer that is absent, not a number, zero or negative means no known end, so the event has
// not ended. An end equal to the present time already counts as ended.
bool ended(const Value& event) {
    const Value end = event.get("endTimer");
    return end.isNumber() && end.asNumber() > 0 && end.asNumber() <= timetool::getTime();
}

// A missing or non-numeric status gives false, just as the status `over` does, so an event without
// a status is treated as not running.
bool statusIsNot(const Value& event, int64_t over) {
    const Value status = event.get("status");
    return status.isNumber() && status.asNumber() != static_cast<double>(over);
}

// Midnight of "Y-M-D" in the device's zone.
std::optional<double> deviceMidnight(const Value& date) {
    const auto ymd = activity_rows::datePieces(date);
    if (!ymd) return std::nullopt;
    std::tm local{};
    // struct tm counts years from 1900 and months from 0: "2024-3-5" becomes 124, 2 and 5.
    local.tm_year = static_cast<int>((*ymd)[0] - 1900);
    local.tm_mon = static_cast<int>((*ymd)[1] - 1);
    local.tm_mday = static_cast<int>((*ymd)[2]);
    // A negative value marks daylight saving as unknown, since the date text does not say whether
    // it applies.
    local.tm_isdst = -1;
    return static_cast<double>(clocks::fromDeviceLocal(local));
}

// The lookup gives nil when the reply has no data or no reward, and then no award display opens.
void showReward(const Value& reply) {
    const Value reward = reply.get("data").get("reward");
    if (!reward.isNil()) showAwards(reward);
}

}  // namespace

// Collects the keys of the running list into a new list, so a caller can change the result without
// touching the host's record.
Value runningActivityIds() {
    Value ids = makeTable();
    if (const ::Table* running = runningList().tablePtr())
        for (const Value& key : running->keys())
            if (const std::optional<Value> id = idKey(key)) ids.asTable().append(*id);
    return ids;
}

Value rawActivity(const Value& activityId) {
    const std::optional<Value> id = idKey(activityId);
    return id ? runningList().get(*id) : Value();
}

double activityOrder(const Value& activityId) {
    return fieldOr(rawActivity(activityId), kOrderSlot, 0);
}

std::optional<double> activityRawBegin(const Value& activityId) {
    return field(rawActivity(activityId), kBeginSlot);
}

Value activityDisplayEntry(const Value& activityId) {
    const Value entry = rawActivity(activityId).get(kDisplaySlot).get(1);
    return entry.isTable() ? entry : Value();
}

Value activityRecord(const Value& activityId) {
    const ScreenHost& h = screenHost();
    const std::optional<Value> id = idKey(activityId);
    // The host is asked only when the id is usable and the hook is set; in the other cases the
    // result is the same empty table as for an activity that does not run.
    return orEmpty(id && h.activity ? h.activity(id->asInt()) : Value());
}

Value activityRows(const Value& activityId) {
    return orEmpty(activityRecord(activityId).get("itemDatas"));
}

Value activityProgress(const Value& activityId) {
    const std::optional<Value> id = idKey(activityId);
    return orEmpty(id ? hostModule(kProgressRecord).get(*id) : Value());
}

const ActivityConfig& getActivityConfig() {
    // Built on the first call and never changed afterwards, so the returned reference stays valid
    // while the process runs.
    static const ActivityConfig config{
        {10, 13, 67, 129, 146, 147, 151, 163, 164, 306}, {135, 211, 411}, {92, 208, 408}};
    return config;
}

bool isActivityOpen(const Value& activityId) {
    const Value record = activityRecord(activityId);
    if (isEmptyRecord(record)) return false;
    const std::optional<double> end = numberOf(record.get("endTime"));
    // Decided before the begin time is looked at, so an activity without an end is open even if
    // its begin lies ahead or the opening date is malformed.
    if (!end) return true;
    const double now = timetool::getTime();
    const std::optional<double> begin = numberOf(record.get("beginTime"));
    // A begin of 9999 still counts days, while 10000 is already a timestamp. An absent begin skips
    // this branch and reads as 0 in the final comparison.
    if (begin && *begin <= kLastDayCount) {
        const ScreenHost& h = screenHost();
        const Value opened = h.account ? h.account("openServerDate") : Value();
        const std::optional<double> midnight = deviceMidnight(opened);
        if (!midnight) {
            logf(LogLevel::Warn, kTag, "openServerDate {} is not Y-M-D: activity {} closed",
                 opened.describe(), activityId.describe());
            return false;
        }
        const double day = static_cast<double>(timetool::OneDaySec);
        return *midnight + *begin * day < now && now < *midnight + (*end - *begin) * day;
    }
    return begin.value_or(0) < now && now < *end;
}

double getRechargeMul(const Value& productId) {
    const Value record = activityRecord(Value(kRechargeMulActivity));
    if (isEmptyRecord(record)) return 0;
    const std::optional<double> product = numberOf(numericKey(productId));
    const Value used = activityProgress(Value(kRechargeMulActivity)).get("recordRecharge");
    // A product id that does not read as a number cannot be found in the set, so its bonus counts
    // as unused and the multiplier is returned.
    if (product && activity_rows::numberSet(used).contains(*product)) return 0;
    return fieldOr(activityRows(Value(kRechargeMulActivity)).get(1), 1, 0);
}

void getActivityReward(const Value& activityId, const Value& idx, ClaimDone done,
                       const Value& times) {
    const ScreenHost& h = screenHost();
    // On this path the completion is dropped without being called, so a caller must not wait for
    // it to restore its state.
    if (!h.doServerLogic) {
        logf(LogLevel::Warn, kTag, "no server link: activity {} not claimed",
             activityId.describe());
        return;
    }
    std::vector<Value> args{activityId, idx};
    if (!times.isNil()) args.push_back(times);
    // The lambda takes over the completion because the reply can arrive after this function has
    // returned. Whatever the completion itself refers to must still be alive then.
    h.doServerLogic(kClaimRequest, std::move(args), [done = std::move(done)](const Value& reply) {
        // The completion is optional and may be empty; calling an empty std::function would throw.
        // The award display follows either way.
        if (done) done(reply);
        showReward(reply);
    });
}

void activityRecharge(const Value& activityId, const Value& rechargeId, const Value& idx,
                      ClaimDone completion, std::string_view confirmKey) {
    // The normalised id is used from here on, so the claim and the order both carry a number even
    // when the caller passed a text.
    const Value id = numericKey(activityId);
    if (!id.isNumber()) {
        logf(LogLevel::Warn, kTag, "activity id {} is no number: nothing claimed or bought",
             activityId.describe());
        return;
    }
    // Tested before the purchase hook is looked up, so a free row can be claimed even on a host
    // without a purchase flow.
    if (rechargeId.isNil() || numberOrNumericText(rechargeId) == 0.0) {
        getActivityReward(id, idx, std::move(completion));
        return;
    }
    const ScreenHost& h = screenHost();
    if (!h.recharge) {
        logf(LogLevel::Warn, kTag, "no purchase flow: activity {} row {} not bought", id.describe(),
             idx.describe());
        return;
    }
    // The confirm key is resolved to its text here, so the purchase flow receives the text and not
    // the key.
    h.recharge(Value(kActivityProductType), rechargeId,
               makeMap({{"activityType", id}, {"innerId", idx}}),
               langtool::getStr(Value(confirmKey)), std::move(completion));
}

int64_t drawCardUpPageShowId(const Value& activityId) {
    // Field 1 of row 1 holds either a list of draw ids or a single id; both forms lead to one
    // first id.
    const Value drawIds = activityRows(activityId).get(1).get(1);
    const Value first = drawIds.isTable() ? drawIds.get(1) : drawIds;
    if (first.isNil()) return -1;
    const Value page = tsv::commonRow("draw_card", numericKey(first)).get("pageShowId");
    // The -1 also ends up in the names built from the page: the popup path becomes
    // "popup_yq/chouka_popup_-1.astc".
    return page.isIntegral() ? page.asInt() : -1;
}

std::string drawCardUpPopupBgPath(const Value& activityId) {
    // Normalised before the comparison, so the text "200" is recognised as a festival id as well.
    const Value id = numericKey(activityId);
    if (id == Value(kFestival) || id == Value(kSecondFestival)) {
        const Value picture = activityDisplayEntry(id).get(kPopupPictureEntry);
        return "popup_yq/" + (picture.isNil() ? std::string("???") : textOrNumberText(picture)) +
               ".astc";
    }
    return "popup_yq/chouka_popup_" + std::to_string(drawCardUpPageShowId(id)) + ".astc";
}

void setDrawCardUpPopupBg(engine::Node* image, const Value& activityId) {
    if (image) spritetool::loadTextureEx(image, drawCardUpPopupBgPath(activityId));
}

void setDrawCardUpActivityIcon(engine::Node* button, const Value& activityId) {
    // The cast gives null both for a null node and for a node of another kind, so one test covers
    // the two cases.
    auto* b = dynamic_cast<engine::Button*>(button);
    if (!b) return;
    const std::string page = std::to_string(drawCardUpPageShowId(activityId));
    const std::string normal = "main_huodong/chouka_" + page + "_n.astc";
    const std::string pressed = "main_huodong/chouka_" + page + "_s.astc";
    b->loadTextures(normal, pressed, pressed, engine::PictureSource::Frame);
}

// First chooses the view and its arguments, then opens it in one place at the end, so both kinds
// of activity pass the same check that the view can be built.
void drawCardUpActivityClick(const Value& activityId) {
    const Value id = numericKey(activityId);
    const Value row = activityRows(id).get(1);
    if (!row.isTable()) return;
    const ScreenHost& h = screenHost();
    const std::string control = "btn_activity_" + textOrNumberText(id);
    std::string view;
    std::vector<Value> args;
    if (numberOrNumericText(row.get(3)) == 1.0) {
        // The id becomes part of the view name: an id of 57 would give
        // "activity.activity57_popup".
        view = id == Value(kSharedPopupActivity)
                   ? std::string("activity.activity_popup")
                   : "activity.activity" + textOrNumberText(id) + "_popup";
        args = {id, Value(false)};
    } else {
        // Only the recruitment screen depends on the feature; an activity with its own popup opens
        // without this test.
        if (!functionOn(Value(kRecruitmentFeature), ShowTip::Yes).open) return;
        view = "city.pub.pub_new";
        args = {Value(drawCardUpPageShowId(id))};
    }
    if (!hostViewBuilt(view, control)) return;
    if (h.stackUI) h.stackUI(view, std::move(args));
}

bool activityHasShowType(const Value& activityId, const Value& showType) {
    const std::optional<double> wanted = numberOf(numericKey(showType));
    // Needed for correctness: an unusable show type is an empty optional, which would compare
    // equal to the empty optional of a row without a showType and report a match.
    if (!wanted) return false;
    const Value types = tsv::dataRow("activity_show", numericKey(activityId)).get("showType");
    if (numberOf(types) == wanted) return true;
    // Reached when the cell is not itself the wanted number; list positions start at 1.
    if (const ::Table* list = types.tablePtr())
        for (size_t i = 1; i <= list->length(); ++i)
            if (numberOf(list->get(static_cast<int64_t>(i))) == wanted) return true;
    return false;
}

bool checkCityHasActivityShowType(const Value& showType) {
    bool found = false;
    // The walk visits each id, but once one matches the || skips the table lookup for the rest.
    runningActivityIds().asTable().forEachIndex(
        [&](int64_t, const Value& id) { found = found || activityHasShowType(id, showType); });
    return found;
}

// Any value other than nil counts, even an empty table; neither an end time nor a status is
// consulted.
bool checkCityWorldBossIconShow() {
    return !serverEvent(kWorldBossEvent).isNil();
}

bool checkCityFYYWIconShow() {
    const Value event = serverEvent(kWeatherEvent);
    // The defaults differ: a missing isStop reads as 0 and leaves the event running, while a
    // missing status hides it.
    return event.isTable() && !ended(event) && event.getInt("isStop", 0) != 1 &&
           statusIsNot(event, 2);
}

bool checkCityDFYWIconShow() {
    const Value season = serverEvent(kPeakSeason);
    // Unlike the weather and guild boss checks, this one ignores endTimer and relies on the status
    // alone.
    return season.isTable() && statusIsNot(season, 4);
}

bool checkCityJTFBIsOpen() {
    const Value event = serverEvent(kGuildBossEvent);
    return event.isTable() && !ended(event) && statusIsNot(event, 2);
}

// The answer is true or nil, never false, so a caller should test for presence and not compare
// with false.
Value checkCityHasDLActivityShow(const Value& activityId) {
    const std::optional<Value> id = idKey(activityId);
    if (!id || isEmptyRecord(rawActivity(*id))) return Value();
    if (id->asInt() == kSevenDayEvent) {
        const std::optional<double> begin = activityRawBegin(*id);
        // Day 7 still shows the event and day 8 hides it.
        if (!begin || timetool::getTodayWhatDayByTimestamp(*begin) > kSevenDayEventDays)
            return Value();
    }
    return Value(true);
}

Value getPVEDropItemsFromActivity(const Value& dungeonType) {
    Value items = makeTable();
    const Value type = numericKey(dungeonType);
    // The type serves as a row position, so a value that is not a whole number yields an empty
    // result.
    if (!type.isIntegral()) return items;
    for (int64_t id : getActivityConfig().PVEDropActivityId) {
        // An event that does not run has an empty row table, so the lookup gives nil and the loop
        // moves on to the next event.
        const Value row = activityRows(Value(id)).get(type);
        if (!row.isTable()) continue;
        // Item ids become keys, so an item dropped by several events appears once. The count is
        // not kept: the pairs {5001, 2} and {5002, 1} give the keys 5001 and 5002, each true. A
        // pair with fewer than two elements is skipped.
        for (const Value& pair : entryList(row.get(static_cast<int64_t>(kDropField))))
            if (pair.tablePtr()->length() >= 2) items.set(pair.get(1), Value(true));
    }
    return items;
}

namespace {

// Makes new tables on each call, so changes by a caller do not reach the shared configuration. The
// two page sets become lookups, such as GoToTask[135] = true, while the drop events stay a list in
// their configured order, starting with 92.
Value configValue() {
    const ActivityConfig& c = getActivityConfig();
    auto set = [](const std::set<int64_t>& ids) {
        Value out = makeTable();
        for (int64_t id : ids)
            out.set(Value(id), Value(true));
        return out;
    };
    Value drops = makeTable();
    for (int64_t id : c.PVEDropActivityId)
        drops.asTable().append(Value(id));
    return makeMap({{"GoToRecharge", set(c.GoToRecharge)},
                    {"GoToTask", set(c.GoToTask)},
                    {"PVEDropActivityId", drops}});
}

// A callback Value of the table as a completion.
ClaimDone callbackOf(const Value& fn) {
    // Anything but a function becomes an empty completion, which getActivityReward tests for
    // before calling.
    if (!fn.isFunction()) return {};
    // Captured by value, because the completion may run after the argument that fn refers to is
    // gone.
    return [fn](const Value& reply) { fn(reply); };
}

}  // namespace

// Registers thin wrappers that pick arguments by position and wrap the results as Value; the
// wrappers of pure actions return nil. getActivityReward and the record readers are not registered
// here, so they are reached from C++ or through the functions that use them.
void addActivityEasy(Table& table) {
    table.setFunction(kModule, "getActivityConfig", [](Args) { return configValue(); });
    // (activity id)
    table.setFunction(kModule, "isActivityOpen",
                      [](Args args) { return Value(isActivityOpen(margs::at(args, 0))); });
    // (recharge product id)
    table.setFunction(kModule, "getRechargeMul",
                      [](Args args) { return Value(getRechargeMul(margs::at(args, 0))); });
    // (activity id, recharge id, row position, completion, confirm text key)
    table.setFunction(kModule, "activityRecharge", [](Args args) {
        // Kept in a local so that the text behind the string_view lives until activityRecharge
        // returns; a key that is not a string selects the default confirm text.
        const Value key = margs::at(args, 4);
        activityRecharge(margs::at(args, 0), margs::at(args, 1), margs::at(args, 2),
                         callbackOf(margs::at(args, 3)),
                         key.isString() ? key.asString() : kRechargeConfirmKey);
        return Value();
    });
    // (image widget, activity id) and (button, activity id)
    table.setFunction(kModule, "setDrawCardUpPopupBg", [](Args args) {
        setDrawCardUpPopupBg(margs::node(margs::at(args, 0)), margs::at(args, 1));
        return Value();
    });
    table.setFunction(kModule, "setDrawCardUpActivityIcon", [](Args args) {
        setDrawCardUpActivityIcon(margs::node(margs::at(args, 0)), margs::at(args, 1));
        return Value();
    });
    table.setFunction(kModule, "drawCardUpActivityClick", [](Args args) {
        drawCardUpActivityClick(margs::at(args, 0));
        return Value();
    });
    table.setFunction(kModule, "checkCityHasDLActivityShow",
                      [](Args args) { return checkCityHasDLActivityShow(margs::at(args, 0)); });
    // Passed on unchanged, so the nil for an id without a rule stays distinct from false.
    table.setFunction(kModule, "checkActivityHasCanReceive",
                      [](Args args) { return checkActivityHasCanReceive(margs::at(args, 0)); });
    // (show type)
    table.setFunction(kModule, "checkCityHasActivityShowType", [](Args args) {
        return Value(checkCityHasActivityShowType(margs::at(args, 0)));
    });
    table.setFunction(kModule, "checkCityWorldBossIconShow",
                      [](Args) { return Value(checkCityWorldBossIconShow()); });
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

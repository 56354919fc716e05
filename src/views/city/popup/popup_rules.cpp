/*
 * Sorts and gates the rows of the popup table, and maps a feature id to the view it opens and the
 * test that decides whether to show it. The gates and the feature test do not call each other; the
 * caller combines them. The feature map is built once, but its tests read the host's data at the
 * time of each call. Missing or malformed dates and level limits let a row through, while an
 * unknown feature id is refused.
 */
#include "views/city/popup/popup_rules.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "base/clock.h"
#include "base/number.h"
#include "uieasy/activity_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/screen_host.h"

namespace popup {

namespace {

constexpr int64_t kActivityModule = 12;
constexpr int64_t kActivityList = 8;

struct Entry {
    // The row's id also breaks ties between equal priorities, which makes the order the same on
    // every run.
    int64_t id;
    std::optional<double> priority;
};

// The date of an eight-digit number or text, else nothing.
std::optional<std::tm> dateOf(const Value& v) {
    // Numbers and digit texts share one path: 20240315 splits into 2024, 3 and 15, stored as
    // tm_year 124, tm_mon 2 and tm_mday 15.
    std::optional<int64_t> n;
    if (v.isNumber() && v.isIntegral()) {
        n = v.asInt();
    } else if (v.isString()) {
        const std::string_view s = v.asString();
        // The length and digit checks come before the conversion, so std::stoll sees nothing it
        // could throw on.
        if (s.size() == 8 &&
            std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            n = std::stoll(std::string(s));
    }
    // Also refuses a text with a leading zero: "01230101" becomes 1230101, which is below the
    // range.
    if (!n || *n < 10000000 || *n > 99999999) return std::nullopt;
    std::tm tm{};
    tm.tm_year = static_cast<int>(*n / 10000) - 1900;
    tm.tm_mon = static_cast<int>(*n / 100 % 100) - 1;
    tm.tm_mday = static_cast<int>(*n % 100);
    // Month 13 has become 12 in tm_mon and is refused here, as is month or day 0.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31) return std::nullopt;
    return tm;
}

// The device zone's midnight that starts the day, as standard time.
int64_t deviceMidnight(std::tm day) {
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // Zero tells the conversion that summer time is not in force. The day came by value, so the
    // caller's copy is unchanged.
    day.tm_isdst = 0;
    return clocks::fromDeviceLocal(day);
}

// Anything but a table counts as 0 entries. In rowsLeft a missing item list therefore leaves no
// rows, and a missing claimed list leaves them all.
size_t listSize(const Value& v) {
    const ::Table* t = v.tablePtr();
    return t ? t->size() : 0;
}

bool shown(int64_t activityId) {
    return uieasy::checkCityHasDLActivityShow(Value(activityId)).truthy();
}

Value formatted(int64_t activityId) {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    // The host's hook may be unset; an empty value then stands for the activity.
    return h.activity ? h.activity(activityId) : Value();
}

// The claimed lines of the activity's progress record.
Value claimedLines(int64_t activityId) {
    const Value progress = uieasy::hostModule(kActivityModule);
    return progress.isTable() ? progress.get(activityId).get("rewardLine") : Value();
}

// More item rows than claimed lines.
bool rowsLeft(int64_t activityId) {
    // Five item rows with three claimed lines give true, five with five give false. The counts
    // alone are compared, not which lines were claimed.
    return shown(activityId) &&
           listSize(formatted(activityId).get("itemDatas")) > listSize(claimedLines(activityId));
}

bool firstLineUnclaimed(int64_t activityId) {
    if (!shown(activityId)) return false;
    const Value claimed = claimedLines(activityId);
    const ::Table* t = claimed.tablePtr();
    // No table of claimed lines means that nothing was claimed yet.
    if (!t) return true;
    bool found = false;
    t->forEach([&](const Value&, const Value& line) {
        if (line.isNumber() && line.asNumber() == 1) found = true;
    });
    return !found;
}

bool firstRowFlag(int64_t activityId) {
    if (!shown(activityId)) return false;
    // Follows the first item row to the second entry of its second entry. The flag must be the
    // number 1; a text "1" does not count.
    const Value flag = formatted(activityId).get("itemDatas").get(1).get(2).get(2);
    return flag.isNumber() && flag.asNumber() == 1;
}

bool rawThirdValue(int64_t activityId) {
    if (!shown(activityId)) return false;
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value list = h.serverExInfo ? h.serverExInfo(kActivityList) : Value();
    // Reads the server's raw list instead of the formatted activity. Only the presence of the
    // value matters, so a 0 passes too.
    return !list.get(activityId).get(10).get(1).get(3).isNil();
}

bool featuresOpen(std::initializer_list<int64_t> ids) {
    return std::all_of(ids.begin(), ids.end(),
                       [](int64_t id) { return uieasy::functionOn(Value(id)).open; });
}

// The test is a plain function pointer, so its lambda can capture nothing and each entry writes
// its activity id out again. Keep that id equal to the one in the opening's arguments.
struct Feature {
    FeatureOpening opening;
    bool (*shown)();
};

const std::map<int64_t, Feature>& features() {
    // Built at the first call and never changed afterwards, so references into the map stay valid.
    static const std::map<int64_t, Feature> kFeatures = [] {
        std::map<int64_t, Feature> f;
        // Entries that share one view. The feature id is the map's key and differs from the
        // activity id in most of them: feature 8 opens activity 168.
        const auto activityPopup = [&](int64_t funcId, int64_t activity, bool (*test)()) {
            f[funcId] = {{"activity.activity_popup", {Value(activity), Value(true)}}, test};
        };
        // The empty second value holds its place, so that true arrives as the third argument.
        f[1] = {{"activity.activity151", {Value(151), Value(), Value(true)}},
                [] { return rowsLeft(151); }};
        f[17] = {{"activity.activity306", {Value(306), Value(), Value(true)}},
                 [] { return rowsLeft(306); }};
        f[2] = {{"city.pvp.dfyw.dfyw_popup", {Value(true)}},
                [] { return uieasy::checkCityDFYWIconShow(); }};
        // The trailing true sets weatherConfig, so the view's own arguments follow the reply's
        // data. Besides the icon's condition, functions 41 and 43 must both be open.
        f[3] = {{"city.pvp.pvp_fyyw_activity", {Value(true)}, true}, [] {
                    return uieasy::checkCityFYYWIconShow() && featuresOpen({41, 43});
                }};
        f[4] = {{"activity.activity160", {Value(160), Value(true)}},
                [] { return firstLineUnclaimed(160); }};
        f[5] = {{"activity.activity_limit_draw_popup", {Value(0)}}, [] { return shown(152); }};
        f[6] = {{"activity.activity_limit_draw_popup", {Value(1)}}, [] { return shown(153); }};
        f[7] = {{"activity.activity171", {Value(171), Value(true)}}, [] { return shown(171); }};
        f[11] = {{"activity.activity179", {Value(179), Value(true)}}, [] { return shown(179); }};
        activityPopup(8, 168, [] { return firstRowFlag(168); });
        activityPopup(9, 169, [] { return firstRowFlag(169); });
        activityPopup(10, 170, [] { return firstRowFlag(170); });
        activityPopup(14, 178, [] { return firstRowFlag(178); });
        activityPopup(15, 187, [] { return firstRowFlag(187); });
        activityPopup(16, 301, [] { return firstRowFlag(301); });
        activityPopup(200, 200, [] { return rawThirdValue(200); });
        activityPopup(400, 400, [] { return rawThirdValue(400); });
        f[12] = {{"activity.activity181_popup", {Value(181), Value(true)}},
                 [] { return shown(181); }};
        f[13] = {{"city.guild.guild_fb.guild_fb_popup", {}},
                 [] { return uieasy::checkCityJTFBIsOpen(); }};
        return f;
    }();
    return kFeatures;
}

}  // namespace

// Row 7 with priority 1, rows 5 and 9 with priority 2 and row 3 without one come out as 7, 5, 9,
// 3.
std::vector<int64_t> order(const Value& rows) {
    std::vector<Entry> entries;
    if (const ::Table* t = rows.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            const Value id = numericKey(key);
            if (!id.isIntegral()) return;
            const Value priority = row.isTable() ? row.get("priority") : Value();
            entries.push_back({id.asInt(), priority.isNumber()
                                               ? std::optional<double>(priority.asNumber())
                                               : std::nullopt});
        });
    }
    // NOTE: rows without a priority form a group of their own after every row with one, so that
    // the order is a strict weak ordering whatever the mix.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.priority.has_value() != b.priority.has_value()) return a.priority.has_value();
        // Testing a alone is enough: the line above has settled the case where only one of the two
        // has a priority.
        if (a.priority && *a.priority != *b.priority) return *a.priority < *b.priority;
        return a.id < b.id;
    });
    std::vector<int64_t> ids;
    ids.reserve(entries.size());
    for (const Entry& e : entries)
        ids.push_back(e.id);
    return ids;
}

bool inDateWindow(const Value& row, double now) {
    if (!row.isTable()) return true;
    const std::optional<std::tm> start = dateOf(row.get("startTime"));
    const std::optional<std::tm> end = dateOf(row.get("endTime"));
    // One unreadable date switches off the whole window, not just its own end.
    if (!start || !end) return true;
    // From 20240301 to 20240303 the row shows through 1 and 2 March and at the first moment of 3
    // March. Equal dates leave a single moment.
    return now >= static_cast<double>(deviceMidnight(*start)) &&
           now <= static_cast<double>(deviceMidnight(*end));
}

bool levelAllows(const Value& row, int64_t level) {
    const Value limit = row.isTable() ? row.get("limitLv") : Value();
    // A limit of 10 admits level 10 and refuses level 9.
    return !limit.isNumber() || static_cast<double>(level) >= limit.asNumber();
}

std::optional<FeatureOpening> featureOpening(int64_t funcId) {
    const auto it = features().find(funcId);
    if (it == features().end()) return std::nullopt;
    // Returned as a copy, so a caller can change or move it without touching the shared map.
    return it->second.opening;
}

bool featureShown(int64_t funcId) {
    const auto it = features().find(funcId);
    return it != features().end() && it->second.shown();
}

}  // namespace popup

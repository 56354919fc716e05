// The claimable-reward rules of activity_easy: one rule per group of activity ids, each the
// claim condition of the activity's own page, over the activity record and the progress
// record alone.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/number.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_days.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/screen_host.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

using activity_rows::entryCount;
using activity_rows::field;
using activity_rows::fieldOr;
using activity_rows::memberOr;
using activity_rows::numberSet;
using activity_rows::walkRows;

constexpr std::string_view kTag = "[uieasy]";
// The data tip of rule 10: its text is its string key.
constexpr std::string_view kBadThresholdTip =
    "活动数据配错了~~ 行不行啊？咋总出错呢？ activityId: ";
// Default for a missing day, count or level: too large to be reached in practice, so an incomplete
// row is not offered, whereas a default of 0 would pass the "at most" tests.
constexpr double kNoField = 9999;
// These record numbers are passed to hostModule, for state kept outside the activity's own
// progress record.
constexpr int64_t kTowerRecord = 25;
constexpr int64_t kSignRecord = 26;
constexpr int64_t kMonthCardRecord = 28;
constexpr int64_t kCompanionRecord = 31;
constexpr int64_t kNewSignRecord = 60;
// The one row position that tieredFirstRecharge offers without any activation date.
constexpr int64_t kFreeTierPosition = 10;
constexpr int64_t kGrowthFundVip = 3;

// Values of a target row's field 1 that readRecordTarget answers from the player's data; other
// numbers are looked up as keys in the progress record.
enum RecordType : int64_t { Heroes = 1000, CompanionLevels = 1001, Power = 1002, Tower = 1003 };

// What every rule reads of one activity.
struct Activity {
    int64_t id = 0;
    Value record;
    Value rows;
    Value progress;
    // Row positions taken from rewardLine. Rules whose claims are recorded elsewhere, such as
    // exchange or freePacks, do not consult it.
    std::set<double> claimed;
    double now = 0;

    bool unclaimed(int64_t position) const {
        return !claimed.contains(static_cast<double>(position));
    }
    double begin() const { return memberOr(record, "beginTime"); }
    // Seconds since the start divided by a day, rounded up: 0 at the start's own second.
    int64_t dayNumber() const { return timetool::getTodayWhatDay(now - begin()); }
    // Walks the unclaimed rows until f holds.
    template <class F>
    bool anyUnclaimed(F&& f) const {
        // The claimed test comes first, so f does not run for a claimed row; rechargeTiers thereby
        // warns about unclaimed rows only.
        return walkRows(rows,
                        [&](int64_t i, const Value& row) { return unclaimed(i) && f(i, row); });
    }
};

double playerField(std::string_view name) {
    return memberOr(hostPlayer(), Value(name));
}

// An unset hook and a hook without an answer both count as no heroes.
double ownedHeroes() {
    const Host& h = host();
    const std::optional<Value> cards = h.ownedCards ? h.ownedCards() : std::nullopt;
    return cards ? static_cast<double>(entryCount(*cards)) : 0;
}

double companionLevels() {
    double sum = 0;
    // Adds up the levels of all entries; one without a numeric gfLevel adds 0.
    if (const ::Table* t = hostModule(kCompanionRecord).tablePtr())
        t->forEach([&](const Value&, const Value& c) { sum += memberOr(c, "gfLevel"); });
    return sum;
}

// A date "Y-M-D" at noon of the server's zone.
std::optional<int64_t> serverDate(const Value& text) {
    const auto ymd = activity_rows::datePieces(text);
    if (!ymd) return std::nullopt;
    timetool::DateRecord r;
    r.year = (*ymd)[0];
    r.month = (*ymd)[1];
    r.day = (*ymd)[2];
    r.hour = 12;
    return timetool::getLocalTimestamp2(r);
}

// ---- The rules

bool loginToday(const Activity& a) {
    const std::set<double> days = numberSet(a.progress.get("recordDay"));
    const double today = static_cast<double>(a.dayNumber());
    return a.anyUnclaimed([&](int64_t, const Value& row) {
        const double day = fieldOr(row, 1, kNoField);
        return days.contains(day) && day == today;
    });
}

// Unlike loginToday, a recorded day stays claimable until its reward is taken.
bool loginAnyDay(const Activity& a) {
    const std::set<double> days = numberSet(a.progress.get("recordDay"));
    return a.anyUnclaimed(
        [&](int64_t, const Value& row) { return days.contains(fieldOr(row, 1, kNoField)); });
}

// Counts the recorded days without regard to which they are: logins on days 1, 3 and 7 meet a row
// that asks for 3.
bool loginCount(const Activity& a) {
    const double count = static_cast<double>(entryCount(a.progress.get("recordDay")));
    return a.anyUnclaimed(
        [&](int64_t, const Value& row) { return fieldOr(row, 1, kNoField) <= count; });
}

bool level(const Activity& a) {
    const double level = playerField("level");
    return a.anyUnclaimed(
        [&](int64_t, const Value& row) { return fieldOr(row, 1, kNoField) <= level; });
}

}  // namespace

// Three ids measure their tiers by "record", the others by "totalRecharge". An id that is not a
// number equals none of the three and so takes totalRecharge.
double tierProgress(const Value& activityId, const Value& progress) {
    const std::optional<double> id = numberOf(numericKey(activityId));
    const bool counted = id == 135.0 || id == 211.0 || id == 411.0;
    return memberOr(progress, counted ? "record" : "totalRecharge");
}

// Field 1 is either one id or a list of ids whose draws are added: for the list {4, 7} with 2 and
// 3 draws the result is 5. A row without ids gives 0.
double drawCountOfRow(const Value& row, const Value& progress) {
    const Value draws = progress.get("record");
    const Value ids = row.get(1);
    double count = 0;
    if (const ::Table* t = ids.tablePtr()) {
        for (size_t k = 1; k <= t->length(); ++k)
            count += memberOr(draws, t->get(static_cast<int64_t>(k)));
    } else if (!ids.isNil()) {
        count = memberOr(draws, ids);
    }
    return count;
}

namespace {

bool rechargeTiers(const Activity& a) {
    const double value = tierProgress(Value(a.id), a.progress);
    bool claimable = false;
    // The walk's own result is ignored because it is also true when a bad row stops it; claimable
    // holds the real answer.
    a.anyUnclaimed([&](int64_t, const Value& row) {
        const std::optional<double> threshold = field(row, 1);
        // A row without a threshold ends the walk with a tip, and later rows are not judged.
        // Claimable is still false here, as a reached tier would have ended the walk earlier.
        if (!threshold) {
            const std::string tip =
                langtool::getStr(Value(kBadThresholdTip)) + std::to_string(a.id);
            logWarn(kTag, tip);
            showTip(tip);
            return true;
        }
        claimable = *threshold <= value;
        return claimable;
    });
    return claimable;
}

bool spendTiers(const Activity& a) {
    const double spent = memberOr(a.progress, "totalCost");
    return a.anyUnclaimed([&](int64_t, const Value& row) {
        // Here a row without a threshold is passed over silently and the walk goes on.
        const std::optional<double> threshold = field(row, 1);
        return threshold && *threshold <= spent;
    });
}

std::optional<int64_t> timeOfDay(const Value& text) {
    if (!text.isString()) return std::nullopt;
    const std::optional<timetool::HourMinSec> t = timetool::getHourMinSec(text.asString());
    if (!t) return std::nullopt;
    // The time is placed on the current day, so the same row opens again each day.
    return timetool::getTodayLocalTimestamp(t->hour, t->min, t->sec);
}

bool mealTimes(const Activity& a) {
    return a.anyUnclaimed([&](int64_t, const Value& row) {
        const std::optional<int64_t> start = timeOfDay(row.get(1));
        const std::optional<int64_t> end = timeOfDay(row.get(2));
        // The start is included and the end is not: 12:00:00 to 14:00:00 is open at 12:00:00 and
        // closed at 14:00:00. Both ends fall on today, so a window has to lie within one day.
        return start && end && static_cast<double>(*start) <= a.now &&
               a.now < static_cast<double>(*end);
    });
}

// Any recharge above 0 is enough, and then each unclaimed row counts.
bool firstRecharge(const Activity& a) {
    return memberOr(a.progress, "totalRecharge") > 0 &&
           a.anyUnclaimed([](int64_t, const Value&) { return true; });
}

bool signIn(const Activity& a) {
    const Value record = hostModule(a.id == 145 ? kNewSignRecord : kSignRecord);
    // Only an explicit 0 counts as open; a missing record or field gives no number and compares
    // unequal.
    return numberOf(record.get("signDoneType")) == 0.0;
}

bool exchange(const Activity& a) {
    // Claimed positions are not skipped, because a row can be exchanged repeatedly until its limit
    // is reached.
    return walkRows(a.rows,
                    [&](int64_t i, const Value&) { return canExchange(a.rows, a.progress, i); });
}

bool targets(const Activity& a) {
    return a.anyUnclaimed([&](int64_t, const Value& row) {
        // Field 1 is checked first, so a row without a target type is left out before any record
        // is read.
        return field(row, 1) && readRecordTarget(row, a.progress, RecordReading::Claim).met();
    });
}

bool dailyRecharge(const Activity& a) {
    return a.anyUnclaimed(
        [&](int64_t i, const Value&) { return dailyRechargeMet(a.rows, a.progress, i); });
}

bool vipLevel(const Activity& a) {
    const double vip = playerField("vip");
    // Compares for equality, so a player at level 3 is offered the row for 3 but not those for 1
    // or 2.
    return a.anyUnclaimed([&](int64_t, const Value& row) { return field(row, 1) == vip; });
}

bool growthFund(const Activity& a) {
    // Both the activation and the VIP level are required before any row's level is looked at.
    if (!a.progress.get("active").truthy() || playerField("vip") < kGrowthFundVip) return false;
    const double level = playerField("level");
    return a.anyUnclaimed(
        [&](int64_t, const Value& row) { return fieldOr(row, 2, kNoField) <= level; });
}

// Takes nothing from the activity: the card ids come from the server table and the player's state
// from the month card record.
bool monthCards(const Activity&) {
    const ScreenHost& h = screenHost();
    const Value cards = h.serverTsv ? h.serverTsv("monthCard") : Value();
    const Value owned = hostModule(kMonthCardRecord);
    bool open = false;
    if (const ::Table* t = cards.tablePtr())
        t->forEach([&](const Value& cardId, const Value&) {
            const Value entry = owned.get(cardId);
            // An owned card counts while its field 2 is unset or false; a card without an entry is
            // not owned and does not count.
            open = open || (!entry.isNil() && !entry.get(2).truthy());
        });
    return open;
}

bool rechargeDays(const Activity& a) {
    // Claims are already settled in the tier state, so neither the daily reward nor the chests
    // need a check against a.claimed.
    for (const DaysTier& tier : rechargeDayTiers(a.rows)) {
        const DaysTierState s = rechargeDayTierState(tier, a.progress, a.dayNumber());
        if (s.daily == RowState::Claimable ||
            std::find(s.chests.begin(), s.chests.end(), RowState::Claimable) != s.chests.end())
            return true;
    }
    return false;
}

// Every row of the activity by position, gaps included.
std::vector<std::pair<int64_t, Value>> allRows(const Value& rows) {
    std::vector<std::pair<int64_t, Value>> out;
    if (const ::Table* t = rows.tablePtr())
        t->forEach([&](const Value& key, const Value& row) {
            if (key.isIntegral() && row.isTable()) out.push_back({key.asInt(), row});
        });
    // Sorted by position, so that tieredFirstRecharge meets the lowest row of each tier first.
    std::sort(out.begin(), out.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    return out;
}

// Each tier has its own activation date in activeLine, and its rows open one after another from
// that date. A tier without a readable date offers nothing, apart from the free position.
bool tieredFirstRecharge(const Activity& a) {
    const std::vector<std::pair<int64_t, Value>> rows = allRows(a.rows);
    std::map<double, int64_t> firstOfTier;
    for (const auto& [i, row] : rows)
        if (const std::optional<double> tier = field(row, 1); tier && !firstOfTier.contains(*tier))
            firstOfTier[*tier] = i;
    const Value activated = a.progress.get("activeLine");
    for (const auto& [i, row] : rows) {
        if (!a.unclaimed(i)) continue;
        if (i == kFreeTierPosition) return true;
        const std::optional<double> tier = field(row, 1);
        // The tier becomes an integer key of activeLine, so a fractional one is skipped rather
        // than cut down to another tier.
        if (!tier || *tier != std::floor(*tier)) continue;
        const std::optional<int64_t> since =
            activated.isTable() ? serverDate(activated.get(static_cast<int64_t>(*tier)))
                                : std::nullopt;
        // The row's distance from its tier's first row is its day offset: rows 4, 5 and 6 of one
        // tier ask for 0, 1 and 2. The tier is known to be in firstOfTier, which was filled from
        // the same rows.
        if (since && timetool::getNextXDayTime(i - firstOfTier[*tier], *since).first) return true;
    }
    return false;
}

bool privilegeDays(const Activity& a) {
    const Value bought = a.progress.get("recordBuy");
    const double until = memberOr(a.progress, "stillTimer");
    // Starts at row 2, so row 1 is not judged. The loop ends at the first position without a row.
    for (int64_t i = 2;; ++i) {
        const Value row = a.rows.get(i);
        if (!row.isTable()) return false;
        if (memberOr(bought, Value(i)) > 0) continue;
        // An unbought row counts if its field 1 is exactly 0, or else while stillTimer lies in the
        // future; a missing field 1 is not taken as 0.
        if (field(row, 1) == 0.0 || until > a.now) return true;
    }
}

bool drawCounts(const Activity& a) {
    return a.anyUnclaimed([&](int64_t, const Value& row) {
        const std::optional<double> need = field(row, 2);
        return need && *need <= drawCountOfRow(row, a.progress);
    });
}

bool freePacks(const Activity& a) {
    const Value bought = a.progress.get("recordBuy");
    return walkRows(a.rows, [&](int64_t i, const Value& row) {
        // The defaults pull in opposite directions: a missing field 1 counts as free, but a
        // missing limit is 0 and leaves nothing to take.
        return fieldOr(row, 1, 0) == 0 && memberOr(bought, Value(i)) < fieldOr(row, 3, 0);
    });
}

bool festivalDailyGift(const Activity& a) {
    const double rows = static_cast<double>(activity_rows::rowCount(a.rows));
    // Counts from 1 at the start's own second, unlike dayNumber, and stops at the last row: 1.5
    // days in gives day 2, and day 9 of 7 rows gives 7.
    const double day = std::min(
        std::floor((a.now - a.begin()) / static_cast<double>(timetool::OneDaySec)) + 1, rows);
    if (numberSet(a.progress.get("exchange")).contains(day)) return false;
    const Host& h = host();
    const Value gvars = h.gvars ? h.gvars() : Value();
    // Even an untaken gift is not reported once this activity's flag is set in the global
    // variables.
    return !gvars.get("firstEnterActivityIdTb").get(a.id).truthy();
}

bool customerService(const Activity& a) {
    if (!checkCityHasDLActivityShow(Value(a.id)).truthy()) return false;
    const std::optional<double> need = field(a.rows.get(1), 1);
    const Value line = a.progress.get("rewardLine");
    // The reward counts as taken only when entry 1 of rewardLine is the number 1; without such a
    // table it is still open.
    return need && *need <= playerField("totalRecharge") &&
           !(line.isTable() && numberOf(line.get(1)) == 1.0);
}

using Rule = bool (*)(const Activity&);

// The rule number is what canReceiveRule reports, while ids are the activities that share the
// test.
struct RuleEntry {
    int64_t rule;
    Rule test;
    std::vector<int64_t> ids;
};

const std::vector<RuleEntry>& rules() {
    // Static, because ruleOf keeps pointers to these entries. Each id stands in one entry; if one
    // were listed twice, the later entry would win in ruleOf's map.
    static const std::vector<RuleEntry> kRules = {
        {3, loginToday, {3}},
        {57, loginAnyDay, {57, 130, 131}},
        {140, loginCount, {140, 141, 201, 401}},
        {51, level, {51}},
        {10, rechargeTiers, {10, 13, 67, 129, 135, 146, 147, 149, 204, 211, 404, 411}},
        {11, spendTiers, {11, 49, 70, 159, 203, 403}},
        {126, mealTimes, {126}},
        {14, firstRecharge, {14}},
        {127, signIn, {127, 145}},
        {29, exchange, {29, 30, 31, 55, 56, 202, 402}},
        {52, targets, {52, 172, 210, 410}},
        {61, dailyRecharge, {61, 64, 77}},
        {62, vipLevel, {62, 209, 409}},
        {82, growthFund, {82}},
        {83, monthCards, {83}},
        {89, rechargeDays, {89, 90, 91}},
        {151, tieredFirstRecharge, {151, 306}},
        {174, privilegeDays, {174}},
        {176, drawCounts, {176, 177}},
        {205, freePacks, {84, 85, 86, 87, 88, 171, 173, 179, 205, 207, 405, 407}},
        {206, festivalDailyGift, {206, 406}},
        {305, customerService, {305}},
    };
    return kRules;
}

const RuleEntry* ruleOf(const Value& activityId) {
    static const std::map<int64_t, const RuleEntry*> kById = [] {
        std::map<int64_t, const RuleEntry*> out;
        for (const RuleEntry& r : rules())
            for (int64_t id : r.ids)
                out[id] = &r;
        return out;
    }();
    const Value id = numericKey(activityId);
    // A key that is not a whole number has no rule, so callers that get an entry may use asInt on
    // the id.
    if (!id.isIntegral()) return nullptr;
    auto it = kById.find(id.asInt());
    return it == kById.end() ? nullptr : it->second;
}

}  // namespace

RecordTarget readRecordTarget(const Value& row, const Value& progress, RecordReading reading) {
    const std::optional<double> type = field(row, 1);
    RecordTarget out;
    // A tower row names its tower in field 2, which moves its target to field 3.
    out.target = fieldOr(row, type == static_cast<double>(Tower) ? 3 : 2, 0);
    if (type == static_cast<double>(Heroes)) {
        out.current = ownedHeroes();
    } else if (type == static_cast<double>(CompanionLevels)) {
        out.current = companionLevels();
    } else if (type == static_cast<double>(Power)) {
        out.current = playerField("cp");
    } else if (type == static_cast<double>(Tower)) {
        const Value tower = row.get(2);
        out.current = tower.isNil() ? 0 : memberOr(hostModule(kTowerRecord).get("pos"), tower);
    } else {
        // For a claim, an absent record reads as -1 and so stays below a target of 0; other
        // readings get 0.
        const double absent = reading == RecordReading::Claim ? -1 : 0;
        const Value record = progress.get("record");
        out.current = type ? memberOr(record, Value(*type), absent) : absent;
    }
    return out;
}

std::optional<int64_t> canReceiveRule(const Value& activityId) {
    const RuleEntry* r = ruleOf(activityId);
    return r ? std::optional<int64_t>(r->rule) : std::nullopt;
}

Value checkActivityHasCanReceive(const Value& activityId) {
    const RuleEntry* r = ruleOf(activityId);
    // Nil means that the activity has no rule here, which a caller can tell apart from false,
    // nothing to claim.
    if (!r) return Value();
    Activity a;
    a.id = numericKey(activityId).asInt();
    a.record = activityRecord(Value(a.id));
    a.rows = activityRows(Value(a.id));
    a.progress = activityProgress(Value(a.id));
    // Has to be filled before the test runs: with an empty set, anyUnclaimed would offer rows
    // already claimed.
    a.claimed = numberSet(a.progress.get("rewardLine"));
    a.now = timetool::getTime();
    return Value(r->test(a));
}

}  // namespace uieasy

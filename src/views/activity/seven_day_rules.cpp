/*
 * Turns activity rows and progress records into answers for the seven-day pages: which days exist,
 * which rows a tab shows, and what is done or claimable. readDays groups the tab rows, gatherTab
 * resolves one tab into rows of other activities, and rowDone and rowClaimable judge each against
 * the progress of its own source; tabFlag chains these steps. The chest functions derive state,
 * position and bar fill from a score. Nothing is kept between calls: gatherTab, tabFlag and
 * chestFlag read through uieasy each time.
 */
#include "views/activity/seven_day_rules.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/number.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"

namespace seven_day {

namespace {

constexpr std::string_view kTag = "[activity]";
// Replaces a missing day in a login row, so that the row does not match an ordinary day number.
constexpr double kNoLoginDay = 9999;

using uieasy::activity_rows::field;
using uieasy::activity_rows::fieldOr;
using uieasy::activity_rows::memberOr;
using uieasy::activity_rows::numberSet;
using uieasy::activity_rows::walkRows;

// A member by number key, or by its text as JSON writes keys.
double entryOr(const Value& record, int64_t key, double def) {
    // A value found under the number key settles the result: if it is not numeric, def is returned
    // and the text key is not tried.
    const Value byNumber = record.get(key);
    if (!byNumber.isNil()) return numberOf(byNumber).value_or(def);
    return memberOr(record, Value(std::to_string(key)), def);
}

bool inSet(const Value& list, int64_t index) {
    return numberSet(list).contains(static_cast<double>(index));
}

// The rows of a source whose field 2 equals the selector, in row order.
void appendBySelector(std::vector<GatheredRow>& out, int64_t source, const Value& selector) {
    // A selector that is not a number matches no row, so nothing is appended.
    const std::optional<double> wanted = numberOf(selector);
    walkRows(uieasy::activityRows(Value(source)), [&](int64_t i, const Value& row) {
        const std::optional<double> value = field(row, 2);
        if (wanted && value && *value == *wanted) out.push_back({source, i, row});
        return false;
    });
}

}  // namespace

// Groups tab rows by day; the map merges repeated days and yields them in ascending order, which
// firstShownDay relies on. Rows 1, 2 and 3 with days 2, 1 and 2 become day 1 with row 2, then day
// 2 with rows 1 and 3.
std::vector<Day> readDays(const Value& tabRows) {
    std::map<int64_t, Day> byNumber;
    walkRows(tabRows, [&](int64_t i, const Value& row) {
        const std::optional<double> day = field(row, 1);
        const std::optional<double> kind = field(row, 2);
        if (!day || !kind) {
            logf(LogLevel::Warn, kTag, "seven-day tab row {} has no day or kind; left out", i);
            return false;
        }
        Day& d = byNumber[static_cast<int64_t>(*day)];
        d.number = static_cast<int64_t>(*day);
        d.tabRows.push_back(i);
        return false;
    });
    std::vector<Day> days;
    days.reserve(byNumber.size());
    for (auto& [number, day] : byNumber)
        days.push_back(std::move(day));
    return days;
}

// Picks the last day not after today, as later matches overwrite earlier ones. With days 1, 3, 5
// and today 4 it gives position 1 and true; with today 0 no day has come, so it gives position 0
// and false.
std::optional<FirstDay> firstShownDay(const std::vector<Day>& days, int64_t today) {
    if (days.empty()) return std::nullopt;
    std::optional<FirstDay> out;
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i].number <= today) out = FirstDay{i, true};
    return out ? out : FirstDay{0, false};
}

std::vector<GatheredRow> gatherTab(const Value& tab) {
    std::vector<GatheredRow> out;
    // The selector's form depends on the kind in field 2: a single number for kinds 1 and 3, a
    // table with first and last row for kind 2.
    const Value selector = tab.get(int64_t{4});
    switch (static_cast<int64_t>(fieldOr(tab, 2, 0))) {
        case 1:
            for (int64_t source : {kLoginId, kDailyRechargeId, kTotalRechargeId})
                appendBySelector(out, source, selector);
            break;
        case 2: {
            const std::optional<double> first = field(selector, 1);
            const std::optional<double> last = field(selector, 2);
            if (!selector.isTable() || !first || !last) break;
            const Value rows = uieasy::activityRows(Value(kTargetId));
            // Both ends are included and row numbers without a table are skipped: 5 to 8 with row
            // 6 absent gives 5, 7 and 8. A first above the last gives nothing.
            for (auto i = static_cast<int64_t>(*first); i <= static_cast<int64_t>(*last); ++i) {
                const Value row = rows.get(i);
                if (row.isTable()) out.push_back({kTargetId, i, row});
            }
            break;
        }
        case 3:
            appendBySelector(out, kOfferId, selector);
            break;
        default:
            break;
    }
    return out;
}

bool rowDone(const GatheredRow& row, const Value& progress) {
    return inSet(progress.get(row.source == kOfferId ? "exchange" : "rewardLine"), row.index);
}

// Daily recharge is recorded per row, while the total is one number shared by all rows of that
// source.
double rechargeProgress(const GatheredRow& row, const Value& progress) {
    if (row.source == kDailyRechargeId)
        return entryOr(progress.get("recordRecharge"), row.index, 0);
    return memberOr(progress, Value("totalRecharge"), 0);
}

// Does not look at whether the row was already taken, so callers need rowDone as well, as tabFlag
// does.
bool rowClaimable(const GatheredRow& row, const Value& progress, int64_t today) {
    switch (row.source) {
        case kLoginId: {
            // A login row counts on its own day only, and only once that day is in recordDay; a
            // recorded earlier day is not claimable.
            const double day = fieldOr(row.row, 1, kNoLoginDay);
            return day == static_cast<double>(today) &&
                   numberSet(progress.get("recordDay")).contains(day);
        }
        case kDailyRechargeId:
        case kTotalRechargeId: {
            const std::optional<double> need = field(row.row, 1);
            return need && rechargeProgress(row, progress) >= *need;
        }
        case kOfferId:
            // Offers carry no condition here, so tabFlag stays true while a gathered offer is
            // missing from the exchange list.
            return true;
        case kTargetId:
            return uieasy::readRecordTarget(row.row, progress, uieasy::RecordReading::Claim).met();
        default:
            return false;
    }
}

bool tabFlag(const Value& tab, int64_t today) {
    // Progress is fetched once per source and reused, since a tab of kind 1 can mix rows from
    // three sources.
    std::map<int64_t, Value> progress;
    for (const GatheredRow& row : gatherTab(tab)) {
        auto it = progress.find(row.source);
        if (it == progress.end())
            it = progress.emplace(row.source, uieasy::activityProgress(Value(row.source))).first;
        if (!rowDone(row, it->second) && rowClaimable(row, it->second, today)) return true;
    }
    return false;
}

std::optional<OfferPrice> offerPrice(const Value& row) {
    const Value pair = row.get(int64_t{1});
    if (!pair.isTable()) return std::nullopt;
    const std::optional<double> list = numberOf(pair.get(int64_t{1}));
    const std::optional<double> offer = numberOf(pair.get(int64_t{2}));
    if (!list || !offer) return std::nullopt;
    return OfferPrice{*list, *offer};
}

// Claimed is tested first, so a taken chest stays claimed whatever the score; a score equal to the
// need is enough to claim.
ChestState chestState(int64_t rowIndex, double need, const std::set<double>& claimed,
                      double score) {
    if (claimed.contains(static_cast<double>(rowIndex))) return ChestState::Claimed;
    return need <= score ? ChestState::Claimable : ChestState::Locked;
}

double chestBarPercent(double score, double top) {
    // Written as a negation so that NaN is replaced too, along with zero and negative tops.
    if (!(top > 0)) top = 1;
    // Rounding down keeps the bar below full until the top is reached: 2 of 3 gives 66, and 299 of
    // 300 gives 99.
    return std::clamp(std::floor(score / top * 100), 0.0, 100.0);
}

// Centres the chest on the point where the bar reaches its need: need 30, top 60, bar width 400
// and chest width 80 give 200 - 40 = 160. The lower bound of 1 on top avoids dividing by zero.
double chestX(double need, double top, double barWidth, double chestWidth) {
    return need / std::max(1.0, top) * barWidth - chestWidth / 2;
}

bool chestFlag() {
    const Value progress = uieasy::activityProgress(Value(kScoreId));
    const double score = numberOf(progress.get("record")).value_or(0);
    const std::set<double> claimed = numberSet(progress.get("rewardLine"));
    // A row without a need reads as 0, so it raises the flag at any score from 0 up until it is
    // claimed.
    return walkRows(uieasy::activityRows(Value(kScoreId)), [&](int64_t i, const Value& row) {
        return !claimed.contains(static_cast<double>(i)) && fieldOr(row, 1, 0) <= score;
    });
}

TaskPlan readTaskPlan(const Value& rows) {
    TaskPlan plan;
    walkRows(rows, [&](int64_t i, const Value& row) {
        const auto type = static_cast<int64_t>(fieldOr(row, 1, 0));
        // A missing type also reads as 0 and lands among the score rows; the rest are filed by
        // day, then type, in row order, with a missing day filed under 0.
        if (type == 0) {
            plan.scoreRows.push_back(i);
            return false;
        }
        plan.days[static_cast<int64_t>(fieldOr(row, 4, 0))][type].push_back(i);
        return false;
    });
    return plan;
}

// Compares only the keys present in record, so a key left only in copy is no change. Without a
// copy table, each value is compared with nil.
bool recordChanged(const Value& record, const Value& copy) {
    const ::Table* now = record.tablePtr();
    if (!now) return false;
    bool changed = false;
    now->forEach([&](const Value& key, const Value& value) {
        // The flag skips the remaining comparisons, because this callback returns nothing that
        // could end the walk.
        if (changed) return;
        const Value before = copy.isTable() ? copy.get(key) : Value();
        const std::optional<double> a = numberOf(value);
        const std::optional<double> b = numberOf(before);
        if (a && b ? *a != *b : !(before == value)) changed = true;
    });
    return changed;
}

// The score is the entry at key 0 of the record, held under the number or the text "0"; without a
// record table it is 0.
double taskScore(const Value& progress) {
    const Value record = progress.get("record");
    if (!record.isTable()) return 0;
    return entryOr(record, 0, 0);
}

}  // namespace seven_day

/*
 * Judges recharge tiers, daily recharge targets and exchanges from an activity's rows and the
 * player's progress record, and keeps no state between calls. Tiers are built from the rows first,
 * and each is then judged against the progress with today's day number. An exchange passes its
 * count limits before its costs are compared with what the player owns. Missing numbers fall back
 * to a default, so the choice of default decides whether an incomplete row passes.
 */
#include "uieasy/activity_easy_days.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "base/number.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/currency_easy.h"
#include "utils/foo/func.h"

namespace uieasy {

namespace {

using activity_rows::field;
using activity_rows::fieldOr;
using activity_rows::memberOr;
using activity_rows::numberSet;
using activity_rows::walkRows;

// Filled in for a chest without a day count: it keeps the chest locked short of 9999 counting
// days, and maxDays takes it as 1.
constexpr double kNoDays = 9999;

}  // namespace

std::vector<DaysTier> rechargeDayTiers(const Value& rows) {
    std::map<int64_t, std::vector<std::pair<int64_t, Value>>> groups;
    walkRows(rows, [&](int64_t i, const Value& row) {
        const std::optional<double> group = field(row, 3);
        // Without the whole-number test the cast would put a row marked 1.5 into tier 1.
        if (group && *group == std::floor(*group))
            groups[static_cast<int64_t>(*group)].push_back({i, row});
        return false;
    });
    std::vector<DaysTier> out;
    // Testing contains before indexing keeps groups[g] from creating an empty group, so front()
    // below has a row. Groups 1, 2 and 4 give two tiers.
    for (int64_t g = 1; groups.contains(g); ++g) {
        const auto& members = groups[g];
        DaysTier tier;
        tier.number = g;
        tier.firstIndex = members.front().first;
        const Value& daily = members.front().second;
        tier.amount = fieldOr(daily, 2, 0);
        tier.title = daily.get(4);
        tier.dailyReward = daily.get(5);
        // Chest positions are counted on from the daily row (daily row 4, chests 5, 6, ...), which
        // relies on a tier's rows standing next to each other.
        for (size_t k = 1; k < members.size(); ++k)
            tier.chests.push_back({tier.firstIndex + static_cast<int64_t>(k),
                                   fieldOr(members[k].second, 1, kNoDays),
                                   members[k].second.get(5)});
        out.push_back(std::move(tier));
    }
    return out;
}

DaysTierState rechargeDayTierState(const DaysTier& tier, const Value& progress, int64_t today) {
    const Value byDay = progress.get("recordRecharge");
    const std::set<double> claimed = numberSet(progress.get("rewardLine"));
    const std::set<double> claimedToday = numberSet(progress.get("todayRewardLine"));
    DaysTierState s;
    s.todayAmount = memberOr(byDay, Value(today));
    // Claimed is tested first, since the amount is still reached after the claim. The daily reward
    // has its own list, apart from the chests' rewardLine.
    if (claimedToday.contains(static_cast<double>(tier.firstIndex)))
        s.daily = RowState::Claimed;
    else if (tier.amount <= s.todayAmount)
        s.daily = RowState::Claimable;
    if (const ::Table* t = byDay.tablePtr())
        t->forEach([&](const Value& day, const Value& v) {
            // Days need not be consecutive: with an amount of 60, recharges of 60, 30 and 100
            // count as 2 days.
            if (numberOf(day) && numberOf(v).value_or(0) >= tier.amount) ++s.countingDays;
        });
    for (const DaysChest& c : tier.chests) {
        if (claimed.contains(static_cast<double>(c.index)))
            s.chests.push_back(RowState::Claimed);
        else if (c.days <= static_cast<double>(s.countingDays))
            s.chests.push_back(RowState::Claimable);
        else
            s.chests.push_back(RowState::Locked);
        s.maxDays = std::max(s.maxDays, c.days == kNoDays ? 1.0 : c.days);
    }
    return s;
}

int64_t dailyRechargeDays(const Value& rows, const Value& progress) {
    const Value byDay = progress.get("recordRecharge");
    int64_t n = 0;
    walkRows(rows, [&](int64_t, const Value& row) {
        if (fieldOr(row, 2, 0) <= memberOr(byDay, Value(fieldOr(row, 1, 0)))) ++n;
        return false;
    });
    return n;
}

bool dailyRechargeMet(const Value& rows, const Value& progress, int64_t position) {
    const int64_t last = activity_rows::rowCount(rows);
    const Value row = rows.get(position);
    if (!row.isTable()) return false;
    // The grand prize compares a number of days, not an amount, so it has to branch off before the
    // per-day lookup.
    if (position == last)
        return static_cast<double>(dailyRechargeDays(rows, progress)) >= fieldOr(row, 2, 0);
    return fieldOr(row, 2, 0) <=
           memberOr(progress.get("recordRecharge"), Value(fieldOr(row, 1, 0)));
}

double exchangeTotalLimit(const Value& rows) {
    // A missing limit reads as 0, which makes canExchange refuse every row.
    return fieldOr(rows.get(1), 1, 0);
}

double exchangesMade(const Value& progress) {
    double used = 0;
    if (const ::Table* t = progress.get("exchange").tablePtr())
        t->forEach([&](const Value&, const Value& v) { used += numberOf(v).value_or(0); });
    return used;
}

double exchangesMade(const Value& progress, int64_t position) {
    return memberOr(progress.get("exchange"), Value(position));
}

bool ownsExchangeCosts(const Value& costs) {
    const CheckedData pairs = checkTable2Data(costs);
    const ::Table* t = pairs.data.tablePtr();
    if (!t) return false;
    // An empty cost list leaves this true. After the first cost that fails, the && skips the
    // remaining ownership checks.
    bool owned = true;
    t->forEachIndex([&](int64_t, const Value& p) {
        owned = owned && !p.get(1).isNil() && !p.get(2).isNil() &&
                whetherOwnCountMoreThanNeed2(p.get(1), p.get(2));
    });
    return owned;
}

bool canExchange(const Value& rows, const Value& progress, int64_t position) {
    if (exchangesMade(progress) >= exchangeTotalLimit(rows)) return false;
    const Value row = rows.get(position);
    // A position without a row has limit 0 and is refused here.
    if (fieldOr(row, 2, 0) <= exchangesMade(progress, position)) return false;
    return ownsExchangeCosts(row.get(3));
}

}  // namespace uieasy

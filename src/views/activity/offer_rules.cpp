/*
 * Derives what the offer screens may show and claim from two inputs, the activity's rows and the
 * player's progress. deriveTiers groups the tiered rows once, and targetDay, maxAwardReceived and
 * maxAwardCanOpen then work on that result. A row's original index ties the two inputs together:
 * it is looked up in rewardLine for claims and in recordBuy for purchases. Nothing is cached, so
 * results hold just for the progress passed in.
 */
#include "views/activity/offer_rules.h"

#include <string>

#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "uieasy/activity_easy_rows.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"

namespace offers {

namespace {

constexpr std::string_view kTag = "[offers]";

using uieasy::activity_rows::field;
using uieasy::activity_rows::walkRows;

// Accepts whole numbers only: 3.0 gives 3, while 2.5 gives nothing instead of being cut to 2.
std::optional<int64_t> wholeField(const Value& row, int64_t k) {
    const std::optional<double> n = field(row, k);
    if (!n || *n != static_cast<double>(static_cast<int64_t>(*n))) return std::nullopt;
    return static_cast<int64_t>(*n);
}

}  // namespace

std::vector<std::pair<Value, Value>> rewardPairs(const Value& rewards) {
    std::vector<std::pair<Value, Value>> out;
    if (!rewards.isTable()) return out;
    const Value list = checkTable2Data(rewards).data;
    for (int64_t i = 1;; ++i) {
        const Value pair = list.get(i);
        // The list ends at the first nil, whereas a malformed entry before it is merely skipped.
        if (pair.isNil()) break;
        const std::optional<double> id = numberOf(pair.get(int64_t{1}));
        const std::optional<double> count = numberOf(pair.get(int64_t{2}));
        if (!id || !count) continue;
        out.push_back({Value(static_cast<int64_t>(*id)), Value(*count)});
    }
    return out;
}

Value rewardMap(const Value& rewards) {
    Value map = makeTable();
    // Pairs {5, 10} and {5, 20} become one entry 5 -> 30. rewardPairs has already made each count
    // a number, so asNumber fits.
    for (const auto& [id, count] : rewardPairs(rewards))
        map.set(id, Value(numberOf(map.get(id)).value_or(0) + count.asNumber()));
    return map;
}

FirstState firstRechargeState(const Value& progress) {
    const Value line = progress.get("rewardLine");
    // Tested before the total, which is normally still above 0 after the claim and would make the
    // reward look claimable again.
    if (line.isTable() && !line.get(int64_t{1}).isNil()) return FirstState::Claimed;
    if (numberOf(progress.get("totalRecharge")).value_or(0) > 0) return FirstState::Claimable;
    return FirstState::Recharge;
}

Tiers deriveTiers(const Value& rows) {
    Tiers t;
    walkRows(rows, [&](int64_t index, const Value& row) {
        const std::optional<int64_t> tier = wholeField(row, 1);
        if (!tier) return false;
        // Tier 10 stays out of rows and heads, so it can't appear among the shown tiers. A later
        // row of tier 10 replaces an earlier one.
        if (*tier == kMaxAwardTier) {
            t.maxAward = TierRow{index, 1, row};
            return false;
        }
        std::vector<TierRow>& mine = t.rows[*tier];
        // The day comes from the order of the rows: the third row of a tier is day 3, even with
        // rows of other tiers in between.
        mine.push_back(TierRow{index, static_cast<int64_t>(mine.size()) + 1, row});
        TierHead& head = t.heads[*tier];
        // The last row with a non-empty name sets the tier's name, and the last positive price
        // below sets its threshold. Rows that lack them change nothing.
        if (const Value name = row.get(int64_t{3}); name.isString() && !name.asString().empty())
            head.name = name.asString();
        if (const std::optional<double> price = field(row, 2); price && *price > 0)
            head.limitPrice = *price;
        return false;
    });
    // Tiers 1, 2 and 4 give shown = 1, 2; tier 4 stays in rows but is not listed.
    for (int64_t tier = 1; t.rows.contains(tier); ++tier)
        t.shown.push_back(tier);
    return t;
}

double tierDifference(const Value& progress, double limitPrice) {
    // A total of 60 against 98 gives -38. The fallback of -1 keeps a threshold of 0 unreached when
    // there is no total.
    return numberOf(progress.get("totalRecharge")).value_or(-1) - limitPrice;
}

// The index is converted to double to match the numbers in the set.
bool rowClaimed(const Value& progress, int64_t index) {
    return uieasy::activity_rows::numberSet(progress.get("rewardLine"))
        .contains(static_cast<double>(index));
}

bool dayHasCome(const Value& progress, int64_t tier, int64_t day) {
    const Value line = progress.get("activeLine");
    if (!line.isTable()) return false;
    const Value date = line.get(tier);
    if (date.isNil()) return false;
    const auto ymd = uieasy::activity_rows::datePieces(date);
    if (!ymd) {
        logf(LogLevel::Warn, kTag, "tier {} has an activation date of another shape: {}", tier,
             date.describe());
        return false;
    }
    timetool::DateRecord r;
    r.year = (*ymd)[0];
    r.month = (*ymd)[1];
    r.day = (*ymd)[2];
    // Counting starts at midnight of the activation date, and day 1 adds zero days, so it opens on
    // that date itself.
    r.hour = 0;
    return timetool::getNextXDayTime(day - 1, timetool::getLocalTimestamp2(r)).first;
}

std::optional<TierRow> targetDay(const Tiers& tiers, int64_t tier, const Value& progress) {
    const auto it = tiers.rows.find(tier);
    if (it == tiers.rows.end()) return std::nullopt;
    // Rows are in day order, so the earliest unclaimed day that has come wins. With day 1 claimed
    // and days 2 and 3 open, this returns day 2.
    for (const TierRow& r : it->second)
        if (!rowClaimed(progress, r.index) && dayHasCome(progress, tier, r.day)) return r;
    return std::nullopt;
}

bool maxAwardReceived(const Tiers& tiers, const Value& progress) {
    return tiers.maxAward && rowClaimed(progress, tiers.maxAward->index);
}

bool maxAwardCanOpen(const Tiers& tiers, const Value& progress) {
    if (!tiers.maxAward) return false;
    // A row without a threshold counts as 0, so a missing total still reaches it.
    return numberOf(progress.get("totalRecharge")).value_or(0) >=
           field(tiers.maxAward->row, 2).value_or(0);
}

PackState packState(const Value& row, int64_t index, const Value& progress) {
    PackState s;
    const Value record = progress.get("recordBuy");
    Value entry = record.get(index);
    // The record may be keyed by number or by text, so index 3 is tried as 3 and then as "3".
    if (entry.isNil()) entry = record.get(std::to_string(index));
    s.bought = numberOf(entry).value_or(0);
    // A row without a limit gets 0, which makes canBuy() false.
    s.limit = field(row, 3).value_or(0);
    return s;
}

bool freePack(const Value& row) {
    return field(row, 1).value_or(0) == 0;
}

std::optional<double> packPrice(const Value& row) {
    // The id is checked as a number but passed on in its original form as the table key.
    const Value id = row.get(int64_t{1});
    if (!numberOf(id)) return std::nullopt;
    return numberOf(tsv::commonRow("recharge", id).get("price"));
}

}  // namespace offers

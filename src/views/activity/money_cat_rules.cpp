/*
 * Turns the money cat's server records into plain values for the count line, the reel and the win
 * log. The functions keep no state and read loosely typed Values, so absent or odd fields fall
 * back to a default. The count from pullsMade fits nextTier and countLine, and tierCount gives the
 * tiers that countLine compares it with.
 */
#include "views/activity/money_cat_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/number.h"

namespace money_cat {

namespace {

// Floors a number or numeric text, so 12.7 gives 12; anything else, NaN and infinity included,
// gives the fallback.
int64_t whole(const Value& v, int64_t fallback = 0) {
    const std::optional<double> n = numberOrNumericText(v);
    return n && std::isfinite(*n) ? static_cast<int64_t>(std::floor(*n)) : fallback;
}

}  // namespace

// Counts from row 1 up to the first gap: rows 1, 2 and 4 count as 2.
int64_t tierCount(const Value& rows) {
    int64_t n = 0;
    while (rows.isTable() && rows.get(n + 1).isTable())
        ++n;
    return n;
}

Tier nextTier(const Value& rows, int64_t pullsMade) {
    const Value row = rows.isTable() ? rows.get(pullsMade + 1) : Value();
    if (!row.isTable()) return {};
    return {whole(row.get("principalAmount")), whole(row.get("maxGet"))};
}

Count countLine(int64_t made, int64_t allowed, int64_t tiers, int64_t nextVip,
                int64_t nextAllowed) {
    // Checked before the allowance, so used-up tiers win even when more pulls are allowed.
    if (made >= tiers) return {"activity103_count_desc3", {}, false};
    if (allowed <= made) {
        // No higher level allows more: the pulls-left line with 0.
        if (nextVip <= 0) return {"activity103_count_desc", {0}, false};
        // With 3 allowed now and 5 at VIP 4, the arguments are 4 and 2.
        return {"activity103_count_desc2", {nextVip, nextAllowed - allowed}, false};
    }
    return {"activity103_count_desc", {allowed - made}, true};
}

int64_t pullsMade(const Value& progress, int64_t absent) {
    if (!progress.isTable() || progress.get("times").isNil()) return absent;
    return whole(progress.get("times"), absent);
}

std::array<int, kColumns> reelDigits(int64_t amount) {
    std::array<int, kColumns> digits{};
    int64_t v = amount < 0 ? 0 : amount;
    // Filled from the right: 42 gives 000042 and 1234567 gives 234567.
    for (int i = kColumns - 1; i >= 0; --i) {
        digits[static_cast<size_t>(i)] = static_cast<int>(v % 10);
        v /= 10;
    }
    return digits;
}

int64_t columnSteps(int column, int from, int to) {
    // The base is whole turns of ten, so it does not change the final digit: 240 steps for column
    // 1, 40 for column 6. From 8 to 3 adds 5 more.
    const int64_t base = 10 * (4 + 4 * (kColumns - column));
    return base + (from <= to ? to - from : 10 + to - from);
}

double stepSeconds(int64_t left) {
    if (left <= 2) return 0.4;
    if (left <= 5) return 0.2;
    return 0.03;
}

int64_t amountOf(const Value& rewardShow) {
    if (!rewardShow.isTable()) return 0;
    std::optional<double> bestKey;
    int64_t amount = 0;
    rewardShow.asTable().forEach([&](const Value& k, const Value& v) {
        const std::optional<double> key = numberOrNumericText(k);
        if (!key) return;
        // Keys compare as numbers, so "2" comes before "10"; keys that are not numeric are skipped
        // above.
        if (!bestKey || *key < *bestKey) {
            bestKey = key;
            amount = whole(v);
        }
    });
    return amount;
}

std::vector<Value> winLogEntries(const Value& record) {
    struct Entry {
        std::optional<double> time;
        std::string key;
        Value value;
    };
    std::vector<Entry> entries;
    if (record.isTable())
        record.asTable().forEach([&](const Value& k, const Value& v) {
            if (!v.isTable()) return;
            entries.push_back({numberOrNumericText(v.get("logTimer")), textOrNumberText(k), v});
        });
    // The key settles equal times, because std::sort gives equal elements no fixed order. Keys
    // compare as text, so "10" comes before "9".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.time.has_value() != b.time.has_value()) return a.time.has_value();
        if (a.time && *a.time != *b.time) return *a.time > *b.time;
        return a.key < b.key;
    });
    std::vector<Value> out;
    for (const Entry& e : entries)
        out.push_back(e.value);
    return out;
}

}  // namespace money_cat

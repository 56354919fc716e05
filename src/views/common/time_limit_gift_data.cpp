/*
 * Reads the gift record without changing it and tells which packs a gift has, when they end, which
 * are bought and which gift is still open at a given time. The readers test the record's shape
 * first, so one that is not a table gives an empty result instead of a failure. highestOpenGift
 * builds on the key, end-time and purchase readers, and it shares the strict whole-number parser
 * with textCost.
 */
#include "views/common/time_limit_gift_data.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "base/format.h"

namespace gift {

namespace {

bool listHolds(const Value& list, const std::string& key) {
    const ::Table* t = list.tablePtr();
    if (!t) return false;
    bool found = false;
    t->forEach([&](const Value&, const Value& v) {
        if (v.isString() && v.asString() == key) found = true;
    });
    return found;
}

// Only spaces are trimmed, and the rest must be used up to the last character: " 12 " gives 12,
// while "12x", "+5", an empty text and a number too big for int64_t give nothing.
std::optional<int64_t> wholeNumber(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
}

}  // namespace

std::vector<std::string> packKeys(const Value& record, int64_t giftId) {
    std::vector<std::string> keys;
    if (!record.isTable()) return keys;
    for (int n = 1; n <= kMaxPacks; ++n) {
        // Gift 7 tries "7_1" to "7_20". A missing number does not end the loop, so a record with
        // packs 1 and 3 gives both keys.
        std::string key = formatText("%s_%s", giftId, n);
        if (!record.get(key).isNil()) keys.push_back(std::move(key));
    }
    return keys;
}

Value packOf(const Value& record, const std::string& key) {
    const Value pack = record.isTable() ? record.get(key).get(2) : Value();
    return pack.isTable() ? pack : makeTable();
}

std::optional<double> endTimeOf(const Value& record, const std::string& key) {
    const Value end = record.isTable() ? record.get(key).get(1) : Value();
    if (!end.isNumber()) return std::nullopt;
    return end.asNumber();
}

bool bought(const Value& record, const std::string& key) {
    return record.isTable() && listHolds(record.get("buyRecord"), key);
}

std::optional<int64_t> highestOpenGift(const Value& record, double now) {
    std::set<int64_t> ids;
    if (const ::Table* offered = record.isTable() ? record.get("record").tablePtr() : nullptr) {
        offered->forEach([&](const Value&, const Value& key) {
            if (!key.isString()) return;
            const std::string_view k = key.asString();
            // A key without "_" is taken whole, as substr accepts npos. The set drops the repeats
            // that several packs of one gift cause and sorts the ids for the walk from the highest
            // down.
            const size_t bar = k.find('_');
            if (std::optional<int64_t> id = wholeNumber(k.substr(0, bar))) ids.insert(*id);
        });
    }
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const std::vector<std::string> keys = packKeys(record, *it);
        if (keys.empty()) continue;
        const std::optional<double> end = endTimeOf(record, keys.front());
        // An end equal to `now` has already passed.
        if (end && *end <= now) continue;
        if (std::any_of(keys.begin(), keys.end(),
                        [&](const std::string& k) { return !bought(record, k); }))
            return *it;
    }
    return std::nullopt;
}

std::optional<TextCost> textCost(const Value& cost) {
    if (!cost.isString()) return std::nullopt;
    std::string_view pair = cost.asString();
    pair = pair.substr(0, pair.find('|'));
    const size_t comma = pair.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<int64_t> currency = wholeNumber(pair.substr(0, comma));
    // "3,100|4,5" is cut to "3,100" and gives currency 3, amount 100. "3,1,2" fails because "1,2"
    // is not a whole number.
    const std::optional<int64_t> amount = wholeNumber(pair.substr(comma + 1));
    if (!currency || !amount || *amount <= 0) return std::nullopt;
    return TextCost{*currency, *amount};
}

bool counts(const Value& field) {
    return field.isNumber() || (field.isString() && !field.asString().empty());
}

}  // namespace gift

/*
 * Turns loosely typed notice data into a sorted list and keeps a read record in step with it.
 * readRecord hands out a table that can be written to, markNotice sets the entry of one notice in
 * it, and pruneRecord removes the entries whose notice is gone. markNotice asks noticeItems
 * whether a reward is attached but takes the claimed state as an argument, which is what
 * rewardClaimed computes.
 */
#include "views/city/gonggao/gonggao_rules.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "base/log.h"
#include "base/number.h"

namespace gonggao_rules {

namespace {

constexpr std::string_view kTag = "[Gonggao]";

// The sort key: (no orderId, -orderId, id not a number, id); compared as a tuple it is a strict
// weak ordering whatever the records hold.
std::tuple<bool, double, bool, double> orderKey(const Value& notice) {
    const Value order = notice.get("orderId");
    const Value id = notice.get("id");
    // false sorts before true, so numbered notices lead: orderId 5 with id 2 gives (false, -5,
    // false, 2) and precedes orderId 3, whose second part is -3.
    return {!order.isNumber(), order.isNumber() ? -order.asNumber() : 0, !id.isNumber(),
            id.isNumber() ? id.asNumber() : 0};
}

// Item ids by number, whether a key came as a number or as its text.
double itemKey(const Value& id) {
    if (id.isNumber()) return id.asNumber();
    // strtod gives 0 for text that does not start with a number. Comparing as numbers puts "9"
    // before "10", which text order would reverse.
    return std::strtod(textOrNumberText(id).c_str(), nullptr);
}

}  // namespace

std::vector<Value> orderNotices(const Value& notices) {
    std::vector<Value> out;
    const Table* table = notices.tablePtr();
    if (!table) return out;
    table->forEach([&](const Value& key, const Value& notice) {
        if (notice.isTable()) {
            out.push_back(notice);
        } else {
            logf(LogLevel::Warn, kTag, "notice {} is not a record; skipped", textOrNumberText(key));
        }
    });
    // Stable, so notices with equal keys keep the order in which the table was walked.
    std::stable_sort(out.begin(), out.end(),
                     [](const Value& a, const Value& b) { return orderKey(a) < orderKey(b); });
    return out;
}

int64_t highestId(const std::vector<Value>& notices) {
    int64_t top = -1;
    for (const Value& notice : notices) {
        const Value id = notice.get("id");
        top = std::max(top, id.isNumber() ? static_cast<int64_t>(id.asNumber()) : int64_t{-1});
    }
    return top;
}

std::vector<std::pair<Value, Value>> noticeItems(const Value& notice) {
    std::vector<std::pair<Value, Value>> out;
    const Table* items = notice.get("items").tablePtr();
    if (!items) return out;
    items->forEach([&](const Value& id, const Value& count) {
        if (count.isNumber()) out.emplace_back(id, count);
    });
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return itemKey(a.first) < itemKey(b.first); });
    return out;
}

bool rewardClaimed(const Value& flags, const Value& notice) {
    if (!flags.isTable()) return false;
    const Value flag = flags.get("bulletinReward" + textOrNumberText(notice.get("id")));
    // A stored 0 counts as not claimed, whatever truthy() says of a zero.
    return flag.truthy() && !(flag.isNumber() && flag.asNumber() == 0);
}

Value readRecord(const Value& stored) {
    return stored.isTable() ? stored : makeTable();
}

void markNotice(const Value& record, const Value& notice, bool initial, bool claimed) {
    const Value id = notice.get("id");
    if (id.isNil()) return;
    // The writes run in order and a later one wins: a shown notice with unclaimed items goes to 1
    // and then back to 0. On an initial call an entry already at 1 stays, unless items are
    // unclaimed.
    if (record.get(id).isNil()) record.set(id, int64_t{0});
    if (!initial) record.set(id, int64_t{1});
    if (!claimed && !noticeItems(notice).empty()) record.set(id, int64_t{0});
}

void pruneRecord(const Value& record, const std::vector<Value>& notices) {
    const Table* table = record.tablePtr();
    if (!table) return;
    // Gathered first, because removing entries inside forEach would change the table while it is
    // being walked.
    std::vector<Value> gone;
    table->forEach([&](const Value& id, const Value&) {
        const bool listed = std::any_of(notices.begin(), notices.end(),
                                        [&](const Value& n) { return n.get("id") == id; });
        if (!listed) gone.push_back(id);
    });
    for (const Value& id : gone)
        record.set(id, Value());
}

}  // namespace gonggao_rules

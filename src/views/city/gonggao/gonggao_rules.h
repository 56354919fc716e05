#pragma once
// The notice board's rules over its data: the order of the notices, the highest id, the claimed
// flag and the city's read record (notice id -> 0 while its title carries a dot, 1 once opened
// with nothing left to claim).

#include <cstdint>
#include <vector>

#include "base/value.h"

namespace gonggao_rules {

// The notices of a map or list, records only (others are logged and skipped), in board order:
// the higher `orderId` first, notices without one after all that have one, then the lower `id`
// (ids that are not numbers after the others).
std::vector<Value> orderNotices(const Value& notices);

// The highest `id`; an id that is not a number counts -1, as does an empty list.
int64_t highestId(const std::vector<Value>& notices);

// The notice's items that count: entries whose count is a number.
std::vector<std::pair<Value, Value>> noticeItems(const Value& notice);

// Whether the flag record (modules record 3) marks the notice's reward claimed.
bool rewardClaimed(const Value& flags, const Value& notice);

// The stored read record: a record, else empty.
Value readRecord(const Value& stored);

// The notice's entry after it was added (`initial`) or shown: 0 when it had none, 1 once shown,
// 0 again while its items are unclaimed.
void markNotice(const Value& record, const Value& notice, bool initial, bool claimed);

// Drops the entries of ids that belong to none of the notices.
void pruneRecord(const Value& record, const std::vector<Value>& notices);

}  // namespace gonggao_rules

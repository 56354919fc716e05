#pragma once
// Allowances of counted actions by VIP level from `function_times`, what remains of them after
// the counts used in the daily counter record, and the VIP level of the next increase.

#include <cstdint>
#include <optional>

#include "base/value.h"

namespace function_times {

// The guild technology bonuses that four allowances add (skill-point purchases 10055, free
// common draws 10066, elite stage fights 10072, the regenerated skill-point cap 10085).
struct GuildBonuses {
    int64_t skillPointBuy = 0;
    int64_t freeCommonDraw = 0;
    int64_t eliteFights = 0;
    int64_t skillPointCap = 0;
};

// The allowance of an id at a VIP level: 0 without a row; above VIP 0 a level without a column
// falls back to the highest lower level that has one; plus the id's guild bonus.
int64_t allowance(int64_t id, int64_t vip, const GuildBonuses& bonuses = {});

// The count used so far in the daily counter record (numbered module 40): the entry of the id at
// `index`, under the instance id for per-stage counts; 0 when anything is missing.
int64_t usedCount(const Value& counters, int64_t id, int64_t index = 1,
                  std::optional<int64_t> instanceId = std::nullopt);

// The allowance less the used count. Negative when the allowance fell (a lost guild bonus):
// callers treat 0 or less as none left.
int64_t remaining(int64_t id, int64_t vip, const Value& counters, const GuildBonuses& bonuses = {},
                  int64_t index = 1, std::optional<int64_t> instanceId = std::nullopt);

// The lowest VIP level above vip, up to 99, whose own column (absent: 0) exceeds the column of
// vip (absent: 0); 0 when there is none or no row.
int64_t nextIncreaseVip(int64_t id, int64_t vip);

}  // namespace function_times

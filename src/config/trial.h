#pragma once
// Rules over the coin-trial and chaos-trial tables (`damage_reward`, `chaos_1`, `chaos_2`).

#include <cstdint>
#include <string>

#include "base/value.h"

namespace config {

struct DamageGoal {
    int64_t hurt = 0;  // the next damage threshold; 0 past the last
    int64_t gold = 0;
};
// The next damage goal of the coin trial: the first row, in row order, whose `hurt` is above
// the best damage.
DamageGoal nextDamageGoal(const Value& damageReward, double bestDamage);

// The chaos table of a difficulty: "chaos_" followed by the chaos record's `type` (1 when
// absent).
std::string chaosTableName(const Value& chaosType);

// Whether the bandit at `position` (its chaos row) shows on the map: not beaten (`kill`), its
// `beforeInstance` chest claimed (`rewardLine`) and fewer opponents beaten than its
// `closeInstance`.
bool banditShows(const Value& chaosRow, int64_t position, const Value& claimed, const Value& killed,
                 int64_t enemyIdx);

// The bandits a sweep up to progress p meets: rows with `mountainBandit` 1 and `beforeInstance`
// at most p.
int64_t banditsUpTo(const Value& chaosTable, int64_t progress);

}  // namespace config

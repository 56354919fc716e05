#pragma once
// What the battle modes' result requests are made of: card id lists, the win flag, stars from
// own deaths and the arenas' replay record.

#include <cstdint>

#include "base/value.h"
#include "battle/forward.h"

namespace battle {

// 1 for "win", else 0.
int64_t winFlag(const Gate& gate);
// 3 less the scene's count of own units dead for good, at least 0.
int64_t starsFromOwnDeaths(const Scene& scene);
// The own side's totalDamage of the damage records, 0 when none was kept.
double ownTotalDamage(const Scene& scene);
// The card ids of the own side's wave 1 unit records at ids 1 to maxId, in id order; lent
// heroes (isZhuJunCard) left out when asked.
Value ownWaveCardIds(const Gate& gate, int64_t maxId, bool withoutLent);
// The battle's serverFmtData with preData and the client version added.
Value replayRecord(const Value& battleData);

}  // namespace battle

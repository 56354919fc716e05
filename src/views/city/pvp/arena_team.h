#pragma once
// The player's defence team in an arena screen: its heroes in the team store and their heads laid
// in a row.

#include <cstdint>

#include "base/value.h"
#include "engine/node.h"

namespace arena_team {

// The heroes of the team store's team of that kind; nil when it has none.
Value defenceHeroes(int64_t teamKind);

// Replaces the holder's children by the heads of the owned heroes among `heros`, in the team's
// order by card id, laid from the last at x 0 to the first, each scaled and `gap` apart; returns
// their summed power.
double layHeads(engine::Node& holder, const Value& heros, double scale, double gap);

}  // namespace arena_team

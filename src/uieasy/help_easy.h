#pragma once
// The UI kit's help helpers (module help_easy): the reward brackets that the arenas' rules
// buttons pass to the help screen ("common.help_view", its serverTsv).

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// The reward brackets {min, max, rewards = list of {item id, count}} of an arena's reward table,
// one per row in the table's own walk order, for dungeon types 101 (rows {min, max, item map,
// second item map}), 102 (rows {min, max, rewardItemId1, rewardItemNum1, ... to 10}, up to the
// first absent id) and 103 (rows {min, max, item map}); a row that is no record is left out.
// Any other dungeon type gets the table back unchanged; nil when either argument is nil.
Value exchangeRewardTsvInHelpView(const Value& rewardTable, const Value& dungeonType);

// The module's members in the table.
void addHelpEasy(Table& table);

}  // namespace uieasy

#pragma once
// Small readers of the player's numbered records as the table rules need them: story progress
// and membership in the claimed-id lists and shown-id sets.

#include <cstdint>

#include "base/value.h"

namespace records {

// Whether the story stage {dungeon type, chapter, place} was passed: the dungeon record
// (numbered module 11) holds a star count of 0 or more for it. A stage passed with no star
// counts.
bool stagePassed(const Value& dungeon, int64_t type, int64_t chapter, int64_t place);
// The same for a stage cell of a table; a cell that is not a list of three numbers is no stage
// and gives false.
bool stagePassed(const Value& dungeon, const Value& stage);

// Whether id belongs to a claimed list ({5, 7}) or a set ({[5] = true}). Neither form mistakes
// the positions of a list for members.
bool containsId(const Value& listOrSet, int64_t id);

// The number of entries of a record that is a list or a set; 0 for anything else.
int64_t memberCount(const Value& listOrSet);

}  // namespace records

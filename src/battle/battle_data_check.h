#pragma once
// The shape check of a battle record from outside the client's own builders (a battle file, a
// replay, another player's record): the kinds and ranges of the fields the engine reads, and the
// number of waves and of units in a wave. The engine itself reads leniently; a driver
// that takes records from files checks them first and refuses a bad one with a clear error.

#include <string>

#include "base/result.h"
#include "base/value.h"

namespace battle {

// Ok, or an error naming the first bad field by its path ("roleData.cards.1.1001.dataTb.hp: text
// where a number is expected").
[[nodiscard]] Result<void> checkBattleData(const Value& battleData);

// A battle record from a JSON file (battle-sim's form): read, decoded, its numeric-looking keys
// made numbers and checked. The error is one line that starts with the file's name.
[[nodiscard]] Result<Value> readBattleRecord(const std::string& file);

}  // namespace battle

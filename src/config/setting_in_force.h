#pragma once
// The value in force of the settings table `config`: the cell named by the build's channel id
// when the row has that cell, whatever it holds (0 included), else the row's `val`.

#include <string_view>

#include "base/value.h"

namespace config {

// Nil when the row has neither cell. An empty channel stands for a build without a channel id,
// which uses `val`. A list value is the row's own list, not a copy.
Value valueInForce(const Value& row, std::string_view channel);

// Every setting of a `config` table mapped to its value in force, in the table's order; a
// setting without one is left out, so it reads as absent.
Value settingsInForce(const Value& configTable, std::string_view channel);

}  // namespace config

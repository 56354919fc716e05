#pragma once
// The status record that GameModel keeps from the last reply that carried one, for the weather
// arena's weather; nil before any.

#include "base/value.h"

namespace weather_status {

Value modelStatus();

}  // namespace weather_status

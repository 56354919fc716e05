#pragma once
// The UI kit's local settings member: the player's display and notification switches between
// the device's local entry "PUSH_TEAM" and the live tables ui::DISPLAY_SETTINGS and
// ui::NOTIFY_SETTINGS.

#include "base/value.h"

namespace uieasy {

// Copies every switch of the two tables that the given record (nil: the stored "PUSH_TEAM"
// record) holds with a value other than nil or the empty text into the tables, then stores that
// record under "PUSH_TEAM", or the defaults of both tables when there was none. A stored entry
// that is no JSON object counts as none and is replaced by the defaults, with a warning; a switch
// whose value is not true or false is left as it is, with a warning. A given value that is neither
// nil nor a table is a programming error (std::invalid_argument).
void syncLocalSettings(const Value& settings = Value());

}  // namespace uieasy

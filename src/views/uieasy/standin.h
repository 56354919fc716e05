#pragma once
// Stand-ins for the UI-kit members (`uieasy`) that the push dispatch raises through its host (the
// scrolling notice and the floating tip). They do what those members promise and no more (the
// tip is only logged), and go when the kit's tips and notices are built.

#include <string_view>

#include "base/value.h"

namespace uieasy {

// Posts "paomadeng_refresh" with the notice text; the scrolling-notice bar shows it.
void showPaoMaDengNotice(const Value& text);

// A short floating tip; logged until the message layer exists.
void showTip(std::string_view text);

}  // namespace uieasy

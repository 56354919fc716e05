#pragma once
// Stand-ins for the UI-kit members (`uieasy`) that the push dispatch raises through its host (the
// scrolling notice and the floating tip). They do what those members promise and no more (the
// tip is only logged), and go when the kit's tips and notices are built. The currency and
// attribute-text stand-ins below serve the gear helpers and go when the currency helpers and the
// data lookups are built.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/value.h"

namespace uieasy {

// Posts "paomadeng_refresh" with the notice text; the scrolling-notice bar shows it.
void showPaoMaDengNotice(const Value& text);

// A short floating tip; logged until the message layer exists.
void showTip(std::string_view text);

// The amount held of a currency or item id: the player field of a generic currency, else the
// item count of the id.
double getCurrencyCount(const Value& id);

// The cost check of a list of {id, count} pairs: {cynCount, cynPass, itemCount, itemPass, pass,
// check}; `pass` when at least one pair was compared and every one is covered. False for an
// absent or empty list.
Value whetherSomeOwnCountMoreThanNeed(const Value& costList);

// The attribute's name text and the value written as the attribute shows it; nothing for an
// unknown attribute type. With a value type (2 a percentage) the value is written by that type.
std::optional<std::pair<std::string, std::string>> getAttrNameAndValue(
    const Value& attrTypeId, const Value& value, const Value& valueType = Value());

}  // namespace uieasy

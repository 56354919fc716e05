#pragma once
// The channel settings `chan`: per distribution channel, its options (the numbers 1 to 9 and the
// named options) and the name counts that random role names draw from. The table comes from the
// deployment settings (def/settings.h); app::load installs it first.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/value.h"

namespace chan {

// Installs the table: channel id to {options = {...}, names = {xingMax, mingMax}}.
void load(Value channels);

// One option of a channel; nil when the channel or the option has none.
Value getChannelInfo(std::string_view channel, const Value& key);

// The numbers of family-name and given-name rows of the name table to draw from.
struct NameInfo {
    int64_t xingMax = 0;
    int64_t mingMax = 0;
};
// Nothing for a channel without name settings.
std::optional<NameInfo> getChannelNameInfo(std::string_view channel);

}  // namespace chan

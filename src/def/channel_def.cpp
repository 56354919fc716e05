/*
 * Holds one channel table, replaced whole by load, and answers lookups from it.
 */
#include "def/channel_def.h"

namespace chan {

namespace {
Value gChannels;
}  // namespace

void load(Value channels) {
    gChannels = std::move(channels);
}

// An unknown channel travels down the chain as nil, so callers need no check first.
Value getChannelInfo(std::string_view channel, const Value& key) {
    return gChannels.get(Value(channel)).get("options").get(key);
}

std::optional<NameInfo> getChannelNameInfo(std::string_view channel) {
    Value names = gChannels.get(Value(channel)).get("names");
    if (!names.isTable()) return std::nullopt;
    return NameInfo{names.getInt("xingMax"), names.getInt("mingMax")};
}

}  // namespace chan

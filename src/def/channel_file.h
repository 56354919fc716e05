#pragma once
// The build's channel file "res/channel.plist": a flat key-value record in a subset of the XML
// property-list form (docs/channel-and-settings.md): one <dict> inside <plist> whose values are
// <string>, <integer>, <real>, <true/> or <false/>.

#include <string>
#include <string_view>

#include "base/result.h"
#include "base/value.h"

namespace app {

inline constexpr std::string_view CHANNEL_FILE_NAME = "channel.plist";

// The record of the file: key to text, integer, real or boolean. Anything outside the subset is
// an error with its byte position.
[[nodiscard]] Result<Value> parseChannelFile(std::string_view text);
[[nodiscard]] Result<Value> readChannelFile(const std::string& path);

}  // namespace app

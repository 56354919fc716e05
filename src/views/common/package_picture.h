#pragma once
// Pictures that callers and data rows name (help markup, award titles and markers) are package
// paths: a name that would leave the package shows the shared placeholder instead.

#include <string>
#include <string_view>

#include "base/value.h"

namespace views {

// The path when it stays inside the package: a text, not empty, not absolute, without ".." and
// without a scheme ("http:"). Otherwise ui::TEXTURE_UNKNOWN_PATH, logged under the tag.
std::string packagePicture(const Value& path, std::string_view logTag);

}  // namespace views

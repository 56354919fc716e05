#pragma once
// The resource names of the battle's design rows (map elements, projectile and effect skeletons,
// sounds) as pieces of a path: only a text that stays inside the package is used.

#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"

namespace battleview {

// The name when it is a text that is not empty, not absolute and holds no ".." step; else
// nothing, with one line under the tag naming what the name was for.
std::optional<std::string> confinedRes(const Value& res, std::string_view tag,
                                       std::string_view what);

}  // namespace battleview

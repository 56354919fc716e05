#pragma once
// Picture names that arrive in server rows. Such a name is resolved inside the resource root
// only: an empty name, an absolute path, a ".." step, a NUL byte or a "scheme:" prefix
// ("http:", "file:", "C:") is refused, so a row can never point a screen at a file outside the
// package or at the network.

#include <optional>
#include <string>
#include <string_view>

namespace config {

// The name followed by extension, or none when the name is refused; the caller then draws its
// placeholder.
std::optional<std::string> serverPicture(std::string_view name, std::string_view extension = {});

}  // namespace config

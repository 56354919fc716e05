#pragma once
// Reading the packaged content (layouts, skeleton descriptors, font descriptors, the resource
// manifest) by its relative name ("res/ui/Json/ui_main.json").
//
// By default a name is a plain file under the content root (the folder that holds "res/"; "./"
// until set). The platform's file utilities, with their search paths and patch folder, take over
// through setContentSource. Names come from data, so every name is confined first: an empty or
// absolute name, a ".." step or a NUL byte reads as absent.

#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace engine::content {

void setRoot(std::string folder);
const std::string& root();

struct Source {
    std::function<bool(std::string_view name)> exists;
    std::function<Result<std::string>(std::string_view name)> read;
};
// Replaces the plain-file source; an empty source restores it.
void setSource(Source source);

// Whether the name is acceptable as a relative content name at all.
bool isConfined(std::string_view name);
bool exists(std::string_view name);
[[nodiscard]] Result<std::string> readText(std::string_view name);

}  // namespace engine::content

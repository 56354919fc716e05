#pragma once
// Whole-file reading and atomic writing on plain paths. Search paths and the confinement of
// data-built paths live in the engine's file utilities, which use these.

#include <string>
#include <string_view>

#include "base/result.h"

[[nodiscard]] Result<std::string> readWholeFile(const std::string& path);
bool fileExists(const std::string& path);
// Writes a temporary file beside the target and renames it over the target.
[[nodiscard]] Result<void> writeFileAtomic(const std::string& path, std::string_view bytes);

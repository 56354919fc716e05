#pragma once
// Whole-file reading and atomic writing on plain paths, and the name check of relative paths built
// from data. Search paths and the joining of such paths to a root live in the engine's file
// utilities, which use these.

#include <string>
#include <string_view>

#include "base/result.h"

// Why a relative path built from data may not be joined to a root: "empty", "NUL byte",
// "absolute" or "\"..\" step"; nullptr when it may. "." steps and repeated slashes are harmless.
const char* relativePathFault(std::string_view path);

[[nodiscard]] Result<std::string> readWholeFile(const std::string& path);
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
// Whether the file name ends in the extension (".png"), letters in either case, after a name.
bool hasExtension(std::string_view path, std::string_view extension);
// Writes a temporary file beside the target and renames it over the target.
[[nodiscard]] Result<void> writeFileAtomic(const std::string& path, std::string_view bytes);

/*
 * Resolves relative content names against either the root folder or an installed source, after the
 * same name check in both cases.
 */
#include "engine/content_files.h"

#include "base/file.h"

namespace engine::content {

namespace {

std::string gRoot = "./";
Source gSource;

}  // namespace

void setRoot(std::string folder) {
    // "data" becomes "data/", since names are appended directly; an empty folder stays empty,
    // leaving names relative to the working directory.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    gRoot = std::move(folder);
}

const std::string& root() {
    return gRoot;
}

void setSource(Source source) {
    gSource = std::move(source);
}

bool isConfined(std::string_view name) {
    return relativePathFault(name) == nullptr;
}

bool exists(std::string_view name) {
    if (!isConfined(name)) return false;
    // Each function of the source is tested separately, so one that is left empty falls back to
    // the plain file.
    if (gSource.exists) return gSource.exists(name);
    return fileExists(gRoot + std::string(name));
}

Result<std::string> readText(std::string_view name) {
    if (!isConfined(name)) return Error{"refused content name \"" + std::string(name) + "\""};
    Result<std::string> text =
        gSource.read ? gSource.read(name) : readWholeFile(gRoot + std::string(name));
    // Drops a leading UTF-8 byte order mark, which a parser could take for content.
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

}  // namespace engine::content

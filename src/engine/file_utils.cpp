/*
 * Turns relative names into file paths and does the reading and writing behind one shared
 * FileUtils object. A read goes through fullPathFor(), which tries the search folders in order,
 * and then loads the whole file; a write goes through writablePathFor() to an atomic write. Both
 * build their paths in confinePath(). Changing a base folder rebuilds the search list, so a custom
 * list has to be set after the folders.
 */
#include "engine/file_utils.h"

#include <filesystem>
#include <system_error>

#include "base/file.h"
#include "base/log.h"
#include "engine/content_files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "[FileUtils]";

// An empty path stays empty: a slash added to it would turn the working directory into the
// filesystem root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

Error refuse(std::string_view relative, std::string_view why) {
    // The path comes from data: print it escaped, never raw.
    std::string shown;
    // Unsigned, because with a signed char the bytes of non-ASCII UTF-8 text would be negative and
    // turn into '?' as well.
    for (unsigned char c : relative)
        shown += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    std::string msg = "refused path \"" + shown + "\": " + std::string(why);
    logError(kTag, msg);
    return Error{msg};
}

}  // namespace

Result<std::string> confinePath(std::string_view root, std::string_view relative) {
    if (const char* why = relativePathFault(relative)) return refuse(relative, why);
    std::string out = withSlash(std::string(root));
    out.append(relative);
    return out;
}

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

FileUtils::FileUtils() : writablePath_("./"), packageRoot_("./") {
    resetSearchPaths();
}

void FileUtils::resetSearchPaths() {
    searchPaths_ = {patchPath()};
    if (!artFolder_.empty()) searchPaths_.push_back(artFolder_);
    searchPaths_.push_back(packageRoot_);
}

void FileUtils::setArtFolder(std::string path) {
    artFolder_ = path.empty() ? std::string() : withSlash(std::move(path));
    resetSearchPaths();
}

void FileUtils::setWritablePath(std::string path) {
    writablePath_ = withSlash(std::move(path));
    resetSearchPaths();
}

void FileUtils::setPackageRoot(std::string path) {
    packageRoot_ = withSlash(std::move(path));
    resetSearchPaths();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (auto& p : paths)
        searchPaths_.push_back(withSlash(std::move(p)));
}

Result<std::string> FileUtils::fullPathFor(std::string_view name) const {
    for (const auto& dir : searchPaths_) {
        auto path = confinePath(dir, name);
        // The fault lies in the name, not in the folder, so trying the next folder would only log
        // the same refusal again.
        if (!path) return path.error();
        if (fileExists(*path)) return path;
    }
    return Error{"not found: " + std::string(name)};
}

// A refused name gives false here, but the refusal is still logged.
bool FileUtils::exists(std::string_view name) const {
    return fullPathFor(name).ok();
}

Result<std::string> FileUtils::readText(std::string_view name) const {
    auto path = fullPathFor(name);
    if (!path) return path.error();
    auto text = readWholeFile(*path);
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

// Keeps the bytes as stored, a byte-order mark included, unlike readText().
Result<std::vector<uint8_t>> FileUtils::readBytes(std::string_view name) const {
    auto path = fullPathFor(name);
    if (!path) return path.error();
    auto text = readWholeFile(*path);
    if (!text) return text.error();
    return std::vector<uint8_t>(text->begin(), text->end());
}

Result<std::string> FileUtils::writablePathFor(std::string_view name) const {
    return confinePath(writablePath_, name);
}

// Writing "patch/res/a.plist" puts the file where a default lookup of "res/a.plist" looks first.
Result<void> FileUtils::writeFile(std::string_view name, std::string_view bytes) const {
    auto path = writablePathFor(name);
    if (!path) return path.error();
    std::error_code ec;
    fs::path parent = fs::path(*path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // A folder that already exists leaves ec clear, and so does a path without a parent.
    if (ec) return Error{"cannot create the folder of " + *path + ": " + ec.message()};
    return writeFileAtomic(*path, bytes);
}

void useFileUtilsForContent() {
    // The lambdas ask instance() at each call, so folders changed later take effect without
    // installing the source again.
    content::setSource({
        [](std::string_view name) { return FileUtils::instance().exists(name); },
        [](std::string_view name) { return FileUtils::instance().readText(name); },
    });
}

}  // namespace engine

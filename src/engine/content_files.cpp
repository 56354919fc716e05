#include "engine/content_files.h"

#include "base/file.h"

namespace engine::content {

namespace {

std::string gRoot = "./";
Source gSource;

}  // namespace

void setRoot(std::string folder) {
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
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool exists(std::string_view name) {
    if (!isConfined(name)) return false;
    if (gSource.exists) return gSource.exists(name);
    return fileExists(gRoot + std::string(name));
}

Result<std::string> readText(std::string_view name) {
    if (!isConfined(name)) return Error{"refused content name \"" + std::string(name) + "\""};
    Result<std::string> text =
        gSource.read ? gSource.read(name) : readWholeFile(gRoot + std::string(name));
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

}  // namespace engine::content

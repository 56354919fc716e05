#include "config/server_picture.h"

#include "base/file.h"

namespace config {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A URI scheme and its colon at the start: a letter, then letters, digits, "+", "-" or ".".
bool hasScheme(std::string_view name) {
    if (name.empty() || !isAsciiLetter(name.front())) return false;
    for (char c : name.substr(1)) {
        if (c == ':') return true;
        if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

}  // namespace

std::optional<std::string> serverPicture(std::string_view name, std::string_view extension) {
    if (relativePathFault(name) || hasScheme(name)) return std::nullopt;
    std::string out(name);
    out.append(extension);
    return out;
}

}  // namespace config

/*
 * Splits an address into the parts a client connects with, and joins host and port again for the
 * Host header. The text is cut first at "://", then at the first of "/", "?" or "#", which leaves
 * the authority and the tail; the authority then gives host and port, the tail the request target.
 * The first bad part ends the parse with an error.
 */
#include "engine/net/url.h"

#include <cctype>

namespace engine {

namespace {

uint16_t defaultPort(std::string_view scheme) {
    return (scheme == "https" || scheme == "wss") ? 443 : 80;
}

}  // namespace

std::string Url::hostHeader() const {
    // A colon in the host marks an IPv6 literal, whose brackets parseUrl() removed: "::1" with
    // http and port 8080 gives "[::1]:8080".
    std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port != defaultPort(scheme)) h += ":" + std::to_string(port);
    return h;
}

Result<Url> parseUrl(std::string_view text) {
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F) return Error{"address holds a space or control byte"};
    size_t sep = text.find("://");
    if (sep == std::string_view::npos) return Error{"address has no scheme"};
    Url url;
    for (char c : text.substr(0, sep))
        url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (url.scheme != "http" && url.scheme != "https" && url.scheme != "ws" && url.scheme != "wss")
        return Error{"unsupported scheme: " + url.scheme};
    std::string_view rest = text.substr(sep + 3);
    size_t authEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authEnd);
    std::string_view tail = authEnd == std::string_view::npos ? "" : rest.substr(authEnd);
    if (authority.find('@') != std::string_view::npos) return Error{"user info in address"};

    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return Error{"unclosed IPv6 literal"};
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return Error{"bad text after IPv6 literal"};
            portText = after.substr(1);
            // A colon must be followed by digits, so an empty portText further down can only mean
            // that no port was named.
            if (portText.empty()) return Error{"empty port"};
        }
    } else {
        size_t colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return Error{"empty port"};
        }
    }
    if (url.host.empty()) return Error{"address has no host"};
    url.port = defaultPort(url.scheme);
    if (!portText.empty()) {
        unsigned long port = 0;
        for (char c : portText) {
            // At most five digits are let through, so the sum stays within 99999 and cannot
            // overflow before the range check.
            if (!std::isdigit(static_cast<unsigned char>(c)) || portText.size() > 5)
                return Error{"bad port"};
            port = port * 10 + static_cast<unsigned long>(c - '0');
        }
        if (port == 0 || port > 65535) return Error{"bad port"};
        url.port = static_cast<uint16_t>(port);
    }
    tail = tail.substr(0, tail.find('#'));
    // A query straight after the host gets its slash here: "?a=1#b" loses the fragment, then
    // becomes "/?a=1".
    url.target = tail.empty() || tail.front() != '/' ? "/" + std::string(tail) : std::string(tail);
    return url;
}

}  // namespace engine

#pragma once
// Addresses of the HTTP and WebSocket clients: scheme, host, port and request target.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace engine {

struct Url {
    std::string scheme;  // "http", "https", "ws" or "wss", lower case
    std::string host;    // without brackets for an IPv6 literal
    uint16_t port = 0;   // the scheme's default when the address names none
    std::string target;  // path and query, "/" at least; the fragment is dropped
    bool secure() const { return scheme == "https" || scheme == "wss"; }
    // "host" or "host:port" as the Host header wants it (the port only when not the default).
    std::string hostHeader() const;
};

// Refuses other schemes, a missing host, a bad port, user info and any byte that could end a
// request line (controls, space, DEL).
[[nodiscard]] Result<Url> parseUrl(std::string_view text);

}  // namespace engine

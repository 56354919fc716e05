#pragma once
// The signed address that opens the game server's WebSocket: the host, the path "/ws" and the
// query fields VXAccountId, VXAccountSign, VXServerId, optionally reconnectPlayerId and
// reconnectSign, then VXTimeStamp and VXSign.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/value.h"

namespace wsaddress {

struct LoginQuery {
    Value accountId;
    Value accountSign;
    Value serverId;         // nil when no server is chosen: sent empty
    int64_t timeStamp = 0;  // the server clock's present time in whole Unix seconds
    // The reconnection fields are sent only when both are given.
    Value reconnectPlayerId;
    Value reconnectSign;
};

// "<scheme>://<host>/ws?..." with the fields in the server's order. VXSign signs the values as
// they are; in the address every byte of a value other than letters, digits and "-._~" is
// percent-encoded, so a value cannot add a field or end the query. Values are texts or numbers
// (whole numbers as plain digits); another kind throws ValueKindError.
std::string signedUrl(std::string_view scheme, std::string_view host, const LoginQuery& query,
                      std::string_view salt);

// RFC 3986 percent-encoding of everything but the unreserved characters (upper-case hex).
std::string percentEncode(std::string_view value);

}  // namespace wsaddress

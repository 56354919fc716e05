#pragma once
// The TLS settings of the https and wss clients: peers are verified against the system's
// certificate authorities and any certificate trusted here, and their name (or IP address)
// must match the address.

#include <string>
#include <string_view>

#include "base/result.h"

namespace boost::asio::ssl {
class context;
}
struct ssl_st;

namespace engine::tls {

boost::asio::ssl::context& clientContext();
// Trusts one more certificate in PEM form (a private deployment's authority, a test server).
[[nodiscard]] Result<void> trustCertificate(std::string_view pem);
// Names the peer on a client connection: SNI and the name check for a host name, the address
// check for an IP literal. False when OpenSSL refuses the name.
bool setPeerName(ssl_st* ssl, const std::string& host);

}  // namespace engine::tls

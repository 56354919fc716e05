#pragma once
// The TLS settings of the https and wss clients: peers are verified against the system's
// certificate authorities and, for a client given a TlsTrust, the certificates trusted there; and
// their name (or IP address) must match the address.
//
// Trust belongs to the client that added it: a TlsTrust is made by its owner (a private
// deployment's link, a test) and handed to each HttpRequest or WebSocket that should use it, so
// a certificate trusted for one client never reaches another. Nothing is ever added to the
// shared context of the clients without one.

#include <memory>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/result.h"

namespace boost::asio::ssl {
class context;
}
struct ssl_st;

namespace engine {

// The system's authorities plus the certificates trusted on this object. The clients it is given
// to hold it while they connect.
class TlsTrust final : public RefCounted {
public:
    static Ref<TlsTrust> create();
    ~TlsTrust() override;
    TlsTrust(const TlsTrust&) = delete;
    TlsTrust& operator=(const TlsTrust&) = delete;

    // Trusts one more certificate in PEM form (a private deployment's authority, a test server)
    // for the clients of this object.
    [[nodiscard]] Result<void> trustCertificate(std::string_view pem);

    boost::asio::ssl::context& context();

private:
    TlsTrust();
    std::unique_ptr<boost::asio::ssl::context> context_;
};

namespace tls {

// The shared context of the clients without a TlsTrust: the system's authorities only.
boost::asio::ssl::context& clientContext();
// The context of a client: its trust's, or the shared one without.
boost::asio::ssl::context& contextOf(TlsTrust* trust);
// Names the peer on a client connection: SNI and the name check for a host name, the address
// check for an IP literal. False when OpenSSL refuses the name.
bool setPeerName(ssl_st* ssl, const std::string& host);

}  // namespace tls

}  // namespace engine

/*
 * Makes the OpenSSL client contexts that https and wss streams are built on, and names the peer on
 * each connection. A context belongs either to one TlsTrust, whose extra certificates go into that
 * context's own store, or to the single shared one made on first use; contextOf() picks by whether
 * a trust is given.
 */
#include "engine/net/tls.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl/context.hpp>

#include "base/log.h"

namespace engine {

namespace ssl = boost::asio::ssl;

namespace {

// A client context: TLS 1.2 or later, the system's authorities, peers verified.
std::unique_ptr<ssl::context> makeClientContext() {
    auto c = std::make_unique<ssl::context>(ssl::context::tls_client);
    c->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                   ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    boost::system::error_code ec;
    c->set_default_verify_paths(ec);
    // Only logged: the context still verifies peers, so a handshake then succeeds only against a
    // certificate added later.
    if (ec) logf(LogLevel::Warn, "[NET]", "no system certificate authorities: {}", ec.message());
    c->set_verify_mode(ssl::verify_peer);
    return c;
}

}  // namespace

Ref<TlsTrust> TlsTrust::create() {
    return Ref<TlsTrust>(new TlsTrust());
}

TlsTrust::TlsTrust() : context_(makeClientContext()) {}

TlsTrust::~TlsTrust() = default;

Result<void> TlsTrust::trustCertificate(std::string_view pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    // Reads the first certificate of the text only; a bundle needs one call for each.
    X509* cert = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (!cert) return Error{"not a PEM certificate"};
    X509_STORE* store = SSL_CTX_get_cert_store(context_->native_handle());
    int ok = X509_STORE_add_cert(store, cert);
    // The store took its own reference, so this one is dropped whether or not the add worked.
    X509_free(cert);
    ERR_clear_error();
    if (!ok) return Error{"certificate not added"};
    return {};
}

ssl::context& TlsTrust::context() {
    return *context_;
}

namespace tls {

ssl::context& clientContext() {
    // Never destroyed: a connection may still hold it while the process ends.
    static ssl::context* ctx = makeClientContext().release();
    return *ctx;
}

ssl::context& contextOf(TlsTrust* trust) {
    return trust ? trust->context() : clientContext();
}

bool setPeerName(SSL* ssl, const std::string& host) {
    boost::system::error_code ec;
    boost::asio::ip::make_address(host, ec);
    if (!ec) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
    return SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 &&
           SSL_set1_host(ssl, host.c_str()) == 1;
}

}  // namespace tls

}  // namespace engine

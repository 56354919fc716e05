/*
 * Makes a fresh P-256 key and a certificate signed with that same key, and returns both as PEM
 * text.
 */
#pragma once
// A self-signed certificate for 127.0.0.1, made in the test process, so that no private key is
// ever kept in the repository.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <string>

namespace test {

struct Certificate {
    std::string certPem;
    std::string keyPem;
};

// Copies the text before freeing the BIO, because the pointer points into the BIO's own buffer.
// This function takes over the BIO: the caller must not use it again.
inline std::string bioText(BIO* bio) {
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<size_t>(n));
    BIO_free(bio);
    return out;
}

inline Certificate makeLoopbackCertificate() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("no key");
    // X.509 versions count from zero: 2 means v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // An hour in the past, so a peer whose clock runs slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // A self-signed certificate has the same issuer and subject, so the CN has to be in the name
    // before this copy.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signed last, because the signature covers the fields and extensions set above.
    if (!X509_sign(cert, key, EVP_sha256())) throw std::runtime_error("cannot sign");
    BIO* c = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(c, cert);
    BIO* k = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    Certificate out{bioText(c), bioText(k)};
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

}  // namespace test

/*
 * Makes and stores Ed25519 keys, lists a patch folder in a manifest and signs it. makeKey and
 * readKey both end in fromSecret, which derives the public half from the 32 raw secret bytes.
 * signFolder has manifestOf build the text, writes it and signs that same string, so the signature
 * covers the exact bytes of the manifest file, final newline included. Keys and signatures are
 * written as base64 text.
 */
#include "patch_sign.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <filesystem>
#include <memory>

#include "base/file.h"
#include "base/json.h"
#include "base/value.h"
#include "engine/patch_manifest.h"

namespace patchsign {
namespace {

namespace fs = std::filesystem;
constexpr size_t kKeyBytes = 32;

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Builds a new OpenSSL key object on each call. It is null when OpenSSL refuses the bytes, so
// callers test it before use.
PKey privateKey(const Key& key) {
    return PKey(EVP_PKEY_new_raw_private_key(
                    EVP_PKEY_ED25519, nullptr,
                    reinterpret_cast<const unsigned char*>(key.secret.data()), key.secret.size()),
                &EVP_PKEY_free);
}

Key fromSecret(std::string secret) {
    Key key{std::move(secret), {}};
    PKey pkey = privateKey(key);
    unsigned char raw[kKeyBytes];
    size_t length = sizeof raw;
    // length goes in as the room in raw and comes back as the bytes written. On failure
    // publicBase64 stays empty.
    if (pkey && EVP_PKEY_get_raw_public_key(pkey.get(), raw, &length) == 1)
        key.publicBase64 =
            engine::base64Encode(std::string_view(reinterpret_cast<const char*>(raw), length));
    return key;
}

}  // namespace

Key makeKey() {
    std::string secret(kKeyBytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(secret.data()), static_cast<int>(kKeyBytes));
    return fromSecret(std::move(secret));
}

Result<Key> readKey(const std::string& path) {
    Result<std::string> text = readWholeFile(path);
    if (!text) return text.error();
    // writeKey ends the file with a newline, which is no part of the base64 text.
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r'))
        text->pop_back();
    std::optional<std::string> secret = engine::base64Decode(*text);
    if (!secret || secret->size() != kKeyBytes)
        return Error{path + ": not the base64 text of a 32-byte key"};
    return fromSecret(std::move(*secret));
}

Result<void> writeKey(const Key& key, const std::string& path) {
    return writeFileAtomic(path, engine::base64Encode(key.secret) + "\n");
}

std::string sign(const Key& key, std::string_view message) {
    PKey pkey = privateKey(key);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t length = sizeof signature;
    // Ed25519 does its own hashing, so the digest argument stays null and the message goes through
    // in one call.
    if (!pkey || !ctx ||
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature, &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1)
        return {};
    return engine::base64Encode(std::string_view(reinterpret_cast<const char*>(signature), length));
}

Result<std::string> manifestOf(const std::string& folder, std::string_view version,
                               std::string_view appVersion) {
    Value assets = makeTable();
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        // generic_string joins with forward slashes, so a nested file is keyed like "ui/logo.png".
        const std::string path = fs::relative(it->path(), folder).generic_string();
        // Leaving out both output files lets a folder be signed again without listing its earlier
        // manifest.
        if (path == engine::kPatchManifestName || path == engine::kPatchSignatureName) continue;
        Result<std::string> bytes = readWholeFile(it->path().string());
        if (!bytes) return bytes.error();
        assets.set(path, makeMap({{"sha256", engine::sha256Hex(*bytes)},
                                  {"size", static_cast<int64_t>(bytes->size())}}));
    }
    // A failed step of the walk ends the loop through ec, and this keeps a partial listing from
    // being returned as a manifest.
    if (ec) return Error{folder + ": " + ec.message()};
    Value manifest = makeMap({{"version", std::string(version)},
                              {"appVersion", std::string(appVersion)},
                              {"assets", assets}});
    return jsonEncode(manifest, JsonStyle::Pretty) + "\n";
}

Result<void> signFolder(const std::string& folder, const Key& key, std::string_view version,
                        std::string_view appVersion) {
    Result<std::string> manifest = manifestOf(folder, version, appVersion);
    if (!manifest) return manifest.error();
    const std::string base = folder + "/";
    // When this write fails, the signature file is left as it was.
    if (Result<void> w = writeFileAtomic(base + std::string(engine::kPatchManifestName), *manifest);
        !w)
        return w;
    return writeFileAtomic(base + std::string(engine::kPatchSignatureName),
                           sign(key, *manifest) + "\n");
}

}  // namespace patchsign

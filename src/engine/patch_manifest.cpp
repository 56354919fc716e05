/*
 * Turns a patch manifest's JSON text into a PatchManifest and supplies the digest, base64 and
 * signature helpers used to check a patch. readPatchManifest goes from the root record to each
 * asset, where patchPathFault judges the path and readAsset the record; the first fault ends in an
 * error for the whole text. verifyPatchSignature stands apart: it takes the raw message bytes and
 * parses nothing, so a caller can check the signature before or after reading. No state is kept
 * between calls.
 */
#include "engine/patch_manifest.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

#include "base/json.h"
#include "base/number.h"
#include "base/version_text.h"

namespace engine {
namespace {

constexpr size_t kDigestHexDigits = 64;
constexpr size_t kEd25519KeyBytes = 32;
constexpr size_t kEd25519SignatureBytes = 64;

// An empty text passes here; readAsset rules it out by comparing the length first.
bool isLowerHex(std::string_view text) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

Result<PatchAsset> readAsset(const std::string& path, const Value& record) {
    if (!record.isTable()) return Error{"asset " + path + " is not a record"};
    const Value digest = record.get("sha256");
    // Upper-case digits are refused, not folded, so a digest can be compared as plain text with
    // what sha256Hex gives.
    if (!digest.isString() || digest.asString().size() != kDigestHexDigits ||
        !isLowerHex(digest.asString()))
        return Error{"asset " + path + " has no sha256 of 64 lower-case hex digits"};
    const Value size = record.get("size");
    const std::optional<double> bytes = numberOf(size);
    // The cast drops any fraction, so 12.5 becomes 12, compares unequal and is refused, while 12
    // comes back as 12. The negative test has to come first, because casting a negative double
    // such as -5 to an unsigned type is undefined.
    if (!size.isNumber() || !bytes || *bytes < 0 ||
        *bytes != static_cast<double>(static_cast<uint64_t>(*bytes)))
        return Error{"asset " + path + " has no size in whole bytes"};
    return PatchAsset{std::string(digest.asString()), static_cast<uint64_t>(*bytes)};
}

}  // namespace

const char* patchPathFault(std::string_view path) {
    if (path.empty()) return "empty";
    if (path.front() == '/') return "absolute";
    if (path.find('\0') != std::string_view::npos) return "NUL byte";
    if (path.find('\\') != std::string_view::npos) return "backslash";
    // Walks the path one segment at a time: "a/b.png" gives "a", then "b.png". A trailing slash,
    // as in "a/", leaves start at the end of the text, so the last segment is empty and the path
    // is refused. Whole segments are compared, so a name such as "..a" passes.
    size_t start = 0;
    bool first = true;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty()) return "empty segment";
        if (segment == "..") return "\"..\" step";
        if (segment == ".") return "\".\" step";
        // The staging name is refused as a first segment whether or not more follows, since it
        // would reach into that folder. The manifest and signature names are refused when they are
        // the whole path; "sub/project.manifest" is an ordinary asset.
        if (first && (segment == kPatchStagingName ||
                      (slash == std::string_view::npos &&
                       (segment == kPatchManifestName || segment == kPatchSignatureName))))
            return "a file of the patch folder itself";
        if (slash == std::string_view::npos) return nullptr;
        first = false;
        start = slash + 1;
    }
}

Result<PatchManifest> readPatchManifest(std::string_view text) {
    // A JSON array also decodes to a table, so the kind of the outermost value has to be settled
    // on the text before decoding.
    if (!jsonTextIsObject(text)) return Error{"the manifest is not a JSON record"};
    Result<Value> decoded = jsonDecode(text);
    if (!decoded) return Error{"the manifest does not decode: " + decoded.error().message};
    const Value& root = *decoded;
    PatchManifest manifest;
    const Value version = root.get("version");
    if (!version.isString() || !isVersionText(version.asString()))
        return Error{"the manifest has no version text"};
    manifest.version = std::string(version.asString());
    const Value appVersion = root.get("appVersion");
    // appVersion is optional: a missing or non-text value leaves it empty and is no error.
    if (appVersion.isString()) manifest.appVersion = std::string(appVersion.asString());
    const Value assets = root.get("assets");
    // A manifest without assets is valid and yields an empty map.
    if (assets.isNil()) return manifest;
    if (!assets.isTable()) return Error{"the manifest's assets is not a record"};
    std::optional<Error> fault;
    assets.asTable().forEach([&](const Value& key, const Value& record) {
        // The walk cannot be stopped from inside the callback, so once a fault is set the
        // remaining entries are skipped and the first message is the one returned.
        if (fault) return;
        if (!key.isString()) {
            fault = Error{"an asset path is not a text"};
            return;
        }
        const std::string path(key.asString());
        // The path is judged before its record is read, so an entry with both faults reports the
        // path.
        if (const char* why = patchPathFault(path)) {
            fault = Error{"asset path " + path + " is refused: " + why};
            return;
        }
        Result<PatchAsset> asset = readAsset(path, record);
        if (!asset) {
            fault = asset.error();
            return;
        }
        manifest.assets.emplace(path, *asset);
    });
    if (fault) return *fault;
    return manifest;
}

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits go first: byte 0xAF gives 10 and 15, hence "af". The 32 bytes of
        // SHA-256 become 64 digits.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    // Each started group of three bytes takes four characters: 32 bytes make 11 groups and 44
    // characters. EVP_EncodeBlock also writes a closing NUL, which lands on the string's own
    // terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    // Unpadded text is refused by the length test, and so is the empty text, which keeps back()
    // below valid.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock skips some white space by itself; this check makes such text fail, so
    // callers trim first.
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!ok) return std::nullopt;
    }
    std::string out(3 * (text.size() / 4), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut off here. A 44-character key
    // decodes to 33 bytes and its one "=" brings that to 32; an 88-character signature gives 66,
    // less two is 64.
    size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

Result<void> verifyPatchSignature(std::string_view message, std::string_view signatureBase64,
                                  std::string_view publicKeyBase64) {
    // Only the two base64 texts are trimmed. The message is used byte for byte, since a changed
    // line ending would already break the signature.
    const std::optional<std::string> key = base64Decode(trimmed(publicKeyBase64));
    if (!key || key->size() != kEd25519KeyBytes)
        return Error{"the patch public key is not the base64 text of 32 bytes"};
    const std::optional<std::string> signature = base64Decode(trimmed(signatureBase64));
    if (!signature || signature->size() != kEd25519SignatureBytes)
        return Error{"the signature is not the base64 text of 64 bytes"};
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(key->data()),
                                    key->size()),
        &EVP_PKEY_free);
    if (!pkey) return Error{"the patch public key is no Ed25519 key"};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 hashes internally, so the digest argument must be null, and the message goes to
    // EVP_DigestVerify in one call without update steps.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return Error{"the signature check could not start"};
    const int verdict = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
        reinterpret_cast<const unsigned char*>(message.data()), message.size());
    // The result is 1 for a match, 0 for a mismatch and may be negative on an error, so testing
    // for non-zero would accept an error as a match.
    if (verdict != 1) return Error{"the signature does not match the manifest"};
    return {};
}

}  // namespace engine

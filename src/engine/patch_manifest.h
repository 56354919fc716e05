#pragma once
// The manifest of a content patch and the checks that hold a patch to it: the reading of a
// manifest from outside (every path confined to the patch folder), the SHA-256 digest of a file
// and the Ed25519 signature over a remote manifest's exact bytes.
//
// Form: {"version": "1.0.2", "appVersion": "1.0.0", "assets": {path: {"sha256": <64 lower-case
// hex digits>, "size": <whole bytes>}}}. A manifest without a version text, with an asset record
// of another form, or with any path that is absolute, holds "..", ".", an empty segment, a
// backslash or a NUL byte, or names the patch folder's own files (".staging", "project.manifest")
// is refused whole.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace engine {

struct PatchAsset {
    std::string sha256;  // lower-case hex
    uint64_t size = 0;
    bool operator==(const PatchAsset&) const = default;
};

struct PatchManifest {
    std::string version;
    std::string appVersion;
    std::map<std::string, PatchAsset, std::less<>> assets;
};

inline constexpr std::string_view kPatchManifestName = "project.manifest";
inline constexpr std::string_view kPatchSignatureName = "project.manifest.sig";
inline constexpr std::string_view kPatchStagingName = ".staging";

// Why a path of a manifest may not be a patch file; nullptr when it may.
const char* patchPathFault(std::string_view path);

[[nodiscard]] Result<PatchManifest> readPatchManifest(std::string_view text);

// The SHA-256 digest of the bytes as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

// Checks a detached Ed25519 signature (the base64 text of its 64 bytes, white space around it
// ignored) over the message with the public key (the base64 text of its 32 bytes). Any fault
// (a malformed key or signature, a wrong signature) is an error that says which.
[[nodiscard]] Result<void> verifyPatchSignature(std::string_view message,
                                                std::string_view signatureBase64,
                                                std::string_view publicKeyBase64);

// Standard base64 without line breaks, and its reading (nothing for a text that is no base64).
std::string base64Encode(std::string_view bytes);
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace engine

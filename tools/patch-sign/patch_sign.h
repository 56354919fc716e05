#pragma once
// Signing of content patches for the tests and the demo: a throwaway Ed25519 key made for the
// run, the manifest of a folder of patch files and the detached signature of a manifest. No
// private key is kept in the repository.

#include <string>
#include <string_view>

#include "base/result.h"

namespace patchsign {

struct Key {
    std::string secret;        // the 32 raw bytes of the private key
    std::string publicBase64;  // the base64 text of the 32 bytes of the public key
};

Key makeKey();
// A key file holds the base64 text of the private key's 32 bytes.
[[nodiscard]] Result<Key> readKey(const std::string& path);
[[nodiscard]] Result<void> writeKey(const Key& key, const std::string& path);

// The base64 text of the signature of the message's exact bytes.
std::string sign(const Key& key, std::string_view message);

// The manifest of every file under the folder (project.manifest and its signature left out),
// paths relative to it, with their digests and sizes.
[[nodiscard]] Result<std::string> manifestOf(const std::string& folder, std::string_view version,
                                             std::string_view appVersion);
// Writes the folder's project.manifest and project.manifest.sig.
[[nodiscard]] Result<void> signFolder(const std::string& folder, const Key& key,
                                      std::string_view version, std::string_view appVersion);

}  // namespace patchsign

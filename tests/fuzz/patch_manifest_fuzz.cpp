// Random bytes as a remote patch manifest and as its detached signature: the signature check
// over them with a fixed key, and the manifest reader. An accepted manifest has a version text
// and only paths that the path rules let into the patch folder. No crash, no hang, no sanitizer
// report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/log.h"
#include "base/version_text.h"
#include "engine/file_utils.h"
#include "engine/patch_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (setLogSink([](LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A key of 32 bytes; nothing random is signed with it, so no input may pass.
    static constexpr std::string_view kKey = "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=";
    const size_t cut = text.find('\n');
    const std::string_view message = text.substr(0, cut);
    const std::string_view signature = cut == std::string_view::npos ? "" : text.substr(cut + 1);
    if (engine::verifyPatchSignature(message, signature, kKey)) std::abort();
    (void)engine::verifyPatchSignature(message, signature, signature);
    (void)engine::base64Decode(text);

    if (Result<engine::PatchManifest> manifest = engine::readPatchManifest(text)) {
        if (!isVersionText(manifest->version)) std::abort();
        for (const auto& [path, asset] : manifest->assets) {
            if (engine::patchPathFault(path)) std::abort();
            if (!engine::confinePath("/patch", path)) std::abort();
            if (asset.sha256.size() != 64) std::abort();
        }
    }
    return 0;
}

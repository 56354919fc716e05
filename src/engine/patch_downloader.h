#pragma once
// PatchDownloader: brings the content of the writable patch folder from its installed version to
// one remote version, installing only files it verified.
//
// Model:
// - Created with the packaged manifest's name, the storage folder (a name under the writable
//   path, "patch/"), the remote base (the folder of the version: ".../1.0.2/"), the version that
//   folder must hold and the deployment's Ed25519 public key.
// - checkUpdate: discards the staging of an interrupted run, reads the installed manifest
//   (storage + "project.manifest"; one that does not read falls back to the packaged one,
//   logged; neither: NoLocalManifest), then fetches the remote manifest and its detached
//   signature. Nothing of the manifest is read before its signature over the exact bytes holds;
//   a missing, malformed or wrong signature, a manifest that does not read or is refused, or one
//   whose version is not the expected one is ManifestDownloadFailed. A remote version that is not
//   newer than the installed one: AlreadyUpToDate (message: the installed version). An
//   application version newer than the installed one: NewVersionFound with "appNeedUpdate";
//   otherwise NewVersionFound with the remote version.
// - update: downloads every file whose digest differs from the installed manifest's (or whose
//   file is missing) into storage + ".staging/<version>/", each checked against its size and
//   digest first; a file that fails (an error status, a transport failure, too large, short,
//   another digest) is a failed file and never written. Progression events follow each file.
//   With failed files the pass ends in UpdateFailed (item: the first failed path, message: the
//   count); downloadFailedAssets fetches those again. Once every file is verified they move into
//   place, files of the old manifest that the new one lacks are removed, the manifest is written
//   last (atomically) and the staging goes: UpdateFinished with the version.
// - Events reach the listener while its host node lives; once the node is gone the downloader
//   stops and reports nothing more. Dropping the last reference aborts what is in flight, which
//   leaves the installed version whole. Engine thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/net/http_client.h"
#include "engine/patch_manifest.h"

namespace engine {

class Node;

struct PatchEvent {
    enum class Code {
        NoLocalManifest,
        ManifestDownloadFailed,
        AlreadyUpToDate,
        NewVersionFound,
        Progression,
        UpdateFinished,
        UpdateFailed,
    };
    Code code;
    std::string item;  // kPatchVersionItem, kPatchManifestItem or a file's path
    std::string message;
    double percent = 0;  // Progression: the share of the files done
};

// The items of the events that concern no patched file.
inline constexpr std::string_view kPatchVersionItem = "@version";
inline constexpr std::string_view kPatchManifestItem = "@manifest";
inline constexpr std::string_view kAppNeedUpdate = "appNeedUpdate";

// The local manifest: storage + "project.manifest" under the writable path when it reads, else
// the packaged one (logged); none when neither reads.
std::optional<PatchManifest> readLocalPatchManifest(std::string_view storage,
                                                    std::string_view packaged);

class PatchDownloader final : public RefCounted {
public:
    struct Options {
        std::string localManifest;  // the packaged manifest, relative to the package root
        std::string storage;        // under the writable path, ending in "/"
        std::string remoteBase;     // ending in "/"
        std::string expectedVersion;
        std::optional<std::string> publicKey;  // base64; none refuses every patch
        Ref<TlsTrust> trust;
        double timeout = HttpRequest::kDefaultTimeout;
    };
    using Listener = std::function<void(const PatchEvent&)>;

    static Ref<PatchDownloader> create(Options options);
    ~PatchDownloader() override;

    void setEventListener(Node& host, Listener listener);
    void checkUpdate();
    void update();
    void downloadFailedAssets();

    // The files of the current pass that failed.
    const std::vector<std::string>& failedAssets() const { return failed_; }

private:
    explicit PatchDownloader(Options options);

    enum class After { Report, Download };
    void fetchManifest(After after);
    void onManifest(const HttpResponse& manifest, const HttpResponse& signature, After after);
    void startDownloads(std::vector<std::string> paths);
    void downloadNext();
    void onFile(const std::string& path, const HttpResponse& response);
    void install();
    void emit(PatchEvent event);
    std::string storageFull() const;
    std::string stagingFull() const;
    std::string urlOf(std::string_view path) const;
    Ref<HttpRequest> get(std::string url, HttpCompletion done);

    Options options_;
    WeakRef<Node> host_;
    Listener listener_;
    bool stopped_ = false;
    std::optional<PatchManifest> installed_;
    std::optional<PatchManifest> remote_;
    std::string remoteText_;
    std::vector<std::string> queue_;
    size_t planned_ = 0;
    size_t done_ = 0;
    std::vector<std::string> failed_;
    std::vector<Ref<HttpRequest>> inFlight_;
};

}  // namespace engine

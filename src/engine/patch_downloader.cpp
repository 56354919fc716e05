/*
 * Runs a patch as a chain of request completions. fetchManifest starts two requests, onManifest
 * takes both answers and either reports or goes on to update, and then downloadNext and onFile
 * alternate, one file at a time, until the queue is empty and install runs. remote_ is the
 * verified target and installed_ the state it is compared with; both outlive a single pass, so a
 * retry can resume. stopped_ is the shared brake: emit sets it when there is nobody to report to,
 * and completions check it before continuing. The listener must be set before a run starts,
 * because the first event without one stops the run.
 */
#include "engine/patch_downloader.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "base/file.h"
#include "base/log.h"
#include "base/version_text.h"
#include "engine/file_utils.h"
#include "engine/node.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kTag = "[Patch]";

// A path of a manifest in an address: every byte outside the unreserved set and "/" escaped.
std::string escapePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        // Where char is signed, a byte above 127 would be negative and the shift below would index
        // outside kHex, hence the unsigned copy.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~' ||
                           c == '/';
        if (plain) {
            out.push_back(ch);
        } else {
            // The high four bits give the first digit and the low four the second: a space is
            // 0x20, so "a b.png" becomes "a%20b.png". A literal "%" is escaped too, as "%25".
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::optional<PatchManifest> readManifestFile(const std::string& path, std::string_view what) {
    // A file that does not exist is passed over without a log line, while one that exists but
    // fails to read or parse is logged. The caller gets the same empty result in all three cases.
    if (!fileExists(path)) return std::nullopt;
    Result<std::string> text = readWholeFile(path);
    if (!text) {
        logf(LogLevel::Warn, kTag, "the {} manifest does not read: {}", what, text.error().message);
        return std::nullopt;
    }
    Result<PatchManifest> manifest = readPatchManifest(*text);
    if (!manifest) {
        logf(LogLevel::Warn, kTag, "the {} manifest is refused: {}", what,
             manifest.error().message);
        return std::nullopt;
    }
    return std::move(*manifest);
}

// A response that brought a body with status 200.
bool arrived(const HttpResponse& response) {
    return response.ok() && response.status == 200;
}

std::string failureText(const HttpResponse& response) {
    if (!response.ok()) return httpFailureName(response.failure);
    return "status " + std::to_string(response.status);
}

}  // namespace

std::optional<PatchManifest> readLocalPatchManifest(std::string_view storage,
                                                    std::string_view packaged) {
    const FileUtils& files = FileUtils::instance();
    const std::string installedPath =
        files.writablePath() + std::string(storage) + std::string(kPatchManifestName);
    std::optional<PatchManifest> manifest;
    if (!files.writablePath().empty()) manifest = readManifestFile(installedPath, "installed");
    if (manifest) return manifest;
    if (Result<std::string> path = confinePath(files.packageRoot(), packaged))
        manifest = readManifestFile(*path, "packaged");
    // This point is reached only when no installed manifest was read, so an existing file here
    // tells a damaged installation from one that was never patched.
    if (manifest && fileExists(installedPath))
        logWarn(kTag, "the installed manifest does not read: the packaged one stands in");
    return manifest;
}

Ref<PatchDownloader> PatchDownloader::create(Options options) {
    return Ref<PatchDownloader>(new PatchDownloader(std::move(options)));
}

PatchDownloader::PatchDownloader(Options options) : options_(std::move(options)) {}

PatchDownloader::~PatchDownloader() {
    stopped_ = true;
    for (const Ref<HttpRequest>& request : inFlight_)
        request->abort();
}

void PatchDownloader::setEventListener(Node& host, Listener listener) {
    host_ = WeakRef<Node>(&host);
    listener_ = std::move(listener);
}

std::string PatchDownloader::storageFull() const {
    return FileUtils::instance().writablePath() + options_.storage;
}

// The version becomes a folder name here. Downloads start only once remote_ is set, and the path
// to that leads through the version text check in fetchManifest, so keep that check ahead of any
// use of this folder.
std::string PatchDownloader::stagingFull() const {
    return storageFull() + std::string(kPatchStagingName) + "/" + options_.expectedVersion + "/";
}

std::string PatchDownloader::urlOf(std::string_view path) const {
    return options_.remoteBase + escapePath(path);
}

void PatchDownloader::emit(PatchEvent event) {
    if (stopped_) return;
    // The host is held weakly, so a running download does not keep its node alive. A missing
    // listener is treated like a vanished host. stopped_ is set before the aborts, so a completion
    // that still arrives ends in get without running its next step.
    Ref<Node> host = host_.lock();
    if (!host || !listener_) {
        // The host is gone: nothing is reported any more, and nothing more is fetched.
        stopped_ = true;
        for (const Ref<HttpRequest>& request : inFlight_)
            request->abort();
        return;
    }
    // The listener may drop the last outside reference to the downloader. This one keeps the
    // object, and the listener_ being called, alive until the call returns.
    Ref<PatchDownloader> keep(this);
    listener_(event);
}

Ref<HttpRequest> PatchDownloader::get(std::string url, HttpCompletion done) {
    Ref<HttpRequest> request = HttpRequest::create(HttpMethod::Get, std::move(url));
    request->setTimeout(options_.timeout);
    if (options_.trust) request->setTlsTrust(options_.trust);
    // The list owns the request while it is under way. It is filled before send, so even a
    // completion that ran at once would find its entry to erase.
    inFlight_.push_back(request);
    // Strong references in the callback would form a cycle, from the downloader through inFlight_
    // to the request and its callback and back. Weak ones let both go.
    WeakRef<PatchDownloader> weak(this);
    WeakRef<HttpRequest> weakRequest(request);
    request->send([weak, weakRequest, done = std::move(done)](const HttpResponse& response) {
        // This reference holds the downloader for the whole completion, which is why the callbacks
        // handed to get can capture a bare this.
        Ref<PatchDownloader> self = weak.lock();
        if (!self) return;
        Ref<HttpRequest> finished = weakRequest.lock();
        // The finished request leaves the list before the stop check, so a later abort loop does
        // not touch it even when its answer is ignored.
        std::erase_if(self->inFlight_,
                      [&](const Ref<HttpRequest>& r) { return r.get() == finished.get(); });
        if (self->stopped_) return;
        done(response);
    });
    return request;
}

void PatchDownloader::checkUpdate() {
    // A run that stopped because its host went away can be started again, for example after
    // setEventListener named a new host.
    stopped_ = false;
    std::error_code ec;
    // This removes the staging of every version, not just the expected one. A failure is only
    // logged, and the check goes on.
    fs::remove_all(storageFull() + std::string(kPatchStagingName), ec);
    if (ec) logf(LogLevel::Warn, kTag, "the old staging stays: {}", ec.message());
    installed_ = readLocalPatchManifest(options_.storage, options_.localManifest);
    if (!installed_) {
        logf(LogLevel::Error, kTag, "no local manifest reads ({})", options_.localManifest);
        emit({PatchEvent::Code::NoLocalManifest, std::string(kPatchManifestItem), {}});
        return;
    }
    fetchManifest(After::Report);
}

void PatchDownloader::fetchManifest(After after) {
    const auto failed = [this](std::string why) {
        logf(LogLevel::Warn, kTag, "the manifest of {} failed: {}", options_.expectedVersion, why);
        emit({PatchEvent::Code::ManifestDownloadFailed, std::string(kPatchManifestItem), why});
    };
    // This check and the key check come before the first get, so a run that could not succeed
    // sends no request.
    if (!isVersionText(options_.expectedVersion)) {
        failed("the version is no version text");
        return;
    }
    if (!options_.publicKey || options_.publicKey->empty()) {
        logError(kTag, "the deployment settings give no patchPublicKey: every patch is refused");
        failed("no patch public key");
        return;
    }
    struct Pair {
        std::optional<HttpResponse> manifest;
        std::optional<HttpResponse> signature;
    };
    // The two answers may come in either order. Each callback stores its own and calls joined, and
    // only the second finds both present. A failed answer is stored as well, so the join does not
    // wait forever on an error.
    auto pair = std::make_shared<Pair>();
    const auto joined = [this, pair, after] {
        if (pair->manifest && pair->signature) onManifest(*pair->manifest, *pair->signature, after);
    };
    get(urlOf(kPatchManifestName), [pair, joined](const HttpResponse& r) {
        pair->manifest = r;
        joined();
    });
    get(urlOf(kPatchSignatureName), [pair, joined](const HttpResponse& r) {
        pair->signature = r;
        joined();
    });
}

void PatchDownloader::onManifest(const HttpResponse& manifest, const HttpResponse& signature,
                                 After after) {
    const auto failed = [this](const std::string& why) {
        logf(LogLevel::Warn, kTag, "the manifest of {} is refused: {}", options_.expectedVersion,
             why);
        emit({PatchEvent::Code::ManifestDownloadFailed, std::string(kPatchManifestItem), why});
    };
    if (!arrived(manifest)) return failed("the manifest did not come: " + failureText(manifest));
    if (!arrived(signature)) return failed("the signature did not come: " + failureText(signature));
    if (Result<void> signed_ =
            verifyPatchSignature(manifest.body, signature.body, *options_.publicKey);
        !signed_)
        return failed(signed_.error().message);
    Result<PatchManifest> read = readPatchManifest(manifest.body);
    if (!read) return failed(read.error().message);
    // A valid signature shows who made the manifest, not that it is the one asked for. When 1.0.3
    // is expected, a correctly signed manifest of 1.0.2 is refused here.
    if (read->version != options_.expectedVersion)
        return failed("it holds version " + read->version);
    remote_ = std::move(*read);
    // The exact bytes that were verified are kept, and install writes them as they came instead of
    // building the text anew from the parsed form.
    remoteText_ = manifest.body;
    // The Download route must leave before the comparisons below: it can arrive without an
    // installed manifest, whereas Report comes only from checkUpdate, which has already made sure
    // installed_ is set.
    if (after == After::Download) {
        update();
        return;
    }
    if (!isVersionNewer(remote_->version, installed_->version)) {
        emit({PatchEvent::Code::AlreadyUpToDate, std::string(kPatchVersionItem),
              installed_->version});
        return;
    }
    // Only the event differs here. update does not look at the application version, so holding
    // back is up to the listener.
    if (isVersionNewer(remote_->appVersion, installed_->appVersion)) {
        emit({PatchEvent::Code::NewVersionFound, std::string(kPatchVersionItem),
              std::string(kAppNeedUpdate)});
        return;
    }
    emit({PatchEvent::Code::NewVersionFound, std::string(kPatchVersionItem), remote_->version});
}

void PatchDownloader::update() {
    stopped_ = false;
    if (!remote_) {
        fetchManifest(After::Download);
        return;
    }
    std::vector<std::string> paths;
    for (const auto& [path, asset] : remote_->assets) {
        // A file is skipped only if the old manifest lists it, the entries are equal and the file
        // exists in the storage folder. Only its presence is tested there; its content is not
        // hashed again. A file known just from the packaged manifest is therefore fetched.
        bool same = false;
        if (installed_) {
            const auto old = installed_->assets.find(path);
            same = old != installed_->assets.end() && old->second == asset &&
                   fileExists(storageFull() + path);
        }
        if (!same) paths.push_back(path);
    }
    // Only files to be fetched count towards progress. If there are none, downloadNext finds an
    // empty queue and goes straight to install.
    planned_ = paths.size();
    done_ = 0;
    startDownloads(std::move(paths));
}

void PatchDownloader::downloadFailedAssets() {
    stopped_ = false;
    if (!remote_) {
        fetchManifest(After::Download);
        return;
    }
    // The exchange hands over the paths before startDownloads clears failed_. planned_ and done_
    // keep their values, so after 8 of 10 files arrived, a retry of the other two continues at 90
    // and 100 percent.
    startDownloads(std::exchange(failed_, {}));
}

void PatchDownloader::startDownloads(std::vector<std::string> paths) {
    queue_ = std::move(paths);
    failed_.clear();
    downloadNext();
}

void PatchDownloader::downloadNext() {
    if (queue_.empty()) {
        // One failed file holds back the whole installation. The files that did arrive stay in
        // staging, so a retry has to fetch only the failed ones.
        if (!failed_.empty()) {
            logf(LogLevel::Warn, kTag, "{} files of {} failed", failed_.size(),
                 options_.expectedVersion);
            emit({PatchEvent::Code::UpdateFailed, failed_.front(), std::to_string(failed_.size())});
            return;
        }
        install();
        return;
    }
    // The path is copied because the erase destroys the queue's element, and the completion needs
    // it later.
    std::string path = queue_.front();
    queue_.erase(queue_.begin());
    get(urlOf(path), [this, path](const HttpResponse& r) { onFile(path, r); });
}

void PatchDownloader::onFile(const std::string& path, const HttpResponse& response) {
    const PatchAsset& asset = remote_->assets.at(path);
    std::string fault;
    // The checks run from cheap to costly: arrival, size, then the digest over the whole body.
    // Only a body that passes all three reaches the disk.
    if (!arrived(response)) {
        fault = failureText(response);
    } else if (response.body.size() != asset.size) {
        fault = "size " + std::to_string(response.body.size()) + " is not " +
                std::to_string(asset.size);
    } else if (sha256Hex(response.body) != asset.sha256) {
        fault = "the digest does not match";
    } else {
        const std::string staged = stagingFull() + path;
        std::error_code ec;
        fs::create_directories(fs::path(staged).parent_path(), ec);
        // A folder that could not be made is turned into the same kind of result as a failed
        // write, so one test covers both.
        Result<void> written =
            ec ? Result<void>(Error{ec.message()}) : writeFileAtomic(staged, response.body);
        if (!written) fault = "not staged: " + written.error().message;
    }
    if (!fault.empty()) {
        logf(LogLevel::Warn, kTag, "file {} failed: {}", path, fault);
        failed_.push_back(path);
    } else {
        ++done_;
    }
    // Failed files are reported too but do not raise the share: with four planned and the third
    // failing, the events read 25, 50, 50 and 75.
    PatchEvent progress{PatchEvent::Code::Progression, path, {}};
    progress.percent =
        planned_ == 0 ? 100 : 100.0 * static_cast<double>(done_) / static_cast<double>(planned_);
    emit(std::move(progress));
    // emit may have just found the host gone. Without this test the next file would still be
    // requested.
    if (!stopped_) downloadNext();
}

void PatchDownloader::install() {
    const std::string storage = storageFull();
    const std::string staging = stagingFull();
    std::error_code ec;
    for (const auto& [path, asset] : remote_->assets) {
        const std::string staged = staging + path;
        // A file moved by an earlier pass that broke off has no staged copy either, so a retry
        // passes over it and carries on with the rest.
        if (!fileExists(staged)) continue;  // unchanged since the installed version
        const std::string target = storage + path;
        fs::create_directories(fs::path(target).parent_path(), ec);
        // Staging lies inside the storage folder, so this is a move within one tree, and it
        // replaces an older file at the target.
        if (!ec) fs::rename(staged, target, ec);
        if (ec) {
            logf(LogLevel::Error, kTag, "file {} could not be installed: {}", path, ec.message());
            failed_.push_back(path);
            emit({PatchEvent::Code::UpdateFailed, path, "1"});
            return;
        }
    }
    if (installed_) {
        for (const auto& [path, asset] : installed_->assets) {
            if (remote_->assets.contains(path)) continue;
            // The error is not examined: an old file that cannot be removed stays behind and does
            // not fail the installation.
            fs::remove(storage + path, ec);
        }
    }
    // If no file had to be moved, the loop above made no folder, and the manifest still needs one.
    fs::create_directories(storage, ec);
    Result<void> written = writeFileAtomic(storage + std::string(kPatchManifestName), remoteText_);
    fs::remove_all(storage + std::string(kPatchStagingName), ec);
    if (!written) {
        logf(LogLevel::Error, kTag, "the manifest could not be written: {}",
             written.error().message);
        emit({PatchEvent::Code::UpdateFailed, std::string(kPatchManifestItem), "1"});
        return;
    }
    // remote_ is copied, not moved, so it stays usable: a further update call compares it with an
    // equal installed_ and fetches only files that have gone missing.
    installed_ = remote_;
    logf(LogLevel::Info, kTag, "version {} installed", remote_->version);
    emit({PatchEvent::Code::UpdateFinished, {}, remote_->version});
}

}  // namespace engine

/*
 * Downloads one content version and asks the player how to go on when a step fails. doUpdate
 * stores the callbacks and the target, start builds a downloader and begins the check, and onEvent
 * moves on from there through download, file retries and finish. Retries the player agrees to run
 * through askAgain, which hands the live Updater to the chosen step. An Updater has to be owned by
 * a shared_ptr, because the listener and the retry box reach it through weak_from_this.
 */
#include "views/login/updater.h"

#include <utility>

#include "base/file.h"
#include "base/log.h"
#include "def/app_def.h"
#include "engine/file_utils.h"
#include "engine/node.h"
#include "engine/patch_manifest.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "views/login/login_hooks.h"

namespace {

constexpr std::string_view kTag = "[LoginView]";

}  // namespace

void showUpdateBox(std::string_view key, std::function<void()> yes, std::function<void()> no,
                   const std::string& content, std::string_view yesText) {
    Value params = makeTable();
    params.set("content", content.empty() ? langtool::getStr(Value(key)) : content);
    if (!yesText.empty()) params.set("yesText", std::string(yesText));
    params.set("yesCb", Value::function([yes = std::move(yes)](Args) {
                   if (yes) yes();
                   return Value();
               }));
    if (no) {
        params.set("noCb", Value::function([no = std::move(no)](Args) {
                       no();
                       return Value();
                   }));
    }
    uieasy::showMessageBox(params);
}

std::optional<ProjectManifest> readProjectManifest() {
    const std::optional<engine::PatchManifest> manifest =
        engine::readLocalPatchManifest(engine::FileUtils::kPatchFolder, kLocalProjectManifest);
    if (!manifest) return std::nullopt;
    return ProjectManifest{manifest->version, manifest->appVersion};
}

Updater::~Updater() {
    onClose();
}

void Updater::doUpdate(const std::string& version, ProgressCb progress, FinishCb finish,
                       engine::Node& host) {
    // This path ends before anything is stored, so neither callback runs.
    if (!app::UPDATE_URL || app::UPDATE_URL->empty()) {
        logError(kTag, "the channel gives no update address");
        showUpdateBox("not_valid_update_url", [] { endApplication(); });
        return;
    }
    progressCb = std::move(progress);
    finishCb = std::move(finish);
    version_ = version;
    host_ = WeakRef<engine::Node>(&host);
    start();
}

void Updater::start() {
    Ref<engine::Node> host = host_.lock();
    if (!host) return;
    engine::PatchDownloader::Options options;
    options.localManifest = std::string(kLocalProjectManifest);
    options.storage = std::string(engine::FileUtils::kPatchFolder);
    // UPDATE_URL is joined as it is, so it has to bring its own separator: "base/" and version
    // "1.2" give "base/1.2/". doUpdate has checked that it is set.
    options.remoteBase = *app::UPDATE_URL + version_ + "/";
    options.expectedVersion = version_;
    options.publicKey = app::settings().patchPublicKey;
    if (const LoginView::Hooks& hooks = loginHooks(); hooks.patchTimeout)
        options.timeout = *hooks.patchTimeout;
    am_ = engine::PatchDownloader::create(std::move(options));
    // A strong capture would form a cycle, as the Updater owns the downloader that holds this
    // listener. It is set before checkUpdate so that no event of the check is missed.
    am_->setEventListener(*host, [weak = weak_from_this()](const engine::PatchEvent& event) {
        if (std::shared_ptr<Updater> self = weak.lock()) self->onEvent(event);
    });
    am_->checkUpdate();
}

void Updater::onEvent(const engine::PatchEvent& event) {
    using Code = engine::PatchEvent::Code;
    switch (event.code) {
        case Code::NoLocalManifest:
            // The local manifest is missing or unreadable: the player is asked rather than left
            // waiting.
            onClose();
            askAgain([](Updater& self) { self.start(); });
            break;
        case Code::ManifestDownloadFailed: {
            // Worked out now, since the event is only a reference and the box is answered later.
            // The retry repeats the step that failed, or starts anew if the downloader has been
            // released in the meantime.
            const bool versionFile = event.item == engine::kPatchVersionItem;
            askAgain([versionFile](Updater& self) {
                if (!self.am_) {
                    self.start();
                } else if (versionFile) {
                    self.am_->checkUpdate();
                } else {
                    self.am_->update();
                }
            });
            break;
        }
        case Code::AlreadyUpToDate:
            onAlreadyNew(event.message);
            break;
        case Code::NewVersionFound:
            if (event.message == engine::kAppNeedUpdate) {
                showUpdateBox("new_app_version", [] { endApplication(); });
            } else if (am_) {
                am_->update();
            }
            break;
        case Code::Progression:
            break;
        case Code::UpdateFinished:
            onSuccess(event.message);
            break;
        case Code::UpdateFailed:
            // With kFileRetries at 3, failure events 1 to 3 fetch the failed files again at once
            // and the fourth opens the box. OK sets the count back to 0, which allows three more.
            if (++fileFailures_ <= kFileRetries) {
                if (am_) am_->downloadFailedAssets();
                break;
            }
            askAgain([](Updater& self) {
                self.fileFailures_ = 0;
                if (self.am_) self.am_->downloadFailedAssets();
            });
            break;
    }
}

void Updater::askAgain(std::function<void(Updater&)> retry) {
    showUpdateBox(
        "update_fail",
        [weak = weak_from_this(), retry = std::move(retry)] {
            if (std::shared_ptr<Updater> self = weak.lock()) retry(*self);
        },
        [] { endApplication(); });
}

void Updater::onAlreadyNew(const std::string& version) {
    // The downloader is released before the callback runs, so holdsDownloader() is already false
    // there.
    onClose();
    if (finishCb) finishCb(version, std::nullopt);
}

void Updater::onProgress(double percent) {
    if (progressCb) progressCb(percent);
}

void Updater::onSuccess(const std::string& version) {
    onClose();
    if (finishCb) finishCb(version, true);
}

// Unlike onSuccess, this releases the downloader without calling finishCb.
void Updater::onFail() {
    onClose();
}

// Can be called repeatedly. The callbacks, version_ and host_ stay, which is what lets start run
// again.
void Updater::onClose() {
    am_.reset();
}

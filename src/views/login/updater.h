#pragma once
// The login screen's version check helpers and `Updater`, the download of one content patch
// version through the engine's patch downloader (engine/patch_downloader.h).
//
// doUpdate creates the downloader for UPDATE_URL + version + "/" and asks it to check; its
// events arrive while the host node lives. A version that is newer is downloaded; files that
// fail are fetched again up to kFileRetries times in a row, then the "update_fail" box offers
// trying again or ending the application. Failed manifest downloads, and a local manifest that
// does not read, open the same box. The finish callback gets (version reached, downloaded): true
// when files were installed, none when the client already was at that version. The downloader
// is held from doUpdate until onClose.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/ref.h"
#include "engine/patch_downloader.h"

namespace engine {
class Node;
}

// The two versions of the project manifest: the writable "patch/project.manifest" when it
// reads, else the packaged "res/local_project.manifest"; none when neither reads.
struct ProjectManifest {
    std::string version;
    std::string appVersion;
};
std::optional<ProjectManifest> readProjectManifest();

inline constexpr std::string_view kLocalProjectManifest = "res/local_project.manifest";

// A message box of the version check with the text of the key (or the content given); its OK,
// labelled yesText when given, runs yes, and with no a cancel button runs it.
void showUpdateBox(std::string_view key, std::function<void()> yes, std::function<void()> no = {},
                   const std::string& content = {}, std::string_view yesText = {});

class Updater : public std::enable_shared_from_this<Updater> {
public:
    using ProgressCb = std::function<void(double percent)>;
    using FinishCb =
        std::function<void(const std::string& version, std::optional<bool> downloaded)>;
    // Failed files fetched again in a row before the player is asked.
    static constexpr int kFileRetries = 3;

    Updater() = default;
    ~Updater();

    void doUpdate(const std::string& version, ProgressCb progressCb, FinishCb finishCb,
                  engine::Node& host);
    void onAlreadyNew(const std::string& version);
    void onProgress(double percent);
    void onSuccess(const std::string& version);
    void onFail();
    void onClose();

    bool holdsDownloader() const { return static_cast<bool>(am_); }

private:
    void start();
    void onEvent(const engine::PatchEvent& event);
    // The "update_fail" box: OK runs retry, cancel ends the application.
    void askAgain(std::function<void(Updater&)> retry);

    ProgressCb progressCb;
    FinishCb finishCb;
    Ref<engine::PatchDownloader> am_;
    std::string version_;
    WeakRef<engine::Node> host_;
    int fileFailures_ = 0;
};

// The login screen's version check and patching: the version list, review mode, the choice of
// the next patch, one Updater per patch and the shown progress.

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/game_net.h"
#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/version_text.h"
#include "def/app_def.h"
#include "engine/actions.h"
#include "engine/node.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "views/login/login_hooks.h"
#include "views/login/login_view.h"

namespace {

constexpr std::string_view kTag = "[LoginView]";
constexpr std::string_view kUpdateNodeName = "updateNode_";
// The layout's own "lab_update" belongs to the update panel; the checking label is made here.
constexpr std::string_view kCheckLabelName = "lab_update_check";
constexpr int kCheckLabelSize = 24;
constexpr double kCheckLabelItalics = 12;
constexpr double kCheckLabelOutline = 2;
constexpr double kCheckLabelY = 260;
// One blink takes 0.4 + 0.3 + 0.6 = 1.3 seconds, with the pause spent fully visible.
constexpr double kFadeOutSeconds = 0.4;
constexpr double kFadeInSeconds = 0.3;
constexpr double kBlinkPauseSeconds = 0.6;
constexpr double kTickSeconds = 0.1;
constexpr double kFirstTickSeconds = 0.2;
// Once the patches are done the bar gains 10 per tick of 0.1 seconds, so the way from 50 to 100
// takes five ticks, or 0.5 seconds. That fits within kEndDelay, after which the panel is hidden.
constexpr double kOverStep = 10;
constexpr double kFullPercent = 100;
constexpr double kAheadAtLeast = 50;
constexpr double kNextPatchDelay = 0.1;
constexpr double kEndDelay = 0.6;
constexpr double kLabelRemoveDelay = 0.2;
constexpr std::string_view kReviewChannel = "ulv";

void reloadGame() {
    if (gGameUI) gGameUI->reload();
}

}  // namespace

// --- The version list --------------------------------------------------------------------------

void LoginView::checkVersionUpdate() {
    // A repeated check replaces the label of the one before, so two labels never blink on top of
    // each other.
    if (Ref<engine::Node> old = labUpdate_.lock()) old->removeFromParent();
    Ref<engine::Text> label =
        engine::Text::create(langtool::getStr(Value("check_update")), "", kCheckLabelSize);
    label->setName(std::string(kCheckLabelName));
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->enableOutline(engine::Color4B(40, 90, 200, 255), kCheckLabelOutline);
    label->enableItalics(kCheckLabelItalics);
    const engine::Node* area = getResourceNode() ? getResourceNode() : this;
    label->setPosition(engine::Vec2(area->getContentSize().width / 2, kCheckLabelY));
    namespace a = engine::actions;
    label->runAction(makeRef<engine::RepeatForever>(a::sequence(
        {a::fadeOut(kFadeOutSeconds), a::fadeIn(kFadeInSeconds), a::delay(kBlinkPauseSeconds)})));
    addChild(label, 5);
    labUpdate_ = WeakRef<engine::Node>(label);
    // Windows skips the version list and all patches and goes straight to the end of the update
    // step.
    if (app::PLATFORM == app::Platform::Windows) {
        onUpdateOK();
        return;
    }
    getCDNZIPVersion();
}

void LoginView::getCDNZIPVersion() {
    if (!gGameNet) return;
    gGameNet->doGET(
        cdnversions::kFileName,
        [this](std::string_view body) {
            newCdnVersionTb_ = cdnversions::readVersionList(body);
            checkFBIVersion();
        },
        Silent::Yes,
        [this] {
            // Each failure spends one of the remaining retries, and the next fetch waits for the
            // player's answer to the box. With 2 left, two failures offer a retry and the third
            // one ends the application.
            if (checkUpdateTimes_ > 0) {
                --checkUpdateTimes_;
                showUpdateBox("check_update_net_state", [weak = weakSelf()] {
                    if (Ref<ViewBase> self = weak.lock())
                        static_cast<LoginView*>(self.get())->getCDNZIPVersion();
                });
                return;
            }
            showUpdateBox("update_fail", [] { endApplication(); });
        },
        ReplyOwner(this));
}

void LoginView::checkFBIVersion() {
    // Review mode means that the package carries a higher number than the list. A package at 6
    // against a listed 5 enters it; equal numbers go on to the normal patches.
    if (!(newCdnVersionTb_.fbi < cdnversions::packageFbi(app::channelFile()))) {
        startZIPUpdate(false);
        return;
    }
    // getServerList reads this flag too and then takes the review list file in place of the
    // channel's.
    app::IS_SHEN_HE = true;
    const Hooks& hooks = loginHooks();
    // A hook that is not set counts as a no, so only the review channel with an active skin goes
    // past this point. Everyone else in review mode ends the update step without patches.
    if (app::CHANNEL != kReviewChannel || !hooks.easySkin || !hooks.easySkin()) {
        logInfo(kTag, "review mode");
        onUpdateOK();
        return;
    }
    // The review build's skin: its first resource pack goes, and the client starts again.
    if (!hooks.checkFisrtResIsUnzip || !hooks.checkFisrtResIsUnzip()) {
        reloadGame();
        return;
    }
    if (!gGameSdk) return;
    gGameSdk->deleteFirstRes(
        [](const Value& answer) {
            const Value result = answer.get("result");
            // A reply without a result is treated like an explicit "fail".
            if (result.isNil() || result == Value("fail")) {
                // The player restarts the application: it ends here, so no screen is left
                // without a way on.
                showUpdateBox("game_error_restart_game", [] { endApplication(); });
                return;
            }
            if (loginHooks().reloadGameDeeper) {
                loginHooks().reloadGameDeeper();
            } else {
                reloadGame();
            }
        },
        makeTable());
}

// --- The patches -------------------------------------------------------------------------------

void LoginView::startZIPUpdate(bool downloaded) {
    // Read afresh in each round, because the plan starts from the version the manifest names now.
    const std::optional<ProjectManifest> manifest = readProjectManifest();
    if (!manifest) {
        logError(kTag, "no project manifest reads");
        showUpdateBox(
            "update_fail",
            [weak = weakSelf(), downloaded] {
                if (Ref<ViewBase> self = weak.lock())
                    static_cast<LoginView*>(self.get())->startZIPUpdate(downloaded);
            },
            [] { endApplication(); });
        return;
    }
    // The listed application version is compared both ways. Listed 1.3.0 against an installed
    // 1.2.0 ends the application, an installed 1.4.0 skips the patches, and equal versions go on
    // to them.
    if (const std::optional<std::string>& newApp = newCdnVersionTb_.newApp) {
        if (isVersionNewer(*newApp, manifest->appVersion)) {
            showUpdateBox("new_app_version", [] { endApplication(); });
            return;
        }
        if (isVersionNewer(manifest->appVersion, *newApp)) {
            onUpdateOK();
            return;
        }
    }
    if (!newCdnVersionTb_.versions) {
        onUpdateOK();
        return;
    }
    const std::vector<cdnversions::Entry>& versions = *newCdnVersionTb_.versions;
    const std::optional<cdnversions::Plan> plan =
        cdnversions::planFrom(versions, manifest->version);
    if (plan) {
        const std::string target = versions[plan->target].version;
        // A count that is already set means the player has agreed to the download, so later
        // patches start without a box. The count keeps the value of the first plan, which makes it
        // the fixed total for the progress.
        if (totalNeedUpdateCount_) {
            startUpdate(target);
            return;
        }
        curUpdateProgress_ = 0;
        totalNeedUpdateCount_ = static_cast<int>(plan->count);
        showUpdateBox(
            "need_download",
            [weak = weakSelf(), target] {
                Ref<ViewBase> self = weak.lock();
                if (!self) return;
                auto* screen = static_cast<LoginView*>(self.get());
                screen->panelUpdater_->setVisible(true);
                // The schedule comes first because it sets the progress fields to zero; the other
                // way round it would wipe the target set by onUpdateProgress.
                screen->setUpdateSchedule();
                screen->onUpdateProgress(0);
                screen->startUpdate(target);
            },
            {}, langtool::formatStr(Value("need_download"), cdnversions::sizeText(plan->sizeMB)),
            "download");
        return;
    }
    // Without a count no patch was run and the bar was never started, so there is nothing to fill.
    if (totalNeedUpdateCount_) onUpdateProgress(kFullPercent);
    // The wait gives the bar time to run to its end before the panel disappears.
    afterDelay(kEndDelay, [this, downloaded] {
        stopUpdateSchedule();
        panelUpdater_->setVisible(false);
        onUpdateOK(downloaded);
    });
}

void LoginView::startUpdate(const std::string& version) {
    // Each patch gets its own host node under a fixed name, so the node of the patch before is
    // found and removed here.
    if (engine::Node* old = getChildByName(kUpdateNodeName)) old->removeFromParent();
    Ref<engine::Node> host = makeRef<engine::Node>();
    host->setName(std::string(kUpdateNodeName));
    addChild(host);
    updater_ = std::make_shared<Updater>();
    updater_->doUpdate(
        version, {},
        [weak = weakSelf()](const std::string& reached, std::optional<bool> downloaded) {
            Ref<ViewBase> self = weak.lock();
            if (!self) return;
            auto* screen = static_cast<LoginView*>(self.get());
            ++screen->curUpdateProgress_;
            // Kept at 1 or more, so the division below cannot meet a zero.
            const int total = std::max(1, screen->totalNeedUpdateCount_.value_or(1));
            // Multiplying before dividing gives exactly 100 for the last patch, which
            // onUpdateProgress tests with an equality. Three patches report 33.3, 66.7 and 100.
            screen->onUpdateProgress(kFullPercent * screen->curUpdateProgress_ / total);
            screen->onUpdateOver(reached);
            const std::vector<cdnversions::Entry> none;
            // Some versions need a restart at once. The game is then reloaded and no further round
            // is scheduled from here.
            if (cdnversions::reloadsAfter(screen->newCdnVersionTb_.versions.value_or(none),
                                          reached)) {
                reloadGame();
                return;
            }
            const bool flag = downloaded.value_or(false);
            // The delay lets this callback return first, so startUpdate does not replace updater_
            // while its own callback is still running.
            screen->afterDelay(kNextPatchDelay, [screen, flag] { screen->startZIPUpdate(flag); });
        },
        *host);
}

// --- The shown progress ------------------------------------------------------------------------

int64_t LoginView::drawUpdate(int64_t lo, int64_t hi) {
    // A hook that is set replaces the random draw entirely; otherwise the generator is made at the
    // first draw and kept.
    if (const Hooks& hooks = loginHooks(); hooks.updateDraw) return hooks.updateDraw(lo, hi);
    if (!updateRandom_)
        updateRandom_ = std::make_shared<Random>(static_cast<uint64_t>(clocks::deviceSeconds()));
    return updateRandom_->nextInt(lo, hi);
}

void LoginView::setUpdateSchedule() {
    stopUpdateSchedule();
    lastPer_ = 0;
    curPer_ = 0;
    isUpdateOver_ = false;
    updateScheduleIdx_ = viewSchedule(
        [this]() -> bool {
            // The shown value creeps up by 2 to 5 per tick but never passes the target curPer_. At
            // 48 with a target of 50, a draw of 4 stops at 50, and the bar waits there until the
            // target rises.
            lastPer_ += isUpdateOver_ ? kOverStep : static_cast<double>(drawUpdate(2, 5));
            lastPer_ = std::min(lastPer_, curPer_);
            barUpdate_->setPercent(lastPer_);
            labProgress_->setString(langtool::formatStr(
                Value("data_downloading"), static_cast<int64_t>(std::min(lastPer_, kFullPercent))));
            if (lastPer_ >= kFullPercent) {
                // The tick ends itself by returning false, so the id is dropped here and
                // stopUpdateSchedule finds nothing left to cancel.
                updateScheduleIdx_.reset();
                return false;
            }
            return true;
        },
        kTickSeconds, kFirstTickSeconds);
}

void LoginView::stopUpdateSchedule() {
    if (!updateScheduleIdx_) return;
    viewUnSchedule(*updateScheduleIdx_);
    updateScheduleIdx_.reset();
}

void LoginView::onUpdateProgress(double percent) {
    if (percent == kFullPercent) isUpdateOver_ = true;
    const double p = std::floor(percent);
    // The target runs ahead of the real progress so that the bar keeps moving during a patch. For
    // 33.3 percent the draw gives 41 to 45, which is lifted to 50; for 66.7 it gives 74 to 78.
    // Including lastPer_ keeps the bar from going backwards.
    curPer_ = std::max({p + static_cast<double>(drawUpdate(8, 12)), kAheadAtLeast, lastPer_});
}

// Without a version the label stays as it was, and the application counts as "1.0.0".
void LoginView::onUpdateOver(const std::optional<std::string>& version) {
    if (version) {
        labVersion_->setVisible(true);
        labVersion_->setString("Ver " + *version);
    }
    app::VERSION = version.value_or("1.0.0");
}

// The paths that let the player go on meet here. A reload stops after the clean-up, since the
// client starts again and the login steps below would be pointless.
void LoginView::onUpdateOK(bool reload) {
    if (engine::Node* node = getChildByName(kUpdateNodeName)) node->removeFromParent();
    updater_.reset();
    if (reload) {
        reloadGame();
        return;
    }
    afterDelay(kLabelRemoveDelay, [this] {
        if (Ref<engine::Node> label = labUpdate_.lock()) label->removeFromParent();
    });
    // A version set by a patch in this run is kept; only without one does the manifest supply it.
    if (!app::VERSION) {
        const std::optional<ProjectManifest> manifest = readProjectManifest();
        onUpdateOver(manifest ? std::optional<std::string>(manifest->version) : std::nullopt);
    }
    setState(State::UpdateOK);
    showButtons();
    onShowXieYi();
}

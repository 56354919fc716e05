/*
 * Turns link errors, lost connections and pending requests into panels and an indicator on
 * GameUI's top layer. Server errors, HTTP errors and the reconnect prompt all open through
 * showErrorMessagePanel, and the callback put in its options decides the next step, such as a
 * retry or a reload. A retry runs doReconnect, which logs in over the link again and polls until
 * it is up before sending player/reConnect. Two flags, isForceReload_ and
 * isReconnectPanelShowing_, hold back further reconnect prompts. Panels and the indicator each
 * raise a named top-layer counter, and every raise needs its matching release or touches stay
 * blocked.
 */
#include "app/net_ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/account_fields.h"
#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/error_hook.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/skeleton_animation.h"
#include "settings/display.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"

namespace {

constexpr std::string_view kTag = "[GameUI]";
// The action tag of the indicator's pending show.
constexpr int kNetAniTag = 0x6e6574;

// A code listed here shuts the link down, holds back reconnect panels and makes the panel's
// callback reload the client. Any other code only shows a titled message.
bool isFatalCode(int64_t code) {
    switch (code) {
        case -1:
        case -6:
        case -9:
        case -11:
        case -14:
        case -16:
            return true;
        default:
            return false;
    }
}

// Empty text counts as blank too, because all_of over no characters is true.
bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

// A ban end from the server, in whole seconds within the dates the text can show: from the epoch
// to the last second of year 9999 in the game's zone. The server's number is unbounded.
int64_t shownBanEnd(double unixSeconds) {
    constexpr double kLastShown = 253402300799;  // 9999-12-31 23:59:59 UTC
    // The limit moves by the zone offset so that the local date stays within year 9999. With an
    // offset of 28800 s it becomes 253402271999, which is 23:59:59 on the last day in that zone.
    const double last = kLastShown - static_cast<double>(app::UNIVERSAL_TIMEDELTA);
    // The clamp works on the double, because casting one beyond the int64_t range is undefined.
    // For example, -5.5 floors to -6 and becomes 0, and 1700000000.9 becomes 1700000000.
    return static_cast<int64_t>(std::clamp(std::floor(unixSeconds), 0.0, last));
}

// The panel text of a fatal code whose server message carries "text@@unix time".
std::optional<std::string> fatalText(int64_t code, const std::string& message) {
    // An empty result tells onServerError to keep the text it has already looked up.
    if (isBlank(message)) return std::nullopt;
    const size_t at = message.find("@@");
    if (at == std::string::npos) return std::nullopt;
    const std::string before = message.substr(0, at);
    std::string after = message.substr(at + 2);
    // Whatever follows a second marker is dropped: "reason@@1700000000@@x" leaves "reason" before
    // and "1700000000" after.
    if (size_t next = after.find("@@"); next != std::string::npos) after.resize(next);
    if (isBlank(before) || after.empty()) return std::nullopt;
    // Only these two codes show the time; the other fatal codes show the reason alone, even when a
    // time was sent.
    if (code != -14 && code != -16) return before;
    // A time that does not read as a number gives the reason without an end.
    std::optional<Value> when = parseFiniteNumber(after);
    if (!when) return before;
    const timetool::DateRecord d = timetool::getDate(shownBanEnd(when->asNumber()));
    return before + "\n\n" +
           langtool::formatStr("fengjin_time_tip", d.year, d.month, d.day, d.hour, d.min, d.sec);
}

}  // namespace

// The token holds this object's address. Callbacks left on nodes and panels keep a Life made from
// it and check it before touching the object.
NetPanels::NetPanels(GameUI& ui) : ui_(ui), life_(std::make_shared<NetPanels*>(this)) {}

NetPanels::~NetPanels() {
    *life_ = nullptr;
}

// The pending show is an action of the top layer, so this must run while GameUI still has that
// layer.
void NetPanels::clean() {
    isForceReload_ = false;
    ui_.topLayer().stopActionsByTag(kNetAniTag);
    connectingNode_.reset();
    showCount_ = 0;
    isReconnectPanelShowing_ = false;
}

// --- Server errors and reconnection ------------------------------------------------------------

void NetPanels::onServerError(std::optional<int64_t> code,
                              const std::optional<std::string>& message) {
    const int64_t c = code.value_or(kNoCode);
    // Code -6, for example, looks up "net_server_error_-6"; a missing code uses kNoCode here and
    // in the fatal test.
    const std::string key = "net_server_error_" + std::to_string(c);
    std::string text = langtool::getStr(key);
    // A code without a text of its own shows the generic text with the code, never the key.
    if (text == key) text = langtool::formatStr("net_server_error", c);
    Value options = makeTable();
    if (isFatalCode(c)) {
        if (message) {
            if (std::optional<std::string> t = fatalText(c, *message)) text = std::move(*t);
        }
        // Set before the shutdown, so that a link drop reported from here on cannot open a
        // reconnect panel over this one.
        isForceReload_ = true;
        if (gGameNet) gGameNet->shutDown(NoCloseHandler::Yes);
        options.set("content", text);
        options.set("yesCb", Value::function([life = Life(life_)](Args) {
                        NetPanels* self = alive(life);
                        if (!self) return;
                        if (self->ui_.rootIs(GameUI::kLoginView)) {
                            // The player signs in again here: a later drop of the link must
                            // offer its reconnect panel again.
                            self->isForceReload_ = false;
                            return;
                        }
                        // The reload replaces GameUI and this member of it, so nothing after this
                        // call may use self.
                        self->ui_.reload();
                    }));
    } else {
        // No yesCb is set, so this panel neither reloads the client nor closes the link.
        options.set("title", "sm_error");
        options.set("content", text);
    }
    showErrorMessagePanel(options);
    logf(LogLevel::Info, kTag, " ---- onServerError message:{}", message.value_or("nil"));
}

Value NetPanels::accountField(std::string_view key) const {
    return currentAccountField(key);
}

void NetPanels::showReconnectPanel(std::string_view reason) {
    // One reconnect panel shows at a time, and none while a fatal error waits for its reload.
    if (isReconnectPanelShowing_ || isForceReload_) return;
    isReconnectPanelShowing_ = true;
    const int retries = gGameNet ? gGameNet->NET_RECONNECT_COUNT_UI : 0;
    logf(LogLevel::Info, kTag, "showReconnectPanel reason: {}, NET_RECONNECT_COUNT_UI: {}", reason,
         retries);
    const Value sign = accountField("reconnectSign");
    // The link dropped before the login completed.
    const bool noSign = !sign.truthy() || (sign.isString() && sign.asString().empty());

    Value options = makeTable();
    const Life life(life_);
    if (gGameNet && gGameNet->NET_RECONNECT_COUNT_UI > 0) {
        // The attempt is spent when the panel opens, not when retry is pressed. Starting from 2,
        // two panels offer a retry and the third takes the reload branch, unless the count is
        // refilled in between.
        --gGameNet->NET_RECONNECT_COUNT_UI;
        options.set("content", langtool::getStr(noSign ? "net_connect_error" : "net_close"));
        options.set("yesText", langtool::getStr("retry"));
        options.set("yesCb", Value::function([life](Args) {
                        if (NetPanels* self = alive(life)) self->doReconnect();
                    }));
    } else {
        options.set("content", langtool::getStr(noSign ? "net_change_server" : "net_close"));
        options.set("yesCb", Value::function([life](Args) {
                        NetPanels* self = alive(life);
                        // On the login screen there is nothing to rebuild, so the callback does
                        // nothing there.
                        if (self && !self->ui_.rootIs(GameUI::kLoginView)) self->ui_.reload();
                    }));
    }
    // The flag is cleared from the panel's exit handler, so it drops however the panel leaves the
    // scene, not just through a button.
    showErrorMessagePanel(options, [life] {
        if (NetPanels* self = alive(life)) self->isReconnectPanelShowing_ = false;
    });
}

void NetPanels::doReconnect() {
    if (!gGameNet) return;
    const Value playerId = accountField("playerId");
    logf(LogLevel::Info, kTag, "doReconnect, silent attempts left: {}, player id: {}",
         gGameNet->NET_RECONNECT_COUNT, playerId.describe());
    std::string host = accountGameHost();
    // Missing account fields go out as 0; playerId and reconnectSign are passed as they are, nil
    // included.
    auto orZero = [](Value v) { return v.truthy() ? v : Value(0); };
    const Value accountId = orZero(accountField("accountId"));
    const Value accountSign = orZero(accountField("accountSign"));
    gGameNet->wsLogin(std::move(host), accountId, accountSign, playerId,
                      accountField("reconnectSign"));

    engine::LayerColor& baseLayer = ui_.baseLayer();
    // Leaves a single waiter, so that repeated retries do not each send their own
    // player/reConnect.
    baseLayer.removeChildByName(kWaitWsReloginName);
    Ref<ViewBase> waiter = ui_.createSimpleView({}, &baseLayer, std::string(kWaitWsReloginName));
    // The callbacks belong to work started for this view, so they take a plain pointer; an owning
    // reference in its own schedule would keep the view alive.
    ViewBase* waiting = waiter.get();
    // Returning true keeps the poll going while the link is down or absent. Returning false after
    // the post ends it, so one waiter sends one request.
    waiter->viewSchedule(
        [waiting, accountId, accountSign]() -> bool {
            if (!gGameNet || !gGameNet->isWSOK()) return true;
            // Sent at once: a request held behind a delayed one would wait for the link.
            gGameNet->doWSPost(
                "player/reConnect",
                [waiting](const Value&) {
                    message::postMessage("MsgReconnect");
                    waiting->removeFromParent();
                    // The link is checked again because handlers of the message posted above run
                    // first and can change it.
                    if (gGameNet) gGameNet->resetCheckHeartTick();
                },
                {}, Silent::No, {app::SERVER_ID, accountId, accountSign}, ReplyOwner(waiting));
            return false;
        },
        kReconnectCheckInterval);
}

// --- The connecting indicator ------------------------------------------------------------------

void NetPanels::showConnecting() {
    // Touches are blocked at once, although the indicator itself appears only after
    // kConnectingShowDelay.
    ui_.enableTopLayerSwallow(kNetConnectCounter, TopLayerHold::Hold);
    engine::Layer& topLayer = ui_.topLayer();
    if (!connectingNode_) {
        Ref<engine::Node> spine =
            spritetool::create(formatText(ui::SPINE_PATH1, "common/nowifi/nowifi"));
        if (dynamic_cast<engine::SkeletonAnimation*>(spine.get())) {
            spinetool::play(spine.get(), "stand", spinetool::Loop::Yes);
            connectingNode_ = spine;
        } else {
            // An empty node stands in when the animation cannot be made, so the counting and
            // visibility code needs no second path.
            connectingNode_ = engine::Node::create();
        }
        connectingNode_->setName("connectingNode");
        connectingNode_->setPosition(gDisplay.designOrigin.x + 960, 540);
        connectingNode_->setVisible(false);
        topLayer.addChild(connectingNode_);
        showCount_ = 0;
    }
    ++showCount_;
    // Each call restarts the delay, so only one show is pending and it is timed from the latest
    // request.
    topLayer.stopActionsByTag(kNetAniTag);
    engine::Action* show = engine::performWithDelay(
        topLayer,
        [life = Life(life_)] {
            NetPanels* self = alive(life);
            // hideConnecting leaves the pending show running, so the count is checked here; if it
            // is back at 0, the indicator stays hidden and a quick reply causes no flash.
            if (self && self->showCount_ > 0 && self->connectingNode_)
                self->connectingNode_->setVisible(true);
        },
        kConnectingShowDelay);
    if (show) show->setTag(kNetAniTag);
    logf(LogLevel::Debug, kTag, "show connecting showCount: {}", showCount_);
}

void NetPanels::hideConnecting(ResetCount reset) {
    if (connectingNode_) {
        // Two shows and one hide leave 1, so the indicator stays; the second hide brings 0 and
        // hides it, and an extra hide stays at 0.
        showCount_ = reset == ResetCount::Yes ? 0 : std::max(0, showCount_ - 1);
        if (showCount_ == 0) connectingNode_->setVisible(false);
    }
    ui_.enableTopLayerSwallow(kNetConnectCounter, TopLayerHold::Release, reset);
    logf(LogLevel::Debug, kTag, "hide connecting showCount: {}", connectingNode_ ? showCount_ : 0);
}

// --- Panels ------------------------------------------------------------------------------------

Ref<ViewBase> NetPanels::showErrorMessagePanel(Value options, std::function<void()> onClosed) {
    Ref<ViewBase> box = ui_.createView(GameUI::kMessageBoxView, &ui_.topLayer());
    // Leaving before the counter is raised matters, since without a panel no exit event would
    // lower it again.
    if (!box) return box;
    box->setPosition(gDisplay.designOrigin);
    // Counted on the top layer, so the dark background goes behind the panel itself.
    box->addToRootLayer(GameUI::kTopLayerName);
    ui_.enableTopLayerSwallow(kErrorMessagePanelCounter, TopLayerHold::Hold);
    // Installed before init, so that a panel closing during init would still release its hold. The
    // done flag keeps a repeated exit from releasing twice.
    box->setEventHandler([life = Life(life_), onClosed = std::move(onClosed), done = false](
                             engine::Node&, engine::NodeEvent event) mutable {
        if (event != engine::NodeEvent::Exit || done) return;
        done = true;
        // This runs even when the NetPanels object is gone, so a callback must check the life of
        // whatever it captures, as the one from showReconnectPanel does.
        if (onClosed) guard("GameUI.showErrorMessagePanel.onClosed", onClosed);
        if (NetPanels* self = alive(life))
            self->ui_.enableTopLayerSwallow(kErrorMessagePanelCounter, TopLayerHold::Release);
    });
    // Nil options leave the previous panel text in place, and the box is initialised with an empty
    // table.
    if (!options.isNil()) lastPanelText_ = options.getString("content");
    box->init({options.isNil() ? makeTable() : options});
    return box;
}

Ref<ViewBase> NetPanels::showErrorPanel(std::string text, std::function<void()> onOk) {
    Ref<ViewBase> box = ui_.createView(GameUI::kErrorBoxView, &ui_.topLayer());
    if (!box) return box;
    box->setPosition(gDisplay.designOrigin);
    box->addToRootLayer(GameUI::kTopLayerName);
    // This panel has its own counter, so closing it does not release the hold of a message panel
    // that is still open.
    ui_.enableTopLayerSwallow(kErrorPanelCounter, TopLayerHold::Hold);
    box->setEventHandler(
        [life = Life(life_), done = false](engine::Node&, engine::NodeEvent event) mutable {
            if (event != engine::NodeEvent::Exit || done) return;
            done = true;
            if (NetPanels* self = alive(life))
                self->ui_.enableTopLayerSwallow(kErrorPanelCounter, TopLayerHold::Release);
        });
    // The box takes its arguments by position, so without a callback the second one is passed as
    // nil.
    Value ok;
    if (onOk) ok = Value::function([onOk = std::move(onOk)](Args) { onOk(); });
    lastPanelText_ = text;
    box->init({Value(text), ok});
    return box;
}

void NetPanels::showHttpNetError(std::optional<std::string> text, std::function<void()> onOk) {
    Value options = makeTable();
    // Only an absent text falls back to the generic one; an empty string is passed on as given.
    options.set("content", text ? *text : langtool::getStr("net_error"));
    if (onOk) options.set("yesCb", Value::function([onOk = std::move(onOk)](Args) { onOk(); }));
    showErrorMessagePanel(options);
}

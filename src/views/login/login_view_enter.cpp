// LoginView: the start button's road into the game, with the account the login returned.

#include <utility>

#include "app/account_fields.h"
#include "app/game_main.h"
#include "app/game_net.h"
#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/to_city.h"
#include "base/error_hook.h"
#include "base/log.h"
#include "def/app_def.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "views/login/login_hooks.h"

namespace {

constexpr std::string_view kTag = "[LoginView]";

// The account id and sign of the account model, 0 for each that it lacks.
std::pair<Value, Value> loginAccountIds() {
    Value id = currentAccountField("accountId");
    Value sign = currentAccountField("accountSign");
    return {id.isNil() ? Value(0) : id, sign.isNil() ? Value(0) : sign};
}

bool hasNoRole(const Value& playerId) {
    return !playerId.truthy() || (playerId.isNumber() && playerId.asNumber() == 0);
}

}  // namespace

void LoginView::beginStep(Step step) {
    if (step_ != step) asks_ = 0;
    step_ = step;
    ++asks_;
}

void LoginView::endLogin() {
    step_ = Step::Idle;
    if (wsScheduleIdx_) viewUnSchedule(*wsScheduleIdx_);
    wsScheduleIdx_.reset();
}

void LoginView::onLinkRestored() {
    if (step_ != Step::BeforeLogin && step_ != Step::LoginData) return;
    // The reply the step waited for went with the old socket.
    if (asks_ >= kAsksPerStep) {
        logWarn(kTag, "the link keeps dropping during the login; the start ends");
        endLogin();
        if (gGameNet) gGameNet->shutDown(NoCloseHandler::Yes);
        if (gGameUI) gGameUI->onServerError(std::nullopt, std::nullopt);
        return;
    }
    logInfo(kTag, "the link came back: the login step is asked again");
    if (step_ == Step::BeforeLogin) {
        playerBeforeLogin();
    } else {
        playerGetLoginData();
    }
}

void LoginView::onLoginServer() {
    // A start goes on while its link is open or opening; one whose link is gone is over.
    if (step_ != Step::Idle && (wsScheduleIdx_ || (gGameNet && gGameNet->isWSOK()))) return;
    if (!gGameNet) {
        logWarn(kTag, "onLoginServer: there is no server link");
        return;
    }
    std::string host = accountGameHost();
    if (host.empty()) {
        logWarn(kTag, "onLoginServer: no game server address");
        return;
    }
    beginStep(Step::Link);
    auto [accountId, accountSign] = loginAccountIds();
    const std::optional<GameNet::WSLoginData>& current = gGameNet->curWSLoginData();
    if (gGameNet->isWSOK() && current && current->host == host && current->accountId == accountId &&
        current->accountSign == accountSign) {
        playerBeforeLogin();
        return;
    }
    if (wsScheduleIdx_) viewUnSchedule(*wsScheduleIdx_);
    // The sign stays out of the log.
    logf(LogLevel::Info, kTag, "wsLogin {} account {}", host, accountId.describe());
    gGameNet->wsLogin(std::move(host), accountId, accountSign);
    wsScheduleIdx_ = viewSchedule(
        [this]() -> bool {
            if (!gGameNet || !gGameNet->isWSOK()) return true;
            wsScheduleIdx_.reset();
            playerBeforeLogin();
            return false;
        },
        kLinkPollInterval);
}

void LoginView::playerBeforeLogin() {
    if (!gGameNet) return;
    beginStep(Step::BeforeLogin);
    if (app::IS_LONG_NET_CONNECT || app::PLATFORM == app::Platform::Windows)
        gGameNet->setConnectTimeOut(app::NET_CONNECT_TIME_OUT_ALWAYS);
    auto [accountId, accountSign] = loginAccountIds();
    gGameNet->doServerLogicWithErrorHandle(
        "player/beforeLogin", [this](const Value& reply) { onBeforeLogin(reply.get("data")); },
        [this](std::optional<int64_t> code, const std::optional<std::string>& message,
               const Value&) { return onBeforeLoginError(code, message); },
        {app::SERVER_ID, accountId, accountSign}, ReplyOwner(this));
}

void LoginView::onBeforeLogin(const Value& data) {
    app::IS_IN_GAME = true;
    if (data.get("mustChangeName").truthy()) app::IN_NAME_FORCE_CHANGE = true;
    if (data.get("maxPlayer").truthy()) {
        uieasy::showTip(langtool::getStr("server_player_max_tip"));
        endLogin();
        if (gGameNet) gGameNet->shutDown(NoCloseHandler::Yes);
        return;
    }
    if (hasNoRole(data.get("playerId"))) {
        startRoleCreation();
        return;
    }
    playerGetLoginData();
}

bool LoginView::onBeforeLoginError(std::optional<int64_t> code,
                                   const std::optional<std::string>& message) {
    endLogin();
    if (gGameNet) gGameNet->shutDown(NoCloseHandler::Yes);
    if (code == kBannedCode) {
        if (!gGameUI || !mvc::findView(kBannedTipView)) return true;
        gGameUI->stackUI(kBannedTipView, {Value(message.value_or(""))});
        return false;
    }
    if (code == kOtherReleaseCode) {
        if (!gGameUI) return true;
        Value options = makeTable();
        options.set("content", langtool::getStr("qudaogeli"));
        options.set("yesCb", Value::function([](Args) {
                        endApplication();
                        return Value();
                    }));
        gGameUI->showErrorMessagePanel(options);
        return false;
    }
    return true;
}

void LoginView::startRoleCreation() {
    // FIXME: the role creation panel and the opening battle are not built yet.
    logWarn(kTag, "the account has no role on this server, and role creation is not built");
    endLogin();
    if (!gGameUI) return;
    Value options = makeTable();
    options.set("content", langtool::getStr("to_be_continued"));
    gGameUI->showErrorMessagePanel(options);
}

void LoginView::playerGetLoginData() {
    if (!gGameNet) return;
    beginStep(Step::LoginData);
    toCity(
        *gGameNet, [this](const Value&) { enterCity(); },
        [this](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            endLogin();
            if (gGameNet) gGameNet->shutDown(NoCloseHandler::Yes);
            return true;
        },
        ReplyOwner(this));
}

void LoginView::enterCity() {
    endLogin();
    SdkCallback tracked;
    if (channelSettings_ && channelSettings_->onPlayerLoginEventTrack)
        tracked = channelSettings_->onPlayerLoginEventTrack();
    if (gGameSdk) gGameSdk->eventTracking(std::move(tracked), GameSdk::EventName::PlayerLogin);
    // FIXME: the preloading screen is not built yet: the city becomes the root at once. It will
    // run uieasy::preloadCfgEasy and then uieasy::on2CityAsync instead.
    if (gGameUI) {
        // Closes this screen; the reply's owner keeps it alive until the callback returns.
        gGameUI->closeUIRoot();
        if (!guard("LoginView.enterCity", [] { gGameUI->switchUI(GameUI::kCityView); })) {
            // Without a root there is nothing to go on from: the client starts again.
            Value options = makeTable();
            options.set("title", "sm_error");
            options.set("content", langtool::getStr("load_city_error"));
            options.set("yesCb", Value::function([](Args) {
                            if (gGameUI) gGameUI->reload();
                        }));
            gGameUI->showErrorMessagePanel(options);
            return;
        }
    }
    // FIXME: verifying pending purchases with the server is not built yet; they are only logged.
    if (gGameSdk) {
        gGameSdk->checkOrder([](const Value& answer) {
            logf(LogLevel::Info, kTag, "pending store orders: {}", answer.getInt("count"));
        });
    }
}

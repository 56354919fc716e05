// LoginView: the start button's road into the game, with the account the login returned.

#include <cmath>
#include <utility>

#include "app/account_fields.h"
#include "app/game_main.h"
#include "app/game_net.h"
#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/to_city.h"
#include "base/error_hook.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/app_def.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "views/login/data_migrant_panel.h"
#include "views/login/login_hooks.h"
#include "views/login/login_to_city.h"
#include "views/login/role_panel.h"

namespace {

constexpr std::string_view kTag = "[LoginView]";

// The account id and sign of the account model, 0 for each that it lacks.
std::pair<Value, Value> loginAccountIds() {
    Value id = currentAccountField("accountId");
    Value sign = currentAccountField("accountSign");
    return {id.isNil() ? Value(0) : id, sign.isNil() ? Value(0) : sign};
}

// Only a positive whole number names a role.
bool hasNoRole(const Value& playerId) {
    const std::optional<double> id = numberOrNumericText(playerId);
    return !id || !(*id >= 1) || *id != std::floor(*id);
}

// mustChangeName and maxPlayer count only when true or 1.
bool flagSet(const Value& v) {
    return v == Value(true) || v == Value(1);
}

bool isDeveloperBuild() {
    return loginHooks().developerBuild ? loginHooks().developerBuild() : ::developerBuild();
}

// The row of the chosen server: on pordell through the merge map, else the first row of the
// list with this id at this address; nil without one.
Value currentServerRow(const Value& serverListHash) {
    if (app::CHANNEL == "pordell" && app::MerageServerIds.isTable()) {
        const Value merged = app::MerageServerIds.get(app::SERVER_ID);
        if (!merged.isNil()) return serverListHash.get(merged);
    }
    const Value address = app::GAME_URL ? Value(*app::GAME_URL) : Value();
    const ::Table* rows = app::SERVER_LIST.tablePtr();
    if (!rows) return Value();
    for (int64_t i = 1; i <= static_cast<int64_t>(rows->size()); ++i) {
        const Value row = app::SERVER_LIST.get(i);
        if (row.get(6) == app::SERVER_ID && row.get(3) == address) return row;
    }
    return Value();
}

// Whether the account has a role on the server (the ids are the keys of getHasRoleServerId).
bool hasRoleOn(const Value& serverId) {
    const Value roles = uieasy::getHasRoleServerId();
    const ::Table* ids = roles.tablePtr();
    if (!ids) return false;
    bool found = false;
    ids->forEach([&](const Value& id, const Value&) {
        if (textOrNumberText(id) == textOrNumberText(serverId)) found = true;
    });
    return found;
}

constexpr int64_t kRoleOnlyStatus = 3;
constexpr int64_t kClosedStatus = 4;
constexpr int64_t kSilentStatus = 5;
constexpr int64_t kNotOpenStatus = 6;
// The tip of a start without a server row (the text as the server list's makers wrote it).
constexpr std::string_view kNoServerRowTip = "没有找到对应的服务器信息";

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
        // The link's own text: the server never answered, or answered what no client reads.
        const std::string text = gGameNet ? gGameNet->lostReplyText() : std::string();
        if (gGameNet) gGameNet->shutDown(NoCloseHandler::Yes);
        if (gGameUI) {
            Value options = makeTable();
            options.set("title", "sm_error");
            options.set("content", text);
            gGameUI->showErrorMessagePanel(options);
        }
        return;
    }
    logInfo(kTag, "the link came back: the login step is asked again");
    if (step_ == Step::BeforeLogin) {
        playerBeforeLogin();
    } else {
        playerGetLoginData();
    }
}

std::optional<std::string> LoginView::refuseStart() {
    if (!btnYsOk_) return langtool::getStr("must_agreed_xieyi");
    if (btnBangding_ && dataMigrantOn() &&
        textOrNumberText(userdata::getLocalData(DataMigrantPanel::bindingKey())).empty()) {
        openView(kDataMigrantView);
        return std::string();
    }
    const Value row = currentServerRow(serverListHash_);
    if (!row.isTable()) return std::string(kNoServerRowTip);
    if (!app::IS_DEVELOPER) {
        const int64_t status = static_cast<int64_t>(row.get(4).toNumber(0));
        if (status == kRoleOnlyStatus && !hasRoleOn(app::SERVER_ID))
            return langtool::getStr("server_status_3_tip");
        if (status == kClosedStatus) return langtool::getStr("server_status_4_tip");
        if (status == kSilentStatus) return std::string();
        if (status == kNotOpenStatus)
            return formatText(langtool::getStr("server_status_6_tip"),
                              textOrNumberText(row.get(7)));
    }
    const std::pair<Value, Value> pair{app::SERVER_ID,
                                       app::GAME_URL ? Value(*app::GAME_URL) : Value()};
    for (const auto& full : serverMaxPlayerData_)
        if (full == pair) return langtool::getStr("server_player_max_tip");
    return std::nullopt;
}

void LoginView::onLoginServer() {
    if (std::optional<std::string> refusal = refuseStart()) {
        if (!refusal->empty()) uieasy::showTip(*refusal);
        return;
    }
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
    // The desktop keeps the long time-out only in a developer build, where a paused debugger
    // must not drop the link; a release build keeps the ordinary one, so that a silent server
    // ends in a panel.
    if (app::IS_LONG_NET_CONNECT || (app::PLATFORM == app::Platform::Windows && isDeveloperBuild()))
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
    if (flagSet(data.get("mustChangeName"))) app::IN_NAME_FORCE_CHANGE = true;
    if (flagSet(data.get("maxPlayer"))) {
        uieasy::showTip(langtool::getStr("server_player_max_tip"));
        endLogin();
        if (gGameNet) gGameNet->shutDown(NoCloseHandler::Yes);
        serverMaxPlayerData_.emplace_back(app::SERVER_ID,
                                          app::GAME_URL ? Value(*app::GAME_URL) : Value());
        return;
    }
    if (hasNoRole(data.get("playerId"))) {
        endLogin();
        if (app::IS_JUMP_NEWBIE_SCENE) {
            openView(kRoleView, {Value(RolePanel::kCreateMode)});
        } else {
            to1stScene();
        }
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
    logincity::loadCity(logincity::CheckOrders::Yes);
}

void LoginView::to1stScene() {
    // The opening battle's story opens the role panel; the skip toggle is the way around it.
    if (logincity::enterFirstScene()) return;
    logf(LogLevel::Warn, kTag, "the opening battle did not start: the role panel opens");
    app::IS_JUMP_NEWBIE_SCENE = true;
    openView(kRoleView, {Value(RolePanel::kCreateMode)});
}

#pragma once
// LoginView: the login screen ("login.view"), the first root view, from start-up to a logged-in
// account and, on its start button, into the game.
//
// Sequence, one state after the other (state_, and the progress index stateIdx that the
// controls follow, showButtons):
//   "init" -1: onCreate(reload flag) hides everything; beginShow (start-up, once, after the
//     preload) wires the controls and runs initUIShow, whose network check polls every 0.4 s
//     until the SDK answers "success";
//   "netOK" 0, "initOK" 1: the channel's hook, else the version check;
//   "updateOK" 2: the agreements (onShowXieYi); then the login button (at once on Windows
//     after a reload) initialises the SDK;
//   "initSdkOK" 2.5: the SDK sign-in with a channel SDK ("loginSdkSuccess"), else on at once;
//   "loginOK" 3: the server list file, or the coop list of the game server it names
//     ("getServerListSuccess", "getCoopServerListSuccess", their "...Failed" states);
//   "chooseServerOk" 4: the current server chosen and the notice shown; the account login
//     ("accountLoginFailed" until it succeeds): the SDK account, the automatic accounts, or the
//     remembered local account (else the registration panel);
//   "accountLogined" 5: the start button (onLoginServer).
// The login button acts by state (onLoginButton). "refreshLogin" from the panels and the
// server page shows the account or logs slot 1 in again at another server.
//
// The start (onLoginServer) first checks, in order, the agreements (btnYsOk), the data
// migration, the chosen server's row and its status (not for a developer) and the pairs that
// answered "full" (refuseStart); then it opens the link unless it is open to the same host with
// the same account, polls it every 0.5 s and runs playerBeforeLogin. A player with a role goes
// on to playerGetLoginData and into the city behind the preloading screen; one without names the
// role in "login.role" (at once with the skip toggle, else in the opening battle, to1stScene).
// A start is under way from onLoginServer until a step fails or the server refuses the player;
// while it is, a further start does nothing. Every start that fails ends with a panel and leaves
// Start working:
// - outside the game a link error or close ("msg_ws_error") ends the start;
// - in game the link reconnects silently ("MsgReconnect"), which loses the reply the start
//   waited for: the step is asked again, kAsksPerStep times in all, and then the start ends with
//   the link's panel (GameNet::lostReplyText);
// - a start whose link is down with nothing opening it (the reconnection given up) is over;
// - a reply that is no JSON takes the step's error path; a city that cannot be built ends in the
//   preloading screen's box, whose OK reloads the client.
// The desktop keeps the long reply time-out through the login only in a developer build.
//
// The HTTP steps (server list, coop list, account login, automatic accounts) share one retry
// budget, httpRetryTime: a failure takes 1 and sends again while it stays above 0; at 0 the step
// gives up and the budget returns to 2, as after every success. Passwords travel as the Base64
// text the player's password gives and stay in the credential store and the account model; no
// log line holds one.
// The requests, the polls and the message handlers belong to the screen: once it has closed, no
// reply, tick or message reaches it. A channel's hooks (views/login/channels) live with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_sdk.h"
#include "app/login_screen.h"
#include "base/random.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "utils/easy/cdn_versions.h"
#include "views/login/channels/login_channel.h"
#include "views/login/updater.h"

namespace engine {
class Button;
class CheckBox;
class ImageView;
class LoadingBar;
class Node;
class Sprite;
class Text;
class TextField;
class Widget;
}  // namespace engine

class LoginView final : public ViewBase, public LoginScreen {
public:
    static constexpr ResourceFile<LoginView> RESOURCE_FILENAME{"ui_login"};

    enum class State {
        Init,
        NetOK,
        InitOK,
        UpdateOK,
        InitSdkOK,
        LoginSdkSuccess,
        LoginOK,
        GetServerListSuccess,
        GetServerListFailed,
        GetCoopServerListSuccess,
        GetCoopServerListFailed,
        ChooseServerOk,
        AccountLoginFailed,
        AccountLogined,
    };
    // The state's name ("init" ... "accountLogined").
    static std::string_view stateName(State state);

    static constexpr int kHttpRetryTime = 2;
    static constexpr double kNetCheckInterval = 0.4;
    static constexpr double kLinkPollInterval = 0.5;
    static constexpr double kNoticeDelay = 0.1;
    static constexpr double kDebugTapResetSeconds = 5;
    static constexpr double kDebugModeSeconds = 300;
    // How often one step of a start is sent: once, and once more after a silent reconnection.
    static constexpr int kAsksPerStep = 2;
    // The account is barred.
    static constexpr int64_t kAccountBarredCode = -16;
    static constexpr int64_t kBannedCode = -14;
    // The account belongs to another release: the application ends.
    static constexpr int64_t kOtherReleaseCode = 404;
    static constexpr std::string_view kBannedTipView = "login.account_banned_tip";
    static constexpr std::string_view kNoticeView = "city.gonggao";
    static constexpr std::string_view kServerPageView = "login.servers";
    static constexpr std::string_view kLoginPanelView = "login.loginPanel";
    static constexpr std::string_view kRegisterPanelView = "login.registerPanel";
    static constexpr std::string_view kDataMigrantView = "login.data_migrant_panel";
    static constexpr std::string_view kSwitchPanelView = "login.login_qiehuan";
    static constexpr std::string_view kAgreementPopupView = "login.xieyi_login";
    static constexpr std::string_view kAgeTipsView = "login.age_tips";
    static constexpr std::string_view kRoleView = "login.role";
    static constexpr std::string_view kSkeleton = "res/spine/login/login_ui/login_ui.skel";

    // What the application and the tests give the screen.
    struct Hooks {
        // Ends the application (the OK of code 404); exitGame when not given.
        std::function<void()> endApplication;
        // The device clock in whole seconds, for the automatic account names.
        std::function<int64_t()> accountClock;
        // A generator seeded with a clock value: draws whole numbers in [lo, hi].
        using DrawInt = std::function<int64_t(int64_t lo, int64_t hi)>;
        std::function<DrawInt(int64_t seed)> accountGenerator;
        // The draws of the shown update progress; a generator of the screen's own when not given.
        DrawInt updateDraw;
        // The seconds a patch file may take; the HTTP client's default when not given.
        std::optional<double> patchTimeout;
        // The native layer's build flag EASY_SKIN, its answer whether the first resource pack is
        // unpacked, and its deeper reload (channel ulv's review path). false, false and the
        // plain reload when not given, as on the null native bridge.
        std::function<bool()> easySkin;
        std::function<bool()> checkFisrtResIsUnzip;
        std::function<void()> reloadGameDeeper;
        // Whether the build is a developer build (developerBuild() when not given): only there
        // does the desktop keep the long reply time-out through the login.
        std::function<bool()> developerBuild;
    };
    static void setHooks(Hooks hooks);

    void bindNodes() override;
    // The first argument is the reload flag.
    void onCreate(Args args) override;
    void beginShow() override;
    void initUIShow();

    // --- The sequence up to the account --------------------------------------------------------
    void onCheckNet();
    void checkNetState();
    void onNetOK();
    void onInitOK();
    // --- The version check and patching (login_view_update.cpp) -------------------------------
    // Shows the checking label; on Windows the step ends at once, elsewhere the version list.
    void checkVersionUpdate();
    void getCDNZIPVersion();
    void checkFBIVersion();
    void startZIPUpdate(bool downloaded);
    void startUpdate(const std::string& version);
    void setUpdateSchedule();
    void stopUpdateSchedule();
    void onUpdateProgress(double percent);
    void onUpdateOver(const std::optional<std::string>& version);
    void onUpdateOK(bool reload = false);
    int checkUpdateTimes() const { return checkUpdateTimes_; }
    std::optional<int> totalNeedUpdateCount() const { return totalNeedUpdateCount_; }
    int curUpdateProgress() const { return curUpdateProgress_; }
    double lastPer() const { return lastPer_; }
    double curPer() const { return curPer_; }
    bool isUpdateOver() const { return isUpdateOver_; }
    bool updateTicking() const { return updateScheduleIdx_.has_value(); }
    void onShowXieYi();
    void showXieYi();
    void showXieYiUI(bool shown);
    void onAutoLogin();
    void onInitSdk();
    void initSdkOK();
    void onLogin();
    void onLoginSDK();
    void onLoginSDKAccount(Value params = Value());
    void onLoginOK_();
    void onLoginOK();
    // Back to "initSdkOK" for the account switch panel; the automatic-account requests cleared.
    void reLoginSDK();
    bool isThirdSDKLogin();

    // --- The server list (login_view_servers.cpp) ---------------------------------------------
    void getServerList();
    void getServerListByURL();
    void setCurrentServer(const Value& rows, const Value& notice);
    void getMemo(const Value& notice);
    void selectServer(const Value& address, const Value& id, const Value& extra = Value());
    void showSelectServer(const Value& row);
    void onChooseServerOK_();
    void onChooseServerOK();

    // --- The account login (login_view_accounts.cpp) ------------------------------------------
    void loginAccount();
    void loginWithSDkAccount();
    void loginWithLocalAccount(std::optional<std::string> account = {},
                               std::optional<std::string> password = {});
    void showAccountName();
    void onLoginAccountFailed();
    // A new automatic account name: the clock's digits, a drawn number, letters to 20.
    std::string getRandomAccount();
    void autoRegister();
    void autoLogin();

    // --- The controls ----------------------------------------------------------------------------
    void showButtons();
    // The login button, by state.
    void onLoginButton();
    void onDebugTap();
    void addTestGmLoginBtn();

    // --- Into the game (login_view_enter.cpp) --------------------------------------------------
    void onLoginServer();
    void playerBeforeLogin();
    void playerGetLoginData();
    void to1stScene();
    // The pairs (server id, address) that answered "full" during this screen's life.
    const std::vector<std::pair<Value, Value>>& serverMaxPlayerData() const {
        return serverMaxPlayerData_;
    }

    // --- State ---------------------------------------------------------------------------------
    // Enters the state: its index too, for the states that carry one (the table above).
    void setState(State state);
    State state() const { return state_; }
    double stateIdx() const { return stateIdx_; }
    bool isReloaded() const { return isReload_; }
    bool btnYsOk() const { return btnYsOk_; }
    int httpRetryTime() const { return httpRetryTime_; }
    const Value& sdkData() const { return sdkData_; }
    const Value& serverListHash() const { return serverListHash_; }
    bool needAutoRegister() const { return needAutoRegister_; }
    bool needAutoLogin() const { return needAutoLogin_; }
    int debugOpenClickTimes() const { return debugOpenClickTimes_; }
    bool inLoginServerState() const { return step_ != Step::Idle; }

private:
    enum class Step { Idle, Link, BeforeLogin, LoginData };

    void initButtonCallBack();
    void onRefreshLogin(Args args);
    void hideAccountList();
    void showAccountList();
    void startHighlightPulse();
    void addLoginSkeleton();
    void addDeleteAccountLabel();
    // Runs fn after the delay while the screen lives (a schedule of its own).
    void afterDelay(double seconds, std::function<void()> fn);
    // Opens a stacked view when it is registered; false (logged) when not.
    bool openView(std::string_view name, std::vector<Value> args = {});
    void openNotice();
    int64_t drawUpdate(int64_t lo, int64_t hi);

    // Server list steps.
    void onServerListFile(std::string_view body);
    void onServerListFetchFailed();
    void onServerListEmpty();
    // One failure of a shared-budget step: true while it may send again.
    bool takeRetry();

    // Account steps.
    enum class AutoAccount { Register, Login };
    void onExternalLoginError(std::optional<int64_t> code);
    void postAutoAccount(AutoAccount kind);
    void onAutoAccountSuccess(const std::string& name);
    bool onAutoAccountError(std::optional<int64_t> code, AutoAccount kind);
    std::optional<std::string> autoAccountPassword() const;

    // The start.
    void beginStep(Step step);
    void endLogin();
    void onLinkRestored();
    void onBeforeLogin(const Value& data);
    bool onBeforeLoginError(std::optional<int64_t> code, const std::optional<std::string>& message);
    // The start's checks in order: a refusal's tip (empty: refused without one), or nothing.
    std::optional<std::string> refuseStart();
    void enterCity();

    // Nodes.
    engine::Widget* panelRoot_ = nullptr;
    engine::ImageView* imgBg_ = nullptr;
    engine::ImageView* imgLog_ = nullptr;
    engine::ImageView* imgLight1_ = nullptr;
    engine::ImageView* imgLight2_ = nullptr;
    engine::Node* panelAppInfo_ = nullptr;
    engine::Text* labZzqr_ = nullptr;
    engine::Node* panelUpdater_ = nullptr;
    engine::LoadingBar* barUpdate_ = nullptr;
    engine::Text* labProgress_ = nullptr;
    engine::Text* labVersion_ = nullptr;
    engine::Text* labAccount_ = nullptr;
    engine::Node* panelAccounts_ = nullptr;
    engine::Node* nodeFuwuqi_ = nullptr;
    engine::Text* labFwqmc_ = nullptr;
    engine::Text* labZhuangtai_ = nullptr;
    engine::Sprite* sprBiaoji_ = nullptr;
    engine::Button* btnHq_ = nullptr;
    engine::Button* btnDenglu_ = nullptr;
    engine::Button* btnStart_ = nullptr;
    engine::Button* btnGonggao_ = nullptr;
    engine::CheckBox* btnJump_ = nullptr;
    engine::Button* btnQiehuan_ = nullptr;
    engine::Button* btnQiehuan1_ = nullptr;
    engine::Button* btnShanchu_ = nullptr;
    engine::Node* panelSwitch_ = nullptr;
    engine::Button* btnSwitch_ = nullptr;
    engine::Node* panelXieyi_ = nullptr;
    engine::CheckBox* checkBoxXieyi_ = nullptr;
    engine::Button* btnXieyi_ = nullptr;
    engine::Button* btnYinsi_ = nullptr;
    engine::Button* btnBangding_ = nullptr;
    engine::Button* btn16_ = nullptr;
    engine::Node* panelQiehuan_ = nullptr;
    engine::Button* btnShowQiehuan_ = nullptr;
    engine::Text* labAccountCur_ = nullptr;

    // The sequence.
    State state_ = State::Init;
    double stateIdx_ = -1;
    bool isReload_ = false;
    int httpRetryTime_ = kHttpRetryTime;
    bool btnYsOk_ = false;
    std::optional<LoginChannelHooks> channelSettings_;
    std::optional<bool> isThirdLogin_;
    Value sdkData_;
    bool needAutoRegister_ = false;
    bool needAutoLogin_ = false;
    Value serverListHash_;
    int debugOpenClickTimes_ = 0;
    bool skeletonAdded_ = false;
    WeakRef<engine::Node> gmLoginBox_;

    // The version check.
    static constexpr int kCheckUpdateTimes = 3;
    int checkUpdateTimes_ = kCheckUpdateTimes;
    cdnversions::VersionList newCdnVersionTb_;
    std::optional<int> totalNeedUpdateCount_;
    int curUpdateProgress_ = 0;
    WeakRef<engine::Node> labUpdate_;
    double lastPer_ = 0;
    double curPer_ = 0;
    bool isUpdateOver_ = false;
    std::optional<Scheduler::Tag> updateScheduleIdx_;
    std::shared_ptr<Updater> updater_;
    std::shared_ptr<Random> updateRandom_;

    // The start.
    Step step_ = Step::Idle;
    int asks_ = 0;  // the sends of the current step
    std::optional<Scheduler::Tag> wsScheduleIdx_;
    std::vector<std::pair<Value, Value>> serverMaxPlayerData_;
};

/*
 * Carries the login screen from its hidden initial controls through the network check, the
 * agreements and the SDK sign-in to the request for the server list. Steps call one another
 * directly or through a callback, and setState moves the state and the progress index that
 * showButtons turns into visible controls. bindNodes must have run before onCreate, which already
 * dereferences the bound nodes, and beginShow comes after both. SDK and popup answers hold a weak
 * reference, so they do nothing once the screen is gone. A channel's hooks can replace single
 * steps, and such a hook then has to carry the sequence on itself.
 */
#include "views/login/login_view.h"

#include <utility>

#include "app/account_fields.h"
#include "app/game_net.h"
#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "base/log.h"
#include "base/number.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "settings/gvars.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"
#include "views/login/login_hooks.h"
#include "views/login/login_qiehuan_panel.h"
#include "views/login/xieyi_panel.h"

namespace {

const mvc::ViewRegistration<LoginView> kRegistration{"login.view"};

constexpr std::string_view kTag = "[LoginView]";
constexpr double kMusicRetryDelay = 1;
constexpr double kSkeletonDelay = 0.5;
constexpr double kAgreementPopupDelay = 0.2;
constexpr double kHighlightPulseSeconds = 1.2;
constexpr int kHighlightLowOpacity = 80;
constexpr int kAccountListSlots = 4;
#ifdef GAME_DEVELOPER_BUILD
// The developer quick login's hint: "type an account id to log in at once".
constexpr std::string_view kGmLoginHint = "输入账号id可快速登录";
constexpr std::string_view kGmLoginBoxName = "gm_quick_login";
constexpr int kGmLoginMaxLength = 100;
#endif

// One row of the state table: the name used in the log and the progress index that entering the
// state sets.
struct StateRow {
    LoginView::State state;
    std::string_view name;
    std::optional<double> index;  // none: the index stays as it was
};

// States without an index are outcomes inside a step. "getServerListFailed" after "loginOK" leaves
// the index at 3, so the login button stays visible for another try; "accountLoginFailed" after
// "chooseServerOk" likewise leaves it at 4. Each enumerator of State needs a row here.
constexpr StateRow kStates[] = {
    {LoginView::State::Init, "init", -1},
    {LoginView::State::NetOK, "netOK", 0},
    {LoginView::State::InitOK, "initOK", 1},
    {LoginView::State::UpdateOK, "updateOK", 2},
    {LoginView::State::InitSdkOK, "initSdkOK", 2.5},
    {LoginView::State::LoginSdkSuccess, "loginSdkSuccess", std::nullopt},
    {LoginView::State::LoginOK, "loginOK", 3},
    {LoginView::State::GetServerListSuccess, "getServerListSuccess", std::nullopt},
    {LoginView::State::GetServerListFailed, "getServerListFailed", std::nullopt},
    {LoginView::State::GetCoopServerListSuccess, "getCoopServerListSuccess", std::nullopt},
    {LoginView::State::GetCoopServerListFailed, "getCoopServerListFailed", std::nullopt},
    {LoginView::State::ChooseServerOk, "chooseServerOk", 4},
    {LoginView::State::AccountLoginFailed, "accountLoginFailed", std::nullopt},
    {LoginView::State::AccountLogined, "accountLogined", 5},
};

// The fallback to the first row covers a state with no row: it would be logged as "init" and would
// throw the index back to -1.
const StateRow& rowOf(LoginView::State state) {
    for (const StateRow& row : kStates)
        if (row.state == state) return row;
    return kStates[0];
}

// Builds the layout names of the account list: ("account", 2, "_choose") gives "account2_choose",
// and without a suffix "account2".
std::string slotName(std::string_view prefix, int slot, std::string_view suffix = {}) {
    return std::string(prefix) + std::to_string(slot) + std::string(suffix);
}

}  // namespace

bool dataMigrantOn() {
    return easy::settingInForce("DATA_MIGRANT").toNumber() == 1;
}

std::string_view LoginView::stateName(State state) {
    return rowOf(state).name;
}

// Replaces the whole set, so a hook left empty in h is empty afterwards even if an earlier call
// had given it.
void LoginView::setHooks(Hooks h) {
    loginHooks() = std::move(h);
}

// The members are plain pointers into the layout and own nothing. Most of the later code uses them
// without a null check, so the layout has to contain these names with these widget types.
void LoginView::bindNodes() {
    // The layout's root takes the taps beside every control.
    panelRoot_ = dynamic_cast<engine::Widget*>(getResourceNode());
    imgBg_ = bind<engine::ImageView>("img_bg");
    imgLog_ = bind<engine::ImageView>("img_log");
    imgLight1_ = bind<engine::ImageView>("img_light_1");
    imgLight2_ = bind<engine::ImageView>("img_light_2");
    panelAppInfo_ = bind("panel_app_info");
    labZzqr_ = bind<engine::Text>("lab_zzqr");
    panelUpdater_ = bind("panel_updater");
    barUpdate_ = bind<engine::LoadingBar>("bar_update");
    labProgress_ = bind<engine::Text>("lab_progress");
    labVersion_ = bind<engine::Text>("lab_version");
    labAccount_ = bind<engine::Text>("lab_account");
    panelAccounts_ = bind("panel_accounts");
    nodeFuwuqi_ = bind("node_fuwuqi");
    labFwqmc_ = bind<engine::Text>("lab_fwqmc");
    labZhuangtai_ = bind<engine::Text>("lab_zhuangtai");
    sprBiaoji_ = bind<engine::Sprite>("spr_biaoji");
    btnHq_ = bind<engine::Button>("btn_hq");
    btnDenglu_ = bind<engine::Button>("btn_denglu");
    btnStart_ = bind<engine::Button>("btn_start");
    btnGonggao_ = bind<engine::Button>("btn_gonggao");
    btnJump_ = bind<engine::CheckBox>("btn_jump");
    btnQiehuan_ = bind<engine::Button>("btn_qiehuan");
    btnQiehuan1_ = bind<engine::Button>("btn_qiehuan_1");
    btnShanchu_ = bind<engine::Button>("btn_shanchu");
    panelSwitch_ = bind("panel_switch");
    btnSwitch_ = bind<engine::Button>("btn_switch");
    panelXieyi_ = bind("panel_xieyi");
    checkBoxXieyi_ = bind<engine::CheckBox>("check_box_xieyi");
    // The dotted path looks the button up inside panel_xieyi rather than by its bare name.
    btnXieyi_ = bind<engine::Button>("panel_xieyi.btn_xieyi");
    btnYinsi_ = bind<engine::Button>("panel_xieyi.btn_yinsi");
    btnBangding_ = bind<engine::Button>("btn_bangding");
    btn16_ = bind<engine::Button>("btn_16");
    panelQiehuan_ = bind("panel_qiehuan");
    btnShowQiehuan_ = bind<engine::Button>("btn_show_qiehuan");
    labAccountCur_ = bind<engine::Text>("lab_account_cur");
    // The results are not kept: the list's labels and buttons are fetched again by path under
    // panel_accounts when they are wired or filled.
    for (int slot = 1; slot <= kAccountListSlots; ++slot) {
        bind<engine::Text>(slotName("account", slot));
        bind<engine::Button>(slotName("account", slot, "_choose"));
    }
}

// Resets the sequence to its start. No argument, or a first argument that is not truthy, means a
// fresh start rather than a reload.
void LoginView::onCreate(Args args) {
    isReload_ = !args.empty() && args[0].truthy();
    state_ = State::Init;
    stateIdx_ = -1;
    httpRetryTime_ = kHttpRetryTime;
    btnYsOk_ = false;
    // The casts give the braced list one element type; without them the mix of Node, Text, Button
    // and ImageView pointers could not be deduced.
    for (engine::Node* node :
         {panelAppInfo_, panelUpdater_, static_cast<engine::Node*>(labVersion_), panelAccounts_,
          nodeFuwuqi_, static_cast<engine::Node*>(btnQiehuan1_),
          static_cast<engine::Node*>(btnShanchu_), static_cast<engine::Node*>(btnQiehuan_),
          panelSwitch_, panelXieyi_, static_cast<engine::Node*>(imgLight1_),
          static_cast<engine::Node*>(imgLight2_)}) {
        node->setVisible(false);
    }
    // With the index at -1 this hides the controls that follow the progress. It is also the first
    // call of isThirdSDKLogin, whose answer is cached, so gGameSdk has to be set before the screen
    // is created.
    showButtons();
}

// Changes only the state and perhaps the index: "initSdkOK" sets 2.5 and "loginSdkSuccess" leaves
// it there. The controls are not refreshed here, so a caller that needs them to follow calls
// showButtons afterwards.
void LoginView::setState(State state) {
    state_ = state;
    if (std::optional<double> index = rowOf(state).index) stateIdx_ = *index;
    logf(LogLevel::Info, kTag, "state {} ({})", stateName(state), stateIdx_);
}

// --- Start -------------------------------------------------------------------------------------

void LoginView::beginShow() {
    initButtonCallBack();
    const std::string music(ui::MUSIC_NAME["embattle"]);
    uieasy::playMusic(music);
    // One second later the music is started again if nothing is playing by then. The lambda holds
    // its own copy of the name because the local string is gone when it runs.
    afterDelay(kMusicRetryDelay, [music] {
        if (!engine::AudioEngine::instance().isMusicPlaying()) uieasy::playMusic(music);
    });
    regMsg("refreshLogin", [this](std::string_view, Args args) { onRefreshLogin(args); });
    // Outside the game the link's error or close is followed by its close handler's panel; the
    // player may start again. In game the link reconnects by itself.
    regMsg("msg_ws_error", [this](std::string_view, Args) {
        if (!app::IS_IN_GAME) endLogin();
    });
    regMsg("MsgReconnect", [this](std::string_view, Args) { onLinkRestored(); });
    addTestGmLoginBtn();
    btnYsOk_ = false;
    panelXieyi_->setVisible(false);
    // The channel's hooks have to be in place before initUIShow, which reaches showButtons and
    // starts the path to onInitOK; both consult them.
    if (app::LOGIN_VIEW_SETTINGS && app::CHANNEL) {
        if (const LoginChannelFactory* factory = findLoginChannel(*app::CHANNEL)) {
            channelSettings_ = (*factory)(*this);
        } else {
            // A channel without a module is not an error: channelSettings_ stays empty and the
            // built-in steps run.
            logf(LogLevel::Warn, kTag, "channel {} has no login module", *app::CHANNEL);
        }
    }
    initUIShow();
}

// Wires the controls once, before anything is shown. The handlers for the game's own accounts come
// last, because the function returns ahead of them when a channel SDK does the sign-in.
void LoginView::initButtonCallBack() {
    using widgetex::ClickPayload;
    widgetex::onClick(
        *btnDenglu_, [this](const ClickPayload&) { onLoginButton(); }, 2);
    widgetex::onClick(
        *btnStart_, [this](const ClickPayload&) { onLoginServer(); }, 1);
    widgetex::onClick(
        *btnHq_, [this](const ClickPayload&) { openView(kServerPageView); }, 1);
    widgetex::onClick(
        *btnGonggao_,
        [this](const ClickPayload&) {
            hideAccountList();
            // A notice that is already loaded opens at once; otherwise it is requested, with nil
            // because no notice is at hand.
            if (app::MEMO.isTable()) {
                openNotice();
            } else {
                getMemo(Value());
            }
        },
        1);
    // The box must start out equal to the flag: the listener below ignores the event type and just
    // flips the flag, so a wrong start would keep the two opposite.
    btnJump_->setSelected(app::IS_JUMP_NEWBIE_SCENE);
    btnJump_->setTouchEnabled(true);
    btnJump_->addEventListener([](engine::CheckBox&, engine::CheckBoxEventType) {
        app::IS_JUMP_NEWBIE_SCENE = !app::IS_JUMP_NEWBIE_SCENE;
        if (app::IS_JUMP_NEWBIE_SCENE) uieasy::showTip(langtool::getStr("kaichang_juqing"));
    });
    if (dataMigrantOn()) {
        widgetex::onClick(*btnBangding_,
                          [this](const ClickPayload&) { openView(kDataMigrantView); });
    }
    widgetex::onClick(*btn16_, [this](const ClickPayload&) { openView(kAgeTipsView); });
    widgetex::onClick(
        *imgLog_, [this](const ClickPayload&) { onDebugTap(); }, 0.5);
    if (app::CHANNEL == "kev") {
        widgetex::onClick(
            *btnShowQiehuan_,
            [this](const ClickPayload&) {
                // The panel gets a handle around a weak reference, so holding it does not keep
                // this screen alive.
                openView(kSwitchPanelView, {Value::object(makeRef<LoginScreenHandle>(weakSelf()))});
            },
            1);
    }
    // The account list and the switch button belong to the game's own accounts.
    if (isThirdSDKLogin()) return;
    widgetex::onClick(
        *btnQiehuan_,
        [this](const ClickPayload&) {
            hideAccountList();
            openView(kLoginPanelView);
        },
        1);
    widgetex::onClick(
        *btnSwitch_, [this](const ClickPayload&) { showAccountList(); }, 1);
    for (int slot = 1; slot <= kAccountListSlots; ++slot) {
        // A layout may offer fewer slots than the constant; a missing button is skipped.
        auto* choose = dynamic_cast<engine::Button*>(
            panelAccounts_->getChildByPath(slotName("account", slot, "_choose")));
        if (!choose) continue;
        widgetex::onClick(*choose, [this, slot](const ClickPayload&) {
            hideAccountList();
            // The name is read at the tap, not when the button is wired, so the slot gives the
            // account stored in it at that moment.
            const std::string name = userdata::getAccountName(slot);
            // An empty slot falls back to slot 1, account and password together; a chosen
            // account goes with its own password only.
            if (name.empty()) {
                loginWithLocalAccount();
            } else {
                loginWithLocalAccount(name, userdata::getAccountPassword(slot).value_or(""));
            }
        });
    }
    if (panelRoot_) {
        widgetex::onClick(
            *panelRoot_, [this](const ClickPayload&) { hideAccountList(); }, 1, TapSound::silent());
    }
}

// Puts the controls in their starting look and then starts the network check, either directly or
// after the agreement popup. It is meant to run once per screen, since the button swap below is
// not repeatable.
void LoginView::initUIShow() {
    if (app::ZZQR) {
        panelAppInfo_->setVisible(true);
        labZzqr_->setString(*app::ZZQR);
    } else {
        panelAppInfo_->setVisible(false);
    }
    showButtons();
    panelUpdater_->setVisible(false);
    barUpdate_->setPercent(0);
    labProgress_->setString("0");
    labVersion_->setVisible(true);
    labVersion_->setString("Ver " + app::VERSION.value_or("1.0.0"));
    panelAccounts_->setVisible(false);
    nodeFuwuqi_->setVisible(false);
    btnQiehuan1_->setVisible(false);
    btnShanchu_->setVisible(false);
    // The comparisons also hold when no channel is set, so the age button shows for no channel and
    // for all but these three.
    btn16_->setVisible(app::CHANNEL != "ulv" && app::CHANNEL != "ulvhw" && app::CHANNEL != "kev");
    if (isThirdSDKLogin() && !app::LOGIN_BY_SELF) {
        btnQiehuan_->setVisible(false);
        panelSwitch_->setVisible(false);
        // The notice button takes the place of the hidden account button and the skip toggle takes
        // the notice button's old place. The old position has to be saved first. A second run
        // would read the already moved position and put both controls on the same spot.
        const engine::Vec2 noticeAt = btnGonggao_->getPosition();
        btnGonggao_->setPosition(btnQiehuan_->getPosition());
        btnJump_->setPosition(noticeAt);
    }
    startHighlightPulse();
    if (app::CHANNEL != "ulv") addLoginSkeleton();
    if (app::CHANNEL == "ulv" && app::PLATFORM == app::Platform::IPhone) addDeleteAccountLabel();
    // While the popup is open the network check has not begun, so the state stays "init" and
    // nothing moves on behind it.
    if (app::IS_NEED_XIEYI_LOGIN && !xieyi::accepted()) {
        afterDelay(kAgreementPopupDelay, [this] {
            // The callback ignores its arguments: whenever the popup calls it, the network check
            // starts. The popup may hold it longer than the screen lives, hence the weak
            // reference.
            Value accepted = Value::function([weak = weakSelf()](Args) {
                if (Ref<ViewBase> self = weak.lock())
                    static_cast<LoginView*>(self.get())->onCheckNet();
                return Value();
            });
            // If the popup cannot be opened its callback will never come, so the check starts
            // here; otherwise the login would stay at "init".
            if (!openView(kAgreementPopupView, {accepted})) onCheckNet();
        });
        return;
    }
    onCheckNet();
}

void LoginView::startHighlightPulse() {
    namespace a = engine::actions;
    for (engine::ImageView* light : {imgLight1_, imgLight2_}) {
        light->setVisible(true);
        // Ends an earlier pulse, so that a second call does not leave two fades working on the
        // same image. One full pulse lasts 2.4 seconds: 1.2 down to opacity 80 and 1.2 back to
        // 255.
        light->stopAllActions();
        light->runAction(makeRef<engine::RepeatForever>(
            a::sequence({a::fadeTo(kHighlightPulseSeconds, kHighlightLowOpacity),
                         a::fadeTo(kHighlightPulseSeconds, 255)})));
    }
}

void LoginView::addLoginSkeleton() {
    if (skeletonAdded_) return;
    // Set before the figure is created, so a failed creation is not tried again on this screen.
    skeletonAdded_ = true;
    uieasy::SpineParams params;
    params.name = "login_ui";
    params.anim = "stand_1";
    Ref<engine::SkeletonAnimation> figure = uieasy::createCommonSpine(kSkeleton, params);
    if (!figure) return;
    figure->setVisible(false);
    // The middle of the background in its own coordinates, as the figure becomes its child: a
    // background of 1000 by 600 gives (500, 300).
    figure->setPosition(
        engine::Vec2(imgBg_->getContentSize().width / 2, imgBg_->getContentSize().height / 2));
    imgBg_->addChild(figure);
    // The figure stays hidden for half a second and then loops through its two animations. The
    // weak reference covers its removal in the meantime.
    afterDelay(kSkeletonDelay, [weak = WeakRef<engine::SkeletonAnimation>(figure)] {
        Ref<engine::SkeletonAnimation> f = weak.lock();
        if (!f) return;
        f->setVisible(true);
        spinetool::playActions(*f, {"stand_1", "stand_2"}, spinetool::Loop::Yes);
    });
}

void LoginView::addDeleteAccountLabel() {
    // The SDK deletes the account itself; the game only asks it to.
    Ref<engine::Text> label = engine::Text::create("delete account", "", 25);
    label->setName("lab_delete_account");
    label->setPosition(engine::Vec2(120, 1040));
    label->setTouchEnabled(true);
    widgetex::onClick(*label, [](const widgetex::ClickPayload&) {
        // The SDK is looked up at the tap, so the label may exist without one and then does
        // nothing.
        if (gGameSdk) gGameSdk->eventTracking({}, GameSdk::EventName::DeleteAccount);
    });
    addChild(label, 10);
}

// Builds a one-shot timer from the view's repeating schedule.
void LoginView::afterDelay(double seconds, std::function<void()> fn) {
    viewSchedule(
        [fn = std::move(fn)]() -> bool {
            fn();
            // Returning false ends the schedule after its first tick; true would run fn again
            // after each interval.
            return false;
        },
        seconds, seconds);
}

// The return value matters to callers that wait for the view: false means that nothing opened and
// no callback will arrive.
bool LoginView::openView(std::string_view name, std::vector<Value> args) {
    if (!gGameUI) return false;
    if (!mvc::findView(name)) {
        logf(LogLevel::Warn, kTag, "{} is not built yet", name);
        return false;
    }
    gGameUI->stackUI(name, std::move(args));
    return true;
}

void LoginView::openNotice() {
    openView(kNoticeView, {app::MEMO, Value(false)});
}

// --- Network check, update, agreements ---------------------------------------------------------

void LoginView::onCheckNet() {
    // Keeps asking until the state leaves "init", at which point the tick returns false and the
    // poll ends by itself. A failed or missing answer needs no handling, because the next tick
    // asks again.
    viewSchedule(
        [this]() -> bool {
            if (state_ != State::Init) return false;
            checkNetState();
            return true;
        },
        kNetCheckInterval);
    // An extra early check, so that a working network does not have to wait for the first 0.4
    // second tick.
    afterDelay(0.1, [this] { checkNetState(); });
}

// A check does not wait for the previous one's answer, so several may be under way at once;
// onNetOK lets only the first success through.
void LoginView::checkNetState() {
    if (state_ != State::Init || !gGameSdk) return;
    gGameSdk->checkNetState([weak = weakSelf()](const Value& state) {
        Ref<ViewBase> self = weak.lock();
        if (self && state == Value(GameSdk::SUCCESS))
            static_cast<LoginView*>(self.get())->onNetOK();
    });
}

void LoginView::onNetOK() {
    // The index is -1 only before the first success. A late second answer finds it at 1 or higher
    // and must not start the sequence again.
    if (stateIdx_ >= 0) return;
    setState(State::NetOK);
    setState(State::InitOK);
    onInitOK();
}

// A channel hook takes the place of the version check, so the states after "initOK" are then up to
// the hook.
void LoginView::onInitOK() {
    if (channelSettings_ && channelSettings_->onInitOK) {
        channelSettings_->onInitOK();
        return;
    }
    checkVersionUpdate();
}

void LoginView::onShowXieYi() {
    if (channelSettings_ && channelSettings_->onShowXieYi) {
        // Set before the hook runs, because onInitSdk refuses to go on while it is false and the
        // hook may lead there straight away.
        btnYsOk_ = true;
        channelSettings_->onShowXieYi();
        return;
    }
    // The consent has to be settled before the automatic login, which would otherwise be refused
    // in onInitSdk.
    showXieYi();
    onAutoLogin();
}

void LoginView::showXieYiUI(bool shown) {
    if (panelXieyi_) panelXieyi_->setVisible(shown);
}

// Where no agreement is needed the consent counts as given and the panel stays hidden. Otherwise
// the stored answer sets both the flag and the box.
void LoginView::showXieYi() {
    if (!app::IS_NEED_XIEYI) {
        btnYsOk_ = true;
        return;
    }
    showXieYiUI(true);
    btnYsOk_ = xieyi::accepted();
    checkBoxXieyi_->setSelected(btnYsOk_);
    if (!btnYsOk_) uieasy::showTip(langtool::getStr("must_agreed_xieyi"));
    checkBoxXieyi_->addEventListener([this](engine::CheckBox&, engine::CheckBoxEventType event) {
        // Each change is stored at once, so unticking the box also withdraws the consent for the
        // next start.
        btnYsOk_ = event == engine::CheckBoxEventType::Selected;
        xieyi::store(btnYsOk_);
        if (!btnYsOk_) uieasy::showTip(langtool::getStr("must_agreed_xieyi"));
    });
    widgetex::onClick(*btnXieyi_,
                      [](const widgetex::ClickPayload&) { xieyi::openViewer(xieyi::kUserMode); });
    widgetex::onClick(
        *btnYinsi_, [](const widgetex::ClickPayload&) { xieyi::openViewer(xieyi::kPrivacyMode); });
}

void LoginView::onAutoLogin() {
    // A reload after a log-out waits for the login button; the remembered accounts stay listed.
    const bool loggedOut = std::exchange(GVARS.reloadAfterLogout, false);
    if (isReload_ && !loggedOut && app::PLATFORM == app::Platform::Windows) onInitSdk();
}

// --- SDK ---------------------------------------------------------------------------------------

bool LoginView::isThirdSDKLogin() {
    // Decided once and kept for the life of the screen, so the controls and the login path cannot
    // disagree later. Without an SDK object the answer is false.
    if (!isThirdLogin_) isThirdLogin_ = gGameSdk && !gGameSdk->isNullChannel();
    return *isThirdLogin_;
}

// A refusal leaves the state as it was, so the login button leads here again once the agreements
// are ticked.
void LoginView::onInitSdk() {
    if (!btnYsOk_) {
        uieasy::showTip(langtool::getStr("must_agreed_xieyi"));
        return;
    }
    if (!gGameSdk) return;
    gGameSdk->initSdk([weak = weakSelf()] {
        if (Ref<ViewBase> self = weak.lock()) static_cast<LoginView*>(self.get())->initSdkOK();
    });
}

void LoginView::initSdkOK() {
    setState(State::InitSdkOK);
    onLogin();
}

// Only a channel SDK has a sign-in of its own to wait for; the game's own accounts go straight on
// to "loginOK".
void LoginView::onLogin() {
    if (isThirdSDKLogin()) {
        onLoginSDK();
    } else {
        onLoginOK_();
    }
}

void LoginView::onLoginSDK() {
    if (channelSettings_ && channelSettings_->onLoginSDK) {
        channelSettings_->onLoginSDK();
        return;
    }
    onLoginSDKAccount();
}

void LoginView::onLoginSDKAccount(Value params) {
    // Only a call without parameters gets the stored record of automatic accounts. A stored value
    // that is not a table is replaced by an empty one, so the SDK receives a table in any case.
    // Parameters given by the caller pass through unchanged.
    if (app::CHANNEL == "kev" && params.isNil()) {
        Value record = userdata::getLocalData(userdata::KEY.AUTO_ACCOUNT_RECORD, makeTable());
        params = makeMap({{"auto_account_record", record.isTable() ? record : makeTable()}});
    }
    if (!gGameSdk) return;
    gGameSdk->login(
        [weak = weakSelf()](const Value& answer) {
            Ref<ViewBase> self = weak.lock();
            if (!self) return;
            auto* screen = static_cast<LoginView*>(self.get());
            // A failed sign-in changes no state: from "initSdkOK" the login button calls onLogin
            // again. The channel's hook is told, if there is one.
            if (answer.get("state") != Value(GameSdk::SUCCESS)) {
                logInfo(kTag, "the SDK sign-in did not succeed");
                if (screen->channelSettings_ && screen->channelSettings_->onLoginSDKFailed)
                    screen->channelSettings_->onLoginSDKFailed();
                return;
            }
            // A deep copy, so that clearing "state" does not alter the SDK's own answer.
            Value data = answer.isTable() ? answer.deepCopy() : makeTable();
            data.set("state", Value());
            screen->setState(State::LoginSdkSuccess);
            screen->sdkData_ = data;
            syncAccountFields(data);
            if (app::CHANNEL == "kev") {
                // The first match wins: an answer with both auto_register and auto_login set to 1
                // only registers, and the binding is noted only when neither is set. The flags
                // have to be set before onLoginOK_ below, which starts the requests.
                if (data.get("auto_register") == Value(1)) {
                    screen->needAutoRegister_ = true;
                } else if (data.get("auto_login") == Value(1)) {
                    screen->needAutoLogin_ = true;
                } else if (data.get("loginChannel") == Value("google")) {
                    userdata::setSDKAccountBindingLocal(1, Value("ok"));
                } else if (data.get("loginChannel") == Value("mate")) {
                    userdata::setSDKAccountBindingLocal(2, Value("ok"));
                }
            }
            screen->onLoginOK_();
        },
        params);
}

// The state comes first because showButtons reads the index: at 3 the server node appears while
// the login button stays.
void LoginView::onLoginOK_() {
    setState(State::LoginOK);
    showButtons();
    onLoginOK();
}

void LoginView::onLoginOK() {
    getServerList();
}

// The index can drop here, for example from 5 to 2.5. The controls keep their old look until the
// next showButtons.
void LoginView::reLoginSDK() {
    setState(State::InitSdkOK);
    needAutoRegister_ = false;
    needAutoLogin_ = false;
}

// --- Controls ----------------------------------------------------------------------------------

void LoginView::showButtons() {
    const double i = stateIdx_;
    btnDenglu_->setVisible(i >= 2 && i < 5);
    btnDenglu_->setEnabled(i < 5);
    btnDenglu_->setBright(i < 5);
    nodeFuwuqi_->setVisible(i >= 3);
    btnGonggao_->setVisible(i >= 4);
    btnJump_->setVisible(i >= 4);
    // Account switching makes sense for the game's own accounts, or beside a channel SDK when
    // LOGIN_BY_SELF is set.
    const bool ownAccounts = !isThirdSDKLogin() || app::LOGIN_BY_SELF;
    btnQiehuan_->setVisible(ownAccounts && i >= 4);
    panelSwitch_->setVisible(ownAccounts && i >= 4);
    btnStart_->setVisible(i >= 5);
    btnStart_->setEnabled(i >= 5);
    btnStart_->setBright(i >= 5);
    btnBangding_->setVisible(dataMigrantOn() && i >= 5);
    panelQiehuan_->setVisible(app::CHANNEL == "kev" && i >= 4);
    // Runs last, so that a channel can override what was set above.
    if (channelSettings_ && channelSettings_->showButtonsMore) channelSettings_->showButtonsMore();
}

// Chooses by state and not by index, because failures share an index with the step they belong to.
// In a state not listed, such as "chooseServerOk", a tap does nothing.
void LoginView::onLoginButton() {
    switch (state_) {
        case State::UpdateOK:
            onInitSdk();
            break;
        case State::InitSdkOK:
            onLogin();
            break;
        case State::LoginOK:
        case State::GetServerListFailed:
            getServerList();
            break;
        case State::GetCoopServerListFailed:
            getServerListByURL();
            break;
        case State::AccountLoginFailed:
            onLoginAccountFailed();
            break;
        default:
            break;
    }
}

void LoginView::hideAccountList() {
    panelAccounts_->setVisible(false);
}

void LoginView::showAccountList() {
    // The names are read again at each opening, so the list follows accounts stored since the last
    // time.
    for (int slot = 1; slot <= kAccountListSlots; ++slot) {
        if (auto* label = dynamic_cast<engine::Text*>(
                panelAccounts_->getChildByPath(slotName("account", slot))))
            label->setString(userdata::getAccountName(slot));
    }
    panelAccounts_->setVisible(true);
}

// Arguments are the server id, its address and an optional extra value, while selectServer takes
// the address first. Without an id only the shown account name is refreshed.
void LoginView::onRefreshLogin(Args args) {
    if (args.empty() || args[0].isNil()) {
        showAccountName();
        return;
    }
    // Copies taken before selectServer, since the comparison afterwards decides whether the server
    // really changed. Choosing the same server again causes no new login.
    const std::optional<std::string> oldUrl = app::GAME_URL;
    const Value oldId = app::SERVER_ID;
    selectServer(args.size() > 1 ? args[1] : Value(), args[0], args.size() > 2 ? args[2] : Value());
    if (app::GAME_URL == oldUrl && app::SERVER_ID == oldId) return;
    if (isThirdSDKLogin()) {
        showAccountName();
    } else {
        loginWithLocalAccount();
    }
}

// --- Developer aids ----------------------------------------------------------------------------

void LoginView::onDebugTap() {
    // Without a threshold the taps are not counted. The count has to exceed it: with a threshold
    // of 5 the sixth tap switches the debug mode on.
    const std::optional<int> threshold = debugTapCount();
    if (!threshold || !gGameUI) return;
    ++debugOpenClickTimes_;
    namespace a = engine::actions;
    // Each tap starts its own five-second reset, and the first one to fire clears the whole count.
    // The taps therefore have to fit within five seconds of the first.
    gGameUI->baseLayer().runAction(
        a::sequence({a::delay(kDebugTapResetSeconds), a::call([weak = weakSelf()] {
                         if (Ref<ViewBase> self = weak.lock())
                             static_cast<LoginView*>(self.get())->debugOpenClickTimes_ = 0;
                     })}));
    if (debugOpenClickTimes_ <= *threshold) return;
    debugOpenClickTimes_ = 0;
    engine::Director& director = engine::Director::instance();
    // With the statistics already on nothing is started, so a second timer cannot pile up on a
    // running one.
    if (director.isDisplayStats()) return;
    logInfo(kTag, "debug mode on for 300 s");
    setDEBUG(2);
    director.setDisplayStats(engine::Stats::On);
    // Runs on the base layer and uses nothing of this screen, so the debug mode still ends after
    // 300 seconds when the screen has closed.
    gGameUI->baseLayer().runAction(a::sequence({a::delay(kDebugModeSeconds), a::call([] {
                                                    setDEBUG(0);
                                                    engine::Director::instance().setDisplayStats(
                                                        engine::Stats::Off);
                                                })}));
}

void LoginView::addTestGmLoginBtn() {
#ifdef GAME_DEVELOPER_BUILD
    if (!editorEnabled() || DEBUG() != 2) return;
    // Removes the box of an earlier call, so at most one exists.
    if (Ref<engine::Node> old = gmLoginBox_.lock()) old->removeFromParent();
    Ref<engine::ImageView> box = engine::ImageView::create();
    box->loadTexture("ui/Resources/2_anniusucai_ty_yq/button_3_n.astc");
    // Turns off sizing by the texture; otherwise the picture's own size would win over the content
    // size set next.
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize(engine::Size(200, 46));
    box->setOpacity(210);
    box->setName(std::string(kGmLoginBoxName));
    box->setPosition(engine::Vec2(160, 1000));
    Ref<engine::TextField> field = engine::TextField::create();
    field->setName("input_gm_account");
    field->setFontSize(20);
    field->setTextColor(engine::Color4B(0, 0, 0, 255));
    field->setMaxLengthEnabled(true);
    field->setMaxLength(kGmLoginMaxLength);
    field->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    field->setTextVerticalAlignment(engine::TextVAlignment::Center);
    field->setTextAreaSize(engine::Size(200, 46));
    // The hint is ordinary text in the field, not a placeholder, so the listener has to recognise
    // it and must not send it.
    field->setString(kGmLoginHint);
    // Half of the box's 200 by 46, which centres the field in it.
    field->setPosition(engine::Vec2(100, 23));
    field->setTouchEnabled(true);
    field->addEventListener([this](engine::TextField& f, engine::TextFieldEventType event) {
        // Acts only when the input is closed, not on each typed character.
        if (event != engine::TextFieldEventType::DetachWithIme) return;
        const std::string text = f.getString();
        if (text.empty()) {
            f.setString(kGmLoginHint);
            return;
        }
        // Text that is no finite number yields nothing and sends no request; the typed text then
        // stays in the field.
        std::optional<Value> id = parseFiniteNumber(text);
        if (text == kGmLoginHint || !id || !gGameNet) return;
        gGameNet->doHttpPost(
            "authAccount/gmQuickLogin",
            [this, id = *id](const Value&) {
                app::IS_IN_GAME = true;
                showAccountName();
                uieasy::showTip("登录成功了 账号id: " + numberToText(id));
                showButtons();
            },
            [this](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
                showButtons();
                openView(kLoginPanelView);
                return true;
            },
            {*id}, ReplyOwner(this));
    });
    box->addChild(field);
    addChild(box, 20);
    // The screen's node tree owns the box; this reference only serves to find it again.
    gmLoginBox_ = WeakRef<engine::Node>(box);
#endif
}

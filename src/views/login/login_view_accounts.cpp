// LoginView: the account login (the SDK account, the remembered local account) and the automatic
// accounts of channel kev.

#include <memory>

#include "app/account_fields.h"
#include "app/game_main.h"
#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "def/app_def.h"
#include "engine/ui/text.h"
#include "net/encrpyt.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "views/login/account_check.h"
#include "views/login/login_hooks.h"

namespace {

// Signs the player in over HTTP by one of three routes: the SDK's user, a local account, or an
// automatic account that is registered or logged in. loginAccount picks the route, and
// loginWithSDkAccount turns to the automatic one while needAutoRegister_ or needAutoLogin_ is set.
// Both entry points set AccountLoginFailed before they send anything, and a reply that names the
// account ends in showAccountName, which sets AccountLogined. Failures on the SDK and automatic
// routes share takeRetry, while the local route falls back to the login panel.
constexpr std::string_view kTag = "[LoginView]";
constexpr size_t kAutoAccountLength = 20;
constexpr int64_t kAutoDrawMin = 100000;
constexpr int64_t kAutoDrawMax = 9999999;
constexpr std::string_view kAutoAccountAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

void showAccountForbidden(std::function<void()> onOk) {
    // Without a game UI the panel is skipped and onOk is dropped, so no caller may rely on it to
    // finish its work.
    if (!gGameUI) return;
    gGameUI->showErrorMessagePanel(makeMap({{"content", langtool::getStr("account_forbidden")}}),
                                   std::move(onOk));
}

void showServerError(std::optional<int64_t> code, const std::optional<std::string>& message) {
    if (gGameUI) gGameUI->onServerError(code, message);
}

}  // namespace

// The static is built on the first call and shared from then on, so a hook set through this
// reference stays in force for later callers.
LoginView::Hooks& loginHooks() {
    static LoginView::Hooks hooks;
    return hooks;
}

void endApplication() {
    if (loginHooks().endApplication) {
        loginHooks().endApplication();
    } else {
        exitGame();
    }
}

// A channel's own loginWithSDkAccount replaces the one of this class entirely, including its
// automatic accounts and retries.
void LoginView::loginAccount() {
    if (!isThirdSDKLogin()) {
        loginWithLocalAccount();
    } else if (channelSettings_ && channelSettings_->loginWithSDkAccount) {
        channelSettings_->loginWithSDkAccount();
    } else {
        loginWithSDkAccount();
    }
}

void LoginView::loginWithSDkAccount() {
    // Set before the early returns below, so a request that is never sent or never answered leaves
    // the view in the failed state.
    setState(State::AccountLoginFailed);
    // Registration is tested first and wins if both flags are set. onAutoAccountSuccess clears
    // both, after which a further call reaches the external login.
    if (needAutoRegister_) {
        autoRegister();
        return;
    }
    if (needAutoLogin_) {
        autoLogin();
        return;
    }
    if (!gGameNet) return;
    // The builder adds the sub-channel to the record it is given.
    const Value channelParam = sdkData_.isTable() ? sdkData_.deepCopy() : makeTable();
    gGameNet->doHttpPost(
        "authAccount/externalLogin",
        [this](const Value& reply) {
            // A reply can arrive without naming an account; it is then handled as a failure with
            // no code.
            if (!accountcheck::namesTheAccount(reply)) {
                onExternalLoginError(std::nullopt);
                return;
            }
            httpRetryTime_ = kHttpRetryTime;
            if (app::CHANNEL == "kev") userdata::setSDKAccountBindingRuntime();
            showAccountName();
        },
        [this](std::optional<int64_t> code, const std::optional<std::string>&, const Value&) {
            // A barred account is not retried. A missing code never equals the constant, so it
            // goes on to the retry.
            if (code == kAccountBarredCode) {
                showAccountForbidden({});
                return false;
            }
            if (takeRetry()) {
                loginWithSDkAccount();
                return false;
            }
            return true;
        },
        {Value(app::CHANNEL.value_or("")), channelParam}, ReplyOwner(this));
}

// Serves replies that came back but named no account. Once takeRetry refuses, it shows the error
// itself, since the request's error handler does not run here.
void LoginView::onExternalLoginError(std::optional<int64_t> code) {
    if (takeRetry()) {
        loginWithSDkAccount();
        return;
    }
    showServerError(code, std::nullopt);
}

void LoginView::loginWithLocalAccount(std::optional<std::string> account,
                                      std::optional<std::string> password) {
    // An empty account counts as not given and falls back to the stored name, whereas an empty
    // password that was passed in is sent as it is.
    const std::string name = account && !account->empty() ? *account : userdata::getAccountName(1);
    const std::string sent = password ? *password : userdata::getAccountPassword(1).value_or("");
    setState(State::AccountLoginFailed);
    if (name.empty()) {
        openView(app::CHANNEL == "pordell" ? kLoginPanelView : kRegisterPanelView);
        return;
    }
    if (!gGameNet) return;
    logf(LogLevel::Info, kTag, "login with the local account {}", name);
    gGameNet->doHttpPost(
        "authAccount/login",
        [this](const Value& reply) {
            if (!accountcheck::namesTheAccount(reply)) {
                openView(kLoginPanelView);
                showServerError(std::nullopt, std::nullopt);
                return;
            }
            showAccountName();
        },
        [this](std::optional<int64_t> code, const std::optional<std::string>&, const Value&) {
            if (code == kAccountBarredCode) {
                // The panel can outlive the view, so its callback holds a weak reference and opens
                // the login panel only if the view still exists.
                showAccountForbidden([weak = weakSelf()] {
                    if (Ref<ViewBase> self = weak.lock())
                        static_cast<LoginView*>(self.get())->openView(kLoginPanelView);
                });
                return false;
            }
            openView(kLoginPanelView);
            return true;
        },
        {Value(name), Value(sent)}, ReplyOwner(this));
}

// The name is read from the account model, not from the reply, so callers check the reply with
// namesTheAccount first.
void LoginView::showAccountName() {
    labAccount_->setString(textOrNumberText(currentAccountField("account")));
    userdata::setLocalData("server_id", app::SERVER_ID);
    userdata::setLocalData("server_ip", app::GAME_URL ? Value(*app::GAME_URL) : Value());
    setState(State::AccountLogined);
    showButtons();
    const Value channel = sdkData_.get("loginChannel");
    if (!sdkData_.isTable()) {
        labAccountCur_->setString("");
    } else if (channel.isString() && !channel.asString().empty()) {
        // A loginChannel of "abc" is shown as "abc", an empty one gives the account_state text,
        // and a missing or non-string one leaves the label blank.
        labAccountCur_->setString(channel.asString());
    } else if (channel.isString()) {
        labAccountCur_->setString(langtool::getStr("account_state"));
    } else {
        labAccountCur_->setString("");
    }
}

void LoginView::onLoginAccountFailed() {
    if (isThirdSDKLogin() && !app::LOGIN_BY_SELF) {
        if (channelSettings_ && channelSettings_->loginWithSDkAccount) {
            channelSettings_->loginWithSDkAccount();
        } else {
            loginWithSDkAccount();
        }
        return;
    }
    // Reached without a third-party SDK or with LOGIN_BY_SELF. If the model already has an account
    // name, nothing happens.
    if (textOrNumberText(currentAccountField("account")).empty()) {
        uieasy::showTip(langtool::getStr("must_login_first"));
        openView(kLoginPanelView);
    }
}

// --- Automatic accounts ------------------------------------------------------------------------

std::string LoginView::getRandomAccount() {
    const Hooks& hooks = loginHooks();
    const int64_t t = hooks.accountClock ? hooks.accountClock() : clocks::deviceSeconds();
    Hooks::DrawInt draw;
    if (hooks.accountGenerator) {
        draw = hooks.accountGenerator(t);
    } else {
        // A generator of its own, seeded with the clock: the shared one is never reseeded.
        auto generator = std::make_shared<Random>(static_cast<uint64_t>(t));
        draw = [generator](int64_t lo, int64_t hi) { return generator->nextInt(lo, hi); };
    }
    std::string name = std::to_string(t) + std::to_string(draw(kAutoDrawMin, kAutoDrawMax));
    // Reached only with a longer clock value: 14 digits and a 7-digit draw make 21, cut to 20.
    if (name.size() >= kAutoAccountLength) {
        name.resize(kAutoAccountLength);
        return name;
    }
    while (name.size() < kAutoAccountLength) {
        // The upper bound is the last index, 61 for the 62 characters. The result is used
        // unchecked, so a hooked generator must keep to the bounds it is given.
        const int64_t at = draw(0, static_cast<int64_t>(kAutoAccountAlphabet.size()) - 1);
        name.push_back(kAutoAccountAlphabet[static_cast<size_t>(at)]);
    }
    return name;
}

std::optional<std::string> LoginView::autoAccountPassword() const {
    const std::optional<std::string>& password = app::settings().autoAccountPassword;
    if (!password) {
        logError(kTag,
                 "the deployment settings give no autoAccountPassword: the automatic "
                 "account cannot sign in");
    }
    return password;
}

void LoginView::autoRegister() {
    postAutoAccount(AutoAccount::Register);
}

void LoginView::autoLogin() {
    postAutoAccount(AutoAccount::Login);
}

void LoginView::postAutoAccount(AutoAccount kind) {
    // Checked before a name is made or a request sent; without a password the player gets the
    // login panel instead.
    const std::optional<std::string> password = autoAccountPassword();
    if (!password) {
        openView(kLoginPanelView);
        return;
    }
    if (!gGameNet) return;
    // A registration makes a new name; a login signs in the SDK's user.
    const std::string name =
        kind == AutoAccount::Register ? getRandomAccount() : textOrNumberText(sdkData_.get("uid"));
    gGameNet->doHttpPost(
        kind == AutoAccount::Register ? "authAccount/register" : "authAccount/login",
        [this, name, kind](const Value& reply) {
            if (!accountcheck::namesTheAccount(reply)) {
                // True means that neither the barred panel nor a retry took care of the failure,
                // so the error is shown here.
                if (onAutoAccountError(std::nullopt, kind))
                    showServerError(std::nullopt, std::nullopt);
                return;
            }
            onAutoAccountSuccess(name);
        },
        [this, kind](std::optional<int64_t> code, const std::optional<std::string>&, const Value&) {
            return onAutoAccountError(code, kind);
        },
        {Value(name), Value(encrpyt::base64encode(*password))}, ReplyOwner(this));
}

void LoginView::onAutoAccountSuccess(const std::string& name) {
    httpRetryTime_ = kHttpRetryTime;
    userdata::setSDKAccountBindingRuntime();
    userdata::setSDKAccountBindingLocal(3, Value(name));
    showAccountName();
    needAutoRegister_ = false;
    needAutoLogin_ = false;
}

bool LoginView::onAutoAccountError(std::optional<int64_t> code, AutoAccount kind) {
    // Only a login treats this code as barred; on a registration it goes through the retry like
    // other failures.
    if (kind == AutoAccount::Login && code == kAccountBarredCode) {
        showAccountForbidden([weak = weakSelf()] {
            if (Ref<ViewBase> self = weak.lock())
                static_cast<LoginView*>(self.get())->openView(kLoginPanelView);
        });
        return false;
    }
    if (takeRetry()) {
        // A registration makes its name again, from the clock.
        postAutoAccount(kind);
        return false;
    }
    return true;
}

/*
 * Lets the player change the sign-in platform and then waits for the login screen to move on.
 * onCreate finds that screen and keeps it weakly; a tap goes through onSwitch, which sets
 * switching_, resets the screen and starts the sign-in. A timer runs checkSwitched, which looks at
 * the screen's state and closes the panel. The sign-in is given no callback by this panel, so the
 * polled state is its sign of progress.
 */
#include "views/login/login_qiehuan_panel.h"

#include "app/game_ui.h"
#include "base/log.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "mvc/view_registry.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/login/login_view.h"

namespace {

const mvc::ViewRegistration<LoginQiehuanPanel> kRegistration{"login.login_qiehuan"};

constexpr std::string_view kTag = "[LoginQiehuan]";

void disable(engine::Button& button) {
    button.setEnabled(false);
    button.setBright(false);
    button.setTitleColor(engine::Color3B(128, 128, 128));
}

}  // namespace

void LoginQiehuanPanel::bindNodes() {
    btnGoogle_ = bind<engine::Button>("btn_google");
    btnFacebook_ = bind<engine::Button>("btn_facebook");
    btnGuest_ = bind<engine::Button>("btn_guest");
}

void LoginQiehuanPanel::onCreate(Args args) {
    Ref<ViewBase> given;
    if (!args.empty()) {
        if (auto* handle = dynamic_cast<LoginScreenHandle*>(args[0].objectPtr()))
            given = handle->screen.lock();
    }
    if (!given && gGameUI) given = Ref<ViewBase>(gGameUI->getUIRoot());
    // Only a view that really is a LoginView is stored, and screen() relies on this for its
    // static_cast. Any other root leaves the reference empty.
    screen_ = dynamic_cast<LoginView*>(given.get()) ? given->weakSelf() : WeakRef<ViewBase>();
    switching_ = false;
    closing_ = false;
    if (LoginView* login = screen(); login && login->sdkData().isTable()) {
        const Value channel = login->sdkData().get("loginChannel");
        if (channel == Value("")) disable(*btnGuest_);
        if (channel == Value("google")) disable(*btnGoogle_);
        if (channel == Value("mate")) disable(*btnFacebook_);
    }
    widgetex::onClick(*btnGoogle_,
                      [this](const widgetex::ClickPayload&) { onSwitch(Platform::Google); });
    widgetex::onClick(*btnFacebook_,
                      [this](const widgetex::ClickPayload&) { onSwitch(Platform::Facebook); });
    widgetex::onClick(*btnGuest_,
                      [this](const widgetex::ClickPayload&) { onSwitch(Platform::Guest); });
    addSwallowTouchLayer();
    doEnterAni();
    viewSchedule([this] { checkSwitched(); }, kCheckInterval, kCheckInterval);
}

LoginView* LoginQiehuanPanel::screen() const {
    Ref<ViewBase> s = screen_.lock();
    // The strong reference ends with this call, so the pointer is for immediate use and not for
    // storing.
    return static_cast<LoginView*>(s.get());
}

void LoginQiehuanPanel::onSwitch(Platform platform) {
    LoginView* login = screen();
    if (!login) {
        logWarn(kTag, "there is no login screen to switch the account of");
        return;
    }
    Value record = makeTable();
    switch (platform) {
        case Platform::Google:
            record.set("account1", "ok");
            break;
        case Platform::Facebook:
            record.set("account2", "ok");
            break;
        case Platform::Guest: {
            // The guest entry is taken from the locally stored record, while the other two
            // platforms just mark their key with "ok".
            const Value stored = userdata::getLocalData(userdata::KEY.AUTO_ACCOUNT_RECORD);
            record.set("account3", stored.get("account3"));
            break;
        }
    }
    switching_ = true;
    // The reset has to come before the sign-in: checkSwitched reads any state other than InitSdkOK
    // as a switch that has moved on, so an older state left in place would close the panel too
    // early.
    login->reLoginSDK();
    login->onLoginSDKAccount(makeMap({{"auto_account_record", record}}));
}

void LoginQiehuanPanel::checkSwitched() {
    LoginView* login = screen();
    // Without a tap, or with the screen gone, the tick does nothing. Once closing_ is set, a
    // further tap during the 0.1 s delay cannot queue a second close.
    if (!switching_ || closing_ || !login || login->state() == LoginView::State::InitSdkOK) return;
    switching_ = false;
    closing_ = true;
    namespace a = engine::actions;
    runAction(a::sequence({a::delay(kCloseDelay), a::call([this] { onClose(); })}));
}

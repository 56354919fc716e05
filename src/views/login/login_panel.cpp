/*
 * Reads the two fields, checks them and hands the request to accountpanel::postAndClose, which
 * closes the panel on success. This code adds the order of the checks and its own message for one
 * error code. Registering goes another way: the panel closes first and the registration view is
 * then stacked.
 */
#include "views/login/login_panel.h"

#include "app/game_ui.h"
#include "def/app_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/login/account_check.h"
#include "views/login/account_panel.h"
#include "views/login/login_view.h"

namespace {

const mvc::ViewRegistration<LoginPanel> kRegistration{"login.loginPanel"};

}  // namespace

void LoginPanel::bindNodes() {
    inputAccount_ = bind<engine::TextField>("input_account");
    inputPassword_ = bind<engine::TextField>("input_password");
    btnLogin_ = bind<engine::Button>("btn_login");
    btnRegister_ = bind<engine::Button>("btn_register");
}

void LoginPanel::onCreate(Args) {
    inputAccount_->setString("");
    inputPassword_->setString("");
    inputPassword_->setPasswordEnabled(true);
    btnRegister_->setVisible(app::CHANNEL != "pordell");
    widgetex::onClick(*btnLogin_, [this](const widgetex::ClickPayload&) { onLogin(); });
    widgetex::onClick(*btnRegister_, [this](const widgetex::ClickPayload&) { onRegister(); });
    addSwallowTouchLayer();
    doEnterAni();
}

void LoginPanel::onLogin() {
    const std::string account = inputAccount_->getString();
    const std::string password = inputPassword_->getString();
    // The account is checked first, so with two bad fields only its tip appears: "abc" has 3
    // characters, under the minimum of 6, and stops here.
    if (!accountcheck::isAccountField(account)) {
        uieasy::showTip(langtool::getStr("account_check_tip"));
        return;
    }
    if (!accountcheck::isAccountField(password)) {
        uieasy::showTip(langtool::getStr("password_check_tip"));
        return;
    }
    accountpanel::postAndClose(
        *this, "authAccount/login", account, password,
        [](std::optional<int64_t> code, const std::optional<std::string>&, const Value&) {
            // True asks for the standard error panel, false holds it back in favour of the message
            // below. A failure without a code is an empty optional, which is unequal to the
            // constant and so takes the standard way.
            if (code != LoginView::kAccountBarredCode) return true;
            if (gGameUI)
                gGameUI->showErrorMessagePanel(
                    makeMap({{"content", langtool::getStr("account_forbidden")}}));
            return false;
        });
}

void LoginPanel::onRegister() {
    // onClose may release the last reference to this panel; keep holds it until the method
    // returns.
    Ref<ViewBase> keep(this);
    onClose();
    if (gGameUI && gGameUI->getUIRoot()) gGameUI->stackUI(LoginView::kRegisterPanelView);
}

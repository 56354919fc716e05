/*
 * Collects an account name and a password typed twice, and leaves checking and sending to the
 * shared account panel helpers. The widgets must be bound before onCreate clears the fields and
 * attaches the button, and every tap reads the fields anew.
 */
#include "views/login/register_panel.h"

#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/login/account_panel.h"

namespace {

const mvc::ViewRegistration<RegisterPanel> kRegistration{"login.registerPanel"};

}  // namespace

void RegisterPanel::bindNodes() {
    inputAccount_ = bind<engine::TextField>("input_account");
    inputPassword_ = bind<engine::TextField>("input_password");
    inputPassword2_ = bind<engine::TextField>("input_password2");
    btnRegister_ = bind<engine::Button>("btn_register");
}

void RegisterPanel::onCreate(Args args) {
    for (engine::TextField* field : {inputAccount_, inputPassword_, inputPassword2_})
        field->setString("");
    inputPassword_->setPasswordEnabled(true);
    inputPassword2_->setPasswordEnabled(true);
    widgetex::onClick(*btnRegister_, [this](const widgetex::ClickPayload&) { onRegister(); });
    const bool forced = !args.empty() && args[0].truthy();
    addSwallowTouchLayer(forced ? SwallowTap::ignore() : SwallowTap::close());
    doEnterAni();
}

void RegisterPanel::onRegister() {
    const std::string account = inputAccount_->getString();
    const std::string password = inputPassword_->getString();
    // A true result means the input was refused, so nothing is sent and the panel stays open. The
    // second password serves only this comparison; the request carries the first.
    if (accountpanel::refuseNewAccount(account, password, inputPassword2_->getString())) return;
    accountpanel::postAndClose(*this, "authAccount/register", account, password);
}

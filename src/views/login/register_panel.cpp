#include "views/login/register_panel.h"

#include "app/game_net.h"
#include "app/game_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "net/encrpyt.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/login/account_check.h"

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
    if (std::optional<std::string_view> fault =
            accountcheck::newAccountFault(account, password, inputPassword2_->getString())) {
        uieasy::showTip(langtool::getStr(Value(*fault)));
        return;
    }
    if (!gGameNet) return;
    gGameNet->doHttpPost(
        "authAccount/register",
        [this](const Value& reply) {
            if (!accountcheck::namesTheAccount(reply)) {
                if (gGameUI) gGameUI->onServerError(std::nullopt, std::nullopt);
                return;
            }
            message::postMessage("refreshLogin");
            onClose();
        },
        {}, {Value(account), Value(encrpyt::base64encode(password))}, ReplyOwner(this));
}

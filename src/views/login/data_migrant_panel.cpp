/*
 * Shows one of two halves of the same panel, chosen by whether local storage holds a bound name
 * for the current account. Opening prepares the fields and ends in showState, which reads that
 * storage; the bind button checks the fields, sends them, and on success writes the name and calls
 * showState again. The stored name thus decides what is shown, and bound_ only mirrors the last
 * read.
 */
#include "views/login/data_migrant_panel.h"

#include "app/account_fields.h"
#include "app/game_net.h"
#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "net/encrpyt.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/login/account_panel.h"

namespace {

const mvc::ViewRegistration<DataMigrantPanel> kRegistration{"login.data_migrant_panel"};

}  // namespace

std::string DataMigrantPanel::bindingKey() {
    // The id is appended as text, so an accountId of 42 gives "dm_account42" and accounts sharing
    // a device keep separate entries.
    return "dm_account" + textOrNumberText(currentAccountField("accountId"));
}

void DataMigrantPanel::bindNodes() {
    labTip_ = bind<engine::Text>("lab_tip");
    panelInput_ = bind("panel_box.panel_input");
    inputAccount_ = bind<engine::TextField>("input_account");
    inputPassword_ = bind<engine::TextField>("input_password");
    inputPassword2_ = bind<engine::TextField>("input_password2");
    btnBind_ = bind<engine::Button>("btn_bind");
    panelBound_ = bind("panel_box.panel_bound");
    labAccount_ = bind<engine::Text>("lab_account");
    labPassword_ = bind<engine::Text>("lab_password");
}

void DataMigrantPanel::onCreate(Args) {
    for (engine::TextField* field : {inputAccount_, inputPassword_, inputPassword2_})
        field->setString("");
    inputPassword_->setPasswordEnabled(true);
    inputPassword2_->setPasswordEnabled(true);
    widgetex::onClick(*btnBind_, [this](const widgetex::ClickPayload&) { onBind(); });
    addSwallowTouchLayer();
    doEnterAni();
    showState();
}

void DataMigrantPanel::showState() {
    const std::string bound = textOrNumberText(userdata::getLocalData(bindingKey()));
    // Empty text means unbound: the input half shows and both labels are cleared. With "hero_01"
    // stored the halves swap and the name appears with the mask.
    bound_ = !bound.empty();
    labTip_->setString(langtool::getStr(bound_ ? "data_migrant_tip2" : "data_migrant_tip1"));
    panelInput_->setVisible(!bound_);
    panelBound_->setVisible(bound_);
    labAccount_->setString(bound);
    labPassword_->setString(bound_ ? std::string(kPasswordMask) : std::string());
}

void DataMigrantPanel::onBind() {
    const std::string account = inputAccount_->getString();
    const std::string password = inputPassword_->getString();
    if (accountpanel::refuseNewAccount(account, password, inputPassword2_->getString())) return;
    if (!gGameNet) return;
    // A nil id is sent as 0 below, so the parameter list keeps its three places.
    Value accountId = currentAccountField("accountId");
    // The callback copies account because the local is gone when the reply comes; the entered text
    // could also have changed by then.
    gGameNet->doHttpPost(
        "authAccount/bindLocalAccount",
        [this, account](const Value&) {
            // The name only: the password is kept nowhere.
            userdata::setLocalData(bindingKey(), Value(account));
            showState();
        },
        {},
        {accountId.isNil() ? Value(0) : accountId, Value(account),
         Value(encrpyt::base64encode(password))},
        ReplyOwner(this));
}

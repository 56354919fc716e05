/*
 * Takes a typed code through two local checks and then a single server request. Each failed check
 * shows its own tip and leaves the dialog open for another try.
 */
#include "views/city/myinfo/activation_code.h"

#include "app/game_net.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/login/account_check.h"

namespace {

const mvc::ViewRegistration<ActivationCode> kRegistration{"city.myinfo.activation_code"};

}  // namespace

void ActivationCode::bindNodes() {
    panelBox_ = bind("panel_box");
    input_ = bind<engine::TextField>("input_code");
    bind<engine::Button>("panel_box.btn_confirm");
    bind<engine::Button>("panel_box.btn_cancel");
}

void ActivationCode::onBeforeInit() {
    useParentAsBg_ = 1;
}

void ActivationCode::onCreate(Args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    uieasy::playCommonPopupAni(panelBox_);
    input_->setString("");
    widgetex::onClick(*bind<engine::Button>("panel_box.btn_confirm"),
                      [this](const widgetex::ClickPayload&) { confirm(); });
    widgetex::onClick(*bind<engine::Button>("panel_box.btn_cancel"),
                      [this](const widgetex::ClickPayload&) { onClose(); });
}

// Reads the field anew on each press. The blank test comes first because a blank code would fail
// the second check too and get its tip instead. For example "abc12", with five characters, stops
// at the second check, while "abc123" is sent.
void ActivationCode::confirm() {
    const std::string code = input_->getString();
    if (uieasy::isStringAllSpaceOrEmpty(Value(code))) {
        uieasy::showTip(langtool::getStr("pvp_change_memo_tip_1"));
        return;
    }
    if (!accountcheck::isAccountField(code)) {
        uieasy::showTip(langtool::getStr("activation_code_check_tip"));
        return;
    }
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "giftCode/use",
        [this](const Value& reply) {
            // The reward is taken into a local before the dialog closes, and no member is used
            // after onClose, so showing it does not depend on the dialog.
            const Value reward = reply.get("data").get("reward");
            onClose();
            if (uieasy::isRewardSet(reward)) uieasy::showAwards(reward);
        },
        {Value(code)}, ReplyOwner(this));
}

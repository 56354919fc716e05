/*
 * Keeps a copy of the name field's text in text_, which a listener updates as the player types,
 * and confirming works from that copy. The confirmed name leaves by two ways: unmasked through a
 * direct call to the screen below, then masked in a message once the dialog has closed.
 */
#include "views/city/myinfo/activation_team_name.h"

#include "base/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils/wordtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/wordtool_input.h"

namespace {

const mvc::ViewRegistration<ActivationTeamName> kRegistration{"city.myinfo.activation_team_name"};

constexpr std::string_view kSaveTeamName = "save_team_count_change";

}  // namespace

void ActivationTeamName::bindNodes() {
    panelBox_ = bind("panel_box");
    inputName_ = bind<engine::TextField>("input_name");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
    btnCancel_ = bind<engine::Button>("panel_box.btn_cancel");
}

void ActivationTeamName::onBeforeInit() {
    // The screen below is captured as the background.
    useParentAsBg_ = 1;
}

void ActivationTeamName::onCreate(Args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    uieasy::playCommonPopupAni(panelBox_);

    text_ = langtool::getStr("yushe_team");
    inputName_->setMaxLengthEnabled(true);
    inputName_->setMaxLength(kMaxNameLength);
    inputName_->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    inputName_->setPlaceHolder(langtool::getStr("click_to_enter_name"));
    inputName_->setString(text_);
    // The field may have shortened the default name to its limit, so the copy is read back from
    // it. This also makes confirming without typing use the default.
    text_ = inputName_->getString();
    wordtool::addListener(
        *inputName_, std::nullopt,
        [this](const std::string& text, engine::TextFieldEventType) { text_ = text; });
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { onConfirm(); });
    widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) { onClose(); });
}

void ActivationTeamName::onConfirm() {
    // The dialog may go with its parent's last reference while this runs.
    Ref<ViewBase> keep(this);
    // Cuts to the limit once more, whatever the listener delivered: "abcdefgh" becomes "abcdef".
    const std::string entered(utf8Prefix(text_, kMaxNameLength));
    // The cast gives null when there is no parent or it does not offer the hook, and the call is
    // then skipped.
    if (auto* below = dynamic_cast<TeamNameListener*>(getStackParent()))
        below->callBackSave(entered);
    const std::string masked = wordtool::replacewordtool(entered);
    onClose();
    // Posted after onClose, so the dialog has already been told to close when the message goes
    // out.
    message::postMessage(kSaveTeamName, masked);
}

#include "views/common/message_box.h"

#include "app/game_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<MessageBox> kRegistration{"common.message_box"};

std::string uiText(const Value& params, std::string_view key, std::string_view fallback) {
    const Value v = params.get(Value(key));
    return langtool::getUIStr(v.isString() ? v : Value(fallback));
}

// The content with each "||" as a line break.
std::string contentLines(const Value& content) {
    std::string text = content.isString() ? std::string(content.asString()) : content.describe();
    if (content.isNil()) text.clear();
    for (size_t at = text.find("||"); at != std::string::npos; at = text.find("||", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

}  // namespace

void MessageBox::bindNodes() {
    labTitle_ = bind<engine::Text>("lab_title");
    labContent_ = bind<engine::Text>("lab_content");
    btnYes_ = bind<engine::Button>("btn_yes");
    btnNo_ = bind<engine::Button>("btn_no");
}

void MessageBox::onCreate(Args args) {
    params_ = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    labTitle_->setString(uiText(params_, "title", "sm_tip"));
    labContent_->setString(contentLines(params_.get("content")));
    btnYes_->setTitleText(uiText(params_, "yesText", "sm_confirm"));
    btnNo_->setTitleText(uiText(params_, "noText", "sm_cancel"));
    btnNo_->setVisible(params_.get("noCb").truthy());
    widgetex::onClick(*btnYes_, [this](const widgetex::ClickPayload&) { onButton("yesCb"); });
    widgetex::onClick(*btnNo_, [this](const widgetex::ClickPayload&) { onButton("noCb"); });
    addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
}

void MessageBox::onButton(std::string_view callbackKey) {
    // The box may go with its parent's last reference while the callback still runs.
    Ref<ViewBase> keep(this);
    const Value callback = params_.get(Value(callbackKey));
    const Value autoClose = params_.get("autoClose");
    if (!(autoClose.isBool() && !autoClose.asBool())) {
        removeFromParent();
        if (gGameUI) gGameUI->resetLastDarkBGLayerShow();
    }
    if (callback.isFunction()) callback.call({});
}

/*
 * Turns a message argument into one wrapped rich-text block and wires the confirm button to close
 * the box and run a callback. onCreate works on the nodes that bindNodes stored, so binding has to
 * come first.
 */
#include "views/common/error_box.h"

#include "engine/ui/button.h"
#include "mvc/view_registry.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"

namespace {

const mvc::ViewRegistration<ErrorBox> kRegistration{"common.error_box"};

constexpr std::string_view kTextColour = "#C0x843E0C#";

}  // namespace

void ErrorBox::bindNodes() {
    clipNode_ = bind<engine::Node>("panel_box.clip_node");
    btnConfirm_ = bind<engine::Button>("sm_confirm");
}

void ErrorBox::onCreate(Args args) {
    const Value text = args.size() > 0 ? args[0] : Value();
    onOk_ = args.size() > 1 ? args[1] : Value();
    // A nil message becomes an empty text; any other value that is not a string is shown through
    // describe().
    text_ = text.isString() ? std::string(text.asString()) : text.isNil() ? "" : text.describe();
    clipNode_->removeAllChildren();
    const engine::Size area = clipNode_->getContentSize();
    richtext::RichBlock block = richtext::createWithWidth(
        std::string(kTextColour) + richtext::escape(text_), kFontSize, area.width);
    block.widget->setName("rich_text");
    block.widget->setAnchorPoint({0, 1});
    block.widget->setPosition(0, area.height);
    clipNode_->addChild(block.widget);
    widgetex::onClick(
        *btnConfirm_,
        [this](const widgetex::ClickPayload&) {
            // Removal can drop the last reference to the box, so keep holds it until the handler
            // ends.
            Ref<ViewBase> keep(this);
            const Value onOk = onOk_;
            removeFromParent();
            if (onOk.isFunction()) onOk.call({});
        },
        kButtonInterval);
}

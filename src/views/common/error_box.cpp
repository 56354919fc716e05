#include "views/common/error_box.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<ErrorBox> kRegistration{"common.error_box"};

}  // namespace

void ErrorBox::bindNodes() {
    scText_ = bind<engine::ScrollView>("panel_box.sc_text");
    labText_ = bind<engine::Text>("lab_text");
    btnOk_ = bind<engine::Button>("btn_ok");
}

void ErrorBox::onCreate(Args args) {
    const Value text = args.size() > 0 ? args[0] : Value();
    onOk_ = args.size() > 1 ? args[1] : Value();
    labText_->setString(text.isString() ? std::string(text.asString()) : text.describe());
    // Long texts scroll: the inner area grows to the text, which starts at its top.
    const engine::Size view = scText_->getContentSize();
    const engine::Size label = labText_->getContentSize();
    scText_->setInnerContainerSize({view.width, std::max(view.height, label.height)});
    labText_->setAnchorPoint({0, 1});
    labText_->setPosition(0, std::max(view.height, label.height));
    scText_->jumpToTop();
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) {
        Ref<ViewBase> keep(this);
        const Value onOk = onOk_;
        removeFromParent();
        if (onOk.isFunction()) onOk.call({});
    });
}

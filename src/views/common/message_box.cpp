/*
 * Builds a modal text box from one parameter table and runs the caller's functions from its two
 * buttons. onCreate works on the widgets that bindNodes has filled, so binding comes first. It
 * keeps the table in params_, and onButton reads the callbacks and autoClose from there at the
 * moment of the tap. The content passes through splitLines into lines_, which showContent lays out
 * and contentText joins again.
 */
#include "views/common/message_box.h"

#include "app/game_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"

namespace {

const mvc::ViewRegistration<MessageBox> kRegistration{"common.message_box"};

constexpr std::string_view kContentColour = "#C13#";

// A value that is absent or not a string gives way to the fallback key, and both take the same
// langtool lookup.
std::string uiText(const Value& params, std::string_view key, std::string_view fallback) {
    const Value v = params.get(Value(key));
    return langtool::getUIStr(v.isString() ? v : Value(fallback));
}

// The result holds at least one entry, which showContent relies on when it counts the gaps. "a||b"
// gives two lines, "a||" gives "a" and an empty line, and nil gives one empty line.
std::vector<std::string> splitLines(const Value& content) {
    std::string text = content.isString() ? std::string(content.asString())
                       : content.isNil()  ? std::string()
                                          : content.describe();
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = text.find("||"); at != std::string::npos; at = text.find("||", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    lines.push_back(text.substr(from));
    return lines;
}

}  // namespace

void MessageBox::bindNodes() {
    labTitle_ = bind<engine::Text>("lab_title");
    nodeDesc_ = bind<engine::Node>("panel_box.node_desc");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
    btnCancel_ = bind<engine::Button>("panel_box.btn_cancel");
    smConfirm_ = bind<engine::Text>("sm_confirm");
    smCancel_ = bind<engine::Text>("sm_cancel");
}

std::string MessageBox::contentText() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i)
        text += (i ? "\n" : "") + lines_[i];
    return text;
}

void MessageBox::onCreate(Args args) {
    params_ = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    // Only an absent autoClose is filled in, so an explicit false survives and keeps the box open
    // after a tap.
    if (params_.get("autoClose").isNil()) params_.set("autoClose", true);
    addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();

    // Any value but nil shows the cancel button, even one that cannot be called; onButton tests
    // for a function before it calls.
    const bool withCancel = !params_.get("noCb").isNil();
    btnCancel_->setVisible(withCancel);
    smCancel_->setString(uiText(params_, "noText", "sm_cancel"));
    smConfirm_->setString(uiText(params_, "yesText", "sm_confirm"));
    for (engine::Text* label : {smConfirm_, smCancel_})
        labelEffect::outline(*label, engine::Color4B(0, 0, 0, 255), kOutline);
    if (!withCancel) btnConfirm_->setPositionX(btnConfirm_->getPositionX() - kLoneConfirmShift);
    widgetex::onClick(
        *btnConfirm_, [this](const widgetex::ClickPayload&) { onButton("yesCb"); },
        kButtonInterval);
    widgetex::onClick(
        *btnCancel_, [this](const widgetex::ClickPayload&) { onButton("noCb"); }, kButtonInterval);
    labTitle_->setString(uiText(params_, "title", "sm_tip"));
    lines_ = splitLines(params_.get("content"));
    showContent();
}

// Each line one block, one below the other, the whole centred in node_desc.
void MessageBox::showContent() {
    const engine::Size area = nodeDesc_->getContentSize();
    std::vector<richtext::RichBlock> blocks;
    double height = 0;
    for (const std::string& line : lines_) {
        // The colour code goes in front after escaping, so it still works as markup while codes
        // inside the line show as text.
        const std::string markup = std::string(kContentColour) + richtext::escape(line);
        blocks.push_back(richtext::createWithWidth(markup, kContentSize, area.width,
                                                   engine::Color3B::white(),
                                                   engine::TextHAlignment::Center));
        height += blocks.back().size.height;
    }
    height += kLineGap * static_cast<double>(blocks.size() - 1);
    // Each line is anchored at its top edge. In an area 300 high, a block of 100 starts at y = 200
    // and ends at 100, which leaves 100 above and below.
    double top = (area.height + height) / 2;
    for (size_t i = 0; i < blocks.size(); ++i) {
        engine::RichText& widget = *blocks[i].widget;
        widget.setName("rich_line_" + std::to_string(i + 1));
        widget.setAnchorPoint({0.5, 1});
        widget.setPosition(area.width / 2, top);
        nodeDesc_->addChild(blocks[i].widget);
        top -= blocks[i].size.height + kLineGap;
    }
}

void MessageBox::onButton(std::string_view callbackKey) {
    // The box may go with its parent's last reference while the callback still runs.
    Ref<ViewBase> keep(this);
    // The callback is fetched before the box is taken down and runs last, when a closing box has
    // already left its parent and given back the dark background.
    const Value callback = params_.get(Value(callbackKey));
    if (params_.get("autoClose").truthy()) {
        removeFromParent();
        if (gGameUI) gGameUI->resetLastDarkBGLayerShow();
    }
    if (callback.isFunction()) callback.call({});
}

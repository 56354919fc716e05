/*
 * Holds the layout steps that the tips nodes share: fitting the node to its panel, growing a panel
 * upwards, and preparing labels and texts. Growth runs from growPanel through setItemSizeAndPos2
 * to setItemSizeAndPos, each relying on the size the one before has set.
 */
#include "views/common/tips/tips_node.h"

#include <algorithm>

#include "base/number.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/node_ex.h"

void TipsNode::onUIBeforeInit() {
    autoLoad_ = false;
    test_ = false;
}

void TipsNode::setItemSizeAndPos() {
    engine::Node* panel = uiWidget();
    if (!panel) return;
    setContentSize(panel->getContentSize());
    setAnchorPoint({0.5, 0.5});
    nodeex::alignCenter(*panel, getContentSize());
}

void TipsNode::setItemSizeAndPos2(engine::Node& panel, double added) {
    // Only direct children are moved; deeper nodes follow their parents. The background is moved
    // as well, then pinned back to the origin below.
    for (const Ref<engine::Node>& child : panel.getChildren())
        child->setPositionY(child->getPositionY() + added);
    if (engine::Node* bg = panel.getChildByName("img_bg")) {
        bg->setAnchorPoint({0, 0});
        bg->setPosition(0, 0);
        bg->setContentSize(panel.getContentSize());
    }
    setItemSizeAndPos();
}

void TipsNode::growPanel(engine::Node& panel, double added) {
    const engine::Size size = panel.getContentSize();
    // The new size must be set first, since the background and the node both copy it in the next
    // call.
    panel.setContentSize({size.width, size.height + added});
    setItemSizeAndPos2(panel, added);
}

void TipsNode::setLineHeight(engine::Label& label, double height) {
    // Clears spacing left by an earlier call before the line height is read. A font line of 34
    // with 40 wanted gets 6; one of 44 gets 0 and stays 44 apart.
    label.setLineSpacing(0);
    label.setLineSpacing(std::max(0.0, height - label.getLineHeight()));
}

engine::Color4B TipsNode::textColour(int n) {
    return colour4(ui::TEXT_COLOR[n]);
}

engine::Text* TipsNode::textAt(engine::Node& node, std::string_view name) {
    return dynamic_cast<engine::Text*>(node.getChildByName(name));
}

std::string TipsNode::aptitude(const Value& grade) {
    return langtool::formatStr(Value("pub_pvp"), grade.isNumber() ? numberToText(grade) : "");
}

std::string TipsNode::heroAptitude(const Value& heroId) {
    return aptitude(alterConfigs ? alterConfigs->card_attr.get(heroId).get(1).get("qualification")
                                 : Value());
}

/*
 * Gives the gem panels a shared text style and a header of icon and name, read afresh from the
 * gem's record on each call.
 */
#include "views/city/suit_gem/gem_panel_parts.h"

#include "def/ui_def.h"
#include "engine/node.h"
#include "uieasy/item_easy.h"
#include "uieasy/widget_parts.h"
#include "utils_ui/ui/labeltool.h"

namespace gem {

uieasy::GemLabelStyle brightLines() {
    uieasy::GemLabelStyle bright;
    bright.fontSize = 34;
    bright.defColor = ui::TEXT_COLOR[24];
    bright.unActiveColor = ui::TEXT_COLOR[21];
    bright.xlColorStyle = uieasy::NameColors::Bright;
    return bright;
}

bool drawGemHead(const Value& gemId, engine::Node& nodeIcon, engine::Node& labName) {
    // Emptied before the lookups, so repeated calls don't stack icons and a failed one leaves none
    // behind.
    nodeIcon.removeAllChildren();
    std::optional<Value> record = uieasy::gemGetOneData(gemId);
    std::optional<uieasy::GemUIRes> res = uieasy::getGemUIRes(gemId);
    if (!record || !res) {
        labeltool::setString(labName, "");
        return false;
    }
    uieasy::ItemIconParams params;
    params.showHero = true;
    // Without an icon the name is still drawn and the result stays true.
    if (Ref<engine::Node> icon = uieasy::createItem(record->get(5), gemId, Value(0), params)) {
        icon->setName("icon");
        nodeIcon.addChild(icon);
    }
    labeltool::setString(labName, res->name);
    labelEffect::color(labName, uieasy::parts::color4(res->color));
    return true;
}

}  // namespace gem

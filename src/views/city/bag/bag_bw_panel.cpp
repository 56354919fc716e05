#include "views/city/bag/bag_bw_panel.h"

#include "app/uieasy_link.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/item_easy.h"
#include "uieasy/treasure_easy.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "views/common/treasure_pieces.h"

namespace {

const mvc::ViewRegistration<BagBWPanel> kRegistration{BagBWPanel::kViewName};

constexpr double kDescWidth = 300;
constexpr double kPieceScale = 0.65;
constexpr double kPieceGap = 18;

}  // namespace

void BagBWPanel::bindNodes() {
    btnFj_ = bind<engine::Button>("panel_bw.btn_fj");
    btnDetail_ = bind<engine::Button>("panel_bw.btn_detail");
    btnRule_ = bind<engine::Button>("panel_bw.btn_rule");
    btnSuit_ = bind<engine::Widget>("panel_bw.btn_suit");
    btnGemPage_ = bind<engine::Widget>("panel_bw.btn_gem_page");
    gemPage_ = bind<engine::Widget>("panel_bw.panel_gem_page");
    nodeDesc_ = bind<engine::Node>("panel_bw.node_desc");
    labLevel_ = bind<engine::Text>("panel_bw.lab_bw_level");
    attrLines_[0] = bind<engine::Widget>("panel_bw.panel_desc.li_content.panel_attr_1");
    attrLines_[1] = bind<engine::Widget>("panel_bw.panel_desc.li_content.panel_attr_2");
    nodeIcons_ = bind<engine::Node>("panel_bw.sc_suit.node_icons");
    suitLines_ = bind<engine::Node>("panel_bw.sc_suit.node_suit_lines");
}

void BagBWPanel::onCreate(Args args) {
    widgetex::onClick(*btnFj_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_fj", "city.baowu.chongzhu");
    });
    widgetex::onClick(*btnDetail_, [this](const widgetex::ClickPayload&) {
        if (fragmentId_.isNil()) return;
        stackFromControl("btn_detail", "common.obtain_way.obtain_way", {fragmentId_});
    });
    widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) {
        const Value suit = tsv::commonRow("treasure", treasureId_).get("suitId");
        if (suit.isNil()) return;
        stackFromControl("btn_rule", "city.baowu.baowu_suit_effect", {suit, Value(true)});
    });
    // Only the suit page: its button stands chosen, the other page and its button stay hidden.
    btnSuit_->setEnabled(false);
    btnSuit_->setBright(false);
    btnGemPage_->setVisible(false);
    gemPage_->setVisible(false);
    if (args.size() >= 2) resetView(args[0], args[1]);
}

void BagBWPanel::resetView(const Value& instanceId, const Value& itemRow) {
    std::optional<Value> treasure = uieasy::treasureGetOneData(instanceId);
    if (!treasure || treasure->get(2).isNil()) return;
    instanceId_ = instanceId;
    treasureId_ = treasure->get(2);
    const Value row = tsv::commonRow("treasure", treasureId_);
    fragmentId_ = row.get("composeFragmentId");

    nodeDesc_->removeAllChildren();
    richtext::RichBlock desc =
        richtext::createWithWidth(langtool::getStr(itemRow.get("itemDesc")), 26, kDescWidth);
    if (desc.widget) {
        desc.widget->setName("rich_desc");
        desc.widget->setAnchorPoint({0, 1});
        nodeDesc_->addChild(desc.widget);
    }
    const Value wearLevel = row.get("wearLevel");
    labLevel_->setVisible(!wearLevel.isNil());
    if (!wearLevel.isNil())
        labLevel_->setString(langtool::getStr(Value("treasure_level_limit")) +
                             wearLevel.describe());

    std::optional<std::array<uieasy::TreasureAttrText, 2>> attrs =
        uieasy::treasureGetAddtion(instanceId);
    for (size_t i = 0; i < 2; ++i) {
        const uieasy::TreasureAttrText line = attrs ? (*attrs)[i] : std::nullopt;
        attrLines_[i]->setVisible(line.has_value());
        if (!line) continue;
        auto* name = dynamic_cast<engine::Text*>(attrLines_[i]->getChildByName("lab_attr"));
        auto* value = dynamic_cast<engine::Text*>(attrLines_[i]->getChildByName("lab_value"));
        if (!name || !value) continue;
        name->setString(line->first);
        value->setString(" +" + line->second);
        value->setPositionX(name->getPositionX() + name->getContentSize().width);
    }
    refreshBWSuitEffect();
}

void BagBWPanel::refreshBWSuitEffect() {
    nodeIcons_->removeAllChildren();
    std::optional<Value> suit = uieasy::treasureGetSuitData(instanceId_);
    if (!suit) return;
    views::TreasurePieceRow row;
    row.scale = kPieceScale;
    row.gap = kPieceGap;
    row.lit = [shown = treasureId_](const Value& piece) { return deepEquals(piece, shown); };
    row.source = [](const Value& piece) { return piece; };
    views::addTreasurePieces(*nodeIcons_, *suit, row);
    uieasy::treasureSetSuitAddition(suitLines_, *suit);
}

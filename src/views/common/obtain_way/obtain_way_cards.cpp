/*
 * Fills two side cards, one for an equipment piece and one for a hero skin, from an item id and a
 * params table. Both stop and close themselves when the id has no item row, before a node is
 * filled or a handler is set. The free functions settle recipe and button questions from table
 * rows alone, and the cards turn the answer into visibility. Refresh messages run the button
 * decision again with fresh counts or red dot state. Results leave through posted messages,
 * through the endFunc callback in params, or through a call on the enclosing panel.
 */
#include "views/common/obtain_way/obtain_way_cards.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/skin_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/txt_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/common/obtain_way/obtain_way_panel.h"
#include "views/common/red_dot_manager.h"

namespace {

const mvc::ViewRegistration<ObtainWayItem> kItemRegistration{ObtainWayItem::kViewName};
const mvc::ViewRegistration<ItemSynthsisPanel> kSkinRegistration{ItemSynthsisPanel::kViewName};

constexpr int64_t kEquipment = 26;
constexpr int64_t kSkinActivatable = 1;
constexpr double kAttrGapX = 250;
constexpr double kAttrGapY = 10;
// Added to the measured height of the attributes or the description: a text 90 high gives a detail
// background of 120.
constexpr double kDetailPadding = 30;

bool hasItemRow(const Value& itemId) {
    return !itemId.isNil() && !tsv::commonRow("item", itemId).isNil();
}

// Climbs from the parent upwards and returns the nearest ObtainWayPanel, so plain nodes may lie
// between card and panel. A null node, or one outside a panel, gives null.
ObtainWayPanel* panelOf(engine::Node* node) {
    for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* panel = dynamic_cast<ObtainWayPanel*>(n)) return panel;
    return nullptr;
}

engine::Size bgSizeOf(const engine::Node* bg) {
    return bg ? bg->getContentSize() : engine::Size{};
}

}  // namespace

namespace obtain_way {

// Keeps column order and repeats but drops zeros, so a position in the result is not a column
// number. With fusionFragmentNum 0 and columns 501, 0, 502, 0 the result is {501, 502}; with
// fusionFragmentNum 30 it is {501}.
std::vector<int64_t> equipIngredients(const Value& equipRow) {
    std::vector<int64_t> out;
    if (equipRow.getInt("fusionFragmentNum", 0) > 0) {
        if (const int64_t id = equipRow.getInt("fusionCostItem1", 0); id > 0) out.push_back(id);
        return out;
    }
    for (int k = 1; k <= 4; ++k)
        if (const int64_t id = equipRow.getInt("fusionCostItem" + std::to_string(k), 0); id > 0)
            out.push_back(id);
    return out;
}

// The id's own equip row wins; attribute3 is read only when there is none. Callers must still test
// isTable, since attribute3 may be absent or name no equip row.
Value equipRowOf(const Value& itemId) {
    const Value own = tsv::commonRow("equip", itemId);
    if (own.isTable()) return own;
    const Value other = tsv::commonRow("item", itemId).get("attribute3");
    return other.isNil() ? Value() : tsv::commonRow("equip", other);
}

// The order of the tests decides. For item type 26 with equipBehavior set, equipStatus 1 and owned
// 2 the answer is Equip; with owned 0 and a fusionCostItem1 of 501 the same piece gives SynthWay.
CardButton chooseCardButton(const Value& itemRow, const Value& equipRow, const Value& params,
                            double owned) {
    if (itemRow.getInt("itemType", 0) != kEquipment) return CardButton::ObtainWay;
    // Both params are needed: a missing equipStatus reads as 0 and counts as not opened from a
    // slot.
    const bool fromSlot =
        params.get("equipBehavior").truthy() && params.getNumber("equipStatus", 0) != 0;
    if (fromSlot && owned >= 1) return CardButton::Equip;
    if (!equipRow.isTable()) return CardButton::ObtainWay;
    if (equipIngredients(equipRow).empty() && equipRow.getInt("fusionFragmentNum", 0) == 0)
        return CardButton::ObtainWay;
    return CardButton::SynthWay;
}

}  // namespace obtain_way

// --- The equipment card -------------------------------------------------------------------------

void ObtainWayItem::bindNodes() {
    imgBg_ = bind("img_bg");
    labName_ = bind<engine::Text>("img_bg.lab_name");
    smHave_ = bind("sm_have");
    nodeIcon_ = bind("node_icon");
    labNeedLevel_ = bind<engine::Text>("lab_needlevel");
    labDetail_ = bind<engine::Text>("lab_detail");
    nodeAttr_ = bind("node_attr");
    imgDetailBg_ = bind<engine::Widget>("img_detail_bg");
    templateAttr_ = bind<engine::Widget>("template_attr");
    btnEquip_ = bind<engine::Button>("img_bg.btn_equip");
    btnSynthWay_ = bind<engine::Button>("img_bg.btn_synth_way");
    btnObtainWay_ = bind<engine::Button>("img_bg.btn_obtain_way");
}

void ObtainWayItem::onCreate(Args args) {
    itemId_ = uieasy::margs::at(args, 0);
    params_ = uieasy::margs::at(args, 1);
    if (!hasItemRow(itemId_)) {
        onClose();
        return;
    }
    const Value row = tsv::commonRow("item", itemId_);
    // All three stay hidden until chooseButton, at the end of onCreate, shows one of them.
    btnEquip_->setVisible(false);
    btnSynthWay_->setVisible(false);
    btnObtainWay_->setVisible(false);
    labName_->setString(uieasy::getCurrencyName(itemId_));
    uieasy::LabelStrOptions have;
    have.fontSize = 35;
    have.pos = {0, -10};
    const Value owned[] = {Value(uieasy::getCurrencyOrItemCount(itemId_))};
    uieasy::setUILabelStr(smHave_, Value("has_count4"), owned, have);
    nodeIcon_->removeAllChildren();
    if (Ref<engine::Node> icon = uieasy::createItem(itemId_, Value(0))) {
        icon->setName("icon");
        nodeIcon_->addChild(icon);
    }

    double detailHeight = 0;
    nodeAttr_->removeAllChildren();
    // A piece without an equip row under its id or its attribute3 shows its description.
    const Value equip = obtain_way::equipRowOf(itemId_);
    // An empty answer from the type test counts as no, and the piece then takes the description
    // branch.
    if (uieasy::type26IsEquipment(itemId_).value_or(false) && equip.isTable()) {
        labNeedLevel_->setVisible(true);
        labNeedLevel_->setString(
            langtool::formatStr("lab_needlevel", equip.getInt("canequipLevel", -1)));
        labDetail_->setVisible(false);
        uieasy::EquipAttrsOptions options;
        options.beginPos = {0, 0};
        options.gap = {kAttrGapX, kAttrGapY};
        // abs accepts an offset of either sign: -120 becomes a height of 120 and the background
        // 150. Without a result the height stays 0 and only the padding is left.
        if (const auto below = uieasy::createEquipAttrs(itemId_, templateAttr_, nodeAttr_, options))
            detailHeight = std::abs(*below);
    } else {
        labNeedLevel_->setVisible(false);
        labDetail_->setVisible(true);
        const Value desc = row.get("itemDesc");
        labDetail_->setString(desc.isNil() ? std::string() : langtool::getStr(desc));
        // Read after setString, so the height belongs to the new text.
        detailHeight = labDetail_->getContentSize().height;
    }
    imgDetailBg_->setContentSize(
        {imgDetailBg_->getContentSize().width, kDetailPadding + detailHeight});

    for (engine::Button* b : {btnEquip_, btnSynthWay_, btnObtainWay_})
        if (b == btnEquip_ && !b->getChildByName("spine_glow")) uieasy::addDefBtnEffect(b);
    widgetex::onClick(*btnEquip_, [this](const widgetex::ClickPayload&) { tapEquip(); });
    widgetex::onClick(*btnSynthWay_, [this](const widgetex::ClickPayload&) { tapSources(); });
    widgetex::onClick(*btnObtainWay_, [this](const widgetex::ClickPayload&) { tapSources(); });
    regMsg("itemRefresh", [this](std::string_view, Args) { chooseButton(); });
    // The message handler reacts only to later refreshes, so the first choice is made here.
    chooseButton();
}

engine::Size ObtainWayItem::getBgSize() const {
    return bgSizeOf(imgBg_);
}

// Rows and count are read anew on each call. The three tests compare against one value, so exactly
// one button is visible afterwards.
void ObtainWayItem::chooseButton() {
    const obtain_way::CardButton which = obtain_way::chooseCardButton(
        tsv::commonRow("item", itemId_), obtain_way::equipRowOf(itemId_), params_,
        uieasy::getCurrencyOrItemCount(itemId_));
    btnEquip_->setVisible(which == obtain_way::CardButton::Equip);
    btnSynthWay_->setVisible(which == obtain_way::CardButton::SynthWay);
    btnObtainWay_->setVisible(which == obtain_way::CardButton::ObtainWay);
}

// The callback runs before the close message is posted. When endFunc is not a function the panel
// is still asked to close.
void ObtainWayItem::tapEquip() {
    if (const Value end = params_.get("endFunc"); end.isFunction()) end.call({});
    postMsg("close_obtain_way");
}

// The flag is set before the panel is looked up and is not reset here, so repeated taps ask for
// the sources view once per card.
void ObtainWayItem::tapSources() {
    if (sourcesAsked_) return;
    sourcesAsked_ = true;
    if (ObtainWayPanel* panel = panelOf(this)) panel->showObtainMainView();
}

// --- The skin card ------------------------------------------------------------------------------

void ItemSynthsisPanel::bindNodes() {
    imgBg_ = bind("img_bg");
    nodeSpine_ = bind("node_spine");
    labDesc_ = bind<engine::Text>("lab_desc");
    labQuality_ = bind<engine::Text>("lab_quality");
    imgQualityBg_ = bind<engine::Widget>("img_bg.img_quality_bg");
    btnActive_ = bind<engine::Button>("img_bg.btn_active");
}

void ItemSynthsisPanel::onCreate(Args args) {
    itemId_ = uieasy::margs::at(args, 0);
    params_ = uieasy::margs::at(args, 1);
    if (!hasItemRow(itemId_)) {
        onClose();
        return;
    }
    // The item id is itself the key of the skin table. The row is kept because refreshActive needs
    // its hero id again later; without alterConfigs it is nil.
    skinRow_ = alterConfigs ? alterConfigs->skinData.get(itemId_) : Value();
    nodeSpine_->removeAllChildren();
    const Value hero = skinRow_.get("id");
    if (!hero.isNil()) {
        uieasy::SpineParams p;
        p.name = "spine_hero";
        p.scale = 1.3;
        p.skinId = itemId_.toInt(0);
        if (Ref<engine::SkeletonAnimation> spine = uieasy::createHeroSpine(hero, p))
            nodeSpine_->addChild(spine);
    }
    const Value notice = skinRow_.get("skinNotice");
    labDesc_->setString(notice.isNil() ? std::string() : langtool::getStr(notice));
    labQuality_->setString(uieasy::getSkinQualityName(skinRow_.get("quality")));
    // The grade text must be set before this, since its width sizes the plate: a text 120 wide
    // gives 77 + 120 = 197, with the label centred at 98.5. The height is kept.
    const engine::Size bg = imgQualityBg_->getContentSize();
    imgQualityBg_->setContentSize({kGradeMargin + labQuality_->getContentSize().width, bg.height});
    labQuality_->setPosition(imgQualityBg_->getContentSize().width / 2, bg.height / 2);
    // The glow is looked up by name first, so a button that already has one gets no second.
    if (!btnActive_->getChildByName("spine_glow")) uieasy::addDefBtnEffect(btnActive_);
    widgetex::onClick(*btnActive_, [this](const widgetex::ClickPayload&) { tapActive(); });
    regMsg("itemRefresh", [this](std::string_view, Args) { refreshActive(); });
    regMsg("currencyRefresh", [this](std::string_view, Args) { refreshActive(); });
    refreshActive();
}

engine::Size ItemSynthsisPanel::getBgSize() const {
    return bgSizeOf(imgBg_);
}

// The state starts at 0, so a missing manager, hero id or info entry hides the button. It shows
// only when the skin's state is 1 and params carry equipBehavior.
void ItemSynthsisPanel::refreshActive() {
    int64_t state = 0;
    auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
    if (manager && !skinRow_.get("id").isNil())
        if (const std::optional<Value> info = manager->getCardRedDotInfo(skinRow_.get("id")))
            state = info->get("skin").getInt(itemId_, 0);
    btnActive_->setVisible(params_.get("equipBehavior").truthy() && state == kSkinActivatable);
}

// Sends no request itself: the skin id goes out by message, ahead of the request to close.
void ItemSynthsisPanel::tapActive() {
    postMsg("active_a_skin", itemId_);
    postMsg("close_obtain_way");
}

// Also runs from the early exit in onCreate, so listeners get the close message even for an id
// without an item row.
void ItemSynthsisPanel::onClose() {
    postMsg("item_synthsis_panel_close");
    ViewBase::onClose();
}

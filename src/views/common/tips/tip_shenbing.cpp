/*
 * Fills the weapon tip from the weapon's config row in three independent parts: the figure, the
 * main attributes and the bonded hero. onCreate stores the id first, because the figure and the
 * attribute lookup read it from the member while the rest comes from the row passed along. Without
 * a row the three parts are skipped and only the touch layer, the dark background and the enter
 * animation remain.
 */
#include "views/common/tips/tip_shenbing.h"

#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/common/tips/tips_node.h"

namespace {

const mvc::ViewRegistration<TipSBPanel> kRegistration{"common.tips.tip_shenbing"};

constexpr int kDarkType = 0;
constexpr std::string_view kStage = "res/spine/weapon_ui/weapon_bj/weapon_bj.skel";
constexpr std::string_view kWeaponSkel = "res/spine/weapon/%s/%s.skel";
constexpr std::string_view kWeaponImage = "res/spine/weapon/%s/%s.astc";
constexpr std::string_view kFallbackWeapon = "weapon_1";

// The attribute value with the sign of its display format.
std::string withSign(const Value& value, bool percent) {
    // The number is not scaled: 12 gives "12%" for a percent attribute and "12" for another. A
    // value that is not a number gives 0.
    return numberToText(value.toNumber(0)) + (percent ? "%" : "");
}

}  // namespace

// The later methods use these pointers without a test, so binding has to come before onCreate.
void TipSBPanel::bindNodes() {
    labName_ = bind<engine::Text>("panel_content.lab_name");
    imgQualification_ = bind<engine::ImageView>("panel_content.img_qualification");
    labDesc_ = bind<engine::Text>("panel_content.lab_desc");
    nodeSpine_ = bind("panel_content.node_spine");
    labAttr_ = bind<engine::Text>("panel_content.panel_main_attr.lab_attr");
    labPs_ = bind<engine::Text>("panel_content.panel_main_attr.lab_ps");
    noHero_ = bind("panel_content.sm_has_no_jb_hero");
    panelCard_ = bind("panel_content.panel_card");
    cardIcon_ = bind("panel_content.panel_card.node_icon");
    cardName_ = bind<engine::Text>("panel_content.panel_card.lab_name");
    cardQualification_ = bind<engine::Text>("panel_content.panel_card.lab_qualification");
}

void TipSBPanel::onCreate(Args args) {
    sbId_ = args.empty() ? Value() : args[0];
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    const Value row = sbId_.isNil() ? Value() : tsv::commonRow("weapon", sbId_);
    if (row.isTable()) {
        const Value grade = row.get("weaponQualification");
        labName_->setString(langtool::getStr(row.get("name")));
        // The name keeps its layout colour when the grade has no entry in the table.
        if (auto c = ui::QUALIFICATION_COLOR.find(grade.toInt(0)))
            labName_->setTextColor(TipsNode::colour4(*c));
        imgQualification_->setVisible(uieasy::loadQualificationImage(imgQualification_, grade));
        labDesc_->setString(langtool::getStr(row.get("desc")));
        showFigure();
        showMainAttrs(row);
        showBondedHero(row);
    }
    doEnterAni();
}

void TipSBPanel::showFigure() {
    nodeSpine_->removeAllChildren();
    uieasy::SpineParams stageParams;
    stageParams.anim = "lv0";
    stageParams.loop = true;
    if (Ref<engine::SkeletonAnimation> stage = uieasy::createCommonSpine(kStage, stageParams)) {
        stage->setPositionY(kStageY);
        // Negating the current scale mirrors the stage from left to right and keeps its size.
        stage->setScaleX(-stage->getScaleX());
        nodeSpine_->addChild(stage);
    }
    // The id may be a number or a text, and both have to end up in the same form of file name.
    std::string name = "weapon_" + (sbId_.isNumber() ? numberToText(sbId_) : sbId_.toString());
    // The manifest is asked for the still picture, and its answer decides for the skeleton as
    // well. The fallback replaces the name itself, so folder and file below change together.
    if (!engine::ResourceManifest::instance().hasPicture(formatText(kWeaponImage, name, name)))
        name = kFallbackWeapon;
    uieasy::SpineParams weaponParams;
    weaponParams.anim = "stand2";
    weaponParams.loop = true;
    weaponParams.name = "spine_weapon";
    if (Ref<engine::SkeletonAnimation> weapon =
            uieasy::createCommonSpine(formatText(kWeaponSkel, name, name), weaponParams)) {
        weapon->setName("spine_weapon");
        // Added after the stage in the same node, so the weapon is drawn in front of it.
        nodeSpine_->addChild(weapon);
    }
}

void TipSBPanel::showMainAttrs(const Value& row) {
    std::string attrs;
    std::string tops;
    // The values at the top level are found by weapon id and then by the row's "maxLevel". If
    // either step finds nothing, the top value of each attribute shows as 0.
    const Value top =
        accConfigs ? accConfigs->weapon_attr.get(sbId_).get(row.get("maxLevel")) : Value();
    // The slots are numbered from 1, as in "baseAttrId1" and "baseAttrNum1". An empty slot or an
    // id without a known attribute is passed over and leaves no blank line.
    for (int i = 1; i <= kMainAttrs; ++i) {
        const Value id = row.get("baseAttrId" + std::to_string(i));
        if (id.isNil()) continue;
        const auto name = id.isIntegral() ? game::ATTR_NUM.find(id.asInt()) : std::nullopt;
        if (!name) continue;
        const auto rule = game::ATTRS.find(*name);
        // A display format that is not empty marks the attribute as a percentage; one without a
        // rule is shown as a plain number.
        const bool percent = rule && !rule->format.empty();
        const Value base = row.get("baseAttrNum" + std::to_string(i));
        const Value atTop = top.isTable() ? top.get(*name) : Value();
        // One test serves both texts, since each attribute adds exactly one entry to both. That
        // keeps every top value on the same line as its attribute in the neighbouring label.
        if (!attrs.empty()) {
            attrs += "\n";
            tops += "\n";
        }
        // A base value of 50 reads as the attribute's name followed by " +50", or " +50%" for a
        // percentage.
        attrs += langtool::getStr(Value(*name)) + " +" +
                 withSign(base.isNumber() ? base : Value(0), percent);
        tops += langtool::formatStr(Value("max_level"),
                                    withSign(atTop.isNumber() ? atTop : Value(0), percent));
    }
    labAttr_->setString(attrs);
    labPs_->setString(tops);
}

void TipSBPanel::showBondedHero(const Value& row) {
    // Both parts are hidden first, so that exactly one of them is visible when the method ends.
    noHero_->setVisible(false);
    panelCard_->setVisible(false);
    const Value heroId = row.get("connectHeroId");
    // A hero id without a card row is treated like no hero at all.
    if (heroId.isNil() || !tsv::commonRow("card", heroId).isTable()) {
        noHero_->setVisible(true);
        return;
    }
    cardIcon_->removeAllChildren();
    if (Ref<engine::Node> icon = uieasy::createItem(heroId)) {
        icon->setScale(kHeroIconScale);
        // The handler keeps its own copy of the id, as it runs after this method has returned.
        nodetool::nodeOnClick(*icon, [heroId](engine::Node& tapped, engine::Touch&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                 makeMap({{"itemId", heroId}, {"count", 0}}), &tapped);
        });
        cardIcon_->addChild(icon);
    }
    // The name comes from the item row of the same id, not from the card row tested above.
    cardName_->setString(langtool::getStr(tsv::commonRow("item", heroId).get("itemName")));
    cardQualification_->setString(TipsNode::heroAptitude(heroId));
    panelCard_->setVisible(true);
}

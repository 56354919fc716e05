/*
 * Shows one weapon with its figure, skill and attributes beside two pages, one for forging and
 * strengthening and one for recasting. resetData gathers all that the drawing needs for a weapon
 * id (row, level sums, record entry, skill), and the refresh methods draw from those members, so
 * it has to run before them. A change of weapon goes through resetView, while "itemRefresh" takes
 * the lighter redrawOnItemRefresh, which keeps the weapon, the chosen page and the ticked boxes.
 * onForge checks the cost, sends the request and plays the hammer once the reply arrives.
 */
#include "views/city/weapon/weapon_info.h"

#include <fmt/format.h>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/battle_power.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/condition_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/uitool.h"
#include "views/common/redrawn_parent.h"

namespace {

const mvc::ViewRegistration<WeaponInfo> kRegistration{WeaponInfo::kViewName};

constexpr std::string_view kTag = "[WeaponInfo]";
constexpr std::string_view kSkillMask = "juese_yq/card_tianfu_mengban.astc";
constexpr std::string_view kBackground = "weapon_bj";
constexpr std::string_view kHammer = "weapon_update_za";
constexpr std::string_view kParticle = "res/particle/weapon.plist";
// BATTLE_FNT_PATH with "zhandoushuzhi2", under res/ as the kit reads it.
constexpr std::string_view kPowerFont = "res/font/zhandoushuzhi2.fnt";
constexpr double kPowerFontSize = 80;
constexpr double kMaterialScale = 0.8;
constexpr double kMaterialPress = 0.07;
constexpr double kMaterialGap = 15;
constexpr int64_t kSilver = 10001;
// Marks the shake of the figure, so that playHammerAni can stop a running one without touching
// other actions.
constexpr int kShakeTag = 7207;
constexpr double kShakeStep = 0.1;
constexpr double kShakeDistance = 10;

engine::Easing quadInOut() {
    return engine::Easing::of(engine::EasingKind::QuadInOut);
}

}  // namespace

// A null node or one that is not a text is passed over, so the optional children of a line need no
// check by the caller.
void WeaponInfo::setLine(engine::Node* node, std::string_view text, ui::Color color) {
    auto* t = dynamic_cast<engine::Text*>(node);
    if (!t) return;
    t->setString(text);
    t->setTextColor(uieasy::parts::color4(color));
}

// --- Creation -----------------------------------------------------------------------------------

void WeaponInfo::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    btnLeft_ = bind<engine::Button>("btn_left");
    btnRight_ = bind<engine::Button>("btn_right");
    btnRule_ = bind<engine::Button>("btn_rule");
    btnTest_ = bind<engine::Button>("btn_test");
    btnDZ_ = bind<engine::Button>("panel_tabs.btn_dz");
    btnCZ_ = bind<engine::Button>("panel_tabs.btn_cz");
    labName_ = bind<engine::Text>("panel_weapon.lab_name");
    imgQuality_ = bind<engine::Widget>("panel_weapon.img_quality");
    nodeFigure_ = bind<engine::Node>("panel_weapon.node_figure");
    nodeEffect_ = bind<engine::Node>("panel_weapon.node_effect");
    nodeHammer_ = bind<engine::Node>("panel_weapon.node_hammer");
    imgSkillFrame_ = bind<engine::Widget>("panel_weapon.img_skill_frame");
    nodeSkillIcon_ = bind<engine::Node>("panel_weapon.img_skill_frame.node_skill_icon");
    // The node names count from 1 and the arrays from 0, here and in the other loops over
    // attribute lines.
    for (int n = 1; n <= weapon::kMaxMainAttr; ++n)
        mainLines_[n - 1] = bind<engine::Widget>(fmt::format("panel_attr.panel_main_{}", n));
    panelSec_ = bind<engine::Widget>("panel_attr.panel_sec");
    for (int n = 1; n <= weapon::kMaxSecAttr; ++n) {
        secLines_[n - 1] =
            bind<engine::Widget>(fmt::format("panel_attr.panel_sec.panel_sec_{}", n));
        checkBoxes_[n - 1] =
            bind<engine::CheckBox>(fmt::format("panel_attr.panel_sec.panel_sec_{}.cb_line", n));
    }
    panelDZ_ = bind<engine::Widget>("panel_dz");
    labTitle_ = bind<engine::Text>("panel_dz.lab_title");
    imgMax_ = bind<engine::Widget>("panel_dz.img_max");
    nodePower_ = bind<engine::Node>("panel_dz.node_power");
    labCostCaption_ = bind<engine::Widget>("panel_dz.sm_weapon_cost");
    nodeMaterials_ = bind<engine::Node>("panel_dz.node_materials");
    panelSilver_ = bind<engine::Widget>("panel_dz.panel_silver");
    labSilver_ = bind<engine::Text>("panel_dz.panel_silver.lab_silver");
    btnStrengthen_ = bind<engine::Button>("panel_dz.btn_strengthen");
    panelCZ_ = bind<engine::Widget>("panel_cz");
    labExp_ = bind<engine::Text>("panel_cz.lab_exp");
    barExp_ = bind<engine::LoadingBar>("panel_cz.bar_exp");
    nodeWash_ = bind<engine::Node>("panel_cz.node_wash");
    labDesc_ = bind<engine::Text>("panel_cz.lab_desc");
    labHint_ = bind<engine::Text>("panel_cz.lab_hint");
    labCzCaption_ = bind<engine::Widget>("panel_cz.sm_weapon_recast_cost");
    nodeCzCost_ = bind<engine::Node>("panel_cz.node_cost");
    btnRecast_ = bind<engine::Button>("panel_cz.btn_recast");
    btnSave_ = bind<engine::Button>("panel_cz.btn_save");
    btnCancel_ = bind<engine::Button>("panel_cz.btn_cancel");
}

void WeaponInfo::onCreate(Args args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->noAniEnter({});
    const int64_t id = args.empty() ? 0 : args[0].toInt(0);
    // Any second argument other than the Hero value, including none at all, gives the List mode;
    // onClose treats the two differently.
    openMode_ = args.size() > 1 && args[1].toInt(0) == static_cast<int64_t>(OpenMode::Hero)
                    ? OpenMode::Hero
                    : OpenMode::List;
    initData(id);

    // The widgets: the checkboxes, the hammer (hidden until used), the panel's effect.
    for (int n = 1; n <= weapon::kMaxSecAttr; ++n)
        checkBoxes_[n - 1]->addEventListener(
            [this, n](engine::CheckBox& box, auto) { onCheckBox(n, box.isSelected()); });
    // The holder is emptied first, so that running onCreate again does not leave an older hammer
    // under the new one.
    nodeHammer_->removeAllChildren();
    uieasy::SpineParams hammer;
    hammer.anim = "stand";
    hammer.loop = false;
    hammer_ =
        uieasy::createCommonSpine(weapon::figurePath(ui::SPINE_WEAPON_UI_PATH, kHammer), hammer);
    // The hammer is optional: without it, playHammerAni still plays the sound and shakes the
    // figure.
    if (hammer_) {
        hammer_->setVisible(false);
        nodeHammer_->addChild(hammer_);
    }
    nodeEffect_->removeAllChildren();
    // The background was a child of the node just emptied. Dropping the reference makes
    // refreshSBInfo create a new one instead of animating a detached node.
    background_.reset();
    if (Ref<engine::ParticleSystem> particle = engine::ParticleSystem::create(kParticle)) {
        particle->setName("weapon_particle");
        nodeEffect_->addChild(particle);
    }

    // The buttons.
    widgetex::onClick(
        *btnClose_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    widgetex::onClick(*btnLeft_, [this](const widgetex::ClickPayload&) { changeShenbing(-1); });
    widgetex::onClick(*btnRight_, [this](const widgetex::ClickPayload&) { changeShenbing(1); });
    widgetex::onClick(*btnRule_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rule", "common.help_view", {makeMap({{"startId", "2400"}})});
    });
    // The test button plays the hammer without a request to the server, so it is shown and wired
    // only when the editor setting is on.
    btnTest_->setVisible(editorEnabled());
    if (editorEnabled())
        widgetex::onClick(*btnTest_, [this](const widgetex::ClickPayload&) { playHammerAni(); });
    widgetex::onClick(*btnDZ_,
                      [this](const widgetex::ClickPayload&) { changeCZOrDZ(Page::DuanZao); });
    widgetex::onClick(*btnCZ_,
                      [this](const widgetex::ClickPayload&) { changeCZOrDZ(Page::ChongZhu); });
    widgetex::onClick(
        *btnStrengthen_, [this](const widgetex::ClickPayload&) { onForge(); }, kForgeLock);
    widgetex::onClick(*btnRecast_, [this](const widgetex::ClickPayload&) { onRecast(); });
    widgetex::onClick(*btnSave_, [this](const widgetex::ClickPayload&) { saveOrCanelCZ(true); });
    widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) { saveOrCanelCZ(false); });
    imgSkillFrame_->setTouchEnabled(true);
    widgetex::onClick(*imgSkillFrame_, [this](const widgetex::ClickPayload&) {
        // The skill and the weapon id are read at the time of the tap, so this one handler stays
        // right as the player steps through the weapons.
        if (!skill_) return;
        uieasy::showTipsView(Value(ui::TIPS_TYPE["SBSkill"]), makeMap({{"id", weaponId_}}),
                             imgSkillFrame_, Value::function([](Args a) -> Value {
                                 // The tip system calls back with its nodes as plain values, and
                                 // each is turned back into a node before the tip is filled in.
                                 uieasy::showItemInfoStyle2(
                                     uieasy::margs::node(uieasy::margs::at(a, 0)),
                                     uieasy::margs::node(uieasy::margs::at(a, 1)),
                                     uieasy::margs::node(uieasy::margs::at(a, 2)));
                                 return Value();
                             }));
    });

    // These resets have to come before resetView: an empty shown_ makes the weapon count as
    // changed, an empty chosen_ selects the DuanZao page, and an empty figure_ forces a new
    // figure.
    chosen_.reset();
    shown_.reset();
    figure_.reset();
    nodeFigure_->removeAllChildren();
    resetView(id);
    // Registered after the first full draw, so the handler finds weaponId_ and the other members
    // already set.
    regMsg("itemRefresh", [this](std::string_view, Args) { redrawOnItemRefresh(); });
}

void WeaponInfo::initData(int64_t weaponId) {
    // Built from the whole weapon table, so the arrows also lead to weapons that have not been
    // forged.
    cycle_ = weapon::cycleList(tsv::common("weapon"));
    cycleIndex_ = weapon::cycleIndex(cycle_, weaponId);
}

void WeaponInfo::resetData(int64_t weaponId) {
    // Compared before shown_ is overwritten on the next line; the other way round a change would
    // never be noticed.
    weaponChanged_ = !shown_ || *shown_ != weaponId;
    shown_ = weaponId;
    weaponId_ = weaponId;
    row_ = tsv::commonRow("weapon", Value(weaponId));
    if (!row_.isTable()) {
        logf(LogLevel::Warn, kTag, "weapon {} has no row", weaponId);
        // An empty table stands in for the missing row, so later lookups fall back to their
        // defaults instead of meeting a value that is no table.
        row_ = makeTable();
    }
    levelSums_ = accConfigs ? accConfigs->weapon_attr.get(Value(weaponId)) : Value();
    entry_ = weapon::entryOf(weaponRecord(), Value(weaponId));
    // Cleared first, so a weapon without a skill does not keep the skill of the weapon shown
    // before.
    skill_.reset();
    if (row_.get("skill").toInt(0) != 0 && alterConfigs)
        skill_ =
            weapon::shownSkill(alterConfigs->weapon_skill.get(row_.get("skill")), entry_.level);
}

void WeaponInfo::changeShenbing(int delta) {
    // With no weapon in the cycle there is nothing to step to, and indexing the list below would
    // be out of range.
    if (cycle_.empty()) return;
    cycleIndex_ = weapon::stepIndex(cycleIndex_, cycle_.size(), delta);
    resetView(cycle_[cycleIndex_]);
}

WeaponInfo::Page WeaponInfo::getCurrRightBtn() const {
    // DuanZao is the page shown until the player chooses one; after that the choice is kept from
    // weapon to weapon.
    return chosen_.value_or(Page::DuanZao);
}

void WeaponInfo::changeCZOrDZ(Page page) {
    chosen_ = page;
    uieasy::btnTheChosenOne({btnDZ_, btnCZ_},
                            Value(page == Page::DuanZao ? btnDZ_->getName() : btnCZ_->getName()));
    for (engine::Button* tab : {btnDZ_, btnCZ_}) {
        // A tab is lit when both comparisons agree. On the ChongZhu page btnDZ_ gives true ==
        // false, so it is off, and btnCZ_ gives false == false, so it is on.
        const bool on = (tab == btnDZ_) == (page == Page::DuanZao);
        if (auto* caption = dynamic_cast<engine::Text*>(tab->getChildByName("lab_caption"))) {
            caption->setTextColor(
                uieasy::parts::color4(on ? ui::TEXT_COLOR[1] : ui::TEXT_COLOR[9]));
        }
    }
    panelDZ_->setVisible(page == Page::DuanZao);
    panelCZ_->setVisible(page == Page::ChongZhu);
    refreshSecAttr();
    // Runs after refreshSecAttr and so has the last word on the boxes. A box shows only on the
    // ChongZhu page, for a forged weapon that has reached the line's level: with openLevel 5 it is
    // hidden at level 4 and shown at level 5.
    for (int n = 1; n <= shownSec_ && n <= weapon::kMaxSecAttr; ++n)
        checkBoxes_[n - 1]->setVisible(entry_.level >= 1 && page == Page::ChongZhu &&
                                       entry_.level >= lines_[n - 1].openLevel);
}

void WeaponInfo::resetView(int64_t weaponId) {
    resetData(weaponId);
    refreshSBInfo();
    // The ticks belong to one weapon's lines, so they are cleared only on a real change; a
    // repeated draw of the same weapon keeps them.
    if (weaponChanged_)
        for (engine::CheckBox* box : checkBoxes_) {
            box->setSelected(false);
            box->setEnabled(true);
        }
    refreshRightView();
    // Called even when the page stays the same, because the visibility of the check boxes depends
    // on the level and lines of the new weapon.
    changeCZOrDZ(getCurrRightBtn());
    // Lowered only at the end, since refreshSBInfo and the reset of the boxes above both read it.
    weaponChanged_ = false;
}

void WeaponInfo::redrawOnItemRefresh() {
    // The id is the one already shown, so weaponChanged_ comes out false: the figure is normally
    // kept and the boxes are not reset, while the level and the skill are read again.
    resetData(weaponId_);
    refreshSBInfo();
    refreshAttrView();
    if (getCurrRightBtn() == Page::DuanZao)
        refreshDZ();
    else
        refreshCZ();
    changeCZOrDZ(getCurrRightBtn());
    refreshButtonState();
}

// --- The header ---------------------------------------------------------------------------------

void WeaponInfo::refreshSBInfo() {
    const Value grade = row_.get("weaponQualification");
    const auto colour = ui::QUALIFICATION_COLOR.find(grade.toInt(0));
    std::string name = langtool::getStr(row_.get("name"));
    if (entry_.level > 0) name = formatText("%s +%s", name, entry_.level);
    setLine(labName_, name, colour ? *colour : ui::TEXT_COLOR[9]);
    uieasy::loadQualificationImage(dynamic_cast<engine::ImageView*>(imgQuality_), grade);

    const std::string pose = entry_.level > 0 ? "stand2" : "stand";
    // Level 1 is included because the first forging changes the pose from "stand" to "stand2"
    // while the weapon stays the same. At higher levels the pose no longer changes, so a refresh
    // keeps the figure and its running animation.
    if (!figure_ || weaponChanged_ || entry_.level == 1) {
        if (figure_) figure_->removeFromParent();
        figure_.reset();
        uieasy::SpineParams params;
        params.anim = pose;
        params.loop = true;
        figure_ = uieasy::createCommonSpine(
            weapon::figurePath(ui::SPINE_WEAPON_PATH, weapon::figureName(Value(weaponId_))),
            params);
        if (figure_) {
            figure_->setName("figure");
            nodeFigure_->addChild(figure_);
            // The resting place is noted while the figure is still unmoved; playHammerAni returns
            // the figure to it before each shake.
            figureHome_ = figure_->getPosition();
        }
    }

    const std::string loop = entry_.level > 0 ? "stand" : "lv0";
    // The background is shared by all weapons, so it is made once and later only switches between
    // "lv0" and "stand". The animation is set only when it differs, which keeps a running loop
    // from starting over.
    if (!background_) {
        uieasy::SpineParams params;
        params.anim = loop;
        params.loop = true;
        background_ = uieasy::createCommonSpine(
            weapon::figurePath(ui::SPINE_WEAPON_UI_PATH, kBackground), params);
        if (background_) {
            background_->setName(std::string(kBackground));
            // The negative order puts it behind the particles, which hang from the same node.
            nodeEffect_->addChild(background_, -1);
        }
    } else if (background_->getCurrentAnimationName() != loop) {
        background_->setAnimation(0, loop, true);
    }
    refreshSBSkill();
}

void WeaponInfo::refreshSBSkill() {
    // Emptied before the early return, so that a weapon without a skill does not leave the old
    // icon in place.
    nodeSkillIcon_->removeAllChildren();
    imgSkillFrame_->setVisible(skill_.has_value());
    if (!skill_) return;
    Ref<engine::ClippingNode> icon = uieasy::createSimpleClippingNode(
        kSkillMask, weapon::skillIconPath(skill_->row.get("icon")));
    if (!icon) return;
    icon->setName("skill_icon");
    nodeSkillIcon_->addChild(icon);
    // Level 0 means the skill is shown but not yet gained, so its icon is drawn in grey.
    if (skill_->level == 0) gCache.setHSLGrayShader(*icon);
}

// --- The attributes -----------------------------------------------------------------------------

void WeaponInfo::refreshRightView() {
    // Both pages are filled whichever one is visible, so after a change of weapon the player can
    // switch tabs without a further redraw.
    refreshAttrView();
    refreshDZ();
    refreshCZ();
    refreshButtonState();
}

void WeaponInfo::refreshAttrView() {
    refreshMainAttr();
    refreshSecAttr();
}

void WeaponInfo::refreshMainAttr() {
    shownMain_ = 0;
    const int64_t maxLevel = row_.getInt("maxLevel", 0);
    const bool forged = entry_.level >= 1;
    for (int n = 1; n <= weapon::kMaxMainAttr; ++n) {
        engine::Widget* line = mainLines_[n - 1];
        const Value attr = row_.get(fmt::format("baseAttrId{}", n));
        // A trial with the value 0 tells whether the attribute can be shown at all. The lines
        // below dereference attrText without a check and rely on this result.
        const std::optional<std::string> probe = weapon::attrText(attr, Value(int64_t{0}));
        line->setVisible(probe.has_value());
        if (!probe) continue;
        ++shownMain_;
        const auto key = game::ATTR_NUM.find(attr.toInt());
        const Value attrKey(std::string(key ? *key : std::string_view{}));
        // A level or attribute missing from the table counts as 0, so the text can still be built.
        auto sumAt = [&](int64_t level) {
            const Value v = levelSums_.get(level).get(attrKey);
            return v.isNumber() ? v : Value(int64_t{0});
        };
        engine::Node* arrow = line->getChildByName("img_arrow");
        // A forged weapon shows its current and next sums: at level 9 of 10 the second text comes
        // from level 10, and at level 10 it reads "( MAX )". An unforged one shows its base number
        // and, without an arrow, the sum it would have at the highest level.
        if (forged) {
            setLine(line->getChildByName("lab_cur"), *weapon::attrText(attr, sumAt(entry_.level)),
                    ui::TEXT_COLOR[9]);
            setLine(line->getChildByName("lab_next"),
                    entry_.level >= maxLevel ? std::string("( MAX )")
                                             : *weapon::attrText(attr, sumAt(entry_.level + 1)),
                    ui::TEXT_COLOR[9]);
            if (arrow) arrow->setVisible(true);
        } else {
            setLine(line->getChildByName("lab_cur"),
                    *weapon::attrText(attr, row_.get(fmt::format("baseAttrNum{}", n))),
                    ui::TEXT_COLOR[9]);
            setLine(line->getChildByName("lab_next"),
                    langtool::formatStr(Value("max_level"),
                                        weapon::attrValueText(attr, sumAt(maxLevel))),
                    ui::TEXT_COLOR[9]);
            if (arrow) arrow->setVisible(false);
        }
    }
}

// --- The forge page -----------------------------------------------------------------------------

int64_t WeaponInfo::powerCalculation() const {
    return config::weaponPower(powerRecord().get("weapon").get(Value(weaponId_)),
                               row_.getInt("weaponQualification", 0), tsv::common("battle_power"));
}

void WeaponInfo::refreshDZ() {
    shownPower_ = powerCalculation();
    // The label is replaced on each refresh, so the previous one is taken out first or the numbers
    // would lie on top of each other.
    if (power_) power_->removeFromParent();
    power_ = labeltool::newLabelBMF(std::to_string(shownPower_), kPowerFontSize, kPowerFont);
    if (power_) {
        power_->setName("lab_power");
        nodePower_->addChild(power_);
    }

    const int64_t maxLevel = row_.getInt("maxLevel", 0);
    // At the highest level the cost, the silver and the button give way to the mark. A weapon
    // without a row has maxLevel 0 and so counts as finished even at level 0.
    const bool top = entry_.level >= maxLevel;
    imgMax_->setVisible(top);
    nodeMaterials_->setVisible(!top);
    labCostCaption_->setVisible(!top);
    btnStrengthen_->setVisible(!top);
    panelSilver_->setVisible(!top);
    // Leaves before the cost lookup, as there is no further level to pay for.
    if (top) return;

    labTitle_->setString(
        langtool::getStr(Value(entry_.level >= 1 ? "lab_strengthen" : "lab_forging")));
    // The cost is keyed by the present level: the entry for 0 is the price of the first forging,
    // the entry for 4 that of going from 4 to 5.
    const Value cost =
        alterConfigs
            ? alterConfigs->weapon_strengthen.get(Value(weaponId_)).get(Value(entry_.level))
            : Value();
    const Value chip = tsv::commonRow("item", row_.get("weaponItemId")).get("attribute1");
    nodeMaterials_->removeAllChildren();
    // The left edge of the next icon, which addMaterial moves on after each one it places.
    double x = 0;
    for (const weapon::Material& m : weapon::materials(cost, chip))
        addMaterial(m, x);
    // A missing silver cost is shown as 0.
    labSilver_->setString(
        numberToText(cost.get("silver").isNumber() ? cost.get("silver") : Value(int64_t{0})));
}

void WeaponInfo::addMaterial(const weapon::Material& m, double& x) {
    uieasy::ItemIconParams params;
    // The icon compares the amount needed, given here, with the amount owned, which is passed to
    // createItem as the count.
    params.total = m.count;
    params.cmp = true;
    Ref<engine::Node> item =
        uieasy::createItem(m.itemId, Value(uieasy::getCurrencyOrItemCount(m.itemId)),
                           Value(ui::ITEM_SHOW_TYPE["common"]), params);
    // Returns before x is moved, so an item that cannot be drawn leaves no gap in the row.
    if (!item) return;
    item->setScale(kMaterialScale);
    item->setName("material_" + textOrNumberText(m.itemId));
    // The item keeps its unscaled content size, so the width is scaled by hand. An icon 100 wide
    // takes 80: the first is centred at 40, x becomes 80 + 15 = 95, and the next is centred at
    // 135.
    const double width = item->getContentSize().width * kMaterialScale;
    item->setAnchorPoint({0.5, 0.5});
    item->setPosition(x + width / 2, 0);
    x += width + kMaterialGap;
    if (auto* widget = dynamic_cast<engine::Widget*>(item.get())) {
        widget->setTouchEnabled(true);
        // Copied for the handler, because m is a reference into refreshDZ's temporary list and is
        // gone by the time of a tap.
        const Value id = m.itemId;
        // The pressed scale is 0.8 - 0.07 = 0.73, measured from the scale the icon already has and
        // not from 1.
        uitool::addUITouchEventListenerEnded(
            widget,
            [id](engine::Widget&) {
                stackFromControl("node_materials", "common.obtain_way.obtain_way", {id});
            },
            kMaterialScale - kMaterialPress);
    }
    nodeMaterials_->addChild(item);
}

void WeaponInfo::refreshButtonState() {
    // The effect is added to the button once; later calls only show or hide it.
    if (!glow_) glow_ = uieasy::addDefBtnEffect(btnStrengthen_);
    // Uses the same check as onForge, so the button glows just when a tap would send the request.
    if (glow_)
        glow_->setVisible(uieasy::checkWeaponStrengthen(Value(weaponId_), Value(entry_.level)).ok);
}

bool WeaponInfo::glowShown() const {
    return glow_ && glow_->isVisible();
}

engine::SkeletonAnimation* WeaponInfo::figure() const {
    return figure_.get();
}

void WeaponInfo::onForge() {
    const bool forged = entry_.level >= 1;
    // Level 0 asks for the first forging, any higher level for a level-up, and the shortage text
    // follows the same split.
    const std::string_view request = forged ? "weapon/levelUp" : "weapon/active";
    const std::string_view shortKey = forged ? "lab_weapon_qh_not_item" : "lab_weapon_dz_not_item";
    const uieasy::StrengthenCheck check =
        uieasy::checkWeaponStrengthen(Value(weaponId_), Value(entry_.level));
    // The callback does nothing but play the hammer; the new level and costs are drawn by the
    // "itemRefresh" handler. A lack of silver offers the way to the exchange, and any other reason
    // gives a short tip.
    if (check.ok) {
        if (gGameNet)
            gGameNet->doServerLogic(
                request, [this](const Value&) { playHammerAni(); }, {Value(weaponId_)},
                ReplyOwner(this));
    } else if (check.reason == "silver") {
        uieasy::showMessageBox(makeMap(
            {{"content", langtool::getStr(Value("lab_weapon_not_money"))},
             {"yesCb", Value::function([](Args) {
                  stackFromControl("btn_strengthen", "city.chongzhi.jiaoyisuo", {Value(kSilver)});
                  return Value();
              })},
             {"noCb", Value::function([](Args) { return Value(); })}}));
    } else {
        uieasy::showTip(langtool::getStr(Value(std::string(shortKey))));
    }
    // Posted whatever the check said, so the guide learns of the tap even when no request was
    // sent.
    postMsg("MsgGuideClick", Value("btn_strengthen"));
}

void WeaponInfo::playHammerAni() {
    if (hammer_) {
        hammer_->setVisible(true);
        // Setting the animation again starts it from the first frame, so a second forging in quick
        // succession shows a full stroke.
        hammer_->setAnimation(0, "stand", false);
    }
    uieasy::playSound(ui::SOUND_NAME["forge"]);
    if (!figure_) return;
    namespace act = engine::actions;
    // A shake that is cut short leaves the figure off its place. Since moveBy is relative, a
    // figure stopped 6 units to the right would go on shaking around that point if it were not
    // first put back.
    figure_->stopActionsByTag(kShakeTag);
    figure_->setPosition(figureHome_);
    auto step = [](double dx) { return act::ease(act::moveBy(kShakeStep, {dx, 0}), quadInOut()); };
    // The four moves of +10, -10, +10 and -10 add up to zero, so the figure ends where it began.
    // They take 0.4 s and start after kShakeDelay.
    Ref<engine::Sequence> shake =
        act::sequence({act::delay(kShakeDelay), step(kShakeDistance), step(-kShakeDistance),
                       step(kShakeDistance), step(-kShakeDistance), act::delay(kShakeStep)});
    shake->setTag(kShakeTag);
    figure_->runAction(shake);
}

// --- Closing ------------------------------------------------------------------------------------

void WeaponInfo::onViewCleanup() {
    // Both nodes are detached and their references dropped, so that refreshDZ and refreshSBInfo
    // would make new ones if they ran again.
    if (power_) power_->removeFromParent();
    power_.reset();
    if (background_) background_->removeFromParent();
    background_.reset();
}

void WeaponInfo::onClose() {
    // The parent is asked for while this view is still open. In Hero mode it redraws what the
    // training may have changed; a parent that is not a RedrawnParent is left alone.
    if (openMode_ == OpenMode::Hero)
        if (auto* parent = dynamic_cast<RedrawnParent*>(getStackParent())) parent->resetView();
    // Sent in both modes and before the view closes; the weapon list screen answers it by reading
    // its lists again.
    postMsg("shenbing_detail_view_close");
    ViewBase::onClose();
}

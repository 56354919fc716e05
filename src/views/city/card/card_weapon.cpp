/*
 * Draws the panel afresh on each redraw and wires its three buttons. Creation enters through
 * resetView, as do later changes of hero; it stores the hero and calls redraw, which looks up the
 * worn weapon, keeps its id in weaponId_ and then fills in the figure, title, main attributes and
 * secondary lines. The culture and remove buttons act on that weaponId_, so it has to match what
 * was last drawn. Removal goes through the server, and its reply redraws the panel and posts a
 * message with the earlier combat power.
 */
#include "views/city/card/card_weapon.h"

#include <fmt/format.h>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config_acc.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_detail_star_skin/card_star_up.h"
#include "views/city/weapon/weapon_rules.h"

namespace {

const mvc::ViewRegistration<CardWeaponPanel> kRegistration{CardWeaponPanel::kViewName};

constexpr std::string_view kTag = "[CardWeaponPanel]";
// The name goes in twice, as folder and as file, so weapon 7 is looked for at
// res/spine/weapon/weapon_7/weapon_7.astc.
constexpr std::string_view kPicture = "res/spine/weapon/%s/%s.astc";
constexpr std::string_view kFallback = "weapon_1";
constexpr int kMainLines = 3;
constexpr int kSecondaryLines = 5;

void setText(engine::Node* node, std::string_view text, ui::Color color) {
    auto* t = dynamic_cast<engine::Text*>(node);
    if (!t) return;
    t->setString(text);
    t->setTextColor(uieasy::parts::color4(color));
}

}  // namespace

// --- Rules --------------------------------------------------------------------------------------

CardWeaponPanel::LineShow CardWeaponPanel::lineShow(const Value& weaponRow, int i, int64_t level,
                                                    bool haveLine) {
    // With maxLevel 20 and an open level of 10, a weapon at level 9 gets Locked, and at level 10
    // with its line it gets Value. An open level of 30 gives Hidden, because this weapon can never
    // reach it.
    const Value open = weaponRow.get(fmt::format("attrOpenLevel{}", i));
    // A row without a numeric open level for this slot does not offer the line at all, so the
    // label is hidden instead of locked.
    if (!open.isNumber()) return LineShow::Hidden;
    if (open.toInt() <= level && haveLine) return LineShow::Value;
    if (weaponRow.getInt("maxLevel", 0) >= open.toInt()) return LineShow::Locked;
    return LineShow::Hidden;
}

std::string CardWeaponPanel::spineName(int64_t weaponId) {
    const std::string own = fmt::format("weapon_{}", weaponId);
    // The manifest is asked about the picture, which stands for the whole skeleton; the caller
    // then builds the skeleton path from the returned name.
    if (engine::ResourceManifest::instance().hasPicture(formatText(kPicture, own, own))) return own;
    return std::string(kFallback);
}

// --- Creation -----------------------------------------------------------------------------------

void CardWeaponPanel::bindNodes() {
    panelNone_ = bind<engine::Widget>("panel_none");
    btnEquip_ = bind<engine::Button>("panel_none.btn_equip");
    panelWeapon_ = bind<engine::Widget>("panel_weapon");
    spineNode_ = bind<engine::Widget>("panel_weapon.node_spine");
    name_ = bind<engine::Widget>("panel_weapon.lab_name");
    quality_ = bind<engine::Widget>("panel_weapon.img_quality");
    btnCulture_ = bind<engine::Button>("panel_weapon.btn_culture");
    btnRemove_ = bind<engine::Button>("panel_weapon.btn_remove");
    for (int i = 1; i <= kMainLines; ++i)
        bind<engine::Widget>(fmt::format("panel_weapon.lab_main_{}", i));
    for (int i = 1; i <= kSecondaryLines; ++i)
        bind<engine::Widget>(fmt::format("panel_weapon.lab_line_{}", i));
}

void CardWeaponPanel::onCreate(Args args) {
    // The handlers read the panel's members when tapped, not when wired, so they need no rewiring
    // after the hero or the weapon changes.
    widgetex::onClick(*btnEquip_, [this](const widgetex::ClickPayload&) { onEquip(); });
    widgetex::onClick(*btnCulture_, [this](const widgetex::ClickPayload&) {
        if (weaponId_) stackFromControl("btn_culture", kInfoView, {Value(*weaponId_), Value(2)});
    });
    widgetex::onClick(*btnRemove_, [this](const widgetex::ClickPayload&) { onRemove(); });
    // Without an argument the hero is 0, which wornWeapon never matches, so the panel starts in
    // its empty state.
    resetView(args.empty() ? 0 : args[0].toInt(), true);
}

void CardWeaponPanel::resetView(int64_t heroId, bool force) {
    (void)force;
    // The flag makes no difference: even the same hero is drawn again, since the weapon may have
    // changed in the meantime.
    heroId_ = heroId;
    redraw();
}

void CardWeaponPanel::redraw() {
    const auto worn = wornWeapon(heroId_);
    // Set ahead of the early returns below, so a hero without a weapon also clears the id and the
    // culture and remove taps do nothing.
    weaponId_ = worn ? std::optional<int64_t>(worn->first) : std::nullopt;
    panelNone_->setVisible(!worn);
    panelWeapon_->setVisible(worn.has_value());
    // The old figure goes before the check for a weapon; otherwise figures would pile up with each
    // redraw, and one would outlive the weapon it shows.
    spineNode_->removeAllChildren();
    if (!worn) return;
    const int64_t id = worn->first;
    const Value& record = worn->second;
    const Value row = tsv::commonRow("weapon", Value(id));
    if (!row.isTable()) {
        logf(LogLevel::Warn, kTag, "weapon {} has no row", id);
        return;
    }
    // Field 1 of the record is the weapon's level, and 0 stands in when it is absent. The level
    // picks the main attribute row and decides which secondary lines are open.
    const int64_t level = record.get(1).toInt(0);

    const std::string spine = spineName(id);
    uieasy::SpineParams params;
    params.anim = "stand2";
    params.loop = true;
    params.scale = kSpineScale;
    // The figure is added only when one was created; without it the node stays empty and the texts
    // are still filled in.
    if (Ref<engine::SkeletonAnimation> figure =
            uieasy::createCommonSpine(formatText(ui::SPINE_WEAPON_PATH, spine, spine), params))
        spineNode_->addChild(figure);

    const Value item = tsv::commonRow("item", row.get("weaponItemId"));
    const Value qualification = row.get("weaponQualification");
    const auto colour = ui::QUALIFICATION_COLOR.find(qualification.toInt(0));
    // The name comes from the weapon's item row and the level is appended, as in " +12" for level
    // 12. A qualification without a colour of its own falls back to the default text colour.
    setText(name_, langtool::getStr(item.get("itemName")) + " +" + std::to_string(level),
            colour ? *colour : ui::TEXT_COLOR[9]);
    uieasy::loadQualificationImage(dynamic_cast<engine::ImageView*>(quality_), qualification);

    const Value mains =
        accConfigs ? accConfigs->weapon_attr.get(Value(id)).get(Value(level)) : Value();
    for (int i = 1; i <= kMainLines; ++i) {
        engine::Node* label = panelWeapon_->getChildByName(fmt::format("lab_main_{}", i));
        const Value attrId = row.get(fmt::format("baseAttrId{}", i));
        // Stays empty when the slot has no integral attribute id, when ATTR_NUM does not know the
        // id or when attrText yields nothing; the label is then hidden so that no text of an
        // earlier weapon shows.
        std::optional<std::string> text;
        if (attrId.isIntegral())
            if (const auto name = game::ATTR_NUM.find(attrId.asInt()))
                text = weapon::attrText(attrId, Value(mains.getNumber(std::string(*name), 0)));
        if (label) label->setVisible(text.has_value());
        if (text) setText(label, *text, ui::TEXT_COLOR[9]);
    }

    const Value lines = record.get(5);
    for (int i = 1; i <= kSecondaryLines; ++i) {
        engine::Node* label = panelWeapon_->getChildByName(fmt::format("lab_line_{}", i));
        if (!label) continue;
        const Value line = lines.isTable() ? lines.get(Value(int64_t{i})) : Value();
        // A line counts only when its first three fields are all numbers. The first is the
        // attribute and the second its value; the third is required but not drawn here.
        const bool triple = line.isTable() && line.get(1).isNumber() && line.get(2).isNumber() &&
                            line.get(3).isNumber();
        const LineShow how = lineShow(row, i, level, triple);
        label->setVisible(how != LineShow::Hidden);
        if (how == LineShow::Value) {
            // The grade is worked out from the weapon's attribute table, the attribute and its
            // value, and serves only to choose the text colour.
            const auto [attr, grade] = uieasy::getWeaponWashAttrQuality(
                row.get("attrTableId"), line.get(1), line.get(2).toNumber());
            const auto colour = ui::ITEM_QUALITY_COLOR_DARK.find(grade);
            const std::optional<std::string> text = weapon::attrText(line.get(1), line.get(2));
            setText(label, text.value_or(""), colour ? *colour : ui::TEXT_COLOR[9]);
        } else if (how == LineShow::Locked) {
            setText(label,
                    langtool::formatStr(Value("lab_jiesuo"),
                                        row.getInt(fmt::format("attrOpenLevel{}", i), 0)),
                    ui::TEXT_COLOR[9]);
        }
    }
}

// --- Buttons ------------------------------------------------------------------------------------

void CardWeaponPanel::onEquip() {
    // Asks whether the player has a weapon of any kind, including those worn by other heroes; only
    // a player with none gets the tip instead of the choice screen.
    if (!anyWeapon()) {
        uieasy::showTip(langtool::getStr(Value("nothave_weapon")));
        return;
    }
    stackFromControl("btn_equip", kChooseView, {Value(heroId_)});
}

void CardWeaponPanel::onRemove() {
    if (!weaponId_ || !gGameNet) return;
    // Read before the request goes out, because the reply handler runs after the weapon is off and
    // the message needs the earlier value to compare with.
    const double fromCp = CardStarUpPanel::playerCp();
    const int64_t id = *weaponId_;
    gGameNet->doServerLogic(
        "weapon/unWear",
        [this, fromCp](const Value&) {
            // redraw sets the id again from the model, so the panel shows whatever the model holds
            // when the reply is handled.
            weaponId_.reset();
            redraw();
            postMsg("card_info_show_cp", makeMap({{"fromCp", fromCp}, {"id", heroId_}}));
        },
        {Value(id)}, ReplyOwner(this));
}

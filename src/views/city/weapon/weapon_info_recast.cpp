/*
 * Draws the secondary lines and the recast page, and sends the recast and the save-or-cancel
 * requests. Data flows one way: refreshSecAttr works out the lines and how many are shown,
 * refreshCZ sets the check boxes from that, and refreshNeedCost prices the ticked boxes. refreshCZ
 * therefore needs lines_ and shownSec_ to be current for the weapon on show. The check boxes
 * themselves hold the selection, so the cost display and onRecast both read it back from them. A
 * pending result switches the page from recasting to saving or cancelling.
 */
#include <fmt/format.h>

#include "app/game_net.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/weapon/weapon_info.h"

// The secondary lines and the recast page of the weapon screen.

namespace {

constexpr double kWashFont = 30;
constexpr double kStoneScale = 0.85;
// Every ceiling text takes the colour of this one quality, whatever the quality of the current
// value.
constexpr int64_t kCeilingQuality = 6;

// The colour follows the rolled value as well as the attribute, so two rolls of one attribute can
// differ. A quality without an entry falls back to TEXT_COLOR[9].
ui::Color qualityColour(const Value& tableId, const Value& attr, const Value& value) {
    const auto [id, quality] = uieasy::getWeaponWashAttrQuality(tableId, attr, value.toNumber());
    const auto colour = ui::ITEM_QUALITY_COLOR_DARK.find(quality);
    return colour ? *colour : ui::TEXT_COLOR[9];
}

// "#C<colour number>#text#R#" with the colour number of quality q (entry 1 when none).
std::string coloured(int64_t q, std::string_view text) {
    const auto number = ui::QUALITY_COLOR_1_NUM.find(q);
    return formatText("#C%s#%s#R#", number ? *number : 1, text);
}

}  // namespace

// Lines count from 1 and the array from 0; a number outside the range is ignored before it can
// index the array. The cost is redrawn because it depends on how many boxes are ticked.
void WeaponInfo::onCheckBox(int line, bool selected) {
    if (line < 1 || line > weapon::kMaxSecAttr) return;
    checkBoxes_[line - 1]->setSelected(selected);
    refreshNeedCost();
}

void WeaponInfo::refreshSecAttr() {
    lines_ = weapon::secondaryLines(row_, entry_);
    shownSec_ = weapon::shownLineCount(lines_);
    const bool recastPage = getCurrRightBtn() == Page::ChongZhu;
    const Value tableId = row_.get("attrTableId");
    for (int n = 1; n <= weapon::kMaxSecAttr; ++n) {
        const weapon::SecondaryLine& l = lines_[n - 1];
        engine::Widget* widget = secLines_[n - 1];
        widget->setVisible(l.state != weapon::LineState::Absent);
        engine::Node* cur = widget->getChildByName("lab_cur");
        engine::Node* next = widget->getChildByName("lab_next");
        engine::Node* arrow = widget->getChildByName("img_arrow");
        // Hidden first on every pass, so an arrow from an earlier draw disappears once its line
        // has no pending result or the forge page is shown.
        if (arrow) arrow->setVisible(false);
        if (l.state == weapon::LineState::Open) {
            setLine(cur, weapon::attrText(l.attr, l.value).value_or(""),
                    qualityColour(tableId, l.attr, l.value));
            // A pending roll takes the second column only on the recast page; otherwise that
            // column shows the highest value the line can reach.
            if (recastPage && l.pending) {
                setLine(next, weapon::attrText(l.pending->attr, l.pending->value).value_or(""),
                        qualityColour(tableId, l.pending->attr, l.pending->value));
                if (arrow) arrow->setVisible(true);
            } else {
                const std::string ceiling = " +" + weapon::attrValueText(l.attr, l.ceiling);
                const auto colour = ui::ITEM_QUALITY_COLOR_DARK.find(kCeilingQuality);
                setLine(next,
                        langtool::formatStr(Value(l.fixed ? "max_number_suoding" : "max_number"),
                                            ceiling),
                        colour ? *colour : ui::TEXT_COLOR[9]);
            }
        } else if (l.state == weapon::LineState::Locked) {
            // A fixed line can name its attribute before it opens, while a random one only says
            // that it is random. Both give the level that opens them.
            if (l.fixed) {
                setLine(cur, langtool::formatStr(Value("sure_attr"), weapon::attrLabel(l.attr)),
                        ui::TEXT_COLOR[9]);
                setLine(next, langtool::formatStr(Value("active_level_suoding"), l.openLevel),
                        ui::TEXT_COLOR[9]);
            } else {
                setLine(cur, langtool::getStr(Value("random_attr")), ui::TEXT_COLOR[9]);
                setLine(next, langtool::formatStr(Value("active_level"), l.openLevel),
                        ui::TEXT_COLOR[9]);
            }
        }
    }
    // The panel closes the gap left by unused main lines, so shownMain_ must be set before this
    // runs. With two lines missing, y grows by 2 * 45 = 90.
    const double missing = weapon::kMaxMainAttr - shownMain_;
    // The home position is stored once, before the first shift. Reading it again on later redraws
    // would add the offset each time.
    if (!panelSecHome_) panelSecHome_ = panelSec_->getPosition();
    panelSec_->setPosition({panelSecHome_->x, panelSecHome_->y + kLineStep * missing});
}

std::pair<int, int> WeaponInfo::getSelectedSecAttr() const {
    int selected = 0;
    int visible = 0;
    for (const engine::CheckBox* box : checkBoxes_) {
        if (box->isSelected()) ++selected;
        if (box->isVisible()) ++visible;
    }
    return {selected, visible};
}

void WeaponInfo::refreshCZ() {
    const int64_t need =
        tsv::commonRow("weapon_wash_level", Value(entry_.washLevel)).getInt("levelUpExp", 0);
    labExp_->setString(formatText("%d/%d", entry_.washExp, need));
    // The cast keeps the fraction: 30 of 120 gives 25, where integer division would give 0. A
    // level with no row or no cost has need 0 and shows an empty bar instead of dividing by zero.
    barExp_->setPercent(need > 0 ? static_cast<double>(entry_.washExp) / need * 100 : 0);

    const auto [lowest, highest] = weapon::recastQualities(entry_.washLevel);
    const std::string markup = langtool::formatStr(
        Value("lab_weapon_wash"), coloured(entry_.washLevel, std::to_string(entry_.washLevel)),
        coloured(lowest, langtool::getStr(Value(fmt::format("quality_color{}", lowest)))),
        coloured(highest, langtool::getStr(Value(fmt::format("quality_color{}", highest)))));
    // The text is rebuilt on each refresh, so the old one has to go or the two would overlap.
    nodeWash_->removeAllChildren();
    const ui::Color plain = ui::TEXT_COLOR[1];
    if (Ref<engine::RichText> wash =
            richtext::createByStr(markup, kWashFont, engine::Color3B{plain.r, plain.g, plain.b})) {
        wash->setName("rich_wash");
        wash->setAnchorPoint({0.5, 0.5});
        nodeWash_->addChild(wash);
    }
    labDesc_->setString(langtool::getStr(row_.get("desc")));

    for (int n = 1; n <= weapon::kMaxSecAttr; ++n) {
        engine::CheckBox* box = checkBoxes_[n - 1];
        box->setVisible(n <= shownSec_);
        // Lines with a pending result are ticked; the other boxes are left as they are, which
        // keeps the player's choice across redraws.
        if (n <= shownSec_ && lines_[n - 1].pending) box->setSelected(true);
    }
    // Recast gives way to save and cancel while a result waits, so the two sets of buttons never
    // show together.
    const bool waiting = weapon::hasPending(entry_);
    btnSave_->setVisible(waiting);
    btnCancel_->setVisible(waiting);
    btnRecast_->setVisible(!waiting);
    // Comes last because the loop above may have ticked boxes that the cost has to count.
    refreshNeedCost();
}

void WeaponInfo::refreshNeedCost() {
    const int selected = getSelectedSecAttr().first;
    labHint_->setVisible(selected == 0);
    labHint_->setString(
        langtool::getStr(Value(entry_.level == 0 ? "lab_not_attr" : "lab_choice_attr")));
    const int64_t cost = weapon::recastCost(row_, selected);
    nodeCzCost_->removeAllChildren();
    if (cost > 0) {
        uieasy::ItemIconParams params;
        params.total = static_cast<double>(cost);
        params.cmp = true;
        const Value stone(weapon::kWashStone);
        if (Ref<engine::Node> item =
                uieasy::createItem(stone, Value(uieasy::getCurrencyOrItemCount(stone)),
                                   Value(ui::ITEM_SHOW_TYPE["common"]), params)) {
            item->setScale(kStoneScale);
            item->setName("material_657");
            if (auto* widget = dynamic_cast<engine::Widget*>(item.get())) {
                widget->setTouchEnabled(true);
                // The listener runs long after this function returns, so it holds its own copy of
                // stone.
                uitool::addUITouchEventListenerEnded(widget, [stone](engine::Widget&) {
                    stackFromControl("node_cost", "common.obtain_way.obtain_way", {stone});
                });
            }
            nodeCzCost_->addChild(item);
        }
    }
    // The cost stays hidden while a result waits, even with boxes ticked, since no new recast can
    // be started then.
    const bool show = !weapon::hasPending(entry_) && selected > 0;
    labCzCaption_->setVisible(show);
    nodeCzCost_->setVisible(show);
}

// Counts and cost are taken afresh from the boxes at the tap rather than kept from the last
// redraw. Each failed check shows its own tip and returns, so only Send reaches the request.
void WeaponInfo::onRecast() {
    const auto [selected, visible] = getSelectedSecAttr();
    const int64_t cost = weapon::recastCost(row_, selected);
    const auto owned =
        static_cast<int64_t>(uieasy::getCurrencyOrItemCount(Value(weapon::kWashStone)));
    std::array<bool, weapon::kMaxSecAttr> shown{};
    std::array<bool, weapon::kMaxSecAttr> chosen{};
    for (int n = 0; n < weapon::kMaxSecAttr; ++n) {
        shown[n] = checkBoxes_[n]->isVisible();
        chosen[n] = checkBoxes_[n]->isSelected();
    }
    switch (weapon::checkRecast(visible, selected, cost, owned)) {
        case weapon::RecastCheck::NoLine:
            uieasy::showTip(langtool::getStr(Value("please_up_level_to_recast")));
            return;
        case weapon::RecastCheck::NoneChosen:
            uieasy::showTip(langtool::getStr(Value("lab_choice_attr")));
            return;
        case weapon::RecastCheck::ShortOfStones:
            uieasy::showTip(langtool::getStr(Value("lab_weapon_cz_not_item")));
            return;
        case weapon::RecastCheck::Send:
            break;
    }
    Value ids = makeTable();
    for (int64_t id : weapon::attrIds(shown, chosen))
        ids.asTable().append(Value(id));
    // The reply callback is empty because the redraw comes from "itemRefresh".
    if (gGameNet)
        gGameNet->doServerLogic(
            "weapon/wash", [](const Value&) {}, {Value(weaponId_), ids}, ReplyOwner(this));
}

// Save goes out as 1 and cancel as 0 in the same request. Either reply resets the view on the
// current weapon, which redraws it without relying on the event.
void WeaponInfo::saveOrCanelCZ(bool save) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "weapon/washEnd", [this](const Value&) { resetView(weaponId_); },
        {Value(weaponId_), Value(int64_t{save ? 1 : 0})}, ReplyOwner(this));
}

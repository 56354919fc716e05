/*
 * Plans and carries out a one-click strengthen for the treasures a hero wears. draw reads the worn
 * treasures, asks config for a plan per treasure and the total per currency, and stores the
 * outcome in plans_, total_ and capMax_, from which drawCost and strengthen work. strengthen
 * checks the currencies one after another and then sends a single request; its success redraws the
 * panel, which also prepares the next round. Until draw has filled total_, strengthen can only
 * show its tip.
 */
#include "views/city/baowu/baowu_qh.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/suit_gem/suit_request.h"
#include "views/city/suit_gem/suit_rules.h"

namespace {

const mvc::ViewRegistration<BWQHPanel> kRegistration{BWQHPanel::kViewName};

constexpr std::string_view kEffect = "spine_equip";
constexpr double kCostScale = 0.55;
constexpr double kCostFont = 30;
constexpr double kCostGap = 20;
constexpr double kTipFont = 30;
constexpr double kTipWidth = 600;
constexpr int kWarnColour = 7;

void setText(engine::Node* node, const std::string& text) {
    if (node) labeltool::setString(*node, text);
}

std::string levelText(int64_t level) {
    return langtool::getStr("level") + std::to_string(level);
}

}  // namespace

void BWQHPanel::bindNodes() {
    for (int i = 0; i < kPositions; ++i)
        positions_[static_cast<size_t>(i)] =
            bind<engine::Widget>("panel_equip_" + std::to_string(i + 1));
    costArea_ = bind<engine::Node>("node_cost");
    btnStrengthen_ = bind<engine::Button>("btn_strengthen");
}

void BWQHPanel::onCreate(Args args) {
    heroId_ = args.empty() ? Value() : args[0];
    changed_ = false;
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    widgetex::onClick(*btnStrengthen_, [this](const widgetex::ClickPayload&) { strengthen(); });
    draw(true);
}

// closing_ makes a second call do nothing, so the message is posted at most once. It goes out
// before the base class closes the view, and only if a strengthen has succeeded.
void BWQHPanel::onClose() {
    if (closing_) return;
    closing_ = true;
    if (changed_) postMsg(kResetCenter);
    ViewBase::onClose();
}

// Returns the position's effect, making it on first use, or null when it cannot be made. Later
// calls find it by the name kEffect, which is also handed to the factory; the created node has to
// carry that name, or each call would add another effect to the cell.
engine::Node* BWQHPanel::effectOf(size_t pos) {
    engine::Widget* cell = positions_[pos];
    if (engine::Node* made = cell->getChildByName(kEffect)) return made;
    Ref<engine::SkeletonAnimation> effect = uieasy::treasureEquipEffect(std::string(kEffect));
    if (!effect) return nullptr;
    if (engine::Node* holder = cell->getChildByName("img_icon_bg"))
        effect->setPosition(holder->getPosition());
    cell->addChild(effect, 2);
    return effect.get();
}

void BWQHPanel::draw(bool first) {
    std::array<uieasy::TreasureEntry, kPositions> byPos;
    std::vector<config::StrengthenPlanInput> inputs;
    // inputPos[k] is the array index that inputs[k] came from. The two must grow together, because
    // positions without a treasure or a strengthen table are skipped and each plan finds its way
    // back through inputPos: with treasures at positions 1 and 3 only, plans[1] goes to plans_[2].
    std::vector<size_t> inputPos;
    const Value bands = alterConfigs ? alterConfigs->treasure_strengthen : Value();
    for (const auto& [pos, e] : suit::indexByPosition(uieasy::treasureGetBWDataInCard(heroId_))) {
        const size_t i = static_cast<size_t>(pos - 1);
        byPos[i] = e;
        const Value treasureId = e.data.get(2);
        const Value own = bands.get(treasureId);
        if (!own.isTable()) continue;
        inputs.push_back({tsv::commonRow("treasure", treasureId), own, e.data.getInt(1, 1)});
        inputPos.push_back(i);
    }
    const std::vector<config::StrengthenPlan> plans =
        config::treasureOneClickPlan(inputs, uieasy::hostPlayer().getInt("level", 0));
    // The old plans are dropped first, so a position that gets none this time does not keep the
    // one from the last draw.
    plans_ = {};
    capMax_ = 0;
    for (size_t k = 0; k < plans.size(); ++k) {
        plans_[inputPos[k]] = plans[k];
        capMax_ = std::max(capMax_, plans[k].cap);
    }
    total_ = config::treasureOneClickTotal(plans);

    const std::string posName(uieasy::treasureGetConfig().PosName);
    for (size_t i = 0; i < kPositions; ++i) {
        engine::Widget* cell = positions_[i];
        const bool has = !byPos[i].id.isNil();
        if (engine::Node* change = cell->getChildByName("panel_level")) change->setVisible(has);
        if (!has) {
            setText(cell->getChildByName("lab_name"),
                    langtool::getStr(posName + std::to_string(i + 1)));
            continue;
        }
        // Icon and effect are set up at opening only; later draws leave them as they are and
        // refresh the level labels.
        if (first) {
            uieasy::treasureSetIconAndName(cell, byPos[i]);
            effectOf(i);
        }
        const int64_t level = byPos[i].data.getInt(1, 1);
        // Without a plan that rises, both labels show the present level. Otherwise the steps are
        // added: level 23 with 7 steps shows 30 as the next level.
        const int64_t to = plans_[i] && plans_[i]->rises ? level + plans_[i]->steps : level;
        setText(cell->getChildByPath("panel_level.lab_level"), levelText(level));
        setText(cell->getChildByPath("panel_level.lab_next_level"), levelText(to));
    }
    drawCost();
}

void BWQHPanel::drawCost() {
    costArea_->removeAllChildren();
    // An empty total puts a tip in place of the cost row. The number in it is half the highest cap
    // plus one, so capMax_ 60 gives 31; strengthen builds its own tip from the same sum.
    if (total_.empty()) {
        const ui::Color c = ui::TEXT_COLOR[kWarnColour];
        const std::string mark = uieasy::rgbToHex(engine::Color3B{c.r, c.g, c.b}, "#C%s#");
        const std::string text = langtool::formatStr(
            Value("treasure_tip_player_reach_level_can_up"), mark, capMax_ / 2 + 1, "#R#");
        richtext::RichBlock tip = richtext::createWithWidth(
            text, kTipFont, kTipWidth, engine::Color3B::white(), engine::TextHAlignment::Center);
        if (!tip.widget) return;
        tip.widget->setName("rich_tip");
        tip.widget->setAnchorPoint({0.5, 0.5});
        costArea_->addChild(tip.widget);
        return;
    }
    double x = 0;
    std::vector<Ref<engine::Node>> widgets;
    for (const config::TreasureCost& c : total_) {
        Ref<engine::Node> widget =
            uieasy::createCYNCommonUI(c.id, Value(c.amount),
                                      makeMap({{"scale", kCostScale},
                                               {"fontSize", kCostFont},
                                               {"abbr", true},
                                               {"total", uieasy::getCurrencyCount(c.id)}}));
        if (!widget) continue;
        widget->setName("node_currency_" + c.id.describe());
        widget->setAnchorPoint({0, 0.5});
        widget->setPosition({x, 0});
        x += widget->getContentSize().width * widget->getScaleX() + kCostGap;
        costArea_->addChild(widget);
        widgets.push_back(widget);
    }
    // Centred as a row.
    const double width = x - kCostGap;
    // x has one gap too many after the last widget, hence the subtraction above. Two widgets 100
    // and 120 wide start at 0 and 120 and leave x at 260; the width is 240, so both move left by
    // 120, to -120 and 0.
    for (const Ref<engine::Node>& w : widgets)
        w->setPosition({w->getPosition().x - width / 2, 0});
}

void BWQHPanel::strengthen() {
    if (total_.empty()) {
        uieasy::showTip(langtool::formatStr(Value("treasure_tip_player_reach_level_can_up"), "",
                                            capMax_ / 2 + 1, ""));
        return;
    }
    checkAndSend(0);
}

// Each currency is checked in turn; the request goes once every one is covered.
void BWQHPanel::checkAndSend(size_t k) {
    // The currency check may call back after the panel has gone, so each step looks the panel up
    // again through the weak reference. The next step starts only from that callback; if it is not
    // called, the chain ends there and no request is sent.
    const WeakRef<ViewBase> weak = weakSelf();
    if (k < total_.size()) {
        const config::TreasureCost c = total_[k];
        uieasy::checkCurrencyEnoughAndCall(c.id, Value(c.amount), [weak, k] {
            if (auto* self = dynamic_cast<BWQHPanel*>(weak.get())) self->checkAndSend(k + 1);
        });
        return;
    }
    // Read before the request goes out, so that onStrengthened can compare it with the value after
    // the strengthen.
    const Value fromCp = suit::playerCp();
    suit::send<BWQHPanel>(*this, "treasure/whileStrengthen", {heroId_},
                          [fromCp](BWQHPanel& p, const Value&) { p.onStrengthened(fromCp); });
}

void BWQHPanel::onStrengthened(const Value& fromCp) {
    std::array<bool, kPositions> rising{};
    // draw replaces plans_ with those of the next round, so the positions that have just risen
    // must be noted before it runs.
    for (size_t i = 0; i < kPositions; ++i)
        rising[i] = plans_[i] && plans_[i]->rises;
    changed_ = true;
    draw(false);
    for (size_t i = 0; i < kPositions; ++i) {
        if (!rising[i]) continue;
        if (auto* effect = dynamic_cast<engine::SkeletonAnimation*>(effectOf(i))) {
            effect->setVisible(true);
            effect->setAnimation(0, "t_upgrade", false);
        }
    }
    if (fromCp != suit::playerCp()) {
        const engine::Vec2 at =
            btnStrengthen_->convertToWorldSpace({btnStrengthen_->getContentSize().width / 2,
                                                 btnStrengthen_->getContentSize().height / 2});
        uieasy::showZDLChange(makeMap(
            {{"fromCp", fromCp}, {"pos", makeMap({{"x", at.x + kCpDx}, {"y", at.y + kCpDy}})}}));
    }
}

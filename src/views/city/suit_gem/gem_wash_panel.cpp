/*
 * Shows one gem's extra lines with a check box each, the cost and the wash level, and sends the
 * wash request. resetView stores the ids and calls rebuildControls, which loads slots_ and sets
 * the boxes from them; recompute then turns slots_ and the ticks into order_, the source of both
 * the drawn cost and the request. Code that changes a tick must call recompute afterwards, or
 * order_ goes stale. The reply to a wash posts the change and starts afterWash, which plays the
 * effects and then rebuilds the controls.
 */
#include "views/city/suit_gem/gem_wash_panel.h"

#include <string>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/gear.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/loading_bar.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "views/city/suit_gem/gem_panel_parts.h"
#include "views/city/suit_gem/suit_request.h"

namespace {

const mvc::ViewRegistration<GemXLPanel> kRegistration{GemXLPanel::kViewName};

constexpr std::string_view kTag = "[Gem]";
constexpr std::string_view kEffect = "up_wenzi";
constexpr int64_t kTopLineQuality = 6;
constexpr std::string_view kHelpPage = "2500";
constexpr double kEffectShift = 270;

}  // namespace

void GemXLPanel::bindNodes() {
    labName_ = bind<engine::Node>("lab_name");
    labWashLevel_ = bind<engine::Node>("lab_wash_level");
    labWashExp_ = bind<engine::Node>("lab_wash_exp");
    barWash_ = bind<engine::LoadingBar>("bar_wash");
    panelCost_ = bind<engine::Widget>("panel_cost");
    btnWash_ = bind<engine::Button>("btn_xl");
    btnHelp_ = bind<engine::Button>("btn_help");
    panelCantTouch_ = bind<engine::Widget>("panel_cant_touch");
    // Node names count from 1 and the arrays from 0, so chk_1 is checks_[0].
    for (size_t k = 1; k <= kLines; ++k) {
        const std::string path = "img_ditu.chk_xl.chk_" + std::to_string(k);
        checks_[k - 1] = bind<engine::CheckBox>(path);
        locks_[k - 1] = bind<engine::Node>(path + ".img_suo");
    }
    // Only the extra lines show here: the base labels stay unbound.
    std::vector<uieasy::GemBaseLabels> unused;
    gem::bindGemLines(
        [this](const std::string& path) -> engine::Node* {
            return path.find("node_base") == std::string::npos ? bind<engine::Node>(path) : nullptr;
        },
        "img_ditu.", unused, extra_);
}

void GemXLPanel::onCreate(Args args) {
    panelCantTouch_->setVisible(false);
    for (size_t k = 0; k < kLines; ++k) {
        // The event type is ignored because recompute reads the state of all boxes afresh.
        checks_[k]->addEventListener(
            [this](engine::CheckBox&, engine::CheckBoxEventType) { recompute(); });
        engine::Node* holder = checks_[k]->getParent();
        const std::string name = std::string(kEffect) + "_" + std::to_string(k + 1);
        // An effect already under the holder is found by its name and used again, so a second call
        // does not stack another on top.
        effects_[k] = dynamic_cast<engine::SkeletonAnimation*>(holder->getChildByName(name));
        if (effects_[k]) continue;
        uieasy::SpineParams params;
        params.anim = "stand";
        params.loop = false;
        Ref<engine::SkeletonAnimation> effect =
            uieasy::createCommonSpine(formatText(ui::SPINE_GEM_XILIAN, kEffect, kEffect), params);
        // effects_[k] stays null here, which is why afterWash tests each pointer.
        if (!effect) continue;
        effect->setName(name);
        effect->setVisible(false);
        const engine::Vec2 at = checks_[k]->getPosition();
        // Places the effect to the left of its box: a box at x 300 gets its effect at x 30.
        effect->setPosition({at.x - kEffectShift, at.y});
        holder->addChild(effect);
        effects_[k] = effect.get();
    }
    widgetex::onClick(*btnWash_, [this](const widgetex::ClickPayload&) { wash(); });
    widgetex::onClick(*btnHelp_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_help", "common.help_view",
                         {makeMap({{"startId", std::string(kHelpPage)}})});
    });
    resetView(args);
}

void GemXLPanel::resetView(Args args) {
    heroId_ = args.size() > 0 ? args[0] : Value();
    gemId_ = args.size() > 1 ? args[1] : Value();
    rebuildControls();
}

// The order matters: slots_ is loaded first, the boxes are set from it, and recompute comes last
// because it reads both.
void GemXLPanel::rebuildControls() {
    const Value record = uieasy::gemGetOneData(gemId_).value_or(Value());
    const Value row = tsv::commonRow("gem", record.get(5));
    if (!record.isTable() || !row.isTable()) {
        logf(LogLevel::Warn, kTag, "{}: gem {} has no record or rows", kViewName,
             gemId_.describe());
        labeltool::setString(*labName_, "");
    } else {
        labeltool::setString(*labName_,
                             uieasy::getGemUIRes(gemId_).value_or(uieasy::GemUIRes{}).name);
        uieasy::gemRefreshAttr(gemId_, {}, extra_, gem::brightLines());
    }
    // Without wash data slots_ is empty, and the loop below then disables and ticks all the boxes.
    slots_ = uieasy::gemGetAttrRelated(gemId_).value_or(std::vector<uieasy::GemWashSlot>{});
    for (size_t k = 0; k < kLines; ++k) {
        // The size test comes first, so slots_ is not read past its end when the gem has fewer
        // than kLines slots.
        const bool held = k < slots_.size() && slots_[k].idx > 0;
        const bool active = held && slots_[k].isActive;
        checks_[k]->setEnabled(active);
        checks_[k]->setBright(active);
        // Inactive lines are ticked as well as disabled, so they count as kept. With two slots,
        // the first active and unlocked and the second inactive, box 1 is clear and boxes 2 to 5
        // are ticked. slots_[k] is read only for an active line, which is within range.
        checks_[k]->setSelected(!active || slots_[k].isLock);
    }
    drawWashLevel();
    recompute();
}

// Passes the ticks in line order, so entry k of ticked belongs to slots_[k].
void GemXLPanel::recompute() {
    std::vector<bool> ticked;
    for (engine::CheckBox* c : checks_)
        ticked.push_back(c->isSelected());
    const Value record = uieasy::gemGetOneData(gemId_).value_or(Value());
    order_ = uieasy::gemWashOrder(tsv::commonRow("gem", record.get(5)), slots_, ticked);
    // The lock shows both for lines that cannot be washed and for those the player keeps.
    for (size_t k = 0; k < kLines; ++k)
        locks_[k]->setVisible(!checks_[k]->isEnabled() || checks_[k]->isSelected());
    drawCost();
}

void GemXLPanel::drawCost() {
    panelCost_->removeAllChildren();
    const Value costId(order_.cost.id);
    // An id of 0 means there is no cost; the panel was emptied above and stays empty.
    if (order_.cost.id == 0) return;
    const uieasy::ScreenHost& host = uieasy::screenHost();
    uieasy::ItemIconParams params;
    params.cmp = true;
    params.total = static_cast<double>(order_.cost.count);
    // The host may have no itemCount callback, and the owned amount is then taken as 0.
    Ref<engine::Node> icon = uieasy::createItem(
        costId, Value(host.itemCount ? host.itemCount(costId) : 0), Value(0), params);
    if (!icon) return;
    icon->setName("node_cost");
    const engine::Size size = panelCost_->getContentSize();
    icon->setPosition({size.width / 2, size.height / 2});
    panelCost_->addChild(icon);
    if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
        w->setTouchEnabled(true);
        // costId is captured by value because the handler outlives this call.
        widgetex::onClick(*w, [costId](const widgetex::ClickPayload&) {
            stackFromControl("node_cost", "common.obtain_way.obtain_way", {costId});
        });
    }
}

void GemXLPanel::drawWashLevel() {
    const Value record = uieasy::gemGetOneData(gemId_).value_or(Value());
    const int64_t washLevel = record.getInt(3, 1);
    const Value table = tsv::common("gem_wash_gailv");
    const int64_t top = table.isTable() ? static_cast<int64_t>(table.asTable().length()) : 0;
    labeltool::setString(*labWashLevel_,
                         formatText("%s %s", langtool::getStr(Value("level")), washLevel));
    // The highest level equals the number of rows: with 10 rows, level 10 shows a full bar and the
    // maximum text. A missing table gives top 0 and ends here too, so config::gemWashTarget is not
    // asked.
    if (washLevel >= top) {
        barWash_->setPercent(100);
        labeltool::setString(*labWashExp_, langtool::getStr(Value("max_height")));
        return;
    }
    const double need = static_cast<double>(config::gemWashTarget(table, washLevel));
    const double have = record.getNumber(4);
    // 50 of 200 gives 25 percent. Experience beyond the target is held at 100, and a target of 0
    // gives an empty bar instead of a division by zero.
    barWash_->setPercent(need > 0 ? std::clamp(have / need * 100, 0.0, 100.0) : 0);
    labeltool::setString(*labWashExp_, formatText("%s/%s", numberToText(have), numberToText(need)));
}

// Works from order_ as recompute left it. If its count has reached its total, or the cost is not
// covered, nothing is sent.
void GemXLPanel::wash() {
    if (order_.count >= order_.total) {
        uieasy::showTip(langtool::getStr(Value("gem_tip_select_one_attr")));
        return;
    }
    if (!uieasy::whetherSomeOwnCountMoreThanNeed1(
            makeList({makeList({order_.cost.id, order_.cost.count})}), uieasy::ShowAccess::Yes))
        return;
    Value idx = makeTable();
    for (int64_t i : order_.idx)
        idx.asTable().append(Value(i));
    Value lock = makeTable();
    for (bool l : order_.lock)
        lock.asTable().append(Value(l));
    // Noted before sending, because the ticks may change before the reply arrives. An enabled box
    // without a tick is a line to be washed.
    std::vector<size_t> washed;
    for (size_t k = 0; k < kLines; ++k)
        if (checks_[k]->isEnabled() && !checks_[k]->isSelected()) washed.push_back(k);
    // Read before the request, so that postGemChanged receives the value from before the wash.
    const Value fromCp = suit::playerCp();
    suit::send<GemXLPanel>(*this, "gem/wash", {gemId_, idx, lock},
                           [fromCp, washed](GemXLPanel& p, const Value&) {
                               gem::postGemChanged(p, fromCp);
                               p.afterWash(washed);
                           });
}

// The panel still shows the old lines while the effects play; the new ones are drawn when the
// delay ends.
void GemXLPanel::afterWash(const std::vector<size_t>& washed) {
    for (size_t k : washed)
        if (engine::SkeletonAnimation* effect = effects_[k]) {
            effect->setVisible(true);
            // Restarts the animation without looping, since the same effect node serves wash after
            // wash.
            effect->setAnimation(0, "stand", false);
        }
    // Blocks touches until the delayed step below hides it again, so no second wash starts on
    // boxes about to be rebuilt.
    panelCantTouch_->setVisible(true);
    const WeakRef<ViewBase> weak = weakSelf();
    engine::performWithDelay(
        *this,
        [weak] {
            // The weak reference yields null if the panel was closed during the delay.
            auto* self = dynamic_cast<GemXLPanel*>(weak.get());
            if (!self) return;
            self->panelCantTouch_->setVisible(false);
            for (engine::SkeletonAnimation* effect : self->effects_)
                if (effect) effect->setVisible(false);
            self->rebuildControls();
            // A top-quality roll is kept for the next wash.
            for (size_t k = 0; k < self->slots_.size() && k < kLines; ++k) {
                // rebuildControls has just set the boxes from the stored locks, so these ticks
                // must come after it. A roll of quality 6 is ticked and one of 5 is not.
                const uieasy::GemWashSlot& s = self->slots_[k];
                if (s.isActive && !s.isLock && s.idx > 0 && s.quality >= kTopLineQuality)
                    self->checks_[k]->setSelected(true);
            }
            // rebuildControls ran this already, but the ticks added since then change the cost and
            // the locks.
            self->recompute();
        },
        kBlockSeconds);
}

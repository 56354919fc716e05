/*
 * Builds a row of score chests along a progress bar and carries a tap from preview or claim
 * through to the opening animation. build must come first, since it stores the view and fills
 * chests_, which the other methods index by position. A touch only reports that position through
 * tapped_; the page then calls tap, which acts on the state last given by setStates.
 */
#include "views/activity/seven_day_chests.h"

#include <string>

#include "app/game_net.h"
#include "base/number.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_base.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/activity/offer_rules.h"

namespace seven_day {

namespace {

constexpr double kChestTapInterval = 0.5;

}  // namespace

void ChestBar::build(ViewBase& view, engine::Node& holder, engine::Widget& model,
                     const std::vector<ChestRow>& rows, const Place& place,
                     std::function<void(size_t)> tapped) {
    view_ = &view;
    tapped_ = std::move(tapped);
    chests_.clear();
    chests_.reserve(rows.size());
    for (const ChestRow& r : rows) {
        Chest chest;
        chest.row = r;
        chest.need = r.need;
        chest.node = nodetool::cloneShown(model);
        if (!chest.node) continue;
        const double w = chest.node->getContentSize().width;
        // Names and tap positions follow chests_, not rows, so a row whose clone failed leaves no
        // gap: if the second of three fails, the third row becomes chest_2 and reports 1.
        chest.node->setName("chest_" + std::to_string(chests_.size() + 1));
        chest.node->setPosition(
            {place.barLeft + chestX(r.need, place.top, place.barWidth, w), place.y});
        if (auto* need = dynamic_cast<engine::Text*>(nodetool::get(*chest.node, "lab_need_score")))
            need->setString(numberToText(r.need));
        chest.figure.create(*chest.node, r.look);
        if (engine::SkeletonAnimation* f = chest.figure.figure())
            f->setPosition({w / 2, w / 5 + 6});
        chest.node->setTouchEnabled(true);
        const size_t k = chests_.size();
        // The weak reference is tested before tapped_ is touched, so a click arriving after the
        // view is gone does nothing.
        WeakRef<ViewBase> weak = view.weakSelf();
        widgetex::onClick(
            *chest.node,
            [this, k, weak](const widgetex::ClickPayload&) {
                if (weak.get() && tapped_) tapped_(k);
            },
            kChestTapInterval);
        holder.addChild(chest.node);
        chests_.push_back(std::move(chest));
    }
}

// Claimed rows are matched by rowIndex, the configured row number, because a chest's position in
// chests_ can differ from it.
void ChestBar::setStates(double score, const std::set<double>& claimed) {
    for (Chest& c : chests_)
        c.figure.setState(chestState(c.row.rowIndex, c.need, claimed, score));
}

std::optional<ChestState> ChestBar::state(size_t k) const {
    if (k >= chests_.size()) return std::nullopt;
    return chests_[k].figure.state();
}

void ChestBar::tap(size_t k, const Value& activityId, std::function<void()> claimed,
                   std::function<void()> opened) {
    if (k >= chests_.size() || !view_) return;
    // The highlight moves before any early return, so a chest that is locked or already opened
    // still shows as chosen.
    for (size_t i = 0; i < chests_.size(); ++i)
        if (engine::Node* choose = nodetool::get(*chests_[i].node, "img_choose"))
            choose->setVisible(i == k);
    Chest& chest = chests_[k];
    if (chest.openedHere) return;
    if (chest.figure.state() != ChestState::Claimable) {
        activity::previewChest(offers::rewardMap(chest.row.reward));
        return;
    }
    if (!gGameNet) return;
    ViewBase* view = view_;
    gGameNet->doServerLogic(
        "activity/getReward",
        [this, k, view, claimed = std::move(claimed),
         opened = std::move(opened)](const Value& reply) {
            // The lambda keeps the position rather than a Chest reference, because build may have
            // refilled chests_ before the reply; a position past the new end is dropped.
            if (k >= chests_.size()) return;
            Chest& c = chests_[k];
            c.openedHere = true;
            c.node->setTouchEnabled(false);
            // The page's claimed callback runs before the opening starts, while opened waits for
            // the delay and is copied into that later lambda.
            if (claimed) claimed();
            c.figure.open(*view, reply.get("data").get("reward"));
            engine::performWithDelay(
                *view,
                [opened] {
                    if (opened) opened();
                },
                activity::kChestRewardDelay);
        },
        {activityId, Value(chest.row.rowIndex)}, ReplyOwner(view));
}

}  // namespace seven_day

/*
 * Lists the rewards for the player's current VIP level and the two levels above it, each with a
 * claim button. initData stores the rows, the claimed set and the level in lastVipLevel_; initView
 * then picks rows by that stored level and builds them all in one pass. Claims are tested against
 * the live level instead, through checkReceiveCondition. resetShow compares the two levels and
 * repeats both steps when they differ, so initData has to come before initView.
 */
#include "views/activity/activity62.h"

#include <string>

#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<Activity62> kRegistration{Activity62::kViewName};

constexpr double kListTopPadding = 5;
// Stands in for a missing level. It lies far above the range of levels shown and above what a
// player could claim, so such a row is neither listed nor claimable at ordinary VIP levels.
constexpr double kNoLevel = 9999;
constexpr int kTagBackground = 1;
constexpr int kTagLine = 2;
constexpr int kTagGot = 3;
constexpr int kTagButton = 4;
constexpr int kTagText = 5;

std::string rowName(int64_t index) {
    return "panel_item_" + std::to_string(index);
}

// Reads the level afresh on each call; a missing or non-numeric value counts as VIP 0.
double playerVip() {
    return numberOf(uieasy::hostPlayer().get("vip")).value_or(0);
}

}  // namespace

void Activity62::bindNodes() {
    panelTime_ = bind("panel_time");
    list_ = bind<engine::ListView>("list");
    panelItem_ = bind<engine::Widget>("panel_item");
}

void Activity62::initData() {
    itemInfoTb_ = uieasy::activityRows(activityId());
    claimed_ =
        uieasy::activity_rows::numberSet(uieasy::activityProgress(activityId()).get("rewardLine"));
    lastVipLevel_ = playerVip();
}

void Activity62::onCreate(Args args) {
    takePageArgs(args);
    initData();
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    initView();
}

// Can be called again at any time after initData, because it empties the list before filling it.
// Unlike a build spread over frames, the list is complete when this returns.
void Activity62::initView() {
    // The countdown's timer runs under one tag, so a rebuild keeps one.
    countdown_.start(*this, panelTime_, uieasy::activityRecord(activityId()).get("endTime"));
    panelItem_->setVisible(false);
    list_->removeAllItems();
    list_->setScrollBarEnabled(false);
    list_->setPadding(0, kListTopPadding, 0, 0);
    activity::drawRowsGrouped(*list_);
    uieasy::activity_rows::walkRows(itemInfoTb_, [&](int64_t index, const Value& row) {
        const double level = uieasy::activity_rows::fieldOr(row, 1, kNoLevel);
        // At VIP 3 this keeps levels 3, 4 and 5. Returning false only skips the row, and the walk
        // goes on to the next one.
        if (level < lastVipLevel_ || level > lastVipLevel_ + 2) return false;
        Ref<engine::Widget> item = nodetool::cloneShown(*panelItem_);
        if (!item) return false;
        item->setName(rowName(index));
        if (auto* desc = dynamic_cast<engine::Text*>(nodetool::get(*item, "lab_desc")))
            desc->setString(
                langtool::formatStr(Value("activity62_item_text"), numberToText(level)));
        if (engine::Node* holder = nodetool::get(*item, "node_awards"))
            activity::fillRewardRow(*holder, row.get(int64_t{5}), kTagText);
        auto* button = dynamic_cast<engine::Button*>(nodetool::get(*item, "btn_lingqu"));
        engine::Node* got = nodetool::get(*item, "img_get");
        const bool claimed = claimed_.contains(static_cast<double>(index));
        if (got) got->setVisible(claimed);
        if (button) {
            button->setVisible(!claimed);
            // Of the levels listed, usually only the player's own can be claimed: at VIP 3 the row
            // for level 3 is enabled, while 4 and 5 show a disabled button.
            const bool can = !claimed && checkReceiveCondition(index);
            button->setEnabled(can);
            if (can) {
                // The handler belongs to a button inside this row, so a strong reference here
                // would let the row keep itself alive. The weak one also covers a row removed
                // before the claim is answered.
                const WeakRef<engine::Widget> weak(item.get());
                widgetex::onClick(*button, [this, index, weak](const widgetex::ClickPayload&) {
                    // The condition is passed as a function, so it can be worked out again from
                    // the live VIP level instead of reusing the result found when the row was
                    // built.
                    activity::claimWithRecheck(
                        *this, index, [this, index] { return checkReceiveCondition(index); },
                        [weak] {
                            engine::Widget* w = weak.get();
                            if (!w) return;
                            if (engine::Node* b = nodetool::get(*w, "btn_lingqu"))
                                b->setVisible(false);
                            if (engine::Node* g = nodetool::get(*w, "img_get")) g->setVisible(true);
                        });
                });
            }
        }
        activity::setPartTag(nodetool::get(*item, "img_bg"), kTagBackground);
        activity::setPartTag(nodetool::get(*item, "img_line"), kTagLine);
        activity::setPartTag(nodetool::get(*item, "img_get"), kTagGot);
        activity::setPartTag(nodetool::get(*item, "btn_lingqu"), kTagButton);
        activity::setPartTag(nodetool::get(*item, "lab_desc"), kTagText);
        list_->pushBackCustomItem(item);
        return false;
    });
}

// Compares with the live level and not with lastVipLevel_. It looks only at the level, so the
// caller has to rule out claimed rows itself.
bool Activity62::checkReceiveCondition(int64_t index) const {
    const Value row = itemInfoTb_.get(index);
    return uieasy::activity_rows::fieldOr(row, 1, kNoLevel) <= playerVip();
}

// An unchanged level leaves the list as it is. After a rise from VIP 3 to 5, initData stores 5 and
// the list moves from levels 3 to 5 to levels 5 to 7; the next call finds the levels equal and
// returns at once.
void Activity62::resetShow() {
    if (playerVip() == lastVipLevel_) return;
    initData();
    initView();
}

// Gives null for a row outside the levels listed, since no widget was made for it.
engine::Widget* Activity62::rowWidget(int64_t index) const {
    return dynamic_cast<engine::Widget*>(list_->getChildByName(rowName(index)));
}

// Holds a reference to the page itself, so that it cannot be destroyed before the base class has
// finished closing it.
void Activity62::onClose() {
    Ref<ViewBase> keep(this);
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}

/*
 * Builds a grid of day rewards and lets the player claim the days that have been reached. onCreate
 * reads the activity's rows and its progress, then a coroutine adds the cells bit by bit; once it
 * has finished, the cells are laid out, given their state, and the page button gets its handler. A
 * tap on a claimable cell and a tap on the button both end in receiveCurrDayReward, which checks
 * the day again before asking for the reward. The callback then reads the progress again and
 * refreshes the page, so claimed_ and recordedDays_ change only through readProgress.
 */
#include "views/activity/activity310.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/func.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<Activity310> kRegistration{Activity310::kViewName};

constexpr std::string_view kRecheckTip = "unsatisfied_receiving_condition";
constexpr std::string_view kAsyncAdding = "isInAsyncAdding_";
constexpr int kCellsPerLine = 5;
// Lowers the icon from the middle of the cell: in a cell 100 wide and 120 high it sits at (50,
// 40).
constexpr double kIconDrop = 20;
constexpr int kIconZ = 4;

// Render tags of a cell's parts.
constexpr int kTagBackground = 1;
constexpr int kTagBright = 2;
constexpr int kTagIcons = 3;
constexpr int kTagDay = 50;
constexpr int kTagClaimed = 51;
constexpr int kTagTick = 52;

using nodetool::setShown;

}  // namespace

namespace activity310 {

// Gaps in the record do not matter, since the ordered set gives its largest day through rbegin().
// With days 1, 2 and 5 recorded, days 3 and 4 count as reached and day 6 does not.
bool dayReached(int64_t day, const std::set<double>& recordedDays) {
    const double furthest = recordedDays.empty() ? 0 : *recordedDays.rbegin();
    return static_cast<double>(day) <= furthest;
}

}  // namespace activity310

void Activity310::bindNodes() {
    scItems_ = bind<engine::ScrollView>("sc_items");
    template_ = bind<engine::Widget>("templat_item");
    labCount_ = bind<engine::Text>("lab_count");
    btnLingqu_ = bind<engine::Button>("btn_lingqu");
    panelTime_ = bind<engine::Widget>("panel_time");
}

void Activity310::onCreate(Args args) {
    takePageArgs(args);
    info_ = uieasy::activityRecord(activityId());
    itemInfoTb_ = uieasy::activityRows(activityId());
    readProgress();
    countdown_.start(*this, panelTime_, info_.get("endTime"));

    cells_.clear();
    scItems_->removeAllChildren();
    scItems_->setBounceEnabled(true);
    scItems_->setScrollBarEnabled(false);
    activity::drawRowsGrouped(*scItems_);
    // Marks the view while cells are still being added; the finish callback clears the mark after
    // the layout.
    scItems_->setUserField(kAsyncAdding, Value(true));
    // The size is taken before the cells are arranged, because layOut asks for the size to be
    // changed and passes these two figures as its limit.
    scrollWidth_ = scItems_->getContentSize().width;
    scrollHeight_ = scItems_->getContentSize().height;
    // The template stays hidden. Its two state backgrounds are switched off here so that a clone
    // starts out plain until refreshItemsState picks its state.
    template_->setVisible(false);
    setShown(*template_, "img_receive_bg", false);
    setShown(*template_, "img_bright_bg", false);
    // The button stays disabled, and without a handler, until the cells it would search exist.
    btnLingqu_->setEnabled(false);
    btnLingqu_->setBright(false);
    const int64_t count = uieasy::activity_rows::rowCount(itemInfoTb_);
    asyncFor([this] { return buildCells(); },
             [this](double, AsyncLoad::Reason reason) {
                 if (reason != AsyncLoad::Reason::Finished || !scItems_) return;
                 layOut();
                 scItems_->setUserField(kAsyncAdding, Value());
                 scItems_->jumpToTop();
                 // Must wait until all cells are built, because the totals are summed over cells_
                 // and a partial list would give too small a sum.
                 refreshItemsState();
                 widgetex::onClick(*btnLingqu_,
                                   [this](const widgetex::ClickPayload&) { claimNext(); });
             },
             static_cast<int>(std::max<int64_t>(count, 1)), 2);
}

// Both sets hold doubles, which is why day numbers are cast before a lookup. Call this before
// refreshItemsState, which works from the sets and not from the record.
void Activity310::readProgress() {
    serverData_ = uieasy::activityProgress(activityId());
    claimed_ = uieasy::activity_rows::numberSet(serverData_.get("rewardLine"));
    const Value days = serverData_.get("recordDay");
    recordedDays_ = uieasy::activity_rows::numberSet(days);
}

// The rows are first copied into a list because the walk runs a plain lambda, in which co_await
// cannot be used to pause the coroutine. The second loop can then pause after each cell.
engine::Task Activity310::buildCells() {
    std::vector<std::pair<int64_t, Value>> pending;
    uieasy::activity_rows::walkRows(itemInfoTb_, [&](int64_t day, const Value& row) {
        pending.emplace_back(day, row);
        return false;
    });
    for (const auto& [day, row] : pending) {
        buildCell(day, row);
        co_await asyncYeild();
    }
}

// Makes one cell from the template and adds it to both the scroll view and cells_. Its position
// and state come later, from layOut and refreshItemsState. If no widget can be cloned, the day
// gets no cell and is missing from the totals too.
void Activity310::buildCell(int64_t day, const Value& data) {
    Ref<engine::Widget> node = refCast<engine::Widget>(template_->clone());
    if (!node) return;
    node->setVisible(true);
    node->setName("item_" + std::to_string(day));
    Cell cell{day, Value(), Value(0), node};
    uieasy::ItemIconParams params;
    params.light1 = true;
    params.renderTag = kTagIcons;
    const engine::Size size = node->getContentSize();
    checkTable2Data(data.get(5)).data.asTable().forEachIndex([&](int64_t, const Value& pair) {
        cell.itemId = pair.get(1);
        cell.count = pair.get(2);
        Ref<engine::Node> icon = uieasy::createItem(pair.get(1), pair.get(2), Value(0), params);
        if (!icon) return;
        // The cell takes the taps.
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) w->setTouchEnabled(false);
        icon->setName("node_icon");
        icon->setPosition({size.width / 2, size.height / 2 - kIconDrop});
        node->addChild(icon, kIconZ);
    });
    if (auto* label = dynamic_cast<engine::Text*>(nodetool::get(*node, "lab_day")))
        label->setString(langtool::formatStr(Value("which_day"), day));
    activity::setPartTag(nodetool::get(*node, "img_bg"), kTagBackground);
    activity::setPartTag(nodetool::get(*node, "img_bright_bg"), kTagBright);
    activity::setPartTag(nodetool::get(*node, "lab_day"), kTagDay);
    activity::setPartTag(nodetool::get(*node, "img_receive_bg"), kTagClaimed);
    if (engine::Node* tick = nodetool::get(*node, "img_tick")) tick->setDrawTag(kTagTick);
    node->setTouchEnabled(true);
    scItems_->addChild(node);
    cells_.push_back(std::move(cell));
}

// The node list borrows plain pointers; the references in cells_ keep the widgets alive during the
// call.
void Activity310::layOut() {
    uieasy::Nodes nodes;
    for (const Cell& c : cells_)
        nodes.push_back(c.node.get());
    uieasy::ScrollArrangeParams p;
    p.node = scItems_;
    p.items = nodes;
    p.oneLine = kCellsPerLine;
    p.leftPadding = 5;
    p.topPadding = 15;
    p.gap = {10, 25};
    p.changeSize = true;
    p.maxSize = engine::Size{scrollWidth_, scrollHeight_};
    uieasy::arrangeItemsForScrollView(p);
}

bool Activity310::checkReceiveCondition(int64_t day) const {
    return activity310::dayReached(day, recordedDays_);
}

bool Activity310::claimable(int64_t day) const {
    return !claimed_.contains(static_cast<double>(day)) && checkReceiveCondition(day);
}

// Puts each cell into one of three states: claimed, claimable or not yet reached. Only a claimable
// cell claims on a tap, the others show the item's tip. With counts 100, 100 and 200 and the first
// claimed, the label ends in "100/400" and the button stays visible; at 400 of 400 it is hidden.
void Activity310::refreshItemsState() {
    double total = 0;
    double claimedTotal = 0;
    bool any = false;
    for (Cell& cell : cells_) {
        engine::Widget& node = *cell.node;
        setShown(node, "img_receive_bg", false);
        setShown(node, "img_bright_bg", false);
        // A count that is not a number adds 0 to the totals.
        const double count = numberOf(cell.count).value_or(0);
        total += count;
        const int64_t day = cell.day;
        const Value itemId = cell.itemId;
        const Value itemCount = cell.count;
        auto tip = [itemId, itemCount, w = &node](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                 makeMap({{"itemId", itemId}, {"count", itemCount}}), w);
        };
        // Tested before the reached rule, because a claimed day normally still counts as reached
        // and would light up again.
        if (claimed_.contains(static_cast<double>(day))) {
            claimedTotal += count;
            setShown(node, "img_receive_bg", true);
            widgetex::onClick(node, tip);
        } else if (checkReceiveCondition(day)) {
            any = true;
            setShown(node, "img_bright_bg", true);
            widgetex::onClick(
                node, [this, day](const widgetex::ClickPayload&) { receiveCurrDayReward(day); });
        } else {
            widgetex::onClick(node, tip);
        }
    }
    const Value all(total);
    labCount_->setString(
        formatText(langtool::getStr(Value("activity310_tip_1")), Args(&all, 1), MissingArg::Empty) +
        "  " + numberToText(claimedTotal) + "/" + numberToText(total));
    btnLingqu_->setEnabled(any);
    btnLingqu_->setBright(any);
    btnLingqu_->setVisible(claimedTotal < total);
    if (auto* label = dynamic_cast<engine::Text*>(btnLingqu_->getChildByName("sm_receive")))
        label->setString(langtool::getUIStr(Value(any ? "sm_receive" : "sm_come_again_tomorrow")));
}

// Takes the first claimable cell in the order they were built. With cells for days 1 to 3 in that
// order, all reached and day 1 claimed, a tap claims day 2.
void Activity310::claimNext() {
    for (const Cell& cell : cells_)
        if (claimable(cell.day)) {
            receiveCurrDayReward(cell.day);
            return;
        }
}

void Activity310::receiveCurrDayReward(int64_t day) {
    // Day 0 would pass the reached rule even with nothing recorded, since 0 <= 0, so it is turned
    // away here without a tip.
    if (day <= 0) return;
    if (!claimable(day)) {
        uieasy::showTip(langtool::getStr(Value(kRecheckTip)));
        return;
    }
    // The page may be gone by the time the callback runs, so the weak reference is tested before
    // any member is touched.
    WeakRef<ViewBase> weak = weakSelf();
    uieasy::getActivityReward(activityId(), Value(day), [weak, this](const Value&) {
        if (!weak.get()) return;
        readProgress();
        refreshItemsState();
    });
}

engine::Widget* Activity310::cellWidget(int64_t day) const {
    for (const Cell& c : cells_)
        if (c.day == day) return c.node.get();
    return nullptr;
}

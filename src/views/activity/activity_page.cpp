/*
 * Supplies the plumbing that activity pages share, from reading their arguments to showing
 * countdowns, reward icons and claim results. A page takes its arguments first, because claims
 * send the activity id stored there. Work that finishes later is tied to something that can
 * disappear: the countdown runs on a timer of its view, the award display is delayed on a node,
 * and a claim reply holds the page weakly. Text labels are looked up by name and may be missing,
 * so each use checks for null.
 */
#include "views/activity/activity_page.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"

namespace activity {

namespace {

// A push's award display waits for the page's own redraw.
constexpr double kAwardsDelay = 0.1;

constexpr double kDaySeconds = 86400;
// The countdown's timer of its view, so that a rebuild replaces it.
constexpr Scheduler::Tag kCountdownTag = 1;
constexpr double kRewardScale = 0.95;
constexpr double kRewardGap = 5;
constexpr std::string_view kRecheckTip = "不满足领取条件啊";

// The cast gives null for a node of another type as well as for a missing one, so callers need a
// single null check.
engine::Text* textIn(engine::Node* panel, std::string_view name) {
    return panel ? dynamic_cast<engine::Text*>(nodetool::get(*panel, name)) : nullptr;
}

}  // namespace

std::string pageViewName(int64_t contentType) {
    return std::string(kPageViewPrefix) + std::to_string(contentType);
}

void ActivityPage::takePageArgs(Args args) {
    activityId_ = args.size() > 0 ? numericKey(args[0]) : Value();
    const Value root = args.size() > 1 ? args[1] : Value();
    Ref<HubRoot> hub = root.isObject() ? root.asObjectOf<HubRoot>() : Ref<HubRoot>();
    hubRoot_ = WeakRef<engine::Node>(hub ? hub->get() : nullptr);
    // Kept apart from the weak reference: a page made inside a hub still counts as inside after
    // the hub's root is gone.
    insideHub_ = static_cast<bool>(hub);
    // Inside the hub, the hub's own layer takes the taps beside its widgets; a layer of the
    // page would cover the hub's tabs.
    if (!insideHub_ && onFirstInitFlag()) addSwallowTouchLayer();
}

// Both parameters are taken by value because the coroutine outlives the call and needs its own
// copies across frames.
engine::Task ActivityPage::buildRowsInTurn(Value rows,
                                           std::function<void(int64_t, const Value&)> build) {
    std::vector<std::pair<int64_t, Value>> pending;
    uieasy::activity_rows::walkRows(rows, [&](int64_t position, const Value& row) {
        pending.emplace_back(position, row);
        // Returning false keeps the walk going to the next row.
        return false;
    });
    for (const auto& [position, row] : pending) {
        build(position, row);
        co_await asyncYeild();
    }
}

std::pair<std::string, std::string> countdownTexts(double secondsLeft) {
    const timetool::Duration d = timetool::formatSeconds(std::max(0.0, secondsLeft));
    return {std::to_string(d.day) + langtool::getStr(Value("tian")),
            timetool::formatClock(d.hour, d.min, d.sec)};
}

void EndCountdown::start(ViewBase& view, engine::Node* panelTime, const Value& endTime) {
    if (!panelTime) return;
    day_ = textIn(panelTime, "label_day");
    hour_ = textIn(panelTime, "label_hour");
    engine::Node* forever = nodetool::get(*panelTime, "sm_yongjiu_time");
    // Any number counts as an end, even 0, which shows a finished countdown and not the permanent
    // label.
    end_ = endTime.isNumber() ? std::optional<double>(endTime.asNumber()) : std::nullopt;
    if (forever) forever->setVisible(!end_);
    if (!end_) {
        if (day_) day_->setVisible(false);
        if (hour_) hour_->setVisible(false);
        return;
    }
    // Decided once per start: with 90000 seconds left the day label shows and stays visible when
    // less than a day remains; with 80000 it is hidden from the outset.
    const bool days = *end_ - timetool::getTime() >= kDaySeconds;
    if (day_) day_->setVisible(days);
    if (hour_) {
        hour_->setVisible(true);
        if (engine::Node* marker = nodetool::get(*panelTime, "node_time"); marker && !days)
            hour_->setPosition(marker->getPosition());
    }
    refresh();
    // The callback holds a bare pointer to this countdown, so the object must live as long as the
    // view's timer; keep it as a member of that view.
    view.viewSchedule([this] { refresh(); }, 1, 1, kCountdownTag);
}

void EndCountdown::refresh() {
    // A restart without an end leaves an earlier timer running, and this check makes its ticks
    // harmless.
    if (!end_) return;
    const auto [day, clock] = countdownTexts(*end_ - timetool::getTime());
    if (day_) day_->setString(day);
    if (hour_) hour_->setString(clock);
}

void fillRewardRow(engine::Node& holder, const Value& rewards, int renderTag) {
    holder.removeAllChildren();
    const Value pairs = checkTable2Data(rewards).data;
    uieasy::ItemIconParams params;
    params.light = true;
    params.renderTag = renderTag;
    double x = 0;
    pairs.asTable().forEachIndex([&](int64_t, const Value& pair) {
        const Value itemId = pair.get(1);
        const Value count = pair.get(2);
        Ref<engine::Node> icon = uieasy::createItem(itemId, count, Value(0), params);
        // A skipped icon does not advance x, so it leaves no hole in the row.
        if (!icon) return;
        icon->setScale(kRewardScale);
        icon->setName("item_" + itemId.describe());
        setPartTag(icon.get(), renderTag);
        const double width = icon->getContentSize().width * kRewardScale;
        const engine::Vec2 anchor = icon->getAnchorPoint();
        // x is the left edge, so the anchor's share of the scaled width is added. With width 100
        // and anchor 0.5, the first icon sits at 47.5, and the next left edge is 95 + 5 = 100.
        icon->setPosition({x + width * anchor.x, 0});
        x += width + kRewardGap;
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
            widgetex::onClick2(*w, [itemId, count, w](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                     makeMap({{"itemId", itemId}, {"count", count}}), w);
            });
        }
        holder.addChild(icon);
    });
}

void claimWithRecheck(ActivityPage& page, int64_t idx, const std::function<bool()>& recheck,
                      std::function<void()> claimed) {
    if (!recheck()) {
        uieasy::showTip(langtool::getStr(Value(kRecheckTip)));
        return;
    }
    // The reply may arrive after the page has closed, so the callback must not keep or use a bare
    // page pointer.
    WeakRef<ViewBase> weak = page.weakSelf();
    uieasy::getActivityReward(page.activityId(), Value(idx),
                              [weak, claimed = std::move(claimed)](const Value&) {
                                  if (weak.get() && claimed) claimed();
                              });
}

// Reaches one level down only; deeper descendants keep the tag they had.
void setPartTag(engine::Node* part, int tag) {
    if (!part) return;
    part->setDrawTag(tag);
    for (const Ref<engine::Node>& child : part->getChildren())
        child->setDrawTag(tag);
}

// An empty optional means the push is not for this caller, while an empty table means a matching
// delivery that carries no reward table. Without an id, a push for any activity matches.
std::optional<Value> deliveredRewards(const Value& push, std::optional<double> activityId) {
    const Value part = push.isTable() ? push.get("activity") : Value();
    if (!part.isTable()) return std::nullopt;
    if (activityId && numberOf(part.get("activityType")) != *activityId) return std::nullopt;
    const Value reward = part.get("reward");
    return reward.isTable() ? reward : makeTable();
}

void showAwardsSoon(engine::Node& node, const Value& rewards) {
    engine::performWithDelay(
        node, [rewards] { uieasy::showAwards(rewards); }, kAwardsDelay);
}

void drawRowsGrouped(engine::Widget& list) {
    list.setDrawGroups(engine::DrawGroups::On);
}

}  // namespace activity

/*
 * Shows tasks grouped by day and category, lets the player claim them, and tracks a score bar with
 * chests. readData caches rows and progress, and onCreate turns the rows into plan_, whose row
 * indices are looked up in rows_ from then on. Control runs from selectDay through selectCategory
 * and showTasks to fillTask, which picks what a task's button does. Claims go to the server and
 * return through readData, so progress_ must be reloaded before anything is redrawn.
 */
#include "views/activity/activity150.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/activity/offer_rules.h"
#include "views/city/task/task_obtain_way.h"

namespace {

const mvc::ViewRegistration<Activity150> kRegistration{Activity150::kViewName};

constexpr std::string_view kFailedTip = "不满足领取条件啊";
// Applies to the button that leads to another screen; the claim button keeps onClick's default
// interval.
constexpr double kGoInterval = 1;
constexpr double kClockGap = 10;

using uieasy::activity_rows::fieldOr;

template <class T = engine::Node>
T* part(const engine::Node& node, std::string_view path) {
    // Gives null both for a missing node and for one of another type, so callers have to test the
    // result.
    return dynamic_cast<T*>(nodetool::get(node, path));
}

using nodetool::setShown;

void setText(const engine::Node& node, std::string_view path, const std::string& text) {
    if (auto* t = part<engine::Text>(node, path)) t->setString(text);
}

}  // namespace

void Activity150::bindNodes() {
    panelTime_ = bind("panel_time");
    listDay_ = bind<engine::ListView>("list_day");
    tempDay_ = bind<engine::Button>("temp_btn_day");
    lock_ = bind<engine::Widget>("img_suo");
    for (int i = 0; i < 3; ++i)
        taskButtons_[i] = bind<engine::Button>("panel_task_btns.btn_task" + std::to_string(i + 1));
    listTask_ = bind<engine::ListView>("list_task");
    taskTemplate_ = bind<engine::Widget>("node_task_item");
    bar_ = bind<engine::LoadingBar>("panel_progress.bar_score");
    chestHolder_ = bind("panel_progress");
    chestTemplate_ = bind<engine::Widget>("node_baoxiang");
    labScore_ = bind<engine::Text>("lab_score");
    bigAwards_ = bind("node_big_awards");
    labTip_ = bind<engine::Text>("lab_tip");
}

// Refreshes rows, progress, the snapshot and today_ together, but does not rebuild plan_, which
// onCreate alone sets.
void Activity150::readData() {
    rows_ = uieasy::activityRows(activityId());
    progress_ = uieasy::activityProgress(activityId());
    const Value record = progress_.get("record");
    // A deep copy, so that later changes to the live record cannot change the snapshot too; with a
    // shared table recordChanged would find no difference.
    recordCopy_ = record.isTable() ? record.deepCopy() : Value();
    // Without a begin time the current moment stands in for it.
    const std::optional<double> begin =
        numberOf(uieasy::activityRecord(activityId()).get("beginTime"));
    today_ = timetool::getTodayWhatDayByTimestamp(begin.value_or(timetool::getTime()));
}

void Activity150::onCreate(Args args) {
    takePageArgs(args);
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    for (engine::Widget* t :
         {static_cast<engine::Widget*>(tempDay_), lock_, taskTemplate_, chestTemplate_})
        t->setVisible(false);
    claimedHere_.clear();
    readData();
    // Needs rows_ from readData, and has to precede the tip, the day buttons and the chests, which
    // all read plan_.
    plan_ = seven_day::readTaskPlan(rows_);
    startCountdown();
    labTip_->setString(
        langtool::formatStr(Value("activity150_big_desc"), std::to_string(plan_.dayCount())));
    bigAwards_->removeAllChildren();
    const Value showcase = rows_.get(int64_t{1}).get(int64_t{6});
    // Accepts a list of entries as well as a single flat entry: {{25, 1}} and {25, 1} both give 25
    // as the card.
    const Value first = showcase.isTable() && showcase.get(int64_t{1}).isTable()
                            ? showcase.get(int64_t{1}).get(int64_t{1})
                            : showcase.get(int64_t{1});
    // A showcase without a card id shows no figure.
    if (const std::optional<double> card = numberOf(first))
        if (Ref<engine::SkeletonAnimation> figure =
                uieasy::createCardSpine(Value(static_cast<int64_t>(*card)), Value(int64_t{0})))
            bigAwards_->addChild(figure);
    buildDays();
    // Opens today's page, or the last one when the activity has run longer than its days: on day 9
    // with 7 buttons it picks 7. With no buttons nothing is selected and curDay_ is not set.
    if (!dayNumbers_.empty())
        selectDay(std::min<int64_t>(today_, static_cast<int64_t>(dayNumbers_.size())));
    buildChests();
    setBaoxiangShow();
    regMsg("MsgViewClose", [this](std::string_view, Args) {
        if (!gGameUI || gGameUI->getUIStackTopIdx() != 1) return;
        const Value record = uieasy::activityProgress(activityId()).get("record");
        // Another view may have moved the task records on while it was open. resetShow takes a new
        // snapshot through readData, so the same change does not trigger a second refresh.
        if (seven_day::recordChanged(record, recordCopy_)) resetShow();
    });
}

void Activity150::startCountdown() {
    const Value end = uieasy::activityRecord(activityId()).get("endTime");
    countdown_.start(*this, panelTime_, end);
    auto* day = part<engine::Text>(*panelTime_, "label_day");
    auto* hour = part<engine::Text>(*panelTime_, "label_hour");
    // Has to follow the countdown's start, as the layout below depends on the labels' visibility
    // and widths at that point.
    if (!day || !hour || !day->isVisible()) return;
    // Whole days left: the clock goes beside the day label once.
    const double right =
        day->getPositionX() + day->getContentSize().width * (1 - day->getAnchorPoint().x);
    // Anchors are taken into account on both sides. A day label at 100, 60 wide and anchored at
    // 0.5, ends at 130; an hour label 80 wide with the same anchor then goes to 130 + 10 + 40 =
    // 180.
    hour->setPositionX(right + kClockGap + hour->getContentSize().width * hour->getAnchorPoint().x);
}

void Activity150::buildDays() {
    listDay_->removeAllItems();
    // These are plain pointers to buttons the list owns, so they have to be dropped whenever the
    // list is emptied.
    dayButtons_.clear();
    dayNumbers_.clear();
    const int64_t n = plan_.dayCount();
    for (int64_t i = 1; i <= n; ++i) {
        Ref<engine::Widget> copy = nodetool::cloneShown(*tempDay_);
        auto* button = dynamic_cast<engine::Button*>(copy.get());
        if (!button) continue;
        button->setName("btn_day_" + std::to_string(i));
        setText(*button, "lab_name",
                langtool::formatStr(Value("activity150_btn_name"), std::to_string(i)));
        if (i <= today_) {
            widgetex::onClick(*button, [this, i](const widgetex::ClickPayload&) {
                // today_ is read at the time of the tap, and readData may have changed it since
                // the button was built.
                if (i > today_) {
                    uieasy::showTip(langtool::getStr(Value("ui_daily_event_time_no_reach")));
                    return;
                }
                selectDay(i);
            });
        } else {
            // A day not yet reached gets no click handler: it is greyed, and a copy of the lock is
            // centred on it.
            button->setTouchEnabled(false);
            gCache.setHSLGrayShader(*button);
            if (Ref<engine::Widget> lock = nodetool::cloneShown(*lock_)) {
                const engine::Size box = button->getContentSize();
                lock->setPosition({box.width / 2, box.height / 2});
                button->addChild(lock);
            }
        }
        // Both vectors grow together, so index i means the same button in each, even when a clone
        // was skipped above.
        dayButtons_.push_back(button);
        dayNumbers_.push_back(i);
        listDay_->pushBackCustomItem(copy);
    }
}

void Activity150::selectDay(int64_t day) {
    curDay_ = day;
    // The chosen day's button is disabled to mark it and to ignore repeated taps. Days still
    // locked are passed over and keep the state buildDays gave them.
    for (size_t i = 0; i < dayButtons_.size(); ++i)
        if (dayNumbers_[i] <= today_) dayButtons_[i]->setEnabled(dayNumbers_[i] != day);
    categories_.clear();
    // The days of the rows are their field 4; the buttons count 1 to N.
    auto it = plan_.days.begin();
    // The number is a position in plan_.days, not its key: with keys 2, 5 and 9, day 2 opens the
    // entry of key 5. A number outside the range leaves the categories empty.
    if (day >= 1 && day <= plan_.dayCount())
        std::advance(it, day - 1);
    else
        it = plan_.days.end();
    if (it != plan_.days.end())
        for (const auto& [type, rows] : it->second)
            categories_.push_back(type);
    // There are three buttons, so a fourth category would get none; surplus buttons are hidden and
    // disabled.
    for (size_t k = 0; k < 3; ++k) {
        engine::Button* b = taskButtons_[k];
        const bool has = k < categories_.size();
        b->setVisible(has);
        b->setEnabled(has);
        if (!has) continue;
        setText(
            *b, "lab_name",
            langtool::getStr(Value("activity150_task_type_name" + std::to_string(categories_[k]))));
        // The handler captures the position, not the type, so it looks up whatever categories_
        // holds when tapped.
        widgetex::onClick(*b, [this, k](const widgetex::ClickPayload&) { selectCategory(k); });
    }
    // Also called when the day has no categories: it then just clears the tasks of the previous
    // day.
    selectCategory(0);
}

// Marks the open category by disabling its button, then rebuilds the list from nothing.
void Activity150::selectCategory(size_t k) {
    for (size_t i = 0; i < 3 && i < categories_.size(); ++i)
        taskButtons_[i]->setEnabled(i != k);
    listTask_->removeAllItems();
    if (k < categories_.size()) showTasks(categories_[k]);
}

void Activity150::showTasks(int64_t recordType) {
    auto it = plan_.days.begin();
    // std::advance must not pass the end, so the step is clamped to dayCount(), which has to match
    // the size of plan_.days. A curDay_ beyond the last entry lands on end() and returns below.
    std::advance(it, std::clamp<int64_t>(curDay_ - 1, 0, plan_.dayCount()));
    if (it == plan_.days.end()) return;
    const auto found = it->second.find(recordType);
    if (found == it->second.end()) return;
    for (int64_t rowIndex : found->second) {
        Ref<engine::Widget> item = nodetool::cloneShown(*taskTemplate_);
        if (!item) continue;
        // claim finds the task again by this name, so both places have to build it the same way.
        item->setName("task_" + std::to_string(rowIndex));
        fillTask(*item, rowIndex);
        listTask_->pushBackCustomItem(item);
    }
}

bool Activity150::checkReceiveCondition(int64_t rowIndex) const {
    const Value row = rows_.get(rowIndex);
    if (!row.isTable()) return false;
    // Reads the record in the Claim manner, whereas fillTask prints the Display one, so the
    // label's figures need not decide the button.
    return uieasy::readRecordTarget(row, progress_, uieasy::RecordReading::Claim).met();
}

// Runs on new items and again on the same item after a claim, so it empties the award holder and
// sets visibility in both directions.
void Activity150::fillTask(engine::Widget& item, int64_t rowIndex) {
    const Value row = rows_.get(rowIndex);
    if (engine::Node* holder = nodetool::get(item, "node_awards")) {
        holder->removeAllChildren();
        const auto pairs = offers::rewardPairs(row.get(int64_t{5}));
        // Only the first reward pair gets an icon, even if the row grants more.
        if (!pairs.empty()) {
            uieasy::ItemIconParams params;
            params.light1 = true;
            if (Ref<engine::Node> icon =
                    activity::tipItemIcon(pairs.front().first, pairs.front().second, params))
                holder->addChild(icon);
        }
    }
    // The text key holds the row's index, so moving a row in the config means moving its text as
    // well.
    setText(item, "lab_task_desc",
            langtool::getStr(Value("Activity150_item_text" + std::to_string(rowIndex))));
    // The target is in field 3 for records of type 1003 and in field 2 for the others; that field
    // decides below whether the default applies.
    const uieasy::RecordTarget shown =
        uieasy::readRecordTarget(row, progress_, uieasy::RecordReading::Display);
    // Here a missing target reads 1.
    const double target =
        row.get(int64_t{fieldOr(row, 1, 0) == 1003 ? 3 : 2}).isNil() ? 1 : shown.target;
    setText(item, "lab_jindu", numberToText(shown.current) + "/" + numberToText(target));
    // Rounded down, so the bar is full only once the target is reached: 2 of 3 gives 66. A target
    // of 0 or less avoids the division and shows a full bar.
    if (auto* bar = part<engine::LoadingBar>(item, "bar"))
        bar->setPercent(
            target > 0 ? std::clamp(std::floor(shown.current / target * 100), 0.0, 100.0) : 100);
    auto* go = part<engine::Button>(item, "btn_go");
    engine::Node* got = nodetool::get(item, "img_get");
    if (!go) return;
    // A claim made in this view counts at once, even if the progress record does not list the row
    // yet.
    const bool claimed = claimedHere_.contains(rowIndex) ||
                         uieasy::activity_rows::numberSet(progress_.get("rewardLine"))
                             .contains(static_cast<double>(rowIndex));
    if (claimed) {
        setShown(got, true);
        go->setVisible(false);
        go->setEnabled(false);
        return;
    }
    setShown(got, false);
    go->setVisible(true);
    go->setEnabled(true);
    auto* caption = part<engine::Text>(*go, "lab_btn_name");
    if (checkReceiveCondition(rowIndex)) {
        if (caption) caption->setString(langtool::getStr(Value("can_get")));
        widgetex::onClick(*go,
                          [this, rowIndex](const widgetex::ClickPayload&) { claim(rowIndex); });
        return;
    }
    if (caption) caption->setString(langtool::getStr(Value("forward")));
    const int64_t type = static_cast<int64_t>(fieldOr(row, 1, 0));
    widgetex::onClick(
        *go, [this, type](const widgetex::ClickPayload&) { taskGo(type); }, kGoInterval);
}

void Activity150::claim(int64_t rowIndex) {
    // Tested again at the tap, since progress_ may have been reloaded after the button was set up.
    if (!checkReceiveCondition(rowIndex)) {
        uieasy::showTip(kFailedTip);
        return;
    }
    // The reply can arrive after the view is gone, so the callback asks this weak reference before
    // it uses `this`.
    const WeakRef<ViewBase> self = weakSelf();
    uieasy::getActivityReward(
        activityId(), Value(rowIndex), [self, this, rowIndex](const Value& reply) {
            if (!self.get()) return;
            readData();
            claimedHere_.insert(rowIndex);
            // The player may have switched day or category in the meantime; the item is then
            // missing, and claimedHere_ makes it appear claimed when it is next built.
            if (engine::Node* item = listTask_->getChildByName("task_" + std::to_string(rowIndex)))
                if (auto* w = dynamic_cast<engine::Widget*>(item)) fillTask(*w, rowIndex);
            if (!reply.get("data").get("reward").isNil()) setBaoxiangShow();
        });
}

void Activity150::taskGo(int64_t recordType) {
    const Value row = tsv::dataRow("task_tiaozhuan", Value(recordType));
    // A type without a table row or a numeric `taskId` jumps with 0.
    const int64_t jump =
        row.isTable() ? static_cast<int64_t>(numberOf(row.get("taskId")).value_or(0)) : 0;
    task_judgment::goToObtainWay(makeMap({{"type", jump}}));
}

void Activity150::buildChests() {
    std::vector<seven_day::ChestBar::ChestRow> chestRows;
    // Chest k is the k-th score row, so the index passed to tapChest and chestState is a position
    // here, not a row index.
    for (int64_t rowIndex : plan_.scoreRows) {
        const Value row = rows_.get(rowIndex);
        chestRows.push_back(
            {rowIndex, fieldOr(row, 2, 0), row.get(int64_t{3}), row.get(int64_t{5})});
    }
    seven_day::ChestBar::Place place;
    // The last score row sets the end of the scale, so the rows are expected in rising order of
    // score. The fallback of 1 keeps the scale above zero when there are none.
    place.top = plan_.scoreRows.empty() ? 1 : fieldOr(rows_.get(plan_.scoreRows.back()), 2, 1);
    place.barWidth = bar_->getContentSize().width;
    // The bar's left edge, whatever its anchor: at x 300, 400 wide and anchored at 0.5, it is 100.
    place.barLeft = bar_->getPositionX() - place.barWidth * bar_->getAnchorPoint().x;
    chests_.build(*this, *chestHolder_, *chestTemplate_, chestRows, place,
                  [this](size_t k) { tapChest(k); });
}

// Needs buildChests first, because the percentage is measured against the top score the chest bar
// was built with.
void Activity150::setBaoxiangShow() {
    const double score = seven_day::taskScore(progress_);
    chests_.setStates(score, uieasy::activity_rows::numberSet(progress_.get("rewardLine")));
    bar_->setPercent(seven_day::chestBarPercent(score, chests_.top()));
    labScore_->setString(numberToText(score));
}

std::optional<seven_day::ChestState> Activity150::chestState(size_t k) const {
    return chests_.state(k);
}

// The second callback draws from progress_, so it shows the new state only once the first has
// reloaded it.
void Activity150::tapChest(size_t k) {
    chests_.tap(
        k, activityId(), [this] { readData(); }, [this] { setBaoxiangShow(); });
}

void Activity150::resetShow() {
    readData();
    // Stays on the day the player had open, but goes back to its first category. It is skipped
    // when no day was ever selected.
    if (curDay_ > 0) selectDay(curDay_);
}

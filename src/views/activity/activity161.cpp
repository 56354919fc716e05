/*
 * Runs an event page made of days, tabs within a day and task rows within a tab, with a half-price
 * offer, a bar of score chests and a figure with two looks. readTabs comes first, since the days,
 * today's number and the count of open days steer everything after it. Choosing a day chooses its
 * first tab, which gathers its rows from other activities and fills a widget for each. Claims are
 * noted in doneHere_ at once, so rows change without waiting for new progress data. Each such
 * change also redraws the badges here and on the city's button.
 */
#include "views/activity/activity161.h"

#include <algorithm>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/sound_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/widget.h"
#include "views/activity/activity_page.h"
#include "views/activity/offer_rules.h"

namespace {

const mvc::ViewRegistration<Activity161> kRegistration{Activity161::kViewName};

constexpr std::string_view kTag = "[activity]";
constexpr std::string_view kCityButton = "btn_qiri3";
constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
constexpr std::string_view kNamePicture = "ui/Resources/activity_yq/duli/dl_161/%s.astc";
constexpr std::string_view kBigNormal = "activity_yq/duli/dl_161/jifenjiangli_n.astc";
constexpr std::string_view kBigChosen = "activity_yq/duli/dl_161/jifenjiangli_s.astc";
constexpr std::string_view kFailedTip = "不满足领取条件啊";
constexpr double kTapInterval = 0.3;
constexpr double kIconGap = 5;
constexpr double kClockGap = 5;
constexpr double kChestY = 10;

using seven_day::GatheredRow;
using uieasy::activity_rows::field;
using uieasy::activity_rows::fieldOr;

// Gives null both for a missing path and for a node of another type, so callers test the result
// before using it.
template <class T = engine::Node>
T* part(const engine::Node& node, std::string_view path) {
    return dynamic_cast<T*>(nodetool::get(node, path));
}

using nodetool::setShown;

void setText(const engine::Node& node, std::string_view path, const std::string& text) {
    if (auto* t = part<engine::Text>(node, path)) t->setString(text);
}

// Badge spot of a template button: 12 left of and 10 below its box's top-right corner.
engine::Vec2 badgeSpot(const engine::Node& button) {
    const engine::Size box = button.getContentSize();
    return {box.width - 12, box.height - 10};
}

// x is the left edge of the next icon, and each icon is placed by its middle. Two icons 100 wide
// land at 50 and 155, with a gap of 5 between them. Widths include the icon's scale, and an icon
// that cannot be made leaves no hole.
void showRewardsLeftToRight(engine::Node& holder, const Value& rewards) {
    holder.removeAllChildren();
    uieasy::ItemIconParams params;
    params.light1 = true;
    double x = 0;
    for (const auto& [id, count] : offers::rewardPairs(rewards)) {
        Ref<engine::Node> icon = activity::tipItemIcon(id, count, params);
        if (!icon) continue;
        const double w = icon->getContentSize().width * icon->getScaleX();
        icon->setPosition({x + w / 2, 0});
        x += w + kIconGap;
        holder.addChild(icon);
    }
}

// The icons are collected first because the starting point depends on how many there are. Three
// icons 100 wide are spaced 105 apart and stand at -105, 0 and 105. The spacing comes from the
// first icon, so they are taken to be equally wide.
void showRewardsCentred(engine::Node& holder, const Value& rewards) {
    holder.removeAllChildren();
    uieasy::ItemIconParams params;
    params.light1 = true;
    std::vector<Ref<engine::Node>> icons;
    for (const auto& [id, count] : offers::rewardPairs(rewards))
        if (Ref<engine::Node> icon = activity::tipItemIcon(id, count, params))
            icons.push_back(std::move(icon));
    // Needed before front(), and before size() - 1, which would wrap around on an empty list.
    if (icons.empty()) return;
    const double spacing = icons.front()->getContentSize().width + kIconGap;
    const double first = -spacing * static_cast<double>(icons.size() - 1) / 2;
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i]->setPosition({first + spacing * static_cast<double>(i), 0});
        holder.addChild(icons[i]);
    }
}

std::string descOf(const GatheredRow& row) {
    // Field 1 means an amount for the two recharge sources, but a record type for the default
    // case, where it selects the text.
    const std::string amount = numberToText(row.row.get(int64_t{1}));
    switch (row.source) {
        case seven_day::kLoginId:
            return langtool::formatStr(Value("activity3_item_text"), std::to_string(row.index));
        case seven_day::kDailyRechargeId:
            return langtool::formatStr(Value("activity13_item_text"), amount);
        case seven_day::kTotalRechargeId:
            return langtool::formatStr(Value("activity10_item_text"), amount);
        // The record type is part of the text key: type 12 uses activity_task_desc_short_12,
        // filled with the current and the target value of the task.
        default: {
            const uieasy::RecordTarget t =
                uieasy::readRecordTarget(row.row, uieasy::activityProgress(Value(row.source)),
                                         uieasy::RecordReading::Display);
            return langtool::formatStr(
                Value("activity_task_desc_short_" + numberToText(row.row.get(int64_t{1}))),
                numberToText(t.current), numberToText(t.target));
        }
    }
}

// The badge of the city's `btn_qiri3` on the root view; a root without the button draws nothing
// (logged once).
void showCityBadge(bool on, bool& missingLogged) {
    ViewBase* root = gGameUI ? gGameUI->getUIRoot() : nullptr;
    engine::Node* layout = root ? root->getResourceNode() : nullptr;
    engine::Node* button = layout ? widgettool::member(*layout, kCityButton) : nullptr;
    if (!button) {
        // The flag belongs to the caller and outlives this call, which keeps repeated refreshes
        // from filling the log.
        if (!missingLogged)
            logf(LogLevel::Debug, kTag, "the root view has no {}; its badge is not drawn",
                 kCityButton);
        missingLogged = true;
        return;
    }
    uieasy::addRedDot(button, badgeSpot(*button), on);
}

}  // namespace

void Activity161::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    panelTime_ = bind("panel_time");
    labelDay_ = bind<engine::Text>("panel_time.label_day");
    labelHour_ = bind<engine::Text>("panel_time.label_hour");
    permanent_ = bind<engine::Text>("panel_time.sm_yongjiu_time");
    listDays_ = bind<engine::ListView>("list_days");
    listTabs_ = bind<engine::ListView>("list_tabs");
    listItems_ = bind<engine::ListView>("list_items");
    tempDay_ = bind<engine::Button>("temp_btn_day");
    tempTab_ = bind<engine::Button>("temp_btn_tab");
    lock_ = bind<engine::Widget>("img_suo");
    item3_ = bind<engine::Widget>("panel_item_3");
    item10_ = bind<engine::Widget>("panel_item_10");
    panelHalf_ = bind<engine::Widget>("panel_buy_half");
    halfAwards_ = bind("panel_buy_half.node_awards");
    labPrice_ = bind<engine::Text>("panel_buy_half.lab_price");
    labNowPrice_ = bind<engine::Text>("panel_buy_half.lab_now_price");
    btnBuy_ = bind<engine::Button>("panel_buy_half.btn_buy");
    bar_ = bind<engine::LoadingBar>("panel_progress.bar_score");
    chestHolder_ = bind("panel_progress.node_awards");
    labScore_ = bind<engine::Text>("lab_score");
    chestTemplate_ = bind<engine::Widget>("node_baoxiang");
    nodeSpine_ = bind("node_big_awards.node_spine");
    imgName_ = bind<engine::ImageView>("node_big_awards.img_name");
    imgBig_ = bind<engine::Button>("node_big_awards.img_big");
}

void Activity161::onCreate(Args) {
    // Looked up by name so that a second layer is not stacked on an existing one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kTapInterval,
        TapSound("back"));
    // These are templates. The lists and chests work with copies, so the originals stay hidden.
    for (engine::Widget* t :
         {static_cast<engine::Widget*>(tempDay_), static_cast<engine::Widget*>(tempTab_), lock_,
          item3_, item10_, chestTemplate_})
        t->setVisible(false);

    readTabs();
    startCountdown();
    buildDayButtons();
    // Cleared before the first selectDay, because filling the rows already asks done, which reads
    // this set.
    doneHere_.clear();
    const std::optional<seven_day::FirstDay> first = seven_day::firstShownDay(days_, today_);
    curDay_.reset();
    if (first) {
        selectDay(first->index);
        if (!first->open) {
            // No day is open yet: the first day's tabs show with no day button chosen.
            curDay_ = first->index;
            for (engine::Button* b : dayButtons_)
                b->setEnabled(true);
        }
    } else {
        // Without days there is no tab to show, so the lists and the offer panel are emptied by
        // hand; selectDay would otherwise do it.
        listTabs_->removeAllItems();
        listItems_->removeAllItems();
        panelHalf_->setVisible(false);
    }
    showLook(1);
    // The look is read at the tap, so the picture switches back and forth between 1 and 2.
    widgetex::onClick(
        *imgBig_, [this](const widgetex::ClickPayload&) { showLook(look_ == 1 ? 2 : 1); },
        kTapInterval);
    // The chests must exist before setBaoxiangShow, which sets their states and takes the bar's
    // top score from them.
    buildChests();
    setBaoxiangShow();
    // A currency change can move recharge progress or come from a claim, so the visible rows and
    // badges are refreshed.
    regMsg("currencyRefresh", [this](std::string_view, Args) { resetShow(); });
    // showTab has drawn the badges already if a day was chosen; with no days, this delayed call is
    // the one that draws them on opening.
    engine::performWithDelay(
        *this,
        [this] {
            refreshDayRedDot();
            refreshCityRedDot();
        },
        kBadgeDelay);
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
}

void Activity161::readTabs() {
    tabRows_ = uieasy::activityRows(Value(seven_day::kEventId));
    days_ = seven_day::readDays(tabRows_);
    const std::optional<double> begin =
        numberOf(uieasy::activityRecord(Value(seven_day::kEventId)).get("beginTime"));
    // Without a begin time the event counts as beginning now.
    today_ = timetool::getTodayWhatDayByTimestamp(begin.value_or(timetool::getTime()));
    // The count is later used as a bound on the index, so days_ has to be in rising order. With
    // days 1 to 7 and today 3 it is 3, and indices 0 to 2 are open.
    openDays_ = 0;
    for (const seven_day::Day& d : days_)
        if (d.number <= today_) ++openDays_;
}

void Activity161::startCountdown() {
    const Value end = uieasy::activityRecord(Value(seven_day::kEventId)).get("endTime");
    // An end time that is not a number means an event without end: the permanent label shows and
    // no timer is started.
    end_ = end.isNumber() ? std::optional<double>(end.asNumber()) : std::nullopt;
    permanent_->setVisible(!end_);
    labelDay_->setVisible(false);
    labelHour_->setVisible(false);
    if (!end_) return;
    labelHour_->setVisible(true);
    // 86400 seconds are one day; with less left, the clock stands alone. refreshCountdown uses
    // this visibility to decide whether to place the clock beside the day.
    labelDay_->setVisible(*end_ - timetool::getTime() >= 86400);
    // Called directly so that the labels hold real text before the timer first fires.
    refreshCountdown();
    viewSchedule([this] { refreshCountdown(); }, 1);
}

void Activity161::refreshCountdown() {
    if (!end_) return;
    const auto [day, clock] = activity::countdownTexts(*end_ - timetool::getTime());
    labelDay_->setString(day);
    labelHour_->setString(clock);
    if (labelDay_->isVisible()) {
        // Both texts are set before this, as the widths depend on them. A day label at x = 100, 60
        // wide with anchor 0.5, ends at 130. The clock's left edge then goes to 135, and its own
        // anchor is added to get its position.
        const double dayRight = labelDay_->getPositionX() + labelDay_->getContentSize().width *
                                                                (1 - labelDay_->getAnchorPoint().x);
        labelHour_->setPositionX(dayRight + kClockGap +
                                 labelHour_->getContentSize().width *
                                     labelHour_->getAnchorPoint().x);
    }
}

void Activity161::buildDayButtons() {
    // The list holds the widgets and dayButtons_ points at the same ones, so the two are emptied
    // together.
    listDays_->removeAllItems();
    dayButtons_.clear();
    for (size_t i = 0; i < days_.size(); ++i) {
        Ref<engine::Widget> copy = nodetool::cloneShown(*tempDay_);
        auto* button = dynamic_cast<engine::Button*>(copy.get());
        if (!button) continue;
        button->setName("btn_day_" + std::to_string(days_[i].number));
        setText(
            *button, "lab_name",
            langtool::formatStr(Value("activity150_btn_name"), std::to_string(days_[i].number)));
        // An open day gets a handler with its index, not its day number. A locked one cannot be
        // touched, turns grey and carries a lock in its middle.
        if (i < openDays_) {
            widgetex::onClick(
                *button, [this, i](const widgetex::ClickPayload&) { selectDay(i); }, kTapInterval);
        } else {
            button->setTouchEnabled(false);
            gCache.setHSLGrayShader(*button);
            if (Ref<engine::Widget> lock = nodetool::cloneShown(*lock_)) {
                const engine::Size box = button->getContentSize();
                lock->setPosition({box.width / 2, box.height / 2});
                button->addChild(lock);
            }
        }
        // selectDay and refreshDayRedDot take the position here as the index in days_, so the
        // order of pushing matters.
        dayButtons_.push_back(button);
        listDays_->pushBackCustomItem(copy);
    }
}

Value Activity161::tabRow(size_t day, size_t tab) const {
    // A day keeps only the keys of its tabs; the rows themselves stay in tabRows_. An index out of
    // range gives nil, which callers pass on.
    if (day >= days_.size() || tab >= days_[day].tabRows.size()) return Value();
    return tabRows_.get(days_[day].tabRows[tab]);
}

// Field 2 of the tab's row is its kind. Kind 3 is the half-price offer; 0 stands for no chosen day
// or no such field.
int64_t Activity161::kindOfCurrentTab() const {
    if (!curDay_) return 0;
    return static_cast<int64_t>(fieldOr(tabRow(*curDay_, curTab_), 2, 0));
}

void Activity161::selectDay(size_t day) {
    if (day >= days_.size()) return;
    // Set before selectTab at the end, since showTab finds its rows through curDay_.
    curDay_ = day;
    // The chosen day's button is disabled, which also stops a second tap on it. Locked days are
    // passed over and keep the state they were built with.
    for (size_t i = 0; i < dayButtons_.size(); ++i)
        if (i < openDays_) dayButtons_[i]->setEnabled(i != day);
    listTabs_->removeAllItems();
    tabButtons_.clear();
    const std::vector<int64_t>& tabs = days_[day].tabRows;
    for (size_t k = 0; k < tabs.size(); ++k) {
        Ref<engine::Widget> copy = nodetool::cloneShown(*tempTab_);
        auto* button = dynamic_cast<engine::Button*>(copy.get());
        if (!button) continue;
        button->setName("btn_tab_" + std::to_string(k + 1));
        setText(*button, "lab_name", textOrNumberText(tabRows_.get(tabs[k]).get(int64_t{3})));
        widgetex::onClick(
            *button, [this, k](const widgetex::ClickPayload&) { selectTab(k); }, kTapInterval);
        tabButtons_.push_back(button);
        listTabs_->pushBackCustomItem(copy);
    }
    // A change of day starts at the first tab again, whichever tab was open before.
    selectTab(0);
}

void Activity161::selectTab(size_t tab) {
    // showTab reads curTab_, so it must be stored before the call below.
    curTab_ = tab;
    for (size_t k = 0; k < tabButtons_.size(); ++k)
        tabButtons_[k]->setEnabled(k != tab);
    showTab();
}

void Activity161::showTab() {
    // Everything of the former tab goes first. rows_ and rowWidgets_ are matched by position
    // later, when a claim or a refresh fills a row again, so they are emptied and refilled
    // together.
    listItems_->removeAllItems();
    rowWidgets_.clear();
    panelHalf_->setVisible(false);
    rows_.clear();
    if (curDay_) rows_ = seven_day::gatherTab(tabRow(*curDay_, curTab_));
    // The offer has a fixed panel and uses only the first gathered row. It adds nothing to
    // rowWidgets_, so the loops that refill rows find nothing to do on this tab.
    if (kindOfCurrentTab() == 3) {
        if (!rows_.empty()) {
            panelHalf_->setVisible(true);
            fillHalfPrice(rows_.front());
        }
    } else {
        for (const GatheredRow& row : rows_) {
            // Recharge rows use the template meant for a progress label; the other sources use the
            // simpler one.
            const bool withProgress = row.source == seven_day::kDailyRechargeId ||
                                      row.source == seven_day::kTotalRechargeId;
            Ref<engine::Widget> item = nodetool::cloneShown(withProgress ? *item10_ : *item3_);
            if (!item) continue;
            item->setName("row_" + std::to_string(row.source) + "_" + std::to_string(row.index));
            fillRow(*item, row);
            rowWidgets_.push_back(item);
            listItems_->pushBackCustomItem(item);
        }
    }
    refreshDayRedDot();
    refreshCityRedDot();
}

bool Activity161::done(const GatheredRow& row) const {
    // A claim made on this page counts at once through doneHere_, even while the stored progress
    // does not show it yet.
    return doneHere_.contains({row.source, row.index}) ||
           seven_day::rowDone(row, uieasy::activityProgress(Value(row.source)));
}

// Runs on new widgets and again on ones already shown, so each outcome sets the visibility of the
// buttons and the received mark itself instead of relying on the template's state.
void Activity161::fillRow(engine::Widget& item, const GatheredRow& row) {
    const Value progress = uieasy::activityProgress(Value(row.source));
    setText(item, "lab_desc", descOf(row));
    if (engine::Node* holder = nodetool::get(item, "node_awards"))
        showRewardsLeftToRight(*holder, row.row.get(int64_t{5}));
    const bool recharge =
        row.source == seven_day::kDailyRechargeId || row.source == seven_day::kTotalRechargeId;
    auto* claim = part<engine::Button>(item, "btn_lingqu");
    auto* go = part<engine::Button>(item, "btn_go");
    engine::Node* got = nodetool::get(item, "img_get");
    engine::Node* progressLabel = nodetool::get(item, "lab_progress");
    // With 30 paid towards 100 the label reads (30/100).
    if (recharge)
        setText(item, "lab_progress",
                "(" + numberToText(seven_day::rechargeProgress(row, progress)) + "/" +
                    numberToText(row.row.get(int64_t{1})) + ")");
    setShown(progressLabel, recharge);
    if (!claim) return;
    auto* caption = part<engine::Text>(*claim, "lab_btn_name");
    // Checked before anything else, so a row that is already received can no longer offer its
    // claim or recharge button.
    if (done(row)) {
        setShown(claim, false);
        setShown(got, true);
        setShown(progressLabel, false);
        setShown(go, false);
        return;
    }
    setShown(got, false);
    if (seven_day::rowClaimable(row, progress, today_)) {
        setShown(claim, true);
        claim->setEnabled(true);
        if (caption) caption->setString(langtool::getUIStr(Value("sm_receive")));
        setShown(go, false);
        // The handler keeps its own copy of the row, because rows_ is replaced when the tab
        // changes or is refreshed.
        widgetex::onClick(
            *claim, [this, row](const widgetex::ClickPayload&) { claimRow(row); }, kTapInterval);
        return;
    }
    // From here the row is neither received nor claimable. It starts with a disabled claim button,
    // which the recharge and expiry cases below then adjust.
    claim->setEnabled(false);
    setShown(claim, true);
    if (caption) caption->setString(langtool::getUIStr(Value("sm_receive")));
    setShown(go, false);
    // A recharge row swaps the claim button for one that opens the recharge screen.
    if (recharge) {
        setShown(claim, false);
        setShown(go, true);
        if (go)
            widgetex::onClick(
                *go,
                [](const widgetex::ClickPayload&) {
                    stackFromControl("btn_go", kRechargeView, {});
                },
                kTapInterval);
    }
    // A login row that gets this far counts as expired. A daily recharge row does so when its day
    // in field 2 lies before the last open day: with day 3 the last open one, a row for day 2 is
    // expired and one for day 3 keeps its recharge button. The test for openDays_ > 0 guards the
    // index openDays_ - 1. Total recharge rows do not expire here.
    const bool expired =
        row.source == seven_day::kLoginId ||
        (row.source == seven_day::kDailyRechargeId && curDay_ && openDays_ > 0 &&
         fieldOr(row.row, 2, 0) < static_cast<double>(days_[openDays_ - 1].number));
    // Undoes the swap made for recharge rows: the disabled claim button returns with the expired
    // caption.
    if (expired) {
        if (caption) caption->setString(langtool::getStr(Value("yiguoqi")));
        setShown(claim, true);
        setShown(go, false);
    }
}

void Activity161::claimRow(const GatheredRow& row) {
    // Judged again at the tap, because the progress may have changed since the row was drawn.
    if (!seven_day::rowClaimable(row, uieasy::activityProgress(Value(row.source)), today_)) {
        uieasy::showTip(kFailedTip);
        return;
    }
    const WeakRef<ViewBase> self = weakSelf();
    uieasy::getActivityReward(
        Value(row.source), Value(row.index), [self, this, row](const Value& reply) {
            // The page may have closed before the reply; `this` may be used only after this test.
            if (!self.get()) return;
            // Must come before fillRow, which asks done and would otherwise draw the row as still
            // claimable.
            doneHere_.insert({row.source, row.index});
            // The row is looked for by source and index because another tab may be open by now. In
            // that case nothing matches and no widget is touched.
            for (size_t i = 0; i < rows_.size() && i < rowWidgets_.size(); ++i)
                if (rows_[i].source == row.source && rows_[i].index == row.index)
                    fillRow(*rowWidgets_[i], rows_[i]);
            // A reply without a reward still leaves the row marked as received, but the score and
            // badges are not redrawn.
            if (reply.get("data").get("reward").isNil()) return;
            setBaoxiangShow();
            refreshDayRedDot();
            refreshCityRedDot();
        });
}

void Activity161::fillHalfPrice(const GatheredRow& row) {
    showRewardsCentred(*halfAwards_, row.row.get(int64_t{5}));
    // Without a valid pair both labels show a question mark, and further down the button is
    // disabled.
    const std::optional<seven_day::OfferPrice> price = seven_day::offerPrice(row.row);
    labPrice_->setString(price ? numberToText(price->list) : std::string("?"));
    labNowPrice_->setString(price ? numberToText(price->offer) : std::string("?"));
    auto* caption = part<engine::Text>(*btnBuy_, "lab_btn_name");
    // Tested before the price, so a bought offer reads as bought even if its price cannot be read.
    if (done(row)) {
        btnBuy_->setEnabled(false);
        if (caption) caption->setString(langtool::getStr(Value("bought")));
        return;
    }
    if (caption) caption->setString(langtool::getStr(Value("buy_now")));
    if (!price) {
        // A price that is not two numbers cannot be paid.
        logf(LogLevel::Warn, kTag, "offer {} of 165 has no price pair", row.index);
        btnBuy_->setEnabled(false);
        return;
    }
    btnBuy_->setEnabled(true);
    widgetex::onClick(
        *btnBuy_, [this, row](const widgetex::ClickPayload&) { buyOffer(row); }, kTapInterval);
}

void Activity161::buyOffer(const GatheredRow& row) {
    const std::optional<seven_day::OfferPrice> price = seven_day::offerPrice(row.row);
    // The handler stays on the button, so both conditions are checked again here; the price must
    // exist before it is read below.
    if (!price || done(row)) return;
    const WeakRef<ViewBase> self = weakSelf();
    // The purchase request is sent only from inside the currency check. Each of the two callbacks
    // may run after the page has closed, so each tests the weak reference for itself.
    uieasy::checkCurrencyEnoughAndCall(
        Value(seven_day::kOfferCurrency), Value(price->offer), [self, this, row] {
            if (!self.get()) return;
            uieasy::getActivityReward(
                Value(seven_day::kOfferId), Value(row.index), [self, this, row](const Value& r) {
                    if (!self.get()) return;
                    doneHere_.insert({row.source, row.index});
                    // The offer's panel is not among the row widgets, so its button and caption
                    // are changed directly.
                    btnBuy_->setEnabled(false);
                    if (auto* caption = part<engine::Text>(*btnBuy_, "lab_btn_name"))
                        caption->setString(langtool::getStr(Value("bought")));
                    if (r.get("data").get("reward").isNil()) return;
                    setBaoxiangShow();
                    refreshDayRedDot();
                    refreshCityRedDot();
                });
        });
}

void Activity161::resetShow() {
    // The work waits for the same delay as the badges on opening and then reads whichever day and
    // tab are chosen at that moment.
    engine::performWithDelay(
        *this,
        [this] {
            // The rows are gathered anew but filled into the existing widgets, so the list is not
            // rebuilt. The offer tab has no row widgets, and only its badges are refreshed. Both
            // sizes bound the loop, in case the number of rows has changed.
            if (kindOfCurrentTab() != 3 && curDay_) {
                rows_ = seven_day::gatherTab(tabRow(*curDay_, curTab_));
                for (size_t i = 0; i < rows_.size() && i < rowWidgets_.size(); ++i)
                    fillRow(*rowWidgets_[i], rows_[i]);
            }
            refreshDayRedDot();
            refreshCityRedDot();
        },
        kBadgeDelay);
}

// One tab with something to show is enough for the day, so the search stops at the first.
bool Activity161::checkDayRedDotShow(size_t day) const {
    if (day >= days_.size()) return false;
    for (size_t k = 0; k < days_[day].tabRows.size(); ++k)
        if (seven_day::tabFlag(tabRow(day, k), today_)) return true;
    return false;
}

bool Activity161::checkJifenRedDotShow() const {
    return seven_day::chestFlag();
}

bool Activity161::eventFlag() const {
    for (size_t d = 0; d < days_.size(); ++d)
        if (checkDayRedDotShow(d)) return true;
    return false;
}

// addRedDot is called for each button with true or false, so a badge that no longer applies is
// switched off too. The spot is measured on the template, whose size the copies share. A locked
// day gets no badge, whatever its tabs say.
void Activity161::refreshDayRedDot() {
    for (size_t i = 0; i < dayButtons_.size(); ++i)
        uieasy::addRedDot(dayButtons_[i], badgeSpot(*tempDay_),
                          i < openDays_ && checkDayRedDotShow(i));
    // Tab badges need a chosen day to find their rows.
    if (!curDay_) return;
    for (size_t k = 0; k < tabButtons_.size(); ++k)
        uieasy::addRedDot(tabButtons_[k], badgeSpot(*tempTab_),
                          seven_day::tabFlag(tabRow(*curDay_, k), today_));
}

void Activity161::refreshCityRedDot() {
    // The city's button stands for the whole event: any day with something to show, or a chest,
    // turns its badge on.
    showCityBadge(eventFlag() || checkJifenRedDotShow(), cityBadgeLogged_);
}

void Activity161::buildChests() {
    chestHolder_->removeAllChildren();
    const Value rows = uieasy::activityRows(Value(seven_day::kScoreId));
    const int64_t n = uieasy::activity_rows::rowCount(rows);
    std::vector<seven_day::ChestBar::ChestRow> chestRows;
    // Rows are keyed from 1 to n, unlike the k of chestState and tapChest, which is handed
    // straight to the chest bar.
    for (int64_t i = 1; i <= n; ++i) {
        const Value row = rows.get(i);
        chestRows.push_back({i, fieldOr(row, 1, 0), row.get(int64_t{3}), row.get(int64_t{5})});
    }
    seven_day::ChestBar::Place place;
    // The last row's score is taken as the full length of the bar, so the rows must rise in score.
    // Without rows, or without that field, the top is 1.
    place.top = n > 0 ? fieldOr(rows.get(n), 1, 1) : 1;
    place.barWidth = bar_->getContentSize().width;
    place.y = kChestY;
    chests_.build(*this, *chestHolder_, *chestTemplate_, chestRows, place,
                  [this](size_t k) { tapChest(k); });
}

void Activity161::setBaoxiangShow() {
    const Value progress = uieasy::activityProgress(Value(seven_day::kScoreId));
    // No record yet counts as a score of 0.
    const double score = numberOf(progress.get("record")).value_or(0);
    chests_.setStates(score, uieasy::activity_rows::numberSet(progress.get("rewardLine")));
    // Uses the top that buildChests handed over, so the bar and the chests share one scale.
    bar_->setPercent(seven_day::chestBarPercent(score, chests_.top()));
    labScore_->setString(numberToText(score));
}

std::optional<seven_day::ChestState> Activity161::chestState(size_t k) const {
    return chests_.state(k);
}

void Activity161::tapChest(size_t k) {
    // Chests affect the score display and the city's badge. The day and tab badges are judged by
    // task rows alone, so they are left as they are.
    chests_.tap(k, Value(seven_day::kScoreId), {}, [this] {
        setBaoxiangShow();
        refreshCityRedDot();
    });
}

void Activity161::showLook(int look) {
    look_ = look;
    // Field 2 of the first score row is a pair: the card, then the skin for the second look.
    const Value pair =
        uieasy::activityRows(Value(seven_day::kScoreId)).get(int64_t{1}).get(int64_t{2});
    // Emptied before the card is checked, so a missing card leaves no figure of the former look
    // behind.
    nodeSpine_->removeAllChildren();
    imgName_->loadTexture(formatText(kNamePicture, look == 1 ? std::string("dl_161_xuanchuan1")
                                                             : std::string("dl_161_xuanchuan2")));
    // The button shows its chosen picture during look 1 and its normal one during look 2.
    imgBig_->loadTextureNormal(look == 2 ? kBigNormal : kBigChosen);
    const std::optional<double> card =
        pair.isTable() ? numberOf(pair.get(int64_t{1})) : std::nullopt;
    if (!card) return;
    const Value cardId(static_cast<int64_t>(*card));
    // Look 1 passes skin 0 and look 2 the second value of the pair; the card is the same in both.
    const Value skin = look == 1 ? Value(int64_t{0}) : pair.get(int64_t{2});
    if (Ref<engine::SkeletonAnimation> figure = uieasy::createCardSpine(cardId, skin))
        nodeSpine_->addChild(figure);
    // Played at each switch of look, and also when no figure could be created.
    uieasy::playCardSound(cardId, "introductionVoice", kVoiceDelay);
}

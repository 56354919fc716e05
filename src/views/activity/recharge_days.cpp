/*
 * Drives two recharge pages: one with a tab per tier, a daily reward and chests along a progress
 * bar, the other with a list of rows and a separate prize panel for the last row. Both load their
 * records in readData, build their widgets in onCreate, and on currencyRefresh read again and
 * redraw only what depends on progress. What can be claimed is decided by uieasy helpers from the
 * records held in the view, so readData has to run before any state is asked for. Claims go to the
 * server, and their callbacks update the widgets that are still relevant.
 */
#include "views/activity/recharge_days.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_net.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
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
#include "uieasy/common_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"

namespace {

const mvc::ViewRegistration<Activity89> kRegistration89{Activity89::kViewName};
const mvc::ViewRegistration<Activity61> kRegistration61{Activity61::kViewName};

constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
constexpr std::string_view kDaysPicture = "activity_yq/huodong/hd_89_90_91/hd_ljcz_days_%s.astc";
constexpr int64_t kChestLook = 3;
constexpr int64_t kChosenColour = 1;
constexpr int64_t kOtherColour = 8;
constexpr int64_t kTabOutline = 13;
constexpr double kRewardGap = 5;
constexpr double kChestRewardGap = 6;
constexpr double kChestTapInterval = 0.5;
constexpr double kTapInterval = 1;
constexpr Scheduler::Tag kDayTag = 2;

// A missing panel, a missing node and a node of another type all come back as null, so callers
// need to test only the result.
engine::Text* textIn(engine::Node* panel, std::string_view name) {
    return panel ? dynamic_cast<engine::Text*>(nodetool::get(*panel, name)) : nullptr;
}

using nodetool::setShown;

void outline(engine::Text* label, int64_t colour, double size) {
    if (!label) return;
    const ui::Color o = ui::OUTLINE_COLOR[colour];
    label->enableOutline({o.r, o.g, o.b, o.a}, size);
}

void setTextColour(engine::Text* label, int64_t colour) {
    if (!label) return;
    const ui::Color c = ui::TEXT_COLOR[colour];
    label->setTextColor({c.r, c.g, c.b, c.a});
}

// Item icons with the running light, left to right from x 0 with the gap between them; every
// tap shows the item's tip. `centred` puts the row's middle on the holder's origin instead.
void rewardIcons(engine::Node& holder, const Value& rewards, double gap, bool centred) {
    // Clearing first makes a repeated call replace the row, which the tab and chest changes rely
    // on.
    holder.removeAllChildren();
    uieasy::ItemIconParams params;
    params.light1 = true;
    std::vector<Ref<engine::Node>> icons;
    checkTable2Data(rewards).data.asTable().forEachIndex([&](int64_t, const Value& pair) {
        // A reward without an icon is dropped before any position is worked out, so it leaves no
        // hole in the row.
        if (Ref<engine::Node> icon = activity::tipItemIcon(pair.get(1), pair.get(2), params))
            icons.push_back(icon);
    });
    if (icons.empty()) return;
    const double firstWidth = icons.front()->getContentSize().width;
    const double step = firstWidth + gap;
    // The centred row is spaced by the first icon's width. Three icons 100 wide with a gap of 5
    // have a step of 105 and stand at -105, 0 and 105; two start at -floor(52.5) = -52 and end at
    // 53.
    double x = centred ? -std::floor(step * static_cast<double>(icons.size() - 1) / 2) : 0;
    for (const Ref<engine::Node>& icon : icons) {
        const double width = icon->getContentSize().width;
        if (centred) {
            icon->setPosition({x, 0});
            x += step;
        } else {
            // Adding the anchor's share of the width puts the icon's left edge at x. With width
            // 100, anchor 0.5 and gap 5, the first two icons are placed at 50 and 155.
            icon->setPosition({x + width * icon->getAnchorPoint().x, 0});
            x += width + gap;
        }
        holder.addChild(icon);
    }
}

}  // namespace

// ---- Activity89

void Activity89::bindNodes() {
    panelDay_ = bind<engine::Widget>("panel_day");
    panelProgress_ = bind<engine::Widget>("panel_progress");
    chestModel_ = bind<engine::Widget>("panel_progress.node_baoxiang");
    chestAwards_ = bind("node_baoxiang_awards");
}

// True for every id but 89, and also when the id is no number, since an empty optional differs
// from 89. It decides the unit shown after the amounts and whether tabs without a tier are hidden.
bool Activity89::isLingShi() const {
    return numberOf(activityId()) != 89.0;
}

int64_t Activity89::today() const {
    return timetool::getTodayWhatDay(timetool::getTime() -
                                     uieasy::activity_rows::memberOr(info_, "beginTime"));
}

// Replaces tiers_ as a whole, so a pointer obtained from tierOf must not be kept across this call.
// Code that waits for a tap or a reply copies the index it needs instead.
void Activity89::readData() {
    info_ = uieasy::activityRecord(activityId());
    progress_ = uieasy::activityProgress(activityId());
    tiers_ = uieasy::rechargeDayTiers(uieasy::activityRows(activityId()));
}

const uieasy::DaysTier* Activity89::tierOf(int64_t tier) const {
    // Tiers count from 1 like the tabs, while the vector counts from 0. Anything outside gives
    // null, which callers draw as a tab without rewards.
    if (tier < 1 || tier > static_cast<int64_t>(tiers_.size())) return nullptr;
    return &tiers_[static_cast<size_t>(tier - 1)];
}

uieasy::DaysTierState Activity89::tierState(int64_t tier) const {
    const uieasy::DaysTier* t = tierOf(tier);
    return t ? uieasy::rechargeDayTierState(*t, progress_, today()) : uieasy::DaysTierState{};
}

void Activity89::onCreate(Args args) {
    takePageArgs(args);
    // Has to come before the tabs are set up, since their titles and visibility depend on the
    // tiers.
    readData();
    if (engine::Node* tabs = getResourceNode("panel_task_btns")) {
        for (const Ref<engine::Node>& child : tabs->getChildren()) {
            auto* button = dynamic_cast<engine::Button*>(child.get());
            if (!button) continue;
            // The number comes from the buttons gathered so far, not from the child's place, so
            // other children of the panel do not shift the tiers.
            const int64_t tier = static_cast<int64_t>(tabs_.size()) + 1;
            tabs_.push_back(button);
            const uieasy::DaysTier* t = tierOf(tier);
            engine::Text* label = textIn(button, "lab_btn_task");
            if (label) label->setString(t ? langtool::getStr(t->title) : std::string());
            outline(label, kTabOutline, 2);
            // Only activity 89 ties a tab's visibility to its tier; under other ids the tab is
            // left as it was, with an empty title if it has no tier.
            if (!isLingShi()) button->setVisible(t != nullptr);
            widgetex::onClick(*button,
                              [this, tier](const widgetex::ClickPayload&) { onChangePage(tier); });
        }
    }
    setShown(getResourceNode("img_title"), true);
    countdown_.start(*this, getResourceNode("panel_time"), info_.get("endTime"));
    if (chestModel_) chestModel_->setVisible(false);
    // Needs the tabs and tiers in place, because it marks the first tab and builds that tier's
    // chests from the model.
    onChangePage(1);
    if (auto* go = dynamic_cast<engine::Button*>(getResourceNode("btn_chongzhi")))
        widgetex::onClick(
            *go,
            [](const widgetex::ClickPayload&) { stackFromControl("btn_chongzhi", kRechargeView); },
            kTapInterval);
    regMsg("currencyRefresh", [this](std::string_view, Args) { resetShow(); });
}

void Activity89::onChangePage(int64_t tier) {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const bool chosen = static_cast<int64_t>(i) + 1 == tier;
        // The disabled tab is also the record of the current choice: resetShow looks for it to
        // learn which tier to redraw. Disabling a tab for another reason would mislead it.
        tabs_[i]->setEnabled(!chosen);
        tabs_[i]->setBright(!chosen);
        setTextColour(textIn(tabs_[i], "lab_btn_task"), chosen ? kChosenColour : kOtherColour);
    }
    resetView(tier);
}

void Activity89::resetView(int64_t tier) {
    // Stored so that a late chest reply can tell whether its tier is still the one on the page.
    shownTier_ = tier;
    const uieasy::DaysTier* t = tierOf(tier);
    if (engine::Node* awards = panelDay_ ? nodetool::get(*panelDay_, "node_awards") : nullptr)
        rewardIcons(*awards, t ? t->dailyReward : Value(), kRewardGap, true);
    setTodayShow(tier);

    // The old chests are children of the progress panel, so dropping the references alone would
    // leave them on screen; each is removed from its parent before the list is cleared.
    for (Chest& c : chests_)
        if (c.node) c.node->removeFromParent();
    chests_.clear();
    const uieasy::DaysTierState state = tierState(tier);
    engine::Node* barBg = panelProgress_ ? nodetool::get(*panelProgress_, "img_bar_bg") : nullptr;
    const double barWidth = barBg ? barBg->getContentSize().width : 0;
    if (t && chestModel_ && panelProgress_) {
        for (size_t i = 0; i < t->chests.size(); ++i) {
            Ref<engine::Widget> node = refCast<engine::Widget>(chestModel_->clone());
            if (!node) continue;
            node->setName("node_baoxiang_" + std::to_string(i + 2));
            // The model was hidden in onCreate, so the copy has to be shown explicitly.
            node->setVisible(true);
            setShown(nodetool::get(*node, "img_choose"), false);
            const Value days(t->chests[i].days);
            if (auto* label = dynamic_cast<engine::ImageView*>(nodetool::get(*node, "img_text")))
                spritetool::loadTextureEx(label, formatText(kDaysPicture, numberToText(days)));
            const double width = node->getContentSize().width;
            // Places the chest at its share of the bar, moved left by half its own width. On a bar
            // 700 wide, a chest 80 wide at 7 of 7 days is placed at 700 - 40 = 660.
            node->setPosition({t->chests[i].days / state.maxDays * barWidth - width / 2, 0});
            panelProgress_->addChild(node);
            Chest chest{node, {}};
            chest.figure.create(*node, Value(kChestLook));
            chests_.push_back(std::move(chest));
            widgetex::onClick(
                *node,
                [this, i, tier](const widgetex::ClickPayload&) {
                    showBaoxiangAwards(i, tier);
                    if (i < chests_.size() &&
                        chests_[i].figure.state() == draw_event::ChestState::Claimable)
                        claimChest(i, tier);
                },
                kChestTapInterval);
        }
    }
    // Runs after the loop because it sets states on the chests just built; the first chest's
    // rewards are then shown as the initial choice.
    setBaoxiangShow(tier);
    showBaoxiangAwards(0, tier);
}

// Redraws the daily part alone, so it serves both a tab change and a refresh without touching the
// chests.
void Activity89::setTodayShow(int64_t tier) {
    const uieasy::DaysTier* t = tierOf(tier);
    const uieasy::DaysTierState state = tierState(tier);
    const std::string unit = langtool::getStr(Value(isLingShi() ? "item_name_10011" : "yuan"));
    if (engine::Text* gold = textIn(panelDay_, "lab_gold"))
        gold->setString(formatText("%s/%s %s", numberToText(Value(state.todayAmount)),
                                   numberToText(Value(t ? t->amount : 0)), unit));
    auto* button = panelDay_
                       ? dynamic_cast<engine::Button*>(nodetool::get(*panelDay_, "btn_receive"))
                       : nullptr;
    if (!button) return;
    const bool claimable = state.daily == uieasy::RowState::Claimable;
    button->setEnabled(claimable);
    button->setBright(claimable);
    // Only a claimed reward takes the text ending in 2; one that is not yet reached shares the
    // text ending in 1 with a claimable one, and differs by the dimmed button.
    if (engine::Text* label = textIn(button, "lab_receive"))
        label->setString(
            langtool::getStr(Value(std::string("activity89_btn_name_") +
                                   (state.daily == uieasy::RowState::Claimed ? "2" : "1"))));
    if (!claimable || !t) return;
    // Copied out because the tap comes later, when `t` may point into a replaced vector.
    const int64_t index = t->firstIndex;
    widgetex::onClick(
        *button,
        [this, button, index](const widgetex::ClickPayload&) {
            // The reply may arrive after the page is gone, so the weak handle is tested before the
            // view or its button is touched.
            WeakRef<ViewBase> weak = weakSelf();
            uieasy::getActivityReward(activityId(), Value(index),
                                      [weak, this, button](const Value&) {
                                          if (!weak.get()) return;
                                          button->setEnabled(false);
                                          button->setBright(false);
                                          readData();
                                      });
        },
        kTapInterval);
}

void Activity89::setBaoxiangShow(int64_t tier) {
    const uieasy::DaysTierState state = tierState(tier);
    // The two lists can differ in length, since an unknown tier gives a default state, so the loop
    // stops at the shorter one.
    for (size_t i = 0; i < chests_.size() && i < state.chests.size(); ++i)
        chests_[i].figure.setState(static_cast<draw_event::ChestState>(state.chests[i]));
    if (auto* bar = panelProgress_
                        ? dynamic_cast<engine::LoadingBar*>(nodetool::get(*panelProgress_, "bar"))
                        : nullptr)
        bar->setPercent(std::floor(static_cast<double>(state.countingDays) / state.maxDays * 100));
}

// Marks one chest as chosen and unmarks the rest. An index past the end, such as 0 when the tier
// has no chests, marks none and passes an empty reward to the icon row.
void Activity89::showBaoxiangAwards(size_t chest, int64_t tier) {
    for (size_t i = 0; i < chests_.size(); ++i)
        setShown(nodetool::get(*chests_[i].node, "img_choose"), i == chest);
    if (!chestAwards_) return;
    const uieasy::DaysTier* t = tierOf(tier);
    rewardIcons(*chestAwards_, t && chest < t->chests.size() ? t->chests[chest].reward : Value(),
                kChestRewardGap, false);
}

void Activity89::claimChest(size_t chest, int64_t tier) {
    const uieasy::DaysTier* t = tierOf(tier);
    if (!t || chest >= t->chests.size() || !gGameNet) return;
    // Taken before the request because the reply handler's readData replaces the tiers that `t`
    // points into.
    const int64_t index = t->chests[chest].index;
    gGameNet->doServerLogic(
        "activity/getReward",
        [this, chest, tier](const Value& reply) {
            // The records are read again even if another tab is open by now, so that later redraws
            // are right. The opening is played only if the same tier is still shown, as the chest
            // list otherwise belongs to another tier.
            readData();
            if (chest >= chests_.size() || tier != shownTier_) return;
            // Stops further taps on this chest after its claim has gone through.
            chests_[chest].node->setEnabled(false);
            chests_[chest].figure.open(*this, reply.get("data").get("reward"));
        },
        {activityId(), Value(index)}, ReplyOwner(this));
}

// Redraws the chosen tier in place: amounts, buttons, chest states and the bar change, while the
// chest widgets and the rewards being previewed stay. Without a disabled tab it falls back to tier
// 1.
void Activity89::resetShow() {
    int64_t tier = 1;
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (!tabs_[i]->isEnabled()) {
            tier = static_cast<int64_t>(i) + 1;
            break;
        }
    // Must precede the two redraws, which work from the stored records.
    readData();
    setTodayShow(tier);
    setBaoxiangShow(tier);
}

// ---- Activity61

void Activity61::bindNodes() {
    list_ = bind<engine::ListView>("list");
    panelItem_ = bind<engine::Widget>("panel_item");
    prize_ = bind<engine::Widget>("panel_item_dajiang");
    labDay_ = bind<engine::Text>("lab_day");
    labGold_ = bind<engine::Text>("lab_gold");
}

void Activity61::readData() {
    info_ = uieasy::activityRecord(activityId());
    rows_ = uieasy::activityRows(activityId());
    progress_ = uieasy::activityProgress(activityId());
    // Derived from the progress just loaded, so it comes last. It replaces the whole set,
    // including positions that a claim added locally since the previous load.
    claimed_ = uieasy::activity_rows::numberSet(progress_.get("rewardLine"));
}

int64_t Activity61::currentDay() const {
    return timetool::getNowPassDay(timetool::getTime() -
                                   uieasy::activity_rows::memberOr(info_, "beginTime")) +
           1;
}

int64_t Activity61::getRechargeDays() const {
    return uieasy::dailyRechargeDays(rows_, progress_);
}

bool Activity61::checkReceiveCondition(int64_t position) const {
    return uieasy::dailyRechargeMet(rows_, progress_, position);
}

// The last row lives in the fixed prize panel and is not in built_, so it is answered first. A
// position with no widget gives null.
engine::Widget* Activity61::rowWidget(int64_t position) const {
    if (position == uieasy::activity_rows::rowCount(rows_)) return prize_;
    for (const auto& [p, node] : built_)
        if (p == position) return node.get();
    return nullptr;
}

void Activity61::writeDays() {
    const std::string day = langtool::getStr(Value("tian"));
    if (labGold_) labGold_->setString(std::to_string(getRechargeDays()) + day);
}

void Activity61::onCreate(Args args) {
    takePageArgs(args);
    readData();
    for (const char* name : {"sm_hd_yijinxing", "sm_hd_yichongzhi", "lab_day", "lab_gold"})
        outline(textIn(getResourceNode(), name), kTabOutline, 2);
    countdown_.start(*this, getResourceNode("panel_time"), info_.get("endTime"));
    // The label is rewritten on a schedule so that the day number moves on while the page stays
    // open. A permanent activity starts no such schedule and the label keeps its text.
    if (!countdown_.permanent())
        viewSchedule(
            [this] {
                if (labDay_)
                    labDay_->setString(std::to_string(currentDay()) +
                                       langtool::getStr(Value("tian")));
            },
            1, 0, kDayTag);
    writeDays();

    list_->removeAllItems();
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    list_->setPadding(0, 5, 0, 0);
    uieasy::hideListItemsWhileScrolling(*list_);
    // This panel is only the model for the rows; each clone is made visible again below.
    panelItem_->setVisible(false);
    setShown(nodetool::get(*panelItem_, "img_get"), false);
    const int64_t count = uieasy::activity_rows::rowCount(rows_);
    uieasy::activity_rows::walkRows(rows_, [&](int64_t position, const Value& row) {
        // The last row fills the prize panel instead of joining the list: with 8 rows, positions 1
        // to 7 become clones and position 8 the prize.
        if (position == count) {
            if (prize_) fillRow(*prize_, position, row);
            return false;
        }
        Ref<engine::Widget> node = refCast<engine::Widget>(panelItem_->clone());
        if (!node) return false;
        node->setName("panel_item_" + std::to_string(position));
        node->setVisible(true);
        fillRow(*node, position, row);
        // Stored with its position so that refreshes and claim callbacks can find the widget again
        // by row.
        built_.push_back({position, node});
        list_->pushBackCustomItem(node);
        return false;
    });
    list_->jumpToTop();
    regMsg("currencyRefresh", [this](std::string_view, Args) { resetShow(); });
}

void Activity61::fillRow(engine::Widget& panel, int64_t position, const Value& row) {
    if (engine::Text* desc = textIn(&panel, "lab_desc")) {
        const double day = uieasy::activity_rows::fieldOr(row, 1, 0);
        const Value need(uieasy::activity_rows::fieldOr(row, 2, 0));
        const Value dayValue(day);
        const std::vector<Value> both{dayValue, need};
        // A day of 0 selects the text that takes the amount alone. Otherwise both numbers are
        // passed, day first: fields 3 and 60 give 3 and then 60.
        desc->setString(day == 0 ? formatText(langtool::getStr(Value("activity61_item_text2")),
                                              Args(&need, 1), MissingArg::Empty)
                                 : formatText(langtool::getStr(Value("activity61_item_text")),
                                              Args(both.data(), both.size()), MissingArg::Empty));
    }
    if (engine::Node* awards = nodetool::get(panel, "node_awards"))
        rewardIcons(*awards, row.get(5), kRewardGap, false);
    setListItemState(panel, position);
}

// Runs at build time and again on each refresh, so it sets the button and the claimed mark
// explicitly in both directions and does not rely on how the panel looked before.
void Activity61::setListItemState(engine::Widget& panel, int64_t position) {
    auto* button = dynamic_cast<engine::Button*>(nodetool::get(panel, "btn_lingqu"));
    engine::Node* got = nodetool::get(panel, "img_get");
    // A claimed row is settled before its condition is looked at, since the condition may still
    // hold after the claim. The set holds doubles, hence the cast.
    if (claimed_.contains(static_cast<double>(position))) {
        setShown(button, false);
        setShown(got, true);
        return;
    }
    setShown(got, false);
    if (!button) return;
    button->setVisible(true);
    const bool claimable = checkReceiveCondition(position);
    button->setEnabled(claimable);
    button->setBright(claimable);
    if (!claimable) return;
    // The handler is attached only to a claimable row; a row that becomes claimable later gets it
    // from the refresh that enables its button.
    widgetex::onClick(*button, [this, position](const widgetex::ClickPayload&) {
        activity::claimWithRecheck(
            *this, position, [this, position] { return checkReceiveCondition(position); },
            [this, position] {
                // Notes the claim at once, without loading the records again. The widget is looked
                // up by position instead of being captured, so a row no longer in built_ is simply
                // skipped.
                claimed_.insert(static_cast<double>(position));
                if (engine::Widget* node = rowWidget(position)) {
                    setShown(nodetool::get(*node, "btn_lingqu"), false);
                    setShown(nodetool::get(*node, "img_get"), true);
                }
            });
    });
}

// Row texts and reward icons stay as built; only the recharge-day count and the claim states are
// redrawn, from freshly read records. The prize panel needs its own call because it is not in
// built_.
void Activity61::resetShow() {
    readData();
    writeDays();
    for (const auto& [position, node] : built_)
        setListItemState(*node, position);
    if (prize_) setListItemState(*prize_, uieasy::activity_rows::rowCount(rows_));
}

void Activity61::onClose() {
    // Holds a reference to the view until this method returns, so that letting go of the rows or
    // closing the base cannot destroy it midway.
    Ref<ViewBase> keep(this);
    // The view's own references and the list's items are both dropped before the base class
    // closes; keeping either would hold the row widgets longer.
    built_.clear();
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}

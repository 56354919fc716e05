/*
 * Runs a monthly sign-in calendar with a grid of day cells, a sign button, a paid make-up button
 * and, in one variant, extra rewards along a progress bar. onCreate requests the month's
 * configuration, onData stores it and starts building cells over several steps, and once they are
 * laid out resetShow draws their states. What is shown derives from the day list and the sign
 * record. Claims go through send, whose reply reads the record again and redraws, so nothing is
 * marked as signed ahead of the reply.
 */
#include "views/activity/activity127.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/game_net.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"

namespace {

const mvc::ViewRegistration<Activity127> kRegistration{Activity127::kViewName};

constexpr std::string_view kTag = "[activity]";
constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
// User field on the scroll view, set while cells are still being added and cleared once they are
// laid out.
constexpr std::string_view kAsyncAdding = "isInAsyncAdding_";
constexpr int kCellsPerLine = 6;
constexpr double kCellGapDown = 2;
constexpr double kPressScale = 0.95;
constexpr double kPulseSeconds = 0.2;
constexpr double kPulseUp = 1.1;
constexpr double kPulseDown = 0.9;
constexpr double kLineIconScale = 0.5;
constexpr double kMarkerY = -40;
constexpr double kCostFont = 40;
constexpr double kCostOutline = 3;
constexpr double kCostIconScale = 0.7;
// Names the running action so that pulse can stop it alone; it has nothing to do with the render
// tags below.
constexpr int kPulseTag = 7;

// Render tags of a cell's parts.
constexpr int kTagBackground = 1;
constexpr int kTagCanReceive = 2;
constexpr int kTagSelected = 3;
constexpr int kTagVip = 4;
constexpr int kTagDouble = 5;
constexpr int kTagPulse = 6;
constexpr int kTagIcons = 6;
constexpr int kTagMask = 50;
constexpr int kTagTick = 51;

// Takes numbers and numeric text alike: 7 and "7" give 7, while 7.5 and "abc" give nothing.
std::optional<int64_t> wholeOf(const Value& v) {
    const std::optional<double> n = numberOrNumericText(v);
    if (!n || std::floor(*n) != *n) return std::nullopt;
    return static_cast<int64_t>(*n);
}

int64_t wholeOr(const Value& v, int64_t def) {
    return wholeOf(v).value_or(def);
}

using nodetool::setShown;

// The endless beat of a cell's second-claim mark. It runs only while the mark shows, so hidden
// cells hold still.
void pulse(engine::Node& cell, bool on) {
    engine::Node* mark = nodetool::get(cell, "img_coutinue");
    if (!mark) return;
    // The old beat is stopped first so repeated calls never stack two, and the scale goes back to
    // 1 because a beat can be cut off anywhere between 0.9 and 1.1.
    mark->stopActionsByTag(kPulseTag);
    mark->setScale(1);
    if (!on) return;
    Ref<engine::Action> beat = engine::actions::repeatForever(
        engine::actions::sequence({engine::actions::scaleTo(kPulseSeconds, kPulseUp),
                                   engine::actions::scaleTo(kPulseSeconds, kPulseDown)}));
    beat->setTag(kPulseTag);
    mark->runAction(beat);
}

void drawTag(engine::Node& node, std::string_view name, int tag) {
    if (engine::Node* n = nodetool::get(node, name)) activity::setPartTag(n, tag);
}

}  // namespace

namespace activity127 {

// Id 145 takes the newer set of module, requests and configuration key; any other id, 0 included,
// takes the daily one. The static objects live as long as the program, so the reference may be
// kept.
const Variant& variant(int64_t activityId) {
    static const Variant daily{recordNumber(ModulesRecord::dailySignModule), "dailySign/sign",
                               "dailySign/reSign", "dailySignConfigData", false};
    static const Variant newer{recordNumber(ModulesRecord::dailySignNewModule), "dailySignNew/sign",
                               "dailySignNew/reSign", "dailySignNewConfigData", true};
    return activityId == 145 ? newer : daily;
}

SignRecord readRecord(const Value& record) {
    SignRecord r;
    r.signTimes = wholeOr(record.get("signTimes"), 0);
    r.sign2 = wholeOr(record.get("sign2"), 0);
    // The counters fall back to 0 but this falls back to -1, so an absent value can be told from a
    // stored 0.
    r.signDoneType = wholeOr(record.get("signDoneType"), -1);
    r.reSignTimes = wholeOr(record.get("reSignTimes"), 0);
    return r;
}

// The day number counts signs made, not calendar dates. With 4 signs and none today the current
// cell is 5; after signing, the count itself is 5 and the cell stays 5.
int64_t todayIndex(const SignRecord& r) {
    return r.signDoneType == static_cast<int64_t>(SignType::NoSign) ? r.signTimes + 1 : r.signTimes;
}

// Cells before the current one are received and later ones closed, so only the current cell
// depends on the sign type. With signTimes 4, sign2 6 and no sign today, days 1 to 4 are Received,
// day 5 is CanReceive1 and day 6 onwards is UnReceive.
ItemState dayState(int64_t day, const SignRecord& r, int64_t todayVip) {
    const int64_t today = todayIndex(r);
    if (day < today) return ItemState::Received;
    if (day > today) return ItemState::UnReceive;
    switch (r.signDoneType) {
        case static_cast<int64_t>(SignType::VipSigned):
            return ItemState::Received;
        case static_cast<int64_t>(SignType::NoSign):
            // sign2 is the ceiling for signTimes: once the count has reached it, the next cell
            // stays closed.
            return r.signTimes >= r.sign2 ? ItemState::UnReceive : ItemState::CanReceive1;
        case static_cast<int64_t>(SignType::Signed):
            // A second claim exists only on days that carry a VIP level; on other days one sign
            // finishes the cell.
            return todayVip > 0 ? ItemState::CanReceive2 : ItemState::Received;
        default:
            return ItemState::UnReceive;
    }
}

// Picks the entry with the smallest numeric id, so the result doesn't hang on the table's
// iteration order: {10: 5, 3: 1} gives item 3, count 1. Ids that aren't numeric are skipped, and
// with none left both values stay default.
std::pair<Value, Value> firstReward(const Value& rewards) {
    std::optional<double> best;
    std::pair<Value, Value> out;
    if (const ::Table* t = rewards.tablePtr())
        t->forEach([&](const Value& id, const Value& count) {
            const std::optional<double> n = numberOrNumericText(id);
            if (!n || (best && *best <= *n)) return;
            best = n;
            out = {numericKey(id), count};
        });
    return out;
}

// In each entry, field 1 is the reward table and field 2 the VIP level for the second claim. A
// missing, fractional or negative level becomes 0, meaning no second claim. Entries with no whole
// day number or no table are dropped, and the map puts the rest in day order.
std::map<int64_t, Day> readDays(const Value& dayList) {
    std::map<int64_t, Day> days;
    if (const ::Table* t = dayList.tablePtr())
        t->forEach([&](const Value& key, const Value& entry) {
            const std::optional<int64_t> day = wholeOf(key);
            if (!day || !entry.isTable()) return;
            const auto [itemId, count] = firstReward(entry.get(1));
            days[*day] = Day{itemId, count, std::max<int64_t>(0, wholeOr(entry.get(2), 0))};
        });
    return days;
}

}  // namespace activity127

using activity127::ItemState;
using activity127::SignType;

void Activity127::bindNodes() {
    panel127_ = bind<engine::Widget>("panel_127");
    panel145_ = bind<engine::Widget>("panel_145");
    scItems_ = bind<engine::ScrollView>("sc_items");
    templateItem_ = bind<engine::Widget>("template_item");
    // The nodes from here on are bound without keeping a pointer; later code looks them up by name
    // inside the panel in use, as both panels share most child names.
    bind<engine::Button>("panel_127.btn_sign");
    bind<engine::Button>("panel_127.btn_fix");
    bind("panel_127.btn_fix.node_cost");
    bind<engine::Text>("panel_127.lab_count");
    bind<engine::Button>("panel_145.btn_sign");
    bind<engine::Button>("panel_145.btn_fix");
    bind("panel_145.btn_fix.node_cost");
    bind<engine::Text>("panel_145.lab_count");
    bind<engine::LoadingBar>("panel_145.bar_reward");
    bind("panel_145.node_rewards");
    bind<engine::Widget>("panel_145.template_reward");
}

// An id that isn't integral becomes 0, which selects the daily variant.
int64_t Activity127::id() const {
    return activityId().isIntegral() ? activityId().asInt() : 0;
}

void Activity127::onCreate(Args args) {
    takePageArgs(args);
    // Makes resetShow do nothing until the new cells are complete.
    built_ = false;
    // The hub shows and hides the page itself; its content waits for the month's configuration.
    getResourceNode()->setVisible(false);
    templateItem_->setVisible(false);
    // With no connection the page simply stays hidden.
    if (!gGameNet) return;
    WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        "activity/getPlayerActivityData",
        [this](const Value& reply) {
            onData(reply.get("data"));
            getResourceNode()->setVisible(true);
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // The locked reference keeps the page alive through its own onClose.
            if (Ref<ViewBase> self = weak.lock()) self->onClose();
            return false;
        },
        {activityId()}, ReplyOwner(this));
}

// The record comes from the host's module data, not from a reply, and both parts are replaced
// together so that sign counts and claimed rewards match.
void Activity127::readRecord() {
    const Value record = uieasy::hostModule(activity127::variant(id()).ModulsId);
    record_ = activity127::readRecord(record);
    rewardLine_ = record.get("rewardLine");
}

// Gives 0, as for a day without a second claim, when the current index has no configured day, for
// instance past the end of the list.
int64_t Activity127::todayVip() const {
    const auto it = days_.find(activity127::todayIndex(record_));
    return it == days_.end() ? 0 : it->second.vip;
}

void Activity127::onData(const Value& data) {
    const activity127::Variant& v = activity127::variant(id());
    config_ = data.get(std::string(v.configKey));
    // With line rewards the configuration has two parts, days at 1 and count rewards at 2; without
    // them it is the day list itself.
    const Value dayList = v.lineRewards ? config_.get(1) : config_;
    days_ = activity127::readDays(dayList);
    if (days_.empty())
        logf(LogLevel::Warn, kTag, "activity {}: the month's configuration has no days",
             activityId().describe());
    readRecord();

    panel127_->setVisible(false);
    panel145_->setVisible(false);
    engine::Widget* panel = shownPanel();
    panel->setVisible(true);
    // Both panels get handlers although only one shows; the handlers choose the request by
    // activity id, not by panel.
    for (engine::Widget* p : {panel127_, panel145_}) {
        if (auto* sign = dynamic_cast<engine::Button*>(p->getChildByName("btn_sign")))
            widgetex::onClick(*sign, [this](const widgetex::ClickPayload&) { btnSignHandler(); });
        if (auto* fix = dynamic_cast<engine::Button*>(p->getChildByName("btn_fix")))
            widgetex::onClick(*fix, [this](const widgetex::ClickPayload&) { btnFixHandler(); });
    }
    // Needs days_ filled first, since the markers are placed by the number of days.
    if (v.lineRewards) buildLineRewards(*panel, config_.get(2));

    for (const Cell& c : cells_)
        if (c.node) c.node->removeFromParent();
    cells_.clear();
    scItems_->setUserField(kAsyncAdding, Value(true));
    activity::drawRowsGrouped(*scItems_);
    // Order matters on completion: cells are laid out before jumping to the top, and built_ is set
    // before resetShow, which would otherwise return at once. If loading ends for another reason,
    // built_ stays false and no states are drawn.
    asyncFor([this] { return buildCells(); },
             [this](double, AsyncLoad::Reason reason) {
                 if (reason != AsyncLoad::Reason::Finished || !scItems_) return;
                 layOutCells();
                 scItems_->setUserField(kAsyncAdding, Value());
                 scItems_->jumpToTop();
                 built_ = true;
                 resetShow();
             },
             static_cast<int>(std::max<size_t>(days_.size(), 1)), 2);
}

engine::Widget* Activity127::shownPanel() const {
    return activity127::variant(id()).lineRewards ? panel145_ : panel127_;
}

void Activity127::buildLineRewards(engine::Widget& panel, const Value& lines) {
    engine::Node* holder = panel.getChildByName("node_rewards");
    auto* templ = dynamic_cast<engine::Widget*>(panel.getChildByName("template_reward"));
    auto* bar = dynamic_cast<engine::LoadingBar*>(panel.getChildByName("bar_reward"));
    // All three nodes are needed, so a layout lacking one shows no markers.
    if (!holder || !templ || !bar) return;
    templ->setVisible(false);
    // Old markers go first, so a second reply doesn't double them.
    for (const Marker& m : markers_)
        if (m.node) m.node->removeFromParent();
    markers_.clear();
    const double month = static_cast<double>(days_.size());
    const double width = bar->getContentSize().width;
    // Gathers rewards under their sign count in ascending order. Keys 7 and "7" fall together, and
    // the entry visited last wins.
    std::map<int64_t, Value> byCount;
    if (const ::Table* t = lines.tablePtr())
        t->forEach([&](const Value& key, const Value& entry) {
            if (const std::optional<int64_t> k = wholeOf(key); k && entry.isTable())
                byCount[*k] = entry;
        });
    for (const auto& [k, entry] : byCount) {
        Ref<engine::Widget> node = refCast<engine::Widget>(templ->clone());
        if (!node) continue;
        node->setVisible(true);
        node->setName("reward_" + std::to_string(k));
        if (auto* label = dynamic_cast<engine::Text*>(node->getChildByName("lab_day_number")))
            label->setString(std::to_string(k));
        const auto [itemId, count] = activity127::firstReward(entry.get(1));
        auto* iconPanel = dynamic_cast<engine::Widget*>(node->getChildByName("panel_icon"));
        if (iconPanel) {
            uieasy::ItemIconParams params;
            params.light = true;
            if (Ref<engine::Node> icon = uieasy::createItem(itemId, count, Value(0), params)) {
                icon->setName("node_icon");
                icon->setScale(kLineIconScale);
                const engine::Size size = iconPanel->getContentSize();
                icon->setPosition({size.width / 2, size.height / 2});
                // The icon gives up touches so that they reach the panel around it, which holds
                // the claim handler.
                if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) w->setTouchEnabled(false);
                // The glow starts hidden; resetShow lights it once the reward is reached and
                // unclaimed.
                if (engine::Node* light = nodetool::get(*icon, "spine_bg_light"))
                    light->setVisible(false);
                iconPanel->addChild(icon);
            }
            iconPanel->setTouchEnabled(true);
            widgetex::onClick(*iconPanel,
                              [this, k](const widgetex::ClickPayload&) { receiveRewardLine(k); });
        }
        setShown(*node, "img_received", false);
        // Markers stand in proportion along the bar: count 7 of 28 days on a bar 400 wide lands at
        // x 100. With no days they stand at 0, avoiding a division by zero.
        node->setPosition({month > 0 ? static_cast<double>(k) / month * width : 0, kMarkerY});
        holder->addChild(node);
        markers_.push_back({k, itemId, count, node});
    }
}

engine::Task Activity127::buildCells() {
    // Works on its own copy because the task pauses after each cell; a new reply could replace
    // days_ in between and break the loop's iterators.
    const std::map<int64_t, activity127::Day> days = days_;
    for (const auto& [day, entry] : days) {
        buildCell(day, entry);
        co_await asyncYeild();
    }
}

void Activity127::buildCell(int64_t day, const activity127::Day& entry) {
    Ref<engine::Widget> node = refCast<engine::Widget>(templateItem_->clone());
    if (!node) return;
    node->setVisible(true);
    node->setName("item_" + std::to_string(day));
    if (engine::Node* holder = nodetool::get(*node, "node_item")) {
        uieasy::ItemIconParams params;
        params.light1 = true;
        params.renderTag = kTagIcons;
        if (Ref<engine::Node> icon =
                uieasy::createItem(entry.itemId, entry.count, Value(0), params)) {
            icon->setName("item_icon");
            // The cell itself handles the press, so its icon must not take the touch.
            if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) w->setTouchEnabled(false);
            holder->addChild(icon);
        }
    }
    const bool vip = entry.vip > 0;
    if (auto* label = dynamic_cast<engine::Text*>(nodetool::get(*node, "lab_vip"))) {
        label->setVisible(vip);
        // The label names the VIP level needed for the second claim; on days without one, both it
        // and the double mark stay hidden.
        if (vip) label->setString(langtool::formatStr(Value("ui_guild_promote4"), entry.vip));
    }
    setShown(*node, "img_double", vip);
    node->setTouchEnabled(true);
    // The handler keeps the day number and looks up state and reward at press time, so it stays
    // right after the record changes.
    uitool::addUITouchEventListenerEnded(
        node.get(), [this, day](engine::Widget&) { onClickItem(day); }, kPressScale);
    drawTag(*node, "img_bg", kTagBackground);
    drawTag(*node, "img_can_receive", kTagCanReceive);
    drawTag(*node, "img_selected", kTagSelected);
    drawTag(*node, "lab_vip", kTagVip);
    drawTag(*node, "img_double", kTagDouble);
    drawTag(*node, "img_coutinue", kTagPulse);
    drawTag(*node, "img_mask", kTagMask);
    if (engine::Node* tick = nodetool::get(*node, "img_tick")) tick->setDrawTag(kTagTick);
    scItems_->addChild(node);
    // The list holds a reference to each cell, which resetShow, the layout and cellWidget work
    // from.
    cells_.push_back({day, node});
}

void Activity127::layOutCells() {
    // Sorting here ties the grid order to the day number rather than to the order of building. At
    // six per line, 31 days fill five lines and leave one cell on a sixth.
    std::sort(cells_.begin(), cells_.end(),
              [](const Cell& a, const Cell& b) { return a.day < b.day; });
    uieasy::Nodes nodes;
    for (const Cell& c : cells_)
        nodes.push_back(c.node.get());
    uieasy::ScrollArrangeParams p;
    p.node = scItems_;
    p.items = nodes;
    p.oneLine = kCellsPerLine;
    p.gap = {0, kCellGapDown};
    p.changeSize = true;
    p.maxSize = scItems_->getContentSize();
    uieasy::arrangeItemsForScrollView(p);
}

ItemState Activity127::judgeThisDayItemState(int64_t day) const {
    return activity127::dayState(day, record_, todayVip());
}

// The claimed sign counts are the table's values; its keys are ignored.
bool Activity127::judgeIsReceivedRL(int64_t k) const {
    bool found = false;
    if (const ::Table* t = rewardLine_.tablePtr())
        t->forEach([&](const Value&, const Value& v) {
            if (wholeOf(v) == k) found = true;
        });
    return found;
}

// The price depends on how many make-ups the record already counts. The button label and the
// purchase check both take it from here, so they agree; with no price found, currency and amount
// are both 0.
std::pair<Value, double> Activity127::reSignPrice() const {
    const std::optional<uieasy::Price> price =
        uieasy::getPriceByID(Value(kReSignPriceId), Value(record_.reSignTimes));
    if (!price) return {Value(0), 0};
    return {price->currency, price->amount};
}

void Activity127::showPrice(engine::Widget& panel) {
    engine::Node* holder = panel.getChildByPath("btn_fix.node_cost");
    if (!holder) return;
    const auto [currency, amount] = reSignPrice();
    // The old price is removed first, since this runs on every redraw and the nodes would pile up.
    holder->removeAllChildren();
    Ref<engine::Node> cost =
        uieasy::createCYNCommonUI(currency, Value(amount),
                                  makeMap({{"fontSize", kCostFont},
                                           {"outline", kCostOutline},
                                           {"scale", kCostIconScale},
                                           {"color", makeList({255, 255, 255})}}));
    if (cost) holder->addChild(cost);
}

void Activity127::resetShow() {
    if (!built_) return;
    for (const Cell& c : cells_) {
        engine::Widget& node = *c.node;
        // Every mark is cleared before the state is drawn, so a cell that has moved on keeps
        // nothing from its former state.
        for (const char* part : {"img_can_receive", "img_selected", "img_coutinue", "img_mask"})
            setShown(node, part, false);
        pulse(node, false);
        switch (judgeThisDayItemState(c.day)) {
            case ItemState::CanReceive1:
                setShown(node, "img_can_receive", true);
                break;
            case ItemState::Received:
                setShown(node, "img_mask", true);
                break;
            // Shows the ordinary claim frame plus the beating mark, which sets the second claim
            // apart from the first.
            case ItemState::CanReceive2:
                setShown(node, "img_can_receive", true);
                setShown(node, "img_coutinue", true);
                pulse(node, true);
                break;
            case ItemState::UnReceive:
                break;
        }
    }
    engine::Widget& panel = *shownPanel();
    showPrice(panel);
    const ItemState today = judgeThisDayItemState(activity127::todayIndex(record_));
    // True while signs are still to be caught up, as with 5 of 8.
    const bool missing = record_.signTimes < record_.sign2;
    setShown(panel, "btn_sign", today != ItemState::Received);
    // Make-up is offered only once today's ordinary sign is done. Between the first and second
    // claim both buttons show.
    setShown(panel, "btn_fix",
             missing && (today == ItemState::Received || today == ItemState::CanReceive2));
    auto* count = dynamic_cast<engine::Text*>(panel.getChildByName("lab_count"));
    if (!activity127::variant(id()).lineRewards) {
        if (count)
            count->setString(formatText(
                "%s %s/%s", langtool::getStr(Value("activity127_sign_in_times_in_this_month")),
                record_.signTimes, record_.sign2));
        return;
    }
    if (count) count->setString(formatText("%s/%s", record_.signTimes, record_.sign2));
    const double month = static_cast<double>(days_.size());
    // The bar runs over the whole month, not up to sign2: 14 signs in 28 days give 50 percent.
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(panel.getChildByName("bar_reward")))
        bar->setPercent(month > 0 ? static_cast<double>(record_.signTimes) / month * 100 : 0);
    for (const Marker& m : markers_) {
        const bool claimed = judgeIsReceivedRL(m.k);
        const bool reached = record_.signTimes >= m.k;
        setShown(*m.node, "img_received", claimed);
        // Only a reward that is reached and not yet taken glows.
        setShown(*m.node, "panel_icon.node_icon.spine_bg_light", reached && !claimed);
        // Both shaders are set explicitly, because a marker drawn grey earlier must return to
        // normal when its count is reached.
        if (engine::Node* icon = m.node->getChildByName("panel_icon")) {
            if (!reached)
                gCache.setHSLGrayShader(*icon);
            else
                gCache.setShader(*icon, "normal");
        }
    }
}

// Shared path for signing, make-up and line rewards. The raw `this` in the callback is used only
// after the weak reference shows that the page still exists.
void Activity127::send(std::string_view request, std::vector<Value> args) {
    if (!gGameNet) return;
    WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogic(
        request,
        [weak, this](const Value& reply) {
            if (!weak.get()) return;
            // The record must be read before the redraw, or the cells would show the state from
            // before the claim.
            readRecord();
            resetShow();
            const Value reward = reply.get("data").get("reward");
            // The award window opens only for a reward table with entries.
            if (const ::Table* t = reward.tablePtr(); t && t->size() > 0)
                uieasy::showAwards(reward);
        },
        std::move(args), ReplyOwner(this));
}

// Serves both claims of a day through the same request. An unsigned day goes straight to sending;
// a day signed once needs a VIP level, and a finished day stops here.
void Activity127::btnSignHandler() {
    if (days_.empty()) return;
    if (record_.signDoneType == static_cast<int64_t>(SignType::VipSigned)) return;
    if (record_.signDoneType == static_cast<int64_t>(SignType::Signed)) {
        const int64_t need = todayVip();
        if (need <= 0) return;
        // A player record without a level counts as 0. If the day needs 3 and the player has 2,
        // the message box appears and nothing is sent.
        const double own = numberOf(uieasy::hostPlayer().get("vip")).value_or(0);
        if (own < static_cast<double>(need)) {
            uieasy::showMessageBox(
                makeMap({{"content",
                          langtool::formatStr(Value("activity127_vip_level_is_not_enough"), need)},
                         {"yesText", "sm_confirm"},
                         {"noText", "sm_cancel"},
                         {"yesCb", Value::function([](Args) -> Value {
                              // Confirming leads to the recharge view and cancelling does nothing;
                              // neither path sends the sign request.
                              stackFromControl("btn_sign", kRechargeView);
                              return Value();
                          })},
                         {"noCb", Value::function([](Args) -> Value { return Value(); })}}));
            return;
        }
    }
    send(activity127::variant(id()).SignUrl);
}

void Activity127::btnFixHandler() {
    // Repeats the button's condition for missing signs, so a press with none to catch up spends
    // nothing.
    if (days_.empty() || record_.signTimes >= record_.sign2) return;
    const auto [currency, amount] = reSignPrice();
    WeakRef<ViewBase> weak = weakSelf();
    // The request is sent from the currency check's callback, which may come after the page has
    // gone, hence the weak reference.
    uieasy::checkCurrencyEnoughAndCall(currency, Value(amount), [weak, this] {
        if (weak.get()) send(activity127::variant(id()).ReSignUrl);
    });
}

void Activity127::showItemTip(const Value& itemId, const Value& count, engine::Widget* near) const {
    // A day or marker without a usable reward has no item to describe.
    if (itemId.isNil()) return;
    uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                         makeMap({{"itemId", itemId}, {"count", count}}), near);
}

// A claimable cell acts as the sign button, VIP check included; any other cell only shows its
// reward's tip.
void Activity127::onClickItem(int64_t day) {
    const ItemState state = judgeThisDayItemState(day);
    if (state == ItemState::CanReceive1 || state == ItemState::CanReceive2) {
        btnSignHandler();
        return;
    }
    const auto it = days_.find(day);
    if (it != days_.end()) showItemTip(it->second.itemId, it->second.count, cellWidget(day));
}

void Activity127::receiveRewardLine(int64_t k) {
    const auto it =
        std::find_if(markers_.begin(), markers_.end(), [k](const Marker& m) { return m.k == k; });
    if (it == markers_.end()) return;
    // Too few signs or a reward already taken shows the tip instead of asking the server.
    if (record_.signTimes < k || judgeIsReceivedRL(k)) {
        showItemTip(it->itemId, it->count, it->node.get());
        return;
    }
    // The request carries the sign count itself, not the marker's position. It needs no variant,
    // as markers are built only where line rewards exist.
    send("dailySignNew/getLineReward", {Value(k)});
}

// Null until the day's cell has been built, and for days outside the configuration.
engine::Widget* Activity127::cellWidget(int64_t day) const {
    for (const Cell& c : cells_)
        if (c.day == day) return c.node.get();
    return nullptr;
}

engine::Widget* Activity127::lineMarker(int64_t k) const {
    for (const Marker& m : markers_)
        if (m.k == k) return m.node.get();
    return nullptr;
}

void Activity127::onClose() {
    // Holds a reference for the whole call, so the page can't be destroyed before the base class
    // has finished closing it.
    Ref<ViewBase> keep(this);
    for (const Cell& c : cells_)
        if (c.node) c.node->removeFromParent();
    cells_.clear();
    ViewBase::onClose();
}

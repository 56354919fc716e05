/*
 * Runs the guild's treasure box panel: it spends the player's exploit on a box, circles a
 * highlight to the one won, throws the won items out and lists past receivers. The guild_box
 * functions work out places, step times, log rows and landing points, and the panel methods turn
 * those into nodes. A tap goes through receive() to the server, the reply starts play(),
 * onViewUpdate() makes the steps as they fall due, and finishHighlight() throws the items. The
 * pair steps_ and nextStep_ decides whether a highlight is running. Thrown items leave through
 * pickUp() or, if still lying there, through onClose().
 */
#include "views/city/guild/guild_treasure_box.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<GuildTBPanel> kRegistration{GuildTBPanel::kViewName};

constexpr std::string_view kTag = "[GuildBox]";
// Full rounds of the boxes made before the last, partial round that ends on the won box.
constexpr int kLaps = 4;
// The waits of stepTimes(), in seconds: the first wait, the factor for the squared step number
// that shortens the next one, the threshold below which shortening ends, and the fixed wait used
// from then on.
constexpr double kFirstDelay = 0.2;
constexpr double kDelayFall = 0.003;
constexpr double kDelayFloor = 0.15;
constexpr double kFastDelay = 0.1;
constexpr double kBoxScale = 1.2;
constexpr double kThrownScale = 0.8;
constexpr double kJumpSeconds = 0.3;
constexpr double kFirstJumpHeight = 200;
constexpr double kSecondJumpHeight = 100;
constexpr double kThrowReach = 400;
constexpr double kSecondJumpLead = 50;
constexpr int kDarkStyle = 1;

// Index 0 belongs to quality 1, so the order matters. qualityText() takes its upper limit from the
// length of this array.
constexpr const char* kQualityKeys[] = {
    "guild_receive_white_treasure_box", "guild_receive_green_treasure_box",
    "guild_receive_blue_treasure_box", "guild_receive_purple_treasure_box",
    "guild_receive_yellow_treasure_box"};

// Gives nil when the host has no reader for guild records, which remainingText() then shows as a
// count of 0.
Value guildRecord(int64_t id) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    return host.guildExInfo ? host.guildExInfo(id) : Value();
}

// Read afresh on each call, so the cost drawn in onCreate() and the amount checked in receive()
// each follow the setting at that moment. A missing or non-numeric setting falls back to the
// default price.
int64_t price() {
    const Value v = easy::settingInForce("GUILD_BOX_OPEN_PRICE");
    return v.isNumber() ? v.toInt() : guild_box::kDefaultPrice;
}

int64_t boxId(int place) {
    return guild_box::kFirstBoxId + place - 1;
}

// A value between the two bounds, in whichever order they come.
double between(Random& random, double a, double b) {
    // Sorting the bounds lets throwPath() pass them unchanged for a leftward throw, where the far
    // bound is the smaller one.
    const double lo = std::min(a, b), hi = std::max(a, b);
    return lo + random.nextDouble() * (hi - lo);
}

// Does nothing for a null node or for one that is no text label, because the cast yields null in
// both cases. drawLog() uses this for row parts that may be absent.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Text*>(node)) label->setString(text);
}

}  // namespace

namespace guild_box {

// Compares without rounding: 60003 gives place 3, while 60003.5 and 60006 give nothing.
std::optional<int> boxPlace(const Value& id) {
    if (!id.isNumber()) return std::nullopt;
    const double n = id.asNumber();
    for (int place = 1; place <= kBoxCount; ++place)
        if (n == static_cast<double>(boxId(place))) return place;
    return std::nullopt;
}

// Wraps the step number round the boxes: step 5 lights box 5, step 6 box 1 again, and step 23, the
// last one for place 3, lights box 3. Steps must start at 1.
int litBox(int step) {
    return (step - 1) % kBoxCount + 1;
}

// Adds up the waits into times since the start. The first four steps fall at 0.2, 0.397, 0.582 and
// 0.74; after that each wait is 0.1. Place 3 has 23 steps, so its last one comes at 0.74 + 19 x
// 0.1 = 2.64 seconds.
std::vector<double> stepTimes(int place) {
    std::vector<double> times;
    const int steps = kLaps * kBoxCount + place;
    double delay = kFirstDelay, at = 0;
    for (int i = 1; i <= steps; ++i) {
        at += delay;
        times.push_back(at);
        delay -= i * i * kDelayFall;
        // After step 4 the wait would be 0.158 - 0.048 = 0.11, below the floor, so it becomes 0.1.
        // Each later subtraction falls below the floor too, which keeps the wait from reaching
        // zero or going negative.
        if (delay < kDelayFloor) delay = kFastDelay;
    }
    return times;
}

std::string remainingText(int place, const Value& boxRecord) {
    std::string count;
    if (place == 1)
        count = langtool::getUIStr(Value("sm_unlimited"));
    else
        count = formatText("%s", boxRecord.isTable() ? boxRecord.get(boxId(place)).toInt(0) : 0);
    return formatText("%s:%s", langtool::getUIStr(Value("sm_remaining")), count);
}

// Works in two passes: first the usable records are collected and sorted, then date rows are put
// between them. Sorting has to come first, because a date row depends on the neighbour above.
std::vector<LogRow> buildLog(const Value& entries, int64_t now, int* dropped) {
    std::vector<LogRow> kept;
    int left = 0;
    if (entries.isTable())
        entries.asTable().forEach([&](const Value&, const Value& v) {
            const Value timer = v.isTable() ? v.get("logTimer") : Value();
            if (!timer.isNumber()) {
                ++left;
                return;
            }
            kept.push_back({false, static_cast<int64_t>(timer.asNumber()), v});
        });
    if (dropped) *dropped = left;
    // A stable sort keeps records with equal times in the order in which the table gave them.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const LogRow& a, const LogRow& b) { return a.time > b.time; });
    std::vector<LogRow> rows;
    // value_or(true) treats a failed day comparison as the same day, so no date row appears on
    // uncertain grounds.
    if (!kept.empty() && kept.front().time < now &&
        !timetool::isSameDay(kept.front().time, now).value_or(true))
        rows.push_back({true, now, Value()});
    for (size_t i = 0; i < kept.size(); ++i) {
        // With now on day 3 and entries on days 3 and 2, the rows are the day 3 entry, a day 3
        // date row, then the day 2 entry. With entries on day 2 only, a date row of day 3 stands
        // on top and none follows.
        if (i > 0 && !timetool::isSameDay(kept[i - 1].time, kept[i].time).value_or(true))
            rows.push_back({true, kept[i - 1].time, Value()});
        rows.push_back(kept[i]);
    }
    return rows;
}

std::string logClock(int64_t time) {
    const std::tm at = clocks::deviceLocalTime(time);
    return fmt::format("{:02d}:{:02d}", at.tm_hour, at.tm_min);
}

std::string logDate(int64_t time) {
    const std::tm at = clocks::deviceLocalTime(time);
    // std::tm counts years from 1900 and months from 0, hence the two additions.
    return fmt::format("{:04d}-{:02d}-{:02d}", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday);
}

// A row without itemQuality counts as quality 1. The range test guards the array index: quality 3
// reads index 2, the blue key, and quality 6 gives nothing.
std::optional<QualityText> qualityText(const Value& id) {
    const Value row = tsv::commonRow("item", id);
    if (!row.isTable()) return std::nullopt;
    const int64_t quality = row.getInt("itemQuality", 1);
    if (quality < 1 || quality > static_cast<int64_t>(std::size(kQualityKeys))) return std::nullopt;
    return QualityText{kQualityKeys[quality - 1], quality};
}

ThrowPath throwPath(engine::Vec2 start, Random& random) {
    // One direction is drawn for both jumps, so their sideways reach is taken to the same side.
    const double d = random.nextInt(0, 10) > 5 ? -1 : 1;
    ThrowPath path;
    // The inner draw picks the far bound and the outer one a point before it, which favours
    // landings near the start. From x 500 going right, an inner draw of 700 leaves 500 to 700 for
    // the landing.
    path.first.x = between(random, start.x, between(random, start.x, start.x + kThrowReach * d));
    path.first.y = between(random, kLowY1, kHighY1);
    // Here the near bound lies 50 ahead of the first landing. From x 600 going right, an inner
    // draw of 800 gives 650 to 800, while one of 620 gives 620 to 650, with the bounds swapped by
    // between().
    path.second.x = between(random, path.first.x + kSecondJumpLead * d,
                            between(random, path.first.x, path.first.x + kThrowReach * d));
    path.second.y = between(random, kLowY2, kHighY2);
    return path;
}

// A nil sum becomes a table on the first call, so callers can tell from isTable() whether anything
// was added. Counts of the same id add up, 3 and 2 making 5, and a non-numeric count adds 0.
void addRewards(Value& sum, const Value& itemId, const Value& count) {
    if (!sum.isTable()) sum = makeTable();
    sum.set(itemId, sum.get(itemId).toNumber(0) + count.toNumber(0));
}

}  // namespace guild_box

// ---- GuildTBPanel ----------------------------------------------------------------------------

void GuildTBPanel::bindNodes() {
    // boxes_ is indexed from 0 while places and layout names start at 1, so place 3 is boxes_[2]
    // and the node "box3".
    boxes_.resize(guild_box::kBoxCount);
    for (int i = 0; i < guild_box::kBoxCount; ++i) {
        const std::string path = "panel_box.panel_boxes.box" + std::to_string(i + 1);
        Box& b = boxes_[static_cast<size_t>(i)];
        b.root = bind<engine::Node>(path);
        b.icon = bind<engine::Node>(path + ".node_icon");
        b.highlight = bind<engine::Node>(path + ".img_highlight");
        b.remaining = bind<engine::Text>(path + ".lab_remaining");
    }
    nodeExploit_ = bind<engine::Node>("panel_box.node_jungong");
    btnReceive_ = bind<engine::Button>("panel_box.btn_receive");
    nodeCost_ = bind<engine::Node>("panel_box.btn_receive.node_cost");
    btnRule_ = bind<engine::Button>("panel_box.btn_rule");
    listLog_ = bind<engine::ListView>("panel_box.list_log");
    logItem_ = bind<engine::Widget>("panel_box.panel_log_item");
    noReceiver_ = bind<engine::Node>("panel_box.sm_no_one_receive_guild_box");
    rewardLayer_ = bind<engine::Node>("node_reward");
    blocker_ = bind<engine::Widget>("panel_block");
}

void GuildTBPanel::onCreate(Args) {
    // Layers, the enter animation and the tap handlers are set up on the first run only; what
    // follows this block is redrawn on each run.
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkStyle);
        doEnterAni();
        logItem_->setVisible(false);
        widgetex::onClick(*btnReceive_, [this](const widgetex::ClickPayload&) { receive(); });
        widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) {
            stackFromControl("btn_rule", "common.help_view",
                             {makeMap({{"startId", Value(kHelpPage)}})});
        });
    }
    blocker_->setVisible(playing());
    // Emptied first, or a repeated onCreate() would stack a second cost widget on the old one.
    nodeCost_->removeAllChildren();
    if (Ref<engine::Node> cost = uieasy::createCYNCommonUI(
            Value(guild_box::kMilitaryExploit), Value(price()),
            makeMap({{"node", uieasy::margs::handle(Ref<engine::Node>(nodeCost_))}})))
        nodeCost_->addChild(cost);
    drawBoxes();
    drawExploit();
    fetchLog();
}

void GuildTBPanel::drawBoxes() {
    const Value record = guildRecord(guild_box::kBoxRecord);
    for (int place = 1; place <= guild_box::kBoxCount; ++place) {
        Box& b = boxes_[static_cast<size_t>(place - 1)];
        b.remaining->setString(guild_box::remainingText(place, record));
        // An icon is built once and then kept, so later calls only renew the counts.
        if (!b.icon->getChildren().empty()) continue;
        Ref<engine::Node> icon = uieasy::createItem(Value(boxId(place)));
        if (!icon) continue;
        icon->setName("box_icon");
        icon->setScale(kBoxScale);
        if (auto* widget = dynamic_cast<engine::Widget*>(icon.get())) {
            widget->setTouchEnabled(true);
            const int64_t id = boxId(place);
            widgetex::onClick(*widget, [widget, id](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                     makeMap({{"itemId", id}, {"count", 0}}), widget);
            });
        }
        b.icon->addChild(icon);
    }
}

void GuildTBPanel::drawExploit() {
    nodeExploit_->removeAllChildren();
    const Value held = uieasy::hostPlayer().get("militaryExploit");
    if (Ref<engine::Node> widget = uieasy::createCYNCommonUI(
            Value(guild_box::kMilitaryExploit), Value(held.toNumber(0)),
            makeMap({{"node", uieasy::margs::handle(Ref<engine::Node>(nodeExploit_))}})))
        nodeExploit_->addChild(widget);
}

void GuildTBPanel::fetchLog() {
    views::sendFromScreen<GuildTBPanel>(weakSelf(), kLog, {Value(guild_box::kLogType)},
                                        [](GuildTBPanel& panel, const Value& reply) {
                                            const Value data = reply.get("data");
                                            // Without data the log already on screen stays as it
                                            // is.
                                            if (data.isNil()) return;
                                            panel.drawLog(data);
                                        });
}

void GuildTBPanel::drawLog(const Value& entries) {
    int dropped = 0;
    log_ = guild_box::buildLog(entries, static_cast<int64_t>(std::floor(timetool::getTime())),
                               &dropped);
    if (dropped > 0)
        logf(LogLevel::Warn, kTag, "{} log values are no records with a time: left out", dropped);
    listLog_->removeAllItems();
    const bool empty = log_.empty();
    listLog_->setVisible(!empty);
    noReceiver_->setVisible(empty);
    for (const guild_box::LogRow& r : log_) {
        // The layout's row is only a hidden template; each log row is a shown clone of it. Both
        // kinds of row share its nodes and hide the parts they do not use.
        Ref<engine::Widget> row = nodetool::cloneShown(*logItem_);
        if (!row) continue;
        engine::Node* date = nodetool::get(*row, "lab_date");
        if (r.dateRow) {
            setText(date, guild_box::logDate(r.time));
            for (const char* n : {"lab_time", "lab_name", "lab_quality", "img_bg"})
                if (engine::Node* node = nodetool::get(*row, n)) node->setVisible(false);
        } else {
            if (date) date->setVisible(false);
            setText(nodetool::get(*row, "lab_time"), guild_box::logClock(r.time));
            setText(nodetool::get(*row, "lab_name"), r.entry.getString("playerName"));
            engine::Node* quality = nodetool::get(*row, "lab_quality");
            const std::optional<guild_box::QualityText> text =
                guild_box::qualityText(r.entry.get("boxId"));
            // Hidden when no quality text exists, so the template's own text does not show
            // through.
            if (quality) quality->setVisible(text.has_value());
            if (auto* label = dynamic_cast<engine::Text*>(quality); label && text) {
                label->setString(langtool::getStr(Value(text->key)));
                label->setTextColor(uieasy::parts::color4(
                    ui::ITEM_QUALITY_COLOR_DARK.find(text->quality).value_or(ui::TEXT_COLOR[9])));
            }
        }
        listLog_->pushBackCustomItem(row);
    }
    listLog_->jumpToTop();
}

void GuildTBPanel::receive() {
    if (playing()) return;
    // The currency check and the reply run their callbacks later, so they carry a weak handle
    // instead of this.
    WeakRef<ViewBase> weak = weakSelf();
    uieasy::checkCurrencyEnoughAndCall(Value(guild_box::kMilitaryExploit), Value(price()), [weak] {
        views::sendFromScreen<GuildTBPanel>(weak, kOpen, {},
                                            [](GuildTBPanel& panel, const Value& reply) {
                                                const Value data = reply.get("data");
                                                if (!data.isTable()) return;
                                                // The new balance shows at once, while the box
                                                // counts wait for the end of the highlight, so that
                                                // they do not give the result away early.
                                                panel.drawExploit();
                                                panel.play(data);
                                            });
    });
}

// Only stores the result and the step times; the movement itself is left to onViewUpdate().
// Setting steps_ with nextStep_ at 0 is what makes playing() true.
void GuildTBPanel::play(const Value& data) {
    if (playing() || !data.isTable()) return;
    const std::optional<int> place = guild_box::boxPlace(data.get("boxId"));
    if (!place || data.get("reward").isNil()) {
        logf(LogLevel::Warn, kTag, "box reply without a box or a reward: nothing played");
        return;
    }
    wonPlace_ = *place;
    wonReward_ = data.get("reward");
    steps_ = guild_box::stepTimes(*place);
    nextStep_ = 0;
    elapsed_ = 0;
    blocker_->setVisible(true);
}

void GuildTBPanel::onViewUpdate(double dt) {
    if (!playing()) return;
    elapsed_ += dt;
    // A long frame catches up: 0.5 seconds after the start, the steps at 0.2 and 0.397 are both
    // made and box 2 ends up lit. playing() is tested first so that steps_ is never read past its
    // end.
    while (playing() && elapsed_ >= steps_[nextStep_]) {
        ++nextStep_;
        light(guild_box::litBox(static_cast<int>(nextStep_)));
    }
    if (!playing()) finishHighlight();
}

void GuildTBPanel::light(int box) {
    for (int i = 0; i < guild_box::kBoxCount; ++i)
        boxes_[static_cast<size_t>(i)].highlight->setVisible(i + 1 == box);
}

int GuildTBPanel::litBoxShown() const {
    for (int i = 0; i < guild_box::kBoxCount; ++i)
        if (boxes_[static_cast<size_t>(i)].highlight->isVisible()) return i + 1;
    return 0;
}

void GuildTBPanel::finishHighlight() {
    // Both must be reset together: nextStep_ at 0 with the steps still there would make playing()
    // true and run the highlight again.
    steps_.clear();
    nextStep_ = 0;
    throwRewards(wonPlace_);
    drawBoxes();
    blocker_->setVisible(false);
    // Redraws from the guild record held locally instead of sending another log request.
    const Value entries = guildRecord(guild_box::kLogRecord).get(int64_t{2});
    if (entries.isTable()) drawLog(entries);
}

void GuildTBPanel::throwRewards(int place) {
    engine::Node* icon = boxes_[static_cast<size_t>(place - 1)].icon;
    // The content size ignores scale, so the icon's scale is applied by hand: a height of 100 puts
    // the start 120 above the icon node's origin.
    const double height = icon->getChildren().empty()
                              ? 0
                              : icon->getChildren()[0]->getContentSize().height * kBoxScale;
    // The icon and the reward layer have different parents, so the point goes through world space.
    const engine::Vec2 start = rewardLayer_->convertToNodeSpace(icon->convertToWorldSpace({0, 0})) +
                               engine::Vec2(0, height);
    for (const auto& [id, count] : uieasy::rewardItems(wonReward_)) {
        Ref<engine::Node> item = uieasy::createItem(id, count);
        auto* widget = dynamic_cast<engine::Widget*>(item.get());
        if (!widget) continue;
        widget->setName("thrown_item");
        widget->setScale(kThrownScale);
        widget->setPosition(start);
        widget->setTouchEnabled(true);
        const guild_box::ThrowPath path = guild_box::throwPath(start, generalRandom());
        // jumpBy takes offsets, not targets, so each landing point is given relative to the one
        // before.
        widget->runAction(engine::actions::sequence(
            {engine::actions::jumpBy(kJumpSeconds, path.first - start, kFirstJumpHeight, 1),
             engine::actions::jumpBy(kJumpSeconds, path.second - path.first, kSecondJumpHeight,
                                     1)}));
        widgetex::onClick(*widget,
                          [this, widget](const widgetex::ClickPayload&) { pickUp(*widget); });
        rewardLayer_->addChild(item);
        // The layer owns the item; thrown_ holds a weak handle, plus the id and count needed to
        // show the award later.
        thrown_.push_back({WeakRef<engine::Widget>(widget), id, count});
    }
    wonReward_ = Value();
}

std::vector<engine::Widget*> GuildTBPanel::thrownItems() const {
    std::vector<engine::Widget*> lying;
    for (const Thrown& t : thrown_)
        if (engine::Widget* w = t.node.get(); w && w->getParent()) lying.push_back(w);
    return lying;
}

// An item no longer in thrown_ is ignored, so a repeated tap shows no second award. The award is
// built before the erase, which invalidates the iterator.
void GuildTBPanel::pickUp(engine::Widget& item) {
    auto it = std::find_if(thrown_.begin(), thrown_.end(),
                           [&](const Thrown& t) { return t.node.get() == &item; });
    if (it == thrown_.end()) return;
    Value one;
    guild_box::addRewards(one, it->itemId, it->count);
    thrown_.erase(it);
    item.removeFromParent();
    uieasy::showAwards(one);
}

// Sums up what still lies on the panel before the base class closes it, and shows the sum
// afterwards. Several lots of one item appear as a single total, and with nothing left the sum
// stays nil and no display opens.
void GuildTBPanel::onClose() {
    Value sum;
    for (const Thrown& t : thrown_)
        if (engine::Widget* w = t.node.get(); w && w->getParent())
            guild_box::addRewards(sum, t.itemId, t.count);
    // Closed before the highlight ended (the blocker takes the taps, other roads do not): the
    // reward not yet thrown is shown with the rest.
    if (playing())
        for (const auto& [id, count] : uieasy::rewardItems(wonReward_))
            guild_box::addRewards(sum, id, count);
    // Clearing the list and the steps leaves nothing to count again should onClose() run a second
    // time.
    thrown_.clear();
    steps_.clear();
    nextStep_ = 0;
    ViewBase::onClose();
    if (sum.isTable()) uieasy::showAwards(sum);
}

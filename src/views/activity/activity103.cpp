/*
 * Runs a paid spin whose result comes from the server and is played out on a reel of digit
 * columns. A tap passes the allowance and gold checks, the request goes out, and the amount in the
 * reply sets how many steps each column takes; the end of one step starts the next until all
 * columns have stopped. Two flags cover the whole road: inFlight_ from sending to reply, pulling_
 * from the reply to shortly after the last stop. The count of pulls made picks the next stake.
 */
#include "views/activity/activity103.h"

#include <random>
#include <string>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/json.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<Activity103> kRegistration{Activity103::kViewName};

constexpr int64_t kGold = 10002;
constexpr int64_t kPullsTimesId = 10080;
constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
constexpr int64_t kRechargeVipPage = 2;
constexpr double kStartGuard = 1;
constexpr double kCatPullSeconds = 0.3;
constexpr double kLineGap = 10;
constexpr int kCoins = 11;
// Just after the last coin lands: coin 11 needs 0.1 + 0.6 + 0.5 = 1.2 seconds in flyCoins(), so
// more coins or longer moves need a larger value here.
constexpr double kGoldShowDelay = 1.3;

// One generator with a fixed seed serves the whole run, so the coin scatter follows the same
// sequence after each start.
std::mt19937& coinDraws() {
    static std::mt19937 draws(103);
    return draws;
}

double drawIn(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(coinDraws());
}

engine::Text* textIn(engine::Node& parent, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(parent, name));
}

// The progress record the reply merged for the activity; nil when it carries none.
Value replyProgress(const Value& reply, int64_t id) {
    // A key may be held as a number or as its text, so both are tried at each level.
    auto at = [](const Value& t, int64_t key) {
        const Value v = t.get(key);
        return v.isNil() ? t.get(std::to_string(key)) : v;
    };
    return at(at(at(reply.get("data").get("autoStore"), 3), 12), id);
}

}  // namespace

void Activity103::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    cat1_ = bind<engine::Widget>("img_cat1");
    cat2_ = bind<engine::Widget>("img_cat2");
    labTime_ = bind<engine::Text>("lab_time");
    smLeftTime_ = bind("sm_left_time");
    labTotal_ = bind<engine::Text>("lab_total");
    imgTotal_ = bind<engine::Widget>("img_total");
    panelNums_ = bind<engine::Widget>("panel_nums");
    tempNum_ = bind<engine::Widget>("temp_num_ani");
    labCost_ = bind<engine::Text>("lab_cost");
    labMax_ = bind<engine::Text>("lab_max_gold");
    labCount_ = bind<engine::Text>("lab_count");
    btnStart_ = bind<engine::Button>("panel_main.panel_down.btn_start");
    list_ = bind<engine::ListView>("list");
    logTemplate_ = bind<engine::Widget>("node_get_show");
}

// Puts the state back to its start before anything is drawn, since the draw methods read it:
// setCounts() needs made_, and showWinLog() returns early while pulling_ is set or when the record
// equals shownLog_.
void Activity103::onCreate(Args args) {
    if (!args.empty())
        id_ = static_cast<int64_t>(numberOrNumericText(numericKey(args[0])).value_or(103));
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { onClose(); });
    record_ = uieasy::activityRecord(Value(id_));
    made_ = money_cat::pullsMade(uieasy::activityProgress(Value(id_)), 0);
    pulling_ = false;
    inFlight_ = false;
    shownLog_.clear();
    cat1_->setVisible(true);
    cat2_->setVisible(false);
    logTemplate_->setVisible(false);
    showTime();
    labTotal_->setString(
        std::to_string(static_cast<int64_t>(uieasy::getCurrencyCount(Value(kGold)))));
    buildReel();
    setCounts();
    widgetex::onClick(
        *btnStart_, [this](const widgetex::ClickPayload&) { tapStart(); }, kStartGuard);
    showWinLog();
    viewSchedule([this] { tick(); }, 1, 1);
}

void Activity103::tick() {
    showTime();
    showWinLog();
}

void Activity103::showTime() {
    const Value end = record_.get("endTime");
    if (!end.isNumber()) {
        labTime_->setString(langtool::getStr(Value("date_forever")));
    } else {
        // Clamped at 0, so an event already over shows a zero clock and not a negative one.
        const timetool::Duration d =
            timetool::formatSeconds(std::max(0.0, end.asNumber() - timetool::getTime()));
        labTime_->setString(langtool::formatStr(Value("activity103_time_desc"),
                                                std::to_string(d.day),
                                                timetool::formatClock(d.hour, d.min, d.sec)));
    }
    uieasy::setNodesInOneLine({smLeftTime_, labTime_}, kLineGap);
}

// Must run after made_ changes, for tapStart() relies on the canPull_ and stake_ set here. When
// nextVip is not positive there is no level to look up, and nextAllowed stays 0.
void Activity103::setCounts() {
    const Value rows = tsv::common("money_cat");
    const Value vip = uieasy::hostPlayer().get("vip");
    const auto allowed =
        static_cast<int64_t>(uieasy::getFunctionTimesData(Value(kPullsTimesId), vip));
    const auto nextVip =
        static_cast<int64_t>(uieasy::getNextAddFunctionTimesNeedVip(Value(kPullsTimesId)));
    const int64_t nextAllowed = nextVip > 0 ? static_cast<int64_t>(uieasy::getFunctionTimesData(
                                                  Value(kPullsTimesId), Value(nextVip)))
                                            : 0;
    const money_cat::Count count =
        money_cat::countLine(made_, allowed, money_cat::tierCount(rows), nextVip, nextAllowed);
    canPull_ = count.canPull;
    std::vector<Value> values;
    for (int64_t a : count.args)
        values.emplace_back(std::to_string(a));
    labCount_->setString(formatText(langtool::getStr(Value(count.key)),
                                    Args(values.data(), values.size()), MissingArg::Empty));
    const money_cat::Tier tier = money_cat::nextTier(rows, made_);
    stake_ = tier.stake;
    labCost_->setString(std::to_string(tier.stake));
    labMax_->setString(std::to_string(tier.max));
}

// Clones the template once per column, side by side. The distance from num2 to num3 is taken as
// the height of one step and the place of num1 as the bottom of the stack, so the layout must
// space the three labels evenly.
void Activity103::buildReel() {
    tempNum_->setVisible(false);
    panelNums_->removeAllChildren();
    engine::Node* n2 = tempNum_->getChildByName("num2");
    engine::Node* n3 = tempNum_->getChildByName("num3");
    engine::Node* n1 = tempNum_->getChildByName("num1");
    if (!n1 || !n2 || !n3) return;
    stepHeight_ = n3->getPositionY() - n2->getPositionY();
    bottomY_ = n1->getPositionY();
    const double width = tempNum_->getContentSize().width;
    for (int i = 0; i < money_cat::kColumns; ++i) {
        Column& c = columns_[static_cast<size_t>(i)];
        c = Column{};
        c.node = refCast<engine::Widget>(tempNum_->clone());
        if (!c.node) return;
        c.node->setVisible(true);
        c.node->setName("num_" + std::to_string(i + 1));
        c.node->setAnchorPoint({0, 0});
        c.node->setPosition({width * i, 0});
        // The labels start with digits 0, 1, 2 at positions 1, 2, 3, so a fresh column shows 0.
        // They are raw pointers into the clone; c.node holds the reference that keeps them alive.
        for (int j = 0; j < 3; ++j) {
            c.labels[static_cast<size_t>(j)] = textIn(*c.node, "num" + std::to_string(j + 1));
            c.position[static_cast<size_t>(j)] = j + 1;
            c.digit[static_cast<size_t>(j)] = j;
            if (engine::Text* t = c.labels[static_cast<size_t>(j)]) t->setString(std::to_string(j));
        }
        panelNums_->addChild(c.node);
    }
}

// In a built column one label is at position 1, for stepEnded() moves the three positions round in
// a circle. A column that was not built has positions 0 and reads as 0.
std::array<int, money_cat::kColumns> Activity103::reelDigits() const {
    std::array<int, money_cat::kColumns> out{};
    for (size_t i = 0; i < columns_.size(); ++i)
        for (size_t j = 0; j < 3; ++j)
            if (columns_[i].position[j] == 1) out[i] = columns_[i].digit[j];
    return out;
}

// Taps during a request or a spin are dropped without a message. The gold check gets the stake
// last set by setCounts().
void Activity103::tapStart() {
    if (pulling_ || inFlight_) return;
    if (!canPull_) {
        uieasy::showMessageBox(makeMap(
            {{"content", langtool::getStr(Value("activity103_vip_tip"))},
             {"yesText", langtool::getStr(Value("ui_vip_check_vip"))},
             {"yesCb", Value::function([](Args) {
                  stackFromControl("btn_start", kRechargeView, {Value(), Value(kRechargeVipPage)});
                  return Value();
              })},
             {"noCb", true}}));
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    // The weak reference covers a callback that comes after the view has gone; pull() tests the
    // flags again itself, as time may have passed since the tap.
    uieasy::checkGoldEnoughAndCall(Value(stake_), [weak, this] {
        if (weak.get()) pull();
    });
}

void Activity103::pull() {
    // A pull in flight or spinning blocks another, so one tap never pays twice.
    if (pulling_ || inFlight_ || !gGameNet) return;
    inFlight_ = true;
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        "activity/getReward",
        [this](const Value& reply) {
            // inFlight_ ends here and pulling_ is set by spin() in the same callback, so no tap
            // can slip in between.
            inFlight_ = false;
            // The count in the reply wins; made_ + 1 is the fallback when the reply has no
            // progress record for this activity.
            made_ = money_cat::pullsMade(replyProgress(reply, id_), made_ + 1);
            cat1_->setVisible(false);
            cat2_->setVisible(true);
            engine::performWithDelay(
                *this,
                [this] {
                    cat1_->setVisible(true);
                    cat2_->setVisible(false);
                },
                kCatPullSeconds);
            spin(money_cat::amountOf(reply.get("data").get("rewardShow")));
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            if (auto* self = dynamic_cast<Activity103*>(weak.get())) self->inFlight_ = false;
            return true;
        },
        {Value(id_), Value(int64_t{0})}, ReplyOwner(this));
}

// Reads the digits on show before any column moves, so the reel runs on from the last result and
// does not jump back to 0. The step count of a column must be at least 1, because a step is run
// before the count is tested.
void Activity103::spin(int64_t amount) {
    pulling_ = true;
    stopped_ = 0;
    stopOrder_.clear();
    const std::array<int, money_cat::kColumns> target = money_cat::reelDigits(amount);
    const std::array<int, money_cat::kColumns> now = reelDigits();
    for (int i = 0; i < money_cat::kColumns; ++i)
        columns_[static_cast<size_t>(i)].left = money_cat::columnSteps(
            i + 1, now[static_cast<size_t>(i)], target[static_cast<size_t>(i)]);
    for (int i = 0; i < money_cat::kColumns; ++i)
        step(i);
}

// Moves the three labels down by one place. Only the last label carries the callback, so
// stepEnded() runs once per step and not three times; the duration is looked up anew from the
// steps still left.
void Activity103::step(int column) {
    Column& c = columns_[static_cast<size_t>(column)];
    const double seconds = money_cat::stepSeconds(c.left);
    for (size_t j = 0; j < 3; ++j) {
        engine::Text* label = c.labels[j];
        if (!label) continue;
        label->stopAllActions();
        if (j == 2)
            label->runAction(engine::actions::sequence(
                {engine::actions::moveBy(seconds, {0, -stepHeight_}),
                 engine::actions::call([this, column] { stepEnded(column); })}));
        else
            label->runAction(engine::actions::moveBy(seconds, {0, -stepHeight_}));
    }
}

// Each position drops by one, and the label that leaves the bottom goes back to the top with its
// digit raised by 3. From digits 0, 1, 2 one step gives the first label position 3 and digit 3,
// and the column shows 1; from 8, 9, 0 the label with 8 turns to (8 + 3) % 10 = 1. So the shown
// digit rises by one per step, and 9 is followed by 0.
void Activity103::stepEnded(int column) {
    Column& c = columns_[static_cast<size_t>(column)];
    for (size_t j = 0; j < 3; ++j) {
        int& position = c.position[j];
        position -= 1;
        if (position == 0) {
            position = 3;
            c.digit[j] = (c.digit[j] + 3) % 10;
            if (c.labels[j]) c.labels[j]->setString(std::to_string(c.digit[j]));
        }
        // Placed exactly, so the moves never drift.
        if (c.labels[j]) c.labels[j]->setPositionY(bottomY_ + stepHeight_ * (position - 1));
    }
    if (--c.left > 0) {
        step(column);
        return;
    }
    stopOrder_.push_back(column + 1);
    if (++stopped_ == money_cat::kColumns) spinDone();
}

// setCounts() comes before the flag is cleared, so the next tap is checked against the new stake
// and allowance. As it waits until now, the labels keep the old tier while the reel turns.
void Activity103::spinDone() {
    flyCoins();
    setCounts();
    engine::performWithDelay(
        *this, [this] { pulling_ = false; }, kFlagClearDelay);
}

void Activity103::flyCoins() {
    engine::Node* root = getResourceNode();
    if (!root) return;
    const engine::Vec2 from = root->convertToNodeSpace(panelNums_->convertToWorldSpace(
        {panelNums_->getContentSize().width / 2, panelNums_->getContentSize().height / 2}));
    const engine::Vec2 total = root->convertToNodeSpace(labTotal_->convertToWorldSpace(
        {labTotal_->getContentSize().width, labTotal_->getContentSize().height / 2}));
    for (int k = 0; k < kCoins; ++k) {
        Ref<engine::Node> coin = imgTotal_->clone();
        if (!coin) break;
        coin->setName("coin_" + std::to_string(k + 1));
        coin->setScale(0.5);
        coin->setPosition(from);
        coin->setLocalZOrder(100);
        root->addChild(coin);
        const engine::Vec2 scatter(drawIn(-100, 50), -drawIn(0, 50));
        const engine::Vec2 land = total + engine::Vec2(drawIn(50, 70), drawIn(5, 13));
        // Each coin scatters a little, waits longer than the one before it, then flies to a random
        // spot near the right end of the total. The first coin takes 0.9 seconds and the last 1.2,
        // and each removes itself on landing.
        coin->runAction(engine::actions::sequence(
            {engine::actions::moveBy(0.1, scatter), engine::actions::delay(0.3 + 0.03 * k),
             engine::actions::moveTo(0.5, land), engine::actions::removeSelf()}));
    }
    const auto gold = static_cast<int64_t>(uieasy::getCurrencyCount(Value(kGold)));
    engine::performWithDelay(
        *this,
        [this, gold] {
            labTotal_->setString(std::to_string(gold));
            engine::Label* label = labTotal_->getLabel();
            if (!label) return;
            const auto n = static_cast<int>(label->getStringLength());
            for (int i = 0; i < n; ++i) {
                engine::Sprite* letter = label->getLetter(i);
                if (!letter) continue;
                // k counts from the right: in a three-digit total the last digit has k = 0 and is
                // back to normal size after 0.6 seconds, the first has k = 2 and takes 0.7, so the
                // swell settles from right to left.
                const int k = n - 1 - i;
                letter->runAction(
                    engine::actions::sequence({engine::actions::scaleTo(0.4 + 0.03 * k, 1.5),
                                               engine::actions::scaleTo(0.2 + 0.02 * k, 1)}));
            }
        },
        kGoldShowDelay);
}

// Comparing the JSON text of the record with the one last drawn avoids rebuilding the list on each
// tick. During a spin the method returns at once, so the log can't give away the win before the
// reel does; the first tick after pulling_ clears catches up.
void Activity103::showWinLog() {
    if (pulling_) return;
    const uieasy::ScreenHost& host = uieasy::screenHost();
    const Value all = host.serverExInfo
                          ? host.serverExInfo(recordNumber(ServerExRecord::moneyCatWinLog))
                          : Value();
    const Value record = all.isTable() ? all.get(int64_t{1}) : Value();
    if (!record.isTable()) return;
    const std::string text = jsonEncode(record);
    if (text == shownLog_) return;
    shownLog_ = text;
    list_->removeAllItems();
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    int64_t n = 0;
    for (const Value& entry : money_cat::winLogEntries(record)) {
        Ref<engine::Widget> line = refCast<engine::Widget>(logTemplate_->clone());
        if (!line) break;
        line->setVisible(true);
        line->setName("log_" + std::to_string(++n));
        if (engine::Text* name = textIn(*line, "lab_name"))
            name->setString(textOrNumberText(entry.get("name")));
        if (engine::Text* num = textIn(*line, "lab_num"))
            num->setString(std::to_string(money_cat::amountOf(entry.get("rewardShow"))));
        list_->pushBackCustomItem(line);
    }
}

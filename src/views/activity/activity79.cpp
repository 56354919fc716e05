/*
 * Drives a prize wheel: a paid spin goes to the server, the reply names the slots hit, and the
 * pointer turns to the last of them before the rewards are shown. Control runs from pull through
 * onSpinReply and turnPointer to spinEnded. Two flags lock the page meanwhile: sending_ covers the
 * request and inOncePulling_ the animation, and pull starts nothing while either is set. curIdx_
 * holds the slot the pointer was last sent to and is the start of the next turn. bindNodes has to
 * run before onCreate, which uses bound nodes without null checks.
 */
#include "views/activity/activity79.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/game_net.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/fmt_server_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"

namespace {

const mvc::ViewRegistration<Activity79> kRegistration{Activity79::kViewName};

constexpr std::string_view kTag = "[activity]";
constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kHitEffect = "res/spine/activity/gambling_winning/gambling_winning.skel";
constexpr double kPullInterval = 1;
constexpr double kSlotIconScale = 0.6;
constexpr int64_t kMinTurns = 5;
constexpr int64_t kMaxTurns = 6;
constexpr double kFullTurn = 360;
constexpr double kHitSpread = 1.5;
constexpr double kHitLead = 0.8;
constexpr int64_t kOnceScore = 100;
constexpr int kEffectZ = 10;

// The single hit's four steps: the first takes the angle less the last three.
constexpr double kStepSeconds[] = {0.5, 0.4, 0.6, 1.0};
// These sum to 300 degrees, well under the 1800 of kMinTurns full turns, so the rest given to the
// first step stays a forward turn as long as turnDelta is not below -1500.
constexpr double kStepAngles[] = {140, 100, 60};

Value argAt(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

std::string coinPicture(const Value& itemId) {
    const std::string coin = tsv::commonRow("item", itemId).getString("itemIconCoin");
    return coin.empty() ? std::string() : formatText(ui::IMG_PLIST_PATH, coin);
}

void loadCoin(engine::Node* image, const Value& itemId) {
    auto* view = dynamic_cast<engine::ImageView*>(image);
    const std::string picture = coinPicture(itemId);
    if (view && !picture.empty()) view->loadTexture(picture, engine::PictureSource::Frame);
}

}  // namespace

void Activity79::bindNodes() {
    bindShared();
    wheelPanel_ = bind("panel_left.sc_pan");
    pointer_ = bind("panel_left.sc_pan.panel_choose");
    totalIcon_ = bind<engine::ImageView>("panel_total.img_total");
    totalCount_ = bind<engine::Text>("panel_total.lab_total");
    pull1_ = bind<engine::Button>("panel_left.btn_pull1");
    pull10_ = bind<engine::Button>("panel_left.btn_pull10");
    onceScore_ = bind<engine::Text>("panel_left.panel_score.lab_once_score");
}

void Activity79::onCreate(Args args) {
    global_ = Value(argAt(args, 2).isNil() ? 0 : 1);
    openShared(argAt(args, 0), argAt(args, 1));
    const Value cfg = draw_event::tableMember(info_, "trunTableConfig");
    const Value prices = formatServerCfgData(draw_event::tableMember(cfg, "priceTsvData"), {});
    priceRow_ = prices.isTable() ? prices.get(int64_t{1}) : Value();
    // An empty table stands in for a missing price row, so spinPrice has a table to look in; the
    // page still opens and pull refuses the spin.
    if (!priceRow_.isTable()) priceRow_ = makeTable();
    if (!spinPrice(1) || !spinPrice(2))
        logf(LogLevel::Warn, kTag, "activity {}: a spin price is missing: its button does nothing",
             activityId_.describe());
    // chestX divides by this value and barPercent measures against it, so it is set before the
    // chests are built and the bar is shown.
    maxScore_ = draw_event::maxChestScore(config_);
    curIdx_ = 1;
    inOncePulling_ = false;
    sending_ = false;

    showHeader();
    buildWheel();
    widgetex::onClick(
        *pull1_, [this](const widgetex::ClickPayload&) { pull(1); }, kPullInterval);
    widgetex::onClick(
        *pull10_, [this](const widgetex::ClickPayload&) { pull(2); }, kPullInterval);
    buildChests();
    refreshCost();
    setScore();
    setBaoxiangShow();
    setPanelRight();
}

// Kind 1 reads drawCost1 and any other number drawCost2; an empty result means that the kind
// cannot be bought.
std::optional<draw_event::Price> Activity79::spinPrice(int64_t spinType) const {
    return draw_event::price(priceRow_, spinType == 1 ? "drawCost1" : "drawCost2");
}

void Activity79::showHeader() {
    const std::optional<draw_event::Price> once = spinPrice(1);
    if (!once) return;
    loadCoin(totalIcon_, once->itemId);
    totalCount_->setString(numberToText(uieasy::getCurrencyCount(once->itemId)));
    const Value item = once->itemId;
    widgetex::onClick(*btnGet_, [this, item](const widgetex::ClickPayload&) {
        stackOn("btn_get", kObtainView, {item});
    });
}

void Activity79::buildWheel() {
    wheel_.clear();
    const Value slotRows =
        draw_event::tableMember(draw_event::tableMember(info_, "trunTableConfig"), "itemTsvData");
    // Rows are numbered from 1 and the first gap ends the wheel: rows 1, 2 and 4 give two slots.
    // wheel_ counts from 0, so slot k is wheel_[k - 1].
    for (int64_t k = 1;; ++k) {
        const Value slot = slotRows.get(k);
        if (!slot.isTable()) break;
        wheel_.push_back(slot);
    }
    for (int i = 0;; ++i) {
        engine::Node* old = wheelPanel_->getChildByName("slot_" + std::to_string(i + 1));
        if (!old) break;
        old->removeFromParent();
    }
    const engine::Size size = wheelPanel_->getContentSize();
    const engine::Vec2 centre{size.width / 2, size.height / 2};
    uieasy::ItemIconParams params;
    params.light1 = true;
    const int64_t n = slots();
    for (int64_t k = 1; k <= n; ++k) {
        const Value itemId = wheel_[static_cast<size_t>(k - 1)].get("itemId");
        const Value count = wheel_[static_cast<size_t>(k - 1)].get("itemNum");
        Ref<engine::Node> icon = activity::tipItemIcon(itemId, count, params);
        // A slot without an icon still counts in n, so the other icons keep the places that the
        // pointer angles and hit effects are computed from.
        if (!icon) continue;
        icon->setName("slot_" + std::to_string(k));
        icon->setScale(kSlotIconScale);
        const engine::Vec2 at = draw_event::slotPosition(k, n);
        icon->setPosition({centre.x + at.x, centre.y + at.y});
        wheelPanel_->addChild(icon);
    }
}

void Activity79::refreshCost() {
    const std::optional<draw_event::Price> once = spinPrice(1);
    const std::optional<draw_event::Price> ten = spinPrice(2);
    // Both buttons take the coin of the single spin, while each label takes the amount of its own
    // kind and goes blank when that has no price.
    for (engine::Button* button : {pull1_, pull10_}) {
        if (once) loadCoin(button->getChildByName("img_total"), once->itemId);
        const std::optional<draw_event::Price>& p = button == pull1_ ? once : ten;
        if (auto* label = dynamic_cast<engine::Text*>(button->getChildByName("lab_total")))
            label->setString(p ? numberToText(p->amount) : std::string());
    }
    onceScore_->setString(std::to_string(kOnceScore));
}

// Checks in order that no spin is running, that the kind has a price and that the player holds
// enough; a shortfall opens the obtain view for the price item instead of sending anything.
void Activity79::pull(int64_t spinType) {
    if (inOncePulling_ || sending_) return;
    const std::optional<draw_event::Price> price = spinPrice(spinType);
    if (!price) {
        logf(LogLevel::Warn, kTag, "activity {}: no price for spin type {}", activityId_.describe(),
             spinType);
        return;
    }
    const uieasy::ScreenHost& host = uieasy::screenHost();
    const double held = host.itemCount ? host.itemCount(price->itemId) : 0;
    if (held < price->amount) {
        stackOn(spinType == 1 ? "btn_pull1" : "btn_pull10", kObtainView, {price->itemId});
        return;
    }
    WeakRef<ViewBase> weak = weakSelf();
    uieasy::checkCurrencyEnoughAndCall(price->itemId, Value(price->amount), [weak, spinType, this] {
        // In case the callback runs late, the weak reference is tested before a member is touched,
        // and the flags are checked again.
        if (!weak.get() || !gGameNet || inOncePulling_ || sending_) return;
        sending_ = true;
        gGameNet->doServerLogicWithErrorHandle(
            "trunTable/trun",
            [this](const Value& reply) {
                // Cleared before onSpinReply, which sets inOncePulling_ in the same call when
                // there is a slot to turn to, so no tap can slip in between the two locks.
                sending_ = false;
                onSpinReply(reply.get("data"));
            },
            [this](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
                // A failed request has to unlock the page as well, or the spin buttons would stay
                // dead.
                sending_ = false;
                return true;
            },
            {Value(spinType), global_}, ReplyOwner(this));
    });
}

// Updates balance, points, chests and ranking at once, ahead of the pointer; the reward window
// waits for the end of the turn.
void Activity79::onSpinReply(const Value& data) {
    applyRankList(data.get("rankList"));
    const int64_t n = slots();
    std::vector<int64_t> hits;
    const Value shown = data.get("rewardShow");
    if (shown.isTable())
        shown.asTable().forEachIndex([&](int64_t, const Value& slot) {
            // Slots that are not whole numbers from 1 to n are dropped: with 8 slots, 3 and 8 stay
            // while 0, 2.5 and 9 go. Order and repeats are kept.
            const std::optional<double> k = numberOrNumericText(slot);
            if (k && std::floor(*k) == *k && *k >= 1 && *k <= static_cast<double>(n))
                hits.push_back(static_cast<int64_t>(*k));
        });
    if (const std::optional<draw_event::Price> once = spinPrice(1))
        totalCount_->setString(numberToText(uieasy::getCurrencyCount(once->itemId)));
    setScore();
    setBaoxiangShow();
    setRank();
    const Value reward = data.get("reward");
    if (hits.empty()) {
        // Nothing to turn to: the rewards show at once.
        spinEnded(reward);
        return;
    }
    const int64_t last = hits.back();
    const int64_t turns = generalRandom().nextInt(kMinTurns, kMaxTurns);
    // Full turns are added to the way from the old slot to the new one: a delta of 90 degrees and
    // 5 turns give 90 + 1800 = 1890.
    const double angle =
        draw_event::turnDelta(curIdx_, last, n) + static_cast<double>(turns) * kFullTurn;
    // Stored before the animation starts, so pointerSlot() names the target while the pointer is
    // still turning.
    curIdx_ = last;
    lastTurn_ = angle;
    inOncePulling_ = true;
    turnPointer(hits, angle, reward);
}

void Activity79::turnPointer(const std::vector<int64_t>& hits, double angle, const Value& reward) {
    pointer_->stopAllActions();
    auto ended = engine::actions::call([this, reward] { spinEnded(reward); });
    const auto ease = engine::Easing::of(engine::EasingKind::CubicInOut);
    if (hits.size() == 1) {
        // The four steps add up to the whole angle: for 1890 the first takes 1590, then follow
        // 140, 100 and 60. Their times add up to 2.5 seconds, the same as kTurnSeconds.
        const double first = angle - kStepAngles[0] - kStepAngles[1] - kStepAngles[2];
        auto steps =
            engine::actions::sequence({engine::actions::rotateBy(kStepSeconds[0], first),
                                       engine::actions::rotateBy(kStepSeconds[1], kStepAngles[0]),
                                       engine::actions::rotateBy(kStepSeconds[2], kStepAngles[1]),
                                       engine::actions::rotateBy(kStepSeconds[3], kStepAngles[2])});
        pointer_->runAction(engine::actions::sequence({engine::actions::ease(steps, ease), ended}));
        return;
    }
    pointer_->runAction(engine::actions::sequence(
        {engine::actions::ease(engine::actions::rotateBy(kTurnSeconds, angle), ease),
         engine::actions::delay(kSettleSeconds), ended}));
    const engine::Size size = wheelPanel_->getContentSize();
    const int64_t n = slots();
    const double m = static_cast<double>(hits.size());
    for (size_t j = 1; j <= hits.size(); ++j) {
        const engine::Vec2 at = draw_event::slotPosition(hits[j - 1], n);
        const engine::Vec2 place{size.width / 2 + at.x, size.height / 2 + at.y};
        // With 10 hits the effects start 0.15 seconds apart, from 0.95 to 2.3 seconds, so the last
        // begins before the turn of 2.5 seconds is over. place is captured by value because the
        // loop has ended by then.
        engine::performWithDelay(
            *this,
            [this, place] {
                Ref<engine::SkeletonAnimation> effect =
                    engine::SkeletonAnimation::createWithFile(kHitEffect);
                if (!effect) return;
                effect->setName("hit_effect");
                effect->setPosition(place);
                wheelPanel_->addChild(effect, kEffectZ);
                spinetool::playActions(*effect, {"play"}, spinetool::Loop::No,
                                       spinetool::RemoveWhenDone::Yes);
            },
            static_cast<double>(j) * kHitSpread / m + kHitLead);
    }
}

// Ends both paths, the turn and the reply without hits. Unlocking comes before the reward window,
// and a reward that is empty or no table opens none.
void Activity79::spinEnded(const Value& reward) {
    inOncePulling_ = false;
    const ::Table* t = reward.tablePtr();
    if (t && t->size() > 0) uieasy::showAwards(reward);
}

DrawEventScreen::RankLook Activity79::rankLook() const {
    RankLook look;
    look.ownColour = 10;
    look.otherColour = 9;
    look.firstIconX = 220;
    look.cooperative = true;
    return look;
}

// Taking off half the width centres a left-anchored chest on its share of the bar: with a need of
// 50 out of 200, a bar 400 wide and a chest 60 wide, x is 100 - 30 = 70.
double Activity79::chestX(size_t, size_t, const Value& row) const {
    return draw_event::chestNeed(row) / maxScore_ * bar_->getContentSize().width -
           chestTemplate_->getContentSize().width / 2;
}

// The chest states are ignored; the points are measured against the same maxScore_ as in chestX,
// so bar and chests share one scale.
double Activity79::barPercent(const std::vector<draw_event::ChestState>&, double points) const {
    return static_cast<double>(draw_event::barByPoints(points, maxScore_));
}

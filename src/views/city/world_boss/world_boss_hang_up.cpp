/*
 * Shows whether the hang-up runs and lets the player start or stop it. The record's `hook`
 * decides: hangUp picks its request by it, and onReply stores the new clock offset and calls
 * resetView, which switches nodes and timer to match. refreshDamage computes the countdown afresh
 * on each reset and each push; between these hangUpCountDown only lowers it once a second. The
 * nodes must be bound before onCreate, which uses them directly.
 */
#include "views/city/world_boss/world_boss_hang_up.h"
#include "utils_ui/ui/nodetool.h"

#include <cmath>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/ui/text.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "views/city/world_boss/world_boss_config.h"

namespace {

const mvc::ViewRegistration<WorldBossHUPanel> kRegistration{WorldBossHUPanel::kViewName};

namespace wbc = world_boss_config;

constexpr std::string_view kHook = "worldBoss/hook";
constexpr std::string_view kCloseHook = "worldBoss/closeHook";
constexpr int64_t kGold = 10002;
constexpr int kCountDownTag = 0;
constexpr int kDarkStyle = 2;

Value bossRecord() {
    return uieasy::hostModule(wbc::ModuleId);
}

double numberOr0(const Value& v) {
    return v.isNumber() ? v.asNumber() : 0;
}

// A setting that is missing, not a number or not above 0 gives the fallback, so the strike gap
// read through here is above 0.
double settingOr(std::string_view name, double fallback) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() && v.asNumber() > 0 ? v.asNumber() : fallback;
}

using nodetool::setShown;

}  // namespace

// With start 100 and gap 60, now 130 leaves 30 seconds, and now 160, exactly on a strike, leaves
// the full 60. fmod keeps the sign of its first operand: now 90 gives -10, raised to 50, which
// leaves 10.
double WorldBossHUPanel::secondsToStrike(double now, double start, double gap) {
    if (gap <= 0) return 0;
    double r = std::fmod(now - start, gap);
    if (r < 0) r += gap;
    return gap - r;
}

void WorldBossHUPanel::bindNodes() {
    btnHangUp_ = bind<engine::Node>("btn_hang_up");
    nodeCost_ = bind<engine::Node>("panel_damage.panel_cost.node_cost");
    panelCost_ = bind<engine::Node>("panel_damage.panel_cost");
    panelSettlement_ = bind<engine::Node>("panel_damage.panel_settlement");
    labTime_ = bind<engine::Text>("panel_damage.panel_settlement.lab_time");
    labDamage_ = bind<engine::Node>("panel_damage.panel_settlement.lab_damage");
    labTotalDamage_ = bind<engine::Node>("panel_damage.panel_settlement.lab_total_damage");
}

void WorldBossHUPanel::onCreate(Args args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkStyle);
    doEnterAni();
    subTime_ = args.size() > 0 ? numberOr0(args[0]) : 0;
    damageGap_ = settingOr("WORLD_BOSS_HOOK_TIME", 60);
    hangUpCost_ = settingOr("WORLD_BOSS_HOOK_COST_GOLD", 20);
    nodeCost_->removeAllChildren();
    if (Ref<engine::Node> cost = uieasy::createCYNCommonUI(
            Value(kGold), Value(hangUpCost_),
            makeMap({{"node", uieasy::margs::handle(Ref<engine::Node>(nodeCost_))}})))
        nodeCost_->addChild(cost);
    if (auto* b = dynamic_cast<engine::Widget*>(btnHangUp_))
        widgetex::onClick(*b, [this](const widgetex::ClickPayload&) { hangUp(); });
    regMsg("push_functionType_1", [this](std::string_view, Args) { refreshDamage(); });
    resetView();
}

void WorldBossHUPanel::onClose() {
    // The flag is set before the message goes out, so a second onClose, even one caused by a
    // listener, posts nothing more.
    if (!closed_) {
        closed_ = true;
        message::postMessage("world_boss_refresh_my_state");
    }
    ViewBase::onClose();
}

void WorldBossHUPanel::resetView() {
    const Value record = bossRecord();
    const Value hook = record.isTable() ? record.get("hook") : Value();
    if (hook.isNil()) {
        logWarn("[world_boss]", "hang-up without its state in the world boss record");
        closeViewSoon(*this);
        return;
    }
    const bool on = hook.truthy();
    // The timer is touched only when the state differs from counting_. A reply that leaves the
    // hang-up on keeps the running timer instead of adding a second one.
    if (on && !counting_) {
        viewSchedule([this] { hangUpCountDown(); }, 1, 1, kCountDownTag);
        counting_ = true;
    } else if (!on && counting_) {
        viewUnSchedule(kCountDownTag);
        counting_ = false;
    }
    setShown(panelCost_, !on);
    setShown(getResourceNode("panel_bg.sm_hang_up"), !on);
    setShown(getResourceNode("btn_hang_up.sm_start_hanging_up"), !on);
    setShown(panelSettlement_, on);
    setShown(getResourceNode("panel_bg.sm_hanging_up"), on);
    setShown(getResourceNode("btn_hang_up.sm_stop_hanging_up"), on);
    refreshDamage();
}

void WorldBossHUPanel::refreshDamage() {
    const Value record = bossRecord();
    const Value high = record.isTable() ? record.get("highDamage") : Value();
    // Without a highest damage the labels and time_ stay as they were. On a new panel time_ is
    // then empty and the countdown does nothing.
    if (high.isNil()) return;
    labeltool::setString(*labDamage_, textOrNumberText(high));
    const Value total = record.get("damage");
    labeltool::setString(*labTotalDamage_,
                         total.isNil() ? std::string("0") : textOrNumberText(total));
    // The offset moves the begin time onto the clock of getTime. If a reply's time is 990 at local
    // 1000, the offset is 10: a hang-up begun at 940 counts from 950, and with a gap of 60 there
    // are 10 seconds left.
    const double start = numberOr0(record.get("hookBeginTimer")) + subTime_;
    time_ = secondsToStrike(timetool::getTime(), start, damageGap_);
}

void WorldBossHUPanel::hangUpCountDown() {
    if (!time_) return;
    // At 0 the label stays at "0s" until a push or a reset computes a new time. The cast below
    // cuts fractions toward zero, so 0.4 lowered to -0.6 also reads "0s".
    if (*time_ <= 0) {
        labTime_->setString("0s");
        return;
    }
    *time_ -= 1;
    labTime_->setString(formatText("%ds", static_cast<int64_t>(*time_)));
}

void WorldBossHUPanel::onReply(const Value& reply) {
    const Value at = reply.get("data").get("time");
    subTime_ = at.isNumber() ? timetool::getTime() - at.asNumber() : 0;
    resetView();
}

void WorldBossHUPanel::hangUp() {
    const Value record = bossRecord();
    const Value hook = record.isTable() ? record.get("hook") : Value();
    if (hook.isNil() || !gGameNet) return;
    // The reply may come after the panel has gone, so the callback holds the panel weakly and does
    // nothing without it.
    const WeakRef<ViewBase> weak = weakSelf();
    auto answered = [weak](const Value& reply) {
        if (auto* self = dynamic_cast<WorldBossHUPanel*>(weak.get())) self->onReply(reply);
    };
    if (hook.truthy()) {
        gGameNet->doServerLogic(kCloseHook, answered, {}, ReplyOwner(this));
        return;
    }
    // Only a start has conditions: a highest damage above 0, then enough currency for the price.
    // Stopping has returned above without either.
    const Value high = record.get("highDamage");
    if (!high.isNumber() || high.asNumber() <= 0) {
        uieasy::showTip(langtool::getStr("world_boss_hang_up_cant_open"));
        return;
    }
    uieasy::checkCurrencyEnoughAndCall(Value(kGold), Value(hangUpCost_), [weak, answered] {
        // Panel and net are looked up again here rather than taken from the checks above, since
        // this may run later than they did.
        auto* self = dynamic_cast<WorldBossHUPanel*>(weak.get());
        if (!self || !gGameNet) return;
        gGameNet->doServerLogic(kHook, answered, {}, ReplyOwner(self));
    });
}

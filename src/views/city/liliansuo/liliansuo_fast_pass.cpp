/*
 * Sends the player's choice of one or several passes to the server and hands the returned rewards
 * to a RunReveal that plays them into the list. The trial's type, taken from the instance row in
 * onCreate, selects the counter that limits the passes. While a reveal plays, further passes and
 * the closing tap are ignored.
 */
#include "views/city/liliansuo/liliansuo_fast_pass.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "def/game_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/liliansuo/liliansuo_common.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<LLSFastPassPanel> kRegistration{"city.liliansuo.liliansuo_fast_pass"};

constexpr std::string_view kLogTag = "liliansuo";

}  // namespace

void LLSFastPassPanel::bindNodes() {
    nodeDesc_ = bind("panel_box.node_desc");
    liItems_ = bind<engine::ListView>("panel_box.li_items");
    btnFight1_ = bind<engine::Button>("panel_box.btn_fight1");
    btnFight10_ = bind<engine::Button>("panel_box.btn_fight10");
    smFight10_ = bind<engine::Text>("panel_box.btn_fight10.sm_fight10");
    itemTitle_ = bind<engine::Widget>("item_title");
    itemOver_ = bind<engine::Widget>("item_over");
    // The reveal works on the nodes bound above, so it can be built no earlier than here.
    reveal_.emplace(*this, *liItems_, *itemTitle_, *itemOver_);
}

void LLSFastPassPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void LLSFastPassPanel::onCreate(Args args) {
    instanceId_ = args.empty() ? Value() : args[0];
    addSwallowTouchLayer(SwallowTap([this] {
        if (!playingAnim()) onClose();
    }));
    showDarkBackGroundLayer_(true, 0);
    doEnterAni();
    const Value type = uieasy::instanceRow(instanceId_).get("dungeonType");
    // The integral check must come first, as asInt is meant for whole numbers. A refused screen
    // gets no pass handlers and closes on the next frame, still by way of onClose and its
    // messages.
    if (!type.isIntegral() || !game::DUNGEON_TYPE.contains(type.asInt())) {
        logf(LogLevel::Warn, kLogTag, "fast pass: no dungeon type for instance {}",
             instanceId_.describe());
        liliansuo::closeNextFrame(*this);
        return;
    }
    dungeonType_ = type.asInt();
    nodeDesc_->setVisible(false);
    widgetex::onClick(*btnFight1_, [this](const widgetex::ClickPayload&) { pass(1); });
    // reamainTimes_ is read at the tap, not when the handler is set, so the button follows each
    // refreshTimes.
    widgetex::onClick(*btnFight10_, [this](const widgetex::ClickPayload&) { pass(reamainTimes_); });
    refreshTimes();
}

// Stops the reveal before the base class closes the screen. The end message carries the instance
// id and a true flag but no box id, so the chaos page, which also listens to it, opens no reward
// picker.
void LLSFastPassPanel::onClose() {
    clearAllItem();
    postMsg("onRefreshPreView");
    postMsg("onDungeonEnd", instanceId_, Value(true));
    ViewBase::onClose();
}

// The label and visibility follow the capped count: 14 left gives a button for 10, 1 left shows
// just the single pass, and 0 left or a type without a counter hides both buttons.
void LLSFastPassPanel::refreshTimes() {
    const std::optional<int64_t> counter = sweep::trialCounter(dungeonType_);
    const double left = counter ? uieasy::getLastTimeById(Value(*counter)) : 0;
    reamainTimes_ = std::min(static_cast<int64_t>(left), kMaxPasses);
    btnFight10_->setVisible(reamainTimes_ > 1);
    if (reamainTimes_ > 1)
        smFight10_->setString(langtool::formatStr("fight_number", reamainTimes_));
    btnFight1_->setVisible(reamainTimes_ > 0);
}

void LLSFastPassPanel::pass(int64_t times) {
    // Refuses a count of 0 and a second request while the earlier rewards are still being
    // revealed.
    if (times <= 0 || playingAnim()) return;
    views::sendFromScreen<LLSFastPassPanel>(
        weakSelf(), "instance/swipe", {instanceId_, Value(times)},
        [](LLSFastPassPanel& panel, const Value& reply) {
            panel.showItems(reply.get("data").get("rewardShow"));
            panel.refreshTimes();
        });
}

void LLSFastPassPanel::showItems(const Value& rewardShow) {
    reveal_->start(sweep::runsOf(rewardShow));
}

// reveal_ is empty until bindNodes has run, hence the check.
void LLSFastPassPanel::clearAllItem() {
    if (reveal_) reveal_->clear();
}

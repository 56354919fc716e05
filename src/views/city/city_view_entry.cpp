// CityView's entry sequence and badges: the timed steps run on every arrival, the data-change
// tips (level-up panel, VIP and recharge analytics), the three badge tiers and the exclusive
// service button.

#include <map>
#include <string>
#include <vector>

#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "def/game_def.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "mvc/guide_starter.h"
#include "uieasy/activity_easy.h"
#include "uieasy/red_dot_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/city_view.h"
#include "views/common/red_dot_manager.h"

namespace {

// Runs what the city does shortly after the player arrives, and keeps the badges on its controls
// up to date. delayProcessLogic queues four steps, and runEntryStep tests again at each one
// whether the city is still the UI root and, for most of the work, whether no other view is
// stacked on it. Badges come from the fixed tables of redDotTier: the steps go through one tier at
// a time, while onRedDotUpdate refreshes the tiers that contain a changed type.
constexpr std::string_view kTag = "[city]";
// Compared with the total before a change, not after it: going from 500 to 1200 is still reported,
// the next change from 1200 is not.
constexpr double kVoskRechargeCap = 999.99;
constexpr int64_t kServiceActivity = 305;
constexpr std::string_view kServiceView = "activity.activity305";

// Without a game UI this is false, so the steps that depend on it do nothing.
bool nothingStacked() {
    return gGameUI && gGameUI->getUIStackTopIdx() == 0;
}

bool guideRuns() {
    if (!gGameUI) return false;
    if (auto* guide = dynamic_cast<GuideStarter*>(gGameUI->guideManager()))
        if (guide->isNowHasGuideOn()) return true;
    // Children on the guide layer count as a running guide too, even when the manager reports none
    // or is not a GuideStarter.
    return gGameUI->guideLayer().getChildrenCount() > 0;
}

}  // namespace

// The tables are built on the first call and live until the program ends, so the returned
// reference stays valid. Tiers count from 1; any other number gives an empty list, which callers
// can loop over without a check.
const std::vector<CityView::RedDotEntry>& CityView::redDotTier(int tier) {
    static const engine::Vec2 corner{87, 85};
    static const engine::Vec2 building{58, 156};
    static const engine::Vec2 icon{100, 100};
    static const std::vector<RedDotEntry> tiers[3] = {
        {
            {game::RED_DOT_TYPE["mail"], "btn_yx", corner},
            {game::RED_DOT_TYPE["friend"], "btn_friend", corner},
            {game::RED_DOT_TYPE["gonggao"], "btn_gonggao", corner},
            {game::RED_DOT_TYPE["pvpZQDJ"], "btn_pvp_1", building},
            {game::RED_DOT_TYPE["pvpFYYW"], "btn_pvp_1", building},
            {game::RED_DOT_TYPE["guild"], "btn_juntuan_1", building},
            {game::RED_DOT_TYPE["vipGift"], "node_head.btn_vip", {84, 35}},
            {game::RED_DOT_TYPE["pub"], "btn_jiuguan_1", building},
            {game::RED_DOT_TYPE["collection"], "btn_collection_1", building},
        },
        {
            {game::RED_DOT_TYPE["task"], "btn_task", icon},
            {game::RED_DOT_TYPE["trick"], "btn_trick", icon},
            {game::RED_DOT_TYPE["mall"], "btn_mall", icon},
            {game::RED_DOT_TYPE["shenBing"], "btn_zhuzaosuo_1", building},
            {game::RED_DOT_TYPE["activity_fl"], "btn_fuli", icon},
            {game::RED_DOT_TYPE["activity_xs"], "btn_activity", icon},
            {game::RED_DOT_TYPE["activity_sj"], "btn_jieri", icon},
            {game::RED_DOT_TYPE["activity_sj2"], "btn_jieri2", icon},
            {game::RED_DOT_TYPE["activity_month_card"], "btn_month_card", icon},
            {game::RED_DOT_TYPE["activity_fisrt_recharge"], "btn_shouchong_new", icon},
            {game::RED_DOT_TYPE["activity_fisrt_recharge_v3"], "btn_shouchong_v3", icon},
            {game::RED_DOT_TYPE["activity_czlb"], "btn_czlb", icon},
            {game::RED_DOT_TYPE["activity_czlb179"], "btn_czlb179", icon},
            {game::RED_DOT_TYPE["guildFB"], "panel_up.panel1.node.btn_guild_instance", icon},
        },
        {
            {game::RED_DOT_TYPE["cards"], "btn_wujiang", icon},
            {game::RED_DOT_TYPE["functionOnReward"], "panel_function_reward", {260, 100}},
            {game::RED_DOT_TYPE["activity_zhuanshukefu"], "btn_vip_faltrin", icon},
        },
    };
    static const std::vector<RedDotEntry> none;
    return tier >= 1 && tier <= 3 ? tiers[tier - 1] : none;
}

void CityView::delayProcessLogic() {
    namespace act = engine::actions;
    // Each arrival runs its own sequence; one still waiting is not stopped.
    runAction(act::sequence({act::delay(kEntryFirstDelay), act::call([this] { runEntryStep(1); }),
                             act::delay(kEntryStepDelay), act::call([this] { runEntryStep(2); }),
                             act::delay(kEntryStepDelay), act::call([this] { runEntryStep(3); }),
                             act::delay(kEntryStepDelay), act::call([this] { runEntryStep(4); })}));
}

void CityView::runEntryStep(int step) {
    // Time has passed since the step was queued, and another view may have become the root by now.
    if (!gGameUI || gGameUI->getUIRoot() != this) return;
    switch (step) {
        case 1:
            // Comes before the stack test on purpose of order: level and recharge changes are
            // handled even while another view covers the city, and the rest of this step is not.
            checkDataChangeTip();
            if (!nothingStacked()) return;
            checkGuide();
            functionOn_.checkFunctionOn();
            checkRedDotList(1);
            checkNewTimeLimitGift();
            return;
        case 2:
            // checkGuide ran one step earlier, so a guide that is on by now holds the pop-ups
            // back.
            if (nothingStacked() && !guideRuns()) showPopUpViews();
            return;
        case 3:
            if (nothingStacked()) checkRedDotList(2);
            return;
        case 4:
            if (!nothingStacked()) return;
            checkRedDotList(3);
            checkActivity305();
            return;
        default:
            return;
    }
}

void CityView::checkDataChangeTip() {
    checkLevelUp();
    const Value player = cityPlayer();
    const Value vip = player.get("vip");
    // Nothing is reported until a first level has been stored. A drop leaves the stored level
    // alone, so going from 5 to 4 and back to 5 sends no event.
    if (vip.isNumber() && lastPlayerVipLv_ && *lastPlayerVipLv_ < vip.toInt()) {
        lastPlayerVipLv_ = vip.toInt();
        if (gGameSdk)
            gGameSdk->eventTracking({}, GameSdk::EventName::VipLevelUp, gGameSdk->getPlayerInfo());
    }
    const Value total = player.get("totalRecharge");
    const double now = total.isNumber() ? total.asNumber() : 0;
    // Any difference counts, a lower total included, and a missing total is read as 0. The new
    // total is stored before the channel test, so a change that is not sent is not found again
    // next time.
    if (playerTotalRecharge_ && *playerTotalRecharge_ != now) {
        const double before = *playerTotalRecharge_;
        playerTotalRecharge_ = now;
        // On vosk the events stop once the total stood at the cap before a change.
        const bool send = !onChannel("vosk") || before < kVoskRechargeCap;
        if (send && gGameSdk)
            gGameSdk->eventTracking({}, GameSdk::EventName::PlayerRecharge,
                                    gGameSdk->getPlayerInfo());
    }
}

void CityView::checkRedDotList(int tier) {
    auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
    // A control listed under two types shows its badge while either is due.
    std::map<std::string_view, std::pair<engine::Vec2, bool>> controls;
    // The map sorts by name, so this list keeps the controls in table order for the second loop.
    std::vector<std::string_view> order;
    for (const RedDotEntry& entry : redDotTier(tier)) {
        // The first entry of a control sets the badge's position; later ones can just turn it on.
        // For btn_pvp_1, pvpZQDJ not due and pvpFYYW due gives a badge. Handling the entries
        // singly would let the last one decide.
        auto [it, fresh] = controls.try_emplace(entry.control, entry.position, false);
        if (fresh) order.push_back(entry.control);
        // A set redDotSource_ takes the place of the manager entirely. With neither of them
        // nothing is due, and existing badges are hidden.
        const bool due = redDotSource_ ? redDotSource_(entry.type)
                                       : manager && manager->isShowRedDot(Value(entry.type));
        if (due) it->second.second = true;
    }
    for (std::string_view name : order) {
        engine::Node* control = layoutNode(name);
        if (!control) continue;
        const auto& [position, due] = controls.at(name);
        if (due) {
            uieasy::addRedDot(control, position, true);
        } else if (engine::Node* badge = control->getChildByName(uieasy::kRedDotName)) {
            badge->setVisible(false);
        }
    }
}

void CityView::onRedDotUpdate(const Value& type) {
    if (!type.isNumber()) return;
    for (int tier = 1; tier <= 3; ++tier) {
        for (const RedDotEntry& entry : redDotTier(tier)) {
            if (entry.type != type.toInt()) continue;
            // The whole tier is refreshed because another type may share the control. One refresh
            // covers the tier, so the inner loop ends, but the outer one goes on to the other
            // tiers.
            checkRedDotList(tier);
            break;
        }
    }
}

void CityView::checkActivity305() {
    if (!uieasy::checkCityHasDLActivityShow(Value(kServiceActivity)).truthy()) return;
    const Value record = runningActivity(kServiceActivity);
    const Value threshold = record.get("itemDatas").get(int64_t{1}).get(int64_t{1});
    const Value total = cityPlayer().get("totalRecharge");
    // The button appears once the total reaches the threshold: 100 of 100 is enough. A missing
    // total counts as 0.
    if (!threshold.isNumber() || threshold.asNumber() > (total.isNumber() ? total.asNumber() : 0))
        return;
    btnVipFaltrin_->setVisible(true);
    // This check comes round with each arrival, so the flag keeps the tap handler from being
    // attached more than once.
    if (serviceTapSet_) return;
    serviceTapSet_ = true;
    widgetex::onClick(
        *btnVipFaltrin_,
        [](const widgetex::ClickPayload&) {
            stackFromControl("btn_vip_faltrin", kServiceView, {Value(kServiceActivity)});
        },
        kButtonGuard);
}

void CityView::showSevenDayBadge() {
    engine::Node* icon = layoutNode("btn_qiri3");
    // A hidden icon gets no badge, so this has to be called after the icon has been shown.
    if (!icon || !icon->isVisible()) return;
    const engine::Size box = icon->getContentSize();
    // Measured from the far corner of the icon's box: a box of 100 by 100 puts the badge at (88,
    // 90).
    const engine::Vec2 at{box.width - 12, box.height - 10};
    // The strip gave every icon a badge at its own place; this one sits in the corner.
    if (engine::Sprite* badge = uieasy::addRedDot(icon, at, true)) badge->setPosition(at);
}

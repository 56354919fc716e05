/*
 * Turns a daily task type into the screen where that task is worked on. The public function checks
 * the record's type, and route() then picks the case for it. Cases open their screen in one of
 * three ways: through stack() after an optional featuresOpen() test, through entry(), which hands
 * the feature number to the shared feature entry, or through storyRoute(), which stacks two
 * screens one after the other. Routes give nothing back to the caller; where one is refused with a
 * message, the player sees it as a tip.
 */
#include "views/city/task/task_obtain_way.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/task_judgment.h"
#include "engine/actions.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/guild_fb_easy.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"

namespace task_judgment {

namespace {

using C = DailyCondition;

// A language key, not display text: noRouteTip() looks it up before showing it.
constexpr std::string_view kNoRoute = "not_set_jump_please_jump_by_hand";
constexpr std::string_view kChapter = "city.zone.chapter";
constexpr std::string_view kLevel = "city.zone.level";
constexpr std::string_view kTask = "city.task.task";
constexpr std::string_view kCard = "city.card.card";
constexpr std::string_view kWeapon = "city.weapon.weapon";
constexpr std::string_view kShop = "city.shop.shop";
constexpr std::string_view kPub = "city.pub.pub_new";
constexpr std::string_view kRecharge = "city.chongzhi.chongzhi";
constexpr std::string_view kExchange = "city.chongzhi.jiaoyisuo";
constexpr int64_t kGuild = 101;

void noRouteTip() {
    uieasy::showTip(langtool::getStr(Value(kNoRoute)));
}

// The features open in order, each closed one stopping the route with its reason.
bool featuresOpen(std::initializer_list<int64_t> features) {
    // The order inside the braces matters. With {21, 23} and 21 closed, 23 is not tested, so the
    // player gets one reason and it is the one for 21.
    for (int64_t f : features)
        if (!uieasy::functionOn(Value(f), uieasy::ShowTip::Yes).open) return false;
    return true;
}

// The screen over the current one; a screen not built yet gives the tip and a log line.
Ref<ViewBase> stack(std::string_view view, std::vector<Value> args = {}) {
    // Null means nothing was opened, either because there is no UI or because the view is not
    // built. storyRoute() relies on this to drop its second step.
    if (!gGameUI) return nullptr;
    if (!viewBuilt(view, "task_go")) {
        noRouteTip();
        return nullptr;
    }
    return gGameUI->stackUI(view, std::move(args));
}

// The chapter screen of the dungeon type, and after kLevelDelay, while that chapter screen is
// still shown, the level screen of the highest chapter reached.
void storyRoute(int64_t feature, int64_t dungeonType) {
    // The feature number drives the unlock test and the dungeon type goes to the screens. The
    // story cases happen to pass equal numbers, but the two are separate values.
    if (!featuresOpen({feature})) return;
    Ref<ViewBase> chapter = stack(kChapter, {Value(dungeonType)});
    if (!chapter) return;
    // The delayed step lives on the chapter screen: it ends when that screen goes.
    engine::performWithDelay(
        *chapter,
        [dungeonType] {
            // The chapter is looked up when the delay ends, not when the route starts. Without a
            // highest chapter the level screen opens on chapter 1.
            const std::optional<int64_t> top = uieasy::getDungeonTypeMaxChapter(Value(dungeonType));
            stack(kLevel, {Value(dungeonType), top ? Value(*top) : Value(int64_t{1})});
        },
        kLevelDelay);
}

// The guild boss instance, once the guild screen opened.
void enterGuildBoss() {
    uieasy::goInfoGuildFBView();
}

// Runs no featuresOpen() test of its own. The callback is optional, and only the guild boss route
// passes one.
void entry(int64_t feature, uieasy::EntryCallback callback = {}) {
    uieasy::functionEnterMainView(Value(feature), std::move(callback), {}, "task_go");
}

// There is no default case, so a type without a case here would leave the switch and do nothing,
// without a tip. A new task type needs its own case.
void route(C type) {
    switch (type) {
        case C::NormalInsFightTimes:
        case C::NormalInsPassTimes:
            return storyRoute(1, 1);
        case C::EliteInsFightTimes:
        case C::EliteInsPassTimes:
            return storyRoute(2, 2);
        case C::NightmareInsFightTimes:
        case C::NightmareInsPassTimes:
            return storyRoute(3, 3);
        case C::CBDK:
            if (featuresOpen({21, 24})) stack("city.liliansuo.liliansuo_cbdk_preview", {Value(1)});
            return;
        case C::GGZJ:
        case C::GGZJPass:
            return entry(27);
        case C::LLS:
            if (featuresOpen({21})) stack("city.liliansuo.liliansuo");
            return;
        case C::WDSY:
            if (featuresOpen({21, 23})) stack("city.liliansuo.liliansuo_wdsy_entrance");
            return;
        case C::GPChallenge:
        case C::GPChallengePass:
            return entry(131);
        case C::PVP:
        case C::PVPWin:
            return entry(42);
        case C::PVPWeatherFight:
        case C::PVPWeatherWin:
            return entry(43);
        case C::PVPDFFight:
        case C::PVPDFWin:
            return entry(44);
        case C::WordBossFight:
        case C::world_boss:
            return entry(141);
        case C::CommonChouKa:
        case C::ChouKa:
            // The two pub routes differ only in the argument, 1 here and 2 for the elite draw, and
            // neither runs an unlock test in this function.
            stack(kPub, {Value(1)});
            return;
        case C::EliteChouKa:
            stack(kPub, {Value(2)});
            return;
        case C::HaremGift:
            if (featuresOpen({121, 122})) stack("city.harem.harem_atlas");
            return;
        // These types are known but lead nowhere: a tap on them opens no screen and shows no tip.
        case C::HaremGiftLove:
        case C::CostXCurrency:
            return;
        case C::CommonShop:
            if (featuresOpen({91})) stack(kShop);
            return;
        case C::shop:
            // Same screen as the case above but behind feature 105 instead of 91, so the two cases
            // can't be merged.
            if (featuresOpen({105})) stack(kShop);
            return;
        case C::MysteryShop:
        case C::shop_mystery:
            return entry(92);
        case C::SkillUpdate:
            if (featuresOpen({61})) stack(kCard);
            return;
        case C::SBStrenghten:
        case C::SBCZTimes:
            if (featuresOpen({81, 82})) stack(kWeapon);
            return;
        case C::GuildZJ:
        case C::GuildGift:
        case C::GuildDonate:
            return entry(kGuild);
        case C::GuildBossFightTimes:
            // The boss instance is entered only when the callback reports the guild screen as
            // opened; a refused entry ends the route there.
            return entry(kGuild, [](bool opened) {
                if (opened) enterGuildBoss();
            });
        case C::AnyRecharge:
        case C::RechargeTotal:
            // The nil holds the first argument's place so that the 1 arrives as the second.
            stack(kRecharge, {Value(), Value(1)});
            return;
        case C::JYSYinLiang:
            stack(kExchange, {Value(10001)});
            return;
        case C::JYSTiLi:
            stack(kExchange, {Value(10003)});
            return;
        case C::InstanceWinTimes:
            stack(kChapter, {Value(1)});
            return;
        case C::HeroTrain:
            stack(kCard);
            return;
        case C::DailyTaskCount:
            // Skips stacking when the task screen is already on top, which would put a second copy
            // over the first. The UI pointer is tested here because it is used before stack() can
            // test it.
            if (gGameUI && !gGameUI->isTheViewInTop(kTask)) stack(kTask);
            return;
    }
}

}  // namespace

void goToObtainWay(const Value& record) {
    const Value type = record.get("type");
    // A record with a missing or non-integral type is dropped silently, unlike an unknown number,
    // which gets a tip.
    if (!type.isIntegral()) return;
    // This must come before the cast below, so that route() receives only numbers that are task
    // types.
    if (!isDailyCondition(type.asInt())) {
        if (editorEnabled())
            uieasy::showTip(formatText("任务类型：%s 没有配置跳转！！", type));
        else
            noRouteTip();
        return;
    }
    route(static_cast<C>(type.asInt()));
}

}  // namespace task_judgment

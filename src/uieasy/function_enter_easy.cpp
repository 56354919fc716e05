/*
 * Decides whether a feature is open for the player and leads into its main screen. The unlock test
 * gathers the player's state into one record, runs the rule of config/function_on over it and, on
 * request, shows the refusal as a toast. Entering a feature passes that test first, then the check
 * that the route's screens are built, and only then sends the request whose reply stacks the
 * screen. State is read from the screen host at each call and nothing is cached here. The last
 * function binds these calls into the module table, where the answer of an entry becomes true,
 * false or nil.
 */
#include "uieasy/function_enter_easy.h"

#include <string_view>

#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "config/records.h"
#include "config/tsv.h"
#include "settings/build_settings.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/dfyw_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/shop_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "function_enter_easy";
// The modules record of the claimed unlock rewards.
constexpr int64_t kUnlockRewardRecord = 69;

// Function ids of the routes.
constexpr int64_t kTrialHall = 21;
constexpr int64_t kChaosTrial = 27;
// A gate shared by the three arena routes below: each tests this id besides its own.
constexpr int64_t kArenaHub = 41;
constexpr int64_t kRankedArena = 42;
constexpr int64_t kWeatherArena = 43;
constexpr int64_t kPeakArena = 44;
constexpr int64_t kMysteryShop = 92;
constexpr int64_t kGuild = 101;
constexpr int64_t kOfficialLadder = 131;
constexpr int64_t kWorldBoss = 141;
constexpr int64_t kMall = 201;

// The screens of the routes.
constexpr std::string_view kOfficialLadderView = "city.guanpin.guanpin_bg";
constexpr std::string_view kWorldBossView = "city.world_boss.world_boss";
constexpr std::string_view kMallView = "city.shop.shop_mall";
constexpr std::string_view kGuildView = "city.guild.guild";
constexpr std::string_view kGuildJoinView = "city.guild.guild_join";
constexpr std::string_view kMysteryShopView = "city.shop.shop_mystery";
constexpr std::string_view kRankedArenaView = "city.pvp.pvp_zqdj";
constexpr std::string_view kWeatherArenaView = "city.pvp.pvp_fyyw";
constexpr std::string_view kPeakMatchView = "city.pvp.dfyw.dfyw_pipei";
constexpr std::string_view kPeakBreakView = "city.pvp.dfyw.dfyw_tuwei";
constexpr std::string_view kPeakWaitView = "city.pvp.dfyw.dfyw_wait";
constexpr std::string_view kChaosTrialView = "city.liliansuo.liliansuo_ggzj";

// Model records read here.
constexpr int64_t kDungeonModule = 11;
constexpr int64_t kPeakArenaModule = 18;
constexpr int64_t kChaosModule = 36;
constexpr int64_t kOfficialModule = 45;
// The same number as kDungeonModule but a key of another store: this one goes to serverExInfo, the
// other to hostModule.
constexpr int64_t kServerEventModule = 11;  // server extra record
constexpr int64_t kPeakSeason = 4;

// Hands onData the "data" field of the reply, not the whole reply. Without a server link it only
// logs, so onData does not run, while the route that called it still answers Routed.
void send(std::string_view name, std::vector<Value> args,
          std::function<void(const Value& data)> onData) {
    const ScreenHost& h = screenHost();
    if (!h.doServerLogic) {
        logWarn("[uieasy]", formatText("no server link for %s", name));
        return;
    }
    // The callback is moved into the closure and lives as long as the pending request. What a
    // route captures must therefore be held by value, since the route has usually returned by
    // then.
    h.doServerLogic(name, std::move(args), [onData = std::move(onData)](const Value& reply) {
        onData(reply.get("data"));
    });
}

void stack(std::string_view name, std::vector<Value> args) {
    const ScreenHost& h = screenHost();
    if (h.stackUI) h.stackUI(name, std::move(args));
}

// True for a table with at least one entry. Nil, a plain value and an empty table all count as no
// data, and the ranked and weather arenas then open nothing.
bool hasData(const Value& data) {
    const ::Table* t = data.tablePtr();
    return t && !t->empty();
}

// Reads the record at the moment the reply is handled: a stored enemy leads to the match screen,
// none to the break screen. Both get the enter reply as their argument.
void peakArenaBattleScreen(const Value& enter) {
    const Value enemy = hostModule(kPeakArenaModule).get("enemy");
    stack(hasData(enemy) ? kPeakMatchView : kPeakBreakView, {enter});
}

// The peak season record; nil without one.
Value peakSeason() {
    // Without serverExInfo the record is nil, its "status" is no number, and the peak arena route
    // ends as Closed.
    const ScreenHost& h = screenHost();
    return h.serverExInfo ? h.serverExInfo(kServerEventModule).get(kPeakSeason) : Value();
}

// The season's status picks the path. 1 enters and goes to battle; 2 enters, then fetches the
// ranking for the wait screen; 3 does the same but sends a player with a rank above 0 to battle; 4
// skips the enter request. Keep the cases in step with routeScreens, which tests the screens of
// these paths beforehand.
Entry enterPeakArena() {
    // The arena's own id has already passed in functionEnterMainView. The hub is a further
    // condition, hence Stopped and not Closed.
    if (!functionOn(Value(kArenaHub), ShowTip::Yes).open) return Entry::Stopped;
    const Value season = peakSeason();
    if (developerAids()) logInfo("dfyw data ", jsonEncode(season));
    const Value status = season.get("status");
    if (!status.isNumber()) return Entry::Closed;
    // No enter request is made in this phase, so the wait screen gets nil where phases 2 and 3
    // pass the enter reply.
    if (status.toInt() == 4) {
        send("pvpPeak/getFinalRankList", {}, [](const Value& ranks) {
            stack(kPeakWaitView, {Value(), ranks});
        });
        return Entry::Routed;
    }
    // The reply is handled by the phase read before sending, not by what the season record says
    // when it arrives.
    const int64_t s = status.toInt();
    send("pvpPeak/enter", {}, [s](const Value& enter) {
        if (s == 1) return peakArenaBattleScreen(enter);
        if (s == 2) {
            // The wait screen takes both replies, so the ranking is requested from inside the
            // enter callback, which keeps the first reply by value.
            send("pvpPeak/getFinalRankList", {}, [enter](const Value& ranks) {
                stack(kPeakWaitView, {enter, ranks});
            });
        } else if (s == 3) {
            send("pvpPeak/getFinalRankList", {}, [enter](const Value& ranks) {
                if (getDFYWMyRank(ranks) > 0)
                    peakArenaBattleScreen(enter);
                else
                    stack(kPeakWaitView, {enter, ranks});
            });
        }
    });
    return Entry::Routed;
}

// Opens the shop if it can be shown, otherwise offers to buy it. The callback gets true when the
// screen was stacked and false once the shop was bought and flushed; the purchase path stacks no
// screen. An offer that is not taken up, or a vip level that is too low, does not call it at all.
void enterMysteryShop(const EntryCallback& callback, std::vector<Value> extra) {
    if (mysteryShopCanShow()) {
        stack(kMysteryShopView, std::move(extra));
        if (callback) callback(true);
        return;
    }
    const auto cost = shopGetUnlockCost();
    if (!cost) {
        logWarn("[uieasy]", "the mystery shop has no unlock price");
        return;
    }
    // The pair is the currency id and the price: the first names the currency in the question, the
    // second is also what the gold check is asked for.
    const Value price = cost->second;
    Value params =
        makeMap({{"content", langtool::formatStr("shop_whether_to_activate_the_mystery_shop", price,
                                                 getCurrencyName(Value(cost->first)))},
                 {"noCb", true}});
    // These tests run when the player confirms, so the vip level is that of the moment of
    // confirming and not of the offer. The order is vip, then gold, then the purchase request.
    params.set("yesCb", Value::function([price, callback](Args) {
                   const Value openVip = tsv::commonRow("function_on", kMysteryShop).get("openVip");
                   // Without a numeric openVip the shop needs vip 99, so a player of vip 98 is
                   // refused.
                   const double need = openVip.isNumber() ? openVip.asNumber() : 99;
                   if (hostPlayer().getNumber("vip", 0) < need) {
                       showTip(langtool::getStr("vip_level_insufficient"));
                       return Value();
                   }
                   checkGoldEnoughAndCall(price, [callback] {
                       send("buySomeThing/openMysteryShop", {}, [callback](const Value&) {
                           // The reply alone does not count as success: unless the shop now reads
                           // as active, neither the flush nor the callback follows.
                           if (!mysteryShopIsActive()) return;
                           send("shopMystery/flush", {Value(1)}, [callback](const Value&) {
                               if (callback) callback(false);
                           });
                       });
                   });
                   return Value();
               }));
    showMessageBox(params);
}

// The screens a route may open, each of which must be built before the route sends anything or
// offers a purchase: the mystery shop's offer leads to that shop too.
std::vector<std::string_view> routeScreens(int64_t functionId) {
    switch (functionId) {
        case kOfficialLadder:
            return {kOfficialLadderView};
        case kWorldBoss:
            return {kWorldBossView};
        case kMall:
            return {kMallView};
        case kGuild:
            // The same test picks the branch in functionEnterMainView, so the screen checked here
            // is the one that gets stacked.
            return {hostInGuild() ? kGuildView : kGuildJoinView};
        case kMysteryShop:
            return {kMysteryShopView};
        case kRankedArena:
            return {kRankedArenaView};
        case kWeatherArena:
            return {kWeatherArenaView};
        case kPeakArena: {
            // Only the screens the season's phase leads to.
            const Value status = peakSeason().get("status");
            // Without a season there is no screen to check: enterPeakArena returns before it sends
            // anything.
            if (!status.isNumber()) return {};
            switch (status.toInt()) {
                case 1:
                    return {kPeakMatchView, kPeakBreakView};
                case 2:
                case 4:
                    return {kPeakWaitView};
                // Phase 3 lands here. Its ranking reply decides between battle and waiting, which
                // is not known yet, so all three screens must be built.
                default:
                    return {kPeakMatchView, kPeakBreakView, kPeakWaitView};
            }
        }
        case kChaosTrial:
            return {kChaosTrialView};
        // An id without a route passes the screen check with an empty list and is logged and
        // answered Closed by the switch in functionEnterMainView.
        default:
            return {};
    }
}

// Stops at the first screen that is not built, so one entry reports one screen at most. With no
// control given, id 42 is reported as "function 42".
bool routeScreensBuilt(int64_t functionId, std::string_view control) {
    const std::string named =
        control.empty() ? formatText("function %s", functionId) : std::string(control);
    for (std::string_view view : routeScreens(functionId))
        if (!hostViewBuilt(view, named)) return false;
    return true;
}

}  // namespace

// A snapshot for one evaluation of the rule: the plain fields are copied now, while the technology
// test is a function that the rule can call with a tree and an index.
function_on::PlayerState unlockState() {
    const Value player = hostPlayer();
    function_on::PlayerState s;
    s.level = player.getInt("level");
    s.vip = player.getInt("vip");
    s.totalRecharge = player.getInt("totalRecharge");
    s.inGuild = hostInGuild();
    s.officialLevel = hostModule(kOfficialModule).getInt("level");
    s.dungeon = hostModule(kDungeonModule);
    s.technologyActive = [](int64_t tree, int64_t index) {
        // No answer for a technology counts as not active.
        return isOpenGuildTechnology(makeList({Value(tree), Value(index)})).value_or(false);
    };
    return s;
}

// An id that is no number is closed with an empty reason and without a toast, whatever tip says.
FeatureOpen functionOn(const Value& functionId, ShowTip tip) {
    if (!functionId.isNumber()) return {};
    const function_on::Unlock u =
        function_on::functionOn(functionId.toInt(), unlockState(),
                                [](std::string_view key) { return langtool::getStr(Value(key)); });
    // A refusal for want of a row names no condition the player could meet, so it stays silent
    // even when a toast was asked for. Other refusals show the long text, while the caller gets
    // the short one.
    if (!u.open && tip == ShowTip::Yes && u.refusal != function_on::Refusal::NoRow)
        showTip(u.longText);
    return {u.open, u.shortText};
}

UnlockReward unlockRewardState(const Value& functionId) {
    if (!functionOn(functionId).open) return UnlockReward::Locked;
    const Value claimed = hostModule(kUnlockRewardRecord).get("rewardLine");
    if (functionId.isNumber() && records::containsId(claimed, functionId.toInt()))
        return UnlockReward::Claimed;
    return UnlockReward::Claimable;
}

// Turns the argument into a list and walks it up to the first closed id, whose answer is returned;
// if all are open, the answer is that of the last. For {41, 42} with 41 closed, 42 is not tested
// and one toast appears at most. Nil, a value that is no list and an empty list are closed.
FeatureOpen functionOnTrace(const Value& ids, ShowTip tip) {
#ifdef GAME_DEVELOPER_BUILD
    // The developer bypass: compiled only into developer builds.
    if (developerAids() && !gBuildSettings.GUIDE_OPEN) {
        // A fixed text that does not go through langtool; it serves as the toast and as the
        // returned reason.
        const std::string text = "新手引导已关闭，不判断是否开启 (本信息不在string_map中)";
        if (tip == ShowTip::Yes) showTip(text);
        return {true, text};
    }
#endif
    if (ids.isNil()) return {};
    Value list = ids;
    if (ids.isNumber()) {
        // Only an id passed alone gets through here. A 0 inside a list goes to functionOn like the
        // other entries.
        if (ids.asNumber() <= 0) return {true, ""};
        list = ids.toInt() == 105 ? makeList({91, 101, 105}) : makeList({ids});
    }
    const ::Table* t = list.tablePtr();
    if (!t || t->length() == 0) return {};
    FeatureOpen result;
    bool closed = false;
    t->forEachIndex([&](int64_t, const Value& id) {
        // The walk runs over the whole list, so this flag skips what follows the first closed id.
        // Without it a later id would overwrite the result and could show a second toast.
        if (closed) return;
        result = functionOn(id, tip);
        closed = !result.open;
    });
    return result;
}

// The order matters: unlock test, screen check, then the route, so a refusal costs no request. The
// callback is used by the mall, guild and mystery shop routes; the others drop it. The extra
// arguments reach the mall, which takes the first, and the mystery shop, which takes them all.
Entry functionEnterMainView(const Value& functionId, EntryCallback callback,
                            std::vector<Value> extra, std::string_view control) {
    if (!functionId.isNumber()) return Entry::Closed;
    if (!functionOn(functionId, ShowTip::Yes).open) return Entry::Closed;
    if (!routeScreensBuilt(functionId.toInt(), control)) return Entry::Closed;
    switch (functionId.toInt()) {
        case kOfficialLadder:
            send("official/clientGetData", {},
                 [](const Value& data) { stack(kOfficialLadderView, {data}); });
            return Entry::Routed;
        case kWorldBoss:
            send("worldBoss/get", {}, [](const Value& data) { stack(kWorldBossView, {data}); });
            return Entry::Routed;
        case kMall: {
            // Held by value for the reply; nil when no extra argument was given. The mall screen
            // gets it after the reply's data.
            const Value first = extra.empty() ? Value() : extra[0];
            send("mall/get", {}, [first, callback](const Value& data) {
                stack(kMallView, {data, first});
                if (callback) callback(true);
            });
            return Entry::Routed;
        }
        case kGuild:
            // A player without a guild is still Routed, because the join screen opens. The
            // callback's false tells the two outcomes apart.
            if (!hostInGuild()) {
                showTip(langtool::getStr("not_joined_guild_and_please_join"));
                stack(kGuildJoinView, {});
                if (callback) callback(false);
                return Entry::Routed;
            }
            // The guild screen is stacked without arguments, so it waits for the update to call
            // back.
            updateGuildData(
                [callback] {
                    stack(kGuildView, {});
                    if (callback) callback(true);
                },
                true);
            return Entry::Routed;
        case kMysteryShop:
            enterMysteryShop(callback, std::move(extra));
            return Entry::Routed;
        case kRankedArena:
            // Tested without a toast, unlike in the other two arena routes, so a closed hub stops
            // this one silently.
            if (!functionOn(Value(kArenaHub), ShowTip::No).open) return Entry::Stopped;
            send("pvp/clientGetEnemyList", {}, [](const Value& data) {
                if (hasData(data)) stack(kRankedArenaView, {data});
            });
            return Entry::Routed;
        case kWeatherArena:
            if (!functionOn(Value(kArenaHub), ShowTip::Yes).open) return Entry::Stopped;
            if (!functionOn(Value(kWeatherArena), ShowTip::Yes).open) return Entry::Stopped;
            // A condition besides the unlock rule: the feature may be open while its city icon is
            // not shown.
            if (!checkCityFYYWIconShow()) {
                showTip(langtool::getStr("net_server_error_185"));
                return Entry::Stopped;
            }
            send("pvpWeather/clientGetEnemyList", {Value(1)}, [](const Value& data) {
                if (hasData(data)) stack(kWeatherArenaView, {data});
            });
            return Entry::Routed;
        case kPeakArena:
            return enterPeakArena();
        case kChaosTrial:
            // The trial hall is the parent feature; its own refusal is shown when it is closed.
            if (!functionOn(Value(kTrialHall), ShowTip::Yes).open) return Entry::Stopped;
            send("chaos/getChaosData", {}, [](const Value& data) {
                const ScreenHost& h = screenHost();
                // The reply goes into the module record and the screen gets no arguments, so the
                // merge has to come before the stack.
                if (h.mergeModule) h.mergeModule(kChaosModule, data);
                stack(kChaosTrialView, {});
            });
            return Entry::Routed;
        default:
            logWarn("[warn]", "[uieasy.functionEnterMainView] receive a not defined function id!");
            return Entry::Closed;
    }
}

void openPlayerInfoPanel(const Value& playerId) {
    if (playerId.isNil()) return;
    send("friend/getPlayerInfo", {playerId},
         [](const Value& data) { stack("common.player_info", {data}); });
}

// Both conditions must hold; while the switch is off, the table is not looked up.
bool isFBIOpenFunc(const Value& functionId) {
    return easy::settingInForce("IOS_FBI_SWITCH") == Value(1) &&
           tsv::commonRow("fbi", functionId).isTable();
}

namespace {

// cb(opened) of the routes that report; empty when cb is no function.
EntryCallback entryCallback(const Value& cb) {
    // An empty function and not a wrapper that does nothing, because the routes test the callback
    // before calling it.
    if (!cb.isFunction()) return {};
    return [cb](bool opened) { cb(opened); };
}

// true routed, false closed or without a route, nothing stopped.
Value entryValue(Entry entry) {
    switch (entry) {
        case Entry::Routed:
            return Value(true);
        case Entry::Closed:
            return Value(false);
        case Entry::Stopped:
            return Value();
    }
    // Reached only by a value outside the enum.
    return Value();
}

}  // namespace

void addFunctionEnterEasy(Table& table) {
    auto pair = [](const FeatureOpen& f) { return makeList({f.open, f.reason}); };
    // (functionId, showTip): open and the short reason
    table.setFunction(kModule, "functionOn", [=](Args a) {
        return pair(
            functionOn(margs::at(a, 0), margs::at(a, 1).truthy() ? ShowTip::Yes : ShowTip::No));
    });
    table.setFunction(kModule, "functionOnTrace", [=](Args a) -> Value {
        const Value ids = margs::at(a, 0);
        // Nil answers a plain false here, not the pair of open and reason that the other cases
        // return.
        if (ids.isNil()) return Value(false);
        return pair(functionOnTrace(ids, margs::at(a, 1).truthy() ? ShowTip::Yes : ShowTip::No));
    });
    // (functionId, callback, extra...): true routed, false closed, nil stopped
    // (functionId, callback, extra arguments...)
    table.setFunction(kModule, "functionEnterMainView", [](Args a) {
        // The arguments from the third on. With two or fewer both iterators are the end, which
        // keeps begin() + 2 within the list.
        const std::vector<Value> extra(a.size() > 2 ? a.begin() + 2 : a.end(), a.end());
        // No control is passed on, so a screen that is not built is reported under "function" and
        // the id.
        return entryValue(functionEnterMainView(margs::at(a, 0), entryCallback(margs::at(a, 1)),
                                                std::move(extra)));
    });
    table.setFunction(kModule, "openPlayerInfoPanel", [](Args a) {
        openPlayerInfoPanel(margs::at(a, 0));
        return Value();
    });
    table.setFunction(kModule, "isFBIOpenFunc",
                      [](Args a) { return Value(isFBIOpenFunc(margs::at(a, 0))); });
}

}  // namespace uieasy

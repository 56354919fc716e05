// demo-script: writes the testserver script of the demo run, the static files it serves (the
// server list and the login notice, under demo-static/ beside the script), and beside it the
// drives of the demo (docs/drive.md): login-drive.json, from start-up to the city for a new demo
// account, demo-drive.json, which goes on from the city along the longest road the screens
// offer, launch-drive.json, which fires the first story stage from the hero selection, and
// profile-drive.json, the profile's road. The demo player comes from the sample design tables
// (demo_player.h).
//
//     demo-script OUTPUT [SECONDS]
//
// SECONDS is the server's own time limit (default 300, past the slowest run under the sanitizers
// on a loaded machine; the runs stop the server when they end); the demo in a window, which stays
// open until it is closed, takes a longer one. --help prints the usage; other arguments it cannot
// take give one line (an unknown option the usage after it) and status 2.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "act_hub_replies.h"
#include "activity_replies.h"
#include "altar_replies.h"
#include "arena_replies.h"
#include "bag_replies.h"
#include "base/file.h"
#include "base/json.h"
#include "base/number.h"
#include "base/value.h"
#include "chaos_replies.h"
#include "city_strip_replies.h"
#include "collection_replies.h"
#include "demo_player.h"
#include "draw_replies.h"
#include "drawevent_replies.h"
#include "equip_replies.h"
#include "exchange_deal_replies.h"
#include "gear_replies.h"
#include "gem_replies.h"
#include "guild_box_replies.h"
#include "guild_camp_replies.h"
#include "guild_fb_replies.h"
#include "guild_gift_replies.h"
#include "guild_hall_replies.h"
#include "guild_join_replies.h"
#include "guild_replies.h"
#include "guild_rooms_replies.h"
#include "guild_tansuo_replies.h"
#include "guild_warehouse_replies.h"
#include "harem_replies.h"
#include "hero_tabs_replies.h"
#include "hub_days_replies.h"
#include "lucky_draw_replies.h"
#include "mall_replies.h"
#include "offers_replies.h"
#include "official_replies.h"
#include "pass_replies.h"
#include "peak_replies.h"
#include "pickers_replies.h"
#include "program_args.h"
#include "pub_replies.h"
#include "purchase_replies.h"
#include "races_replies.h"
#include "recharge_replies.h"
#include "replay_replies.h"
#include "seven_day_replies.h"
#include "shop_replies.h"
#include "sign_in_replies.h"
#include "skill_replies.h"
#include "social_replies.h"
#include "star_up_replies.h"
#include "tower_replies.h"
#include "trial_replies.h"
#include "trick_replies.h"
#include "unlock_replies.h"
#include "weapon_replies.h"
#include "weather_replies.h"
#include "workshop_replies.h"
#include "world_boss_replies.h"

namespace {

// The team saves: a team kept on the server, the peak arena's three teams and a rented garrison
// hero, each accepted.
void addTeamReplies(const Value& actions) {
    const Value accepted = makeMap({{"code", 0}, {"message", ""}, {"data", makeTable()}});
    for (const char* request : {"team/setTeam", "teamGroup/setTeam", "guildCamp/rentGarrison"})
        actions.set(request, accepted);
}

// The stamina a story stage of the sample costs (instance.json's "cost" of chapters 1 to 4).
constexpr int64_t kStageCost = 6;

// The player's records after a change of some fields, as an "autoStore" merges them.
Value playerChange(const Value& fields) {
    return makeMap({{"0", fields}});
}

// The start of a story stage from the hero selection: the battle id, its seed and its reward;
// it merges the stamina the stage costs.
void addLaunchReplies(const Value& actions, const Value& login) {
    const Value player = login.get("autoStore").get("0");
    const Value spent =
        playerChange(makeMap({{"pveStamina", player.getInt("pveStamina") - kStageCost}}));
    const Value data =
        makeMap({{"randSeed", 1001}, {"reward", makeMap({{"10001", 500}})}, {"autoStore", spent}});
    actions.set(
        "instance/start",
        makeMap({{"code", 0}, {"message", ""}, {"battleId", "normal_10101"}, {"data", data}}));
}

// The story levels' daily resets and the developer quick test: a reset gives elite level 20101
// its fights back and counts one reset bought; a level without a reset row is refused.
void addDungeonReplies(const Value& actions) {
    const Value times = makeMap({{"10072", makeMap({{"4", makeMap({{"20101", 0}})}})},
                                 {"10078", makeMap({{"4", makeMap({{"20101", 1}})}})}});
    actions.set(
        "instance/reset",
        makeList({makeMap({{"when", makeMap({{"instanceId", 20101}})},
                           {"code", 0},
                           {"data",
                            makeMap({{"autoStore", makeMap({{"3", makeMap({{"40", times}})}})}})}}),
                  makeMap({{"code", 5}, {"message", "no reset for this stage"}})}));
}

// The result of a story battle: silver, player experience and two items, for the result panel,
// merged into the player's records; the coin trial's (stage 40101) with its base and total
// silver.
void addBattleEndReplies(const Value& actions, const Value& login) {
    constexpr int64_t kSilver = 800, kExp = 120, kStones = 2, kCoins = 5;
    const Value reward =
        makeMap({{"10001", kSilver}, {"10004", kExp}, {"101", kStones}, {"10006", kCoins}});
    const Value store = login.get("autoStore");
    const Value player = store.get("0");
    Value gained = playerChange(makeMap({{"silver", player.getInt("silver") + kSilver},
                                         {"exp", player.getInt("exp") + kExp},
                                         {"chaosCoin", player.getInt("chaosCoin") + kCoins}}));
    gained.set("1", makeMap({{"101", store.get("1").getInt("101") + kStones}}));
    const Value coins = makeMap({{"baseDamageReward", makeMap({{"10001", 1200}})},
                                 {"damageReward", makeMap({{"10001", 1380}})}});
    actions.set(
        "instance/end",
        makeList({makeMap({{"when", makeMap({{"instanceId", 40101}})},
                           {"code", 0},
                           {"message", ""},
                           {"data", coins}}),
                  makeMap({{"code", 0},
                           {"message", ""},
                           {"data", makeMap({{"reward", reward}, {"autoStore", gained}})}})}));
}

// The guild boss's result, which the result panel only hands on to the statistics.
void addGuildBossEndReplies(const Value& actions) {
    actions.set("guildInstance/end",
                makeMap({{"code", 0}, {"message", ""}, {"data", makeTable()}}));
}

// The arena results: the ranked arena's new rank and reward, the weather arena's scores, the
// peak arena round's rank and score and the official fights' renown, for the arena result panel.
void addArenaEndReplies(const Value& actions) {
    auto ok = [](const Value& data) {
        return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
    };
    actions.set("pvp/fightEnd",
                ok(makeMap({{"newRank", 25}, {"reward", makeMap({{"10001", 500}, {"101", 2}})}})));
    actions.set("pvpWeather/fightEnd", ok(makeMap({{"my", makeMap({{"score", 1216}, {"rank", 7}})},
                                                   {"scoreB", 900},
                                                   {"aGetScore", 16},
                                                   {"bGetScore", -12},
                                                   {"winReward", makeMap({{"101", 1}})}})));
    actions.set("pvpPeak/roundEnd", ok(makeMap({{"rank", 4}, {"score", 1488}})));
    // The promotion fight merges the new official level before the panel reads it.
    const Value promoted = makeMap({{"3", makeMap({{"45", makeMap({{"level", 7}})}})}});
    actions.set("official/levelUpEnd", ok(makeMap({{"renown", 120}, {"autoStore", promoted}})));
    actions.set("official/fightEnd", ok(makeMap({{"renown", 35}})));
}

// The dungeon screens' claims: the star chests of normal chapter 1 (chest 3 is refused, the
// full-star chest grants without a reward list) and the chapter milestones (the milestone of
// chapter 3 with its reward, the others refused).
void addZoneClaimReplies(const Value& actions) {
    const Value refused = makeMap({{"code", 5}, {"message", "this reward cannot be claimed"}});
    const Value gold = makeMap({{"reward", makeMap({{"10001", 5000}})}});
    actions.set(
        "instance/getStarReward",
        makeList(
            {makeMap({{"when", makeMap({{"boxId", 3}, {"boxType", 1}})},
                      {"code", 5},
                      {"message", "this reward cannot be claimed"}}),
             makeMap({{"when", makeMap({{"boxType", 2}})}, {"code", 0}, {"data", makeTable()}}),
             makeMap({{"code", 0}, {"data", gold}})}));
    actions.set("instance/getChapterReward",
                makeList({makeMap({{"when", makeMap({{"chapter", 3}})},
                                   {"code", 0},
                                   {"data", makeMap({{"reward", makeMap({{"6", 1}})}})}}),
                          refused}));
}

// The task claims: daily task 2 with a reward, 6 without one, any other refused; the level
// chain's sixth step with a reward; chest 3 with a reward, any other refused. Each accepted claim
// merges what the server records of it.
void addTaskReplies(const Value& actions) {
    auto daily = [](const Value& changes) {
        return makeMap({{"autoStore", makeMap({{"3", makeMap({{"14", changes}})}})}});
    };
    auto refused = [](const char* why) { return makeMap({{"code", 17}, {"message", why}}); };
    Value claimTwo = daily(makeMap({{"rewardLine", makeList({3, 2})}}));
    claimTwo.set("reward", makeMap({{"10004", 150}, {"10001", 2000}}));
    actions.set(
        "dailyTask/finsh",
        makeList({makeMap({{"when", makeMap({{"taskId", 2}})}, {"code", 0}, {"data", claimTwo}}),
                  makeMap({{"when", makeMap({{"taskId", 6}})},
                           {"code", 0},
                           {"data", daily(makeMap({{"rewardLine", makeList({3, 6})}}))}}),
                  refused("task not complete")}));
    Value chest = daily(makeMap({{"scoreRewardLine", makeList({1, 2, 3})}}));
    chest.set("reward", makeMap({{"10002", 30}, {"10001", 12000}}));
    actions.set(
        "dailyTask/scoreReward",
        makeList({makeMap({{"when", makeMap({{"rewardIdx", 3}})}, {"code", 0}, {"data", chest}}),
                  refused("chest already claimed")}));
    Value step = makeMap({{"autoStore", makeMap({{"3", makeMap({{"10", makeMap({{"1", 6}})}})}})},
                          {"reward", makeMap({{"10002", 60}, {"10001", 12000}})}});
    actions.set("task/finsh",
                makeList({makeMap({{"when", makeMap({{"taskType", 1}, {"typeId", 6}})},
                                   {"code", 0},
                                   {"data", step}}),
                          refused("task not complete")}));
}

// The sweeps: runs of gold and exp for a story level (10 runs when ten are asked), refused
// for a level never cleared; a tower floor; the chaos trial's levels of two openings.
Value sweepRuns(int first, int count) {
    Value show = makeTable();
    for (int k = first; k < first + count; ++k)
        show.set(Value(k), makeMap({{"10001", 300 + 10 * k}, {"10006", 40}}));
    return makeMap({{"code", 0}, {"data", makeMap({{"rewardShow", show}})}});
}

void addSweepReplies(const Value& actions) {
    const Value refused = makeMap({{"code", 5}, {"message", "this stage cannot be swept"}});
    actions.set("instance/swipe", makeList({[&] {
                                                Value r = sweepRuns(1, 10);
                                                r.set("when", makeMap({{"times", 10}}));
                                                return r;
                                            }(),
                                            [&] {
                                                Value r = sweepRuns(1, 1);
                                                r.set("when", makeMap({{"instanceId", 10102}}));
                                                return r;
                                            }(),
                                            refused}));
    actions.set("tower/swipe", makeList({[&] {
                                             Value r = sweepRuns(1, 1);
                                             r.set("when", makeMap({{"type", 1}}));
                                             return r;
                                         }(),
                                         refused}));
    actions.set("chaos/swipe", makeList({[&] {
                                             Value r = sweepRuns(1, 4);
                                             r.set("when", makeMap({{"openBoxTimes", 4}}));
                                             return r;
                                         }(),
                                         [&] {
                                             Value r = sweepRuns(4, 3);
                                             r.set("when", makeMap({{"openBoxTimes", 3}}));
                                             return r;
                                         }(),
                                         refused}));
}

// The fragment exchange: ten at a time is refused; one universal hero fragment gives a hero
// fragment with its reward; a weapon's exchange answers without one.
void addExchangeReplies(const Value& actions) {
    const Value heroCounts = makeMap({{"1", makeMap({{"984", 35}, {"101", 4}})}});
    const Value weaponCounts = makeMap({{"1", makeMap({{"986", 35}, {"5101", 9}})}});
    actions.set(
        "items/use",
        makeList({makeMap({{"when", makeMap({{"param", 10}})},
                           {"code", 5},
                           {"message", "exchange refused"}}),
                  makeMap({{"when", makeMap({{"itemId", 984}})},
                           {"code", 0},
                           {"data", makeMap({{"autoStore", heroCounts},
                                             {"reward", makeList({makeList({101, 1})})}})}}),
                  makeMap({{"code", 0}, {"data", makeMap({{"autoStore", weaponCounts}})}})}));
}

// The item sources' fusions: piece 211 from its fragments, piece 222 from its two pieces and
// skin 8011 from its fragments, each merging what it used and made; any other refused.
void addFusionReplies(const Value& actions) {
    auto made = [](const char* key, int64_t id, Value items) {
        return makeMap({{"when", makeMap({{key, id}})},
                        {"code", 0},
                        {"data", makeMap({{"autoStore", makeMap({{"1", items}})}})}});
    };
    actions.set(
        "items/whileFusion",
        makeList({made("itemId", 211, makeMap({{"211", 1}, {"2211", 0}})),
                  made("itemId", 222, makeMap({{"222", 1}, {"211", 0}, {"212", 0}, {"2211", 0}})),
                  makeMap({{"code", 5}, {"message", "not enough materials"}})}));
    actions.set("skin/fusion",
                makeList({made("skinItemId", 8011, makeMap({{"8011", 1}, {"18011", 0}})),
                          makeMap({{"code", 5}, {"message", "not enough fragments"}})}));
}

// The profile and the screens it opens, each also refused: the look's changes and privacy are
// accepted the first time and refused afterwards, the feedback "fail" is refused, the gift codes
// "GIFT2026" (with a reward) and "NOREWARD1" (without) are taken and any other refused, a Google
// binding is taken and a Facebook one answers 409 (bound to another account).
void addProfileReplies(const Value& actions) {
    const Value refused = makeMap({{"code", 5}, {"message", "refused"}});
    const Value accepted = makeMap({{"code", 0}, {"message", ""}, {"data", makeTable()}});
    for (const char* request : {"player/changeAvatar", "player/changeTitle", "player/setPrivacy"})
        actions.set(request, makeList({accepted, refused}));
    Value fail = refused.deepCopy();
    fail.set("when", makeMap({{"content", "fail"}}));
    actions.set("feedback/feedback", makeList({fail, accepted}));
    Value reward = accepted.deepCopy();
    reward.set("when", makeMap({{"code", "GIFT2026"}}));
    reward.set("data", makeMap({{"reward", makeList({makeList({10002, 100})})}}));
    Value noReward = accepted.deepCopy();
    noReward.set("when", makeMap({{"code", "NOREWARD1"}}));
    actions.set("giftCode/use", makeList({reward, noReward, refused}));
    Value bound = makeMap({{"code", 409}, {"message", "already bound"}});
    bound.set("when", makeMap({{"channelParam", makeMap({{"platform", "facebook"}})}}));
    actions.set("player/bindAccount", makeList({bound, accepted}));
}

// The time-limited gift of the demo player (module record 67): gift 1 with its packs 1, 2 and 4,
// a money pack, a diamond pack and a silver pack, ending three days after login.
Value timeLimitGift() {
    const int64_t end = demo::kLoginTime + 3 * 86400;
    auto pack = [&](const char* name, const Value& cost, const Value& reward) {
        return makeList({end, makeMap({{"name", name},
                                       {"page", 1},
                                       {"cost", cost},
                                       {"openLevel", "30"},
                                       {"reward", reward}})});
    };
    return makeMap(
        {{"record", makeList({"1_1", "1_2", "1_4"})},
         {"buyRecord", makeList({})},
         {"1_1", pack("Starter pack", Value(6), makeMap({{"10002", 300}, {"10001", 5000}}))},
         {"1_2", pack("Diamond pack", Value("10011,300|10002,5"), makeMap({{"10002", 600}}))},
         {"1_4", pack("Silver pack", Value("10001,500"), makeMap({{"10003", 60}}))}});
}

// The popups' requests: the weather arena's settings (then a refusal), the gift's diamond pack,
// a store purchase of its money pack (delivered by push 13) and the rating reward.
void addPopupReplies(const Value& actions) {
    Value weatherConfig = demo::weatherConfig();
    weatherConfig.set("season", 1);
    actions.set("pvpWeather/getConfig",
                makeList({makeMap({{"code", 0}, {"data", weatherConfig}}),
                          makeMap({{"code", 5}, {"message", "the weather arena is closed"}})}));
    auto bought = [](const char* key) {
        return makeMap({{"3", makeMap({{"67", makeMap({{"buyRecord", makeList({key})}})}})}});
    };
    actions.set("timeLimitGift/buy",
                makeMap({{"code", 0},
                         {"data", makeMap({{"autoStore", bought("1_2")},
                                           {"reward", makeList({makeList({10002, 600})})}})}}));
    actions.set(
        "recharge/recharge",
        makeMap({{"code", 0},
                 {"data", makeMap({{"orderId", "demo-order-1"}, {"autoStore", bought("1_1")}})},
                 {"push",
                  makeMap({{"code", 0},
                           {"data",
                            makeMap({{"functionType", 13},
                                     {"timeLimitGift",
                                      makeMap({{"reward", makeMap({{"10002", 300}})}})}})}})}}));
    actions.set("channel/getEvaluationReward",
                makeMap({{"code", 0},
                         {"data", makeMap({{"reward", makeList({makeList({10002, 100})})}})}}));
}

// The unlock rewards and the gold exchange: feature 201, the demo player's first claimable, is
// claimed with its reward and the merge of its claim, any other claim is refused; all 600 of the
// demo player's recharged gold exchange into 600 gold, any other amount is refused.
void addCommonReplies(const Value& actions, const Value& player) {
    constexpr int64_t kClaimable = 201;
    const Value refused = makeMap({{"code", 5}, {"message", "refused"}});
    Value claimedLine = player.get("autoStore").get("3").get("69").get("rewardLine").deepCopy();
    claimedLine.asTable().append(Value(kClaimable));
    actions.set(
        "functionOn/getReward",
        makeList(
            {makeMap(
                 {{"when", makeMap({{"functionId", kClaimable}})},
                  {"code", 0},
                  {"data", makeMap({{"autoStore",
                                     makeMap({{"3", makeMap({{"69", makeMap({{"rewardLine",
                                                                              claimedLine}})}})}})},
                                    {"reward", makeList({makeList({4204, 1})})}})}}),
             refused}));
    actions.set(
        "buySomeThing/exchangeGold",
        makeList(
            {makeMap(
                 {{"when", makeMap({{"num", 600}})},
                  {"code", 0},
                  {"data",
                   makeMap({{"autoStore",
                             makeMap({{"0", makeMap({{"gold", 3800}, {"rechargeGold", 0}})}})}})}}),
             refused}));
}

// A new player: "player/beforeLogin" names no role, and "player/create" makes the demo player's.
void addRoleCreation(const Value& actions) {
    actions.set("player/beforeLogin",
                makeMap({{"code", 0},
                         {"message", ""},
                         {"data", makeMap({{"reconnectSign", "demo-reconnect-sign"}})}}));
    actions.set("player/create", makeMap({{"code", 0},
                                          {"message", ""},
                                          {"data", makeMap({{"playerId", demo::kPlayerId}})}}));
}

constexpr const char* kDemoAccount = "demo_player";
// The variable that holds the demo account's password (scripts/run-demo.sh makes one up).
constexpr const char* kPasswordEnv = "GAME_DEMO_PASSWORD";
// The static files' folder, beside the script.
constexpr const char* kStaticFolder = "demo-static";
constexpr int64_t kDemoServerId = 1;

// The newbie guide: the sample's entry rows (res/config/data/newbie_guide.json) that the demo
// player has finished; the guide's script leaves the first chains out (101 the stage-10101
// battle, 201 the city), so the city and that battle start them. The record request is answered
// with the merged set: every entry row.
const std::vector<int64_t> kGuideEntryRows = {101, 201, 301, 303};
const std::vector<int64_t> kGuideFirstChains = {101, 201};

Value guideRecord(bool withFirstChains) {
    Value done = makeTable();
    for (int64_t id : kGuideEntryRows)
        if (withFirstChains || std::find(kGuideFirstChains.begin(), kGuideFirstChains.end(), id) ==
                                   kGuideFirstChains.end())
            done.asTable().append(Value(id));
    // Field 2: the unlock animations already shown.
    Value shown = makeTable();
    for (int64_t id : demo::shownUnlocks())
        shown.asTable().append(Value(id));
    return makeMap({{"1", done}, {"2", shown}});
}

void addGuideReplies(const Value& actions) {
    Value merge = makeMap({{"autoStore", makeMap({{"3", makeMap({{"61", guideRecord(true)}})}})}});
    actions.set("clientGuideSign/insertSign",
                makeMap({{"code", 0}, {"message", ""}, {"data", merge}}));
}

// The script with a login whose guide record lacks the first chains.
Value guideScript(const Value& script) {
    Value copy = script.deepCopy();
    copy.get("ws")
        .get("actions")
        .get("player/getLoginData")
        .get("data")
        .get("autoStore")
        .get("3")
        .set("61", guideRecord(false));
    return copy;
}

// The script of the veteran: the demo player at level 60 and VIP 10, every feature open, official
// rank 6 (record 45), for the screens above the demo player's level. The rest of the script is
// the demo's, its guild too (guild_replies.h).
Value veteranScript(const Value& script) {
    Value copy = script.deepCopy();
    const Value store =
        copy.get("ws").get("actions").get("player/getLoginData").get("data").get("autoStore");
    const Value player = store.get("0");
    player.set("level", 60);
    player.set("vip", 10);
    player.set("vipExp", 20000);
    store.get("3").set("45", makeMap({{"level", 6}, {"renown", 5400}}));
    demo::addArenaVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addPeakVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addGearVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addHeroTabsVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addOfficialVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addWeatherVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addWeatherReplies(copy.get("ws").get("actions"));
    demo::addWorldBossVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addDealVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addGuildRoomsVeteran(
        copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addWorldBossPushes(copy.get("ws"));
    demo::addGuildFBVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addHeroTabsReplies(copy.get("ws").get("actions"),
                             copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addUnlockVeteran(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    demo::addPeakVeteranReplies(copy.get("ws").get("actions"));
    return copy;
}

// The veteran's script with the peak season in its round robin and the player on board 2.
Value roundRobinScript(const Value& veteran) {
    Value copy = veteran.deepCopy();
    demo::addPeakRoundRobin(copy.get("ws").get("actions").get("player/getLoginData").get("data"));
    return copy;
}

// The login's members of the script: the static files it serves (the server list names the
// server itself through "{port}") and the replies of the account posts.
void addLoginMembers(Value& script) {
    script.set("static", kStaticFolder);
    script.set("templates", makeList({"static/serverlist.json"}));
    Value account = makeMap({{"code", 0},
                             {"message", ""},
                             {"data", makeMap({{"accountId", 10001},
                                               {"accountSign", "demo-sign-10001"},
                                               {"account", kDemoAccount}})}});
    script.set("http",
               makeMap({{"authAccount/register", account}, {"authAccount/login", account}}));
}

// The static files: the server list of the channel (test_channel's "serverlist.json") with the
// demo server, and the login notice "memo.txt".
std::vector<std::pair<std::string, Value>> loginStaticFiles() {
    Value list = makeList({makeList(
        {0, "Demo Server", "127.0.0.1:{port}", 1, 0, kDemoServerId, "2026-01-01 10:00"})});
    Value memo = makeMap({{"1", makeMap({{"id", 1},
                                         {"orderId", 1},
                                         {"title", "Welcome"},
                                         {"content",
                                          "The demo server runs on this machine. "
                                          "Have fun!"}})}});
    return {{"static/serverlist.json", list}, {"static/memo.txt", memo}};
}

// The version check's list, read only by a client run as another platform than the desktop
// (--platform): no patches, so such a run signs in as the desktop does.
std::vector<std::pair<std::string, Value>> patchStaticFiles() {
    return {{"static/cdn_zip_versions", makeMap({{"fbi", 0}, {"versions", makeList({})}})}};
}

Result<Value> demoScript(long seconds) {
    Result<Value> player = demo::loginData(DEMO_TABLES_DIR);
    if (!player) return player.error();
    player->get("autoStore").get("3").set("67", timeLimitGift());
    player->get("autoStore").get("3").set("61", guideRecord(true));
    demo::addActivityLogin(*player, demo::kLoginTime);
    demo::addActHubLogin(*player, demo::kLoginTime);
    demo::addArenaLogin(*player);
    demo::addReplayLogin(*player);
    demo::addTrialRecords(*player);
    demo::addChaosRecords(*player);
    demo::addPubLogin(*player);
    demo::addTowerRecords(*player);
    demo::addGuildLogin(*player);
    demo::addSocialLogin(*player);
    demo::addTrickLogin(*player);
    demo::addWeaponLogin(*player);
    demo::addHaremLogin(*player);
    demo::addCollectionLogin(*player);
    demo::addGuildHallLogin(*player);
    Value loginData = makeMap({{"code", 0}, {"message", ""}, {"data", *player}});
    Value actions = makeMap({{"player/getLoginData", loginData}});
    addRoleCreation(actions);
    demo::cityReplies().asTable().forEach(
        [&](const Value& name, const Value& reply) { actions.set(name, reply); });
    demo::heroReplies().asTable().forEach(
        [&](const Value& name, const Value& reply) { actions.set(name, reply); });
    Value ws =
        makeMap({{"actions", actions},
                 // The heartbeat and whatever the city asks for after login.
                 {"unscripted", makeMap({{"code", 0}, {"message", ""}, {"data", makeTable()}})}});
    addTeamReplies(actions);
    addLaunchReplies(actions, *player);
    addDungeonReplies(actions);
    addZoneClaimReplies(actions);
    addBattleEndReplies(actions, *player);
    addGuildBossEndReplies(actions);
    addArenaEndReplies(actions);
    addSweepReplies(actions);
    addExchangeReplies(actions);
    demo::addBagReplies(actions);
    demo::addGearReplies(actions, *player);
    demo::addGemReplies(actions, *player);
    addFusionReplies(actions);
    addProfileReplies(actions);
    addPopupReplies(actions);
    addCommonReplies(actions, *player);
    addTaskReplies(actions);
    addGuideReplies(actions);
    demo::addDrawReplies(actions);
    demo::addPubReplies(actions);
    demo::addArenaReplies(actions);
    demo::addPeakReplies(actions);
    demo::addReplayReplies(actions);
    demo::addTrialReplies(actions);
    demo::addChaosReplies(actions);
    demo::addTowerReplies(actions);
    demo::addRechargeLogin(*player);
    demo::addRechargeReplies(actions);
    demo::addActHubReplies(actions);
    demo::addShopLogin(*player);
    demo::addDrawEventLogin(*player);
    demo::addSignInLogin(*player, demo::kLoginTime);
    // After the shop, which sets the server price table anew.
    demo::addAltarLogin(*player);
    demo::addPassLogin(*player);
    demo::addShopReplies(actions);
    demo::addGuildReplies(actions);
    demo::addGuildJoinReplies(actions);
    demo::addDrawEventReplies(actions);
    demo::addSignInReplies(actions);
    demo::addPassReplies(actions);
    demo::addOfficialReplies(actions);
    demo::addSocialReplies(actions);
    demo::addMailReplies(actions);
    demo::addRankReplies(actions);
    demo::addTrickReplies(actions, *player);
    demo::addWeaponReplies(actions, *player);
    demo::addPickersReplies(actions, *player);
    demo::addWorkshopReplies(actions, *player);
    demo::addAltarReplies(actions);
    demo::addHaremReplies(actions, *player);
    demo::addCollectionReplies(actions);
    demo::addGuildHallReplies(actions);
    demo::addOffersLogin(*player);
    demo::addOffersReplies(actions);
    demo::addWorldBossLogin(*player);
    demo::addWorldBossReplies(actions);
    demo::addMallLogin(*player);
    demo::addMallReplies(actions);
    demo::addMysteryLogin(*player);
    demo::addMysteryReplies(actions);
    demo::addCityStripLogin(*player);
    demo::addCityStripReplies(actions);
    demo::addPurchaseLogin(*player);
    demo::addPurchaseReplies(actions);
    demo::addHubDaysLogin(*player);
    demo::addHubDaysReplies(actions);
    demo::addSevenDayLogin(*player);
    demo::addSevenDayReplies(actions);
    demo::addLuckyDrawLogin(*player);
    demo::addLuckyDrawReplies(actions);
    demo::addRacesLogin(*player);
    demo::addRacesReplies(actions);
    demo::addGuildFBLogin(*player);
    demo::addGuildFBReplies(actions);
    demo::addDealLogin(*player);
    demo::addDealReplies(actions);
    demo::addGuildRoomsLogin(*player);
    demo::addGuildRoomsReplies(actions);
    demo::addGuildCampLogin(*player);
    demo::addGuildCampReplies(actions);
    demo::addGuildGiftLogin(*player);
    demo::addGuildGiftReplies(actions);
    demo::addGuildTansuoLogin(*player);
    demo::addGuildTansuoReplies(actions);
    demo::addGuildBoxLogin(*player);
    demo::addGuildBoxReplies(actions);
    demo::addWarehouseLogin(*player);
    demo::addWarehouseReplies(actions);
    // A broken run must not leave the server behind for long; reconnections are few.
    Value limits = makeMap({{"seconds", seconds}, {"connections", 20}});
    Value script = makeMap({{"limits", limits}, {"ws", ws}});
    addLoginMembers(script);
    return script;
}

// From start-up to the city for a new account (the start-up popups of popupDrive follow it in the
// file): the login button fetches the server list, the notice opens over the registration panel
// and is closed, the account registers with the password of GAME_DEMO_PASSWORD (a secret that
// stays out of the file), the skip toggle goes on, Start finds no role and the role panel's
// suggested name creates it.
Value loginDrive() {
    auto step = [](std::initializer_list<std::pair<const char*, Value>> members) {
        Value s = makeTable();
        for (const auto& [k, v] : members)
            s.set(k, v);
        return s;
    };
    return makeList({
        step({{"wait", "login.view/btn_denglu"}, {"timeout", 30}}),
        step({{"tap", "login.view/btn_denglu"}}),
        step({{"wait", "city.gonggao"}}),
        step({{"tapOutside", "city.gonggao"}}),
        step({{"expect", "city.gonggao"}, {"visible", false}}),
        step({{"type", "login.registerPanel/input_account"}, {"text", kDemoAccount}}),
        step({{"type", "login.registerPanel/input_password"}, {"textFromEnv", kPasswordEnv}}),
        step({{"type", "login.registerPanel/input_password2"}, {"textFromEnv", kPasswordEnv}}),
        step({{"tap", "login.registerPanel/btn_register"}}),
        step({{"expect", "login.registerPanel"}, {"visible", false}}),
        // A new role skips the opening battle and takes the suggested name.
        step({{"tap", "login.view/btn_jump"}}),
        step({{"tap", "login.view/btn_start"}}),
        step({{"wait", "login.role/btn_confirm"}, {"timeout", 30}}),
        step({{"tap", "login.role/btn_confirm"}}),
        step({{"wait", "city.view"}, {"timeout", 30}}),
    });
}

// From the city on: the hero selection for the first story stage, opened by name, five heroes
// of the top row, then the fire button, which saves the team and starts the stage behind the
// loading screen. (Not part of the headless demo, whose output stays short.)
Value launchDrive() {
    Value steps = makeTable();
    constexpr const char* kSelect = "common.select_heros.select_heros";
    auto at = [&](const char* node) { return std::string(kSelect) + "/" + node; };
    steps.asTable().append(
        makeMap({{"open", kSelect}, {"args", makeList({10101, makeMap({{"fight", true}})})}}));
    steps.asTable().append(makeMap({{"wait", at("btn_fire")}}));
    for (const char* cell : {"hero_3065", "hero_2030", "hero_2024", "hero_3022", "hero_1019"})
        steps.asTable().append(makeMap({{"tap", at(cell)}}));
    steps.asTable().append(makeMap({{"tap", at("btn_fire")}}));
    steps.asTable().append(makeMap({{"wait", "common.preloading"}}));
    steps.asTable().append(makeMap({{"wait", "battle.view"}, {"timeout", 30}}));
    return steps;
}

// From the city on, the story road (not part of the headless demo, whose output stays short): the
// dungeon button, chapter 1 of the chapter strip, its boss level 1-5, the preview's fight, five
// heroes and the fire button, up to the battle.
Value zoneDrive() {
    constexpr const char* kSelect = "common.select_heros.select_heros";
    auto at = [&](const char* node) { return std::string(kSelect) + "/" + node; };
    Value steps = makeList({
        makeMap({{"wait", "city.view/btn_fubeng"}}),
        makeMap({{"tap", "city.view/btn_fubeng"}}),
        makeMap({{"wait", "city.zone.chapter/panel_chapter_1_1"}}),
        makeMap({{"tap", "city.zone.chapter/panel_chapter_1_1"}}),
        makeMap({{"wait", "city.zone.level/node_normal_level_1_5"}}),
        makeMap({{"tap", "city.zone.level/node_normal_level_1_5"}}),
        makeMap({{"wait", "city.zone.fight_preview/btn_fight"}}),
        makeMap({{"tap", "city.zone.fight_preview/btn_fight"}}),
        makeMap({{"wait", at("btn_fire")}}),
    });
    for (const char* cell : {"hero_3065", "hero_2024", "hero_1019", "hero_3018", "hero_2010"})
        steps.asTable().append(makeMap({{"tap", at(cell)}}));
    steps.asTable().append(makeMap({{"tap", at("btn_fire")}}));
    steps.asTable().append(makeMap({{"wait", "battle.view"}, {"timeout", 30}}));
    return steps;
}

// The top bar on the city: the demo player's stamina against its maximum, gold, recharged gold
// and silver on panels 1 to 4.
void addTopBarSteps(const Value& steps, const Value& player) {
    const Value fields = player.get("autoStore").get("0");
    const double stamina = fields.getNumber("pveStamina");
    const std::string texts[] = {
        numberToText(stamina) + "/" + numberToText(stamina + demo::kStaminaUsed),
        numberToText(fields.getNumber("gold")), numberToText(fields.getNumber("rechargeGold")),
        numberToText(fields.getNumber("silver"))};
    for (size_t i = 0; i < std::size(texts); ++i)
        steps.asTable().append(
            makeMap({{"expect", "city.view/city.topui/panel" + std::to_string(i + 1) + "/node_num"},
                     {"text", texts[i]}}));
}

// The start-up popups on arrival in the city: each sample picture, tapped once its first moment
// has passed, then, for the veteran (whose weather event runs with its features open), the weather
// arena's promotion closed by its close button and the peak arena's (its season runs; level 48 on)
// closed, or left by its go button, then the queue gone.
Value popupDrive(bool weatherPromotion = false, bool peakGo = false) {
    Value steps = makeTable();
    for (int picture = 0; picture < 2; ++picture) {
        steps.asTable().append(makeMap({{"wait", "city.popup.popup_ad/panel_ad/img_ad"}}));
        steps.asTable().append(makeMap({{"frames", 30}}));
        steps.asTable().append(makeMap({{"tap", "city.popup.popup_ad/panel_ad/img_ad"}}));
        steps.asTable().append(makeMap({{"frames", 2}}));
    }
    if (weatherPromotion) {
        // The veteran's guild boss event shows its promotion first.
        constexpr const char* kBossClose = "city.guild.guild_fb.guild_fb_popup/btn_close";
        steps.asTable().append(makeMap({{"wait", kBossClose}}));
        steps.asTable().append(makeMap({{"frames", 30}}));
        steps.asTable().append(makeMap({{"tap", kBossClose}}));
        steps.asTable().append(makeMap({{"frames", 2}}));
        constexpr const char* kClose = "city.pvp.pvp_fyyw_activity/panel_main/btn_close";
        steps.asTable().append(makeMap({{"wait", kClose}}));
        steps.asTable().append(makeMap({{"frames", 30}}));
        steps.asTable().append(makeMap({{"tap", kClose}}));
        steps.asTable().append(makeMap({{"frames", 2}}));
        const std::string peak =
            peakGo ? "city.pvp.dfyw.dfyw_popup/btn_go" : "city.pvp.dfyw.dfyw_popup/btn_close";
        steps.asTable().append(makeMap({{"wait", peak}}));
        steps.asTable().append(makeMap({{"frames", 30}}));
        steps.asTable().append(makeMap({{"tap", peak}}));
        steps.asTable().append(makeMap({{"frames", 2}}));
    }
    steps.asTable().append(makeMap({{"expect", "city.popup.popup"}, {"visible", false}}));
    return steps;
}

// From the city on: the hub with the demo player's power and the top bar, then the heroes
// button into the roster.
Value demoDrive(const Value& player) {
    Value steps = makeList({
        makeMap({{"wait", "city.view/btn_wujiang"}}),
        makeMap({{"expect", "city.view/lab_power"},
                 {"text", numberToText(player.get("autoStore").get("0").getNumber("cp"))}}),
    });
    addTopBarSteps(steps, player);
    steps.asTable().append(makeMap({{"tap", "city.view/btn_wujiang"}}));
    return steps;
}

// The hub's level-up tab and its level label.
constexpr std::string_view kLevelUpTab =
    "city.card.card_info.card_info/city.card.card_info.card_info_1/"
    "city.card.card_detail_star_skin.card_detail";
constexpr std::string_view kLevelLabel =
    "city.card.card_info.card_info/city.card.card_info.card_info_1/"
    "city.card.card_detail_star_skin.card_detail/node_exp/lab_level";

// The roster: its first cell is hero 30, whose fragments suffice and whose summon label shows;
// the close button brings the city back. (The summon itself is the roster's test's: the headless
// run keeps to one screen of output.)
Value rosterDrive() {
    constexpr const char* kFirstCell = "city.card.card/list_card/panel_have/img_item[1]";
    return makeList({
        makeMap({{"wait", std::string(kFirstCell) + "/sm_card_summon"}}),
        makeMap({{"expect", std::string(kFirstCell) + "/lab_name"}, {"text", "Silver Falcon"}}),
        makeMap({{"tap", "city.card.card/btn_end"}}),
        makeMap({{"expect", "city.card.card"}, {"visible", false}}),
    });
}

// The task button into the task screen: its first daily row is task 2, complete, which the tap
// claims (its reward shown, then closed); task 6 comes first then; the close button brings the
// city back.
Value taskDrive() {
    constexpr const char* kFirstRow = "city.task.task/panel_daily/list_daily/panel_template[1]";
    return makeList({
        makeMap({{"tap", "city.view/btn_task"}}),
        makeMap({{"wait", std::string(kFirstRow) + "/txt_name"}}),
        makeMap({{"expect", std::string(kFirstRow) + "/txt_name"}, {"text", "Elite victories"}}),
        makeMap({{"tap", kFirstRow}}),
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"expect", "common.awards_display"}, {"visible", false}}),
        makeMap({{"expect", std::string(kFirstRow) + "/txt_name"}, {"text", "Recruit heroes"}}),
        makeMap({{"tap", "city.task.task/btn_end"}}),
        makeMap({{"expect", "city.task.task"}, {"visible", false}}),
    });
}

// From the city on, the common screens' road (not part of the headless demo, whose output stays
// short): the unlock rewards from the city's strip, whose first entry, feature 201, is claimed,
// its reward shown and closed, and the next claimable feature comes first; then the gold slot's
// plus button into the exchange, where all the recharged gold becomes gold on the top bar.
Value commonDrive() {
    constexpr const char* kFirst = "common.function_open_reward/li_content/template_function[1]";
    constexpr const char* kGold = "common.gold.get_gold";
    return makeList({
        makeMap({{"tap", "city.view/panel_function_reward"}}),
        makeMap({{"wait", std::string(kFirst) + "/btn_receive"}}),
        makeMap({{"expect", std::string(kFirst) + "/lab_name"}, {"text", "Mall"}}),
        makeMap({{"tap", std::string(kFirst) + "/btn_receive"}}),
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"expect", "common.awards_display"}, {"visible", false}}),
        makeMap({{"expect", std::string(kFirst) + "/lab_name"}, {"text", "Shops"}}),
        makeMap({{"tap", "common.function_open_reward/btn_end"}}),
        makeMap({{"expect", "common.function_open_reward"}, {"visible", false}}),
        makeMap({{"tap", "city.view/city.topui/panel2/btn_add"}}),
        makeMap({{"tap", std::string(kGold) + "/btn_zuida"}}),
        makeMap({{"expect", std::string(kGold) + "/lab_shuliang"}, {"text", "600"}}),
        makeMap({{"tap", std::string(kGold) + "/btn_ok"}}),
        makeMap({{"expect", kGold}, {"visible", false}}),
        makeMap({{"expect", "city.view/city.topui/panel2/node_num"}, {"text", "3800"}}),
    });
}

// From the city, the item sources of hero 1's fragment opened by name (not part of the headless
// demo, whose output stays short): its first row is the first level of chapter 1; a tap beside
// the panel closes it.
Value obtainWayDrive() {
    constexpr const char* kPanel = "common.obtain_way.obtain_way";
    const std::string firstRow =
        std::string(kPanel) + "/common.obtain_way.obtain_way_main/get_10101/lab_name";
    return makeList({
        makeMap({{"open", kPanel}, {"args", makeList({101})}}),
        makeMap({{"wait", firstRow}}),
        makeMap({{"expect", firstRow}, {"text", "Chapter 1"}}),
        makeMap({{"tapOutside", kPanel}}),
        makeMap({{"expect", kPanel}, {"visible", false}}),
    });
}

Value concat(Value first, const Value& second) {
    second.asTable().forEachIndex(
        [&](int64_t, const Value& step) { first.asTable().append(step); });
    return first;
}

// From the city on, the main road of a hero's level (not part of the headless demo, whose output
// stays short): the heroes button, the first recruited hero of the roster (hero 65, five levels
// below the player), +1 on its level-up tab, one step lit on its star-up tab, slot 1 raised on
// its skill tab, its six pieces worn at once on its equipment tab, then both screens closed.
Value hubDrive() {
    constexpr const char* kHub = "city.card.card_info.card_info";
    const Value steps = makeList({
        makeMap({{"wait", "city.view/btn_wujiang"}}),
        makeMap({{"tap", "city.view/btn_wujiang"}}),
        makeMap({{"wait", "city.card.card/list_card/panel_have/img_item[2]"}}),
        makeMap({{"tap", "city.card.card/list_card/panel_have/img_item[2]"}}),
        makeMap({{"wait", std::string(kLevelLabel)}}),
        makeMap({{"expect", std::string(kLevelLabel)}, {"text", "Lv.25"}}),
        makeMap({{"tap", std::string(kLevelUpTab) + "/node_exp/btn_s1j"}}),
        makeMap({{"expect", std::string(kLevelLabel)}, {"text", "Lv.26"}}),
    });
    return concat(
        concat(concat(concat(steps, demo::starUpDrive()), demo::skillDrive()), demo::equipDrive()),
        makeList({
            makeMap({{"tap", std::string(kHub) + "/btn_end"}}),
            makeMap({{"expect", kHub}, {"visible", false}}),
            makeMap({{"tap", "city.card.card/btn_end"}}),
            makeMap({{"expect", "city.card.card"}, {"visible", false}}),
        }));
}

constexpr const char* kProfile = "city.myinfo.my_info";

std::string viewNode(const char* view, const char* node) {
    return std::string(view) + "/" + node;
}

// The profile from the city's head button, with the demo player's friendly-duel record (15
// fought, 9 won), and closed again.
Value profileDrive() {
    return makeList({
        makeMap({{"tap", "city.view/btn_head"}}),
        makeMap({{"wait", viewNode(kProfile, "btn_ts")}}),
        makeMap({{"expect", viewNode(kProfile, "lab_duel_num")}, {"text", " 15"}}),
        makeMap({{"expect", viewNode(kProfile, "lab_duel_rate")}, {"text", " 60.00%"}}),
        makeMap({{"tapOutside", kProfile}}),
        makeMap({{"expect", kProfile}, {"visible", false}}),
    });
}

// From the city on, the profile's road (not part of the headless demo, whose output stays
// short): the profile, its settings and back, the frames page of the look screen and back.
Value lookDrive() {
    constexpr const char* kSettings = "city.myinfo.notification_set";
    constexpr const char* kLook = "city.myinfo.choose_head_settings";
    return makeList({
        makeMap({{"wait", "city.view/btn_head"}}),
        makeMap({{"tap", "city.view/btn_head"}}),
        makeMap({{"wait", viewNode(kProfile, "btn_ts")}}),
        makeMap({{"tap", viewNode(kProfile, "btn_ts")}}),
        makeMap({{"wait", viewNode(kSettings, "btn_music")}}),
        makeMap({{"tapOutside", kSettings}}),
        makeMap({{"expect", kSettings}, {"visible", false}}),
        makeMap({{"tap", viewNode(kProfile, "btn_bk")}}),
        makeMap({{"wait", viewNode(kLook, "btn_end")}}),
        makeMap({{"expect", viewNode(kLook, "lab_name")}, {"text", "Head frame 1"}}),
        makeMap({{"tap", viewNode(kLook, "btn_end")}}),
        makeMap({{"expect", kLook}, {"visible", false}}),
        makeMap({{"tapOutside", kProfile}}),
        makeMap({{"expect", kProfile}, {"visible", false}}),
    });
}

constexpr std::string_view kUsage =
    "usage: demo-script OUTPUT [SECONDS]\n"
    "writes the demo's testserver script to OUTPUT (the server's time limit SECONDS, default\n"
    "300) and login-drive.json, demo-drive.json, launch-drive.json, hub-drive.json,\n"
    "common-drive.json, profile-drive.json, zone-drive.json, obtain-drive.json and the drives of\n"
    "the screens' roads (one NAME-drive.json each), the guide's script demo-guide.json and the\n"
    "veteran's script demo-veteran.json beside it (docs/testserver.md, docs/drive.md)\n";

Result<void> writeJson(const std::string& path, const Value& v, JsonStyle style) {
    auto written = writeFileAtomic(path, jsonEncode(v, style) + "\n");
    if (!written) return Error{path + ": " + written.error().message};
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (program_args::isHelp(argv[i])) return program_args::printUsage(kUsage);
        if (program_args::isOption(argv[i]))
            return program_args::refuseOption("demo-script", argv[i], kUsage);
    }
    if (argc != 2 && argc != 3)
        return program_args::refuse("demo-script", "needs OUTPUT [SECONDS]");
    long seconds = 300;
    if (argc == 3) {
        char* end = nullptr;
        seconds = std::strtol(argv[2], &end, 10);
        if (!end || *end || seconds < 1)
            return program_args::refuse(
                "demo-script",
                "SECONDS is a whole number of 1 or more, not " + std::string(argv[2]));
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]).parent_path();
    Result<Value> script = demoScript(seconds);
    if (!script) {
        std::fprintf(stderr, "demo-script: %s\n", script.error().message.c_str());
        return 1;
    }
    const Value player = script->get("ws").get("actions").get("player/getLoginData").get("data");
    std::vector<std::pair<std::string, Value>> staticFiles = loginStaticFiles();
    for (auto& file : patchStaticFiles())
        staticFiles.push_back(std::move(file));
    for (const auto& [path, value] : staticFiles) {
        const std::filesystem::path file = folder / kStaticFolder / path;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (Result<void> written = writeJson(file.string(), value, JsonStyle::Pretty); !written) {
            std::fprintf(stderr, "demo-script: %s\n", written.error().message.c_str());
            return 1;
        }
    }
    for (const auto& [path, value, style] : {
             std::tuple{std::string(argv[1]), *script, JsonStyle::Compact},
             std::tuple{(folder / "login-drive.json").string(), concat(loginDrive(), popupDrive()),
                        JsonStyle::Pretty},
             std::tuple{(folder / "veteran-login-drive.json").string(),
                        concat(loginDrive(), popupDrive(true)), JsonStyle::Pretty},
             std::tuple{
                 (folder / "demo-drive.json").string(),
                 concat(demo::cityStripDrive(),
                        concat(concat(concat(demoDrive(player), rosterDrive()), profileDrive()),
                               taskDrive())),
                 JsonStyle::Pretty},
             std::tuple{(folder / "launch-drive.json").string(), launchDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "hub-drive.json").string(), hubDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "common-drive.json").string(), commonDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "profile-drive.json").string(), lookDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "zone-drive.json").string(), zoneDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "obtain-drive.json").string(), obtainWayDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "draw-drive.json").string(), demo::drawDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "bag-drive.json").string(), demo::bagDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "social-drive.json").string(), demo::socialDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "social2-drive.json").string(), demo::mailDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "suit-drive.json").string(), demo::gearDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "gem-drive.json").string(), demo::gemDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "hero-tabs-drive.json").string(), demo::heroTabsDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "pub-drive.json").string(), demo::pubDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "arena-drive.json").string(), demo::arenaDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "pass-drive.json").string(), demo::passDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "peak-drive.json").string(), demo::peakDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "recharge-drive.json").string(), demo::rechargeDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "replay-drive.json").string(), demo::replayDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "demo-guide.json").string(), guideScript(*script),
                        JsonStyle::Compact},
             std::tuple{(folder / "demo-veteran.json").string(), veteranScript(*script),
                        JsonStyle::Compact},
             std::tuple{(folder / "weather-drive.json").string(), demo::weatherDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "trial-drive.json").string(), demo::trialDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "activity-drive.json").string(), demo::activityHubDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "shops-drive.json").string(), demo::shopDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "sign-in-drive.json").string(), demo::signInDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "tower-drive.json").string(), demo::towerDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "chaos-drive.json").string(), demo::chaosDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "guild-drive.json").string(), demo::guildDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "join-drive.json").string(), demo::joinDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "demo-noguild.json").string(), demo::noGuildScript(*script),
                        JsonStyle::Compact},
             std::tuple{(folder / "draw-event-drive.json").string(), demo::drawEventDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "altar-drive.json").string(), demo::altarDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "ladder-drive.json").string(), demo::ladderDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "offers-drive.json").string(), demo::offersDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "harem-drive.json").string(), demo::haremDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "trick-drive.json").string(), demo::trickDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "weapon-drive.json").string(), demo::weaponDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "pickers-drive.json").string(), demo::pickersDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "workshop-drive.json").string(), demo::workshopDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "wb-drive.json").string(), demo::worldBossDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "wb-panels-drive.json").string(), demo::worldBossPanelsDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "hall-drive.json").string(), demo::hallDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "collection-drive.json").string(), demo::collectionDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "mall-drive.json").string(), demo::mallDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "mystery-drive.json").string(), demo::mysteryDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "purchase-drive.json").string(), demo::purchaseDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "recharge-days-drive.json").string(), demo::hubDaysDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "seven-day-drive.json").string(), demo::sevenDayDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "lucky-draw-drive.json").string(), demo::luckyDrawDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "races-drive.json").string(), demo::racesDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "demo-unlock.json").string(), demo::unlockScript(*script),
                        JsonStyle::Compact},
             std::tuple{(folder / "unlock-drive.json").string(), demo::unlockDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "peak-boards-drive.json").string(), demo::peakBoardsDrive(),
                        JsonStyle::Pretty},
             std::tuple{
                 (folder / "peak-promo-drive.json").string(),
                 concat(concat(loginDrive(), popupDrive(true, true)),
                        makeList({makeMap({{"wait", "city.pvp.dfyw.dfyw_tuwei/btn_pipei"}})})),
                 JsonStyle::Pretty},
             std::tuple{(folder / "peak-roundrobin-drive.json").string(),
                        demo::peakRoundRobinDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "demo-roundrobin.json").string(),
                        roundRobinScript(veteranScript(*script)), JsonStyle::Compact},
             std::tuple{(folder / "boss-drive.json").string(), demo::guildBossDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "boss-sim-drive.json").string(), demo::guildBossSimulationDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "exchange-drive.json").string(), demo::dealDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "guild-rooms-drive.json").string(), demo::guildRoomsDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "camp-drive.json").string(), demo::guildCampDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "gift-drive.json").string(), demo::guildGiftDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "tansuo-drive.json").string(), demo::guildTansuoDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "box-drive.json").string(), demo::guildBoxDrive(),
                        JsonStyle::Pretty},
             std::tuple{(folder / "warehouse-drive.json").string(), demo::warehouseDrive(),
                        JsonStyle::Pretty},
         }) {
        if (Result<void> written = writeJson(path, value, style); !written) {
            std::fprintf(stderr, "demo-script: %s\n", written.error().message.c_str());
            return 1;
        }
    }
    return 0;
}

/*
 * Builds the ranked arena's share of the demo script: data put into the login, canned replies for
 * its requests, and a list of steps that plays through them. The functions write into tables
 * passed in by the caller: a Value is a handle, so a set on a const one still reaches the shared
 * table. Login data, replies and drive have to agree on their numbers, since the steps compare
 * texts such as the rank and the challenges left with what the other two supply.
 */
#include "arena_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

// The demo player's rank, sent by both opponent lists. The drive expects the text 10 before and
// after the fight, so a change here needs those two steps changed as well.
constexpr int64_t kRankedPlayer = 10;

// A hero of an opponent's team: the server's array of 14 slots, its power in slot 9.
Value hero(int64_t cardId, int64_t level, int64_t power) {
    // The slots go by position, counted from one: card id first, level fifth, power ninth. The
    // empty lists and zeros hold the places of the others, so dropping one would shift what
    // follows.
    return makeList({cardId, 3, 1, 2, level, 0, makeList({2, 2, 1, 0}), makeList({}), power,
                     makeTable(), makeList({}), makeList({}), 0, 0});
}

// Level, VIP and avatar frames are the same for each opponent; a nil `rank` means unranked.
Value opponent(int64_t playerId, const char* name, const Value& rank, int64_t avatar,
               const char* memo, const Value& heros) {
    Value o = makeMap({{"playerId", playerId},
                       {"name", name},
                       {"level", 35},
                       {"vip", 3},
                       {"avatar", avatar},
                       {"memo", memo},
                       {"heros", heros},
                       {"ext", makeMap({{"avatarFrames", makeTable()}})}});
    // Without a rank the key is left out altogether instead of being set to 0, which is how
    // Newcomer is sent.
    if (!rank.isNil()) o.set("rank", rank);
    return o;
}

// The demo player at rank 10; opponents ranked 12, 3 and 9 and one unranked, whose avatars
// name a hero, a skin and a hero.
Value enemyList() {
    // The ranks stand in the order 12, 3, 9 and none, yet the drive expects rank 3 at
    // node_enemy_1: the view's order is not the list's. Teams are keyed by the card id as a
    // string.
    return makeMap(
        {{"rank", kRankedPlayer},
         {"mailReward", makeMap({{"10002", 120}, {"10001", 8000}})},
         {"pkData",
          makeList({opponent(500112, "Iron Wall", Value(12), 100003, "Come and try!a",
                             makeMap({{"3", hero(3, 30, 2600)}, {"4", hero(4, 31, 3100)}})),
                    opponent(500103, "Sky Lance", Value(3), 8011 + 100000, "Rank three holds.a",
                             makeMap({{"1", hero(1, 40, 5200)},
                                      {"2", hero(2, 40, 4800)},
                                      {"65", hero(65, 38, 4400)}})),
                    opponent(500109, "Quiet River", Value(9), 100065, "",
                             makeMap({{"65", hero(65, 34, 3600)}, {"5", hero(5, 33, 3000)}})),
                    opponent(500120, "Newcomer", Value(), 100010, "Hello!a",
                             makeMap({{"10", hero(10, 20, 1500)}}))})}});
}

// The list after "btn_hyp": four other opponents.
Value flushedList() {
    // Ranks 4, 11, 15 and 8 and the player ids all differ from those of enemyList, so a refresh
    // can be told from the first list.
    return makeMap({{"rank", kRankedPlayer},
                    {"mailReward", makeMap({{"10002", 120}})},
                    {"pkData", makeList({opponent(500104, "Red Kite", Value(4), 100006, "",
                                                  makeMap({{"6", hero(6, 36, 4000)}})),
                                         opponent(500111, "Stone Fist", Value(11), 100007, "",
                                                  makeMap({{"7", hero(7, 30, 2900)}})),
                                         opponent(500115, "Grey Owl", Value(15), 100013, "",
                                                  makeMap({{"13", hero(13, 28, 2500)}})),
                                         opponent(500108, "Sun Blade", Value(8), 100015, "",
                                                  makeMap({{"15", hero(15, 35, 3800)}}))})}});
}

// Wraps counters in the path autoStore, 3, 40, the one addArenaLogin fills, and holds just those
// that changed.
Value timesRecord(const Value& changes) {
    return makeMap({{"autoStore", makeMap({{"3", makeMap({{"40", changes}})}})}});
}

}  // namespace

void addArenaReplies(const Value& actions) {
    // The `when` entry sits on the reply beside its data. The conditional reply goes first, and
    // the plain list after it serves the requests without `flush`.
    Value flushed = ok(flushedList());
    flushed.set("when", makeMap({{"flush", true}}));
    actions.set("pvp/clientGetEnemyList", makeList({flushed, ok(enemyList())}));
    Value reward = ok(makeMap({{"reward", makeMap({{"10001", 3000}, {"10002", 20}})}}));
    reward.set("when", makeMap({{"enemyPlayerId", 500112}}));
    // The sweep of player 500120 succeeds with empty data, which covers a sweep without a reward;
    // opponents other than 500112 and 500120 are refused.
    Value bare = ok(makeTable());
    bare.set("when", makeMap({{"enemyPlayerId", 500120}}));
    actions.set("pvp/swipe", makeList({reward, bare, refused("this opponent cannot be swept")}));
    // The purchase raises counter 10059 from the login's 0 to 1 and leaves the used challenges in
    // 10058 alone.
    actions.set("buySomeThing/buyPvpFightTimes",
                makeList({ok(timesRecord(makeMap({{"10059", makeMap({{"1", 1}})}}))),
                          refused("no more challenges can be bought today")}));
    Value fight = ok(makeMap({{"randSeed", 1007}, {"reward", makeMap({{"10002", 10}})}}));
    fight.set("battleId", "pvp_1");
    actions.set("pvp/fight", fight);
}

void addArenaLogin(const Value& loginData) {
    const Value modules = tableOf(tableOf(loginData, "autoStore"), "3");
    // Two of the day's five challenges used, reset at midnight after login; none bought.
    const Value times = tableOf(modules, "40");
    // Field 1 is the count and field 3 the reset time. With 2 of 5 used, 3 remain, hence the text
    // 3/5 that the drive expects in the hub.
    times.set("10058", makeMap({{"1", 2}, {"3", kLoginTime + 86400}}));
    times.set("10059", makeMap({{"1", 0}}));
    tableOf(modules, "2").set("1", makeMap({{"heros", makeList({65, 24, 19})}}));

    const Value serverTsv = tableOf(loginData, "config");
    tableOf(serverTsv, "price")
        .set("7", makeMap({{"priceId", "7"}, {"cost", "10002,20|10002,40|10002,80"}}));
    // Each row starts with its first and last rank: 1 to 1, 2 to 10, and from 11 on with -1 in
    // place of an upper end. The demo player's rank 10 is the last one of row 2.
    serverTsv.set(
        "pvpRankReward",
        makeMap({{"1", makeList({1, 1, makeMap({{"10002", 500}}), makeMap({{"10001", 50000}})})},
                 {"2", makeList({2, 10, makeMap({{"10002", 300}, {"10001", 30000}})})},
                 {"3", makeList({11, -1, makeMap({{"10002", 100}})})}}));
    // The VIP levels (`vipGift`) are the recharge store's (recharge_replies.cpp).
}

void addArenaVeteran(const Value& loginData) {
    const Value events = tableOf(tableOf(tableOf(loginData, "autoStore"), "4"), "11");
    // The end lies 97200 seconds after login: 86400 for the day and 10800 for the three hours.
    events.set(
        "2", makeMap({{"status", 1}, {"endTimer", kLoginTime + 86400 + 3 * 3600}, {"isStop", 0}}));
    events.set("4", makeMap({{"status", 1}, {"endStatusTimer", kLoginTime + 2 * 86400}}));
}

Value arenaDrive() {
    constexpr const char* kHub = "city.pvp.pvp";
    constexpr const char* kRanked = "city.pvp.pvp_zqdj";
    constexpr const char* kSelect = "common.select_heros.select_heros";
    constexpr const char* kResult = "battle.end_panels.pvp_end";
    auto at = [](const char* view, const char* node) { return std::string(view) + "/" + node; };
    Value steps = makeList({
        makeMap({{"wait", "city.view/btn_pvp_1"}}),
        makeMap({{"tap", "city.view/btn_pvp_1"}}),
        makeMap({{"wait", at(kHub, "panel_zqdj")}}),
        makeMap({{"expect", at(kHub, "panel_zqdj/lab_remain")}, {"text", "3/5"}}),
        makeMap({{"tap", at(kHub, "panel_zqdj")}}),
        makeMap({{"wait", at(kRanked, "node_enemy_1/btn_fight")}}),
        makeMap({{"expect", at(kRanked, "panel_left/lab_rank")}, {"text", "10"}}),
        makeMap({{"expect", at(kRanked, "node_enemy_1/lab_rank")}, {"text", "3"}}),
        makeMap({{"tap", at(kRanked, "node_enemy_1/btn_fight")}}),
        makeMap({{"wait", at(kSelect, "btn_fire")}}),
    });
    // The selection starts from the defence team (heroes 65, 24 and 19); two more make five.
    for (const char* cell : {"hero_3018", "hero_2010"})
        steps.asTable().append(makeMap({{"tap", at(kSelect, cell)}}));
    // The same fight button is awaited again because the ranked view is rebuilt after the battle.
    // The fight's reply carries no rank and the lists repeat 10, so the rank text stays the same.
    for (const Value& step : {
             makeMap({{"tap", at(kSelect, "btn_fire")}}),
             makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
             makeMap({{"wait", at(kResult, "btn_back")}, {"timeout", 120}}),
             makeMap({{"tap", at(kResult, "btn_back")}}),
             makeMap({{"wait", at(kRanked, "node_enemy_1/btn_fight")}, {"timeout", 30}}),
             makeMap({{"expect", at(kRanked, "panel_left/lab_rank")}, {"text", "10"}}),
         })
        steps.asTable().append(step);
    return steps;
}

}  // namespace demo

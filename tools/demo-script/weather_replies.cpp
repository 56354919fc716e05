/*
 * Builds the weather arena's server answers and the veteran's matching login records, then a drive
 * that goes from the promotion through one fight and back. The enemy list comes in three forms,
 * chosen by the request: with the configuration, with new opponents, or plain. The replies and the
 * login data are separate literals that must agree, for example two tokens owned at login and
 * three after buying one. The drive reads several of these numbers back from the screen.
 */
#include "weather_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

// A hero of an opponent's team: the server's array of 14 slots, its power in slot 9.
Value hero(int64_t cardId, int64_t level, int64_t power) {
    // The array is read by position, counted from 1, so the filler values before and after the
    // power have to stay in place.
    return makeList({cardId, 3, 1, 2, level, 0, makeList({2, 2, 1, 0}), makeList({}), power,
                     makeTable(), makeList({}), makeList({}), 0, 0});
}

// heros is a table keyed by the hero's card id as a string, not a list; the callers repeat the id
// as key and as first argument of hero.
Value opponent(int64_t playerId, const char* name, int64_t score, int64_t rank, int64_t avatar,
               const Value& heros) {
    return makeMap({{"playerId", playerId},
                    {"name", name},
                    {"level", 58},
                    {"vip", 6},
                    {"avatar", avatar},
                    {"memo", "Rain or shine.a"},
                    {"rank", rank},
                    {"score", score},
                    {"heros", heros},
                    {"ext", makeMap({{"avatarFrames", makeTable()}})}});
}

// Turns a list of places into numbered columns, counting from 1. For the band 4 to 10, place 4
// {981, 2} gives rewardItemId4 = 981 and rewardItemNum4 = 2.
Value rewardRow(int64_t min, int64_t max, const Value& places) {
    Value row = makeMap({{"min", min}, {"max", max}});
    places.asTable().forEachIndex([&](int64_t place, const Value& p) {
        row.set("rewardItemId" + std::to_string(place), p.get(1));
        // An empty place such as {""} has no second value, so it gets an id column with an empty
        // string and no number column at all.
        if (!p.get(2).isNil()) row.set("rewardItemNum" + std::to_string(place), p.get(2));
    });
    return row;
}

// First place: hero 1 and gold; 2 to 3: gold; 4 to 10: gold, silver, an empty place 3 and two
// tokens at place 4; 11 to 100: silver.
Value rewardRows() {
    // The bands join without a gap from rank 1 to 100. Their order matters to weatherDrive, which
    // expects "No.4-10" on the third item.
    return makeList({
        rewardRow(1, 1, makeList({makeList({1, 1}), makeList({10002, 500})})),
        rewardRow(2, 3, makeList({makeList({10002, 300}), makeList({10001, 30000})})),
        rewardRow(4, 10,
                  makeList({makeList({10002, 200}), makeList({10001, 20000}), makeList({""}),
                            makeList({981, 2})})),
        rewardRow(11, 100, makeList({makeList({10001, 10000})})),
    });
}

// Sorted by falling score. The last entry has a name and no score, so the screen also meets a row
// with that field absent.
Value board() {
    return makeList({makeMap({{"name", "Storm Rider"}, {"score", 1860}}),
                     makeMap({{"name", "Blue Heron"}, {"score", 1720}}),
                     makeMap({{"name", "Ash Fang"}, {"score", 1605}}),
                     makeMap({{"name", "Kite Runner"}, {"score", 1540}}),
                     makeMap({{"name", "Old Oak"}})});
}

// Kite Runner is also on the board, and rank 4 and score 1540 agree with the entry there. The
// opponents are not sorted by rank: 9, 4, 15, 8.
Value opponents() {
    return makeList({
        opponent(500211, "Hail Crow", 1310, 9, 100003,
                 makeMap({{"3", hero(3, 52, 9100)}, {"4", hero(4, 50, 8700)}})),
        opponent(500204, "Kite Runner", 1540, 4, 100002,
                 makeMap({{"2", hero(2, 58, 12100)}, {"65", hero(65, 55, 9800)}})),
        opponent(500215, "Mist Walker", 1120, 15, 100065, makeMap({{"65", hero(65, 48, 7600)}})),
        opponent(500208, "Dune Fox", 1230, 8, 100010, makeMap({{"10", hero(10, 50, 8200)}})),
    });
}

// The player's own row is the same with and without the configuration. The drive expects its rank
// 5 to be shown as 6 and its score 1216 unchanged.
Value enemyList(bool withConfig) {
    Value list = makeMap({{"list", board()},
                          {"my", makeMap({{"rank", 5}, {"score", 1216}})},
                          {"pkData", opponents()}});
    // Only the request that asks for the configuration gets these two tables. The list {1, 2} at
    // the end of the second holds the hero combos allowed in the event.
    if (withConfig) {
        list.set("rewardOriginalTsvData", rewardRows());
        list.set("lineTsvData", makeList({1, 20260101, 20260108, 3, makeList({1, 2})}));
    }
    return list;
}

// New opponents under new player ids, while the board and the player's own row stay as in
// enemyList, so a flush changes nothing but the choice of enemies.
Value flushedList() {
    return makeMap({{"list", board()},
                    {"my", makeMap({{"rank", 5}, {"score", 1216}})},
                    {"pkData", makeList({opponent(500230, "Frost Lynx", 1250, 7, 100006,
                                                  makeMap({{"6", hero(6, 52, 8800)}})),
                                         opponent(500231, "Red Gale", 1190, 11, 100007,
                                                  makeMap({{"7", hero(7, 49, 8000)}}))})}});
}

}  // namespace

// Builds a new table on every call. The drive passes the same rows to the promotion as an
// argument, so it shows them without a request of its own.
Value weatherConfig() {
    return makeMap({{"rewardOriginalTsvData", rewardRows()}});
}

// The two conditional lists stand before the plain one, which has no condition and therefore has
// to be last.
void addWeatherReplies(const Value& actions) {
    Value config = ok(enemyList(true));
    config.set("when", makeMap({{"getConfig", 1}}));
    Value flushed = ok(flushedList());
    flushed.set("when", makeMap({{"flush", 1}}));
    actions.set("pvpWeather/clientGetEnemyList", makeList({config, flushed, ok(enemyList(false))}));
    // One token bought: the day's purchase counted and the token added.
    const Value bought =
        makeMap({{"autoStore",
                  makeMap({{"1", makeMap({{"981", 3}})},
                           {"3", makeMap({{"40", makeMap({{"10062", makeMap({{"1", 1}})}})}})}})}});
    // Neither answer has a condition: the first purchase takes the first, and the next one is
    // refused. The counts match addWeatherVeteran, 2 + 1 = 3 tokens and 0 + 1 = 1 purchase.
    actions.set("buySomeThing/buyPvpWeatherToken",
                makeList({ok(bought), refused("no more tokens can be bought today")}));
    // The battle id is set on the reply itself, next to the data that holds the random seed.
    Value fight = ok(makeMap({{"randSeed", 1011}}));
    fight.set("battleId", "pvp_weather_1");
    actions.set("pvpWeather/fight", fight);
}

void addWeatherVeteran(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    const Value modules = tableOf(store, "3");
    // Two of the day's five free challenges used; no token bought yet; two tokens owned.
    const Value times = tableOf(modules, "40");
    // Two used of five is what the drive reads as "3/5". Field 3 is a time in seconds, one day
    // (86400) after the login.
    times.set("10061", makeMap({{"1", 2}, {"3", kLoginTime + 86400}}));
    times.set("10062", makeMap({{"1", 0}}));
    tableOf(store, "1").set("981", 2);
    // The weather defence team: heroes 1 and 4 (of combos 1 and 2, the event's).
    tableOf(modules, "2").set("2", makeMap({{"heros", makeList({1, 4})}}));
    // The cost is one string with entries split by "|", each an item id and an amount: 50, 100 and
    // 200 of gold (10002).
    tableOf(tableOf(loginData, "config"), "price")
        .set("8", makeMap({{"priceId", "8"}, {"cost", "10002,50|10002,100|10002,200"}}));
}

// Needs the login data of addWeatherVeteran and the replies of addWeatherReplies. The long
// timeouts belong to the steps that wait for a battle to load (30), to be fought (120) and for the
// arena to be rebuilt (30).
Value weatherDrive() {
    constexpr const char* kPromotion = "city.pvp.pvp_fyyw_activity";
    constexpr const char* kArena = "city.pvp.pvp_fyyw";
    constexpr const char* kSelect = "common.select_heros.select_heros";
    constexpr const char* kResult = "battle.end_panels.pvp_end";
    auto at = [](const char* view, const char* node) { return std::string(view) + "/" + node; };
    // The promotion is opened by name with its configuration as argument, not reached by taps from
    // the city. Its go button then leads into the arena, which sends the enemy list request.
    return makeList({
        makeMap({{"open", kPromotion}, {"args", makeList({weatherConfig()})}}),
        makeMap({{"wait", at(kPromotion, "panel_main/btn_go")}}),
        makeMap({{"expect", at(kPromotion, "panel_main/li_reward/item_3/lab_no")},
                 {"text", "No.4-10"}}),
        makeMap({{"tap", at(kPromotion, "panel_main/btn_go")}}),
        makeMap({{"wait", at(kArena, "node_enemy_1/btn_fight")}}),
        makeMap({{"expect", at(kArena, "panel_times/panel_challenges/lab_challenges")},
                 {"text", "3/5"}}),
        makeMap({{"expect", at(kArena, "panel_left/panel_my_rank/lab_my_rank")}, {"text", "6"}}),
        makeMap({{"tap", at(kArena, "node_enemy_1/btn_fight")}}),
        makeMap({{"wait", at(kSelect, "btn_fire")}}),
        // Heroes 1 and 7, of the allowed combos 1 and 2, in the front row.
        makeMap({{"wait", at(kSelect, "hero_1001")}}),
        makeMap({{"tap", at(kSelect, "hero_1001")}}),
        makeMap({{"tap", at(kSelect, "hero_1007")}}),
        makeMap({{"tap", at(kSelect, "btn_fire")}}),
        // Two of five places: the box asks once.
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
        makeMap({{"wait", at(kResult, "btn_back")}, {"timeout", 120}}),
        makeMap({{"tap", at(kResult, "btn_back")}}),
        makeMap({{"wait", at(kArena, "node_enemy_1/btn_fight")}, {"timeout", 30}}),
        makeMap(
            {{"expect", at(kArena, "panel_left/panel_my_rank/lab_my_score")}, {"text", "1216"}}),
    });
}

}  // namespace demo

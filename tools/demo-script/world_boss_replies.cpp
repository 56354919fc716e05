#include "world_boss_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kBoss = 2501;

Value room() {
    return makeMap(
        {{"time", kLoginTime},
         {"bossInfo", makeMap({{"hp", 5000}, {"hpMax", 20000}, {"level", 60}, {"weather", 3}})},
         {"worldBossReward", makeList({makeList({makeList({1, 1, makeMap({{"10002", 500}})}),
                                                 makeList({2, 10, makeMap({{"10002", 200}})}),
                                                 makeList({11, 0, makeMap({{"10001", 5000}})})}),
                                       makeList({makeList({1, 1, makeMap({{"10002", 300}})}),
                                                 makeList({2, 0, makeMap({{"10001", 3000}})})})})},
         {"list", makeList({makeMap({{"playerId", 700001},
                                     {"avatar", 100003},
                                     {"name", "Storm Rider"},
                                     {"guildName", "Dawn"},
                                     {"level", 70}}),
                            makeMap({{"playerId", 700002},
                                     {"avatar", 100002},
                                     {"name", "Blue Heron"},
                                     {"guildName", ""},
                                     {"level", 66}}),
                            makeMap({{"playerId", 700003},
                                     {"avatar", 100001},
                                     {"name", "Ash Fang"},
                                     {"guildName", "Dawn"},
                                     {"level", 64}})})},
         {"roomSomePlayerList", makeList({makeMap({{"playerId", 700011},
                                                   {"avatar", 100004},
                                                   {"name", "Kite Runner"},
                                                   {"level", 40}}),
                                          makeMap({{"playerId", 700012},
                                                   {"avatar", 100005},
                                                   {"name", "Old Oak"},
                                                   {"level", 41}})})},
         {"guildFightMumber", makeMap({{"7", makeList({700001, 700003, 700005})}})}});
}

Value rankReply(bool guild) {
    Value list = makeTable();
    const char* names[] = {"Storm Rider", "Blue Heron", "Ash Fang", "Kite Runner", "Old Oak"};
    const char* guilds[] = {"Dawn", "Tide", "Ember"};
    const int n = guild ? 3 : 5;
    for (int i = 0; i < n; ++i)
        list.asTable().append(
            makeMap({{"name", guild ? guilds[i] : names[i]}, {"score", 90000 - i * 12000}}));
    return ok(
        makeMap({{"my", guild ? makeMap({{"score", 0}}) : makeMap({{"rank", 2}, {"score", 66000}})},
                 {"list", list}}));
}

// The store of the event open and its boss alive, ending an hour after login.
Value openEvent() {
    return makeMap(
        {{"4", makeMap({{"11", makeMap({{"1", makeMap({{"status", 1},
                                                       {"bossDie", false},
                                                       {"id", 1},
                                                       {"endTimer", kLoginTime + 3600}})}})}})}});
}

}  // namespace

void addWorldBossLogin(const Value& loginData) {
    const Value config = tableOf(loginData, "config");
    Value rows = makeTable();
    for (int64_t day = 1; day <= 7; ++day)
        rows.set(std::to_string(day), makeList({day, day, 1, kBoss}));
    config.set("worldBoss", rows);
    tableOf(config, "price")
        .set("26", makeMap({{"priceId", "26"}, {"cost", "10002,20|10002,40|10002,80|10002,160"}}));
}

void addWorldBossVeteran(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    tableOf(tableOf(store, "4"), "11").set("1", openEvent().get("4").get("11").get("1"));
    tableOf(store, "4").set("12", makeMap({{"dateKillBossTimes", 2}}));
    const Value modules = tableOf(store, "3");
    modules.set("21", makeMap({{"fightCool", 0},
                               {"hook", false},
                               {"damages", makeMap({{"1", 12000}})},
                               {"rewardLine", makeList({4})}}));
    tableOf(modules, "40").set("10071", makeMap({{"1", 2}, {"3", kLoginTime + 86400}}));
}

Value worldBossRoom() {
    return room();
}

void addWorldBossReplies(const Value& actions) {
    // In turn: the lobby from the task screen and again after the battle (followed by a status
    // push: the event still open), then one answer without the boss, one refused, and the room
    // from then on.
    Value noBoss = room();
    noBoss.set("bossInfo", Value());
    Value rebuilt = ok(room());
    rebuilt.set("push", makeMap({{"code", 0},
                                 {"data", makeMap({{"functionType", 1},
                                                   {"functionInType", 0},
                                                   {"autoStore", openEvent()}})}}));
    actions.set("worldBoss/get", makeList({ok(room()), rebuilt, ok(noBoss),
                                           refused("world boss closed"), ok(room())}));
    actions.set("worldBoss/closeWorldBossPage", ok(makeTable()));
    // The lobby's two lists go before the rankings screen's other lists, which stay.
    Value ranks = makeList({when(makeMap({{"rankType", 11}}), rankReply(false)),
                            when(makeMap({{"rankType", 12}}), rankReply(true))});
    if (const ::Table* others = actions.get("rankList/clientGetRankList").tablePtr())
        others->forEachIndex([&](int64_t, const Value& reply) {
            const Value type = reply.get("when").get("rankType");
            if (!type.isNumber() || (type.asNumber() != 11 && type.asNumber() != 12))
                ranks.asTable().append(reply);
        });
    else
        ranks.asTable().append(refused("no such ranking"));
    actions.set("rankList/clientGetRankList", ranks);
    actions.set(
        "worldBoss/buyDamageUp",
        okStore(makeMap({{"3", makeMap({{"40", makeMap({{"10071", makeMap({{"1", 3}})}})}})}})));
    actions.set("worldBoss/clearFightCool",
                okStore(makeMap({{"3", makeMap({{"21", makeMap({{"fightCool", 0}})}})}})));
    actions.set("worldBoss/getGuildFightMember",
                ok(makeList({makeMap({{"name", "Storm Rider"}, {"level", 70}})})));
    actions.set("worldBoss/fight", makeMap({{"code", 0},
                                            {"message", ""},
                                            {"battleId", "world_boss_1"},
                                            {"data", makeMap({{"randSeed", 2026}})}}));
    actions.set(
        "worldBoss/fightEnd",
        okStore(makeMap({{"3", makeMap({{"21", makeMap({{"fightCool", kLoginTime + 30}})}})}})));
}

// A room push of the HP every 20 s, the HP as the room's, so that the drive's readings hold
// whether it comes before them or after.
void addWorldBossPushes(const Value& ws) {
    Value pushes = ws.get("pushes");
    if (!pushes.isTable()) ws.set("pushes", pushes = makeTable());
    pushes.asTable().append(makeMap(
        {{"after", 5},
         {"every", 20},
         {"count", 3},
         {"message", ok(makeMap({{"functionType", 6},
                                 {"functionInType", 0},
                                 {"bossInfo", room().get("bossInfo")},
                                 {"guildFightMumber",
                                  makeMap({{"7", makeList({700001, 700003, 700005})}})}}))}}));
}

Value worldBossDrive() {
    constexpr const char* kLobby = "city.world_boss.world_boss";
    constexpr const char* kSelect = "common.select_heros.select_heros";
    constexpr const char* kTask = "city.task.task";
    auto at = [](const char* view, const char* node) { return std::string(view) + "/" + node; };
    // The city's task screen: the world boss task's go button opens the lobby.
    const std::string row = std::string(kTask) + "/panel_daily/list_daily/panel_template[18]";
    const Value goFromTasks = makeList({
        makeMap({{"expect", row + "/txt_name"}, {"text", "World boss"}}),
        makeMap({{"scrollTo", row + "/btn_go"}}),
        makeMap({{"tap", row + "/btn_go"}}),
    });
    auto append = [](Value& to, const Value& from) {
        from.asTable().forEachIndex([&](int64_t, const Value& step) { to.asTable().append(step); });
    };
    Value steps = makeList({
        makeMap({{"tap", "city.view/btn_task"}}),
        makeMap({{"wait", row + "/txt_name"}}),
    });
    append(steps, goFromTasks);
    for (const Value& step : {
             makeMap({{"wait", at(kLobby, "node_fight_functions/btn_fight")}}),
             makeMap({{"expect", at(kLobby, "node_boss_hp/lab_percent")}, {"text", "25.00%"}}),
             makeMap({{"expect", at(kLobby, "node_fight_functions/panel_gr/lab_addition")},
                      {"text", ":10%"}}),
             // No line-up yet: the tip, then the selection, which keeps five heroes.
             makeMap({{"tap", at(kLobby, "node_fight_functions/btn_fight")}}),
             makeMap({{"wait", at(kSelect, "btn_fire")}}),
         })
        steps.asTable().append(step);
    for (const char* cell : {"hero_3065", "hero_2024", "hero_1019", "hero_3018", "hero_2010"})
        steps.asTable().append(makeMap({{"tap", at(kSelect, cell)}}));
    for (const Value& step : {
             makeMap({{"tap", at(kSelect, "btn_fire")}}),
             makeMap({{"expect", kSelect}, {"visible", false}}),
             makeMap({{"wait", at(kLobby, "node_fight_functions/btn_fight")}}),
             makeMap({{"tap", at(kLobby, "node_fight_functions/btn_fight")}}),
             makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
             // The battle ends back in the city, which rebuilds the lobby over it.
             makeMap({{"wait", at(kLobby, "node_boss_hp/lab_percent")}, {"timeout", 180}}),
             makeMap({{"expect", at(kLobby, "node_boss_hp/lab_percent")}, {"text", "25.00%"}}),
             makeMap({{"tap", at(kLobby, "btn_end")}}),
             makeMap({{"expect", kLobby}, {"visible", false}}),
         })
        steps.asTable().append(step);
    // The third answer has no boss: the lobby opens without its HP.
    append(steps, goFromTasks);
    for (const Value& step : {
             makeMap({{"wait", at(kLobby, "btn_end")}}),
             makeMap({{"expect", at(kLobby, "node_boss_hp/lab_percent")}, {"text", ""}}),
             makeMap({{"tap", at(kLobby, "btn_end")}}),
             makeMap({{"expect", kLobby}, {"visible", false}}),
         })
        steps.asTable().append(step);
    // The fourth is refused: the error panel, the task screen under it.
    append(steps, goFromTasks);
    for (const Value& step : {
             makeMap({{"wait", "common.message_box/btn_confirm"}}),
             makeMap({{"tap", "common.message_box/btn_confirm"}}),
             makeMap({{"expect", "common.message_box"}, {"visible", false}}),
             makeMap({{"expect", kLobby}, {"visible", false}}),
             makeMap({{"tap", std::string(kTask) + "/btn_end"}}),
             makeMap({{"expect", kTask}, {"visible", false}}),
         })
        steps.asTable().append(step);
    return steps;
}

}  // namespace demo

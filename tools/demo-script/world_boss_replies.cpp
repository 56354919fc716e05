/*
 * Provides the world boss event for the demo: the schedule and player record at login, the open
 * event for the veteran, the request answers, a repeating room push and two drives. The lobby data
 * comes from one builder, room, so that replies, push and directly opened lobby show the same
 * boss. The answers for entering the lobby form a sequence that worldBossDrive uses up in order,
 * while worldBossPanelsDrive opens the lobby with its data and checks the panels around it.
 */
#include "world_boss_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

// The one boss of the whole schedule, used by its eight rows.
constexpr int64_t kBoss = 2501;

// The reward tables: personal and guild ranking bands, the kill rewards and the six team-size
// chests (ids 4 to 9).
Value rewards() {
    // Keyed by the chest id as a string. Id 4 gives 20 * 1 = 20 gold and 4000 silver, id 5 gives
    // 40 and 5000, id 9 gives 120 and 9000. The reply that opens chest id 5 repeats its 40 and
    // 5000 and has to follow a change of this formula.
    Value chests = makeTable();
    for (int64_t id = 4; id <= 9; ++id)
        chests.set(std::to_string(id),
                   makeList({id, 0, makeMap({{"10002", 20 * (id - 3)}, {"10001", 1000 * id}})}));
    // Five parts told apart by position: personal bands, guild bands, two kill rewards and the
    // chests. A band starts with its first and last rank, and the last band of a list has -1 where
    // the others have their last rank.
    return makeList(
        {makeList({makeList({1, 1, makeMap({{"10002", 500}}), makeMap({{"10001", 10000}})}),
                   makeList({2, 10, makeMap({{"10002", 200}}), makeTable()}),
                   makeList({11, -1, makeMap({{"10001", 5000}}), makeTable()})}),
         makeList({makeList({1, 1, makeMap({{"10002", 300}}), makeTable()}),
                   makeList({2, -1, makeMap({{"10001", 3000}}), makeTable()})}),
         makeList({0, 0, makeMap({{"10002", 50}})}), makeList({0, 0, makeMap({{"10001", 2000}})}),
         chests});
}

// Builds new tables on each call, so a caller may change its copy, as the answer without a boss
// does. 5000 of 20000 HP is the "25.00%" the drive checks. The fighters of guild 7 include 700005,
// who is in neither of the two player lists.
Value room() {
    return makeMap(
        {{"time", kLoginTime},
         {"bossInfo", makeMap({{"hp", 5000}, {"hpMax", 20000}, {"level", 60}, {"weather", 3}})},
         {"worldBossReward", rewards()},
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

// Builds the personal list with five names or the guild list with three. Scores fall by 12000 a
// row: 90000, 78000, 66000 and so on.
Value rankReply(bool guild) {
    Value list = makeTable();
    const char* names[] = {"Storm Rider", "Blue Heron", "Ash Fang", "Kite Runner", "Old Oak"};
    const char* guilds[] = {"Dawn", "Tide", "Ember"};
    // Must not exceed the length of the array that is indexed below: five names, three guilds.
    const int n = guild ? 3 : 5;
    for (int i = 0; i < n; ++i)
        list.asTable().append(
            makeMap({{"name", guild ? guilds[i] : names[i]}, {"score", 90000 - i * 12000}}));
    // The player's 66000 equals the third score (i = 2) and is given with rank 2. The guild's own
    // entry has a score of 0 and no rank.
    return ok(
        makeMap({{"my", guild ? makeMap({{"score", 0}}) : makeMap({{"rank", 2}, {"score", 66000}})},
                 {"list", list}}));
}

// The store of the event open and its boss alive, ending an hour after login.
Value openEvent() {
    // Shaped like a whole autoStore, so it can go into a push as it is; the veteran's login takes
    // only the innermost entry from it.
    return makeMap(
        {{"4", makeMap({{"11", makeMap({{"1", makeMap({{"status", 1},
                                                       {"bossDie", false},
                                                       {"id", 1},
                                                       {"endTimer", kLoginTime + 3600}})}})}})}});
}

}  // namespace

// Prepares what the demo player has whether or not the event is open. The open event itself is
// added by addWorldBossVeteran.
void addWorldBossLogin(const Value& loginData) {
    const Value config = tableOf(loginData, "config");
    // The row key is only a running number, and the day is the first field. That is why row "8"
    // can belong to day 1 again.
    Value rows = makeTable();
    for (int64_t day = 1; day <= 7; ++day)
        rows.set(std::to_string(day), makeList({day, "12:00", "12:30", kBoss}));
    // Day 1 has a second boss in the evening.
    rows.set("8", makeList({1, "20:00", "20:30", kBoss}));
    config.set("worldBoss", rows);
    // Four costs in one string, split by "|": 20, 40, 80 and 160 of item 10002.
    tableOf(config, "price")
        .set("26", makeMap({{"priceId", "26"}, {"cost", "10002,20|10002,40|10002,80|10002,160"}}));
    // The player's own event record, replaced as a whole. The hang-up panel is expected to show
    // its highDamage (12000) and damage (30000), and rewardLine lists the opened chests, so id 4
    // is taken and id 5 is the next.
    tableOf(tableOf(loginData, "autoStore"), "3")
        .set("21", makeMap({{"fightCool", 0},
                            {"hook", false},
                            {"highDamage", 12000},
                            {"damage", 30000},
                            {"damages", makeMap({{"1", 12000}})},
                            {"rewardLine", makeList({4})}}));
}

void addWorldBossVeteran(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    // Takes over just the entry "1" instead of the whole table, so other entries already stored
    // under 4 and 11 stay.
    tableOf(tableOf(store, "4"), "11").set("1", openEvent().get("4").get("11").get("1"));
    tableOf(store, "4").set("12", makeMap({{"dateKillBossTimes", 2}}));
    const Value modules = tableOf(store, "3");
    // Two purchases counted, valid for a day after the login. The reply of buyDamageUp sets this
    // count to 3, so the two numbers go together.
    tableOf(modules, "40").set("10071", makeMap({{"1", 2}, {"3", kLoginTime + 86400}}));
}

// Makes the lobby data available outside this unit, since room itself is local to it.
Value worldBossRoom() {
    return room();
}

// Has to run after the rankings screen's replies were added, because it reads them and puts them
// behind its own. The rest of the answers are set without regard to what was there.
void addWorldBossReplies(const Value& actions) {
    // In turn: the lobby from the task screen and again after the battle (followed by a status
    // push: the event still open), then one answer without the boss, one refused, and the room
    // from then on.
    Value noBoss = room();
    // A nil value takes the boss out of this copy alone; the other answers call room again.
    noBoss.set("bossInfo", Value());
    Value rebuilt = ok(room());
    // The push is attached to the reply, so it comes along with the second answer, the one for the
    // lobby rebuilt after the battle.
    rebuilt.set("push", makeMap({{"code", 0},
                                 {"data", makeMap({{"functionType", 1},
                                                   {"functionInType", 0},
                                                   {"autoStore", openEvent()}})}}));
    // The positions are tied to worldBossDrive: its first visit, the return from the battle, the
    // visit without a boss and the refused one. An extra lobby request anywhere in that drive
    // would shift the later answers by one.
    actions.set("worldBoss/get", makeList({ok(room()), rebuilt, ok(noBoss),
                                           refused("world boss closed"), ok(room())}));
    actions.set("worldBoss/closeWorldBossPage", ok(makeTable()));
    // The lobby's two lists go before the rankings screen's other lists, which stay.
    Value ranks = makeList({when(makeMap({{"rankType", 11}}), rankReply(false)),
                            when(makeMap({{"rankType", 12}}), rankReply(true))});
    // With no table stored yet there is nothing to take over, and a plain refusal closes the list
    // instead.
    if (const ::Table* others = actions.get("rankList/clientGetRankList").tablePtr())
        others->forEachIndex([&](int64_t, const Value& reply) {
            // A reply without a condition, such as a final refusal, has no rankType and is kept in
            // its place. Older replies for 11 and 12 are left out, so running this twice does not
            // double them.
            const Value type = reply.get("when").get("rankType");
            if (!type.isNumber() || (type.asNumber() != 11 && type.asNumber() != 12))
                ranks.asTable().append(reply);
        });
    else
        ranks.asTable().append(refused("no such ranking"));
    // Stored only after the loop, which still reads the former list through a pointer.
    actions.set("rankList/clientGetRankList", ranks);
    // Sends just the new count, 3, without the time in field 3 that the login record has.
    actions.set(
        "worldBoss/buyDamageUp",
        okStore(makeMap({{"3", makeMap({{"40", makeMap({{"10071", makeMap({{"1", 3}})}})}})}})));
    // Clears the waiting time that fightEnd sets, by writing 0 into the same field.
    actions.set("worldBoss/clearFightCool",
                okStore(makeMap({{"3", makeMap({{"21", makeMap({{"fightCool", 0}})}})}})));
    // Sorted by falling score, four rows. The demo player's 30000 is the damage of the login
    // record, and the panels drive checks the first name and the number of the fourth row.
    actions.set("worldBoss/getGuildFightMember",
                ok(makeList({makeMap({{"name", "Storm Rider"}, {"score", 42000}}),
                             makeMap({{"name", "Ash Fang"}, {"score", 31000}}),
                             makeMap({{"name", "Demo Player"}, {"score", 30000}}),
                             makeMap({{"name", "Reed Walker"}, {"score", 9000}})})));
    // Hang-up: on (the first answer with the server time, later ones without), and off.
    auto hook = [](bool on, bool withTime) {
        // Switching on stores the login time as the start, switching off puts the start back to 0,
        // so the flag and the timer change together.
        Value data = makeMap(
            {{"autoStore",
              makeMap({{"3",
                        makeMap({{"21", makeMap({{"hook", on},
                                                 {"hookBeginTimer", on ? kLoginTime : 0}})}})}})}});
        // The time is added beside autoStore, not inside it, and is left out entirely when not
        // wanted.
        if (withTime) data.set("time", kLoginTime);
        return ok(data);
    };
    actions.set("worldBoss/hook", makeList({hook(true, true), hook(true, false)}));
    // A single answer, not a list, so switching off gets the same reply however often it is sent.
    actions.set("worldBoss/closeHook", hook(false, true));
    // Chest 2 (id 5) pays and joins the opened ones; any other is refused.
    actions.set(
        "worldBoss/getOpenHeroSiteReward",
        makeList(
            {when(makeMap({{"idx", 5}}),
                  ok(makeMap(
                      {{"reward", makeMap({{"10002", 40}, {"10001", 5000}})},
                       {"autoStore",
                        makeMap({{"3", makeMap({{"21", makeMap({{"rewardLine",
                                                                 makeList({4, 5})}})}})}})}}))),
             refused("the chest is not ready")}));
    // Written out in full to place the battle id beside the data, which holds only the random
    // seed.
    actions.set("worldBoss/fight", makeMap({{"code", 0},
                                            {"message", ""},
                                            {"battleId", "world_boss_1"},
                                            {"data", makeMap({{"randSeed", 2026}})}}));
    // After a battle the next fight has to wait until 30 seconds past the login time; the answer
    // does not depend on the battle's result.
    actions.set(
        "worldBoss/fightEnd",
        okStore(makeMap({{"3", makeMap({{"21", makeMap({{"fightCool", kLoginTime + 30}})}})}})));
}

// A room push of the HP every 20 s, the HP as the room's, so that the drive's readings hold
// whether it comes before them or after.
void addWorldBossPushes(const Value& ws) {
    // Appends to the pushes the script already has, so those of other features stay.
    Value pushes = ws.get("pushes");
    // The new table goes into ws and into the local handle in one step. Both refer to the same
    // table, so the append below reaches ws.
    if (!pushes.isTable()) ws.set("pushes", pushes = makeTable());
    // The boss data is taken from room instead of being written again, which keeps the percentage
    // at 25.00% before and after the push.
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

// Visits the lobby three times from the task screen, once for each way the request can end: with a
// boss and a fight, without a boss, and refused. The task screen stays open underneath the whole
// time, so only the first visit taps the city's task button. It relies on the order of the answers
// in addWorldBossReplies.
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
    // Adds the steps one by one, since appending the list itself would nest it inside the other.
    // The source is not changed, so goFromTasks can be used three times.
    auto append = [](Value& to, const Value& from) {
        from.asTable().forEachIndex([&](int64_t, const Value& step) { to.asTable().append(step); });
    };
    // Waits for the row's name before going on, because the task list is filled only once its
    // screen is open.
    Value steps = makeList({
        makeMap({{"tap", "city.view/btn_task"}}),
        makeMap({{"wait", row + "/txt_name"}}),
    });
    append(steps, goFromTasks);
    // The percentage follows from the room's 5000 of 20000 HP. The tap on the fight button at the
    // end of this group opens the hero selection and not a battle.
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
    // Picks the five heroes of the line-up one at a time, before the selection is confirmed.
    for (const char* cell : {"hero_3065", "hero_2024", "hero_1019", "hero_3018", "hero_2010"})
        steps.asTable().append(makeMap({{"tap", at(kSelect, cell)}}));
    // Confirming only stores the line-up and returns to the lobby, so the fight button is tapped a
    // second time to start the battle. The wait of up to 180 covers the whole battle and ends when
    // the second lobby answer is on screen.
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
    // An empty percentage label is the sign that the lobby coped with the absent boss data. The
    // close button is awaited first, since the HP node cannot show that the lobby is open.
    for (const Value& step : {
             makeMap({{"wait", at(kLobby, "btn_end")}}),
             makeMap({{"expect", at(kLobby, "node_boss_hp/lab_percent")}, {"text", ""}}),
             makeMap({{"tap", at(kLobby, "btn_end")}}),
             makeMap({{"expect", kLobby}, {"visible", false}}),
         })
        steps.asTable().append(step);
    // The fourth is refused: the error panel, the task screen under it.
    append(steps, goFromTasks);
    // The refusal must not leave a lobby behind, which is checked after its message is confirmed.
    // The task screen is then closed too, so the drive ends in the city.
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

// Goes through the panels that can be reached from the lobby: hang-up, chests, rules and guild
// fighters. Each is closed by a tap outside and checked to be gone before the next button of the
// lobby is used.
Value worldBossPanelsDrive() {
    constexpr const char* kLobby = "city.world_boss.world_boss";
    constexpr const char* kHang = "city.world_boss.world_boss_hang_up";
    constexpr const char* kChests = "city.world_boss.world_boss_qxjj";
    constexpr const char* kRules = "city.world_boss.world_boss_rule";
    constexpr const char* kGuild = "city.world_boss.world_boss_guild_list";
    constexpr const char* kAwards = "common.awards_display";
    auto at = [](const char* view, const char* node) { return std::string(view) + "/" + node; };
    // The lobby gets its data as an argument here, so the drive does not depend on the sequence of
    // lobby answers. The values come from the login: 12000 and 30000 from record 21, and
    // 20:00-20:30 from schedule row "8", the second boss of day 1. Chest 2 is id 5, the only one
    // whose opening is answered with a reward. The frames between two hang-up taps give the button
    // time before it is used again.
    return makeList({
        makeMap({{"open", kLobby}, {"args", makeList({room()})}}),
        makeMap({{"wait", at(kLobby, "node_fight_functions/btn_gj")}}),
        // Hang-up: off with its price, on with the damage, off again.
        makeMap({{"tap", at(kLobby, "node_fight_functions/btn_gj")}}),
        makeMap({{"wait", at(kHang, "btn_hang_up")}}),
        makeMap({{"expect", at(kHang, "panel_damage/panel_cost")}}),
        makeMap({{"tap", at(kHang, "btn_hang_up")}}),
        makeMap({{"wait", at(kHang, "panel_damage/panel_settlement")}}),
        makeMap({{"expect", at(kHang, "panel_settlement/lab_damage")}, {"text", "12000"}}),
        makeMap({{"expect", at(kHang, "panel_settlement/lab_total_damage")}, {"text", "30000"}}),
        makeMap({{"frames", 70}}),
        makeMap({{"tap", at(kHang, "btn_hang_up")}}),
        makeMap({{"wait", at(kHang, "panel_damage/panel_cost")}}),
        makeMap({{"tapOutside", kHang}}),
        makeMap({{"expect", kHang}, {"visible", false}}),
        // The chests: chest 2 is ready and pays.
        makeMap({{"wait", at(kLobby, "btn_award")}}),
        makeMap({{"tap", at(kLobby, "btn_award")}}),
        makeMap({{"wait", at(kChests, "panel_award/node_award_2")}}),
        makeMap({{"tap", at(kChests, "panel_award/node_award_2")}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"tapOutside", kChests}}),
        makeMap({{"expect", kChests}, {"visible", false}}),
        // The rules and day 1 with its two bosses.
        makeMap({{"wait", at(kLobby, "btn_rule")}}),
        makeMap({{"tap", at(kLobby, "btn_rule")}}),
        makeMap({{"wait", at(kRules, "li_pages/btn_page_2")}}),
        makeMap({{"tap", at(kRules, "li_pages/btn_page_2")}}),
        makeMap({{"wait", at(kRules, "li_content/panel_award_2")}}),
        makeMap({{"expect", at(kRules, "panel_award_1/lab_week_num")}, {"text", "Day 1"}}),
        makeMap({{"expect", at(kRules, "panel_award_2/lab_time")}, {"text", "20:00-20:30"}}),
        makeMap({{"tapOutside", kRules}}),
        makeMap({{"expect", kRules}, {"visible", false}}),
        // The guild fighters.
        makeMap({{"wait", at(kLobby, "node_fight_functions/panel_jt")}}),
        makeMap({{"tap", at(kLobby, "node_fight_functions/panel_jt")}}),
        makeMap({{"wait", at(kGuild, "li_guild/row_4")}}),
        makeMap({{"expect", at(kGuild, "row_1/lab_name")}, {"text", "Storm Rider"}}),
        makeMap({{"expect", at(kGuild, "row_4/lab_no")}, {"text", "4"}}),
        makeMap({{"tapOutside", kGuild}}),
        makeMap({{"expect", kGuild}, {"visible", false}}),
        makeMap({{"tap", at(kLobby, "btn_end")}}),
        makeMap({{"expect", kLobby}, {"visible", false}}),
    });
}

}  // namespace demo

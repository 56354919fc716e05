/*
 * Builds the guild boss event as nested tables, together with two tap scripts that play through
 * it. Boss 2 carries the story: bossState gives it 32000 HP at login and 26000 in the reply to the
 * start request, and guildBossDrive reads both values on screen. That reply merges into the
 * records the login functions fill, so the paths, counts and hero ids on both sides have to agree
 * with each other and with the texts the drive expects. The simulated fight needs the same login
 * data but sends no start request.
 */
#include "guild_fb_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kBoss = 1902;
constexpr int64_t kStage = 130101;
constexpr int64_t kHpMax = 50000;
constexpr int64_t kConfig = 1;
constexpr const char* kMain = "city.guild.guild_fb.guild_fb";
constexpr const char* kBossView = "city.guild.guild_fb.guild_fb_boss";
constexpr const char* kScene = "city.guild.guild";
constexpr const char* kSelect = "common.select_heros.select_heros";
constexpr const char* kResult = "battle.end_panels.guild_boss_end";

std::string at(const char* view, const char* node) {
    return std::string(view) + "/" + node;
}

// Keys are boss numbers as text. Boss 1 is dead at 0, and boss 2 is the one whose HP the demo
// changes.
Value hpMap(int64_t boss2) {
    return makeMap({{"1", 0}, {"2", boss2}, {"3", 41000}, {"4", 45000}, {"5", 48000}});
}

Value hpMaxMap() {
    return makeMap({{"1", kHpMax}, {"2", kHpMax}, {"3", kHpMax}, {"4", kHpMax}, {"5", kHpMax}});
}

Value bossState(int64_t boss2) {
    return makeMap(
        {{"roundId", 2}, {"configId", kConfig}, {"hp", hpMap(boss2)}, {"hpMax", hpMaxMap()}});
}

// In this function the parameter at is the end time of the fight and hides the path helper of the
// same name. Without a team the pkData key is left out altogether, not set to an empty table.
Value logEntry(int64_t round, int64_t config, int64_t boss, const char* name, int64_t damage,
               int64_t at, bool team) {
    Value e = makeMap({{"roundId", round},
                       {"configId", config},
                       {"bossId", boss},
                       {"playerName", name},
                       {"damage", damage},
                       {"logEndTimer", at}});
    if (team) e.set("pkData", makeMap({{"heros", makeList({3, 7, 19})}}));
    return e;
}

Value battleLog() {
    const char* names[] = {"Storm Rider", "Ash Fang", "Demo Player", "Reed Walker", "Kite Runner"};
    Value log = makeTable();
    int64_t key = 1;
    // Keys 1 to 21, each entry 100 damage lower and 600 s older than the one before. For i = 7
    // this gives key 8, boss 2, Demo Player (7 % 5 = 2), 8300 damage and 4800 s before login.
    for (int64_t i = 0; i < 21; ++i)
        log.set(std::to_string(key++), logEntry(2, kConfig, i < 4 ? 1 : 2, names[i % 5],
                                                9000 - 100 * i, kLoginTime - 600 * (i + 1), true));
    // Keys 22 and 23 are the odd cases, configuration 9 and no team. Both are newer than key 1
    // (300 s and 200 s before login against 600 s), so key order is not time order.
    log.set(std::to_string(key++), logEntry(2, 9, 2, "Old Oak", 7000, kLoginTime - 300, true));
    log.set(std::to_string(key++),
            logEntry(2, kConfig, 2, "Blue Heron", 6000, kLoginTime - 200, false));
    // Round 1 ended a day earlier, with hits on boss 5 by the first two names.
    for (int64_t i = 0; i < 2; ++i)
        log.set(std::to_string(key++),
                logEntry(1, kConfig, 5, names[i], 12000, kLoginTime - kDay - 600 * i, true));
    return log;
}

// Gives 15 rows keyed by round and boss, such as 2_5, the form the ranking request's arg2 takes as
// well. The row's fields go by position. In the closing text only the fourth number changes, by
// round and not by boss: round 2 gives 1902,1,1,60,2.
Value bossRows() {
    Value rows = makeTable();
    for (int64_t round = 1; round <= 3; ++round)
        for (int64_t boss = 1; boss <= 5; ++boss)
            rows.set(std::to_string(round) + "_" + std::to_string(boss),
                     makeList({round, boss, kHpMax, 2, makeMap({{"10001", 5000}, {"10002", 20}}),
                               makeMap({{"10002", 100}}), 3001, kStage, 1, 0, 0,
                               std::to_string(kBoss) + ",1,1," + std::to_string(50 + 5 * round) +
                                   ",2"}));
    return rows;
}

// The event runs from a day before login to three days after it; the end must match the endTimer
// that addGuildFBVeteran stores. In both reward tables the first two numbers of a row are its
// range, and the ranges follow on without a gap: 1, 2 to 3, 4 to 10.
Value enterData() {
    return makeMap({{"bossTsv", bossRows()},
                    {"instanceConfig", makeList({kLoginTime - kDay, kLoginTime + 3 * kDay, 2, 20, 5,
                                                 3, 1, 1, 1, 1, 3})},
                    {"rewardTsv", makeList({makeList({1, 1, makeMap({{"10002", 300}})}),
                                            makeList({2, 3, makeMap({{"10002", 200}})}),
                                            makeList({4, 10, makeMap({{"10001", 20000}})})})},
                    {"globalRewardTsv", makeList({makeList({1, 1, makeMap({{"10002", 1000}})}),
                                                  makeList({2, 5, makeMap({{"10002", 500}})}),
                                                  makeList({6, 20, makeMap({{"10001", 50000}})})})},
                    {"rank", 0}});
}

// Scores fall by 2000 from 9000 to 3000, which puts Demo Player third with 5000. The result is
// already wrapped by ok, ready to be used as a reply.
Value damageRanking() {
    const char* names[] = {"Storm Rider", "Ash Fang", "Demo Player", "Reed Walker"};
    Value list = makeTable();
    for (int64_t i = 0; i < 4; ++i)
        list.asTable().append(
            makeMap({{"name", names[i]}, {"score", 9000 - 2000 * i}, {"avatar", 100001 + i}}));
    return ok(makeMap({{"list", list}}));
}

}  // namespace

void addGuildFBLogin(const Value& loginData) {
    // The start reply writes this same record 12 with boss 2 at 26000, so the two must keep the
    // same shape.
    tableOf(tableOf(loginData, "autoStore"), "5").set("12", bossState(32000));
}

// Leaves the boss HP alone: a veteran needs addGuildFBLogin as well for the event to have a boss
// state.
void addGuildFBVeteran(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    tableOf(tableOf(store, "4"), "11")
        .set("11", makeMap({{"status", 1}, {"endTimer", kLoginTime + 3 * kDay}}));
    const Value guild = tableOf(store, "5");
    // Record 9 is shared by the guild's logs, so only its entry 6 is set; the box log is merged in
    // as entry 2.
    tableOf(guild, "9").set("6", battleLog());
    tableOf(store, "3")
        .set("68", makeMap({{"times", 3},
                            {"costPveStamina", 40},
                            {"configId", kConfig},
                            {"roundId", 2},
                            {"heros", makeList({1})}}));
}

void addGuildFBReplies(const Value& actions) {
    actions.set("guildInstance/clientEnter", ok(enterData()));
    // Neither reply has a condition, so their order is the order of the calls: the first gets the
    // three kills, the next an empty list.
    actions.set(
        "guildInstance/clientGetBossDieLog",
        makeList({ok(makeMap({{"logs", makeList({makeList({2, 1, kLoginTime - 2400}),
                                                 makeList({1, 5, kLoginTime - kDay}),
                                                 makeList({1, 4, kLoginTime - kDay - 900})})}})),
                  ok(makeMap({{"logs", makeTable()}}))}));
    // The narrower condition has to come first. A request for 2_5 also meets the plain rankType 22
    // and would get the four entries if the two were swapped.
    Value ranks = makeList(
        {when(makeMap({{"rankType", 22}, {"arg2", "2_5"}}), ok(makeMap({{"list", makeTable()}}))),
         when(makeMap({{"rankType", 22}}), damageRanking())});
    // Ranking replies already in actions are carried over behind the two above, because the set
    // that follows replaces the whole entry. Modules that set this entry outright therefore have
    // to run before this one.
    if (const ::Table* others = actions.get("rankList/clientGetRankList").tablePtr())
        others->forEachIndex([&](int64_t, const Value& reply) { ranks.asTable().append(reply); });
    actions.set("rankList/clientGetRankList", ranks);
    // The fight: one challenge and 20 stamina counted, the team listed, boss 2 worn down.
    Value start = okStore(
        makeMap({{"3", makeMap({{"68", makeMap({{"times", 2},
                                                {"costPveStamina", 60},
                                                {"heros", makeList({1, 65, 24, 19, 18, 10})}})}})},
                 {"5", makeMap({{"12", bossState(26000)}})}}));
    // The battle id belongs to the reply itself, the random seed to its data. The fixed seed gives
    // each run of the demo the same one.
    start.set("battleId", "guild_boss_1");
    start.get("data").set("randSeed", 2027);
    actions.set("guildInstance/start", start);
}

// The expected texts repeat numbers from the login data and the start reply, so a change there has
// to be made here too: 3/5 is times 3 and 32000 is boss 2 at login.
Value guildBossDrive() {
    Value steps = makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "btn_jtfb")}, {"timeout", 10}}),
        makeMap({{"tap", at(kScene, "btn_jtfb")}}),
        makeMap({{"wait", at(kMain, "node_boss_2")}, {"timeout", 10}}),
        makeMap({{"expect", at(kMain, "lab_round")}, {"text", "2"}}),
        makeMap({{"expect", at(kMain, "lab_challenge_times")}, {"text", "3/5"}}),
        makeMap({{"expect", at(kMain, "lab_my_rank")}, {"text", "1"}}),
        makeMap({{"tap", at(kMain, "node_boss_2")}}),
        makeMap({{"wait", at(kBossView, "btn_fight")}, {"timeout", 10}}),
        makeMap({{"expect", at(kBossView, "lab_hp")}, {"text", "32000/50000"}}),
        makeMap({{"frames", 5}}),
        makeMap({{"tap", at(kBossView, "btn_fight")}}),
        makeMap({{"wait", at(kSelect, "btn_fire")}, {"timeout", 10}}),
    });
    // The cells end in the hero's card id: hero_3065 is 65 and hero_2010 is 10. These five, after
    // hero 1 who was used before, are the heros list in the start reply, so both must change
    // together.
    for (const char* cell : {"hero_3065", "hero_2024", "hero_1019", "hero_3018", "hero_2010"})
        steps.asTable().append(makeMap({{"tap", at(kSelect, cell)}}));
    // After the fight the screens show what the start reply merged, not what the battle did: 26000
    // HP, times 2 as 2/5 and costPveStamina 60 as 60/100. The battle gets up to 180 s to reach its
    // result.
    for (const Value& step : {
             makeMap({{"tap", at(kSelect, "btn_fire")}}),
             makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
             makeMap({{"wait", at(kResult, "btn_back")}, {"timeout", 180}}),
             makeMap({{"tap", at(kResult, "btn_back")}}),
             // The city comes back with the guild, the main screen and the boss screen over it.
             makeMap({{"wait", at(kBossView, "btn_end")}, {"timeout", 60}}),
             makeMap({{"expect", at(kBossView, "lab_hp")}, {"text", "26000/50000"}}),
             makeMap({{"expect", at(kBossView, "lab_challenge_times")}, {"text", "2/5"}}),
             makeMap({{"tap", at(kBossView, "btn_end")}}),
             makeMap({{"expect", kBossView}, {"visible", false}}),
             makeMap({{"wait", at(kMain, "btn_end")}}),
             makeMap({{"expect", at(kMain, "lab_percent")}, {"text", "60/100"}}),
             makeMap({{"tap", at(kMain, "btn_end")}}),
             makeMap({{"expect", kMain}, {"visible", false}}),
             makeMap({{"tap", at(kScene, "btn_end")}}),
             makeMap({{"expect", kScene}, {"visible", false}}),
         })
        steps.asTable().append(step);
    return steps;
}

// Picks hero 1 because the veteran's record 68 lists it as used, which shows that a simulation
// ignores that list. The drive stops inside the battle, so steps that start from the city cannot
// simply be added after it.
Value guildBossSimulationDrive() {
    Value steps = makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "btn_jtfb")}, {"timeout", 10}}),
        makeMap({{"tap", at(kScene, "btn_jtfb")}}),
        makeMap({{"wait", at(kMain, "node_boss_2")}, {"timeout", 10}}),
        makeMap({{"tap", at(kMain, "node_boss_2")}}),
        makeMap({{"wait", at(kBossView, "btn_simulate")}, {"timeout", 10}}),
        makeMap({{"frames", 5}}),
        makeMap({{"tap", at(kBossView, "btn_simulate")}}),
        makeMap({{"wait", at(kSelect, "btn_fire")}, {"timeout", 10}}),
    });
    // Hero 1 has fought already; a simulated fight offers it too.
    steps.asTable().append(makeMap({{"tap", at(kSelect, "hero_1001")}}));
    // With a single hero the fire button does not start the battle at once, so the box must be
    // confirmed before battle.view can appear.
    for (const Value& step : {
             makeMap({{"tap", at(kSelect, "btn_fire")}}),
             // One hero: the box asks to go on with it.
             makeMap({{"wait", "common.message_box/btn_confirm"}}),
             makeMap({{"tap", "common.message_box/btn_confirm"}}),
             makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
             // The battle runs with no request sent; the drive ends in it.
             makeMap({{"frames", 120}}),
         })
        steps.asTable().append(step);
    return steps;
}

}  // namespace demo

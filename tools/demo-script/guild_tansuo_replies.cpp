/*
 * Builds the scripted server side of a guild exploration demo: the login record, canned answers to
 * the exploration requests, and the UI steps that play through them. Small builders turn a start
 * time into a task row, and `tasks` gathers four rows for the login and the merges alike, so the
 * two agree. The replies keep no state: they are built once, and progress shows only in which
 * variant of `tasks` a reply carries. The start reply therefore takes it that the retreat came
 * first, as in the drive.
 */
#include "guild_tansuo_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kScene = "city.guild.guild";
constexpr const char* kTansuo = "city.guild.guild_tansuo";
constexpr const char* kRenwu = "city.guild.guild_tansuo_renwu";
constexpr const char* kSelect = "city.guild.guild_tansuo_select";
constexpr const char* kYuanzhu = "city.guild.guild_tansuo_yuanzhu";
// Level 4's task lasts 5400 seconds, so begun 1800 before the login it has 3600 left, and its
// countdown is there for the drive to see.
constexpr int64_t kRunningBegin = kLoginTime - 1800;
// With level 5's 7200 seconds the task ends 1800 seconds before the login, so it is over when the
// player arrives.
constexpr int64_t kFinishedBegin = kLoginTime - 9000;

// A task travels as a positional list, so the order of its nine entries is the format: a value put
// in or left out shifts those after it. A begin and end of 0 stand for a task not started.
Value task(int64_t lv, int64_t id, int64_t begin, int64_t end, int64_t over, const Value& roles,
           const Value& heros, const Value& rewards) {
    return makeList({lv, id, begin, end, over, 0, roles, heros, rewards});
}

// Begin 0 must also give end 0 and no heroes; without the test the end would be 1800, a time long
// past, on a task that never began.
Value levelOne(int64_t begin) {
    return task(1, 1, begin, begin ? begin + 1800 : 0, 0, makeList({makeList({1, 1})}),
                begin ? makeList({1}) : makeTable(), makeMap({{"10001", 2000}}));
}

// The heroes come from the caller, who must keep them in step with `begin`: an empty table for 0,
// otherwise one hero for each of the two slots.
Value levelTwo(int64_t begin, const Value& heros) {
    return task(2, 2, begin, begin ? begin + 2700 : 0, 0,
                makeList({makeList({2, 1}), makeList({2, 2})}), heros,
                makeMap({{"10007", 20}, {"10001", 3000}}));
}

// The start time alone sets the state: 0 gives an idle task, anything else a running one with four
// heroes for its four slots.
Value levelFour(int64_t begin) {
    return task(
        4, 3, begin, begin ? begin + 5400 : 0, 0,
        makeList({makeList({6, 5}), makeList({5, 5}), makeList({5, 6}), makeList({5, 5, 1})}),
        begin ? makeList({10, 3, 6, 13}) : makeTable(), makeMap({{"10001", 6000}}));
}

// Takes no start time because this task is finished in every variant: `over` is 1 here and 0 in
// the other rows.
Value levelFive() {
    return task(
        5, 4, kFinishedBegin, kFinishedBegin + 7200, 1,
        makeList({makeList({7, 1}), makeList({7, 2}), makeList({7, 3}), makeList({7, 4, 1})}),
        makeList({7, 1, 15, 4}), makeMap({{"10001", 8000}, {"10007", 50}}));
}

// The four tasks; area 3's running task called back when `retreated`, area 2's level-2 task
// started at login with heroes 1 and 16 when `started`. A merge replaces `task` whole.
Value tasks(bool retreated = false, bool started = false) {
    // The keys are area numbers, which the requests call taskIdx, and not levels: area 3 holds the
    // level-4 task. Each variant must list all four areas, since the merge would drop one left
    // out.
    return makeMap(
        {{"1", levelOne(0)},
         {"2", started ? levelTwo(kLoginTime, makeList({1, 16})) : levelTwo(0, makeTable())},
         {"3", levelFour(retreated ? 0 : kRunningBegin)},
         {"4", levelFive()}});
}

// Path 3/64 is where the login puts the record. Only the field passed in is sent, so a merge of
// `help` need not repeat `task`.
Value exploreMerge(const Value& record) {
    return makeMap({{"3", makeMap({{"64", record}})}});
}

Value member(int64_t id, const char* name, int64_t level) {
    return makeMap({{"playerId", id}, {"name", name}, {"avatar", 100002}, {"level", level}});
}

// Numbered rows share one map with `time`. Row 3 is the player's own task, begun at the same
// moment as area 3. Row 1 is the one the drive helps, so its player id and taskIdx 2 must match
// the condition of `helpOther`.
Value helpList() {
    const Value theirs = levelFour(kLoginTime - 600);
    return makeMap({{"time", kLoginTime},
                    {"3", makeMap({{"player", member(kPlayerId, "Demo Player", 30)},
                                   {"job", 0},
                                   {"task", levelFour(kRunningBegin)},
                                   {"taskIdx", 3}})},
                    {"1", makeMap({{"player", member(kPlayerId + 1, "Aldren", 42)},
                                   {"job", 1},
                                   {"task", theirs},
                                   {"taskIdx", 2}})},
                    {"2", makeMap({{"player", member(kPlayerId + 3, "Corvin", 27)},
                                   {"task", levelTwo(kLoginTime - 300, makeList({4, 16}))},
                                   {"taskIdx", 1}})}});
}

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

}  // namespace

void addGuildTansuoLogin(const Value& loginData) {
    // The table is shared with `loginData`, so the set below changes the login itself and replaces
    // any record 64 already there.
    const Value modules = tableOf(tableOf(loginData, "autoStore"), "3");
    modules.set("64", makeMap({{"task", tasks()}, {"help", makeList({1, 2, 3})}}));
}

void addGuildTansuoReplies(const Value& actions) {
    actions.set("guildExploration/getClientData",
                makeList({okStore(exploreMerge(makeMap({{"task", tasks()}})))}));
    // Both flags are needed because the merge replaces all four tasks: `tasks(false, true)` would
    // bring back area 3's countdown, which the drive has just called off.
    actions.set("guildExploration/start",
                makeList({when(makeMap({{"taskIdx", 2}}),
                               okStore(exploreMerge(makeMap({{"task", tasks(true, true)}})))),
                          refused("this task cannot be started")}));
    // Area 2 is still idle in this merge, so it fits a retreat made before the start.
    actions.set("guildExploration/retreat",
                makeList({when(makeMap({{"taskIdx", 3}}),
                               okStore(exploreMerge(makeMap({{"task", tasks(true)}})))),
                          refused("this task is not running")}));
    actions.set("guildExploration/iNeedHelpCamp",
                makeList({when(makeMap({{"taskIdx", 4}}), ok(makeTable())),
                          refused("this task needs no help")}));
    actions.set("guildExploration/getGuildAllPlayerExploration", makeList({ok(helpList())}));
    // The merge sends the complete list, the login's three helps plus the new one, after which the
    // drive expects 6 in lab_times.
    actions.set("guildExploration/helpOther",
                makeList({when(makeMap({{"targetPlayerId", kPlayerId + 1}, {"taskIdx", 2}}),
                               okStore(exploreMerge(makeMap({{"help", makeList({1, 2, 3, 4})}})))),
                          refused("no helps left")}));
}

// The retreat comes before the start because the start's merge already holds it. Hero 1 is picked
// before hero 16, so the second selection can check that a hero already chosen is no longer
// offered.
Value guildTansuoDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "panel_npc_1")}}),
        makeMap({{"tap", at(kScene, "panel_npc_1")}}),
        makeMap({{"wait", at(kTansuo, "taskArea3/btn_task")}, {"timeout", 10}}),
        makeMap({{"expect", at(kTansuo, "taskArea3/node_time/lab_time")}}),
        makeMap({{"expect", at(kTansuo, "taskArea4/img_over")}}),
        // The running task called back: its countdown goes.
        makeMap({{"tap", at(kTansuo, "taskArea3/btn_task")}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"expect", at(kTansuo, "taskArea3/node_time")}, {"visible", false}}),
        // The level-2 task: a hero for each of its two slots, then the start.
        makeMap({{"tap", at(kTansuo, "taskArea2/btn_task")}}),
        makeMap({{"wait", at(kRenwu, "panel_box/node_card1")}}),
        makeMap({{"expect", at(kRenwu, "panel_box/node_card3")}, {"visible", false}}),
        makeMap({{"expect", at(kRenwu, "panel_box/btn_qiuzhu")}, {"visible", false}}),
        makeMap({{"tap", at(kRenwu, "panel_box/node_card1")}}),
        makeMap({{"wait", at(kSelect, "hero_1")}}),
        makeMap({{"tap", at(kSelect, "hero_1")}}),
        makeMap({{"expect", kSelect}, {"visible", false}}),
        makeMap({{"wait", at(kRenwu, "panel_box/node_card1/img_chosen")}}),
        makeMap({{"tap", at(kRenwu, "panel_box/node_card2")}}),
        makeMap({{"wait", at(kSelect, "hero_16")}}),
        makeMap({{"expect", at(kSelect, "hero_1")}, {"visible", false}}),
        makeMap({{"tap", at(kSelect, "hero_16")}}),
        makeMap({{"expect", kSelect}, {"visible", false}}),
        makeMap({{"wait", at(kRenwu, "panel_box/node_card2/img_chosen")}}),
        makeMap({{"tap", at(kRenwu, "panel_box/btn_jieshou")}}),
        makeMap({{"expect", kRenwu}, {"visible", false}}),
        makeMap({{"wait", at(kTansuo, "taskArea2/node_time/lab_time")}}),
        // The help list: the other member's task helped.
        makeMap({{"tap", at(kTansuo, "panel_bottom/btn_yuanzhu")}}),
        makeMap({{"wait", at(kYuanzhu, "panel_box/row_1/btn_help")}}),
        makeMap({{"tap", at(kYuanzhu, "panel_box/row_1/btn_help")}}),
        makeMap({{"expect", at(kYuanzhu, "panel_box/lab_times")}, {"text", "6"}}),
    });
}

}  // namespace demo

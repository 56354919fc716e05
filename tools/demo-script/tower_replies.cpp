/*
 * Puts the demo player just below floor 5 of tower 1, answers the requests of that climb with
 * fixed data, and lists the taps that play it. Progress is told through record 25: the login data
 * holds four floors passed, the won battle's reply raises that to five, and the drive reads the
 * floor labels before and after. The three parts have to agree on these numbers.
 */
#include "tower_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

namespace {

constexpr const char* kHall = "city.liliansuo.liliansuo";
constexpr const char* kEntrance = "city.liliansuo.liliansuo_wdsy_entrance";
constexpr const char* kFloors = "city.liliansuo.liliansuo_wdsy";
constexpr const char* kPreview = "city.liliansuo.liliansuo_wdsy_fight";
constexpr const char* kSelect = "common.select_heros.select_heros";
constexpr const char* kResult = "battle.end_panels.normal_end";
constexpr const char* kAwards = "common.awards_display";
constexpr int64_t kDay = 86400;

// Builds a node's address as view, slash, path inside the view, the form the drive's steps use.
std::string at(const char* view, const std::string& path) {
    return std::string(view) + "/" + path;
}

Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

Value refused(const char* message) {
    return makeMap({{"code", 5}, {"message", message}});
}

// Wraps fields of record 25 at the same place in the store where the login data keeps them, module
// "25" under "3".
Value towerRecord(const Value& fields) {
    return makeMap({{"autoStore", makeMap({{"3", makeMap({{"25", fields}})}})}});
}

}  // namespace

// The login data is changed through the tables it already holds, so its "autoStore" and module
// table "3" must be there before the call.
void addTowerRecords(const Value& loginData) {
    const Value modules = loginData.get("autoStore").get("3");
    modules.set("25", makeMap({{"pos", makeMap({{"1", 4}})}, {"rewardLine", makeTable()}}));
    Value times = modules.get("40");
    // The assignment inside the call puts one new table both in the modules and in times, so the
    // counter set below lands in the login data. A table that already exists is kept with its
    // other counters.
    if (!times.isTable()) modules.set("40", times = makeTable());
    // Field "1" is the used count, here 0, and "3" the time of the next reset, one day of 86400
    // seconds after the login.
    times.set("10081", makeMap({{"1", 0}, {"3", kLoginTime + kDay}}));
}

void addTowerReplies(const Value& actions) {
    // A single reply without conditions: whatever floor is asked for, the battle is tower_1_5 with
    // the same seed.
    actions.set("tower/start", makeMap({{"code", 0},
                                        {"message", ""},
                                        {"battleId", "tower_1_5"},
                                        {"data", makeMap({{"randSeed", 2024}})}}));
    // Five floors passed replaces the login's four. The reward is set beside "autoStore", not
    // inside it, so it is not part of the stored record.
    Value won = towerRecord(makeMap({{"pos", makeMap({{"1", 5}})}}));
    won.set("reward", makeMap({{"10001", 5000}, {"901", 1}}));
    // All three fields have to match for the win; a lost battle or another floor gets the last
    // entry, code 0 with an empty table, and progress stays at 4.
    actions.set("tower/end",
                makeList({makeMap({{"when", makeMap({{"type", 1}, {"towerId", 5}, {"win", 1}})},
                                   {"code", 0},
                                   {"message", ""},
                                   {"data", won}}),
                          ok(makeTable())}));
    actions.set(
        "tower/getLineReward",
        makeList({makeMap({{"when", makeMap({{"type", 1}, {"towerId", 5}})},
                           {"code", 0},
                           {"message", ""},
                           {"data", towerRecord(makeMap(
                                        {{"rewardLine", makeMap({{"1", makeList({5})}})}}))}}),
                  refused("this line cannot be claimed")}));
    // Tower 1's ten pass counts fall from 1480 to 37 and stay below the 1520 players who entered,
    // as each later floor is passed by fewer.
    actions.set(
        "tower/getEnterPassInfo",
        makeList(
            {makeMap({{"when", makeMap({{"type", 1}})},
                      {"code", 0},
                      {"message", ""},
                      {"data", makeMap({{"enterNum", 1520},
                                        {"passNumArray", makeList({1480, 1300, 1122, 960, 815, 640,
                                                                   402, 260, 118, 37})}})}}),
             makeMap({{"when", makeMap({{"type", 2}})},
                      {"code", 0},
                      {"message", ""},
                      {"data", makeMap({{"enterNum", 310}})}}),
             refused("no pass counts for this tower")}));
}

// Relies on the records and replies above: with 4 floors passed the entrance shows 4 and the floor
// screen shows 5. The list is left non-const because the hero taps and the battle steps are
// appended to it.
Value towerDrive() {
    const std::string card = at(kHall, "sc_trials/node_template[2]");
    Value steps = makeList({
        makeMap({{"wait", "city.view/btn_liliansuo_1"}}),
        makeMap({{"tap", "city.view/btn_liliansuo_1"}}),
        makeMap({{"wait", card}}),
        makeMap({{"frames", 60}}),  // the cards' entry slide
        makeMap({{"tap", card}}),
        makeMap({{"wait", at(kEntrance, "panel_simple")}}),
        makeMap({{"expect", at(kEntrance, "panel_simple/lab_floor_num")}, {"text", "4"}}),
        makeMap({{"expect", at(kEntrance, "node_clear_times/lab_times")}, {"text", " 1"}}),
        makeMap({{"expect", at(kEntrance, "panel_common/img_lock")}}),
        makeMap({{"tap", at(kEntrance, "panel_simple")}}),
        makeMap({{"wait", at(kFloors, "node_enemy")}}),
        makeMap({{"expect", at(kFloors, "dijiceng")}, {"text", "5"}}),
        makeMap({{"expect", at(kFloors, "node_reward/lab_floor")}, {"text", "Floor 5"}}),
        // Floor 5 is not passed yet: its chest only previews the line.
        makeMap({{"tap", at(kFloors, "node_reward/node_box")}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"tap", at(kFloors, "node_enemy")}}),
        makeMap({{"wait", at(kPreview, "btn_fire")}}),
        makeMap({{"expect", at(kPreview, "img_frame_bg/lab_dijiceng")}, {"text", "Floor 5"}}),
        makeMap({{"wait", at(kPreview, "node_pass/lab_pass")}}),
        makeMap({{"tap", at(kPreview, "btn_fire")}}),
        makeMap({{"wait", at(kSelect, "btn_fire")}}),
    });
    // These taps must come after the wait for the selection screen and before its fire button, so
    // that the team is chosen when the battle starts.
    for (const char* cell : {"hero_3065", "hero_2024", "hero_1019", "hero_3018", "hero_2010"})
        steps.asTable().append(makeMap({{"tap", at(kSelect, cell)}}));
    // The battle's end gets the longest timeout, 120, since it has to play out first. The floor
    // label then reads 6, which follows from the won reply's 5 floors passed.
    for (const Value& step : {
             makeMap({{"tap", at(kSelect, "btn_fire")}}),
             makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
             makeMap({{"wait", at(kResult, "btn_back")}, {"timeout", 120}}),
             makeMap({{"tap", at(kResult, "btn_back")}}),
             makeMap({{"wait", at(kFloors, "dijiceng")}, {"timeout", 30}}),
             // The guard's death, the fade and the column's shift.
             makeMap({{"frames", 150}}),
             makeMap({{"expect", at(kFloors, "dijiceng")}, {"text", "6"}}),
             makeMap({{"wait", at(kFloors, "node_enemy")}}),
         })
        steps.asTable().append(step);
    return steps;
}

}  // namespace demo

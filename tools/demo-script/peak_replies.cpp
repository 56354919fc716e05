#include "peak_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kSeason = 7;
constexpr int64_t kStar = 9;

// A team's playerData: the player's show data, the heroes' arrays by card id and its trick.
Value teamData(int64_t playerId, const char* name, int64_t avatar,
               std::initializer_list<int64_t> heroes) {
    Value heros = makeTable();
    for (int64_t id : heroes)
        heros.set(std::to_string(id), heroAt(id, 3));
    return makeMap({{"playerId", playerId},
                    {"name", name},
                    {"level", 58},
                    {"vip", 6},
                    {"avatar", avatar},
                    {"heros", heros},
                    {"plan", makeList({1})},
                    {"posIds", makeList({1, 2, 3})}});
}

Value peakRecord(const Value& fields) {
    return makeMap({{"autoStore", makeMap({{"3", makeMap({{"18", fields}})}})}});
}

// The defence teams as the hero selection saves them.
const int64_t kTeams[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 10, 13}};

}  // namespace

void addPeakReplies(const Value& actions) {
    actions.set(
        "pvpPeak/enter",
        ok(makeMap({{"my", makeMap({{"rank", 4}})},
                    {"rewardTsvData", makeList({makeList({1, 1, makeMap({{"10002", 800}})}),
                                                makeList({2, 10, makeMap({{"10002", 400}})}),
                                                makeList({11, 100, makeMap({{"10002", 100}})})})},
                    {"exchangeTsvData", makeMap({{"1", makeMap({{"id", 1},
                                                                {"item", makeList({101, 1})},
                                                                {"cost", makeList({10005, 200})},
                                                                {"times", 5}})}})}})));
    const Value enemy = makeMap(
        {{"teamsPkData", makeMap({{"1", teamData(600205, "Dusk Warden", 100003, {3, 4})},
                                  {"2", teamData(600205, "Dusk Warden", 100003, {65, 5})},
                                  {"3", teamData(600205, "Dusk Warden", 100003, {10, 13})}})},
         {"star", 10},
         {"score", 0},
         {"rank", -1},
         {"continueWinTimes", makeList({1, 0})}});
    actions.set("pvpPeak/match", makeList({ok(peakRecord(makeMap({{"enemy", enemy}}))),
                                           refused("no opponent of your tier is free")}));
    Value locked = makeTable();
    for (int64_t t = 0; t < 3; ++t)
        locked.set(std::to_string(t + 1), teamData(kPlayerId, "Demo Player", 100001,
                                                   {kTeams[t][0], kTeams[t][1], kTeams[t][2]}));
    Value seeded = peakRecord(makeMap({{"teams", locked}}));
    seeded.set("randSeed", 4242);
    Value first = ok(seeded);
    first.set("battleId", "peak_1");
    Value second = ok(peakRecord(makeMap({{"teams", locked}})));
    second.set("battleId", "peak_2");
    actions.set("pvpPeak/roundBegin", makeList({first, second}));
    const Value round = makeList({makeMap({{"teamIdx", 1}, {"enemyTeamIdx", 1}, {"win", 1}})});
    Value end = peakRecord(makeMap({{"round", round}}));
    end.set("rank", 4);
    end.set("score", 1488);
    actions.set("pvpPeak/roundEnd", ok(end));
    actions.set("pvpPeak/admitDefeat", ok(makeTable()));
}

void addPeakVeteran(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    tableOf(tableOf(store, "4"), "11")
        .set("4", makeMap({{"id", kSeason},
                           {"status", 1},
                           {"endStatusTimer", kLoginTime + 86400 + 2 * 3600},
                           {"endTimer", kLoginTime + 86400 + 2 * 3600}}));
    const Value modules = tableOf(store, "3");
    modules.set("18", makeMap({{"star", kStar},
                               {"score", 0},
                               {"continueWinTimes", makeList({2, 0})},
                               {"bestContinueWinTimes", makeList({5, 1})},
                               {"matchTimes", makeList({12, 3})},
                               {"winTimes", makeList({8, 2})},
                               {"beMatchTimes", makeList({6, 1})},
                               {"beMatchWinTimes", makeList({4, 0})}}));
    Value teams = makeTable();
    for (int64_t t = 0; t < 3; ++t)
        teams.set(std::to_string(t + 1),
                  makeMap({{"heros", makeList({kTeams[t][0], kTeams[t][1], kTeams[t][2]})},
                           {"plan", makeList({1})}}));
    tableOf(modules, "52").set("6", makeMap({{"teams", teams}}));
    // One of the day's matches played.
    tableOf(modules, "40").set("48", makeMap({{"1", 1}, {"3", kLoginTime + 86400}}));
}

Value peakDrive() {
    constexpr const char* kHub = "city.pvp.pvp";
    constexpr const char* kLobby = "city.pvp.dfyw.dfyw_tuwei";
    constexpr const char* kMatch = "city.pvp.dfyw.dfyw_pipei";
    constexpr const char* kResult = "battle.end_panels.pvp_end";
    auto at = [](const char* view, const char* node) { return std::string(view) + "/" + node; };
    return makeList({
        makeMap({{"wait", "city.view/btn_pvp_1"}}),
        makeMap({{"tap", "city.view/btn_pvp_1"}}),
        makeMap({{"wait", at(kHub, "panel_dfjj")}}),
        makeMap({{"tap", at(kHub, "panel_dfjj")}}),
        makeMap({{"wait", at(kLobby, "btn_pipei")}}),
        makeMap({{"expect", at(kLobby, "panel_qualifier/lab_times")}, {"text", "9/10"}}),
        makeMap({{"expect", at(kLobby, "panel_rank/node_rank/lab_nb_rank")}, {"text", "5"}}),
        makeMap({{"tap", at(kLobby, "btn_pipei")}}),
        makeMap({{"wait", at(kMatch, "btn_fight")}}),
        makeMap({{"expect", at(kMatch, "panel_player_right/lab_name")}, {"text", "Dusk Warden"}}),
        makeMap({{"tap", at(kMatch, "btn_fight")}}),
        makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
        makeMap({{"wait", at(kResult, "btn_back")}, {"timeout", 120}}),
        makeMap({{"tap", at(kResult, "btn_back")}}),
        makeMap({{"wait", at(kMatch, "btn_fight")}, {"timeout", 30}}),
        makeMap({{"expect", at(kMatch, "panel_team_left/node_team_1/img_mark")}}),
    });
}

}  // namespace demo

/*
 * Feeds the demo's peak arena with login records, prepared replies keyed by request name, and the
 * step lists that drive the screens over them. Small builders shape teams, rounds, reports and
 * boards; the add functions write them into the tables passed in, which works through const
 * references because a Value is a handle to a shared table. Numbers tie the data together: the
 * replay ids in a report's rounds select the teams replied for them, kTeams serves both the saved
 * and the locked teams, and the drives expect texts that follow from the login and the replies.
 */
#include "peak_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

// The login's season record and the current reports share this id, and kSeason - 1 marks the
// matches of the season before, so a change here moves them together.
constexpr int64_t kSeason = 7;
constexpr int64_t kStar = 9;

// A team's playerData: the player's show data, the heroes' arrays by card id and its trick.
Value teamData(int64_t playerId, const char* name, int64_t avatar,
               std::initializer_list<int64_t> heroes) {
    // Heroes are keyed by card id as text, so a card id listed twice would leave a single entry.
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

// The path 3 / 18 under autoStore is where addPeakVeteran puts the player's peak record, so the
// fields given here land in that record. Callers set further keys such as randSeed, rank or reward
// on the returned table, beside autoStore and not inside the record.
Value peakRecord(const Value& fields) {
    return makeMap({{"autoStore", makeMap({{"3", makeMap({{"18", fields}})}})}});
}

// The defence teams as the hero selection saves them.
const int64_t kTeams[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 10, 13}};

// The season's exchange rows for stones (601): cost item -> cost, item -> count, limit (row 2's as
// text).
Value exchangeRows() {
    // Row 1 reads: 5 of item 601 buy one of item 101, at most 5 times. Row 3 has limit 2 and the
    // veteran's login already counts 2 exchanges of it, so it starts used up. The text limit of
    // row 2 makes the reader cope with both forms.
    return makeMap({{"1", makeList({makeMap({{"601", 5}}), makeMap({{"101", 1}}), 5})},
                    {"2", makeList({makeMap({{"601", 10}}), makeMap({{"10002", 100}}), "3"})},
                    {"3", makeList({makeMap({{"601", 3}}), makeMap({{"901", 1}}), 2})}});
}

// A player's show data in a report or on a board.
Value shown(int64_t playerId, const char* name, int64_t avatar, int64_t cp) {
    // Level and vip are the same for everybody shown; only the identity, the avatar and the power
    // differ.
    return makeMap({{"playerId", playerId},
                    {"name", name},
                    {"level", 58},
                    {"vip", 4},
                    {"avatar", avatar},
                    {"cp", cp}});
}

// Numbers the rounds from 1 in list order and pairs each team with the enemy team of the same
// number. For {{1, 9301}, {0, 9302}, {1, 9303}} it gives teams 1 to 3 with wins 1, 0, 1 and their
// replay ids.
Value rounds(std::initializer_list<std::pair<int64_t, int64_t>> wonAndReplay) {
    Value list = makeTable();
    int64_t team = 0;
    for (const auto& [won, replay] : wonAndReplay) {
        ++team;
        Value round = makeMap({{"teamIdx", team}, {"enemyTeamIdx", team}, {"win", won}});
        // A replay id of 0 stands for a round without a replay: the key is left out instead of
        // being stored as 0.
        if (replay != 0) round.set("replayId", replay);
        list.asTable().append(round);
    }
    return list;
}

// A report: the attacker, the defender and the match's facts.
Value report(const Value& attacker, const Value& defender, const Value& serverData) {
    // The order of the arguments matters: playerData1 is the attacking side, and the win flag in
    // serverData is told from that side.
    return makeMap(
        {{"playerData1", attacker}, {"playerData2", defender}, {"serverData", serverData}});
}

// The veteran's reports of kind 3: a won attack of three rounds, a defence whose attacker
// conceded, a lost top-star attack and a defence without rounds of one time, and a match of the
// season before.
Value peakReports() {
    // The same three players serve every report below, so a name, avatar or power stays equal from
    // one report to the next.
    const Value me = shown(kPlayerId, "Demo Player", 100001, 52000);
    const Value dusk = shown(600205, "Dusk Warden", 100003, 48000);
    const Value ash = shown(600311, "Ash Rider", 100002, 61000);
    // Builds the facts shared by the reports. The win is that of the attacker named in playerId,
    // stored as 1 or 0, so a defence the demo player won carries 0. The optional keys round and
    // admitDefeat are added afterwards by the caller.
    auto facts = [](int64_t season, int64_t attacker, bool won, int64_t time, const Value& update) {
        return makeMap({{"id", season},
                        {"playerId", attacker},
                        {"win", won ? 1 : 0},
                        {"time", time},
                        {"updateData", update}});
    };
    // The newest report, ten minutes before the login. Two of its three rounds are won, which
    // agrees with the won match, and peakBoardsDrive expects it first in the list.
    Value attack = facts(kSeason, kPlayerId, true, kLoginTime - 600, makeMap({{"starChange", 1}}));
    attack.set("round", rounds({{1, 9301}, {0, 9302}, {1, 9303}}));
    // The opponent attacked and gave up, so win is 0 while the demo player is the winner;
    // admitDefeat takes the place of the rounds.
    Value conceded = facts(kSeason, 600205, false, kLoginTime - 3600, makeMap({{"starChange", 0}}));
    conceded.set("admitDefeat", 1);
    // Carries a scoreChange of -12 with a starChange of 0, so this loss shows in the score and not
    // in the stars.
    Value lost = facts(kSeason, kPlayerId, false, kLoginTime - 7200,
                       makeMap({{"scoreChange", -12}, {"starChange", 0}}));
    lost.set("round", rounds({{0, 9311}, {0, 9312}}));
    // Has the same time as the lost attack above, so sorting by time alone leaves these two tied
    // and their order has to come from something else, such as their keys 35 and 34.
    const Value quiet =
        facts(kSeason, 600311, true, kLoginTime - 7200, makeMap({{"starChange", -1}}));
    // Twenty days old and under the previous season's id, which lets a reader tell it from the
    // current season's matches.
    Value earlier =
        facts(kSeason - 1, kPlayerId, true, kLoginTime - 86400 * 20, makeMap({{"starChange", 1}}));
    earlier.set("round", rounds({{1, 9201}, {1, 9202}}));
    // The report keys are ids as text and do not follow the order of time: 35 is older than 31.
    // The key "time" sits among them and holds a plain number, so code walking this table has to
    // treat it apart from the reports.
    return makeMap({{"31", report(me, dusk, attack)},
                    {"32", report(dusk, me, conceded)},
                    {"35", report(ash, me, quiet)},
                    {"34", report(me, ash, lost)},
                    {"20", report(me, dusk, earlier)},
                    {"time", kLoginTime}});
}

// The teams of one round as "replay/get" gives them.
Value roundRecord(const char* left, std::initializer_list<int64_t> leftHeroes, const char* right,
                  std::initializer_list<int64_t> rightHeroes) {
    // Builds one side of a round with just its name and heroes, keyed by card id as in teamData
    // but without the id, level or avatar found there.
    auto team = [](const char* name, std::initializer_list<int64_t> heroes) {
        Value heros = makeTable();
        for (int64_t id : heroes)
            heros.set(std::to_string(id), heroAt(id, 3));
        return makeMap({{"name", name}, {"heros", heros}});
    };
    return makeMap(
        {{"playerData1", team(left, leftHeroes)}, {"playerData2", team(right, rightHeroes)}});
}

// Gives one record per replay id, keyed by the id as text. The teams follow from the position in
// the list and not from the id itself.
Value roundsReply(std::initializer_list<int64_t> ids) {
    Value replays = makeTable();
    int64_t n = 0;
    for (int64_t id : ids) {
        // The remainder keeps the index inside the three rows of kTeams: ids one to three take
        // rows 0, 1 and 2, and a fourth would start again at row 0.
        const int64_t* own = kTeams[n++ % 3];
        replays.set(std::to_string(id), roundRecord("Demo Player", {own[0], own[1], own[2]},
                                                    "Dusk Warden", {3, 4, 10}));
    }
    return ok(makeMap({{"replays", replays}}));
}

// The final stage's boards of 16, 15 and 3 players; the demo player stands fifth on board 2.
Value peakBoards() {
    // Boards are keyed "1" to "3", while the entries of a board form a plain list whose order is
    // the standing.
    Value boards = makeTable();
    // One size per board, read as sizes[b - 1]; the loop's bound of 3 has to match the number of
    // sizes.
    const int64_t sizes[] = {16, 15, 3};
    for (int64_t b = 1; b <= 3; ++b) {
        Value board = makeTable();
        for (int64_t p = 1; p <= sizes[b - 1]; ++p) {
            // The id encodes board and place: board 2, place 1 gives 600201, the player whose
            // results addPeakVeteranReplies prepares. Up to 99 places fit before ids of two boards
            // would meet.
            const int64_t id = 600000 + b * 100 + p;
            // The demo player replaces the rival at place 5 of board 2, so id 600205, which the
            // reports use for Dusk Warden, does not appear there. The avatars of the rivals cycle
            // through 100001 to 100006; place 1 gets 100002, the same as in the prepared results.
            Value entry =
                b == 2 && p == 5
                    ? shown(kPlayerId, "Demo Player", 100001, 52000)
                    : shown(id, ("Rival " + std::to_string(b) + "-" + std::to_string(p)).c_str(),
                            100000 + (p % 6) + 1, 40000);
            // Falls by 6 a place, from 94 at place 1 to 4 at place 16, so the scores agree with
            // the list order and stay positive for the largest board.
            entry.set("score", 100 - 6 * p);
            entry.set("skin", 0);
            board.asTable().append(entry);
        }
        boards.set(std::to_string(b), board);
    }
    return boards;
}

}  // namespace

// Sets each request's reply outright, replacing what stood under its name. Where a list is given,
// its entries are the successive answers to repeated requests.
void addPeakReplies(const Value& actions) {
    actions.set(
        "pvpPeak/enter",
        ok(makeMap({{"my", makeMap({{"rank", 4}})},
                    {"rewardTsvData", makeList({makeList({1, 1, makeMap({{"10002", 800}})}),
                                                makeList({2, 10, makeMap({{"10002", 400}})}),
                                                makeList({11, 100, makeMap({{"10002", 100}})})})},
                    {"exchangeTsvData", exchangeRows()}})));
    // The opponent's three teams are keyed "1" to "3" like the player's own, so a round can pair
    // them by number.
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
    // Built from the same kTeams rows that addPeakVeteran saves as the defence teams, so the teams
    // locked for the match are those the player had set. Here the heroes are full arrays, there
    // just card ids.
    Value locked = makeTable();
    for (int64_t t = 0; t < 3; ++t)
        locked.set(std::to_string(t + 1), teamData(kPlayerId, "Demo Player", 100001,
                                                   {kTeams[t][0], kTeams[t][1], kTeams[t][2]}));
    Value seeded = peakRecord(makeMap({{"teams", locked}}));
    // The seed goes beside autoStore in the reply's data; the second answer leaves it out, so both
    // cases get exercised.
    seeded.set("randSeed", 4242);
    Value first = ok(seeded);
    // The battle id is set on the reply itself, outside its data, and differs between the two
    // answers.
    first.set("battleId", "peak_1");
    Value second = ok(peakRecord(makeMap({{"teams", locked}})));
    second.set("battleId", "peak_2");
    actions.set("pvpPeak/roundBegin", makeList({first, second}));
    // A single finished round, won by team 1. It is what puts the mark on team 1 when peakDrive
    // returns to the match screen.
    const Value round = makeList({makeMap({{"teamIdx", 1}, {"enemyTeamIdx", 1}, {"win", 1}})});
    Value end = peakRecord(makeMap({{"round", round}}));
    end.set("rank", 4);
    end.set("score", 1488);
    actions.set("pvpPeak/roundEnd", ok(end));
    actions.set("pvpPeak/admitDefeat", ok(makeTable()));
}

// Writes into the login data in place. Call it before addPeakRoundRobin: it sets the season entry
// and record 18 whole and would wipe the status and group written there.
void addPeakVeteran(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    // Both timers lie 93600 seconds after the login, that is 26 hours, so the season is still
    // running whenever the demo starts.
    tableOf(tableOf(store, "4"), "11")
        .set("4", makeMap({{"id", kSeason},
                           {"status", 1},
                           {"endStatusTimer", kLoginTime + 86400 + 2 * 3600},
                           {"endTimer", kLoginTime + 86400 + 2 * 3600}}));
    const Value modules = tableOf(store, "3");
    // The pool's amounts, 13000 and 130, have to equal the reward in the pool claim's reply, and
    // the exchange count of row 3 has to stay within its limit of 2.
    modules.set("18", makeMap({{"star", kStar},
                               {"score", 0},
                               {"continueWinTimes", makeList({2, 0})},
                               {"bestContinueWinTimes", makeList({5, 1})},
                               {"matchTimes", makeList({12, 3})},
                               {"winTimes", makeList({8, 2})},
                               {"beMatchTimes", makeList({6, 1})},
                               {"beMatchWinTimes", makeList({4, 0})},
                               {"beFightDailyTimes", 3},
                               {"beFightDailyWinTimes", 2},
                               {"rewardPool", makeMap({{"10001", 13000}, {"10005", 130}})},
                               {"breakStarRewardLine", makeList({4})},
                               {"exchangeLine", makeMap({{"3", 2}})}}));
    // Saves the teams as lists of card ids under "1" to "3", numbered one above the index in
    // kTeams.
    Value teams = makeTable();
    for (int64_t t = 0; t < 3; ++t)
        teams.set(std::to_string(t + 1),
                  makeMap({{"heros", makeList({kTeams[t][0], kTeams[t][1], kTeams[t][2]})},
                           {"plan", makeList({1})}}));
    tableOf(modules, "52").set("6", makeMap({{"teams", teams}}));
    // One of the day's matches played.
    tableOf(modules, "40").set("48", makeMap({{"1", 1}, {"3", kLoginTime + 86400}}));
}

// Needs addPeakVeteran's data and addPeakReplies' answers. The expected 9/10 fits the one match
// counted in the login, and Dusk Warden is the name in the match reply. The two battle waits have
// longer limits because the fight has to load and then play to its end before the result's button
// exists; the last step checks that the won round was kept.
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

namespace demo {

// Run it after the replies it extends: the entries found under the two replay requests are kept
// behind the new ones, while the other requests are set outright.
void addPeakVeteranReplies(const Value& actions) {
    // The reports of kind 3 join the replay lists' choice, ahead of the others.
    Value lists = makeList({when(makeMap({{"replayType", 3}}), ok(peakReports()))});
    // The pointer is null when nothing, or something other than a table, stands under the name;
    // the list then holds just the new entry.
    if (const ::Table* earlier = actions.get("replayList/getList").tablePtr())
        earlier->forEach([&](const Value&, const Value& reply) { lists.asTable().append(reply); });
    // Set after the loop, since the loop still reads the earlier list from this key.
    actions.set("replayList/getList", lists);
    // Each id list must equal the replay ids of one match, in the same order: 9301 to 9303 belong
    // to the won attack, 9311 and 9312 to the lost one, 9321 and 9322 to the round robin's won
    // match.
    Value replays = makeList(
        {when(makeMap({{"replayId", makeList({9301, 9302, 9303})}}),
              roundsReply({9301, 9302, 9303})),
         when(makeMap({{"replayId", makeList({9311, 9312})}}), roundsReply({9311, 9312})),
         when(makeMap({{"replayId", makeList({9321, 9322})}}), roundsReply({9321, 9322}))});
    if (const ::Table* earlier = actions.get("replay/get").tablePtr())
        earlier->forEach(
            [&](const Value&, const Value& reply) { replays.asTable().append(reply); });
    actions.set("replay/get", replays);

    // The claim empties the pool with an empty table and pays exactly what the login held in it;
    // peakBoardsDrive then expects the claim button hidden.
    Value pool = peakRecord(makeMap({{"rewardPool", makeTable()}}));
    pool.set("reward", makeMap({{"10001", 13000}, {"10005", 130}}));
    actions.set("pvpPeak/getPoolReward", ok(pool));
    // The list holds the earlier claimed 4 as well as the new 8, because it gives the whole
    // claimed state and not just the addition.
    Value star = peakRecord(makeMap({{"breakStarRewardLine", makeList({4, 8})}}));
    star.set("reward", makeMap({{"10002", 200}, {"10005", 400}}));
    actions.set("pvpPeak/getBreakStarReward",
                makeList({ok(star), refused("this tier reward was claimed already")}));
    // State after buying row 1 once: its count is 1, so (5/5) becomes (4/5), and row 3 keeps its
    // 2. The 25 of item 601 is the remaining stock, the number peakBoardsDrive expects on the cost
    // label, whereas reward tells what was gained.
    Value exchange =
        makeMap({{"autoStore",
                  makeMap({{"1", makeMap({{"601", 25}, {"101", 4}})},
                           {"3", makeMap({{"18", makeMap({{"exchangeLine",
                                                           makeMap({{"1", 1}, {"3", 2}})}})}})}})},
                 {"reward", makeMap({{"101", 1}})}});
    actions.set("pvpPeak/exchange", makeList({ok(exchange), refused("not enough stones")}));
    actions.set("pvpPeak/getFinalRankList", ok(makeMap({{"list", peakBoards()}})));

    // The round robin's results of a player: a won match of two rounds, a conceded one, one
    // without rounds and one of the season before.
    auto against = [](int64_t opponent, const Value& facts) {
        return report(shown(600201, "Rival 2-1", 100002, 40000),
                      shown(opponent, "Rival", 100003, 40000), facts);
    };
    // The attacker is 600201, place 1 of board 2, as in each of these results; the two replay ids
    // lead to the last entry of the new replay choices.
    Value won = makeMap({{"id", kSeason}, {"playerId", 600201}, {"win", 1}});
    won.set("round", rounds({{1, 9321}, {1, 9322}}));
    const Value conceded =
        makeMap({{"id", kSeason}, {"playerId", 600201}, {"win", 0}, {"admitDefeat", 1}});
    // Has neither rounds nor a concession, so the result stands with nothing to replay.
    const Value bare = makeMap({{"id", kSeason}, {"playerId", 600201}, {"win", 1}});
    // Belongs to the season before, so it tests that a reader compares the id and not just the
    // opponent.
    const Value earlier = makeMap({{"id", kSeason - 1}, {"playerId", 600201}, {"win", 1}});
    actions.set(
        "pvpPeak/getFinalOnePlayerReplayList",
        ok(makeMap({{"list", makeList({against(600202, won), against(600203, conceded),
                                       against(600204, bare), against(600206, earlier)})}})));
}

// Call after addPeakVeteran: it changes two fields inside the season entry and record 18, and
// leaves the rest of both as they were.
void addPeakRoundRobin(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    tableOf(tableOf(tableOf(store, "4"), "11"), "4").set("status", 3);
    // Must name the board on which peakBoards places the demo player; peakRoundRobinDrive expects
    // this number in its label.
    tableOf(tableOf(store, "3"), "18").set("finalGroupId", 2);
}

// Needs addPeakVeteranReplies as well as the lobby's own replies. Each panel is closed and checked
// as hidden before the next tap, so that a tap cannot land on a panel still open. The wait for
// panel_team3 relies on the newest report having three rounds, and the values after the exchange,
// (4/5) and 25, come from its reply.
Value peakBoardsDrive() {
    constexpr const char* kHub = "city.pvp.pvp";
    constexpr const char* kLobby = "city.pvp.dfyw.dfyw_tuwei";
    constexpr const char* kReports = "city.pvp.dfyw.dfyw_replay";
    constexpr const char* kRounds = "city.pvp.dfyw.dfyw_replay2";
    constexpr const char* kAwards = "city.pvp.dfyw.dfyw_awards";
    constexpr const char* kExchange = "city.pvp.dfyw.dfyw_exchange";
    constexpr const char* kDisplay = "common.awards_display";
    auto at = [](const char* view, const char* node) { return std::string(view) + "/" + node; };
    return makeList({
        makeMap({{"wait", "city.view/btn_pvp_1"}}),
        makeMap({{"tap", "city.view/btn_pvp_1"}}),
        makeMap({{"wait", at(kHub, "panel_dfjj")}}),
        makeMap({{"tap", at(kHub, "panel_dfjj")}}),
        makeMap({{"wait", at(kLobby, "btn_zhanbao")}}),
        // The reports: the newest first, a won attack of three rounds.
        makeMap({{"tap", at(kLobby, "btn_zhanbao")}}),
        makeMap({{"wait", at(kReports, "list_replay/temp_node[1]/btn_play")}}),
        makeMap({{"expect", at(kReports, "list_replay/temp_node[1]/lab_name")},
                 {"text", "Dusk Warden"}}),
        makeMap({{"expect", at(kReports, "list_replay/temp_node[1]/img_win")}}),
        makeMap({{"tap", at(kReports, "list_replay/temp_node[1]/btn_play")}}),
        makeMap({{"wait", at(kRounds, "panel_team3")}}),
        makeMap({{"expect", at(kRounds, "panel_team1/lab_name_left")}, {"text", "Demo Player"}}),
        makeMap({{"tapOutside", kRounds}}),
        makeMap({{"expect", kRounds}, {"visible", false}}),
        makeMap({{"tapOutside", kReports}}),
        makeMap({{"expect", kReports}, {"visible", false}}),
        // The rewards: the pool claimed, its button hidden.
        makeMap({{"tap", at(kLobby, "btn_jiangli")}}),
        makeMap({{"wait", at(kAwards, "panel_daily/btn_lingqu")}}),
        makeMap({{"tap", at(kAwards, "panel_daily/btn_lingqu")}}),
        makeMap({{"wait", kDisplay}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", kDisplay}}),
        makeMap({{"expect", kDisplay}, {"visible", false}}),
        makeMap({{"expect", at(kAwards, "panel_daily/btn_lingqu")}, {"visible", false}}),
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        // The exchange: row 1 once.
        makeMap({{"tap", at(kLobby, "btn_duihuan")}}),
        makeMap({{"wait", at(kExchange, "list_exchange/row_1/btn_duihuan")}}),
        makeMap({{"expect", at(kExchange, "list_exchange/row_1/lab_times")}, {"text", "(5/5)"}}),
        makeMap({{"tap", at(kExchange, "list_exchange/row_1/btn_duihuan")}}),
        makeMap({{"wait", kDisplay}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", kDisplay}}),
        makeMap({{"expect", kDisplay}, {"visible", false}}),
        makeMap({{"expect", at(kExchange, "list_exchange/row_1/lab_times")}, {"text", "(4/5)"}}),
        makeMap({{"expect", at(kExchange, "lab_cost_num")}, {"text", "25"}}),
        makeMap({{"tap", at(kExchange, "btn_close")}}),
        makeMap({{"expect", kExchange}, {"visible", false}}),
    });
}

// Uses the same lobby button as peakBoardsDrive, but with the status set by addPeakRoundRobin it
// leads to the boards. The demo player's place 5 is looked for at row 3, entry 1, which means two
// entries a row. Fourteen opponents remain on a board of 15; panel_opp_1 is place 2 with its won
// match, and panel_opp_4 is place 5, for whom no result is given, so its replay icon stays hidden.
// The won match has two rounds, hence no third team panel.
Value peakRoundRobinDrive() {
    constexpr const char* kHub = "city.pvp.pvp";
    constexpr const char* kLobby = "city.pvp.dfyw.dfyw_tuwei";
    constexpr const char* kBoards = "city.pvp.dfyw.dfyw_wait";
    constexpr const char* kResults = "city.pvp.dfyw.dfyw_xhs_16_result";
    constexpr const char* kRounds = "city.pvp.dfyw.dfyw_replay2";
    auto at = [](const char* view, const char* node) { return std::string(view) + "/" + node; };
    return makeList({
        makeMap({{"wait", "city.view/btn_pvp_1"}}),
        makeMap({{"tap", "city.view/btn_pvp_1"}}),
        makeMap({{"wait", at(kHub, "panel_dfjj")}}),
        makeMap({{"tap", at(kHub, "panel_dfjj")}}),
        makeMap({{"wait", at(kLobby, "btn_zhanbao")}}),
        // The boards open on the player's board 2.
        makeMap({{"tap", at(kLobby, "btn_zhanbao")}}),
        makeMap({{"wait", at(kBoards, "li_di/row_1/panel_entry_1/node_click")}}),
        makeMap({{"expect", at(kBoards, "li_tian")}, {"visible", false}}),
        makeMap({{"expect", at(kBoards, "lab_my_bang")}, {"text", "Your board: 2"}}),
        makeMap({{"expect", at(kBoards, "li_di/row_3/panel_entry_1/lab_name")},
                 {"text", "Demo Player"}}),
        makeMap({{"tap", at(kBoards, "btn_ren")}}),
        makeMap({{"wait", at(kBoards, "li_ren/row_2/panel_entry_1/img_medal")}}),
        makeMap({{"expect", at(kBoards, "li_di")}, {"visible", false}}),
        makeMap({{"tap", at(kBoards, "btn_di")}}),
        makeMap({{"wait", at(kBoards, "li_di/row_1/panel_entry_1/node_click")}}),
        // The first player's results: a won match of two rounds against the second.
        makeMap({{"tap", at(kBoards, "li_di/row_1/panel_entry_1/node_click")}}),
        makeMap({{"wait", at(kResults, "list_opponents/row_1/panel_opp_1/img_replay")}}),
        makeMap({{"expect", at(kResults, "list_opponents/row_2/panel_opp_6")}}),
        makeMap({{"expect", at(kResults, "list_opponents/row_2/panel_opp_7")}, {"visible", false}}),
        makeMap({{"expect", at(kResults, "list_opponents/row_1/panel_opp_4/img_replay")},
                 {"visible", false}}),
        makeMap({{"tap", at(kResults, "list_opponents/row_1/panel_opp_1/img_replay")}}),
        makeMap({{"wait", at(kRounds, "panel_team2")}}),
        makeMap({{"expect", at(kRounds, "panel_team3")}, {"visible", false}}),
        makeMap({{"tapOutside", kRounds}}),
        makeMap({{"expect", kRounds}, {"visible", false}}),
        makeMap({{"tapOutside", kResults}}),
        makeMap({{"expect", kResults}, {"visible", false}}),
        makeMap({{"tap", at(kBoards, "btn_end")}}),
        makeMap({{"expect", kBoards}, {"visible", false}}),
    });
}

}  // namespace demo

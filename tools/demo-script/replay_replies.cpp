/*
 * Builds the login records, list replies and stored battles behind the demo's replay screens, and
 * the scripted walk through them. A list line carries a replay id, and the reply conditioned on
 * that id returns the battle, so both sides must use the same constants. The playable battle is
 * also the model for the other-version and broken-hero records, which differ from it by one edit
 * each. The texts the drive expects are derived from the first ranked line and the stored
 * declaration, so changing that data means changing the drive too.
 */
#include "replay_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

namespace {

constexpr int64_t kOpponentId = 500103;
constexpr const char* kOpponent = "Sky Lance";
constexpr int64_t kOpponentAvatar = 8011 + 100000;
// The stored battles behind the ranked lines 10, 2 and 1 and behind an official line.
constexpr int64_t kPlayable = 9010;
constexpr int64_t kOtherVersion = 9002;
constexpr int64_t kBrokenHero = 9001;
// No stored battle is conditioned on this id, so asking for it gets the unconditional empty reply
// at the end of the "replay/get" choices.
constexpr int64_t kGone = 9401;

Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

// Writes the condition into the reply itself, so pass a freshly built one. The reply comes first
// here, the reverse of the order in reply_helpers.h.
Value when(Value reply, const Value& fields) {
    reply.set("when", fields);
    return reply;
}

// A nil rank leaves the field out altogether instead of storing an empty value; the weather and
// official lines rely on this.
Value me(const Value& rank = Value()) {
    Value m = makeMap({{"playerId", kPlayerId}, {"name", "Demo Player"}, {"avatar", 100001}});
    if (!rank.isNil()) m.set("rank", rank);
    return m;
}

Value opponent(const Value& rank) {
    Value o =
        makeMap({{"playerId", kOpponentId}, {"name", kOpponent}, {"avatar", kOpponentAvatar}});
    if (!rank.isNil()) o.set("rank", rank);
    return o;
}

// The first player is side A of the battle. The facts hold "win" as 1 in all the lines below, so
// whether a line is a win or a loss for the demo player depends on which side me() is passed.
Value summary(int64_t replayId, const Value& first, const Value& second, const Value& facts) {
    return makeMap({{"replayId", replayId},
                    {"playerData1", first},
                    {"playerData2", second},
                    {"serverData", facts}});
}

// The ranked lines: 10 a won challenge that rose from rank 10 to 3 two minutes before login, 2 a
// lost defence at rank 10 an hour before, 1 a lost defence that fell from 8 to 10 two days before.
Value rankedList() {
    return makeMap(
        {{"10",
          summary(
              kPlayable, me(), opponent(3),
              makeMap({{"win", 1}, {"oldRank", 10}, {"newRank", 3}, {"time", kLoginTime - 120}}))},
         {"2",
          summary(
              kOtherVersion, opponent(5), me(10),
              makeMap(
                  {{"win", 1}, {"oldRank", 10}, {"newRank", 10}, {"time", kLoginTime - 3600}}))},
         {"1", summary(kBrokenHero, opponent(12), me(8),
                       makeMap({{"win", 1},
                                {"oldRank", 8},
                                {"newRank", 10},
                                {"time", kLoginTime - 2 * 86400}}))}});
}

// The weather lines: a won challenge worth 16 points and a lost defence that cost 12.
Value weatherList() {
    return makeMap({{"2", summary(9202, me(), opponent(Value()),
                                  makeMap({{"win", 1},
                                           {"scoreA", 1200},
                                           {"aGetScore", 16},
                                           {"scoreB", 900},
                                           {"bGetScore", -12},
                                           {"time", kLoginTime - 300}}))},
                    {"1", summary(9201, opponent(Value()), me(),
                                  makeMap({{"win", 1},
                                           {"scoreA", 1100},
                                           {"aGetScore", 14},
                                           {"scoreB", 1212},
                                           {"bGetScore", -12},
                                           {"time", kLoginTime - 7200}}))}});
}

// The official lines: a won challenge that gained 35 renown, a lost defence that cost 20.
Value officialList() {
    // Each line carries just the renown field that fits its outcome for the demo player: getRenown
    // for the challenge, costRenown for the defence.
    return makeMap(
        {{"2", summary(kGone, me(), opponent(Value()),
                       makeMap({{"win", 1}, {"getRenown", 35}, {"time", kLoginTime - 600}}))},
         {"1", summary(9402, opponent(Value()), me(),
                       makeMap({{"win", 1}, {"costRenown", 20}, {"time", kLoginTime - 86400}}))}});
}

// A positional list of 14 entries, so order matters: counted from 1, the card id is first, the
// level fifth and the power ninth. The broken record is made by clearing entry 14, so adding or
// removing entries here changes what that edit hits.
Value heroArray(int64_t cardId, int64_t level, int64_t power) {
    return makeList({cardId, 3, 1, 2, level, 0, makeList({2, 2, 1, 0}), makeList({}), power,
                     makeTable(), makeList({}), makeList({}), 0, 0});
}

// The battle of line 10: the demo player's defence team against the rank-3 opponent's, on the
// ranked arena's stage, recorded by this client's version.
Value playableRecord() {
    // Each call builds new tables throughout, which lets addReplayReplies alter one record without
    // touching the others.
    Value first = me();
    first.set("level", 30);
    first.set("heros", makeMap({{"65", heroArray(65, 30, 4400)},
                                {"24", heroArray(24, 30, 4100)},
                                {"19", heroArray(19, 30, 3900)}}));
    first.set("ext", makeMap({{"avatarFrames", makeTable()}}));
    Value second = opponent(3);
    second.set("level", 40);
    second.set("heros", makeMap({{"1", heroArray(1, 30, 3200)},
                                 {"2", heroArray(2, 30, 3000)},
                                 {"3", heroArray(3, 30, 2900)}}));
    second.set("ext", makeMap({{"avatarFrames", makeTable()}}));
    return makeMap({{"battleId", "pvp_replay_10"},
                    {"randSeed", 20260101},
                    {"instanceID", 10086},
                    {"playerData1", first},
                    {"playerData2", second},
                    {"rewardsData", makeTable()},
                    {"version", "1.0.0"},
                    {"serverData", rankedList().get("10").get("serverData")}});
}

// The id is used twice: as a number in the condition and as a string key in the data. For 9010 the
// request must have replayId 9010 and the data is a "replays" map with the one key "9010".
Value replayReply(int64_t id, const Value& record) {
    return when(ok(makeMap({{"replays", makeMap({{std::to_string(id), record}})}})),
                makeMap({{"replayId", id}}));
}

}  // namespace

// In each list of choices the entry without a condition stands last, for requests that no earlier
// entry fits. A replayType of 3, for example, gets an empty list.
void addReplayReplies(const Value& actions) {
    actions.set(
        "replayList/getList",
        makeList({when(ok(rankedList()), makeMap({{"replayType", 1}})),
                  when(ok(weatherList()), makeMap({{"replayType", 2}})),
                  when(ok(officialList()), makeMap({{"replayType", 4}})), ok(makeTable())}));
    Value otherVersion = playableRecord();
    otherVersion.set("version", "0.9.0");
    Value broken = playableRecord();
    // The hero is found by its string key "2", but the entry by the integer 14, as the hero is a
    // list. The change goes through the shared table into the record.
    broken.get("playerData2").get("heros").get("2").asTable().set(int64_t{14}, Value());
    actions.set("replay/get", makeList({replayReply(kPlayable, playableRecord()),
                                        replayReply(kOtherVersion, otherVersion),
                                        replayReply(kBrokenHero, broken), ok(makeTable())}));
    // A declaration holding "refuse" is refused; any other is saved.
    actions.set("memo/setMemo",
                makeList({makeMap({{"when", makeMap({{"value", "refusea"}})},
                                   {"code", 5},
                                   {"message", "this declaration cannot be saved"}}),
                          ok(makeTable())}));
}

// The login data must already hold "autoStore" with its table "3"; the records are written into
// that table in place.
void addReplayLogin(const Value& loginData) {
    const Value modules = loginData.get("autoStore").get("3");
    modules.set("55", makeMap({{"1", makeMap({{"1", 1}, {"2", 1}, {"10", 1}})}}));
    // The drive expects the editor to count "(9/15)", the length of "Rank ten.", so the final "a"
    // is not part of the shown text.
    modules.set("16", makeMap({{"1", "Rank ten.a"}}));
}

// The order follows the badge: it is expected before the list is opened and expected gone once the
// list has been closed. Leaving the battle returns to the list, so the newest line is waited for
// again before the tap outside. The battle gets 120 seconds to reach its result panel.
Value replayDrive() {
    constexpr const char* kHub = "city.pvp.pvp";
    constexpr const char* kRanked = "city.pvp.pvp_zqdj";
    constexpr const char* kList = "city.pvp.pvp_replay";
    constexpr const char* kResult = "battle.end_panels.pvp_end";
    constexpr const char* kMemo = "city.pvp.pvp_change_memo";
    auto at = [](const char* view, const char* node) { return std::string(view) + "/" + node; };
    // Ends with a slash, so node names are appended to it directly.
    const std::string newest = at(kList, "panel_box/list_replay/temp_node[1]/");
    return makeList({
        makeMap({{"wait", "city.view/btn_pvp_1"}}),
        makeMap({{"tap", "city.view/btn_pvp_1"}}),
        makeMap({{"wait", at(kHub, "panel_zqdj")}}),
        makeMap({{"tap", at(kHub, "panel_zqdj")}}),
        makeMap({{"wait", at(kRanked, "btn_record")}}),
        makeMap({{"expect", at(kRanked, "btn_record/sp_red_dot")}}),
        makeMap({{"tap", at(kRanked, "btn_record")}}),
        makeMap({{"wait", newest + "btn_lingqu"}}),
        makeMap({{"expect", newest + "lab_result"}, {"text", "Won! Rank rose to 3"}}),
        makeMap({{"expect", newest + "lab_time"}, {"text", "2 min ago"}}),
        makeMap({{"tap", newest + "btn_lingqu"}}),
        makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
        makeMap({{"wait", at(kResult, "btn_back")}, {"timeout", 120}}),
        makeMap({{"tap", at(kResult, "btn_back")}}),
        makeMap({{"wait", newest + "btn_lingqu"}, {"timeout", 30}}),
        makeMap({{"tapOutside", kList}}),
        makeMap({{"expect", kList}, {"visible", false}}),
        makeMap({{"wait", at(kRanked, "btn_record")}}),
        makeMap({{"expect", at(kRanked, "btn_record/sp_red_dot")}, {"visible", false}}),
        makeMap({{"tap", at(kRanked, "btn_memo")}}),
        makeMap({{"wait", at(kMemo, "input_pvp_memo")}}),
        makeMap({{"expect", at(kMemo, "lab_cur_len")}, {"text", "(9/15)"}}),
        // The field stops at 15 characters: "Rank ten. Come ".
        makeMap({{"type", at(kMemo, "input_pvp_memo")}, {"text", " Come on!"}}),
        makeMap({{"expect", at(kMemo, "lab_cur_len")}, {"text", "(15/15)"}}),
        makeMap({{"tap", at(kMemo, "btn_confirm")}}),
        makeMap({{"expect", kMemo}, {"visible", false}}),
    });
}

}  // namespace demo

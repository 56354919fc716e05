/*
 * Gives the demo guild's hall its data: contribution and worship silver in the login, canned
 * replies for the hall's actions, and a drive that reads the log and makes Corvin a deputy. Most
 * replies are small store merges that carry just the changed records. The reply part reads the
 * login reply back out of the actions for the followed players, so that reply has to be complete
 * before. It overwrites the function log's name but keeps the follow choices already there, so the
 * social replies go in before it and the gift replies after it.
 */
#include "guild_hall_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

// Offsets into the member ids of kMembers in guild_replies.cpp; the names have to stay in step
// with that table.
constexpr int64_t kAldren = kPlayerId + 1;
constexpr int64_t kCorvin = kPlayerId + 3;
constexpr int64_t kDalia = kPlayerId + 4;
constexpr int64_t kDay = 86400;
constexpr const char* kScene = "city.guild.guild";
constexpr const char* kHall = "city.guild.guild_hall";
constexpr const char* kList = "city.guild.guild_member";
constexpr const char* kInfo = "city.guild.guild_member_info";

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

Value record(int64_t time, int64_t type, const Value& fields) {
    // The copy keeps the time and type out of the caller's table, which a plain Value copy would
    // share.
    Value r = fields.deepCopy();
    r.set("logTimer", time);
    r.set("type", type);
    return r;
}

// Three days before the login's midnight (UTC): a founding and a join, a deputy appointed at
// 23:59 of the day before, a member gone at 00:01 of the login's day.
Value functionLog() {
    // The login time is a UTC midnight, so 60 seconds either way falls on different days. That
    // gives the log's day grouping a case at its edge.
    const int64_t midnight = kLoginTime;
    Value log = makeTable();
    log.set("1", record(midnight - 2 * kDay + 9 * 3600, 1, makeTable()));
    log.set("2", record(midnight - 2 * kDay + 10 * 3600, 2, makeMap({{"playerName", "Emrys"}})));
    // Jobs are 0 for the head, 1 for a deputy and 2 for a common member, so this is Brisa's rise
    // from 2 to 1.
    log.set("3", record(midnight - 60, 5,
                        makeMap({{"targetPlayerName", "Brisa"}, {"job", 1}, {"oldJob", 2}})));
    log.set("4", record(midnight + 60, 4, makeMap({{"playerName", "Fenna"}})));
    return log;
}

// Builds the members merge after a job change: one player with job 1 and, unless common is 0, one
// with job 2. Members not named are left out of the merge.
Value membersWith(int64_t deputy, int64_t common) {
    Value members = makeTable();
    members.set(std::to_string(deputy), makeMap({{"job", 1}}));
    if (common) members.set(std::to_string(common), makeMap({{"job", 2}}));
    return okStore(makeMap({{"5", makeMap({{"1", members}})}}));
}

// The vote ends 27 hours after the login, one day and three hours. Dalia's vote against is fixed
// and just the supporters vary, so starting and voting differ by the player's id alone.
Value impeachment(const Value& support) {
    return makeMap({{"endTimer", kLoginTime + kDay + 3 * 3600},
                    {"support", support},
                    {"opposition", makeList({kDalia})},
                    {"headPlayerName", "Demo Player"},
                    {"sponsorPlayerName", "Corvin"}});
}

Value watchReply(const Value& ids) {
    return okStore(makeMap({{"3", makeMap({{"17", makeMap({{"watch", ids}})}})}}));
}

}  // namespace

void addGuildHallLogin(const Value& loginData) {
    // tableOf hands back a table inside the login data, so the sets below change the login reply
    // itself.
    const Value modules = tableOf(loginData.get("autoStore"), "3");
    const Value personal = tableOf(modules, "37");
    personal.set("ctbtDaily", 120);
    personal.set("ctbtOtherDaily", 80);
    personal.set("beiWorshipSilver", 2000);
    // The guild's contribution today, under the field the hall reads.
    tableOf(tableOf(loginData.get("autoStore"), "5"), "2").set("ctbtDaily", 120);
}

void addGuildHallReplies(const Value& actions) {
    // The values are absolute: the guild goes from level 3 to 4 and its contribution from 14000 to
    // 0, as the level takes all of it. The refusal answers what comes after.
    actions.set("guild/levelUp",
                makeList({okStore(makeMap({{"6", makeMap({{"level", 4}, {"ctbt", 0}})}})),
                          refused("the guild cannot level up now")}));
    actions.set("guild/getWorshipReward",
                okStore(makeMap({{"3", makeMap({{"37", makeMap({{"beiWorshipSilver", 0}})}})}})));
    // Set outright, without looking at what is there: a type 4 choice added earlier by
    // addGuildGiftReplies would be lost.
    actions.set("guildFunctionLog/getFunctionLog",
                makeList({when(makeMap({{"type", 3}}), ok(functionLog()))}));
    actions.set("guild/quit", refused("the demo guild keeps its head"));
    actions.set("guild/dismiss", refused("the demo guild stays"));
    // Two changes are accepted. Corvin raised to job 1 needs just his own entry; Aldren lowered to
    // job 2 comes with Brisa, kPlayerId + 2, restated as deputy. Any other pair of player and job
    // falls to the refusal.
    actions.set(
        "guild/changeJob",
        makeList({when(makeMap({{"targetPlayerId", kCorvin}, {"job", 1}}), membersWith(kCorvin, 0)),
                  when(makeMap({{"targetPlayerId", kAldren}, {"job", 2}}),
                       membersWith(kPlayerId + 2, kAldren)),
                  refused("the job cannot change now")}));
    actions.set("guild/removePlayer", ok(makeTable()));
    // Opens the impeachment with its sponsor Corvin as the one supporter; the vote reply below
    // sends the same record with the player added.
    actions.set("guildAccuse/startAccuse",
                okStore(makeMap({{"5", makeMap({{"13", impeachment(makeList({kCorvin}))}})}})));
    actions.set(
        "guildAccuse/vote",
        okStore(makeMap({{"5", makeMap({{"1", makeTable()},
                                        {"13", impeachment(makeList({kCorvin, kPlayerId}))}})}})));
    // The followed of the login, with Aldren added or without him.
    const Value login = actions.get("player/getLoginData")
                            .get("data")
                            .get("autoStore")
                            .get("3")
                            .get("17")
                            .get("watch");
    // The ids are copied into a new list, so the login's own table is not touched. When the login
    // holds no followed table the list stays empty, and unfollowing answers with an empty list.
    Value followed = makeList({});
    if (login.isTable())
        login.asTable().forEach(
            [&](const Value&, const Value& id) { followed.asTable().append(id); });
    // A deep copy, because a plain one would share the table and Aldren would turn up in the
    // unfollow reply too.
    Value withAldren = followed.deepCopy();
    withAldren.asTable().append(Value(kAldren));
    for (const auto& [name, ids] :
         {std::pair{"friend/watch", withAldren}, std::pair{"friend/unWatch", followed}}) {
        // Both names get a choice for Aldren alone, placed ahead of those already registered, so
        // requests about other players still reach the earlier ones.
        Value choices = makeList({when(makeMap({{"targetPlayerId", kAldren}}), watchReply(ids))});
        const Value earlier = actions.get(name);
        // A missing "code" means a list of choices, to be appended singly; otherwise it is one
        // reply and goes in as a whole.
        if (earlier.isTable() && earlier.get("code").isNil())
            earlier.asTable().forEach(
                [&](const Value&, const Value& choice) { choices.asTable().append(choice); });
        else if (earlier.isTable())
            choices.asTable().append(earlier);
        actions.set(name, choices);
    }
}

// Depends on the login and replies above: Fenna's leaving at 00:01 is the newest record and so the
// first log row, and Corvin stands in row 2 of the member list. After the confirmation the button
// has to change from "Make deputy" to "Remove deputy", which shows that the job merge arrived. The
// screens are closed from the top one down, each checked as gone before the next is tapped.
Value hallDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "btn_yj")}, {"timeout", 10}}),
        makeMap({{"tap", at(kScene, "btn_yj")}}),
        makeMap({{"wait", at(kHall, "btn_tab_3")}}),
        makeMap({{"expect", at(kHall, "panel_main/panel_guild/lab_name")}, {"text", "Demo Guild"}}),
        makeMap({{"tap", at(kHall, "btn_tab_3")}}),
        makeMap({{"expect", at(kHall, "list_log/panel_log_item[1]/lab_name")}, {"text", "Fenna"}}),
        makeMap({{"tap", at(kHall, "btn_tab_4")}}),
        makeMap({{"tap", at(kHall, "panel_management")}}),
        makeMap({{"wait", at(kList, "list_member/panel_member_row[2]")}}),
        makeMap({{"expect", at(kList, "list_member/panel_member_row[2]/lab_name")},
                 {"text", "Corvin"}}),
        makeMap({{"tap", at(kList, "list_member/panel_member_row[2]")}}),
        makeMap({{"wait", at(kInfo, "btn_deputy")}}),
        makeMap({{"expect", at(kInfo, "btn_deputy/lab_title")}, {"text", "Make deputy"}}),
        makeMap({{"tap", at(kInfo, "btn_deputy")}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"expect", at(kInfo, "btn_deputy/lab_title")}, {"text", "Remove deputy"}}),
        makeMap({{"tap", at(kInfo, "panel_member_info/btn_close")}}),
        makeMap({{"expect", kInfo}, {"visible", false}}),
        makeMap({{"tap", at(kList, "panel_member/btn_close")}}),
        makeMap({{"expect", kList}, {"visible", false}}),
        makeMap({{"tap", at(kHall, "panel_main/btn_close")}}),
        makeMap({{"expect", kHall}, {"visible", false}}),
        makeMap({{"tap", at(kScene, "btn_end")}}),
        makeMap({{"expect", kScene}, {"visible", false}}),
    });
}

}  // namespace demo

/*
 * Covers the way into a guild and the guild's routines with canned replies, and builds the script
 * and drive of a player who has no guild yet. Joining and founding both answer with the membership
 * that addGuildLogin writes, so a joined player ends up with the same guild data as one who logs
 * in with it. noGuildScript takes that data out of a finished script, so it runs after the login
 * has been filled. joinDrive belongs to that stripped script and to the replies here.
 */
#include "guild_join_replies.h"

#include <string>

#include "demo_player.h"
#include "guild_replies.h"

namespace demo {

namespace {

constexpr const char* kJoin = "city.guild.guild_join";
constexpr const char* kScene = "city.guild.guild";
// Keys of the donation and worship counters in module record 40; each reply sets its own to 1.
constexpr int64_t kDonateTimes = 10064;
constexpr int64_t kWorshipTimes = 10065;
constexpr int64_t kPersonalRecord = 37;
// The balance before the donation: the reply sends 258000 - 10000 = 248000 as the new absolute
// value, not a difference.
constexpr int64_t kSilver = 258000;
constexpr int64_t kGold = 3200;

Value ok(const Value& data = makeTable()) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

Value refused(const char* why) {
    return makeMap({{"code", 5}, {"message", why}});
}

// The record's table is shared with the caller, not copied, so the condition is written into the
// caller's record too. Pass a fresh record for each choice.
Value when(const Value& fields, Value record) {
    record.set("when", fields);
    return record;
}

// Five integers follow the name and the compiler cannot tell them apart. The call (5, "Demo
// Guild", 0, 6, 20, 10, 3) reads: takes anyone, 6 of 20 members, from level 10, guild level 3.
Value offered(int64_t id, const char* name, int64_t verify, int64_t members, int64_t capacity,
              int64_t minLevel, int64_t level) {
    return makeMap({{"guildId", id},
                    {"name", name},
                    {"avatar", id},
                    {"level", level},
                    {"membersNum", members},
                    {"maxMembersNum", capacity},
                    {"minLevel", minLevel},
                    {"verify", verify},
                    {"outNotice", std::string("Guild ") + std::to_string(id) + " greets you.a"},
                    {"headName", "Head of " + std::string(name)}});
}

// The order counts: the first guild is also the answer to a search, and the drive expects the Demo
// Guild in row 1 and the closed one in row 3. Guild 5 repeats the level, minimum level and member
// count of guild_replies.cpp.
Value offer() {
    return makeList(
        {offered(5, "Demo Guild", 0, 6, 20, 10, 3), offered(6, "Silver Hands", 1, 12, 20, 1, 4),
         offered(7, "Closed Circle", 2, 3, 20, 1, 2), offered(8, "Full House", 0, 20, 20, 1, 5),
         offered(9, "High Peaks", 0, 9, 20, 40, 6)});
}

// The merge that makes the demo player a member of the demo guild, as its login holds it.
Value membership() {
    // addGuildLogin writes into records 0 and 3 and needs them to exist, hence the two empty
    // tables; it sets records 5 and 6 itself.
    Value merge = makeMap({{"autoStore", makeMap({{"0", makeTable()}, {"3", makeTable()}})}});
    addGuildLogin(merge);
    return merge;
}

// Lists the first count applicants, keyed by player id. A count of 1 leaves Fenna, 0 gives an
// empty table, and anything above 2 is cut to the two there are.
Value applicants(int64_t count) {
    const struct {
        int64_t id;
        const char* name;
        int64_t level;
    } kApplicants[] = {{500201, "Fenna", 24}, {500202, "Garet", 19}};
    Value list = makeTable();
    for (int64_t i = 0; i < count && i < 2; ++i)
        list.set(std::to_string(kApplicants[i].id), makeMap({{"name", kApplicants[i].name},
                                                             {"avatar", 2 + i + 100000},
                                                             {"level", kApplicants[i].level}}));
    return makeMap({{"applyClientData", list}});
}

// Store merge shared by donating and worshipping: the player's new balances, the counter timesId
// at 1, and the changed fields of the personal record.
Value routineMerge(int64_t timesId, const Value& player, const Value& personal) {
    Value store =
        makeMap({{"0", player},
                 {"3", makeMap({{"40", makeMap({{std::to_string(timesId), makeMap({{"1", 1}})}})},
                                {std::to_string(kPersonalRecord), personal}})}});
    return makeMap({{"autoStore", store}});
}

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

}  // namespace

void addGuildJoinReplies(const Value& actions) {
    actions.set("guild/openSearchPage", ok(makeMap({{"list", offer()}})));
    // The search text is not looked at: whatever is searched, the Demo Guild comes back.
    actions.set("guild/search", ok(makeMap({{"list", makeList({offer().get(0)})}})));
    // Applying to guild 6 succeeds without a membership; the push beside the reply tells the
    // client about the application's status instead.
    Value answered = ok();
    answered.set(
        "push",
        makeMap({{"code", 0}, {"data", makeMap({{"functionType", 1}, {"functionInType", 0}})}}));
    actions.set("guild/apply", makeList({when(makeMap({{"guildId", 5}}), ok(membership())),
                                         when(makeMap({{"guildId", 6}}), answered),
                                         refused("the guild takes no application now")}));
    actions.set("guild/create",
                makeList({when(makeMap({{"name", "Taken"}}), refused("the guild name is taken")),
                          ok(membership())}));
    // Successive requests get a shorter list each time. The answer to an applicant, below, carries
    // no data, so it is the next list that shows the applicant gone.
    actions.set("guild/getGuildApplyList",
                makeList({ok(applicants(2)), ok(applicants(1)), ok(applicants(0))}));
    actions.set("guild/controlGuildApply", ok());
    actions.set(
        "guild/changeGuildBaseData",
        makeList({ok(makeMap({{"autoStore",
                               makeMap({{"6", makeMap({{"verify", 1}, {"minLevel", 20}})}})}})),
                  refused("the settings cannot be changed now")}));
    // Guild coin goes from the login's 1000 to 1010, again as an absolute value, so it has to
    // follow kGuildCoin in guild_replies.cpp.
    actions.set(
        "guild/donate",
        makeList({ok(routineMerge(kDonateTimes,
                                  makeMap({{"silver", kSilver - 10000}, {"guildCoin", 1010}}),
                                  makeMap({{"ctbtDaily", 15}}))),
                  refused("no donations left today")}));
    actions.set("guild/worship",
                makeList({ok(routineMerge(kWorshipTimes, makeMap({{"gold", kGold}}),
                                          makeMap({{"worshipTimes", 1}}))),
                          refused("no worships left today")}));
}

// Works on a deep copy, so the script passed in keeps its guild. The store handle points into the
// copy, and setting an empty Value clears the player's guild id and the records 5 and 6. Other
// guild traces, such as the coin and module record 63, stay.
Value noGuildScript(const Value& script) {
    Value copy = script.deepCopy();
    const Value store =
        copy.get("ws").get("actions").get("player/getLoginData").get("data").get("autoStore");
    store.get("0").set("guildId", Value());
    store.set("5", Value());
    store.set("6", Value());
    return copy;
}

// Needs the script from noGuildScript, since for a member the same city button leads to the guild
// scene. Applying to row 1 gets the membership at once, so the join screen closes by itself, the
// box is confirmed and the scene has to appear.
Value joinDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kJoin, "list_guild/panel_item[1]/btn_apply")}}),
        makeMap(
            {{"expect", at(kJoin, "list_guild/panel_item[1]/lab_name")}, {"text", "Demo Guild"}}),
        makeMap({{"expect", at(kJoin, "list_guild/panel_item[3]/btn_apply/lab_apply")},
                 {"text", "Closed"}}),
        makeMap({{"tap", at(kJoin, "list_guild/panel_item[1]/btn_apply")}}),
        makeMap({{"expect", kJoin}, {"visible", false}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"wait", at(kScene, "btn_yj")}, {"timeout", 10}}),
        makeMap({{"tap", at(kScene, "btn_end")}}),
        makeMap({{"expect", kScene}, {"visible", false}}),
    });
}

}  // namespace demo

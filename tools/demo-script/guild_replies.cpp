/*
 * Puts the demo player into a guild and answers the member and technology requests. One member
 * table feeds both the guild record and the member list, so jobs agree between them. The raise
 * replies use the same builders as the login with one level higher, and costs are taken off the
 * login's balances. addGuildLogin sets records 5 and 6 as a whole, so code that adds to them has
 * to run later; guild_join_replies.cpp also calls it to build the merge for joining.
 */
#include "guild_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

namespace {

// The same id as the first guild offered in guild_join_replies.cpp, so joining there leads to this
// guild.
constexpr int64_t kGuildId = 5;
// Replies elsewhere in the demo send absolute balances reckoned from this 1000, such as 1010 after
// a donation and 1020 after a gift; a change here has to be carried over to them.
constexpr int64_t kGuildCoin = 1000;
constexpr int64_t kSkillCost = 300;  // {2, 1} from level 2
constexpr int64_t kTreeCost = 4000;  // tree 1 from level 3
// Enough for either raise: the tree leaves 14000 - 4000 = 10000, while the level-up reply of the
// hall uses up all 14000.
constexpr int64_t kContribution = 14000;
constexpr const char* kScene = "city.guild.guild";
constexpr const char* kTechnology = "city.guild.guild_technology";

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

Value reply(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

Value refusal() {
    return makeMap({{"code", 5}, {"message", "the technology cannot be raised now"}});
}

// Writes the condition into the record's own table, which is shared with the caller, so every
// choice needs a record of its own.
Value choice(const Value& when, Value record) {
    record.set("when", when);
    return record;
}

struct Member {
    int64_t id;
    const char* name;
    // 0 is the head, 1 a deputy, 2 a common member.
    int64_t job;
    int64_t level;
    const char* loginTime;  // server zone
    int64_t officeLevel;
};
// Other files name these players by their offset from kPlayerId, and the position in the table
// drives the numbers in membersShow, so add new members at the end.
constexpr Member kMembers[] = {
    {kPlayerId, "Demo Player", 0, 30, "2026-01-01 07:59:00", 0},
    {kPlayerId + 1, "Aldren", 1, 42, "2026-01-01 02:00:00", 3},
    {kPlayerId + 2, "Brisa", 1, 38, "2025-12-30 21:15:00", 0},
    {kPlayerId + 3, "Corvin", 2, 27, "2026-01-01 06:30:00", 0},
    {kPlayerId + 4, "Dalia", 2, 25, "2025-12-28 10:00:00", 0},
    {kPlayerId + 5, "Emrys", 2, 21, "2025-12-20 18:40:00", 0},
};

Value membersRecord() {
    Value members = makeTable();
    for (const Member& m : kMembers)
        members.set(std::to_string(m.id), makeMap({{"job", m.job}}));
    return members;
}

// The figures are made from the position i, so that members differ. Aldren, i = 1, gets avatar
// 100002, cp 13500, 40 * 5 = 200 for the day and 550 for the week; Emrys, i = 5, gets 19500, 40
// and 350. The daily figure would be 0 for a seventh member and negative from the eighth.
Value membersShow() {
    Value show = makeTable();
    int64_t i = 0;
    for (const Member& m : kMembers) {
        show.set(std::to_string(m.id), makeMap({{"name", m.name},
                                                {"avatar", 1 + (i % 3) + 100000},
                                                {"level", m.level},
                                                {"vip", 0},
                                                {"cp", 12000 + 1500 * i},
                                                {"job", m.job},
                                                {"dailyTotalCtbt", 40 * (6 - i)},
                                                {"loginTime", m.loginTime},
                                                {"last7dayCtbt", 600 - 50 * i},
                                                {"last7dayTechnologyCtbt", 300 - 20 * i},
                                                {"officeLevel", m.officeLevel}}));
        ++i;
    }
    return show;
}

// Guild technology with the level of tree 1 as the variable part: 3 at login, 4 after the raise.
// Levels are keyed by tree, skill levels by tree and then skill; skills without an entry have no
// level recorded.
Value technologyRecord(int64_t manageLevel) {
    return makeMap(
        {{"level", makeMap({{"1", manageLevel}, {"2", 3}, {"3", 1}})},
         {"skillLevel", makeMap({{"1", makeMap({{"2", 2}, {"3", 1}, {"5", 2}, {"7", 1}})}})}});
}

// The player's own skills, keyed the same way; firstPolicy is the level of skill {2, 1}, 2 at
// login and 3 after the raise.
Value ownTechnology(int64_t firstPolicy) {
    return makeMap({{"skillLevel", makeMap({{"2", makeMap({{"1", firstPolicy}, {"6", 2}})},
                                            {"3", makeMap({{"1", 1}})}})}});
}

}  // namespace

void addGuildLogin(const Value& loginData) {
    // Records 0 and 3 must already be in the store, because they are added to; 5 and 6 are created
    // here and replace whatever stood there.
    const Value store = loginData.get("autoStore");
    store.get("0").set("guildId", kGuildId);
    store.get("0").set("guildCoin", kGuildCoin);
    store.set("6", makeMap({{"guildId", kGuildId},
                            {"name", "Demo Guild"},
                            {"avatar", 1},
                            {"level", 3},
                            {"ctbt", kContribution},
                            {"verify", 0},
                            {"minLevel", 10},
                            {"inNotice", "Welcome to the Demo Guild.a"},
                            {"outNotice", "A guild of the demo server.a"}}));
    store.set("5", makeMap({{"1", membersRecord()},
                            {"2", makeMap({{"ctbtDaily", 120}})},
                            {"11", technologyRecord(3)}}));
    store.get("3").set("63", ownTechnology(2));
}

void addGuildReplies(const Value& actions) {
    // Both requests get the same member list, each built afresh, so the two replies share no
    // table.
    actions.set("guild/getGuildClientData", reply(makeMap({{"membersShow", membersShow()}})));
    actions.set("guild/getGuildClientMembersShowData",
                reply(makeMap({{"membersShow", membersShow()}})));
    // The merge carries the whole technology record, built by the login's function, so the other
    // trees and skills keep their levels.
    Value treeUp =
        makeMap({{"autoStore", makeMap({{"6", makeMap({{"ctbt", kContribution - kTreeCost}})},
                                        {"5", makeMap({{"11", technologyRecord(4)}})}})}});
    actions.set("guildTechnology/levelUp",
                makeList({choice(makeMap({{"type", 1}}), reply(treeUp)), refusal()}));
    Value skillUp =
        makeMap({{"autoStore", makeMap({{"0", makeMap({{"guildCoin", kGuildCoin - kSkillCost}})},
                                        {"3", makeMap({{"63", ownTechnology(3)}})}})}});
    // Both fields have to match: another skill of tree 2 is refused just as another tree is. The
    // accepted raise leaves 1000 - 300 = 700 guild coin.
    actions.set("guildTechnology/skillLevelUp",
                makeList({choice(makeMap({{"type", 2}, {"id", 1}}), reply(skillUp)), refusal()}));
}

// The skill's level is read before and after the raise, "Lv.2" and then "Lv.3", which ties the
// drive to ownTechnology(2) in the login and ownTechnology(3) in the reply.
Value guildDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "panel_npc_4")}}),
        makeMap({{"tap", at(kScene, "panel_npc_4")}}),
        makeMap({{"wait", at(kTechnology, "btn_tree_2")}, {"timeout", 10}}),
        makeMap({{"tap", at(kTechnology, "btn_tree_2")}}),
        makeMap({{"expect", at(kTechnology, "panel_detail/lab_cur_level")}, {"text", "Lv.2"}}),
        makeMap({{"tap", at(kTechnology, "panel_detail/btn_up")}}),
        makeMap({{"expect", at(kTechnology, "panel_detail/lab_cur_level")}, {"text", "Lv.3"}}),
        makeMap({{"tap", at(kTechnology, "btn_end")}}),
        makeMap({{"expect", kTechnology}, {"visible", false}}),
        makeMap({{"tap", at(kScene, "btn_end")}}),
        makeMap({{"expect", kScene}, {"visible", false}}),
    });
}

}  // namespace demo

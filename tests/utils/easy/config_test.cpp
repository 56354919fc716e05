/*
 * Builds the lookups derived from the store's tables and compares them with the rows they come
 * from, first over the shipped tables and then over small stores written as JSON. The results live
 * in globals: alterConfigs is filled by loadConfig or loadBattleLookups, accConfigs by
 * loadConfigAcc and calcAttrHelper by loadCalcAttr, and resetDerivedLookups empties all three. A
 * lookup keeps what it was built from, so each test sets its store and channel first, then runs a
 * loader, then reads. Both fixtures hold a guard that clears this shared state, so no test sees
 * the lookups of the one before.
 */
#include "utils/easy/config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/json.h"
#include "def/app_def.h"
#include "store_fixture.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config_acc.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/foo/func.h"

namespace {

// Restores the build's channel and drops the derived lookups after each test.
class ChannelGuard {
public:
    ChannelGuard() : saved_(app::CHANNEL) {}
    // Cleaning up in the destructor also covers a test that a failed ASSERT leaves early.
    ~ChannelGuard() {
        app::CHANNEL = saved_;
        easy::resetDerivedLookups();
    }

private:
    // The optional keeps "no channel" as a state of its own, which the settings test uses as a
    // case.
    std::optional<std::string> saved_;
};

// The guard is a member, so it is destroyed, and the lookups dropped, before the base part of the
// fixture goes.
class LookupsShipped : public fixture::ShippedPack {
protected:
    ChannelGuard guard_;
};

TEST_F(LookupsShipped, SettingsInForceForTheBuildsChannel) {
    struct Case {
        std::optional<std::string> channel;
        const char* name;
        const char* expected;  // JSON; null for absent
    };
    // Each channel has its own value for the same setting: the name length is 6 without a channel,
    // 12 for "ulv" and 24 for "ulvhw", so a longer channel name is not taken for the shorter one
    // it starts with.
    const Case cases[] = {
        {std::nullopt, "CREATE_PLAYER_NAME_LENGTH", "6"},
        {"ulv", "CREATE_PLAYER_NAME_LENGTH", "12"},
        {"ulvhw", "CREATE_PLAYER_NAME_LENGTH", "24"},
        {"kev", "GUILD_CREATE_COST", "300"},
        {"ulv", "OPEN_CP_GLOBAL_RANK", "1"},
        {std::nullopt, "OPEN_CP_GLOBAL_RANK", "0"},
        {std::nullopt, "NO_SUCH_SETTING", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel.value_or("(none)")) + " " + c.name);
        app::CHANNEL = c.channel;
        // The channel has to be set before this call, since the build picks the values by it.
        // There is no reset between the cases, so each call must also replace the lookups of the
        // case before.
        easy::loadConfig();
        ASSERT_TRUE(alterConfigs);
        EXPECT_EQ(jsonEncode(alterConfigs->config.get(c.name)), c.expected);
        // With the lookups built, the reader must give the same answer as the member read
        // directly, also for a name that does not exist.
        EXPECT_EQ(jsonEncode(easy::settingInForce(c.name)), c.expected);
    }
}

TEST_F(LookupsShipped, ReadersUseTheLookupsOnceBuiltAndTheStoreBefore) {
    app::CHANNEL = "ulv";
    // Nothing is built yet, so this answer comes from the store for the current channel.
    EXPECT_EQ(jsonEncode(easy::settingInForce("CREATE_PLAYER_NAME_LENGTH")), "12");
    easy::loadConfig();
    // The lookups hold the values of the channel they were built for.
    app::CHANNEL = "ulvhw";
    EXPECT_EQ(jsonEncode(easy::settingInForce("CREATE_PLAYER_NAME_LENGTH")), "12");
    easy::resetDerivedLookups();
    EXPECT_FALSE(alterConfigs);
    // With the lookups gone the reader goes back to the store and follows the channel set above,
    // so the value moves from 12 to 24.
    EXPECT_EQ(jsonEncode(easy::settingInForce("CREATE_PLAYER_NAME_LENGTH")), "24");
}

// A program that runs battles alone builds just the lookups battles read, each as the whole
// build makes it; the rest stay empty.
TEST_F(LookupsShipped, TheBattleLookupsAreTheWholeBuildsOwn) {
    easy::loadConfig();
    ASSERT_TRUE(alterConfigs);
    // A copy is needed because the reset below empties the global before the second build fills
    // it.
    const AlterConfigs whole = *alterConfigs;
    easy::resetDerivedLookups();
    easy::loadBattleLookups();
    ASSERT_TRUE(alterConfigs);
    // Pointers to members let one loop read the same field from both builds. A lookup added to the
    // battle build needs its own line here to be compared.
    const struct {
        const char* name;
        Value AlterConfigs::*member;
    } built[] = {
        {"config", &AlterConfigs::config},   {"card_attr", &AlterConfigs::card_attr},
        {"skin", &AlterConfigs::skin},       {"skinData", &AlterConfigs::skinData},
        {"skinMap", &AlterConfigs::skinMap}, {"weapon_skill", &AlterConfigs::weapon_skill},
    };
    for (const auto& b : built) {
        SCOPED_TRACE(b.name);
        // Two nil or two empty members would also encode alike, so the whole build's member must
        // first be shown to hold something.
        ASSERT_TRUE((whole.*b.member).isTable());
        EXPECT_FALSE((whole.*b.member).asTable().empty());
        EXPECT_EQ(jsonEncode(*alterConfigs.*b.member), jsonEncode(whole.*b.member));
    }
    // A member that was not built is nil, whereas one built from a missing table is an empty
    // table. Readers of the battle build therefore cannot index these.
    EXPECT_TRUE(alterConfigs->task.isNil());
    EXPECT_TRUE(alterConfigs->item.isNil());
    EXPECT_TRUE(alterConfigs->card_star_attr.isNil());
}

TEST_F(LookupsShipped, ShippedTablesIndexWithoutLoss) {
    easy::loadConfig();
    easy::loadConfigAcc();
    easy::loadCalcAttr();
    ASSERT_TRUE(alterConfigs && accConfigs && calcAttrHelper);
    // Every row of a grouped table is reachable through its keys.
    size_t starAttrRows = 0;
    // The rows sit under three keys, with the steps innermost. If two rows shared all their keys,
    // one would replace the other and the count would fall below the table's size.
    alterConfigs->card_star_attr.asTable().forEach([&](const Value&, const Value& classes) {
        classes.asTable().forEach([&](const Value&, const Value& stars) {
            stars.asTable().forEach(
                [&](const Value&, const Value& steps) { starAttrRows += steps.asTable().size(); });
        });
    });
    EXPECT_EQ(starAttrRows, tsv::common("card_star_attr").asTable().size());
    // This lookup has as many top-level entries as the table has rows, so no nested count is
    // needed.
    EXPECT_EQ(alterConfigs->draw_card.asTable().size(), tsv::common("draw_card").asTable().size());
    size_t altarRows = 0;
    alterConfigs->jisi.asTable().forEach(
        [&](const Value&, const Value& levels) { altarRows += levels.asTable().size(); });
    EXPECT_EQ(altarRows, tsv::common("jisi").asTable().size());
    // The row with store key 2 is filed under the path 1, 1: lookups go by the fields of a row and
    // not by its key in the sheet.
    EXPECT_EQ(alterConfigs->card_attr.get(1).get(1), tsv::commonRow("card_attr", 2));

    // Every visible weapon has its sums at each level from 0 to its top; the hidden one none.
    const Value& weapons = accConfigs->weapon_attr;
    tsv::common("weapon").asTable().forEachIndex([&](int64_t id, const Value& w) {
        SCOPED_TRACE("weapon " + std::to_string(id));
        if (w.getInt("hide") == 1) {
            EXPECT_TRUE(weapons.get(id).isNil());
            // This leaves only the lambda, so the loop goes on with the next weapon.
            return;
        }
        // Levels count from 0, so a weapon with a maxLevel of 15 has 16 entries.
        EXPECT_EQ(weapons.get(id).asTable().size(), static_cast<size_t>(w.getInt("maxLevel") + 1));
    });
    EXPECT_EQ(jsonEncode(weapons.getPath({1, 0})), R"({"attack":300})");
    EXPECT_EQ(jsonEncode(weapons.getPath({1, 1})), R"({"attack":373})");
    EXPECT_EQ(jsonEncode(weapons.getPath({1, 15})), R"({"attack":1395})");
    // The path is the number of the wash table, then the id, then the quality.
    EXPECT_EQ(alterConfigs->weapon_wash.getPath({1, 9, 3}).getNumber("min"), 3.21);
    EXPECT_EQ(jsonEncode(accConfigs->trick_part_attr.getPath({11, 0})), R"({"attack":20})");
}

class LookupsFixture : public ::testing::Test {
protected:
    ChannelGuard guard_;
};

TEST_F(LookupsFixture, GroupingsOfOneTable) {
    // The rows are deliberately out of order and incomplete, so that sorting, defaults and
    // duplicates show up in the checks below.
    fixture::ScopedStore store({
        {"card_skin", R"({"1": {"id": 7, "skinId": 8072, "skinAttr": 0.02},
                          "2": {"id": 7, "skinId": 0},
                          "3": {"id": 7, "skinId": 8071},
                          "4": {"id": 9, "skinId": 0},
                          "5": {"id": 11, "skinId": 8111},
                          "6": {"id": 11}})"},
        {"card_connection",
         R"({"305": {"heroId": 7}, "102": {"heroId": 7}, "201": {"heroId": 9}})"},
        {"instance", R"({"101": {"dungeonType": 0, "chapter": 1, "idx": 1},
                         "102": {"dungeonType": 0, "chapter": 1, "idx": 1},
                         "1": {"dungeonType": 999},
                         "5": {"chapter": 1}})"},
        {"gem_levelup", R"({"1": {"id": 2}, "2": {"id": 2, "level": 2, "exp": 20}})"},
        {"daily_task", R"({"4": {"type": 47}})"},
        {"battle_power", R"({"1": {"id": 10, "power": 1}, "2": {"id": 10, "power": 2},
                             "3": {"id": 1, "power": 3}})"},
    });
    easy::loadConfig();
    ASSERT_TRUE(alterConfigs);
    const AlterConfigs& c = *alterConfigs;

    // A hero's skins are sorted by skinId and not by store order: rows 2, 3 and 1 come out as 0,
    // 8071 and 8072.
    EXPECT_EQ(jsonEncode(c.skin.get(7)), R"([{"id":7,"skinId":0},{"id":7,"skinId":8071},)"
                                         R"({"id":7,"skinId":8072,"skinAttr":0.02}])");
    // Skin 0 exists for several heroes, so it has no place in a lookup keyed by skinId alone. It
    // is reached through the hero in skinMap instead.
    EXPECT_TRUE(c.skinData.get(0).isNil());
    EXPECT_EQ(c.skinData.get(8072).getNumber("skinAttr"), 0.02);
    EXPECT_EQ(c.skinMap.get(9).get(0), tsv::commonRow("card_skin", 4));
    // A row without skinId is the hero's own look, skin 0.
    EXPECT_EQ(jsonEncode(c.skin.get(11)), R"([{"id":11},{"id":11,"skinId":8111}])");
    EXPECT_EQ(c.skinMap.get(11).get(0), tsv::commonRow("card_skin", 6));
    // Of the six rows, those with skinId 8072, 8071 and 8111 remain; the two with 0 and the one
    // without a skinId are left out.
    EXPECT_EQ(c.skinData.asTable().size(), 3u);

    // The list holds the row keys as numbers in ascending order, although the store names 305
    // first.
    EXPECT_EQ(jsonEncode(c.card_connection.get(7)), "[102,305]");
    // Chapter and idx default to 0; of two rows with the same keys the later wins.
    EXPECT_EQ(jsonEncode(c.instance.getPath({0, 1, 1})), "102");
    EXPECT_EQ(jsonEncode(c.instance.getPath({999, 0, 0})), "1");
    // A missing level files the row under 1, and the default serves only as a key: the row itself
    // still has no level member.
    EXPECT_EQ(jsonEncode(c.gem_levelup.getPath({2, 1})), R"({"id":2})");
    // Here rows with the same id are collected in a list instead of replacing each other.
    EXPECT_EQ(jsonEncode(c.power.get(10)), R"([{"id":10,"power":1},{"id":10,"power":2}])");

    // The daily task carries its key, in the store's row that the lookup shares.
    EXPECT_EQ(c.daily_task.get(4), tsv::commonRow("daily_task", 4));
    // The row in the test's JSON has no id, so the build wrote it into the store's own row. Code
    // that reads the store after loadConfig sees that member too.
    EXPECT_EQ(tsv::commonRow("daily_task", 4).getInt("id"), 4);

    // Tables the store lacks give empty members.
    EXPECT_TRUE(c.harem_exp.isTable() && c.harem_exp.asTable().empty());
    EXPECT_TRUE(c.guild_keji_item.isTable() && c.guild_keji_item.asTable().empty());
}

TEST_F(LookupsFixture, TheBonusFormatterGetsTheLookupsAndKeepsItsOwn) {
    fixture::ScopedStore store({
        {"jisi", R"({"3": {"id": 1, "level": 1, "blessId": 2, "attr1": [5]}})"},
        {"jisi_skill", R"({"1": {"id": 5, "level": 1, "attrId": 4, "upValue": 30}})"},
        {"trick_part", R"({"1": {"id": 8, "level": 1, "attrId": 5, "incrVlaue": 2},
                           "2": {"id": 8, "level": 3, "attrId": 5, "incrVlaue": 5},
                           "3": {"id": 8, "level": 4, "attrId": 777, "incrVlaue": 9}})"},
    });
    // The caller registers a function of its own before the loaders run. They must add their
    // tables to these shared lookups without overwriting it.
    ExtLookups own;
    own.collectionAttrs = [] { return makeMap({{4, 1}}); };
    setExtLookups(own);

    easy::loadConfig();
    easy::loadConfigAcc();
    ASSERT_TRUE(accConfigs);
    // A level without a row repeats the sum below; an attribute id without a name adds nothing.
    EXPECT_EQ(jsonEncode(accConfigs->trick_part_attr.get(8)),
              R"([{"attack":2},{"attack":2},{"attack":7},{"attack":7}])");

    // Server records arrive with their number keys converted.
    Value ext = formatExtData(keyToNumber(
        jsonDecode(R"({"god": {"god": {"1": [1, {"1": 1}]}}, "plan": {"4": [1, {"8": 3}]},
                       "collection": {}})")
            .value()));
    // The altar row has blessId 2 and names skill 5, whose row adds 30 to attribute 4, which is
    // hp. The 30 hp therefore land under key 2.
    EXPECT_EQ(jsonEncode(ext.get("godAttrs")), R"({"2":{"hp":30}})");
    // Part 8 stands at level 3, and the summed lookup above holds 7 attack for that level, so the
    // rows need no second adding here.
    EXPECT_EQ(jsonEncode(ext.get("planAttrs")), R"({"attack":7})");
    // This comes from the function registered above, which gives 1 for attribute 4, whatever the
    // record holds.
    EXPECT_EQ(jsonEncode(ext.get("collectionAttrs")), R"({"hp":1})");

    easy::resetDerivedLookups();
    EXPECT_FALSE(alterConfigs || accConfigs || calcAttrHelper);
    EXPECT_TRUE(extLookups().jisi.isNil());
    EXPECT_TRUE(extLookups().trickPartAttr.isNil());
    // The reset takes back just what the loaders put in and leaves the caller's function in place.
    EXPECT_TRUE(static_cast<bool>(extLookups().collectionAttrs));
    // The registered function is global as well and survives the reset, so the test has to remove
    // it for those that follow.
    setExtLookups({});
}

TEST_F(LookupsFixture, StarSumsRunOverStepsAndStars) {
    fixture::ScopedStore store({
        {"card_star", R"({"1": {"id": 14, "star": 1}, "2": {"id": 14, "star": 2}})"},
        {"card_star_attr",
         R"({"1": {"id": 14, "classes": 1, "star": 1, "starStep": 1, "maxStarStep": 2,
                   "attrType": 5, "attrNum": 5},
             "2": {"id": 14, "classes": 1, "star": 1, "starStep": 2, "maxStarStep": 2,
                   "attrType": 4, "attrNum": 10},
             "3": {"id": 14, "classes": 1, "star": 2, "starStep": 1, "maxStarStep": 1,
                   "attrType": 5, "attrNum": 1}})"},
    });
    // The sums are built without a loadConfig call before them.
    easy::loadConfigAcc();
    ASSERT_TRUE(accConfigs);
    // Step 0 of star 2 holds all of star 1; its step 1 adds its own row.
    Value star2 = accConfigs->card_star_attr.getPath({14, 1, 2});
    // Star 1 gives 5 for attribute 5 at its first step and 10 for attribute 4 at its second. Star
    // 2 starts from these, and its one row adds 1, so attribute 5 goes from 5 to 6. The keys here
    // are attribute numbers, not names such as "attack".
    EXPECT_EQ(star2.getPath({0, 5}).toNumber(), 5);
    EXPECT_EQ(star2.getPath({0, 4}).toNumber(), 10);
    EXPECT_EQ(star2.getPath({1, 5}).toNumber(), 6);
    EXPECT_EQ(star2.getPath({1, 4}).toNumber(), 10);
    // The entries of a star end at its maxStarStep, which is 1 for star 2.
    EXPECT_TRUE(star2.get(2).isNil());
}

// Every member a reader may index is a table, also over a store without its source tables.
TEST_F(LookupsFixture, MissingTablesGiveEmptyMembers) {
    // The store is empty, so each member checked here has to be created by the build itself.
    fixture::ScopedStore store(fixture::Tables{});
    easy::loadConfig();
    ASSERT_TRUE(alterConfigs);
    const AlterConfigs& c = *alterConfigs;
    // The members are held by reference, so each line looks at the lookup itself and not at a
    // copy.
    const struct {
        const char* name;
        const Value& member;
    } members[] = {
        {"task", c.task},
        {"talk_trigger", c.talk_trigger},
        {"newbie_guide", c.newbie_guide},
        {"item", c.item},
        {"itemAccType", c.itemAccType},
        {"weapon_strengthen", c.weapon_strengthen},
        {"weapon_skill", c.weapon_skill},
        {"treasure_star", c.treasure_star},
        {"treasure_strengthen", c.treasure_strengthen},
        {"treasure_suit", c.treasure_suit},
        {"trick", c.trick},
        {"trick_part", c.trick_part},
        {"draw_card_detal", c.draw_card_detal},
        {"tujian_config", c.tujian_config},
        {"tujian_card", c.tujian_card},
    };
    for (const auto& m : members) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(m.member.isTable() && m.member.asTable().empty());
    }
    // The wash lookup always holds its three tables.
    ASSERT_EQ(c.weapon_wash.asTable().size(), 3u);
    // The three inner tables exist even with no source, so a reader may index by table number
    // first and simply find nothing below it.
    for (int64_t n = 1; n <= 3; ++n)
        EXPECT_TRUE(c.weapon_wash.get(n).asTable().empty()) << n;
}

TEST_F(LookupsFixture, TasksGuidesAndStoryTriggers) {
    fixture::ScopedStore store(
        {{"task", R"({"1": {"type": 1, "typeId": 1}, "2": {"type": 1, "typeId": 2},
                     "7": {"type": 2, "typeId": 1, "id": 99}})"}},
        {{"talk_trigger", R"({"2": {"triggerType": 2, "dungeon": [3, 4, 1], "talkId": 11},
                              "3": {"triggerType": 5, "dungeon": [3], "talkId": 12},
                              "4": {"triggerType": 6, "dungeon": 2, "talkId": 13},
                              "5": {"triggerType": 1.0, "dungeon": [1.0, 2.5, 3, 9], "talkId": 14},
                              "6": {"triggerType": 7, "talkId": 15},
                              "7": {"dungeon": [1, 1, 1], "talkId": 16}})"},
         {"newbie_guide", R"({"12": {"autoCheckPoint": 3}, "5": {"autoCheckPoint": 3},
                              "7": {}, "9": {"autoCheckPoint": 1}})"}});
    easy::loadConfig();
    ASSERT_TRUE(alterConfigs);
    const AlterConfigs& c = *alterConfigs;

    // The row carries its key as `id`, in the store and through the lookup alike.
    EXPECT_EQ(c.task.getPath({1, 2}), tsv::commonRow("task", 2));
    EXPECT_EQ(tsv::commonRow("task", 2).getInt("id"), 2);
    // Row 7 comes with an id of 99, and the build replaces it with the row's key.
    EXPECT_EQ(c.task.getPath({2, 1}).getInt("id"), 7);

    // A key joins the trigger type and three dungeon values with dots, and absent values become 0.
    // A number takes its shortest form, so 1.0 is written as 1, while 2.5 brings a dot of its own:
    // type 1 with 1, 2.5 and 3 gives "1.1.2.5.3". The fourth value, 9, is ignored.
    const struct {
        const char* key;
        const char* talkId;  // JSON; null for none
    } triggers[] = {
        {"2.3.4.1", "11"},   {"5.3.0.0", "12"},  // only a chapter
        {"6.2.0.0", "13"},                       // a single value counts as a list of one
        {"1.1.2.5.3", "14"},  // shortest numbers; values past the wave are not read
        {"7.0.0.0", "null"},  // no dungeon: not filed
    };
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(jsonEncode(c.talk_trigger.get(t.key)), t.talkId);
    }
    // Four of the six rows are filed. The one without a dungeon and the one without a trigger type
    // are both left out.
    EXPECT_EQ(c.talk_trigger.asTable().size(), 4u);
    // The story check builds the same key from its parts.
    EXPECT_EQ(easy::talkTriggerKey(Value(int64_t{5}), Value(int64_t{3}), Value(), Value()),
              "5.3.0.0");

    // Guides are grouped by autoCheckPoint, and row 7, which has none, is in no group. The row
    // keys in a group are sorted as numbers, so 5 comes before 12.
    EXPECT_EQ(c.newbie_guide.asTable().size(), 2u);
    EXPECT_EQ(jsonEncode(c.newbie_guide.get(3)), "[5,12]");
    EXPECT_EQ(jsonEncode(c.newbie_guide.get(1)), "[9]");
}

TEST_F(LookupsFixture, ItemsByAttributeAndByTypeAndQuality) {
    fixture::ScopedStore store({{"item", R"({
        "101": {"itemType": 2, "itemQuality": 3, "attribute1": 1},
        "102": {"itemType": 2, "attribute1": 1},
        "7": {"itemType": 7, "itemQuality": 4, "attribute1": [[1, 2]]},
        "8": {"attribute1": 5}})"}});
    easy::loadConfig();
    ASSERT_TRUE(alterConfigs);
    const AlterConfigs& c = *alterConfigs;
    // A list in attribute1 keys nothing.
    EXPECT_EQ(c.item.asTable().size(), 2u);
    // Items with the same attribute1 share one list of their numeric keys.
    EXPECT_EQ(jsonEncode(c.item.get(1)), "[101,102]");
    EXPECT_EQ(jsonEncode(c.item.get(5)), "[8]");
    // The path is type, quality and then the item's own key. Item 102 has no quality and is filed
    // under 0.
    EXPECT_EQ(c.itemAccType.getPath({2, 3, 101}), tsv::commonRow("item", 101));
    EXPECT_EQ(c.itemAccType.getPath({2, 0, 102}), tsv::commonRow("item", 102));
    EXPECT_EQ(c.itemAccType.getPath({7, 4, 7}), tsv::commonRow("item", 7));
    EXPECT_EQ(c.itemAccType.asTable().size(), 2u);  // the row without a type is left out
}

TEST_F(LookupsFixture, GearTablesByTheirKeyFields) {
    // The first group of tables is read back through tsv::commonRow and the second through
    // tsv::dataRow, so a table moved to the other group needs the other reader in the cases below.
    fixture::ScopedStore store(
        {{"weapon_strengthen", R"({"3": {"id": 1, "levelMin": 0, "levelMax": 0},
                                   "4": {"id": 1, "levelMin": 1, "levelMax": 5}})"},
         {"weapon_wash_1", R"({"3": {"id": 9, "quality": 2}})"},
         {"weapon_wash_3", R"({"3": {"id": 9, "quality": 6}})"},
         {"weapon_wash_4", R"({"2": {"id": 1, "quality": 2}})"},
         {"treasure_star", R"({"2": {"id": 40013, "star": 0}})"},
         {"treasure_strengthen", R"({"2": {"id": 40013, "levelMin": 11, "levelMax": 20}})"},
         {"treasure_suit", R"({"2": {"id": 3, "star": 2}})"},
         {"trick", R"({"2": {"id": 1, "star": 5}})"},
         {"trick_part", R"({"2": {"id": 11, "level": 0}})"},
         {"tujian_card", R"({"2": {"id": 2, "groupId": 3}})"},
         {"tujian_config", R"({"2": {"id": 2, "subType": 15}, "3": {"id": 2, "subType": 13},
                               "4": {"id": 5, "subType": 1}, "5": {"id": 2, "subType": 14}})"}},
        {{"weapon_skill", R"({"2": {"id": 4}, "3": {"id": 4, "level": 2}})"},
         {"draw_card_detal", R"({"2": {"id": 7, "groupId": 1}})"}});
    easy::loadConfig();
    ASSERT_TRUE(alterConfigs);
    const AlterConfigs& c = *alterConfigs;
    // A nil row means that the path must find nothing. Level 3 lies within the range 1 to 5 but is
    // no key, because only levelMax is. The fourth wash table is in the store but does not enter
    // the lookup, and a weapon skill without a level is filed under 1.
    const struct {
        const char* member;
        Value lookup;
        Value row;
    } cases[] = {
        // A strengthening row is found by its last level only.
        {"weapon_strengthen", c.weapon_strengthen.getPath({1, 5}),
         tsv::commonRow("weapon_strengthen", 4)},
        {"weapon_strengthen", c.weapon_strengthen.getPath({1, 3}), Value()},
        {"weapon_strengthen", c.weapon_strengthen.getPath({1, 0}),
         tsv::commonRow("weapon_strengthen", 3)},
        {"weapon_wash", c.weapon_wash.getPath({1, 9, 2}), tsv::commonRow("weapon_wash_1", 3)},
        {"weapon_wash", c.weapon_wash.getPath({3, 9, 6}), tsv::commonRow("weapon_wash_3", 3)},
        {"weapon_wash", c.weapon_wash.getPath({4, 1, 2}), Value()},
        {"weapon_skill", c.weapon_skill.getPath({4, 1}), tsv::dataRow("weapon_skill", 2)},
        {"weapon_skill", c.weapon_skill.getPath({4, 2}), tsv::dataRow("weapon_skill", 3)},
        {"treasure_star", c.treasure_star.getPath({40013, 0}), tsv::commonRow("treasure_star", 2)},
        {"treasure_strengthen", c.treasure_strengthen.getPath({40013, 20}),
         tsv::commonRow("treasure_strengthen", 2)},
        {"treasure_suit", c.treasure_suit.getPath({3, 2}), tsv::commonRow("treasure_suit", 2)},
        {"trick", c.trick.getPath({1, 5}), tsv::commonRow("trick", 2)},
        {"trick_part", c.trick_part.getPath({11, 0}), tsv::commonRow("trick_part", 2)},
        {"draw_card_detal", c.draw_card_detal.getPath({7, 1}), tsv::dataRow("draw_card_detal", 2)},
        {"tujian_card", c.tujian_card.getPath({2, 3}), tsv::commonRow("tujian_card", 2)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.member);
        EXPECT_EQ(k.lookup, k.row);
    }
    // The second wash table is missing and the fourth is ignored, yet the lookup still has its
    // three entries.
    EXPECT_EQ(c.weapon_wash.asTable().size(), 3u);
    // A category's pages by subType.
    EXPECT_EQ(jsonEncode(c.tujian_config.get(2)),
              R"([{"id":2,"subType":13},{"id":2,"subType":14},{"id":2,"subType":15}])");
}

// Weapon sums by level: the slots' base values plus every level's gains up to the level.
TEST_F(LookupsFixture, WeaponSumsByLevel) {
    fixture::ScopedStore store({
        {"weapon", R"({
            "1": {"baseAttrId1": 5, "baseAttrNum1": 300, "baseAttrId2": 9, "baseAttrNum2": 2,
                  "baseAttrId3": 777, "baseAttrNum3": 1},
            "2": {"baseAttrId1": 5, "baseAttrNum1": 100, "hide": 1},
            "3": {"baseAttrId1": 5, "baseAttrNum1": 100},
            "4": {"baseAttrId1": 4, "baseAttrNum1": 10, "baseAttrId2": 4, "baseAttrNum2": 50}})"},
        {"weapon_strengthen", R"({
            "3": {"id": 1, "levelMin": 0, "levelMax": 0, "attrUpNum1": 0, "attrUpNum2": 0},
            "4": {"id": 1, "levelMin": 1, "levelMax": 1, "attrUpNum1": 73, "attrUpNum2": 0.5,
                  "attrUpNum3": 1000},
            "5": {"id": 1, "levelMin": 2, "levelMax": 3, "attrUpNum1": 10},
            "6": {"id": 2, "levelMin": 0, "levelMax": 1, "attrUpNum1": 5},
            "7": {"id": 4, "levelMin": 0, "levelMax": 0},
            "8": {"id": 4, "levelMin": 1, "levelMax": 1, "attrUpNum1": 1, "attrUpNum2": 2}})"},
    });
    easy::loadConfigAcc();
    ASSERT_TRUE(accConfigs);
    const Value& sums = accConfigs->weapon_attr;
    // Weapon 1 starts at 300 attack and 2 crit, and level 1 adds 73 and 0.5 for 373 and 2.5. Its
    // third slot uses attribute 777, which has no name, so neither its base value nor its gain of
    // 1000 shows. Weapon 4 has hp in both slots: the base is 50 and not 60, but level 1 adds both
    // gains, 1 + 2, for 53.
    const struct {
        int64_t weapon, level;
        const char* expected;  // JSON; null for no entry
    } cases[] = {
        {1, 0, R"({"attack":300,"crit":2})"},  // level 0: the base values exactly
        {1, 1, R"({"attack":373,"crit":2.5})"},
        {1, 2, R"({"attack":383,"crit":2.5})"},  // a row covering two levels adds at each
        {1, 3, R"({"attack":393,"crit":2.5})"},
        {1, 4, "null"},
        {2, 0, "null"},          // hidden
        {3, 0, "null"},          // no strengthening rows
        {4, 0, R"({"hp":50})"},  // the later slot's base value replaces; both slots grow
        {4, 1, R"({"hp":53})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("weapon " + std::to_string(c.weapon) + " level " + std::to_string(c.level));
        EXPECT_EQ(jsonEncode(sums.getPath({c.weapon, c.level})), c.expected);
    }
    // Each level holds a record of its own.
    EXPECT_NE(sums.getPath({1, 0}).tablePtr(), sums.getPath({1, 1}).tablePtr());
}

}  // namespace

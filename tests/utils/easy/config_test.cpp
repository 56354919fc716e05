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
    ~ChannelGuard() {
        app::CHANNEL = saved_;
        easy::resetDerivedLookups();
    }

private:
    std::optional<std::string> saved_;
};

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
        easy::loadConfig();
        ASSERT_TRUE(alterConfigs);
        EXPECT_EQ(jsonEncode(alterConfigs->config.get(c.name)), c.expected);
        EXPECT_EQ(jsonEncode(easy::settingInForce(c.name)), c.expected);
    }
}

TEST_F(LookupsShipped, ReadersUseTheLookupsOnceBuiltAndTheStoreBefore) {
    app::CHANNEL = "ulv";
    EXPECT_EQ(jsonEncode(easy::settingInForce("CREATE_PLAYER_NAME_LENGTH")), "12");
    easy::loadConfig();
    // The lookups hold the values of the channel they were built for.
    app::CHANNEL = "ulvhw";
    EXPECT_EQ(jsonEncode(easy::settingInForce("CREATE_PLAYER_NAME_LENGTH")), "12");
    easy::resetDerivedLookups();
    EXPECT_FALSE(alterConfigs);
    EXPECT_EQ(jsonEncode(easy::settingInForce("CREATE_PLAYER_NAME_LENGTH")), "24");
}

TEST_F(LookupsShipped, ShippedTablesIndexWithoutLoss) {
    easy::loadConfig();
    easy::loadConfigAcc();
    easy::loadCalcAttr();
    ASSERT_TRUE(alterConfigs && accConfigs && calcAttrHelper);
    // Every row of a grouped table is reachable through its keys.
    size_t starAttrRows = 0;
    alterConfigs->card_star_attr.asTable().forEach([&](const Value&, const Value& classes) {
        classes.asTable().forEach([&](const Value&, const Value& stars) {
            stars.asTable().forEach(
                [&](const Value&, const Value& steps) { starAttrRows += steps.asTable().size(); });
        });
    });
    EXPECT_EQ(starAttrRows, tsv::common("card_star_attr").asTable().size());
    EXPECT_EQ(alterConfigs->draw_card.asTable().size(), tsv::common("draw_card").asTable().size());
    EXPECT_TRUE(alterConfigs->jisi.asTable().empty());
    EXPECT_EQ(alterConfigs->card_attr.get(1).get(1), tsv::commonRow("card_attr", 2));
}

class LookupsFixture : public ::testing::Test {
protected:
    ChannelGuard guard_;
};

TEST_F(LookupsFixture, GroupingsOfOneTable) {
    fixture::ScopedStore store({
        {"card_skin", R"({"1": {"id": 7, "skinId": 8072, "skinAttr": 0.02},
                          "2": {"id": 7, "skinId": 0},
                          "3": {"id": 7, "skinId": 8071},
                          "4": {"id": 9, "skinId": 0}})"},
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

    EXPECT_EQ(jsonEncode(c.skin.get(7)), R"([{"id":7,"skinId":0},{"id":7,"skinId":8071},)"
                                         R"({"id":7,"skinId":8072,"skinAttr":0.02}])");
    EXPECT_TRUE(c.skinData.get(0).isNil());
    EXPECT_EQ(c.skinData.get(8072).getNumber("skinAttr"), 0.02);
    EXPECT_EQ(c.skinMap.get(9).get(0), tsv::commonRow("card_skin", 4));

    EXPECT_EQ(jsonEncode(c.card_connection.get(7)), "[102,305]");
    // Chapter and idx default to 0; of two rows with the same keys the later wins.
    EXPECT_EQ(jsonEncode(c.instance.getPath({0, 1, 1})), "102");
    EXPECT_EQ(jsonEncode(c.instance.getPath({999, 0, 0})), "1");
    EXPECT_EQ(jsonEncode(c.gem_levelup.getPath({2, 1})), R"({"id":2})");
    EXPECT_EQ(jsonEncode(c.power.get(10)), R"([{"id":10,"power":1},{"id":10,"power":2}])");

    // The daily task carries its key; the store's row is left as it was.
    EXPECT_EQ(c.daily_task.get(4).getInt("id"), 4);
    EXPECT_TRUE(tsv::commonRow("daily_task", 4).get("id").isNil());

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
    EXPECT_EQ(jsonEncode(ext.get("godAttrs")), R"({"2":{"hp":30}})");
    EXPECT_EQ(jsonEncode(ext.get("planAttrs")), R"({"attack":7})");
    EXPECT_EQ(jsonEncode(ext.get("collectionAttrs")), R"({"hp":1})");

    easy::resetDerivedLookups();
    EXPECT_FALSE(alterConfigs || accConfigs || calcAttrHelper);
    EXPECT_TRUE(extLookups().jisi.isNil());
    EXPECT_TRUE(extLookups().trickPartAttr.isNil());
    EXPECT_TRUE(static_cast<bool>(extLookups().collectionAttrs));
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
    easy::loadConfigAcc();
    ASSERT_TRUE(accConfigs);
    // Step 0 of star 2 holds all of star 1; its step 1 adds its own row.
    Value star2 = accConfigs->card_star_attr.getPath({14, 1, 2});
    EXPECT_EQ(star2.getPath({0, 5}).toNumber(), 5);
    EXPECT_EQ(star2.getPath({0, 4}).toNumber(), 10);
    EXPECT_EQ(star2.getPath({1, 5}).toNumber(), 6);
    EXPECT_EQ(star2.getPath({1, 4}).toNumber(), 10);
    EXPECT_TRUE(star2.get(2).isNil());
}

}  // namespace

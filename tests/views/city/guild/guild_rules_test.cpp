// The rules of the guild scene and the technology screen over small rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "views/city/guild/guild_scene_rules.h"
#include "views/city/guild/guild_technology_rules.h"

namespace {

using ::testing::ElementsAre;

// Calls the guild scene's and the technology screen's rules as plain functions, with no view,
// server or player in between. The fixture loads the real configuration tables because some rules
// look into them, such as an attribute's format or the experience rows of a tree; other inputs are
// small rows built in the tests. The checks concentrate on the edges: equal points, ids outside
// the list, negative times, hidden skills and levels past the top.
class GuildRules : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        easy::loadConfig();
    }
    // The lookups derived from the rows are dropped first, then the rows themselves.
    void TearDown() override {
        easy::resetDerivedLookups();
        tsv::clear();
    }
    // A skill with a single row at level 0, the row from which the opening level and the show flag
    // are read. With show at 0 the skill is not listed.
    static Value skill(int64_t openLevel, int64_t show = 1) {
        return makeMap({{0, makeMap({{"openTLevel", openLevel}, {"show", show}})}});
    }
};

TEST_F(GuildRules, WalksTakeTheirDirectionsSpeed) {
    // 600 points a second sideways and 300 up or down, so each of these three walks takes one
    // second.
    EXPECT_DOUBLE_EQ(guild_scene::walkSeconds({0, 0}, {600, 0}), 1);
    EXPECT_DOUBLE_EQ(guild_scene::walkSeconds({0, 0}, {0, 300}), 1);
    EXPECT_DOUBLE_EQ(guild_scene::walkSeconds({0, 0}, {0, -300}), 1);
    // On the diagonal the speed is halfway: 450 points a second.
    EXPECT_NEAR(guild_scene::walkSeconds({0, 0}, {450, 450}), std::hypot(450, 450) / 450, 1e-9);
    // A walk without distance has no direction either, and must still give a plain 0.
    EXPECT_EQ(guild_scene::walkSeconds({5, 5}, {5, 5}), 0);
}

TEST_F(GuildRules, TheFigureStandsBesideTheNpcAtItsHeightOrBelow) {
    struct Case {
        const char* name;
        engine::Vec2 player;
        engine::Vec2 stand;
    };
    // The figure stops 120 points to the side it comes from: x 880 from the left, 1120 from the
    // right. From above it keeps its own height of 700; from 300 it comes up to 400, which is 100
    // under the NPC.
    const engine::Vec2 npc{1000, 500};
    for (const Case& c :
         {Case{"above, left", {200, 700}, {880, 700}}, Case{"below, left", {200, 300}, {880, 400}},
          Case{"level, right", {1500, 500}, {1120, 500}}}) {
        SCOPED_TRACE(c.name);
        const engine::Vec2 p = guild_scene::standPoint(c.player, npc);
        EXPECT_EQ(p.x, c.stand.x);
        EXPECT_EQ(p.y, c.stand.y);
    }
    // Equal values already mirror; one less does not.
    EXPECT_TRUE(guild_scene::npcMirrored(100, 100));
    EXPECT_FALSE(guild_scene::npcMirrored(99, 100));
}

TEST_F(GuildRules, BuildingsAndTimeLeft) {
    EXPECT_EQ(guild_scene::building(4)->view, "city.guild.guild_technology");
    EXPECT_EQ(guild_scene::building(1)->funcId, 107);
    EXPECT_EQ(guild_scene::building(7)->funcId, 106);
    // The ids run from 1 to 7, and one outside gives an empty result that callers have to test
    // before use.
    EXPECT_FALSE(guild_scene::building(0));
    EXPECT_FALSE(guild_scene::building(8));
    // From days on, the rest is dropped: 172805 s reads 2d. Below that it is a clock, and a time
    // already past stays at zero.
    EXPECT_EQ(guild_scene::timeLeftText(86400 * 2 + 5, "d"), "2d");
    EXPECT_EQ(guild_scene::timeLeftText(3661, "d"), "01:01:01");
    EXPECT_EQ(guild_scene::timeLeftText(-5, "d"), "00:00:00");
}

TEST_F(GuildRules, LinesHoldThreeSkillsByOpeningLevel) {
    // The keys are out of order on purpose. Four visible skills open at level 1, and the line
    // takes the three lowest ids, 1, 2 and 4, so 9 is left out. Skill 5 is hidden, so its level 2
    // does not start a line.
    const Value skills = makeMap({{4, skill(1)},
                                  {2, skill(1)},
                                  {9, skill(1)},
                                  {1, skill(1)},
                                  {3, skill(5)},
                                  {5, skill(2, 0)},                               // not listed
                                  {6, makeMap({{1, makeMap({{"show", 1}})}})}});  // no level 0
    const auto lines = guild_technology::skillLines(skills);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].openLevel, 1);
    EXPECT_THAT(lines[0].skills, ElementsAre(1, 2, 4));
    EXPECT_EQ(lines[1].openLevel, 5);
    EXPECT_THAT(lines[1].skills, ElementsAre(3));
}

TEST_F(GuildRules, ValuesShowAsNumbersPercentagesOrInTheirAttributesFormat) {
    auto row = [](double v, int64_t funcId = 0, const char* upLimit = "") {
        return makeMap({{"value", v}, {"funcId", funcId}, {"upLimit", upLimit}});
    };
    struct Case {
        const char* name;
        Value current, next;
        std::string shownCurrent, shownNext;
    };
    // One fraction turns both texts into percentages: beside 0.05 a 0 reads 0%. A funcId with a
    // percent format takes the value as it is, so 0.5 reads 0.5% and not 50%. A limit text
    // replaces the number altogether.
    const Case cases[] = {
        {"numbers", row(0), row(2), "0", "2"},
        {"percent", row(0), row(0.05), "0%", "5%"},
        {"percent both", row(0.05), row(0.1), "5%", "10%"},
        {"attribute", row(200, 4), row(400, 4), "200", "400"},
        // The attribute's format wins over the fraction rule.
        {"percent attribute", row(0.5, 9), row(1, 9), "0.5%", "1%"},
        {"limit text", row(0, 0, "keji_shuoming_1_1_0"), row(1, 0, "keji_shuoming_1_1_1"),
         langtool::getStr("keji_shuoming_1_1_0"), langtool::getStr("keji_shuoming_1_1_1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = guild_technology::valueTexts(c.current, c.next);
        EXPECT_EQ(t.current, c.shownCurrent);
        EXPECT_EQ(t.next, c.shownNext);
    }
}

TEST_F(GuildRules, TheTreeHeaderAtNineteenAndAtTheTop) {
    const Value rows = alterConfigs->guild_keji_exp.get(1);
    // The fraction of 15000.7 is cut off for display, and 15000 of 20000 gives 75 percent.
    const auto nineteen = guild_technology::treeHeader(rows, 19, 15000.7);
    EXPECT_FALSE(nineteen.atMax);
    EXPECT_EQ(nineteen.level, "19/20");
    EXPECT_EQ(nineteen.progress, "15000/20000");
    EXPECT_EQ(nineteen.percent, 75);
    // At the top level the experience no longer matters: the same 15000 now gives 100 percent and
    // the maximum text.
    const auto top = guild_technology::treeHeader(rows, 20, 15000);
    EXPECT_TRUE(top.atMax);
    EXPECT_EQ(top.level, langtool::getStr("max_level_1"));
    EXPECT_EQ(top.progress, langtool::getStr("max_level_1"));
    EXPECT_EQ(top.percent, 100);
    EXPECT_TRUE(guild_technology::treeHeader(rows, 25, 0).atMax);
    EXPECT_EQ(guild_technology::progressText(2, 5), "2/5");
    EXPECT_EQ(guild_technology::progressText(7, 5), langtool::getStr("max_level_1"));
}

}  // namespace

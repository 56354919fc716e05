/*
 * Covers the guild's refusals and its technology arithmetic. Each check takes plain numbers, a
 * table or row and, where items are paid, a callback that tells how many of an item are held, so
 * no player or guild object has to be built. The cases combine conditions to fix which refusal
 * wins, because the player sees the tip of that one. Level-up, donation and worship use shipped
 * rows; the technology tests build small tables of their own.
 */
#include "config/guild.h"

#include <gtest/gtest.h>

#include "shipped_tables.h"

namespace {

using config::GuildActionRefusal;
using config::GuildLevelUp;
using config::TechnologyLevels;

class GuildShipped : public ShippedTables {};

TEST_F(GuildShipped, LevelUpChecks) {
    struct Case {
        const char* name;
        int64_t level;
        std::optional<int64_t> cap;
        // Job 0 is the leader, 1 the deputy and 2 a plain member; the first two may raise the
        // level.
        int64_t job;
        int64_t pool;
        GuildLevelUp decision;
        int64_t need;
        const char* tip;
    };
    // The cap is checked first and reports neither a need nor a tip, then the job, then the pool.
    // That is why the member with 500000 hears about permission although the price is 22000. A
    // pool equal to the price is enough, and 21999 is one short.
    const Case cases[] = {
        {"at the shipped cap", 20, 20, 0, 999999999, GuildLevelUp::AtCap, 0, ""},
        {"above the cap", 21, 20, 0, 999999999, GuildLevelUp::AtCap, 0, ""},
        {"cap above the table", 20, 30, 0, 500000, GuildLevelUp::NotEnough, 99999999,
         "ui_guild_not_ctbt"},
        {"cap absent reads 999", 20, std::nullopt, 1, 500000, GuildLevelUp::NotEnough, 99999999,
         "ui_guild_not_ctbt"},
        {"a plain member", 5, 20, 2, 500000, GuildLevelUp::NoPermission, 22000,
         "guild_insufficient_permissions_1"},
        {"deputy one short", 5, 20, 1, 21999, GuildLevelUp::NotEnough, 22000, "ui_guild_not_ctbt"},
        {"leader with the pool", 5, 20, 0, 22000, GuildLevelUp::Allowed, 22000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = config::guildLevelUpCheck(table("guild_levelup"), c.level, c.cap, c.job, c.pool);
        EXPECT_EQ(r.decision, c.decision);
        EXPECT_EQ(r.need, c.need);
        EXPECT_EQ(r.tipKey, c.tip);
    }
}

TEST_F(GuildShipped, DonationAndWorshipChecks) {
    // HeldCount maps an item id to the number held. These two ignore the id, so a cost is either
    // uncovered for any item or covered up to a million.
    config::HeldCount broke = [](int64_t) { return 0; };
    config::HeldCount rich = [](int64_t) { return 1000000; };
    // Tier 1 of worship costs 0 silver: always affordable.
    EXPECT_EQ(config::guildWorshipCheck(row("guild_worship", 1), 1, 30, 20, broke).refusal,
              GuildActionRefusal::None);
    // The target's level comes before one's own, and a tie of 20 with 20 is refused.
    auto same = config::guildWorshipCheck(row("guild_worship", 1), 1, 20, 20, rich);
    EXPECT_EQ(same.refusal, GuildActionRefusal::NotHigherLevel);
    EXPECT_EQ(same.tipKey, "ui_guild_worsh_up");
    // The second argument is the number of times left; at 0 the tip speaks of the limit, whatever
    // is held.
    EXPECT_EQ(config::guildWorshipCheck(row("guild_worship", 2), 0, 30, 20, rich).tipKey,
              "guild_worship_times_max");
    EXPECT_EQ(config::guildWorshipCheck(row("guild_worship", 3), 1, 30, 20, broke).refusal,
              GuildActionRefusal::CostNotCovered);
    // This cost names an item but no count. It is reported as a bad row even for a rich player,
    // and not taken as free.
    EXPECT_EQ(config::guildWorshipCheck(makeMap({{"cost", makeList({makeList({10001})})}}), 1, 30,
                                        20, rich)
                  .refusal,
              GuildActionRefusal::BadRow);

    EXPECT_EQ(config::guildDonateCheck(row("guild_donate", 1), 1, false, rich).refusal,
              GuildActionRefusal::None);
    // The flag opens tier 3, which is refused without it and accepted with it two lines on, while
    // tier 1 passes with the flag off.
    EXPECT_EQ(config::guildDonateCheck(row("guild_donate", 3), 1, false, rich).refusal,
              GuildActionRefusal::FeatureClosed);
    EXPECT_EQ(config::guildDonateCheck(row("guild_donate", 3), 1, true, rich).refusal,
              GuildActionRefusal::None);
    EXPECT_EQ(config::guildDonateCheck(row("guild_donate", 2), 0, true, rich).tipKey,
              "ui_guild_donate_not_num");
    EXPECT_EQ(config::guildDonateCheck(row("guild_donate", 2), 1, true, broke).refusal,
              GuildActionRefusal::CostNotCovered);
}

// A skill with levels 0 to 2, counting from tree level 3.
Value skillRows(double v1, double v2) {
    // Each row repeats maxLevel and openTLevel, as the skill's limits are read from the rows
    // themselves.
    auto lv = [](int64_t level, double value) {
        return makeMap({{"level", level}, {"maxLevel", 2}, {"value", value}, {"openTLevel", 3}});
    };
    return makeMap({{0, lv(0, 0)}, {1, lv(1, v1)}, {2, lv(2, v2)}});
}

TEST(GuildTechnology, ValuesWithAndWithoutABase) {
    // A pair is tree and skill. Skill 6 of tree 2 is the one whose fractional value works as a
    // share of the base; skill 5 serves as an ordinary one.
    Value share = makeList({2, 6});
    Value other = makeList({2, 5});
    Value rows = skillRows(0.2, 0.5);
    // In order: whether the player is in a guild, the tree level and the skill level.
    const TechnologyLevels open{true, 3, 1};
    struct Case {
        const char* name;
        Value pair;
        TechnologyLevels levels;
        std::optional<double> base;
        double expected;
    };
    // With value 0.2 and base 100 the share gives 100 * 1.2 = 120, and an ordinary skill gives 100
    // + 0.2. A skill that does not count returns the base unchanged, or 0 when there is no base.
    // Skill levels are clamped to the table: 9 reads level 2 and adds 0.5, and -1 reads level 0
    // and adds nothing.
    const Case cases[] = {
        {"TJHJ share of the base", share, open, 100, 120},
        {"other skills add the value", other, open, 100, 100.2},
        {"no base: the bare value", share, open, std::nullopt, 0.2},
        {"outside a guild", share, {false, 3, 1}, 100, 100},
        {"tree level 0", share, {true, 0, 1}, 100, 100},
        {"tree below openTLevel", other, {true, 2, 2}, std::nullopt, 0},
        {"skill level above max reads max", other, {true, 5, 9}, 100, 100.5},
        {"negative skill level reads 0", other, {true, 5, -1}, 100, 100},
        {"pair of one number", makeList({2}), open, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(config::technologyValue(c.pair, rows, c.levels, c.base), c.expected);
    }
    // A whole value of TJHJ is added, not taken as a share.
    EXPECT_DOUBLE_EQ(config::technologyValue(share, skillRows(2, 3), open, 100), 102);
    // Without a level-0 row carrying maxLevel the skill does not count.
    EXPECT_DOUBLE_EQ(
        config::technologyValue(other, makeMap({{1, makeMap({{"value", 5}})}}), open, 7), 7);
}

TEST(GuildTechnology, OpenState) {
    Value rows = skillRows(1, 2);
    // A pair without a skill has no answer at all, which differs from closed.
    EXPECT_FALSE(config::technologyOpen(makeList({1}), rows, {true, 3, 1}).has_value());
    // An empty optional is not equal to false, so these three lines also prove that an answer was
    // given. Each breaks one condition: tree level below 3, skill level 0, outside a guild.
    EXPECT_EQ(config::technologyOpen(makeList({1, 3}), rows, {true, 2, 1}), false);
    EXPECT_EQ(config::technologyOpen(makeList({1, 3}), rows, {true, 3, 0}), false);
    EXPECT_EQ(config::technologyOpen(makeList({1, 3}), rows, {false, 3, 1}), false);
    EXPECT_EQ(config::technologyOpen(makeList({1, 3}), rows, {true, 3, 1}), true);
}

}  // namespace

namespace {

using config::TechnologyRaise;

TEST(GuildTechnology, RaisingTreesAndSkills) {
    Value tree = makeTable();
    for (int lv = 0; lv <= 20; ++lv) {
        Value r = makeMap({{"maxLevel", 20}});
        // Row lv holds the price of leaving that level, so level 4 costs 5000. The top row has no
        // price, since nothing follows it.
        if (lv < 20) r.set("exp", 1000 * (lv + 1));
        tree.set(lv, r);
    }
    struct TreeCase {
        const char* name;
        int64_t level;
        int64_t job;
        int64_t pool;
        TechnologyRaise decision;
        const char* tip;
    };
    // Being at the top is reported even to a leader with a full pool, and level 25 is treated as
    // 20. A plain member is refused with exactly the 5000 that lets the leader through.
    const TreeCase trees[] = {
        {"leader with the pool", 4, 0, 5000, TechnologyRaise::Allowed, ""},
        {"one short", 4, 1, 4999, TechnologyRaise::NotEnough,
         "guild_total_contribution_not_enough"},
        {"a plain member", 4, 2, 5000, TechnologyRaise::NoPermission,
         "guild_insufficient_permissions_1"},
        {"at level 20", 20, 0, 999999, TechnologyRaise::AtTop, "max_level_1"},
        {"above the top reads the top", 25, 0, 999999, TechnologyRaise::AtTop, "max_level_1"},
    };
    for (const TreeCase& c : trees) {
        SCOPED_TRACE(c.name);
        auto r = config::technologyTreeRaise(tree, c.level, c.job, c.pool);
        EXPECT_EQ(r.decision, c.decision);
        EXPECT_EQ(r.tipKey, c.tip);
    }

    // Levels 0 to 2: contribution 1000 at level 0, guild coins at level 1.
    Value skill = makeMap({{0, makeMap({{"maxLevel", 2}, {"cost", 1000}, {"openTLevel", 1}})},
                           {1, makeMap({{"maxLevel", 2},
                                        {"cost", makeList({makeList({10007, 300})})},
                                        {"openTLevel", 3}})},
                           {2, makeMap({{"maxLevel", 2}, {"openTLevel", 3}})}});
    struct SkillCase {
        const char* name;
        int64_t tree;
        int64_t treeLevel;
        int64_t level;
        int64_t job;
        int64_t pool;
        int64_t coins;
        TechnologyRaise decision;
    };
    // Tree 1 asks for a guild office, while any member may raise a skill of tree 2. A numeric cost
    // is paid from the pool, and a list cost from the items held: 300 coins pass with an empty
    // pool, and 299 fail with a pool of 999999. The tree level needed comes from the skill's
    // current row, so leaving level 1 takes tree level 3.
    const SkillCase skills[] = {
        {"manage skill by the leader", 1, 1, 0, 0, 1000, 0, TechnologyRaise::Allowed},
        {"manage skill by a member", 1, 1, 0, 2, 1000, 0, TechnologyRaise::NoPermission},
        {"policy skill by a member", 2, 1, 0, 2, 1000, 0, TechnologyRaise::Allowed},
        {"pool short", 2, 1, 0, 2, 999, 0, TechnologyRaise::NotEnough},
        {"tree below the row's level", 2, 2, 1, 2, 0, 300, TechnologyRaise::TreeTooLow},
        {"item price held", 2, 3, 1, 2, 0, 300, TechnologyRaise::Allowed},
        {"item price short", 2, 3, 1, 2, 999999, 299, TechnologyRaise::NotEnough},
        {"at the top", 2, 3, 2, 0, 999999, 999, TechnologyRaise::AtTop},
    };
    for (const SkillCase& c : skills) {
        SCOPED_TRACE(c.name);
        // Coins are the one item held, so a price looked up under another id would find 0. The
        // lambda refers to the current case and must not outlive this pass of the loop.
        config::HeldCount held = [&](int64_t id) { return id == 10007 ? c.coins : 0; };
        EXPECT_EQ(
            config::technologySkillRaise(c.tree, c.treeLevel, skill, c.level, c.job, c.pool, held)
                .decision,
            c.decision);
    }
}

}  // namespace

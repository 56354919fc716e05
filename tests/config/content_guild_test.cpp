// Content checks of the shipped guild tables.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "config/item_count.h"
#include "config/row_index.h"
#include "shipped_tables.h"

namespace {

using Counts = std::vector<config::ItemCount>;

// Binds the guild tests to the shipped tables. Expected values are written out in the tests rather
// than derived from the tables, so a changed cell fails here until the expectation is changed with
// it.
class GuildContent : public ShippedTables {};

TEST_F(GuildContent, LevelsDonationsAndWorshipAreTranscribed) {
    // The columns are needCtbt, maxCtbt and dailyMaxCtbt; the line at index lv - 1 belongs to
    // level lv. Level 1 needs 0, being the level a guild starts from.
    const int64_t levels[20][3] = {
        {0, 18000, 6000},        {5000, 36000, 7000},     {10000, 54000, 8000},
        {14000, 78000, 9000},    {18000, 102000, 10000},  {22000, 132000, 12000},
        {60000, 162000, 20000},  {70000, 210000, 22000},  {100000, 240000, 24000},
        {100000, 270000, 26000}, {120000, 300000, 28000}, {140000, 330000, 30000},
        {160000, 360000, 32000}, {180000, 390000, 34000}, {200000, 420000, 36000},
        {220000, 450000, 38000}, {240000, 480000, 40000}, {260000, 510000, 42000},
        {280000, 540000, 44000}, {300000, 570000, 46000}};
    EXPECT_EQ(table("guild_levelup").asTable().size(), 20u);
    for (int lv = 1; lv <= 20; ++lv) {
        Value r = row("guild_levelup", lv);
        EXPECT_EQ(r.getInt("needCtbt"), levels[lv - 1][0]) << lv;
        EXPECT_EQ(r.getInt("maxCtbt"), levels[lv - 1][1]) << lv;
        EXPECT_EQ(r.getInt("dailyMaxCtbt"), levels[lv - 1][2]) << lv;
    }
    // Shared by two tables whose rewards differ: for donations a is getCtbt and b is getGuildCoin,
    // for worship a is getPveStamina and b is targetGetSilver.
    struct Tier {
        config::ItemCount cost;
        int64_t a, b;
    };
    const Tier donate[] = {
        {{10001, 10000}, 15, 10}, {{10001, 30000}, 45, 30}, {{10002, 100}, 90, 60}};
    // The first tier costs 0 of item 10001. The entry is still expected in the parsed cost, so a
    // zero amount must not be dropped from the list.
    const Tier worship[] = {
        {{10001, 0}, 15, 1000}, {{10001, 30000}, 30, 10000}, {{10002, 120}, 100, 20000}};
    for (int t = 1; t <= 3; ++t) {
        Value d = row("guild_donate", t), w = row("guild_worship", t);
        EXPECT_EQ(config::itemCounts(d.get("cost")), Counts{donate[t - 1].cost});
        EXPECT_EQ(d.getInt("getCtbt"), donate[t - 1].a);
        EXPECT_EQ(d.getInt("getGuildCoin"), donate[t - 1].b);
        EXPECT_EQ(config::itemCounts(w.get("cost")), Counts{worship[t - 1].cost});
        EXPECT_EQ(w.getInt("getPveStamina"), worship[t - 1].a);
        EXPECT_EQ(w.getInt("targetGetSilver"), worship[t - 1].b);
    }
    // 35 emblem codes in four variants each, variant 1 to 4 within a code.
    EXPECT_EQ(table("guild_icon").asTable().size(), 140u);
    std::set<std::string> codes;
    for (int n = 1; n <= 140; ++n) {
        std::string name = row("guild_icon", n).getString("name");
        // Must come before the substr calls: for a name shorter than two characters size() - 2
        // would wrap around and substr would throw.
        ASSERT_GT(name.size(), 2u);
        // Variants cycle with the row number: rows 1 to 4 end in _1 to _4, row 5 starts again at
        // _1 and row 140 ends in _4.
        EXPECT_EQ(name.substr(name.size() - 2), "_" + std::to_string((n - 1) % 4 + 1)) << n;
        codes.insert(name.substr(0, name.size() - 2));
    }
    // The set drops the repeats of a code, so 140 rows must leave 35 distinct codes.
    EXPECT_EQ(codes.size(), 35u);
}

TEST_F(GuildContent, TechnologyTreesAndSkills) {
    // Turns the flat rows into a lookup by tree id and then level, which getPath({t, lv}) follows
    // below.
    Value trees = config::indexRows(table("guild_keji_exp"), {{"id"}, {"level"}});
    // Three trees with the levels 0 to 20 make 3 × 21 = 63 rows.
    EXPECT_EQ(table("guild_keji_exp").asTable().size(), 63u);
    EXPECT_TRUE(row("guild_keji_exp", 2).isNil());  // keys begin at 3
    for (int t = 1; t <= 3; ++t)
        for (int lv = 0; lv <= 20; ++lv) {
            Value r = trees.getPath({t, lv});
            ASSERT_TRUE(r.isTable()) << t << "/" << lv;
            EXPECT_EQ(r.getInt("maxLevel"), 20);
            // The exp cell holds the amount for the next level: 1000 at level 0, 20000 at level
            // 19. Level 20 has no next level, so the cell must be absent and the default of -1
            // comes back.
            EXPECT_EQ(r.getInt("exp", -1), lv < 20 ? 1000 * (lv + 1) : -1) << t << "/" << lv;
            EXPECT_EQ(r.getString("name"), "kejishu_name_" + std::to_string(t));
        }

    Value skills = config::indexRows(table("guild_keji_item"), {{"id"}, {"skillId"}, {"level"}});
    std::vector<std::string> bad;
    skills.asTable().forEach([&](const Value& tree, const Value& bySkill) {
        bySkill.asTable().forEach([&](const Value& skill, const Value& levels) {
            const std::string name = tree.describe() + "," + skill.describe();
            // The level 0 row gives the top level the other rows are measured against. Without
            // that cell max is -1, which is reported just below, and the loop over the levels
            // doesn't run.
            const int64_t max = levels.get(0).getInt("maxLevel", -1);
            if (max < 1 || static_cast<int64_t>(levels.asTable().size()) != max + 1)
                bad.push_back(name + ": levels");
            for (int64_t lv = 0; lv <= max; ++lv) {
                Value r = levels.get(lv);
                if (r.getInt("maxLevel") != max) bad.push_back(name + ": maxLevel differs");
                // A row's cost pays for the step to the next level, so it must be present below
                // the top and absent at the top. Either violation is reported.
                if (r.get("cost").isNil() != (lv == max))
                    bad.push_back(name + ": cost below the top only");
                Value cost = r.get("cost");
                // A cost may be a plain whole number or a list of items. One that is neither, such
                // as a list without a readable first item, is reported.
                if (!cost.isNil() && !cost.isIntegral() && !config::firstItemCount(cost))
                    bad.push_back(name + ": cost");
                // Skills of tree 3 must name an attribute in funcId at every level; a 0 there is
                // reported.
                if (tree.toInt() == 3 && r.getInt("funcId") == 0)
                    bad.push_back(name + ": war skill without attribute");
            }
            if (levels.get(0).getNumber("value") != 0) bad.push_back(name + ": value at level 0");
        });
    });
    EXPECT_TRUE(bad.empty()) << joinLines(bad);
    // The ids of tree 1 run to 10 without a demand for 9, whereas tree 2 must have 1 to 11 in
    // full.
    for (int s : {1, 2, 3, 4, 5, 6, 7, 8, 10})
        EXPECT_TRUE(skills.getPath({1, s, 0}).isTable()) << "1," << s;
    for (int s = 1; s <= 11; ++s)
        EXPECT_TRUE(skills.getPath({2, s, 0}).isTable()) << "2," << s;

    // The rows given for the first Manage skills.
    Value s1 = skills.getPath({1, 1});
    EXPECT_EQ(s1.asTable().size(), 2u);
    EXPECT_EQ(s1.get(0).getInt("cost"), 200);
    EXPECT_EQ(s1.get(0).getInt("openTLevel"), 1);
    EXPECT_EQ(s1.get(1).getNumber("value"), 1);
    EXPECT_EQ(s1.get(0).getString("upLimit"), "keji_shuoming_1_1_0");
    Value s2 = skills.getPath({1, 2});
    for (int lv = 0; lv <= 4; ++lv) {
        EXPECT_EQ(s2.get(lv).getNumber("value"), lv);
        // Levels 0 to 4 need tree levels 1, 1, 2, 3 and 4: level 0 is raised to 1.
        EXPECT_EQ(s2.get(lv).getInt("openTLevel"), std::max(1, lv));
        // Level 4 is the top of this skill and has no cost to compare.
        if (lv < 4) {
            EXPECT_EQ(s2.get(lv).getInt("cost"), 1000 * (lv + 1));
        }
    }
    EXPECT_EQ(s2.get(0).getString("name"), "keji_name_1_2");
    EXPECT_EQ(s2.get(0).getString("desc"), "keji_miaoshu_1_2");
    EXPECT_EQ(s2.get(0).getString("attrName"), "keji_cebian_1_2");
    EXPECT_EQ(s2.get(0).getString("icon"), "guild_icon/keji_icon_1_2");
    Value s3 = skills.getPath({1, 3, 0});
    EXPECT_EQ(s3.getInt("maxLevel"), 2);
    EXPECT_EQ(s3.getInt("cost"), 1000);
    EXPECT_EQ(s3.getInt("openTLevel"), 3);
}

TEST_F(GuildContent, ExplorationFarmAndWarBuildings) {
    Value tasks = config::indexRows(table("guild_tansuo_renwu"), {{"id"}, {"taskId"}});
    EXPECT_EQ(table("guild_tansuo_renwu").asTable().size(), 20u);
    const double hours[] = {0.5, 0.75, 1, 1.5, 2};
    // The list for id d holds the wanted qualities of its role slots, and its length says how many
    // slots are used: two for id 2, four for ids 4 and 5.
    const std::vector<int64_t> qualities[] = {{1}, {2, 2}, {4, 3, 3}, {6, 5, 5, 5}, {7, 7, 7, 7}};
    for (int d = 1; d <= 5; ++d)
        for (int t = 1; t <= 4; ++t) {
            SCOPED_TRACE(std::to_string(d) + "/" + std::to_string(t));
            Value r = tasks.getPath({d, t});
            ASSERT_TRUE(r.isTable());
            EXPECT_DOUBLE_EQ(r.getNumber("taskTime"), hours[d - 1]);
            // The first three tasks use the texts of their own number, but task 4 uses number 5.
            const int n = t < 4 ? t : 5;
            EXPECT_EQ(r.getString("name"), "guild_tansuo_name_1_" + std::to_string(n));
            EXPECT_EQ(r.getString("des"), "guild_tansuo_desc_1_" + std::to_string(n));
            for (size_t s = 1; s <= 4; ++s) {
                const bool has = s <= qualities[d - 1].size();
                // Unused slots must be absent rather than 0. For id 2, slots 1 and 2 are filled
                // while 3 and 4 must be nil.
                EXPECT_EQ(r.get("role" + std::to_string(s) + "quality").isNil(), !has) << s;
                EXPECT_EQ(r.get("role" + std::to_string(s) + "Attrs").isNil(), !has) << s;
                if (has) {
                    EXPECT_EQ(r.getInt("role" + std::to_string(s) + "quality"),
                              qualities[d - 1][s - 1]);
                }
            }
        }
    EXPECT_EQ(tasks.getPath({2, 4}).getInt("role2Attrs"), 8);
    // The attribute cell comes in two shapes, a single number as in the line before or a list as
    // here, so readers must handle both.
    EXPECT_EQ(tasks.getPath({5, 4}).get("role3Attrs").asTable().length(), 6u);
    EXPECT_EQ(tasks.getPath({4, 2}).getInt("role1Attrs"), 3);

    // Indexed by id and then by rewardId, both shifted by one. An option is the full list of items
    // granted together, so {{10001, 10000}, {651, 5}} is one reward with two items. The lists hold
    // 2 + 6 + 5 + 5 + 7 = 25 options, matching the row count below.
    const std::vector<Counts> options[] = {
        {{{10001, 8000}}, {{10020, 4000}}},
        {{{10001, 20000}},
         {{10020, 10000}},
         {{10001, 10000}, {651, 5}},
         {{10001, 10000}, {652, 5}},
         {{10001, 10000}, {653, 5}},
         {{10001, 5000}, {658, 8}}},
        {{{4101, 1}},
         {{969, 1}, {658, 10}},
         {{969, 1}, {651, 5}},
         {{969, 1}, {652, 5}},
         {{969, 1}, {653, 5}}},
        {{{4251, 2}}, {{4303, 1}}, {{911, 3}}, {{10002, 20}, {657, 5}}, {{10002, 20}}},
        {{{4253, 2}},
         {{4305, 1}},
         {{913, 2}},
         {{10002, 50}, {970, 1}},
         {{10002, 50}, {657, 15}},
         {{4260, 1}},
         {{10002, 100}}}};
    Value rewards = config::indexRows(table("guild_tansuo_jiangli"), {{"id"}, {"rewardId"}});
    EXPECT_EQ(table("guild_tansuo_jiangli").asTable().size(), 25u);
    for (int d = 1; d <= 5; ++d) {
        // Catches surplus options, which the loop below would not reach since it stops at the last
        // expected one.
        EXPECT_EQ(rewards.get(d).asTable().size(), options[d - 1].size()) << d;
        for (size_t i = 1; i <= options[d - 1].size(); ++i)
            EXPECT_EQ(
                config::itemCounts(rewards.getPath({d, static_cast<int64_t>(i)}).get("reward")),
                options[d - 1][i - 1])
                << d << "/" << i;
    }

    // Lines are the ids 0 to 5 and columns the tsLv values 1 to 5. Cells of 0 are still rows in
    // the table, which makes 30 in total.
    const int64_t probs[6][5] = {{80, 20, 0, 0, 0},   {70, 20, 10, 0, 0},  {60, 20, 10, 5, 5},
                                 {45, 25, 15, 10, 5}, {40, 25, 15, 15, 5}, {29, 28, 18, 15, 10}};
    Value chances = config::indexRows(table("guild_tansuo_gailv"), {{"id"}, {"tsLv"}});
    EXPECT_EQ(table("guild_tansuo_gailv").asTable().size(), 30u);
    for (int i = 0; i <= 5; ++i) {
        int64_t sum = 0;
        for (int d = 1; d <= 5; ++d) {
            EXPECT_EQ(chances.getPath({i, d}).getInt("prob"), probs[i][d - 1]) << i << "/" << d;
            sum += chances.getPath({i, d}).getInt("prob");
        }
        // Sums what the table holds, so the chances of one id must fill exactly 100.
        EXPECT_EQ(sum, 100) << i;
    }

    EXPECT_EQ(table("guild_tuntian").asTable().size(), 3u);
    // The keys of this table start at 0, so the formulas use k directly: costs of 40, 60 and 80
    // and stamina of 20, 30 and 40. The notice texts count from 1, hence the k + 1.
    for (int k = 0; k <= 2; ++k) {
        Value r = row("guild_tuntian", k);
        EXPECT_EQ(config::itemCounts(r.get("cost")), (Counts{{10007, 40 + 20 * k}}));
        EXPECT_EQ(r.getInt("getPveStmina"), 20 + 10 * k);
        EXPECT_EQ(r.getInt("growthTime"), 240);
        EXPECT_EQ(r.getInt("recoveryTime"), 480);
        EXPECT_EQ(r.getString("notice"), "tuntian_fei_tip" + std::to_string(k + 1));
    }

    // The columns are a1, a2, a3 and maxTeamNumber. A -1 means the cell is absent, since the reads
    // of a1 and a2 pass -1 as the default; the first two buildings have neither.
    const double build[6][4] = {{-1, -1, 50, 20}, {-1, -1, 50, 5},  {5, 0.05, 0, 10},
                                {7, 0.05, 0, 10}, {6, 0.05, 0, 10}, {8, 0.05, 0, 10}};
    EXPECT_EQ(table("guild_war_build").asTable().size(), 6u);
    for (int n = 1; n <= 6; ++n) {
        Value r = row("guild_war_build", n);
        EXPECT_DOUBLE_EQ(r.getNumber("a1", -1), build[n - 1][0]) << n;
        EXPECT_DOUBLE_EQ(r.getNumber("a2", -1), build[n - 1][1]) << n;
        EXPECT_DOUBLE_EQ(r.getNumber("a3"), build[n - 1][2]) << n;
        EXPECT_EQ(r.getInt("maxTeamNumber"), static_cast<int64_t>(build[n - 1][3])) << n;
    }
}

// The warehouse takes hero fragments only, each donated and taken out at a price above 0 (the
// sample lacks the items of some rows: the screens show no such item).
TEST_F(GuildContent, TheWarehouseTakesFragmentsAndPricesEveryRow) {
    const Value rows = table("guild_store");
    ASSERT_EQ(rows.asTable().size(), 32u);
    rows.asTable().forEach([&](const Value& id, const Value& r) {
        EXPECT_GT(r.getInt("buyCost"), 0) << id.describe();
        EXPECT_GT(r.getInt("donateGet"), 0) << id.describe();
        // Rows that can't be donated, or whose item isn't in the item table, skip the fragment
        // check. Their prices have been checked by then.
        if (r.getInt("canDonate") != 1 || !row("item", id).isTable()) return;
        EXPECT_EQ(row("item", id).getInt("itemType"), 2) << id.describe() << " is no fragment";
    });
    // One row for either value of the flag, so a canDonate column that reads the same everywhere
    // can't pass.
    EXPECT_EQ(row("guild_store", 101).getInt("canDonate"), 1);
    EXPECT_EQ(row("guild_store", 5005).getInt("canDonate"), 0);
}

}  // namespace

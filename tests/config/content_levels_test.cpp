// Content checks of the shipped player level, stamina, VIP and hero training tables: the rows as
// the game fixes them, and the rows the sample adds in their form.
#include <gtest/gtest.h>

#include <vector>

#include "config/item_count.h"
#include "shipped_tables.h"

namespace {

using config::ItemCount;

// Compares the shipped level, VIP and training tables with values written out here. Each test
// checks sampled or complete rows against a list, then loops over the table for a rule that the
// rows must keep, such as a formula, a rising order or a fixed sum. Row counts are checked as
// well, so that added or lost rows show up. The tests only read the tables and do not depend on
// each other's order.
class LevelContent : public ShippedTables {};

TEST_F(LevelContent, StaminaCapAndGrantByLevel) {
    Value stamina = table("levelup_stamina");
    EXPECT_EQ(stamina.asTable().size(), 100u);
    const struct {
        int64_t level;
        int64_t cap;
        int64_t grant;
    } cases[] = {
        {1, 60, 0},     {2, 62, 14},    {3, 63, 16},     {5, 65, 20},
        {6, 66, 22},    {12, 72, 22},   {13, 73, 24},    {14, 74, 26},
        {61, 121, 120}, {62, 122, 120}, {100, 160, 120}, {101, 0, 0},  // no row: read as empty
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Value r = row("levelup_stamina", c.level);
        // Levels 0 and 101 lie just outside the table: there is no row, and both cells then read
        // as 0.
        EXPECT_EQ(r.isTable(), c.level >= 1 && c.level <= 100);
        EXPECT_EQ(r.getInt("pve_stamina_max"), c.cap);
        EXPECT_EQ(r.getInt("pve_stamina_regen"), c.grant);
    }
    // Every row follows the given rule, not only the sampled ones.
    for (int64_t level = 2; level <= 100; ++level) {
        SCOPED_TRACE(level);
        Value r = row("levelup_stamina", level);
        EXPECT_EQ(r.getInt("pve_stamina_max"), 60 + level);
        // The pieces meet without a jump down: level 5 gives 20, levels 6 to 12 stay at 22, level
        // 13 gives 24, level 61 reaches 120, and later levels stay there.
        int64_t grant = level <= 5    ? 10 + 2 * level
                        : level <= 12 ? 22
                        : level <= 61 ? 2 * level - 2
                                      : 120;
        EXPECT_EQ(r.getInt("pve_stamina_regen"), grant);
    }
    // Rising from level 12 to 14 grants the stamina of levels 13 and 14.
    EXPECT_EQ(row("levelup_stamina", 13).getInt("pve_stamina_regen") +
                  row("levelup_stamina", 14).getInt("pve_stamina_regen"),
              24 + 26);
}

TEST_F(LevelContent, ExperienceNeedsRiseFromTheGivenRows) {
    Value exp = table("levelup_exp");
    const struct {
        int64_t level;
        int64_t player;
        int64_t card;
    } given[] = {{1, 0, 0},    {2, 6, 250},  {3, 12, 300},
                 {4, 12, 400}, {5, 18, 600}, {53, 3755, 81000}};
    for (const auto& g : given) {
        SCOPED_TRACE(g.level);
        EXPECT_EQ(row("levelup_exp", g.level).getInt("player_exp"), g.player);
        EXPECT_EQ(row("levelup_exp", g.level).getInt("card_exp"), g.card);
    }
    // The bar of the highest level reads the row after it, so that row exists too.
    Value settings = table("config");
    // Player and hero levels share this table, so the higher of the two caps decides how many rows
    // are needed.
    const int64_t top = std::max(settings.get("PLAYER_MAX_LEVEL").getInt("val"),
                                 settings.get("HERO_MAX_LEVEL").getInt("val"));
    // The cap must lie above 53, the highest level among the given rows.
    ASSERT_GT(top, 53);
    EXPECT_GE(static_cast<int64_t>(exp.asTable().length()), top + 1);
    // Level 1 has no row before it and needs 0 experience, so both comparisons start at level 2.
    for (int64_t level = 2; level <= static_cast<int64_t>(exp.asTable().length()); ++level) {
        SCOPED_TRACE(level);
        for (const char* cell : {"player_exp", "card_exp"}) {
            // Equal neighbours are allowed, since levels 3 and 4 both need 12 player experience.
            EXPECT_GE(row("levelup_exp", level).getInt(cell),
                      row("levelup_exp", level - 1).getInt(cell))
                << cell;
            EXPECT_GT(row("levelup_exp", level).getInt(cell), 0) << cell;
        }
    }
}

TEST_F(LevelContent, VipLinesAsGiven) {
    Value vip = table("vip");
    const struct {
        int64_t type;
        std::vector<int64_t> ids;
        std::vector<int64_t> functions;
    } groups[] = {
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {8, 205, 9, 10, 103, 104, 102, 132, 28, 92, 11}},
        {2,
         {51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 64, 65, 66, 67, 68, 69, 70, 71, 72},
         {10057, 10056, 10055, 10059, 10062, 10069, 10070, 10071, 10053, 10121, 10119,
          10126, 10078, 10079, 10085, 10123, 10124, 10080, 10081, 10136, 10116}},
        {3, {999}, {0}},
    };
    // Counts up to 1 + 11 + 21 + 1 = 34 over the groups. Id 63 is not among them.
    size_t rows = 1;  // 10086 below
    for (const auto& g : groups) {
        // Ids and functions are paired by position, so a difference in length must stop the test
        // before functions is indexed past its end.
        ASSERT_EQ(g.ids.size(), g.functions.size());
        rows += g.ids.size();
        for (size_t i = 0; i < g.ids.size(); ++i) {
            const int64_t id = g.ids[i];
            SCOPED_TRACE(id);
            Value r = row("vip", id);
            EXPECT_EQ(r.getInt("typeId"), g.type);
            EXPECT_EQ(r.getInt("typeFunctionId"), g.functions[i]);
            EXPECT_EQ(r.getInt("isTop"), id == 70 ? 1 : 0);
            EXPECT_EQ(r.getString("unlockKey"), "vip_function_" + std::to_string(id));
            // The line is placed by the unlock row of its feature or the allowance row it raises.
            const char* placedBy = g.type == 1   ? "function_on"
                                   : g.type == 2 ? "function_times"
                                                 : "";
            // Type 3 has the empty name and is skipped: its function is 0 and no placing row is
            // looked up.
            if (*placedBy) {
                EXPECT_TRUE(row(placedBy, g.functions[i]).isTable()) << placedBy;
            }
        }
    }
    // This row stands apart from the groups because it has no typeFunctionId cell at all, whereas
    // 999 has one that reads as 0.
    Value service = row("vip", 10086);
    EXPECT_EQ(service.getInt("typeId"), 4);
    EXPECT_TRUE(service.get("typeFunctionId").isNil());
    EXPECT_EQ(service.getString("unlockKey"), "vip_function_10086");
    // An exact count, so a VIP row that is not listed above fails the test too.
    EXPECT_EQ(vip.asTable().size(), rows);
    EXPECT_EQ(rows, 34u);
}

TEST_F(LevelContent, TrainingCapsAndCostsByRank) {
    Value training = table("peiyang");
    EXPECT_EQ(training.asTable().length(), 15u);
    const struct {
        int64_t rank;
        // In the order of capCells below; the two arrays are read with the same index.
        int64_t caps[5];
        // The number of item 10001 in typeCost2, while gold is the number of item 10002 in
        // typeCost3.
        int64_t silver;
        int64_t gold;
    } rows[] = {
        {1, {0, 0, 0, 0, 0}, 3000, 10},
        {5, {0, 0, 0, 0, 0}, 3000, 10},
        {6, {277, 116, 140, 40, 58}, 3000, 10},
        {7, {648, 264, 328, 91, 129}, 3500, 10},
        {8, {1169, 499, 626, 165, 268}, 4000, 10},
        {9, {1660, 700, 886, 234, 370}, 4500, 14},
        {10, {2733, 1143, 1444, 439, 584}, 5000, 18},
        {11, {3462, 1433, 1824, 549, 723}, 5500, 22},
        {12, {5163, 2142, 2724, 811, 1025}, 6000, 26},
        {13, {6187, 2545, 3254, 963, 1207}, 6500, 30},
        {14, {7674, 3523, 4502, 1177, 1483}, 7000, 40},
        {15, {9639, 4872, 6300, 1436, 1871}, 8000, 40},
    };
    const char* capCells[] = {"hpMax", "attackMax", "magicAttackMax", "defenceMax",
                              "magicDefenceMax"};
    // Ranks 2 to 4 are not listed, so their costs are not compared; the loop further down covers
    // all 15 ranks.
    for (const auto& c : rows) {
        SCOPED_TRACE(c.rank);
        Value r = row("peiyang", c.rank);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(r.getInt(capCells[i]), c.caps[i]) << capCells[i];
        // The costs as the panel reads them, whether a cell holds one pair or a list of pairs.
        EXPECT_EQ(config::itemCounts(r.get("typeCost1")), (std::vector<ItemCount>{{925, 5}}));
        // Vectors are compared in order, so 925 must come before 10001. For rank 9 the cell must
        // read as 3 of 925 and 4500 of 10001.
        EXPECT_EQ(config::itemCounts(r.get("typeCost2")),
                  (std::vector<ItemCount>{{925, 3}, {10001, c.silver}}));
        EXPECT_EQ(config::itemCounts(r.get("typeCost3")),
                  (std::vector<ItemCount>{{10002, c.gold}}));
    }
    for (int64_t rank = 1; rank <= 15; ++rank) {
        Value r = row("peiyang", rank);
        // The three cells must share out exactly 100 at every rank, so changing one means
        // adjusting another.
        EXPECT_EQ(r.getInt("up") + r.getInt("down") + r.getInt("center"), 100) << rank;
        // Training is first offered where a cap is above 0.
        EXPECT_EQ(r.getInt("hpMax") > 0, rank >= 6) << rank;
    }
    // Ranks run from 1 to 15 with nothing at either side, so a reader gets nil for rank 0 or 16.
    EXPECT_TRUE(row("peiyang", 0).isNil());
    EXPECT_TRUE(row("peiyang", 16).isNil());
}

}  // namespace

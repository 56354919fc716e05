/*
 * Checks the training panel's rules against the shipped peiyang table, whose rows are keyed by
 * official rank. The rank picks the caps, the trained values from the trans list are set against
 * them line by line, and the result says whether the panel is open and whether training is still
 * offered. A second test multiplies the cost of one training by the number of trainings for three
 * ways.
 */
#include "config/training.h"

#include <gtest/gtest.h>

#include <vector>

#include "shipped_tables.h"

namespace {

using config::ItemCount;
using config::TrainingWay;

class TrainingRules : public ShippedTables {};

TEST_F(TrainingRules, CapsByOfficialRank) {
    // Open and offered differ: ranks 1 to 5 open the panel with every line at a cap of 0, so there
    // is nothing to train.
    const struct {
        const char* what;
        int64_t rank;
        const char* trans;
        bool open;
        bool offered;
        // Follows the order of kTrainedAttrs and stays empty for a closed panel.
        std::vector<bool> atCap;
    } cases[] = {
        {"rank 0 closes the panel", 0, "[]", false, false, {}},
        {"a rank without a row", 16, "[]", false, false, {}},
        {"ranks 1 to 5 cap at 0", 5, "[]", true, false, {true, true, true, true, true}},
        {"rank 6 is the first to train", 6, "[]", true, true, {false, false, false, false, false}},
        {"some at their caps", 6, "[277, 100, 140]", true, true, {true, false, true, false, false}},
        {"every one at its cap",
         6,
         "[277, 116, 140, 40, 58]",
         true,
         false,
         {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto caps = config::trainingCaps(table("peiyang"), c.rank, fixture::table(c.trans));
        EXPECT_EQ(caps.open, c.open);
        EXPECT_EQ(caps.offered, c.offered);
        // A closed case has no atCap entries to index.
        if (!c.open) continue;
        for (size_t i = 0; i < caps.lines.size(); ++i)
            EXPECT_EQ(caps.lines[i].atCap, c.atCap[i]) << config::kTrainedAttrs[i];
    }
    auto rank6 = config::trainingCaps(table("peiyang"), 6, fixture::table("[277, 100]"));
    EXPECT_EQ(rank6.lines[0].value, 277);
    EXPECT_EQ(rank6.lines[0].cap, 277);
    EXPECT_EQ(rank6.lines[1].value, 100);
    EXPECT_EQ(rank6.lines[1].cap, 116);
    EXPECT_EQ(rank6.lines[4].value, 0);
    EXPECT_EQ(rank6.lines[4].cap, 58);
}

TEST_F(TrainingRules, CostOfSeveralTrainings) {
    Value rank15 = row("peiyang", 15);
    // One silver training costs 3 of item 925 and 8000 of item 10001, so ten cost 30 and 80000.
    EXPECT_EQ(config::trainingCost(rank15, TrainingWay::Silver, 10),
              (std::vector<ItemCount>{{925, 30}, {10001, 80000}}));
    // The first way's cost is one pair, not a list of pairs.
    EXPECT_EQ(config::trainingCost(rank15, TrainingWay::Common, 5),
              (std::vector<ItemCount>{{925, 25}}));
    EXPECT_EQ(config::trainingCost(rank15, TrainingWay::Advanced, 1),
              (std::vector<ItemCount>{{10002, 40}}));
    // A nil row gives an empty cost list, not an error.
    EXPECT_TRUE(config::trainingCost(Value(), TrainingWay::Common, 10).empty());
}

}  // namespace

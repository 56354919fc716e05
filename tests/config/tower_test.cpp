/*
 * Builds a small floor table and tower records by hand and checks what the config functions derive
 * from them. A record goes in together with the floor table and the tower's number, and out come
 * the current floor, the finished flag and the milestone chest to show. The second half feeds
 * single floor rows to the immunity and hero admission rules, which need no record.
 */
#include "config/tower.h"

#include <gtest/gtest.h>

#include <string>

#include "store_fixture.h"

namespace {

// Four floors, milestone chests on floors 2 and 4.
Value floors() {
    // Floors 1 and 3 have empty rows: they count towards the four floors but offer no chest.
    return fixture::table(R"({"1": {}, "2": {"lineReward": [[10002, 20]]}, "3": {},
                              "4": {"lineReward": [[10002, 40]]}})");
}

// The tower record of tower 2 with floors passed and claimed milestone floors.
Value record(int64_t passed, std::string_view claimed) {
    // Both parts are keyed by the tower number 2, which the cases must pass as the last argument
    // to find them.
    return makeMap({{"pos", makeMap({{int64_t{2}, passed}})},
                    {"rewardLine", makeMap({{int64_t{2}, fixture::table(claimed)}})}});
}

TEST(TowerRules, ProgressAndMilestoneChest) {
    struct Case {
        int64_t passed;
        const char* claimed;  // the claimed floors, as positions of an object
        int64_t current;
        bool finished;
        const char* chest;  // "floor+" claimable, "floor" preview, "" none
    };
    // With 2 passed and nothing claimed, floor 3 is current and chest 2 is claimable. Once 2 is
    // claimed, the next milestone is 4, a preview until floor 4 is passed. After that the current
    // floor stays 4 instead of moving to 5.
    const Case cases[] = {
        {0, "{}", 1, false, "2"},
        {2, "{}", 3, false, "2+"},
        {2, R"({"1": 2})", 3, false, "4"},
        {4, R"({"1": 2})", 4, true, "4+"},
        // Every floor passed and the last milestone claimed: no enemy, no floor, no chest.
        {4, R"({"1": 2, "2": 4})", 4, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.passed) + " " + c.claimed);
        config::TowerProgress p = config::towerProgress(floors(), record(c.passed, c.claimed), 2);
        EXPECT_EQ(p.floors, 4);
        EXPECT_EQ(p.currentFloor, c.current);
        EXPECT_EQ(p.finished, c.finished);
        auto chest = config::milestoneChest(floors(), record(c.passed, c.claimed), 2);
        std::string shown =
            chest ? std::to_string(chest->floor) + (chest->claimable ? "+" : "") : "";
        EXPECT_EQ(shown, c.chest);
    }
    // A nil record starts at floor 1.
    EXPECT_EQ(config::towerProgress(floors(), Value(), 1).currentFloor, 1);
    EXPECT_EQ(config::towerTable(3), "tower_3");
}

TEST(TowerRules, ImmunityShownAndHeroesAdmitted) {
    using config::FloorImmunity;
    // A flag of 0 counts as unset, so the second row falls through to Physical; with both flags
    // set, as in the first, Magic wins.
    const std::pair<const char*, FloorImmunity> immunities[] = {
        {R"({"immuneMagicDamage": 1, "immuneDamage": 1})", FloorImmunity::Magic},
        {R"({"immuneMagicDamage": 0, "immuneDamage": 1})", FloorImmunity::Physical},
        {R"({"immuneDamage": 0})", FloorImmunity::None},
    };
    for (auto [row, expected] : immunities)
        EXPECT_EQ(config::floorImmunity(fixture::table(row)), expected) << row;

    const Value combo17 = makeMap({{"comboType", makeList({1, 7})}});
    const Value combo5 = makeMap({{"comboType", 5}});
    struct Case {
        Value heroType;
        bool admits17;
        bool admits5;
    };
    // A heroType of 0, bare or in a list, or an absent one admits everybody. The list 1, 2, 7, 8
    // covers both numbers of combo17 but lacks 5, while the single 5 matches just combo5.
    const Case cases[] = {
        {Value(0), true, true},  {makeList({0}), true, true},
        {Value(), true, true},   {makeList({1, 2, 7, 8}), true, false},
        {Value(5), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroType.describe());
        Value row = makeMap({{"heroType", c.heroType}});
        EXPECT_EQ(config::heroMayJoinFloor(row, combo17), c.admits17);
        EXPECT_EQ(config::heroMayJoinFloor(row, combo5), c.admits5);
    }
}

}  // namespace

#include "config/weapon_skill.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

// The level of a weapon's skill is the screens' and the battle's alike; past the last open
// level the weapon keeps the top level.
TEST(WeaponSkill, TheLevelInForceAtEachWeaponLevel) {
    Value levels = fixture::table(R"({"1": {"openLevel": 10}, "2": {"openLevel": 20},
                                      "3": {"openLevel": 30}})");
    const std::pair<int64_t, int64_t> cases[] = {{0, 0},  {9, 0},  {10, 1}, {19, 1}, {20, 2},
                                                 {39, 3}, {40, 3}, {41, 3}, {99, 3}, {-5, 0}};
    for (auto [weaponLevel, level] : cases)
        EXPECT_EQ(config::weaponSkillLevel(levels, weaponLevel), level) << weaponLevel;

    // A row without an open level opens at 10 x its level; a skill without rows has none.
    Value bare = fixture::table(R"({"1": {}, "2": {}})");
    EXPECT_EQ(config::weaponSkillLevel(bare, 19), 1);
    EXPECT_EQ(config::weaponSkillLevel(bare, 25), 2);
    EXPECT_EQ(config::weaponSkillLevel(Value(), 30), 0);
}

}  // namespace

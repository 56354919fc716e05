/*
 * Checks that config::weaponPower takes a nonzero server value as it is and otherwise looks the
 * qualification up in the category 10 rows of battle_power, giving 0 when there is none.
 */
#include "config/battle_power.h"

#include <gtest/gtest.h>

#include "shipped_tables.h"

namespace {

class WeaponPower : public ShippedTables {};

TEST_F(WeaponPower, ServerValueElseCategoryTenRow) {
    struct Case {
        const char* name;
        Value server;
        int64_t qualification;
        int64_t expected;
    };
    // Qualification 15 gives 4321 or 1500 depending on the server value alone, so the first two
    // rows show which source wins.
    const Case cases[] = {
        {"valued by the server", Value(4321), 15, 4321},
        {"server value 0 falls back", Value(0), 15, 1500},
        {"absent falls back", Value(), 17, 3000},
        {"no row for the qualification", Value(), 13, 0},
        // Category 4 has a row keyed {1, 5}; only category 10 holds weapon powers.
        {"other categories do not count", Value(), 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(config::weaponPower(c.server, c.qualification, table("battle_power")),
                  c.expected);
    }
}

}  // namespace

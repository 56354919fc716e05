/*
 * Checks that weapon strengthening passes when every cost is exactly covered and otherwise names
 * the first cost that falls short. The holdings sit in the fixture's currency and item tables,
 * which each case refills and then lowers by one.
 */
#include "uieasy/condition_easy.h"

#include <gtest/gtest.h>

#include "kit_widgets.h"
#include "uieasy/table.h"

namespace {

using namespace uieasy;

constexpr int64_t kSilver = 10001;

class ConditionEasy : public KitWidgets {};

TEST_F(ConditionEasy, WeaponStrengtheningNamesTheFirstShortCost) {
    // Weapon 1 at level 1: 1500 silver, 5 chips (item 5101), 5 of 651, 5 of 652, 5 of 658.
    auto enough = [&] {
        currencies_.set(kSilver, Value(1500));
        for (int64_t id : {5101, 651, 652, 658})
            items_.set(id, Value(5));
    };
    const struct {
        const char* name;
        // Zero means that nothing is short.
        int64_t shortItem;
        bool ok;
        const char* reason;
    } cases[] = {
        {"all held", 0, true, ""},
        {"silver", kSilver, false, "silver"},
        {"chips", 5101, false, "chip"},
        {"the second item", 652, false, "item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enough();
        if (c.shortItem == kSilver)
            currencies_.set(kSilver, Value(1499));
        else if (c.shortItem)
            items_.set(c.shortItem, Value(4));
        const StrengthenCheck check = checkWeaponStrengthen(Value(1), Value(1));
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.reason, c.reason);
    }
    // A level without a row costs nothing.
    currencies_ = makeTable();
    EXPECT_TRUE(checkWeaponStrengthen(Value(1), Value(99)).ok);

    // Through the table: {true} or {false, reason}.
    uieasy::Table t;
    addConditionEasy(t);
    const Value check = t.call("checkWeaponStrengthen", Value(1), Value(99));
    EXPECT_TRUE(check.get(1).truthy());
}

}  // namespace

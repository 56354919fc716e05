// The handbook's data rules: the tab lists, the name's blank, the fragment progress towards the
// next star step and the hero's weapon.

#include "views/city/card/handbook_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

using ::testing::ElementsAre;

// Checks the handbook's rules as plain functions on small hand-made tables, without opening a
// screen. The tab lists read the card_handbook table and ask a callback for each hero's
// qualification, so a test decides both. The cached variant keeps its lists beyond a single call,
// which is why its test resets the cache before and after. The name, fragment and weapon rules
// depend on their arguments alone.
TEST(HandbookData, TabListsByIdWithoutQualificationUnder14) {
    // The rows are out of order on purpose of the sort: the lists must come by id. Heroes 9 and 4,
    // with isOpen 0 and 3, are left out, while 1 and 2 both count as open.
    fixture::ScopedStore store({{"card_handbook", R"({"7": {"isOpen": 1}, "3": {"isOpen": 2},
        "5": {"isOpen": 1}, "9": {"isOpen": 0}, "4": {"isOpen": 3}, "6": {"isOpen": 1}})"}});
    const auto q = [](int64_t id) -> Value {
        if (id == 7) return Value(int64_t{17});
        if (id == 5) return Value(int64_t{15});
        return Value();  // 3 and 6: none
    };
    const Value handbook = tsv::common("card_handbook");
    // Tab 0 takes all open heroes whatever their qualification.
    EXPECT_THAT(handbook_data::tabHeroes(handbook, 0, q), ElementsAre(3, 5, 6, 7));
    EXPECT_THAT(handbook_data::tabHeroes(handbook, 17, q), ElementsAre(7));
    // Heroes 3 and 6 have no qualification and land under 14; a tab that nobody matches, such as
    // 16, gives an empty list.
    EXPECT_THAT(handbook_data::tabHeroes(handbook, 14, q), ElementsAre(3, 6));
    EXPECT_THAT(handbook_data::tabHeroes(handbook, 16, q), ElementsAre());
}

TEST(HandbookData, TabListsAreKeptUntilTheTablesLoadAgain) {
    // Lists left by an earlier test would otherwise be returned here.
    handbook_data::resetTabCache();
    const auto none = [](int64_t) { return Value(); };
    {
        fixture::ScopedStore store({{"card_handbook", R"({"1": {"isOpen": 1}})"}});
        EXPECT_THAT(handbook_data::cachedTabHeroes(0, none), ElementsAre(1));
        // The same load keeps the list even when the rows change under it.
        tsv::common("card_handbook").set(Value(int64_t{2}), makeMap({{"isOpen", 1}}));
        EXPECT_THAT(handbook_data::cachedTabHeroes(0, none), ElementsAre(1));
    }
    fixture::ScopedStore reloaded(
        {{"card_handbook", R"({"1": {"isOpen": 1}, "2": {"isOpen": 1}})"}});
    // The second store counts as a new load, so the list is built again and hero 2 appears.
    EXPECT_THAT(handbook_data::cachedTabHeroes(0, none), ElementsAre(1, 2));
    handbook_data::resetTabCache();
}

TEST(HandbookData, ASixByteNameGetsABlankInItsMiddle) {
    // The rule counts bytes, not characters: exactly six bytes are split after the third, which
    // falls between two three-byte characters but also cuts "Archer". Three, seven or no bytes
    // stay as they are.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"\xE5\xA4\xA7\xE4\xB9\x94", "\xE5\xA4\xA7 \xE4\xB9\x94"},  // two three-byte characters
        {"Archer", "Arc her"},
        {"Kay", "Kay"},
        {"Merlins", "Merlins"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handbook_data::spacedName(c.name), c.shown) << c.name;
}

TEST(HandbookData, TheFragmentsTowardsTheNextStep) {
    // Star 1 has 3 steps costing 2, 4, 6; star 2 has 5 steps.
    const Value starAttr =
        makeMap({{1, makeMap({{1, makeMap({{"maxStarStep", 3}, {"costFragmentNum", 2}})},
                              {2, makeMap({{"maxStarStep", 3}, {"costFragmentNum", 4}})},
                              {3, makeMap({{"maxStarStep", 3}, {"costFragmentNum", 6}})}})},
                 {2, makeMap({{1, makeMap({{"maxStarStep", 5}, {"costFragmentNum", 10}})}})}});
    // The cost is that of the step after the current one. At star 1, step 1 the next costs 4, so 1
    // held gives 25 percent. At step 3 of 3 the step stays at 3 with cost 6, and 12 held would be
    // 200 percent but is cut to 100.
    const struct {
        const char* name;
        std::optional<std::pair<int64_t, int64_t>> standing;
        double held;
        bool atMax;
        double cost;
        double percent;
    } cases[] = {
        {"not owned: star 1's first step", std::nullopt, 1, false, 2, 50},
        {"owned at step 1", std::pair<int64_t, int64_t>{1, 1}, 1, false, 4, 25},
        {"the step is capped at the star's last", std::pair<int64_t, int64_t>{1, 3}, 12, false, 6,
         100},
        {"at the top star", std::pair<int64_t, int64_t>{5, 0}, 3, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the top star; a hero standing there has no next step, so cost and
        // percent are 0 and no row for star 5 is needed.
        const auto p = handbook_data::fragmentProgress(c.standing, starAttr, c.held, 5);
        EXPECT_EQ(p.atMaxStar, c.atMax);
        EXPECT_EQ(p.cost, c.cost);
        EXPECT_EQ(p.percent, c.percent);
    }
}

TEST(HandbookData, TheHerosWeaponIsTheLowestShownOne) {
    const Value weapons =
        makeList({makeMap({{"connectHeroId", 1}, {"hide", 1}}), makeMap({{"connectHeroId", 2}}),
                  makeMap({{"connectHeroId", 1}}), makeMap({{"connectHeroId", 1}})});
    // Weapon ids are positions in the list counted from 1. Row 1 belongs to hero 1 but is hidden,
    // so row 3 wins over row 4.
    EXPECT_EQ(handbook_data::heroWeapon(weapons, 1), 3);
    EXPECT_EQ(handbook_data::heroWeapon(weapons, 2), 2);
    EXPECT_EQ(handbook_data::heroWeapon(weapons, 5), std::nullopt);
}

}  // namespace

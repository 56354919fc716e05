// The gem screens' rules over the player's records: the choice's entries, order and filter, the
// upgrade display and the ore's pace.

#include "views/city/suit_gem/gem_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem_fixture.h"
#include "uieasy/strict_weak_order.h"
#include "utils/langtool.h"

namespace {

using test::gemRecord;
using test::treasureEntry;

class GemRules : public test::GemFixture {};

TEST_F(GemRules, EntriesKnowTheirBoundHeroBaseAttributeAndGroup) {
    setTreasures(makeMap({{"1", treasureEntry(40001, 1, 7, 0, makeList({1}))},
                          {"2", treasureEntry(40002, 1, 0, 0, makeList({2}))}}));
    Value second = gemRecord(70016, 1, 2, 3);
    // The first base line of attribute 1 to 3 is read, here a second line ahead of the main one.
    second.get(6).asTable().insertAt(1, makeList({2, 2, 5, 10}));
    setGems(makeMap({{"1", gemRecord(70015, 1, 1, 2)},
                     {"2", second},
                     {"3", gemRecord(70012, 1, 0, 1)},
                     {"4", gemRecord(70012, 1, -1, 1)},
                     {"version", 3}}));
    const std::vector<gem::Entry> entries = gem::choiceEntries();
    ASSERT_EQ(entries.size(), 3u);  // not the negative holder, not the other key
    for (const gem::Entry& e : entries) {
        SCOPED_TRACE(e.gemId.describe());
        const int64_t id = e.gemId.asInt();
        EXPECT_EQ(e.boundHero, id == 1 ? Value(7) : Value());
        EXPECT_EQ(e.baseAttr, id == 1 ? 2 : id == 2 ? 2 : 1);
        EXPECT_EQ(e.quality, id == 1 ? 5 : id == 2 ? 6 : 2);
    }
    const gem::Shown byTwo = gem::filterEntries(entries, 2, true);
    EXPECT_EQ(byTwo.byAttr.size(), 2u);
    EXPECT_EQ(byTwo.afterBox.size(), 1u);
    EXPECT_EQ(gem::filterEntries(entries, 0, false).afterBox.size(), 3u);
}

TEST_F(GemRules, TheChoiceOrderIsStrictOverItsSteps) {
    Value washed = gemRecord(70012, 3, 0, 2);
    washed.set(3, 4);
    Value shorter = gemRecord(70012, 3, 0, 2);
    shorter.get(6).asTable().removeAt(1);
    setGems(makeMap({
        {"1", gemRecord(70012, 1, 0, 3)},     // free before socketed
        {"2", gemRecord(70012, 9, 8, 1)},     // socketed in the higher treasure
        {"3", gemRecord(70012, 9, 5, 1)},     //
        {"4", gemRecord(70012, 3, 0, 1)},     // lower base attribute
        {"5", gemRecord(70012, 5, 0, 2)},     // higher level
        {"6", washed},                        // higher wash level
        {"7", gemRecord(70012, 3, 0, 2)},     // more lines
        {"8", shorter},                       //
        {"9", gemRecord(70012, 3, 0, 2, 1)},  // locked before unlocked, ties with 7 otherwise
    }));
    std::vector<Value> ids;
    for (int64_t i = 9; i >= 1; --i)
        ids.push_back(Value(i));
    ids.push_back(Value(99));  // no record: last
    std::vector<Value> sorted = ids;
    std::stable_sort(sorted.begin(), sorted.end(), gem::sortGems);
    std::vector<int64_t> order;
    for (const Value& v : sorted)
        order.push_back(v.asInt());
    EXPECT_EQ(order, (std::vector<int64_t>{4, 5, 6, 9, 7, 8, 1, 2, 3, 99}));
    expectStrictWeakOrdering(ids, gem::sortGems);
}

TEST_F(GemRules, TheUpgradeDisplayRunsPastTheRequirementAndStopsAtTheTop) {
    setGems(makeMap({{"1", gemRecord(70012, 1, 0)}, {"2", gemRecord(70012, 10, 0)}}));
    const std::string level = langtool::getStr(Value("level"));
    const std::string highest = "(" + langtool::getStr(Value("highest")) + ")";
    const struct {
        int64_t gem;
        double selected;
        bool marked;
        std::string levelText, expText;
        bool expShown;
        double percent;
        bool atMax;
    } cases[] = {
        {1, 0, false, level + " 1", "0/20", true, 0, false},
        {1, 10, true, level + " 1 +0", "10/20", true, 50, false},
        {1, 150, true, level + " 1 +5", "150/20", true, 100, false},
        {1, 360, true, level + " 1" + highest, "360/20", false, 100, true},
        {2, 0, false, level + " 10" + highest, "", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gem << " " << c.selected);
        const gem::UpgradeView v = *gem::upgradeView(Value(c.gem), c.selected, c.marked);
        EXPECT_EQ(v.levelText, c.levelText);
        EXPECT_EQ(v.expText, c.expText);
        EXPECT_EQ(v.expShown, c.expShown);
        EXPECT_EQ(v.percent, c.percent);
        EXPECT_EQ(v.projectedMax, c.atMax);
    }
    EXPECT_FALSE(gem::upgradeView(Value(3), 0, false));
}

TEST(GemOre, TheStoneSpeedsUpWithTheNumberOfGems) {
    const struct {
        size_t n;
        double scale;
    } cases[] = {{0, 1}, {1, 1}, {2, 1.4}, {5, 1.4}, {6, 2.2}, {7, 2.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(gem::oreTimeScale(c.n), c.scale);
    }
}

}  // namespace

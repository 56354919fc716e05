/*
 * Checks the rules that the collection screens draw from: the order of level and stage rows, group
 * positions, percentages, and the items and rewards read out of the config tables. The first tests
 * pass plain numbers and need no setup. The rest share a fixture that puts small tables in place
 * and then loads the config from them, in that order, because the lookups are derived from the
 * tables. Its rows come in near-identical pairs, so that a filter has one to keep and one to drop.
 */
#include "views/city/collection/collection_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store_fixture.h"
#include "utils/easy/config.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Keeps the order of the rows, so comparing the result checks the order as well as the flags.
std::vector<int64_t> levels(const std::vector<collection_rules::LevelRow>& rows, bool received) {
    std::vector<int64_t> out;
    for (const auto& r : rows)
        if (r.received == received) out.push_back(r.level);
    return out;
}

// Both ends are included: range(2, 5) gives 2, 3, 4, 5. A start above the end gives an empty list.
std::vector<int64_t> range(int64_t from, int64_t to) {
    std::vector<int64_t> out;
    for (int64_t i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

TEST(CollectionLevelList, StartsAfterTheLevelAndMarksTheReachedOnes) {
    // At level 5 the list runs 6 to 40 and then 2 to 5, with those last four marked as received.
    // Level 1 has no row of its own, so levels 0 and 1 give the same list with nothing received,
    // and at 40 all 39 rows are.
    const struct {
        int64_t level;
        std::vector<int64_t> order, received;
    } cases[] = {
        {5,
         [] {
             auto v = range(6, 40);
             for (int64_t i : range(2, 5))
                 v.push_back(i);
             return v;
         }(),
         range(2, 5)},
        {0, range(2, 40), {}},
        {40, range(2, 40), range(2, 40)},
        {1, range(2, 40), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto rows = collection_rules::levelRows(c.level, 40);
        std::vector<int64_t> order;
        for (const auto& r : rows)
            order.push_back(r.level);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(levels(rows, true), c.received);
    }
    EXPECT_TRUE(collection_rules::levelRows(3, 0).empty());
}

// With 3 of 7 stages reached, 4 to 7 come first and 1 to 3 follow. With none or all reached, one
// of the two parts is empty and the plain order remains.
TEST(CollectionStageRows, UnreachedFirstThenReached) {
    EXPECT_THAT(collection_rules::stageOrder(3, 7), ElementsAre(4, 5, 6, 7, 1, 2, 3));
    EXPECT_THAT(collection_rules::stageOrder(0, 7), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_THAT(collection_rules::stageOrder(7, 7), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_THAT(collection_rules::stageOrder(9, 3), ElementsAre(1, 2, 3));  // beyond the last
    EXPECT_TRUE(collection_rules::stageOrder(2, 0).empty());
}

// The position depends on the index within a view page of six, so index 6 lands where index 0
// does.
TEST(CollectionGroupSlots, SixToAViewPage) {
    EXPECT_EQ(collection_rules::groupSlot(0), (engine::Vec2{242, 600}));
    EXPECT_EQ(collection_rules::groupSlot(5), (engine::Vec2{1273, 227}));
    EXPECT_EQ(collection_rules::groupSlot(6), (engine::Vec2{242, 600}));  // the seventh
    EXPECT_EQ(collection_rules::kGroupScale, 0.52);
}

TEST(CollectionProgress, PercentOfAnEmptyTotalIsZero) {
    // An empty total must give 0 and not a division by zero.
    EXPECT_EQ(collection_rules::percent(3, 0), 0);
    EXPECT_EQ(collection_rules::percent(78, 156), 50);
    EXPECT_TRUE(collection_rules::pairAsMap(Value("x")).isNil());
}

// The tables belong to one test at a time: put in place by the constructor, gone with the fixture.
class CollectionTables : public ::testing::Test {
protected:
    // Items 205 and 450 differ only in their id. 1201 points to weapon 7, which exists, 1202 to
    // the missing weapon 8, and 1203 to none. The keys of tujian_config are not the categories:
    // row "2" has id 3.
    CollectionTables()
        : store_({{"tujian_config", R"({
              "1": {"id": 1, "subType": 2, "maxNumber": 3, "type50reward": [2143, 1],
                    "type100reward": [2033, 2]},
              "2": {"id": 3, "subType": 14, "maxNumber": 2},
              "3": {"id": 4, "subType": 1, "maxNumber": 3, "exp": 100}
            })"},
                  {"item", R"({
              "205": {"itemType": 26, "itemQuality": 2},
              "450": {"itemType": 26, "itemQuality": 2},
              "1201": {"itemType": 17, "itemQuality": 3, "attribute2": 7},
              "1202": {"itemType": 17, "itemQuality": 3, "attribute2": 8},
              "1203": {"itemType": 17, "itemQuality": 3},
              "8011": {"itemType": 11, "itemQuality": 4, "attribute1": 1, "itemName": "a"},
              "8012": {"itemType": 11, "itemQuality": 4, "attribute1": 1, "itemName": "b"},
              "8021": {"itemType": 11, "itemQuality": 5, "attribute1": 2, "itemName": "c"},
              "8031": {"itemType": 11, "itemQuality": 5, "attribute1": 3, "itemName": "d"},
              "8041": {"itemType": 11, "itemQuality": 5, "itemName": "e"}
            })"},
                  {"weapon", R"({"7": {"id": 7}})"},
                  {"card_skin", R"({
              "1": {"id": 1, "skinId": 8011}, "2": {"id": 1, "skinId": 8012},
              "3": {"id": 2, "skinId": 8021}
            })"}}) {
        easy::loadConfig();
    }
    // The body of a destructor runs before the members are destroyed, so the lookups are dropped
    // while the tables they came from are still in place.
    ~CollectionTables() override { easy::resetDerivedLookups(); }
    fixture::ScopedStore store_;
};

TEST_F(CollectionTables, PagesListOnlyWhatTheGridShows) {
    // Equipment 401 to 499 and weapons without a weapon row are never listed.
    EXPECT_THAT(collection_rules::pageItems(1, 2), ElementsAre(205));
    EXPECT_THAT(collection_rules::pageItems(3, 14), ElementsAre(1201));
    // Neither page has a row in the tujian_config above, so the quality cannot come from that
    // table.
    EXPECT_EQ(collection_rules::pageQuality(2, 13), 2);
    EXPECT_EQ(collection_rules::pageQuality(1, 3), 3);
}

TEST_F(CollectionTables, ChestPreviewsComeFromTheFirstPage) {
    // The second argument picks the chest: 1 reads type50reward, 2 reads type100reward, each a
    // pair of item and count. Category 3's row has neither, which gives nil.
    EXPECT_EQ(collection_rules::chestPreview(1, 1).getInt(2143), 1);
    EXPECT_EQ(collection_rules::chestPreview(1, 2).getInt(2033), 2);
    EXPECT_TRUE(collection_rules::chestPreview(3, 1).isNil());
}

TEST_F(CollectionTables, SkinCardsHigherQualityFirstThenHigherId) {
    std::vector<int64_t> ids;
    // The experience of 100 comes from the page with id 4. 8021 leads with quality 5; 8012 and
    // 8011 share quality 4, so the higher id goes first.
    for (const auto& e : collection_rules::skinEntries()) {
        ids.push_back(e.itemId);
        EXPECT_EQ(e.exp, 100);
    }
    // 8031's hero has no such skin, 8041 no hero.
    EXPECT_THAT(ids, ElementsAreArray({8021, 8012, 8011}));
}

}  // namespace

/*
 * Checks the rules behind the item shop as plain functions on Value tables, with no screen and no
 * server. The rows are lists read by position: item, count, price, sold-out flag and an optional
 * limit. Bought counts come in a separate table keyed by shop and place, which both building a
 * record and marking a purchase consult. The config tables are loaded before each test.
 */
#include "views/city/shop/shop_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "config/tsv.h"
#include "log_capture.h"

namespace {

class ShopRules : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        // A fatal failure in SetUp keeps the test body from running, so no rule is tried without
        // its config.
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    }
};

Value price() {
    return makeMap({{"10002", 50}});
}

// A key such as "1_3" means shop 1, place 3. The row {983, 1, price, false, {1, 1, 3}} at place 3
// has 3 of 3 bought and is sold out, while at place 4 it has 1 of 3 and stays on sale. Only a
// limit flag of false lifts the limit; 0 does not.
TEST_F(ShopRules, AGoodsRowBecomesItsRecordOrIsHidden) {
    const Value limits = makeMap({{"1_3", 3}, {"1_4", 1}});
    const struct {
        const char* name;
        Value row;
        int64_t index;
        const char* expect;  // "hidden", or "sold out" / "on sale" with the limit when one
    } cases[] = {
        {"plain", makeList({983, 2, price(), false}), 1, "on sale"},
        {"item id as text", makeList({"983", "2", price(), false}), 1, "on sale"},
        {"sold out by the server", makeList({983, 2, price(), true}), 1, "sold out"},
        {"limit reached, element 4 false", makeList({983, 1, price(), false, makeList({1, 1, 3})}),
         3, "sold out 3/3"},
        {"limit flag 0 counts", makeList({983, 1, price(), false, makeList({0, 2, 3})}), 3,
         "sold out 3/3"},
        {"limit not reached", makeList({983, 1, price(), false, makeList({true, 1, 3})}), 4,
         "on sale 1/3"},
        {"limit flag false: unlimited", makeList({983, 1, price(), false, makeList({false, 1, 3})}),
         3, "on sale"},
        {"element 5 no list: unlimited", makeList({983, 1, price(), false, 7}), 3, "on sale"},
        {"three elements", makeList({983, 1, price()}), 1, "hidden"},
        {"item id no number", makeList({"abc", 1, price(), false}), 1, "hidden"},
        {"no row", Value(5), 1, "hidden"},
    };
    // Has to exist before the loop, since it counts the warnings the hidden rows cause.
    test::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Value> goods =
            shop::goodsRecord(c.row, 1, c.index, Value("s1"), limits);
        if (!goods) {
            EXPECT_STREQ(c.expect, "hidden");
            continue;
        }
        std::string got = goods->get("isSoldOut").truthy() ? "sold out" : "on sale";
        // A record without a limitType is unlimited, so its expected text carries no numbers.
        if (!goods->get("limitType").isNil())
            got += " " + jsonEncode(goods->get("limitBuyTimes")) + "/" +
                   jsonEncode(goods->get("limitTimes"));
        EXPECT_EQ(got, c.expect);
        // Holds for the row with "983" as text too: the record's item id is a number whichever way
        // it came.
        EXPECT_EQ(goods->getInt("itemId"), 983);
        EXPECT_EQ(goods->getInt("index"), c.index);
        EXPECT_EQ(goods->getString("sign"), "s1");
        EXPECT_EQ(jsonEncode(goods->get("cost")), R"({"itemId":10002,"price":50})");
    }
    // Every hidden row left a line.
    EXPECT_EQ(log.count(LogLevel::Warn, "[shop]"), 3u);
}

// Buying item 201 marks rows 1 and 3, which have no limit, even though their counts differ. Row 4
// has 1 of 3 bought and stays open, row 5 has 2 of 2 and is marked, and row 2 is another item. The
// mark is written into element 4 of the given rows.
TEST_F(ShopRules, APurchaseMarksEveryUnlimitedRowOfTheItemAndALimitedOneAtItsLimit) {
    Value goods = makeList({makeList({201, 1, price(), false}), makeList({202, 1, price(), false}),
                            makeList({201, 2, price(), false}),
                            makeList({201, 1, price(), false, makeList({1, 1, 3})}),
                            makeList({201, 1, price(), false, makeList({1, 1, 2})})});
    shop::markBought(goods, 1, Value(201), makeMap({{"1_4", 1}, {"1_5", 2}}));
    std::vector<bool> marked;
    for (int64_t i = 1; i <= 5; ++i)
        marked.push_back(goods.get(i).get(4).truthy());
    EXPECT_EQ(marked, (std::vector<bool>{true, false, true, false, true}));
}

// With the opening at 100 and now at 200, both ends are excluded: 150 is due, 100 and 200 are not.
// A time given as text is ignored.
TEST_F(ShopRules, OnlyRenewalsBetweenTheOpeningAndNowAreDue) {
    const auto list = [](const Value& end) {
        return makeMap({{"shop", makeMap({{"shopEndTimer", end}})}});
    };
    const std::vector<std::pair<int64_t, Value>> cache = {
        {1, list(Value(150))},     // passed after the opening
        {2, list(Value(90))},      // before the opening
        {3, list(Value(300))},     // still ahead
        {4, list(Value("150"))},   // no number: never
        {5, makeMap({{"x", 1}})},  // no list
        {6, list(Value(100))},     // at the opening
        {7, list(Value(200))},     // at now: not yet
    };
    EXPECT_EQ(shop::dueReloads(cache, 100, 200), (std::vector<int64_t>{1}));
}

// The result is ordered by id although 692 is listed first. Item 984 is not sell-only, 601 has a
// count of 0 and "x" is no item id. A nil holding gives an empty list.
TEST_F(ShopRules, TheJunkIsTheSellOnlyItemsHeld) {
    const Value items = makeMap({{"692", 5}, {"691", 3}, {"984", 40}, {"601", 0}, {"x", 2}});
    EXPECT_EQ(jsonEncode(shop::junkItems(items)), R"([{"id":691,"count":3},{"id":692,"count":5}])");
    EXPECT_EQ(shop::junkItems(Value()).asTable().length(), 0u);
}

}  // namespace

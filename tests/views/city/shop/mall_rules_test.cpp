/*
 * Checks the mall's rules as direct calls on hand-made rows and purchase records, with the server
 * clock pinned and no view opened. The raw table goes through prepareRows, which parses prices,
 * turns days into times and sorts out the pages. The other rules take rows that are already
 * prepared, so the tests that need a price give it as a list or a number instead of a string.
 * Purchase records are keyed by goods id, then by slot: slot 1 counts purchases and, on the gift
 * page, slot 3 holds the progress.
 */
#include "views/city/shop/mall_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "utils/foo/time.h"

namespace {

// The two times are 1036800 seconds apart, exactly 12 days, so day counts from the opening are
// easy to place before or after now.
constexpr double kNow = 1767225600;
constexpr double kOpening = 1766188800;

Value goods(int64_t id, int64_t page, const Value& extra = Value()) {
    Value row = makeMap({{"goodsId", id},
                         {"pageId", page},
                         {"pageName", "page " + std::to_string(page)},
                         {"price", "10002,10"},
                         {"payType", 1},
                         {"maxBuyTimes", ""}});
    if (const ::Table* t = extra.tablePtr())
        t->forEach([&](const Value& k, const Value& v) { row.set(k, v); });
    return row;
}

class MallRules : public ::testing::Test {
protected:
    // Time windows are compared with the server time, so without this the results would depend on
    // the machine's clock.
    void SetUp() override { timetool::syncServerTime(kNow); }
};

TEST_F(MallRules, PreparingSkipsBadRowsTakesTheGiftRowAndSortsThePages) {
    const Value data = makeMap({
        {"5", goods(5, 3)},
        {"2", goods(2, 1)},
        {"3", Value("not a record")},
        {"4", goods(4, 1, makeMap({{"pageId", "x"}}))},
        {"9", goods(9, 10000000, makeMap({{"price", "10002,100"}}))},
        {"8", goods(8, 10000000, makeMap({{"price", "10002,7"}}))},
        {"6", goods(6, 2, makeMap({{"vipShow", 8}}))},
    });
    // The second argument, 5, is measured against vipShow: row 6 asks for 8, so it stays in rows
    // but is left out of listed, and page 2, which has no other row, gets no entry in pages.
    const mall::PreparedMall m = mall::prepareRows(data, 5, kOpening);
    EXPECT_EQ(m.rows.size(), 3u);  // 2, 5 and 6; 3 and 4 skipped, 8 and 9 on the gift page
    EXPECT_EQ(m.listed, (std::vector<int64_t>{2, 5}));
    ASSERT_EQ(m.pages.size(), 2u);
    EXPECT_EQ(m.pages[0].id, 1);
    EXPECT_EQ(m.pages[1].id, 3);
    EXPECT_EQ(m.giftRow.getInt("goodsId"), 8);  // the lowest id
    // The price "10002,10" arrives as one string and leaves as a list of two numbers, the form the
    // later rules read.
    EXPECT_EQ(jsonEncode(m.rows.at(2).get("price")), "[10002,10]");
}

TEST_F(MallRules, DaysFromTheOpeningBecomeTimesAndTimedRowsRecordTheirState) {
    const Value data = makeMap({
        {"1", goods(1, 1, makeMap({{"beginTime", 3}, {"endTime", 400}, {"timeType", 2}}))},
        {"2", goods(2, 1, makeMap({{"beginTime", kNow + 30}}))},
        {"3", goods(3, 1)},
    });
    const mall::PreparedMall m = mall::prepareRows(data, 0, kOpening);
    // With timeType 2 the 3 means days after the opening, which is 9 days before now. The end, 400
    // days after the opening, is still ahead, so the row is admitted.
    EXPECT_EQ(m.rows.at(1).getNumber("beginTime"), kOpening + 3 * mall::kDaySeconds);
    // Row 3 has neither time, so it is not among the timed rows and its beginTime reads as empty
    // text.
    ASSERT_EQ(m.timed.size(), 2u);
    EXPECT_TRUE(m.timed[0].admitted);
    EXPECT_FALSE(m.timed[1].admitted);  // a begin alone gives no inclusive window
    EXPECT_EQ(m.rows.at(3).get("beginTime").toString(), "");
}

TEST_F(MallRules, SoldOutAndVisibilityFollowRecord27) {
    // Rows 3, 4 and 5 each wait for another goods to sell out. Goods 2 has no limit and so never
    // does, 99 does not exist and so holds nothing back, and goods 1 is done after 3 purchases.
    const std::map<int64_t, Value> rows = {
        {1, goods(1, 1, makeMap({{"maxBuyTimes", 3}}))},
        {2, goods(2, 1)},
        {3, goods(3, 1, makeMap({{"beforeGoodsId", 2}}))},
        {4, goods(4, 1, makeMap({{"beforeGoodsId", 99}}))},
        {5, goods(5, 1, makeMap({{"beforeGoodsId", 1}}))},
        {6, goods(6, 1, makeMap({{"maxBuyTimes", 1}, {"emptyHide", 1}}))},
    };
    struct Case {
        const char* name;
        Value record;
        int64_t id;
        bool soldOut;
        bool visible;
    };
    // No record at all means nothing bought, but a record whose slot 1 is missing counts as bought
    // up. Keep both cases, as they look alike and give opposite answers.
    const Case cases[] = {
        {"no record", makeTable(), 1, false, true},
        {"a record without slot 1", makeMap({{1, makeTable()}}), 1, true, true},
        {"bought up", makeMap({{1, makeMap({{1, 3}})}}), 1, true, true},
        {"left", makeMap({{1, makeMap({{1, 2}})}}), 1, false, true},
        {"unlimited", makeMap({{2, makeMap({{1, 50}})}}), 2, false, true},
        {"chained to an unlimited goods", makeTable(), 3, false, false},
        {"chained to a missing goods", makeTable(), 4, false, true},
        {"chained, its predecessor bought up", makeMap({{1, makeMap({{1, 3}})}}), 5, false, true},
        {"hidden once bought up", makeMap({{6, makeMap({{1, 1}})}}), 6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mall::isExceedTheLimit(&rows.at(c.id), c.record), c.soldOut);
        EXPECT_EQ(mall::canShowThisGoods(rows.at(c.id), rows, c.record), c.visible);
    }
    // A null row counts as sold out, whatever the record says.
    EXPECT_TRUE(mall::isExceedTheLimit(nullptr, makeTable()));
    // The card counts a missing slot as the limit, the buy panel as 0.
    EXPECT_EQ(mall::boughtCount(rows.at(1), makeMap({{1, makeTable()}})), 3);
    EXPECT_EQ(mall::boughtSlot(rows.at(1), makeMap({{1, makeTable()}})), 0);
}

TEST_F(MallRules, TheGiftBoxCountsWholeBoxesUpToItsMaximum) {
    const Value gift =
        goods(9, 10000000, makeMap({{"price", makeList({10002, 100})}, {"maxBuyTimes", 5}}));
    const Value record = makeMap({{10000000, makeMap({{3, 250}, {1, 0}})}});
    // 250 / 100 leaves 2 whole boxes, while progress keeps the full 250. A progress of 5000 would
    // make 50 boxes and is cut to the maximum of 5.
    const mall::GiftBox box = mall::giftBox(gift, record);
    EXPECT_EQ(box.boxes, 2);
    EXPECT_EQ(box.progress, 250);
    EXPECT_EQ(box.price, 100);
    EXPECT_EQ(box.currency, 10002);
    EXPECT_EQ(mall::giftBox(gift, makeMap({{10000000, makeMap({{3, 5000}})}})).boxes, 5);
    const Value cash =
        goods(9, 10000000, makeMap({{"price", 30}, {"payType", 2}, {"maxBuyTimes", 5}}));
    // A payType of 2 has a bare number as its price, so there is no currency to return, and the
    // count stands at the maximum of 5.
    EXPECT_FALSE(mall::giftBox(cash, record).currency.has_value());
    EXPECT_EQ(mall::giftBox(cash, record).boxes, 5);
}

TEST_F(MallRules, TheAllowanceAndTheBatchSteps) {
    const Value limited =
        goods(1, 1, makeMap({{"price", makeList({10002, 10})}, {"maxBuyTimes", 5}}));
    const Value unlimited = goods(2, 1, makeMap({{"price", makeList({10002, 1})}}));
    const Value free = goods(3, 1, makeMap({{"price", makeList({10002, 0})}}));
    // The smallest bound wins: 5 - 2 = 3 purchases left although 1000 pays for 100, then 25 / 10 =
    // 2 affordable out of 5, then 999 as the cap for goods without a limit. A price of 0 gives 0,
    // not an endless allowance.
    EXPECT_EQ(mall::allowance(limited, makeMap({{1, makeMap({{1, 2}})}}), 1000), 3);
    EXPECT_EQ(mall::allowance(limited, makeTable(), 25), 2);
    EXPECT_EQ(mall::allowance(unlimited, makeTable(), 5000), 999);
    EXPECT_EQ(mall::allowance(free, makeTable(), 5000), 0);

    struct Case {
        const char* name;
        int64_t count, step, allowance;
        mall::Step kind;
        int64_t next;
    };
    // Going below 1 wraps to the allowance (1 - 1 gives 5), while going above stops at it (2 + 10
    // gives 5). An allowance of 0 or less comes first and always gives 0.
    const Case cases[] = {
        {"+1", 1, 1, 5, mall::Step::By, 2},
        {"down from 1 wraps to the allowance", 1, -1, 5, mall::Step::By, 5},
        {"+10 stops at the allowance", 2, 10, 5, mall::Step::By, 5},
        {"to the maximum", 1, 0, 7, mall::Step::ToMax, 7},
        {"an allowance of 0", 0, 1, 0, mall::Step::By, 0},
        {"a negative allowance", 0, 1, -3, mall::Step::By, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mall::batchStep(c.count, c.step, c.allowance, c.kind), c.next);
    }
}

}  // namespace

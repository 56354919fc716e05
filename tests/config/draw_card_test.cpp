/*
 * Checks what the recruitment screen works out before a draw: how many draws remain until a
 * guaranteed result, which pages are offered, and whether a draw is sent, needs tickets bought
 * first or is refused. Counters come from a draw row and the player's draw record, pages from the
 * draw ids that activities open, and the decision from a row with the free draws and tickets left.
 * The two counter tests with hand-made rows need no shipped tables, while the others depend on the
 * shipped draw ids.
 */
#include "config/draw_card.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

using draw_card::DrawAction;

class DrawCardShipped : public fixture::ShippedPack {};

TEST_F(DrawCardShipped, GuaranteedResultCounters) {
    // totalDrawTimes is kept by draw type, with a ten-fold draw counted once, so it weighs ten in
    // the sum. The entries 7 and 9 hold their own counts, oTimes for the first counter and sTimes
    // for the second.
    Value record = makeMap({
        {"totalDrawTimes", makeMap({{1, 3}, {2, 2}, {3, 50}, {4, 7}})},
        {7, makeMap({{"oTimes", 15}, {"sTimes", 39}})},
        {9, makeMap({{"oTimes", 61}, {"sTimes", 0}})},
    });
    struct Case {
        int64_t drawId;
        std::optional<int64_t> first, second;
    };
    // Draws 7 and 8 share the counts stored under 7: a cycle of 60 less 15 leaves 45, and 39
    // sTimes leave one draw to go. Draw 9 has sTimes 0 and shows its whole second cycle, 50.
    const Case cases[] = {
        // 3 single and 2 ten-fold common draws are 23 draws of a cycle of 50.
        {1, 27, std::nullopt},
        {2, 27, std::nullopt},
        // 50 + 70 draws: 120 of a cycle of 50.
        {3, 30, std::nullopt},
        {7, 45, 1},
        {8, 45, 1},
        {9, 59, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawId);
        auto counters = draw_card::guaranteeCounters(tsv::commonRow("draw_card", c.drawId), record);
        EXPECT_EQ(counters.first, c.first);
        EXPECT_EQ(counters.second, c.second);
    }
    // Nothing drawn yet: a whole cycle to go.
    EXPECT_EQ(draw_card::guaranteeCounters(tsv::commonRow("draw_card", 7), Value()).first, 60);
}

TEST(DrawCardCounters, ACycleOfFiftyAfterAWholeCycleShowsFifty) {
    const Value row = makeMap({{"drawType", 3}, {"baodi1", 50}});
    // The counter is the cycle less the remainder of the draws made: 123 leaves 23, and 50 - 23 =
    // 27. After exactly 50 draws the remainder is 0, so a new cycle shows 50 and never 0.
    for (auto [made, shown] : {std::pair{0, 50}, {49, 1}, {50, 50}, {123, 27}}) {
        SCOPED_TRACE(made);
        const Value record = makeMap({{"totalDrawTimes", makeMap({{3, made}})}});
        EXPECT_EQ(draw_card::guaranteeCounters(row, record).first, shown);
    }
}

TEST(DrawCardCounters, AbsentOrZeroCycleHidesItsCounter) {
    Value record = makeMap({{9, makeMap({{"oTimes", 5}, {"sTimes", 5}})}});
    auto onlyFirst =
        draw_card::guaranteeCounters(makeMap({{"drawType", 9}, {"baodi1", 60}}), record);
    EXPECT_EQ(onlyFirst.first, 55);
    EXPECT_FALSE(onlyFirst.second);
    // A cycle of 0 has to be caught before any remainder is taken, as dividing by zero is
    // undefined. The result is an empty optional, not a count of 0.
    auto zero = draw_card::guaranteeCounters(makeMap({{"drawType", 1}, {"baodi1", 0}}), record);
    EXPECT_FALSE(zero.first);
    EXPECT_FALSE(draw_card::guaranteeCounters(
                     makeMap({{"drawType", 9}, {"baodi1", 0}, {"baodi2", 0}}), record)
                     .second);
}

TEST_F(DrawCardShipped, PagesOfferedAlwaysOrWhileAnActivityOpensThem) {
    struct Case {
        const char* what;
        std::vector<int64_t> activityDrawIds;
        std::vector<std::tuple<int64_t, int64_t, int64_t, bool>>
            expected;  // page, single, ten, featured
    };
    // Pages 1 and 2 are there without any activity. Draws 10 and 9 are given in reverse and still
    // join into page 3 with 9 as the single draw. A ten-fold id of 0 means the page has no such
    // draw, as when only 7 is open.
    const Case cases[] = {
        {"no activity", {}, {{1, 1, 2, false}, {2, 3, 4, false}}},
        {"a featured pool opened", {10, 9}, {{1, 1, 2, false}, {2, 3, 4, false}, {3, 9, 10, true}}},
        {"an activity naming a permanent draw changes nothing",
         {1},
         {{1, 1, 2, false}, {2, 3, 4, false}}},
        {"only the single draw opened", {7}, {{1, 1, 2, false}, {2, 3, 4, false}, {4, 7, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::tuple<int64_t, int64_t, int64_t, bool>> got;
        for (auto& p : draw_card::recruitmentPages(c.activityDrawIds))
            got.push_back({p.pageShowId, p.singleDrawId, p.tenDrawId, p.featured});
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(DrawCardShipped, DrawGoesAheadOnAFreeDrawOrTickets) {
    struct Case {
        const char* what;
        int64_t drawId, freeLeft, tickets;
        bool drawTicket;
        DrawAction action;
        const char* request;
        int64_t ticketCount, currency;
    };
    // A free draw goes out with 0 tickets yet still reports a ticketCount of 1. For the ten-fold
    // draw 2, five free draws do not help, and 9 tickets are one short of 10. The request is empty
    // unless the action is Send, and a currency is named only when tickets are to be bought: 10001
    // for the common draws here, 10011 for draw 7.
    const Case cases[] = {
        {"free common draw without tickets", 1, 1, 0, true, DrawAction::Send, "drawCard/draw", 1,
         0},
        {"free gold draw", 3, 1, 0, true, DrawAction::Send, "drawCard/draw", 1, 0},
        {"no free draw left", 1, 0, 0, true, DrawAction::BuyTickets, "", 1, 10001},
        {"ten-fold draws are never free", 2, 5, 9, true, DrawAction::BuyTickets, "", 10, 10001},
        {"enough tickets", 2, 0, 10, true, DrawAction::Send, "drawCard/draw", 10, 0},
        {"featured draws are never free", 7, 3, 0, true, DrawAction::BuyTickets, "", 1, 10011},
        {"featured draw request", 8, 0, 12, true, DrawAction::Send, "drawCardUp/draw", 10, 0},
        {"a ticket that cannot be bought", 9, 0, 0, false, DrawAction::NotEnough, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = draw_card::decideDraw(tsv::commonRow("draw_card", c.drawId), c.freeLeft, c.tickets,
                                       c.drawTicket);
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.request, c.request);
        EXPECT_EQ(d.ticketCount, c.ticketCount);
        EXPECT_EQ(d.buyCurrency, c.currency);
    }
}

}  // namespace

// The offer screens' rules over small records: tiers and their heads, thresholds, activation
// days in the server's zone, pack limits and the first-recharge state.

#include "views/activity/offer_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/clock.h"
#include "base/format.h"
#include "base/json.h"
#include "def/app_def.h"
#include "utils/foo/time.h"

namespace {

using ::testing::ElementsAre;

// A text that does not parse records a failure showing that text and gives back a default Value,
// so the empty result is not dereferenced and the test runs on.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// Rows as the model formats them: field 1 the tier, 2 the threshold, 3 the name, 5 rewards.
Value tierRows() {
    // Rows count from 1 as written: tier 1 owns rows 1 and 2, tier 2 rows 3 and 4, tier 4 row 5,
    // and the two tier 10 rows are 6 and 7.
    return json(R"([
        [1, 6, "Tier A", 0, [[10002, 100]]],
        [1, 0, "", 0, [[10002, 50]]],
        [2, "thirty", "Tier B", 0, [[969, 1]]],
        [2, 30, "Tier B2", 0, [[969, 2]]],
        [4, 300, "Far", 0, [[970, 1]]],
        [10, 50, "Chest 1", 0, [[972, 1]]],
        [10, 100, "Chest 2", 0, [[972, 5]]]])");
}

class OfferRules : public ::testing::Test {
protected:
    // The instant is midnight UTC, so at eight hours ahead the date is 2026-01-01 as well; the day
    // cases below count from that date.
    static constexpr double kNow = 1767225600;  // 2026-01-01 08:00 in the server's zone
    void SetUp() override {
        clocks::setDeviceTimeSource([] { return kNow; });
        clocks::setServerTimeSource([] { return kNow; });
        app::UNIVERSAL_TIMEDELTA = app::zoneTimeDelta("cn");
    }
    void TearDown() override {
        // Empty sources take the fixed clocks away again, so the pinned time does not reach the
        // tests that run afterwards.
        clocks::setServerTimeSource({});
        clocks::setDeviceTimeSource({});
    }
};

TEST_F(OfferRules, TiersStopAtTheFirstGapAndKeepTheLastChestRow) {
    offers::Tiers t = offers::deriveTiers(tierRows());
    // Tier 3 has no row, which ends the run after 2; tier 10 is left out too and comes back as
    // maxAward.
    EXPECT_THAT(t.shown, ElementsAre(1, 2));
    ASSERT_EQ(t.rows[1].size(), 2u);
    EXPECT_EQ(t.rows[1][1].index, 2);
    // The day is the row's place inside its tier: row 2 is the second row of tier 1, so day 2.
    EXPECT_EQ(t.rows[1][1].day, 2);
    EXPECT_EQ(t.rows[4].front().index, 5);  // kept, but not shown
    // Heads: the last non-empty name and the last positive threshold; a text threshold counts
    // as absent.
    EXPECT_EQ(t.heads[1].name, "Tier A");
    // Tier 1 has the thresholds 6 and 0; the later 0 is not positive and leaves the 6 standing, as
    // the empty second name leaves "Tier A".
    EXPECT_EQ(t.heads[1].limitPrice, 6);
    EXPECT_EQ(t.heads[2].name, "Tier B2");
    EXPECT_EQ(t.heads[2].limitPrice, 30);
    ASSERT_TRUE(t.maxAward);
    // Of the two tier 10 rows the later one, row 7 at 100, replaces row 6 at 50.
    EXPECT_EQ(t.maxAward->index, 7);
    EXPECT_FALSE(t.rows.contains(10));
    EXPECT_TRUE(offers::deriveTiers(json("[]")).shown.empty());
}

TEST_F(OfferRules, ReachAndChestByTheRechargedTotal) {
    const offers::Tiers t = offers::deriveTiers(tierRows());
    struct Case {
        const char* progress;
        double threshold;
        bool reached;
        bool chestOpens;
    } cases[] = {
        {R"({"totalRecharge": 6})", 6, true, false},  // equal reaches
        {R"({"totalRecharge": 5})", 6, false, false},
        {R"({})", 0, false, false},  // no total: -1 against the tier
        {R"({"totalRecharge": "a"})", 0, false, false},
        {R"({"totalRecharge": 100})", 30, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        const Value p = json(c.progress);
        // The sign of the difference decides: 6 against 6 gives 0 and reaches. A total that is
        // absent or a text stands as -1, so it fails even a threshold of 0.
        EXPECT_EQ(offers::tierDifference(p, c.threshold) >= 0, c.reached);
        // The chest is measured against its own row's 100, not the case's threshold, so a total of
        // 6 reaches its tier and leaves the chest shut.
        EXPECT_EQ(offers::maxAwardCanOpen(t, p), c.chestOpens);
    }
    // rewardLine holds row indexes, and 7 is the index of the chest row.
    EXPECT_TRUE(offers::maxAwardReceived(t, json(R"({"rewardLine": [7]})")));
    EXPECT_FALSE(offers::maxAwardReceived(t, json(R"({"rewardLine": [1, 2]})")));
    // With no tier 10 row there is no chest, so even a total of 1000 opens nothing.
    EXPECT_FALSE(offers::maxAwardCanOpen(offers::deriveTiers(json("[[1, 6]]")),
                                         json(R"({"totalRecharge": 1000})")));
}

TEST_F(OfferRules, DaysCountFromTheActivationDateInTheServersZone) {
    // Day n opens n - 1 days after the activation date. From 2025-12-30, day 3 falls on 2026-01-01
    // and has come; from 2025-12-31 it falls on the 2nd and has not. The tier picks the entry of
    // activeLine, counted from 1, and an entry that is not a full date text opens nothing.
    struct Case {
        const char* line;
        int64_t tier;
        int64_t day;
        bool come;
    } cases[] = {
        {R"(["2026-01-01"])", 1, 1, true},
        {R"(["2026-01-01"])", 1, 2, false},
        {R"(["2025-12-30"])", 1, 3, true},
        {R"(["2025-12-31"])", 1, 3, false},
        {R"(["2025-12-01", "2026-01-01"])", 2, 1, true},
        {R"(["2025-12-01"])", 2, 1, false},  // tier 2 not activated
        {R"(["soon"])", 1, 1, false},
        {R"(["2026-1"])", 1, 1, false},
        {R"([20260101])", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " day " + std::to_string(c.day));
        const Value p = makeMap({{"activeLine", json(c.line)}});
        EXPECT_EQ(offers::dayHasCome(p, c.tier, c.day), c.come);
    }
    EXPECT_FALSE(offers::dayHasCome(json("{}"), 1, 1));
}

TEST_F(OfferRules, TheTargetDayIsTheFirstOpenUnclaimedRow) {
    const offers::Tiers t = offers::deriveTiers(json("[[1, 6], [1, 6], [1, 6], [2, 30]]"));
    const auto target = [&](const char* progress) {
        // Row indexes start at 1, so 0 can stand for "no target".
        const auto r = offers::targetDay(t, 1, json(progress));
        return r ? r->index : 0;
    };
    // Activated yesterday, days 1 and 2 are open and day 3 is not. Claiming 1 moves the target to
    // 2, claiming both leaves none, and an activation one day earlier opens row 3.
    EXPECT_EQ(target(R"({"activeLine": ["2025-12-31"]})"), 1);
    EXPECT_EQ(target(R"({"activeLine": ["2025-12-31"], "rewardLine": [1]})"), 2);
    EXPECT_EQ(target(R"({"activeLine": ["2025-12-31"], "rewardLine": [1, 2]})"), 0);
    EXPECT_EQ(target(R"({"activeLine": ["2025-12-30"], "rewardLine": [1, 2]})"), 3);
    EXPECT_EQ(target(R"({"rewardLine": []})"), 0);
}

TEST_F(OfferRules, PackLimitsAndFreePacks) {
    struct Case {
        const char* row;
        const char* progress;
        double bought;
        bool canBuy;
    } cases[] = {
        {R"([0, 3, 1])", R"({})", 0, true},
        {R"([0, 3, 0])", R"({})", 0, false},  // limit 0 is sold out at once
        {R"([8, 3])", R"({})", 0, false},     // no limit
        {R"([8, 3, 2])", R"({"recordBuy": {"1": 1}})", 1, true},
        {R"([8, 3, 2])", R"({"recordBuy": {"1": 2}})", 2, false},
        {R"([8, 3, 2])", R"({"recordBuy": {"1": "x"}})", 0, true},
        {R"([8, 3, 2])", R"({"recordBuy": {"2": 5}})", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.progress);
        // The 1 is the pack's row index, the key under which recordBuy counts purchases; a count
        // under "2" therefore leaves this pack at 0. Field 3 is the limit, and the pack sells
        // while bought is below it.
        const offers::PackState s = offers::packState(json(c.row), 1, json(c.progress));
        EXPECT_EQ(s.bought, c.bought);
        EXPECT_EQ(s.canBuy(), c.canBuy);
    }
    // Field 1 names the product: 0, a missing field and a text make the pack free, while 8 does
    // not.
    EXPECT_TRUE(offers::freePack(json("[0]")));
    EXPECT_TRUE(offers::freePack(json("[]")));
    EXPECT_TRUE(offers::freePack(json(R"(["free"])")));
    EXPECT_FALSE(offers::freePack(json("[8]")));
}

TEST_F(OfferRules, TheFirstRechargeStateAndRewardShapes) {
    using S = offers::FirstState;
    EXPECT_EQ(offers::firstRechargeState(json("{}")), S::Recharge);
    EXPECT_EQ(offers::firstRechargeState(json(R"({"totalRecharge": 0})")), S::Recharge);
    EXPECT_EQ(offers::firstRechargeState(json(R"({"totalRecharge": 6})")), S::Claimable);
    // The claim record wins over the total, so a claimed row reads Claimed even at a total of 0.
    EXPECT_EQ(offers::firstRechargeState(json(R"({"totalRecharge": 0, "rewardLine": [1]})")),
              S::Claimed);
    EXPECT_EQ(offers::firstRechargeState(json(R"({"rewardLine": []})")), S::Recharge);

    // A flat pair counts as one reward. In a list, the pair whose id is the text "x" is dropped,
    // leaving two of three.
    EXPECT_EQ(offers::rewardPairs(json("[10002, 5]")).size(), 1u);
    EXPECT_EQ(offers::rewardPairs(json(R"([[10002, 5], ["x", 1], [969, 2]])")).size(), 2u);
    EXPECT_TRUE(offers::rewardPairs(json(R"("10002")")).empty());
    const Value map = offers::rewardMap(json("[[969, 1], [969, 2]]"));
    // Pairs with the same id add up: 1 + 2 = 3.
    EXPECT_EQ(map.get(int64_t{969}), Value(3.0));
}

}  // namespace

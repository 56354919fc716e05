// The ladder's rules over the official rank record, the level rows and the clock: the markers of
// each held level, the needs at their edge, the scroll jump, the protection and reset clocks, the
// promotion animation of the level held before, the rewards of a row and the top official.

#include "views/city/guanpin/guanpin_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "english_pack.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

using GuanpinRules = fixture::EnglishShippedPack;

TEST_F(GuanpinRules, RecordNumbersOfTheWrongKindCountZero) {
    EXPECT_EQ(guanpin_rules::recordNumber(makeMap({{"level", 6}}), "level"), 6);
    for (const Value& record : {makeMap({{"level", "6"}}), makeMap({{"level", makeTable()}}),
                                makeTable(), Value(), Value(6)}) {
        SCOPED_TRACE(record.describe());
        EXPECT_EQ(guanpin_rules::recordNumber(record, "level"), 0);
    }
}

TEST_F(GuanpinRules, NeedsAreMetAtTheirExactValuesAndNotOneBelow) {
    const Value row = makeMap({{"needLevel", 29}, {"needRenown", 2000}});
    struct Case {
        int64_t level, renown;
        bool met;
    };
    for (const Case& c : {Case{29, 2000, true}, Case{60, 5000, true}, Case{29, 1999, false},
                          Case{28, 2000, false}}) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.renown);
        EXPECT_EQ(guanpin_rules::needsMet(row, c.level, c.renown), c.met);
    }
    // A row without its needs asks for nothing.
    EXPECT_TRUE(guanpin_rules::needsMet(makeTable(), 0, 0));
    EXPECT_EQ(guanpin_rules::nextLevel(13), 14);
    EXPECT_EQ(guanpin_rules::nextLevel(15), 15);
}

TEST_F(GuanpinRules, TheMarkersOfEachHeldLevel) {
    struct Case {
        int64_t held;
        bool met;
        int64_t training;
        bool next, nextMet, trainingShown;
    };
    const Case cases[] = {
        // Held 0 below level 5: no next marker; the training marker on a level of 2 to 15.
        {0, false, 2, false, false, true},
        {0, false, 15, false, false, true},
        {0, false, 1, false, false, false},
        {0, false, 99999, false, false, false},
        // Below the training level the next marker shows only while the needs are met.
        {0, true, 2, true, true, true},
        {1, true, 2, true, true, false},
        {1, false, 2, false, false, false},
        {2, false, 2, true, false, true},
        {2, true, 2, true, true, false},
        // Held 13: level 14 marked when met; unmet it shows tip 2 from the training level on.
        {13, true, 2, true, true, false},
        {13, false, 13, true, false, true},
        {13, false, 14, false, false, false},
        {13, false, 99999, false, false, false},
        // Held 14 or 15: both hidden.
        {14, true, 2, false, false, false},
        {15, false, 2, false, false, false},
        {14, false, 14, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "held " << c.held << " met " << c.met << " training " << c.training);
        const guanpin_rules::Markers m = guanpin_rules::markers(c.held, c.met, c.training);
        EXPECT_EQ(m.next, c.next);
        if (m.next) {
            EXPECT_EQ(m.nextMet, c.nextMet);
        }
        EXPECT_EQ(m.training, c.trainingShown);
    }
}

TEST_F(GuanpinRules, TheScrollJumpCentresTheLevelAndClampsAtTheEnds) {
    struct Case {
        double y, h, percent;
    };
    for (const Case& c : {Case{1100, 1080, 50}, Case{540, 1080, 100}, Case{1660, 1080, 0},
                          Case{140, 1080, 100}, Case{2044, 1080, 0}, Case{820, 1080, 75}}) {
        SCOPED_TRACE(c.y);
        EXPECT_DOUBLE_EQ(guanpin_rules::scrollPercent(c.y, c.h), c.percent);
    }
    // A screen as tall as the ladder has nothing to scroll.
    EXPECT_DOUBLE_EQ(guanpin_rules::scrollPercent(1100, 2200), 0);
}

TEST_F(GuanpinRules, TheProtectionCountsFromTheTopOfficialsPromotion) {
    const int64_t now = 1772572018;
    const Value twoHoursAgo = makeMap({{"levelUpTimer", now - 7200}});
    ASSERT_EQ(guanpin_rules::protectionEnd(twoHoursAgo, 8), now + 6 * 3600);
    for (const Value& data : {makeMap({{"levelUpTimer", 0}}), makeMap({{"levelUpTimer", "5"}}),
                              makeMap({{"levelUpTimer", -3}}), makeTable(), Value()}) {
        SCOPED_TRACE(data.describe());
        EXPECT_FALSE(guanpin_rules::protectionEnd(data, 8).has_value());
    }
    const auto end = guanpin_rules::protectionEnd(twoHoursAgo, 8);
    EXPECT_EQ(guanpin_rules::protectionText(15, end, now), "Protected 06:00:00");
    EXPECT_EQ(guanpin_rules::protectionText(15, end, now + 1), "Protected 05:59:59");
    EXPECT_FALSE(guanpin_rules::protectionText(15, end, *end).has_value());
    EXPECT_FALSE(guanpin_rules::protectionText(14, end, now).has_value());
    EXPECT_FALSE(guanpin_rules::protectionText(15, std::nullopt, now).has_value());
    // A day or more shows whole days.
    const auto long_ = guanpin_rules::protectionEnd(makeMap({{"levelUpTimer", now}}), 50);
    EXPECT_EQ(guanpin_rules::protectionText(15, long_, now), "Protected 2 d");
    EXPECT_EQ(guanpin_rules::protectionText(15, long_, *long_ - 86400), "Protected 1 d");
    EXPECT_EQ(guanpin_rules::protectionText(15, long_, *long_ - 86399), "Protected 23:59:59");
}

TEST_F(GuanpinRules, TheResetClockShowsHoursPastWholeDays) {
    struct Case {
        int64_t left;
        const char* text;
    };
    for (const Case& c : {Case{3661, "01:01:01"}, Case{86400 + 3661, "01:01:01"},
                          Case{86399, "23:59:59"}, Case{0, "00:00:00"}, Case{-5, "00:00:00"}}) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(guanpin_rules::resetClock(c.left), c.text);
    }
}

TEST_F(GuanpinRules, ThePromotionAnimationFollowsTheLevelHeldBefore) {
    struct Case {
        Value level;
        std::optional<std::string> animation;
    };
    const Case cases[] = {{Value(0), "up_dj"},     {Value(10), "up_dj"},       {Value(11), "up_gj"},
                          {Value(12), "up_gj"},    {Value(13), "up_gj"},       {Value(14), "up_r"},
                          {Value(), std::nullopt}, {Value("10"), std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.describe());
        EXPECT_EQ(guanpin_rules::promotionAnimation(c.level), c.animation);
    }
}

TEST_F(GuanpinRules, RewardPairsSkipIdsOfTheWrongKindAndCountMissingNumbersZero) {
    const Value row = makeMap({{"itemId1", 10015},
                               {"itemNum1", 50},
                               {"itemId2", "10002"},
                               {"itemNum2", 30},
                               {"itemId3", 925},
                               {"itemId10", 7},
                               {"itemNum10", "x"}});
    EXPECT_THAT(guanpin_rules::rewardPairs(row),
                ElementsAre(Pair(Value(10015), Value(50)), Pair(Value(925), Value(0)),
                            Pair(Value(7), Value(0))));
    EXPECT_TRUE(guanpin_rules::rewardPairs(Value()).empty());
}

TEST_F(GuanpinRules, TheTopOfficialIsNamedOnlyWithAPlayerId) {
    EXPECT_EQ(guanpin_rules::topOfficialName(makeMap({{"playerId", 9}, {"name", "Jade"}})), "Jade");
    for (const Value& dominate :
         {makeMap({{"name", "Jade"}}), makeTable(), Value("Jade"), Value()}) {
        SCOPED_TRACE(dominate.describe());
        EXPECT_EQ(guanpin_rules::topOfficialName(dominate), "No top official yet");
    }
}

}  // namespace

// The replay list's rules over small summaries with the shipped texts: the line keys, the side
// and result, the ranked, weather and official texts and numbers, and the time since.

#include "views/city/pvp/replay_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "english_pack.h"

namespace {

using replay_rules::Arrow;
using replay_rules::Number;
using replay_rules::Side;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The id of the player whose point of view the summaries are read from; the rival has id 9.
constexpr int64_t kMe = 500001;

// Builds one side's record; a nil rank leaves the key out, so the rank reads as missing rather
// than as zero.
Value player(int64_t id, const char* name, const Value& rank = Value()) {
    Value p = makeMap({{"playerId", id}, {"name", name}, {"avatar", 100001}});
    if (!rank.isNil()) p.set("rank", rank);
    return p;
}

// A summary with the player as challenger or challenged against "Rival".
Value line(Side side, const Value& facts, const Value& rivalRank = Value(4)) {
    // playerData1 is the challenger and playerData2 the challenged, so the side decides where the
    // player goes. A rank is given to the challenged alone: rivalRank for the rival, or 10 for the
    // player. For a challenged player rivalRank has no effect.
    const bool first = side == Side::Challenger;
    return makeMap({{"replayId", 7},
                    {"playerData1", first ? player(kMe, "Me") : player(9, "Rival")},
                    {"playerData2", first ? player(9, "Rival", rivalRank) : player(kMe, "Me", 10)},
                    {"serverData", facts}});
}

using ReplayRules = fixture::EnglishShippedPack;

// Keys may be numbers or whole-number texts, so "10" counts. "x" and 2.5 are dropped for their
// keys, and 3 because its value is no record. The order is by number: compared as texts, "10"
// would not come ahead of 2.
TEST_F(ReplayRules, LinesAreTheWholeNumberKeysOfRecordsNewestFirst) {
    const Value data = makeMap({{1, makeMap({{"replayId", 1}})},
                                {"10", makeMap({{"replayId", 10}})},
                                {2, makeMap({{"replayId", 2}})},
                                {"x", makeTable()},
                                {3, "no record"}});
    data.set(2.5, makeTable());
    const std::vector<replay_rules::Line> lines = replay_rules::lines(data);
    std::vector<int64_t> keys;
    for (const replay_rules::Line& l : lines) {
        keys.push_back(l.key);
        // Each summary was given its key as replayId, which shows that sorting keeps key and
        // record together.
        EXPECT_EQ(l.summary.get("replayId"), Value(l.key));
    }
    EXPECT_THAT(keys, ElementsAre(10, 2, 1));
    EXPECT_EQ(replay_rules::newestKey(lines), 10);
    EXPECT_THAT(replay_rules::lines(Value("list")), IsEmpty());
    // An empty list has the newest key 0.
    EXPECT_EQ(replay_rules::newestKey({}), 0);
}

// "win" is told from the challenger's point of view, so a challenged player wins exactly when it
// is not set to a win. A missing or unreadable value counts as the challenger's loss, which makes
// it a held defence on the other side.
TEST_F(ReplayRules, TheSideAndResultFollowTheChallengersWin) {
    struct Case {
        const char* what;
        Value summary;
        Side side;
        bool won;
    };
    const Case cases[] = {
        {"challenger won", line(Side::Challenger, makeMap({{"win", 1}})), Side::Challenger, true},
        {"challenger lost", line(Side::Challenger, makeMap({{"win", 0}})), Side::Challenger, false},
        {"defence held", line(Side::Challenged, makeMap({{"win", 0}})), Side::Challenged, true},
        {"defence lost", line(Side::Challenged, makeMap({{"win", 1}})), Side::Challenged, false},
        {"no win: the challenger's loss", line(Side::Challenger, makeTable()), Side::Challenger,
         false},
        {"no serverData: a held defence", line(Side::Challenged, Value()), Side::Challenged, true},
        {"a text win", line(Side::Challenger, makeMap({{"win", "1x"}})), Side::Challenger, false},
        {"no challenger record", makeMap({{"playerData2", player(kMe, "Me")}}), Side::Challenged,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The side found here feeds the next call. The player is the challenger only if
        // playerData1 carries their id, so a summary without that record falls to the challenged
        // side.
        const Side side = replay_rules::playerSide(c.summary, Value(kMe));
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(replay_rules::playerWon(c.summary, side), c.won);
    }
}

// A rank change is named only where the result allows it: a rise after a won challenge, a fall
// after a lost defence. A smaller number is the better rank, so 10 to 3 is a rise and 8 to 10 a
// fall.
TEST_F(ReplayRules, RankedTextsByResultAndRankChange) {
    struct Case {
        const char* what;
        Side side;
        Value facts;
        const char* result;
    };
    auto facts = [](int64_t win, const Value& oldRank, const Value& newRank) {
        return makeMap({{"win", win}, {"oldRank", oldRank}, {"newRank", newRank}});
    };
    // In the last case the text "a" counts as 0 while -2 is a number and is kept. As -2 is less
    // than 0, this reads as a rise to -2. The lost challenge has ranks 10 and 3 and still says
    // unchanged, because the result is looked at first.
    const Case cases[] = {
        {"challenge won with a rise", Side::Challenger, facts(1, Value(10), Value(3)),
         "Won! Rank rose to 3"},
        {"challenge won without a rise", Side::Challenger, facts(1, Value(3), Value(3)),
         "Won, rank unchanged"},
        {"challenge lost", Side::Challenger, facts(0, Value(10), Value(3)), "Lost, rank unchanged"},
        {"defence held", Side::Challenged, facts(0, Value(8), Value(10)), "Won, rank unchanged"},
        {"defence lost with a fall", Side::Challenged, facts(1, Value(8), Value(10)),
         "Lost! Rank fell to 10"},
        {"defence lost without a fall", Side::Challenged, facts(1, Value(10), Value(10)),
         "Lost, rank unchanged"},
        {"ranks of the wrong kind count 0", Side::Challenger, facts(1, Value("a"), Value(-2)),
         "Won! Rank rose to -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const replay_rules::LineTexts t =
            replay_rules::lineTexts(replay_rules::kRanked, line(c.side, c.facts), c.side, "");
        EXPECT_EQ(t.result, c.result);
        EXPECT_TRUE(t.playable);
        EXPECT_EQ(t.arrow, Arrow::None);
        EXPECT_FALSE(t.number);
    }
    // The rank in the challenge text belongs to the challenged side: the rival's 4 here, and the
    // player's own 10 in the defence below.
    const Value won = line(Side::Challenger, facts(1, Value(10), Value(3)), Value(4));
    EXPECT_EQ(replay_rules::lineTexts(1, won, Side::Challenger, "").challenge,
              "You challenged Rival (rank 4)");
    const Value defended = line(Side::Challenged, facts(0, Value(10), Value(10)));
    EXPECT_EQ(replay_rules::lineTexts(1, defended, Side::Challenged, "").challenge,
              "Rival challenged You (rank 10)");
    // "strelo" leaves name1 out: its own texts have one placeholder less.
    EXPECT_EQ(replay_rules::lineTexts(1, won, Side::Challenger, "strelo").challenge,
              "Rival challenged 4 (rank %s)");
    // A missing side gives an empty name.
    Value noRival = won.deepCopy();
    // Changes a deep copy, so the original summary keeps its rival. The missing record also has no
    // rank, which is written as 0.
    noRival.set("playerData2", Value());
    EXPECT_EQ(replay_rules::lineTexts(1, noRival, Side::Challenger, "").challenge,
              "You challenged  (rank 0)");
}

// Each side reads its own pair of fields, scoreA with aGetScore for the challenger and scoreB with
// bGetScore for the challenged. The text shows the sum and the number shows the signed gain.
TEST_F(ReplayRules, WeatherTextsShowTheScoreAfterAndTheColouredGain) {
    struct Case {
        const char* what;
        Side side;
        Value facts;
        const char* result;
        Number gain;
    };
    auto facts = [](int64_t win, int64_t gainA, const Value& gainB) {
        return makeMap({{"win", win},
                        {"scoreA", 1200},
                        {"aGetScore", gainA},
                        {"scoreB", 900},
                        {"bGetScore", gainB}});
    };
    // Worked through: 1200 + 5 is 1205, 1200 - 5 is 1195, and 900 - 5 is 895 for the defence. The
    // colours go with the sign: 10 for a gain, 18 for a loss and 16 for zero, which has no plus
    // sign. The text "x" counts as a gain of 0.
    const Case cases[] = {
        {"a won challenge",
         Side::Challenger,
         facts(1, 5, Value(-5)),
         "Won, score 1205",
         {"+5", 10}},
        {"a lost challenge",
         Side::Challenger,
         facts(0, -5, Value(5)),
         "Lost, score 1195",
         {"-5", 18}},
        {"a lost defence", Side::Challenged, facts(1, 5, Value(-5)), "Lost, score 895", {"-5", 18}},
        {"no change", Side::Challenger, facts(1, 0, Value(0)), "Won, score 1200", {"0", 16}},
        {"a gain of the wrong kind",
         Side::Challenged,
         facts(0, 5, Value("x")),
         "Won, score 900",
         {"0", 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const replay_rules::LineTexts t =
            replay_rules::lineTexts(replay_rules::kWeather, line(c.side, c.facts), c.side, "");
        EXPECT_EQ(t.result, c.result);
        EXPECT_EQ(t.number, c.gain);
        EXPECT_FALSE(t.playable);
    }
    const Value won = line(Side::Challenger, facts(1, 5, Value(-5)));
    EXPECT_EQ(replay_rules::lineTexts(2, won, Side::Challenger, "").challenge,
              "You challenged Rival");
    // With name1 left out, the rival's name fills the first placeholder and nothing is left for
    // the second, so its %s stays in the text.
    EXPECT_EQ(replay_rules::lineTexts(2, won, Side::Challenger, "strelo").challenge,
              "Rival challenged %s");
}

// The challenger's number comes from getRenown, or from costRenown when that is missing; the
// challenged side reads costRenown alone. A value of 0 or none gives no number.
TEST_F(ReplayRules, OfficialTextsShowTheArrowAndTheRenownChange) {
    struct Case {
        const char* what;
        Side side;
        Value facts;
        const char* result;
        Arrow arrow;
        std::optional<std::string> number;
    };
    // Arrow and number are decided separately. A held defence with a cost of 20 shows the number
    // without an arrow, while a lost defence with only getRenown shows neither.
    const Case cases[] = {
        {"a won challenge with renown", Side::Challenger, makeMap({{"win", 1}, {"getRenown", 35}}),
         "Won, renown gained", Arrow::Up, "35"},
        {"the challenger's costRenown stands in", Side::Challenger,
         makeMap({{"win", 1}, {"costRenown", 20}}), "Won, renown gained", Arrow::Up, "20"},
        {"a won challenge without renown", Side::Challenger, makeMap({{"win", 1}}),
         "Won, renown unchanged", Arrow::None, std::nullopt},
        {"a lost challenge", Side::Challenger, makeMap({{"win", 0}, {"getRenown", 0}}),
         "Lost, renown unchanged", Arrow::None, std::nullopt},
        {"a lost defence with renown", Side::Challenged,
         makeMap({{"win", 1}, {"getRenown", 35}, {"costRenown", 20}}), "Lost, renown lost",
         Arrow::Down, "20"},
        {"a lost defence without renown", Side::Challenged,
         makeMap({{"win", 1}, {"getRenown", 35}}), "Lost, renown unchanged", Arrow::None,
         std::nullopt},
        {"a held defence", Side::Challenged, makeMap({{"win", 0}, {"costRenown", 20}}),
         "Won, renown unchanged", Arrow::None, "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const replay_rules::LineTexts t =
            replay_rules::lineTexts(replay_rules::kOfficial, line(c.side, c.facts), c.side, "");
        EXPECT_EQ(t.result, c.result);
        EXPECT_EQ(t.arrow, c.arrow);
        // Stops the case on a mismatch, so the number is read below only when it exists.
        ASSERT_EQ(t.number.has_value(), c.number.has_value());
        if (c.number) {
            EXPECT_EQ(t.number->text, *c.number);
            EXPECT_FALSE(t.number->colour) << "the result text's own colour";
        }
        EXPECT_TRUE(t.playable);
    }
}

// Units are cut down, not rounded: 61 s is 1 min, and two days and 50 s are 2 d. The current time
// is passed in, so the result does not depend on the clock.
TEST_F(ReplayRules, TimeSinceNamesTheLargestUnit) {
    constexpr double kNow = 1767225600;
    struct Case {
        Value time;
        const char* text;
    };
    // A missing or unreadable time gives a fixed 104 d; counted from zero it would be 20454 d. A
    // time 30 s ahead gives 0 s, not a negative number.
    const Case cases[] = {
        {Value(kNow - 59), "59 s ago"},  {Value(kNow - 61), "1 min ago"},
        {Value(kNow - 3600), "1 h ago"}, {Value(kNow - 2 * 86400 - 50), "2 d ago"},
        {Value(), "104 d ago"},          {Value("yesterday"), "104 d ago"},
        {Value(kNow + 30), "0 s ago"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.describe());
        EXPECT_EQ(replay_rules::timeSince(c.time, kNow), c.text);
    }
}

}  // namespace

// The peak arena's report, board, reward and exchange rules over small records: the reports of
// the season and their order, a row from the player's side, what a match's play button does,
// the board shown first, a player's results, the countdown without days, the tier reward
// offered and the exchange rows.

#include "views/city/pvp/dfyw/dfyw_report_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace {

namespace rules = dfyw_report_rules;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Feeds the rules small JSON records, many of them deliberately malformed, and compares the plain
// values that come back; no view, server or configuration takes part. Most tests run a table of
// named cases through one or two rules, and the case name is added to a failure. Irregular input
// is expected to yield an empty list, a default or a skipped entry, never an error. This helper
// turns the JSON text into the Value those rules take.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    // A non-fatal check, since a fatal one can't be used in a function that returns a value. Bad
    // JSON marks the test as failed and goes on with a nil Value.
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

std::vector<std::string> keysOf(const std::vector<rules::Report>& reports) {
    std::vector<std::string> keys;
    for (const rules::Report& r : reports)
        keys.push_back(r.key.describe());
    return keys;
}

TEST(DfywReportRules, TheSeasonsReportsListNewestFirstThenUntimedByKey) {
    // Of the nine reports, 5 belongs to season 6, 6 isn't a table and 8 has no season id, and the
    // "time" beside them is no report at all. Reports 3, 4 and 12 share time 300 and follow their
    // keys as numbers; as text, 12 would come first. Report 1 has a time that isn't a number and
    // so joins 2 at the end.
    const Value data = json(R"({
        "time": 500,
        "9": {"serverData": {"id": 7, "time": 100}},
        "3": {"serverData": {"id": 7, "time": 300}},
        "12": {"serverData": {"id": 7, "time": 300}},
        "4": {"serverData": {"id": 7, "time": 300}},
        "2": {"serverData": {"id": 7}},
        "1": {"serverData": {"id": 7, "time": "soon"}},
        "5": {"serverData": {"id": 6, "time": 900}},
        "6": "broken",
        "8": {"serverData": {"time": 950}}})");
    EXPECT_THAT(keysOf(rules::seasonReports(data, Value(7))),
                ElementsAre("3", "4", "12", "9", "1", "2"));
    // A nil season id must not match report 8, which has no id either.
    EXPECT_THAT(rules::seasonReports(data, Value()), IsEmpty()) << "no season id, no reports";
    EXPECT_THAT(rules::seasonReports(Value("x"), Value(7)), IsEmpty());
}

TEST(DfywReportRules, ARowReadsFromThePlayersSide) {
    constexpr int64_t kMe = 500001;
    struct Case {
        const char* name;
        const char* summary;
        bool ownAttack, won;
        std::string resultKey, change, opponent;
    };
    // The win field speaks for the attacker, so a defence reads it reversed: win 0 is a won
    // defence, and a missing win counts the same way. The field present decides the result text:
    // final points first, even at 0, then score, then star. The sign follows the outcome for the
    // player, so starChange 2 reads "-2" after a lost defence, and -12 doesn't get a second minus.
    const Case cases[] = {
        {"own attack won",
         R"({"playerData1": {"playerId": 500001}, "playerData2": {"playerId": 9, "name": "Bo"},
            "serverData": {"playerId": 500001, "win": 1, "updateData": {"starChange": 1}}})",
         true, true, "dfyw_start_add", "+1", "Bo"},
        {"a defence whose attacker conceded is won",
         R"({"playerData1": {"playerId": 9}, "playerData2": {"playerId": 500001},
            "serverData": {"playerId": 9, "win": 0, "admitDefeat": 1, "updateData": {"starChange": 0}}})",
         false, true, "dfyw_start_add", "none", "9"},
        {"a protected loss reads no change",
         R"({"playerData1": {"playerId": 500001}, "playerData2": {},
            "serverData": {"playerId": 500001, "win": 0, "updateData": {"starChange": 0}}})",
         true, false, "dfyw_start_add", "none", "??"},
        {"a top-star loss shows the score lost",
         R"({"playerData1": {"playerId": 500001}, "playerData2": {"name": "Cy"},
            "serverData": {"playerId": 500001, "win": 0, "updateData": {"scoreChange": -12, "starChange": 0}}})",
         true, false, "dfyw_score_add", "-12", "Cy"},
        {"points come first, even at 0",
         R"({"playerData1": {"playerId": 8}, "playerData2": {"playerId": 500001},
            "serverData": {"playerId": 8, "win": 1, "updateData": {"finalScoreChange": 0, "scoreChange": 5}}})",
         false, false, "dfyw_points_add", "none", "8"},
        {"a gain lost by a defence still reads minus",
         R"({"playerData1": {"playerId": 8}, "playerData2": {"playerId": 500001},
            "serverData": {"playerId": 8, "win": true, "updateData": {"starChange": 2}}})",
         false, false, "dfyw_start_add", "-2", "8"},
        {"no serverData", R"({"playerData1": 3})", false, true, "dfyw_start_add", "none", "??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rules::ReportRow row = rules::reportRow(json(c.summary), Value(kMe));
        EXPECT_EQ(row.ownAttack, c.ownAttack);
        EXPECT_EQ(row.won, c.won);
        EXPECT_EQ(row.resultKey, c.resultKey);
        EXPECT_EQ(rules::changeText(row, "none"), c.change);
        EXPECT_EQ(rules::playerName(row.opponent), c.opponent);
    }
}

TEST(DfywReportRules, ThePlayButtonTellsConcessionsAndSendsTheRoundsInOrder) {
    struct Case {
        const char* data;
        bool ownAttack;
        rules::Play play;
        std::vector<std::string> ids;
    };
    // A concession comes before any rounds on record, but admitDefeat 0 is none. Rounds without a
    // replay id are passed over, so 31 and 33 remain. Rounds stored as a map are taken in key
    // order, which puts 51 before 52 although it is written second.
    const Case cases[] = {
        {R"({"admitDefeat": 1, "round": [{"replayId": 1}]})",
         true,
         rules::Play::ConcededAttack,
         {"1"}},
        {R"({"admitDefeat": 1})", false, rules::Play::ConcededDefence, {}},
        {R"({"admitDefeat": 0, "round": [{"replayId": 31}, {"win": 1}, {"replayId": 33}]})",
         true,
         rules::Play::Rounds,
         {"31", "33"}},
        {R"({"round": {"2": {"replayId": 52}, "1": {"replayId": 51}}})",
         false,
         rules::Play::Rounds,
         {"51", "52"}},
        {R"({"round": "x"})", true, rules::Play::NoReplay, {}},
        {R"({})", true, rules::Play::NoReplay, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const Value data = json(c.data);
        EXPECT_EQ(rules::playOf(data, c.ownAttack), c.play);
        std::vector<std::string> ids;
        for (const Value& id : rules::roundReplayIds(data))
            ids.push_back(id.describe());
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(DfywReportRules, TheFirstBoardFollowsThePlaceThroughTheThreeBoards) {
    // Places 1 to 16 belong to the first board and 17 to 32 to the second, with both edges
    // checked. A place of 0 or below opens the first board, and 60, beyond the last place checked
    // on the third, still opens the third.
    const std::pair<int64_t, int64_t> cases[] = {{0, 1},  {-3, 1}, {1, 1},  {16, 1}, {17, 2},
                                                 {32, 2}, {37, 3}, {48, 3}, {60, 3}};
    for (const auto& [place, board] : cases)
        EXPECT_EQ(rules::firstBoard(place), board) << place;
}

TEST(DfywReportRules, BoardsSkipEntriesOfTheWrongKind) {
    // Board 1 has one entry that isn't a table, so two of three remain. Board 2 is a text and
    // board 3 is absent, and both count as no board.
    const Value ranks = json(R"({"list": {"1": [{"playerId": 1}, 5, {"playerId": 3}], "2": "x"}})");
    EXPECT_EQ(rules::boardEntries(ranks, 1).size(), 2u);
    EXPECT_TRUE(rules::hasBoard(ranks, 1));
    EXPECT_FALSE(rules::hasBoard(ranks, 2));
    EXPECT_FALSE(rules::hasBoard(ranks, 3));
    EXPECT_THAT(rules::boardEntries(ranks, 3), IsEmpty());
}

TEST(DfywReportRules, ResultsCountTheSeasonsReplaysOrAllOnceOverWithoutAnId) {
    const Value replays = json(R"([
        {"playerData2": {"playerId": 2}, "serverData": {"id": 7, "win": 1}},
        {"playerData2": {"playerId": 3}, "serverData": {"id": 6, "win": 0}},
        {"playerData2": {"playerId": "x"}, "serverData": {"id": 7, "win": 0}},
        {"playerData2": {"playerId": 4}, "serverData": "broken"}])");
    auto ids = [](const std::map<int64_t, Value>& results) {
        std::vector<int64_t> out;
        for (const auto& [id, data] : results)
            out.push_back(id);
        return out;
    };
    // With a season id the last argument makes no difference: only the replay against 2 fits, as 3
    // is from season 6, "x" is no player id and the last replay has no readable data. Without an
    // id that argument decides between all usable replays and none.
    EXPECT_THAT(ids(rules::resultsByOpponent(replays, Value(7), false)), ElementsAre(2));
    EXPECT_THAT(ids(rules::resultsByOpponent(replays, Value(7), true)), ElementsAre(2));
    EXPECT_THAT(ids(rules::resultsByOpponent(replays, Value(), true)), ElementsAre(2, 3));
    EXPECT_THAT(ids(rules::resultsByOpponent(replays, Value(), false)), IsEmpty());
}

TEST(DfywReportRules, TheCountdownLeavesOutTheDays) {
    // Whole days are dropped, not turned into hours: a day and two hours read as 02:00:00, and
    // exactly three days as zero. Parts of a second are cut off, so 59.9 shows 59, and a time
    // already past shows zero.
    const std::pair<double, const char*> cases[] = {{86400 + 2 * 3600, "02:00:00"},
                                                    {3661, "01:01:01"},
                                                    {86400 * 3, "00:00:00"},
                                                    {-5, "00:00:00"},
                                                    {59.9, "00:00:59"}};
    for (const auto& [left, text] : cases)
        EXPECT_EQ(rules::clockWithoutDays(left), text) << left;
}

// Stars 0 to 20, with a tier reward on every fourth.
Value starTable() {
    Value table = makeTable();
    for (int64_t s = 0; s <= 20; ++s) {
        // Integer division gives four stars to a level, counting down: stars 0 to 3 are level 5,
        // star 9 is level 3 and star 20 is level 0.
        Value row = makeMap({{"level", 5 - s / 4}});
        if (s > 0 && s % 4 == 0) row.set("breakStarReward", json("[[10002, 100]]"));
        table.set(s, row);
    }
    return table;
}

TEST(DfywReportRules, TheTierRewardOfferedAndWhatItsClaimAnswers) {
    struct Case {
        const char* name;
        int64_t star;
        const char* claimed;
        int64_t offered;
        bool claimable;
        std::string tip;
    };
    // The tier offered is the first, going up, that is either unclaimed or above the current star.
    // At star 9 with 4 claimed that is 8, which can be claimed. At star 7 with 4 and 8 claimed it
    // is 8 again, since the star has dropped below it, and it can't be claimed. When no tier is
    // left the offer is star 0 with a tip of its own.
    const Case cases[] = {
        {"star 9 with 4 and 8 claimed", 9, "[4, 8]", 12, false, "dfyw_no_awards_get_tip2"},
        {"star 9 with 4 claimed", 9, "[4]", 8, true, ""},
        {"star 0", 0, "[]", 4, false, "dfyw_no_awards_get_tip2"},
        {"all five at star 20", 20, "[4, 8, 12, 16, 20]", 0, false, "dfyw_no_awards_get_tip"},
        {"back at star 7 after 4 and 8", 7, "[4, 8]", 8, false, "dfyw_no_awards_get_tip2"},
        {"claimed of the wrong kind", 5, "\"x\"", 4, true, ""},
    };
    const Value table = starTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rules::TierOffer offer = rules::tierOffer(table, c.star, json(c.claimed));
        EXPECT_EQ(offer.star, c.offered);
        EXPECT_EQ(offer.claimable, c.claimable);
        EXPECT_EQ(offer.tip, c.tip);
    }
}

TEST(DfywReportRules, ExchangeRowsByIdWithTheirLimitsAndTheCostItem) {
    // A row lists the cost, the item and the limit in that order. The key "x" and the text under
    // "4" give no row, and the three others come back sorted by id. Row 1 has an empty cost, so
    // the cost item is taken from row 2, and its limit "many" reads as 0.
    const Value data = json(R"({
        "3": [{"601": 3}, {"901": 1}, 3],
        "1": [{}, {"101": 1}, "5"],
        "2": [{"602": 10}, {"10002": 100}, "many"],
        "x": [{"601": 1}, {"1": 1}, 1],
        "4": "broken"})");
    const std::vector<rules::ExchangeRow> rows = rules::exchangeRows(data);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].limit, 5) << "a limit given as text counts as its number";
    EXPECT_EQ(rows[1].limit, 0);
    EXPECT_EQ(rows[2].item, 901);
    EXPECT_EQ(rules::costItemOf(rows), 602) << "the first row with a cost";
    // The line holds the exchanges already made by row id. Row 3 has used 3 of 3, row 2 has 4
    // against a limit of 0 and stays at 0, and row 1 isn't listed and so keeps all 5.
    const Value line = json(R"({"3": 3, "2": 4})");
    EXPECT_EQ(rules::exchangeCount(rows[2], line), "(0/3)");
    EXPECT_EQ(rules::exchangeCount(rows[1], line), "(0/0)") << "never below 0";
    EXPECT_EQ(rules::exchangeCount(rows[0], line), "(5/5)");
    EXPECT_EQ(rules::exchangeCount(rows[0], Value()), "(5/5)") << "no line: none done";
    EXPECT_THAT(rules::exchangeRows(Value()), IsEmpty());
}

TEST(DfywReportRules, RewardsReadAsMapsOrPairLists) {
    using Items = std::vector<std::pair<int64_t, double>>;
    // A map comes back ordered by item id, whatever order it was written in. In the pair list
    // below, the entry that isn't a pair is skipped.
    EXPECT_EQ(rules::rewardItems(json(R"({"10005": 130, "10001": 13000})")),
              (Items{{10001, 13000}, {10005, 130}}));
    EXPECT_EQ(rules::rewardItems(json("[[10002, 200], [10005, 400], \"x\"]")),
              (Items{{10002, 200}, {10005, 400}}));
    EXPECT_THAT(rules::rewardItems(json("{}")), IsEmpty());
    EXPECT_THAT(rules::rewardItems(Value(3)), IsEmpty());
}

}  // namespace

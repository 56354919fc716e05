// The guild treasure box: the highlight's steps and times, the boxes' counts, the receive log's
// date rows in the device zone, the thrown items' landing points, and the panel on the real view
// stack against the loopback server (an opening played to its end, items picked up and left
// lying, replies that play nothing, a price not covered).

#include "views/city/guild/guild_treasure_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "engine/touch_injection.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "english_pack.h"
#include "scoped_env.h"
#include "stub_views.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Midnight makes the offsets easy to place: anything subtracted falls on an earlier UTC day, while
// kT0 + kHour up to kT0 + 3 * kHour stay on January 1.
constexpr int64_t kT0 = 1767225600;  // 2026-01-01 00:00 UTC
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr std::string_view kAwards = "common.awards_display";

Value entry(const char* name, int64_t boxId, int64_t time) {
    return makeMap({{"playerName", name}, {"boxId", boxId}, {"logTimer", time}});
}

// Fixture for the rules that need no window: it loads the English texts and the config tables,
// since several expectations come from langtool and from item data.
class GuildBoxRules : public fixture::EnglishShippedPack {
protected:
    void SetUp() override {
        EnglishShippedPack::SetUp();
        easy::loadConfig();
    }
    void TearDown() override {
        easy::resetDerivedLookups();
        EnglishShippedPack::TearDown();
    }
};

// The step count is four rounds of five boxes plus the place won: 20 + 3 = 23 steps for box 3. The
// last step must therefore light the winning box itself, which litBox confirms from the count
// alone.
TEST_F(GuildBoxRules, TheHighlightCirclesFourTimesAndStopsOnTheBoxWon) {
    struct Case {
        int place;
        size_t steps;
        double end;
    } cases[] = {{1, 21, 2.44}, {3, 23, 2.64}, {5, 25, 2.84}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const std::vector<double> times = guild_box::stepTimes(c.place);
        // The size is asserted, not just expected, because back() on an empty vector is undefined.
        ASSERT_THAT(times, SizeIs(c.steps));
        EXPECT_NEAR(times.back(), c.end, 1e-9);
        EXPECT_EQ(guild_box::litBox(static_cast<int>(c.steps)), c.place);
    }
    // The first delays slow down, then every step takes 0.1 s.
    const std::vector<double> times = guild_box::stepTimes(3);
    // stepTimes gives times since the start, so the delays are differences between neighbours. The
    // first five add up to 0.84 s; for box 3 the other 18 steps add 1.8 s, which gives the 2.64 s
    // end above.
    const double expected[] = {0.2, 0.197, 0.185, 0.158, 0.1, 0.1};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(times[i] - (i ? times[i - 1] : 0), expected[i], 1e-9) << i;
    // Steps count from 1 and wrap after the fifth box, so steps 1 and 6 light the same one.
    EXPECT_EQ(guild_box::litBox(1), 1);
    EXPECT_EQ(guild_box::litBox(6), 1);
}

TEST_F(GuildBoxRules, BoxPlacesAndTheirCounts) {
    EXPECT_EQ(guild_box::boxPlace(Value(60001)), 1);
    EXPECT_EQ(guild_box::boxPlace(Value(60005)), 5);
    // The ids just outside 60001 to 60005 have no place, and neither does a string with the right
    // digits: the id has to be a number.
    for (const Value& other : {Value(60000), Value(60006), Value("60003"), Value()})
        EXPECT_EQ(guild_box::boxPlace(other), std::nullopt) << other.describe();

    const std::string left = langtool::getUIStr(Value("sm_remaining"));
    // The expected texts below are built with the same langtool call as the panel's rule, so a
    // missing translation could match itself. Pinning the word here rules that out.
    ASSERT_EQ(left, "Left");
    // Box 1 reads as unlimited even though the record holds 9 for it. Box 5 has no entry and
    // counts as 0, as does every limited box when the record is null.
    const Value record = makeMap({{60001, 9}, {60003, 2}});
    struct Case {
        int place;
        Value record;
        std::string text;
    } cases[] = {
        {1, record, left + ":" + langtool::getUIStr(Value("sm_unlimited"))},
        {3, record, left + ":2"},
        {5, record, left + ":0"},
        {2, Value(), left + ":0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(guild_box::remainingText(c.place, c.record), c.text);
    }
}

// Date rows show the date of the entry above them (of now for the top one); days are told apart
// by year, month and day, so the same date a year apart makes two days.
TEST_F(GuildBoxRules, TheLogPartsDaysNewestFirst) {
    // Days are split in the device zone, so the zone is pinned. In a zone five hours behind UTC,
    // kT0 + kHour would still be December 31 and the expected date rows would change.
    test::ScopedEnv tz("TZ", "UTC");
    // The two LogRow fields compared below. For a date row, time is the moment whose date is
    // displayed, taken from the entry above or from now, and not that of the entry below it.
    struct Row {
        bool date;
        int64_t time;
    };
    struct Case {
        const char* name;
        Value entries;
        int64_t now;
        std::vector<Row> rows;
    };
    const int64_t yesterday = kT0 - 2 * kHour;
    // The entries are mostly given out of order, so the cases check the sorting too. In the
    // three-day case the newest entry is from today and gets no date row on top; each later change
    // of day adds one, so three entries become five rows. The last case has an entry later than
    // now: its day differs from today, yet no date row appears, because only an older day is set
    // apart from now.
    const Case cases[] = {
        {"today only",
         makeList({entry("A", 60001, kT0 + kHour), entry("B", 60002, kT0 + 2 * kHour)}),
         kT0 + 3 * kHour,
         {{false, kT0 + 2 * kHour}, {false, kT0 + kHour}}},
        {"newest from yesterday",
         makeList({entry("A", 60001, yesterday), entry("B", 60002, kT0 - 5 * kHour)}),
         kT0 + kHour,
         {{true, kT0 + kHour}, {false, yesterday}, {false, kT0 - 5 * kHour}}},
        {"three days, the newest today",
         makeList({entry("A", 60001, kT0 - 2 * kDay), entry("B", 60002, kT0 + kHour),
                   entry("C", 60003, yesterday)}),
         kT0 + 2 * kHour,
         {{false, kT0 + kHour},
          {true, kT0 + kHour},
          {false, yesterday},
          {true, yesterday},
          {false, kT0 - 2 * kDay}}},
        {"the same date a year apart",
         makeList({entry("A", 60001, yesterday), entry("B", 60002, yesterday - 365 * kDay)}),
         yesterday + 60,
         {{false, yesterday}, {true, yesterday}, {false, yesterday - 365 * kDay}}},
        {"the newest ahead of the clock on another day",
         makeList({entry("A", 60001, kT0 + kHour)}),
         yesterday,
         {{false, kT0 + kHour}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<guild_box::LogRow> rows = guild_box::buildLog(c.entries, c.now);
        // Asserted so that the loop below cannot index past the shorter of the two vectors.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].dateRow, c.rows[i].date) << i;
            EXPECT_EQ(rows[i].time, c.rows[i].time) << i;
        }
    }
    EXPECT_EQ(guild_box::logDate(yesterday), "2025-12-31");
    // No leap day lies in between, so 365 days back lands on the same month and day of the year
    // before.
    EXPECT_EQ(guild_box::logDate(yesterday - 365 * kDay), "2024-12-31");
    EXPECT_EQ(guild_box::logClock(yesterday), "22:00");

    int dropped = 0;
    // An entry that is not a table, one without logTimer and one whose logTimer is text are each
    // skipped and counted, giving 3. The remaining entry is from the same day as now, so it stands
    // alone without a date row.
    const Value odd = makeMap({{"a", "text"},
                               {"b", makeMap({{"playerName", "No time"}})},
                               {"c", makeMap({{"logTimer", "soon"}})},
                               {"d", entry("D", 60001, kT0)}});
    EXPECT_THAT(guild_box::buildLog(odd, kT0 + 1, &dropped), SizeIs(1));
    EXPECT_EQ(dropped, 3);
    EXPECT_THAT(guild_box::buildLog(Value("no table"), kT0), IsEmpty());
}

// The result is optional: an id without a matching box item gives nullopt, so the test asserts a
// value before reading its fields.
TEST_F(GuildBoxRules, TheQualityTextFollowsTheBoxItem) {
    const auto blue = guild_box::qualityText(Value(60003));
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->key, "guild_receive_blue_treasure_box");
    EXPECT_EQ(blue->quality, 3);
    EXPECT_EQ(guild_box::qualityText(Value(60005))->key, "guild_receive_yellow_treasure_box");
    EXPECT_EQ(guild_box::qualityText(Value(987654)), std::nullopt);
}

// Both directions come up; each landing point lies within its reach and heights whichever way
// the bounds run, and the second jump goes on the way the first went.
TEST_F(GuildBoxRules, ThrownItemsLandWithinTheirReach) {
    // A fixed seed makes the 400 throws the same on every run, so the counts of left and right at
    // the end cannot fail by chance.
    Random random(20260101);
    const engine::Vec2 start{600, 120};
    int left = 0, right = 0;
    for (int i = 0; i < 400; ++i) {
        const guild_box::ThrowPath p = guild_box::throwPath(start, random);
        // The sign of the first jump. Multiplying by it turns both directions into the same check:
        // the second jump must cover 0 to 400 further along the same way. A first jump straight up
        // counts as right.
        const double d = p.first.x < start.x ? -1 : 1;
        (d < 0 ? left : right)++;
        EXPECT_LE(std::abs(p.first.x - start.x), 400);
        EXPECT_GE(p.first.y, guild_box::kLowY1);
        EXPECT_LE(p.first.y, guild_box::kHighY1);
        EXPECT_GE((p.second.x - p.first.x) * d, 0);
        EXPECT_LE((p.second.x - p.first.x) * d, 400);
        EXPECT_GE(p.second.y, guild_box::kLowY2);
        EXPECT_LE(p.second.y, guild_box::kHighY2);
    }
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
}

// ---- The panel -------------------------------------------------------------------------------

class GuildBoxPanel : public test::CityFixture {
protected:
    // The player starts in guild 5 with 300 militaryExploit. Record 7 under autoStore "5" holds
    // the box counts, 2 for box 3, which the panel's remaining text reads.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        ui_->switchUI("test.plain");
        setPlayer({{"guildId", 5}, {"militaryExploit", 300}});
        merge(
            makeMap({{"autoStore",
                      makeMap({{"6", makeMap({{"guildId", 5}, {"name", "G"}, {"level", 3}})},
                               {"5", makeMap({{"7", makeMap({{"60003", 2}, {"60002", 4}})}})}})}}));
    }
    void TearDown() override {
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // Both entries fall on December 31 in UTC, at 22:00 and 19:00, so under that zone they share
    // one date row.
    static Value log() {
        return makeMap({{"1", entry("Corvin", 60002, kT0 - 2 * kHour)},
                        {"2", entry("Aldren", 60004, kT0 - 5 * kHour)}});
    }
    // The log of type 2 and an opening that wins box 3 with two items.
    Value actions(const Value& openData) const {
        return makeMap(
            {{std::string(GuildTBPanel::kLog), makeMap({{"code", 0}, {"data", log()}})},
             {std::string(GuildTBPanel::kOpen), makeMap({{"code", 0}, {"data", openData}})}});
    }
    // The reply carries its own state changes: militaryExploit down from 300 to 200, box 3 down
    // from 2 to 1, and a log of type 2 with a new entry at 23:00, later than the other two.
    static Value won() {
        Value newLog = log();
        newLog.set("3", entry("Me", 60003, kT0 - kHour));
        return makeMap({{"autoStore", makeMap({{"0", makeMap({{"militaryExploit", 200}})},
                                               {"5", makeMap({{"7", makeMap({{"60003", 1}})},
                                                              {"9", makeMap({{"2", newLog}})}})}})},
                        {"boxId", 60003},
                        {"reward", makeMap({{"10002", 50}, {"945", 2}})}});
    }
    // Opening the panel sends the log request, so settle() has to see the reply through before a
    // test reads the log rows.
    GuildTBPanel& open() {
        ui_->stackUI(GuildTBPanel::kViewName);
        advance(0.5);
        EXPECT_TRUE(settle());
        advance(0.1);
        auto* v = dynamic_cast<GuildTBPanel*>(ui_->getStackViewByName(GuildTBPanel::kViewName));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    static std::string textOf(GuildTBPanel& p, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(p.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    // Gives a null Value when the view was opened without arguments, which the callers' isTable()
    // checks then catch.
    static Value awardsOf(const test::StubOpening& o) {
        return o.args.empty() ? Value() : o.args[0];
    }
};

TEST_F(GuildBoxPanel, AnOpeningPlaysToTheBoxWonAndThrowsItsItems) {
    // The single date row expected below depends on this zone. Three hours east of UTC, the 22:00
    // entry would move to the next day and the log would split into two days.
    test::ScopedEnv tz("TZ", "UTC");
    // Stands in for the awards view and records its openings, so the test can read which items
    // each one was given.
    test::StubViews stubs({std::string(kAwards)});
    startServer(actions(won()));
    GuildTBPanel& panel = open();
    EXPECT_THAT(sent(std::string(GuildTBPanel::kLog)), ElementsAre(R"({"type":2})"));
    EXPECT_EQ(textOf(panel, "panel_box.panel_boxes.box3.lab_remaining"),
              langtool::getUIStr(Value("sm_remaining")) + ":2");
    // Both entries of one day that is not today: one date row above them.
    ASSERT_THAT(panel.logRows(), SizeIs(3));
    EXPECT_TRUE(panel.logRows()[0].dateRow);

    panel.receive();
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent(std::string(GuildTBPanel::kOpen)), SizeIs(1));
    ASSERT_TRUE(panel.playing());
    EXPECT_TRUE(panel.getResourceNode("panel_block")->isVisible());
    // The blocker keeps the receive button from a second opening.
    engine::touch::tap(engine::touch::centreOf(*panel.getResourceNode("panel_box.btn_receive")));
    advance(0.1);
    EXPECT_THAT(sent(std::string(GuildTBPanel::kOpen)), SizeIs(1));

    advance(2.5);  // 2.6 s in: the 22nd step (box 2) came at 2.54 s, the last is due at 2.64 s
    EXPECT_TRUE(panel.playing());
    EXPECT_EQ(panel.litBoxShown(), 2);
    EXPECT_THAT(panel.thrownItems(), IsEmpty());
    // Now 2.7 s in, past the 23rd and last step at 2.64 s. Items are thrown and the blocker lifted
    // once the highlight has ended, not while it runs.
    advance(0.1);
    EXPECT_FALSE(panel.playing());
    EXPECT_EQ(panel.litBoxShown(), 3);
    EXPECT_FALSE(panel.getResourceNode("panel_block")->isVisible());
    EXPECT_EQ(textOf(panel, "panel_box.panel_boxes.box3.lab_remaining"),
              langtool::getUIStr(Value("sm_remaining")) + ":1");
    // The log is rebuilt from guild record 9: the player's entry of the same day on top.
    ASSERT_THAT(panel.logRows(), SizeIs(4));
    // Row 0 is the date row, so the newest entry sits at index 1.
    EXPECT_EQ(panel.logRows()[1].entry.getString("playerName"), "Me");
    ASSERT_THAT(panel.thrownItems(), SizeIs(2));

    // One item picked up shows itself alone; closing shows the one left lying.
    advance(0.7);
    // Picking up takes the item off the list, so the second one moves to index 0 and is left for
    // closing.
    panel.pickUp(*panel.thrownItems()[0]);
    ASSERT_THAT(stubs.opened(), SizeIs(1));
    const Value first = awardsOf(stubs.opened()[0]);
    ASSERT_TRUE(first.isTable());
    EXPECT_EQ(first.asTable().size(), 1u);
    ASSERT_THAT(panel.thrownItems(), SizeIs(1));
    panel.onClose();
    advance(0.1);
    // The view has left the stack by now, so panel must not be used after this point.
    EXPECT_EQ(ui_->getStackViewByName(GuildTBPanel::kViewName), nullptr);
    ASSERT_THAT(stubs.opened(), SizeIs(2));
    const Value rest = awardsOf(stubs.opened()[1]);
    ASSERT_TRUE(rest.isTable());
    EXPECT_EQ(rest.asTable().size(), 1u);
    // Between them the two items of the reward.
    const Value both[] = {first, rest};
    // Which item was picked up first is not fixed, so the amounts are summed over both openings. A
    // key absent from one of them adds 0.
    double gold = 0, item = 0;
    for (const Value& v : both) {
        gold += v.get(10002).toNumber(0);
        item += v.get(945).toNumber(0);
    }
    EXPECT_EQ(gold, 50);
    EXPECT_EQ(item, 2);
}

TEST_F(GuildBoxPanel, RepliesWithoutAKnownBoxOrARewardPlayNothing) {
    startServer(actions(makeTable()));
    GuildTBPanel& panel = open();
    struct Case {
        const char* name;
        Value data;
    } cases[] = {
        {"a box that is not one of the five",
         makeMap({{"boxId", 60009}, {"reward", makeMap({{"10002", 5}})}})},
        {"no reward", makeMap({{"boxId", 60003}})},
        {"no box", makeMap({{"reward", makeMap({{"10002", 5}})}})},
    };
    // The cases share one panel, and each must leave it idle for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.play(c.data);
        EXPECT_FALSE(panel.playing());
        EXPECT_FALSE(panel.getResourceNode("panel_block")->isVisible());
        // Longer than the longest highlight, 2.84 s for box 5, so a late start or throw would show
        // up too.
        advance(3);
        EXPECT_THAT(panel.thrownItems(), IsEmpty());
        // 0 means that no box is lit.
        EXPECT_EQ(panel.litBoxShown(), 0);
    }
}

TEST_F(GuildBoxPanel, ClosedMidHighlightTheRewardStillShows) {
    test::StubViews stubs({std::string(kAwards)});
    startServer(actions(makeTable()));
    GuildTBPanel& panel = open();
    panel.play(makeMap({{"boxId", 60002}, {"reward", makeMap({{10002, 5}, {945, 1}})}}));
    // A highlight for box 2 takes 22 steps and ends at 2.54 s, so at 1 s nothing has been thrown
    // yet. Closing has to hand over the whole reward in one opening.
    advance(1);
    ASSERT_TRUE(panel.playing());
    panel.onClose();
    advance(0.1);
    ASSERT_THAT(stubs.opened(), SizeIs(1));
    const Value shown = awardsOf(stubs.opened()[0]);
    EXPECT_EQ(shown.get(10002).toNumber(0), 5);
    EXPECT_EQ(shown.get(945).toNumber(0), 1);
}

TEST_F(GuildBoxPanel, APriceNotCoveredSendsNothing) {
    // Replaces the 300 from SetUp. The winning reply above takes 100 off, and 99 falls one short
    // of that.
    setPlayer({{"militaryExploit", 99}});
    startServer(actions(won()));
    GuildTBPanel& panel = open();
    panel.receive();
    advance(0.5);
    // The check comes before the request: the server is ready to answer with a win, so an opening
    // that got through would be seen here and in playing().
    EXPECT_THAT(sent(std::string(GuildTBPanel::kOpen)), IsEmpty());
    EXPECT_FALSE(panel.playing());
    clearScreens();
}

TEST_F(GuildBoxPanel, AnEmptyLogShowsTheNoReceiverText) {
    startServer(makeMap(
        {{std::string(GuildTBPanel::kLog), makeMap({{"code", 0}, {"data", makeTable()}})}}));
    GuildTBPanel& panel = open();
    EXPECT_THAT(panel.logRows(), IsEmpty());
    // The list and the text take turns: with no rows the list is hidden and the text shown, so
    // both sides are checked.
    EXPECT_FALSE(panel.getResourceNode("panel_box.list_log")->isVisible());
    EXPECT_TRUE(panel.getResourceNode("panel_box.sm_no_one_receive_guild_box")->isVisible());
}

}  // namespace

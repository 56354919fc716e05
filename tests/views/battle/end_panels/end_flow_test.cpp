// The rules of a battle's end that need no screen: which screen follows for a dungeon type and the
// record's flags, the peak-arena series step, the end error's text, the result panel's timelines,
// its hero row, its defeat suggestions and the rewards it reads from a reply.

#include "views/battle/end_panels/end_flow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "views/battle/end_panels/normal_end.h"

namespace {

using battleview::EndRoute;
using ::testing::ElementsAre;

// Type 0 and the flagged battles of types 1, 9 and 103 end with a tap to return, while type 13
// keeps its panel under isTest and isBattleRecord. Type 9 goes to the city unless isTest is set.
// Types with no rule of their own, such as 77, fall back to the normal panel.
TEST(EndRoute, TheDungeonTypeAndTheFlagsChooseThePanelTheLabelOrTheCity) {
    struct Case {
        int64_t type;
        const char* flag;  // "" for none
        EndRoute route;
        // Empty for the routes that open no panel.
        const char* panel;
    };
    const Case cases[] = {
        {0, "", EndRoute::TapToReturn, ""},
        {1, "", EndRoute::Panel, "battle.end_panels.normal_end"},
        {1, "isBattleRecord", EndRoute::TapToReturn, ""},
        {1, "isTest", EndRoute::TapToReturn, ""},
        {1, "isServerRunBattle", EndRoute::TapToReturn, ""},
        {3, "", EndRoute::Panel, "battle.end_panels.normal_end"},
        {4, "", EndRoute::Panel, "battle.end_panels.cbdk_end"},
        {6, "", EndRoute::Panel, "battle.end_panels.normal_end"},
        {8, "", EndRoute::Panel, "battle.end_panels.normal_end"},
        {9, "", EndRoute::City, ""},
        {9, "isTest", EndRoute::TapToReturn, ""},
        {12, "", EndRoute::Panel, "battle.end_panels.normal_end"},
        {13, "", EndRoute::Panel, "battle.end_panels.guild_boss_end"},
        {13, "isTest", EndRoute::Panel, "battle.end_panels.guild_boss_end"},
        {13, "isBattleRecord", EndRoute::Panel, "battle.end_panels.guild_boss_end"},
        {100, "", EndRoute::Panel, "battle.end_panels.pvp_end"},
        {103, "", EndRoute::Panel, "battle.end_panels.pvp_end"},
        {103, "isBattleRecord", EndRoute::TapToReturn, ""},
        {105, "", EndRoute::Panel, "battle.end_panels.pvp_end"},
        {999, "", EndRoute::Panel, "battle.end_panels.normal_end"},
        {77, "", EndRoute::Panel, "battle.end_panels.normal_end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.flag);
        Value data = makeTable();
        // The flag is left out altogether when the case names none, so those rows test an absent
        // flag and not a false one.
        if (*c.flag) data.set(c.flag, true);
        const battleview::EndChoice choice = battleview::chooseEnd(c.type, data);
        EXPECT_EQ(choice.route, c.route);
        EXPECT_EQ(choice.panel, c.panel);
    }
}

// The battle just fought is added to the stored matchScore, and a side with two wins decides the
// series. So 1 : 1 and a loss gives 1 : 2, decided, while 1 : 0 and a loss gives 1 : 1, still
// open.
TEST(EndRoute, ThePeakArenaSeriesIsDecidedAtTwoWins) {
    struct Case {
        Value score;
        bool won;
        int64_t own, enemy;
        bool decided;
    };
    // A missing score starts from 0 : 0. An entry that is no number counts as 0 by itself and
    // leaves its neighbour alone: "x" and 1 with a win gives 1 : 1.
    const Case cases[] = {
        {makeList({0, 0}), true, 1, 0, false}, {makeList({0, 0}), false, 0, 1, false},
        {makeList({1, 0}), true, 2, 0, true},  {makeList({1, 0}), false, 1, 1, false},
        {makeList({1, 1}), true, 2, 1, true},  {makeList({1, 1}), false, 1, 2, true},
        {Value(), true, 1, 0, false},          {makeList({"x", 1}), true, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score.describe() + (c.won ? " won" : " lost"));
        Value pre = makeTable();
        if (!c.score.isNil()) pre.set("matchScore", c.score);
        const battleview::SeriesScore s = battleview::seriesAfter(pre, c.won);
        EXPECT_EQ(s.own, c.own);
        EXPECT_EQ(s.enemy, c.enemy);
        EXPECT_EQ(s.decided(), c.decided);
    }
}

class EndErrorText : public test::GameUIFixture {};

// A code may come as a number or as text holding one. Nil, other text, fractions and tables are no
// codes and share one message. A whole number without a text of its own, such as 77, is put into
// the general message.
TEST_F(EndErrorText, ACodeShowsItsOwnTextElseTheGeneralOneWithTheCode) {
    EXPECT_EQ(battleview::endErrorText(Value(-14)), "This account is banned.");
    EXPECT_EQ(battleview::endErrorText(Value("-14")), "This account is banned.");
    const std::string unknown = "The server sent an answer the game does not understand.";
    for (const Value& code : {Value(), Value("abc"), Value(1.5), Value(makeTable())})
        EXPECT_EQ(battleview::endErrorText(code), unknown) << code.describe();
    EXPECT_EQ(battleview::endErrorText(Value(77)), "The server could not do that (error 77).");
}

// The start of each step, in seconds from the opening.
std::vector<double> startTimes(const std::vector<endpanel::Step>& steps) {
    std::vector<double> times;
    double at = 0;
    // A step's delay counts from the start of the step before it, not from the opening, so the
    // start times are running sums: a second delay of 0.17 and a third of 0.07 start the third
    // step at 0.24.
    for (const endpanel::Step& s : steps)
        times.push_back(at += s.delay);
    return times;
}

void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    // This must stop the comparison, since the loop below indexes both lists by the length of the
    // first.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "step " << i;
}

TEST(NormalEndTimeline, StepsStartAtTheirTimesForStarsNoStarsAndADefeat) {
    expectTimes(startTimes(endpanel::victorySteps(3)),
                {0, 0.17, 0.24, 0.34, 0.67, 0.77, 1.04, 1.74, 1.94, 2.44, 2.84});
    // Without stars the rise starts at 1.17 s, against 1.04 s with three, but the whole timeline
    // ends earlier, at 2.27 s and not 2.84 s.
    const std::vector<double> none = startTimes(endpanel::victorySteps(0));
    EXPECT_NEAR(none[6], 1.17, 1e-9) << "the rise";
    EXPECT_NEAR(none.back(), 2.27, 1e-9);
    const std::vector<double> defeat = startTimes(endpanel::defeatSteps());
    // Only the last four steps of a defeat are compared; its earlier ones may change without
    // failing this.
    expectTimes({defeat.end() - 4, defeat.end()}, {0.77, 0.97, 1.47, 1.87});
}

// Only the whole numbers 0 to 3 are kept. A 4 is not cut down to 3 but counts as 0, and so does
// the text "2". The result must be exactly "win", in lower case.
TEST(NormalEndTimeline, StarsOutsideZeroToThreeCountZeroAndOnlyWinIsAVictory) {
    for (const auto& [star, want] : std::vector<std::pair<Value, int64_t>>{{Value(2), 2},
                                                                           {Value(3), 3},
                                                                           {Value(4), 0},
                                                                           {Value(-1), 0},
                                                                           {Value(1.5), 0},
                                                                           {Value("2"), 0},
                                                                           {Value(), 0}})
        EXPECT_EQ(endpanel::starOf(makeMap({{"star", star}})), want) << star.describe();
    EXPECT_TRUE(endpanel::isWin(makeMap({{"result", "win"}})));
    for (const char* r : {"fail", "lose", "WIN", ""})
        EXPECT_FALSE(endpanel::isWin(makeMap({{"result", r}}))) << r;
}

// Hero i of n, counted from 0, stands at (i - (n - 1) / 2) * 300. For the first of four that is
// -1.5 * 300 = -450. An even row therefore has nobody at 0.
TEST(NormalEndHeroRow, HeroesStandThreeHundredApartCentred) {
    EXPECT_THAT(endpanel::heroRowX(1), ElementsAre(0));
    EXPECT_THAT(endpanel::heroRowX(2), ElementsAre(-150, 150));
    EXPECT_THAT(endpanel::heroRowX(3), ElementsAre(-300, 0, 300));
    EXPECT_THAT(endpanel::heroRowX(4), ElementsAre(-450, -150, 150, 450));
    EXPECT_THAT(endpanel::heroRowX(5), ElementsAre(-600, -300, 0, 300, 600));
}

std::vector<int64_t> ids(const std::vector<endpanel::Suggestion>& list) {
    std::vector<int64_t> out;
    for (const endpanel::Suggestion& s : list)
        out.push_back(s.id);
    return out;
}

// Suggestions whose condition holds come first, then 5, 6, 1, 2 fill the list up to four. With
// only the weapon fact set, 7 leads and 5, 6, 1 follow, so 2 no longer fits.
TEST(NormalEndSuggestions, ConditionsChooseFourAndTheFallbacksFillTheRest) {
    endpanel::DefeatFacts none;
    EXPECT_THAT(ids(endpanel::chooseSuggestions(none)), ElementsAre(5, 6, 1, 2));
    // The values follow the field order of DefeatFacts. More conditions hold than there are
    // places, so the list is cut after 4 and the weapon's 7 drops out.
    endpanel::DefeatFacts all{true, true, true, true, [](std::string_view) { return true; }};
    EXPECT_THAT(ids(endpanel::chooseSuggestions(all)), ElementsAre(1, 2, 3, 4));
    endpanel::DefeatFacts weaponOnly;
    weaponOnly.weapon = true;
    EXPECT_THAT(ids(endpanel::chooseSuggestions(weaponOnly)), ElementsAre(7, 5, 6, 1));
    endpanel::DefeatFacts task;
    // The red dot is asked for by type name; answering only for "task" brings in suggestion 3
    // alone.
    task.redDotShows = [](std::string_view type) { return type == "task"; };
    EXPECT_THAT(ids(endpanel::chooseSuggestions(task)), ElementsAre(3, 5, 6, 1));
}

TEST(NormalEndRewards, SilverAndExperienceApartBadEntriesSkipped) {
    // 10001 goes to silver, 10004 to experience, and the rest become items. "x" is dropped for its
    // key and "102" for its count, while the text key "101" comes out as the number 101.
    const endpanel::Rewards r = endpanel::rewardsOf(makeMap(
        {{"data",
          makeMap(
              {{"reward",
                makeMap(
                    {{"10001", 800}, {"10004", 120}, {"101", 2}, {"x", 3}, {"102", "many"}})}})}}));
    EXPECT_EQ(r.silver, 800);
    EXPECT_EQ(r.exp, 120);
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].first, Value(101));
    EXPECT_EQ(r.items[0].second, Value(2));
    // No reply, a reply without "data", and "data" that is no table must all read as no rewards.
    for (const Value& reply : {Value(), makeMap({{"code", 0}}), makeMap({{"data", 3}})}) {
        const endpanel::Rewards empty = endpanel::rewardsOf(reply);
        EXPECT_EQ(empty.silver, 0);
        EXPECT_EQ(empty.exp, 0);
        EXPECT_TRUE(empty.items.empty());
    }
}

}  // namespace

// The peak arena lobby on the real view stack against the loopback server: the rank panel, the
// matches left in both phases, the statistics and their rates, the countdown, the defence teams
// and their power, the buttons by phase and the matching road with its shade and its refusal.

#include "views/city/pvp/dfyw/dfyw_tuwei_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badge_model.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kLobby = DFYWTuWeiView::kViewName;
constexpr std::string_view kMatchView = "city.pvp.dfyw.dfyw_pipei";
// The same id is given to the player and put among the met ids, which is how the round robin test
// checks that the player is not counted twice.
constexpr int64_t kMe = 300042;

// Each test starts the server, opens the city and merges its season and records before it calls
// open, so the lobby finds them when it is built. The text and visibility helpers look nodes up by
// path afresh on each call.
class DFYWTuWeiViewTest : public test::CityFixture {
protected:
    // The player owns heroes 1, 2, 3 and 5 only. The defence tests rely on this: hero 99 is not
    // owned, so it gets no figure and adds no power.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        test::BadgeModel model;
        model.player({{"playerId", kMe}, {"name", "Me"}, {"level", 60}, {"vip", 0}});
        model.hero(1, {}).hero(2, {}).hero(3, {}).hero(5, {});
        merge(model.reply());
    }
    // The end of the phase is stored as a point in time, so the seconds left are added to the
    // current time. A negative value makes a phase that is already over.
    void season(int64_t status, double left = 3600) {
        merge(makeMap(
            {{"autoStore",
              makeMap({{"4", makeMap({{"11", makeMap({{"4", makeMap({{"id", 7},
                                                                     {"status", status},
                                                                     {"endStatusTimer",
                                                                      timetool::getTime() +
                                                                          left}})}})}})}})}}));
    }
    // The teams sit under field 6 of the module's record, and the keys "1" to "3" inside are the
    // team numbers.
    void defence(const Value& teams) {
        setRecord(ModulesRecord::peakTeamModule, makeMap({{"6", makeMap({{"teams", teams}})}}));
    }
    // The default entry data has rank -1, a player without a place. The result is null when
    // another kind of view is on top, so callers assert it before use.
    DFYWTuWeiView* open(const Value& data = makeMap({{"my", makeMap({{"rank", -1}})}})) {
        ui_->stackUI(kLobby, {data});
        advance(0.6);
        return dynamic_cast<DFYWTuWeiView*>(ui_->getStackTopView());
    }
    // A missing node or one that is no text gives a marker, so the comparison fails with a
    // readable value and no null pointer is followed.
    std::string textAt(DFYWTuWeiView& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    // A missing node counts as not shown.
    bool shown(DFYWTuWeiView& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        return n && n->isVisible();
    }
    // ASSERT_NE leaves only this helper when the node is missing, not the calling test. The short
    // advance gives the lobby time to react before the caller looks at the result.
    void tapAt(DFYWTuWeiView& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        ASSERT_NE(n, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*n));
        advance(0.1);
    }
    // Expected texts are looked up by key in the language table, so a change of wording does not
    // break the tests.
    static std::string tip(std::string_view key) { return langtool::getStr(Value(key)); }
};

TEST_F(DFYWTuWeiViewTest, TheRoundRobinCountsTheMatchesLeftWithoutThePlayer) {
    startServer();
    openCity();
    season(3);
    defence(makeMap({{"1", makeMap({{"heros", makeList({1})}})}}));
    // The other ids start at 500001 and so cannot meet kMe, which is added only on request.
    auto ids = [](int64_t others, bool withMe) {
        Value list = makeTable();
        for (int64_t i = 1; i <= others; ++i)
            list.asTable().append(Value(500000 + i));
        if (withMe) list.asTable().append(Value(kMe));
        return list;
    };
    struct Case {
        const char* name;
        Value record;
        std::string left;
    };
    // One place of the maximum is the player's own: 16 - 1 - 15 = 0 and 16 - 1 - 14 = 1. The
    // player's id in the second list changes nothing, and a maximum of 0 stays at 0.
    const Case cases[] = {
        {"15 others of 16", makeMap({{"finalMatchMax", 16}, {"finalMatch", ids(15, false)}}), "0"},
        {"14 others and the player",
         makeMap({{"finalMatchMax", 16}, {"finalMatch", ids(14, true)}}), "1"},
        {"no one met of 0", makeMap({{"finalMatchMax", 0}}), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRecord(ModulesRecord::peakArenaModule, c.record);
        DFYWTuWeiView* v = open();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(shown(*v, "panel_xunhuan"));
        EXPECT_FALSE(shown(*v, "panel_qualifier"));
        EXPECT_EQ(textAt(*v, "panel_xunhuan.lab_left"), c.left);
        // Requests add up over the rounds of the loop, so the check compares with the count from
        // just before the tap.
        const size_t before = sent("pvpPeak/match").size();
        tapAt(*v, "btn_pipei");
        if (c.left == "0") {
            EXPECT_THAT(toasts(), ElementsAre(tip("dfyw_tip3")));
            EXPECT_EQ(sent("pvpPeak/match").size(), before);
        }
        // No statistics in the round robin.
        engine::Node* rank = v->getResourceNode("panel_rank");
        // The touch is held down while the panel is checked, since in the qualifier the statistics
        // show only during the hold.
        engine::touch::began(engine::touch::centreOf(*rank));
        advance(0.1);
        EXPECT_FALSE(shown(*v, "panel_stat"));
        engine::touch::ended(engine::touch::centreOf(*rank));
        clearScreens();
    }
}

TEST_F(DFYWTuWeiViewTest, TheQualifierShowsTheDailyCountUnlessCountless) {
    startServer();
    openCity();
    season(1);
    // The record holds 2 and the label reads 3/5, so it shows what is left of the daily five, not
    // what was used.
    setRecord(ModulesRecord::timesModule, makeMap({{"48", makeMap({{"1", 2}})}}));
    DFYWTuWeiView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(shown(*v, "panel_qualifier"));
    EXPECT_FALSE(shown(*v, "panel_xunhuan"));
    EXPECT_EQ(textAt(*v, "panel_qualifier.lab_times"), "3/5");
    clearScreens();

    // The season and the record stay as they were, and only the table differs: with timesVip0 at
    // 99999 there is no count to show and the panel is hidden. The lobby is opened again after the
    // table is in place.
    test::ScopedCommonTable countless("function_times",
                                      R"({"48": {"timesVip0": 99999, "flushType": 1}})");
    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(shown(*v, "panel_qualifier"));
}

TEST_F(DFYWTuWeiViewTest, TheRankPanelAndTheHeldStatisticsShowTheRecord) {
    startServer();
    openCity();
    season(1);
    // The pairs yield rates of 2 of 3 as 0.66 and 1 of 2 as 0.5. The "be" pairs hold a zero, a
    // text and a missing second entry, which must all end as a rate of 0. The win streaks shown
    // are the first entries, 3 and 5.
    setRecord(ModulesRecord::peakArenaModule, makeMap({{"star", 9},
                                                       {"continueWinTimes", makeList({3, 0})},
                                                       {"bestContinueWinTimes", makeList({5, 1})},
                                                       {"matchTimes", makeList({3, 2})},
                                                       {"winTimes", makeList({2, 1})},
                                                       {"beMatchTimes", makeList({0, "x"})},
                                                       {"beMatchWinTimes", makeList({0})}}));
    struct Case {
        Value rank;
        bool number;
        std::string panel, stat;
    };
    // Ranks count from 0, so 0 is shown as 1. Both -1 and a missing rank mean no place: the star
    // node takes the number's room and the statistics show a text.
    const Case cases[] = {
        {0, true, "1", "1"},
        {-1, false, "", tip("dfyw_weijinji")},
        {Value(), false, "", tip("dfyw_weijinji")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank.describe());
        DFYWTuWeiView* v = open(makeMap({{"my", makeMap({{"rank", c.rank}})}}));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(shown(*v, "panel_rank.node_rank"), c.number);
        EXPECT_EQ(shown(*v, "panel_rank.node_star"), !c.number);
        if (c.number) {
            EXPECT_EQ(textAt(*v, "panel_rank.node_rank.lab_nb_rank"), c.panel);
        }
        EXPECT_FALSE(shown(*v, "panel_stat"));
        engine::Node* rank = v->getResourceNode("panel_rank");
        // Began without ended keeps the finger down, and the statistics stay up until the release
        // below.
        engine::touch::began(engine::touch::centreOf(*rank));
        advance(0.1);
        EXPECT_TRUE(shown(*v, "panel_stat"));
        EXPECT_EQ(textAt(*v, "panel_stat.lab_rank"), c.stat);
        EXPECT_EQ(textAt(*v, "panel_stat.lab_level"), tip("dfyw_level3"));
        EXPECT_EQ(textAt(*v, "panel_stat.lab_cur_win"), "3");
        EXPECT_EQ(textAt(*v, "panel_stat.lab_best_win"), "5");
        EXPECT_EQ(textAt(*v, "panel_stat.lab_match_1"), "3");
        EXPECT_EQ(textAt(*v, "panel_stat.lab_rate_1"), "0.66");
        EXPECT_EQ(textAt(*v, "panel_stat.lab_rate_2"), "0.5");
        EXPECT_EQ(textAt(*v, "panel_stat.lab_be_match_1"), "0");
        EXPECT_EQ(textAt(*v, "panel_stat.lab_be_rate_1"), "0");
        EXPECT_EQ(textAt(*v, "panel_stat.lab_be_rate_2"), "0");
        engine::touch::ended(engine::touch::centreOf(*rank));
        advance(0.1);
        EXPECT_FALSE(shown(*v, "panel_stat"));
        clearScreens();
    }
}

TEST_F(DFYWTuWeiViewTest, ThePhaseLineCountsDownEverySecond) {
    startServer();
    openCity();
    // This is 1 day, 2 hours, 3 minutes and 4.5 seconds. The day is written in front with its own
    // word, and the fraction of a second is not shown.
    season(1, 86400 + 2 * 3600 + 3 * 60 + 4.5);
    DFYWTuWeiView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "lab_phase"), tip("dfyw_time_tip2"));
    const std::string day = textAt(*v, "lab_time");
    EXPECT_EQ(day, "1" + tip("tian") + "02:03:04");
    clearScreens();
    season(3, 61.5);
    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "lab_phase"), tip("dfyw_time_tip3"));
    advance(1.5);
    // Of the 61.5 seconds, open used 0.6 and the line above 1.5, which leaves 59.4 and shows as
    // 59. With less than a day left there is no day part.
    EXPECT_EQ(textAt(*v, "lab_time"), "00:00:59");
    clearScreens();
    // A phase that ended 30 seconds ago stays at zero and does not count into negative time.
    season(1, -30);
    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "lab_time"), "00:00:00");
}

TEST_F(DFYWTuWeiViewTest, TheDefenceTeamsShowInTurnWithTheWholeDefencesPower) {
    startServer();
    openCity();
    season(1);
    // Team 1 mixes two owned heroes with one that is not, and team 3 has a text where its heroes
    // belong, so it must show no figures and add no power.
    defence(makeMap({{"1", makeMap({{"heros", makeList({1, 2, 99})}})},
                     {"2", makeMap({{"heros", makeList({3})}})},
                     {"3", makeMap({{"heros", "none"}})}}));
    DFYWTuWeiView* v = open();
    ASSERT_NE(v, nullptr);
    // The line has one character for each of the five card places, x where a figure stands and a
    // dot where none does, so a whole team compares as one text.
    auto figures = [&] {
        std::string line;
        for (int i = 1; i <= 5; ++i) {
            engine::Node* place = v->getResourceNode("panel_team.node_card_" + std::to_string(i));
            line += place && place->getChildByName("figure") ? "x" : ".";
        }
        return line;
    };
    EXPECT_EQ(v->teamIdx(), 1);
    EXPECT_EQ(figures(), "xx...");
    // Team 1 shows two figures, but the power is that of all teams: heroes 1, 2 and 3 at 1000
    // each.
    EXPECT_EQ(textAt(*v, "panel_team.lab_all_cp"), "3000");
    std::vector<std::string> turns;
    for (int i = 0; i < 3; ++i) {
        tapAt(*v, "panel_change_card");
        advance(1);
        turns.push_back(std::to_string(v->teamIdx()) + " " + figures());
    }
    // The turn goes 2, 3 and back to 1. Team 3 is not skipped although it is empty.
    EXPECT_THAT(turns, ElementsAre("2 x....", "3 .....", "1 xx..."));

    defence(makeMap({{"1", makeMap({{"heros", makeList({5, 3, 2, 1})}})}}));
    // The message makes the open lobby read the record again, and the figures are checked with no
    // advance between, so the redraw happens within the post. Team 1 is on show again after three
    // turns, so the four new heroes appear at once.
    message::postMessage("MsgResetTeamsDefenceCards");
    EXPECT_EQ(figures(), "xxxx.");
    EXPECT_EQ(textAt(*v, "panel_team.lab_all_cp"), "4000");
}

TEST_F(DFYWTuWeiViewTest, TheButtonsFollowThePhase) {
    // The stubs stand in for the views the buttons open and note each name and its arguments, so
    // the test checks the opening without building those views.
    test::StubViews stubs({"common.help_view", "city.pvp.dfyw.dfyw_replay",
                           "city.pvp.dfyw.dfyw_wait", "city.pvp.dfyw.dfyw_awards",
                           "common.select_heros.select_heros"});
    startServer(makeMap({{"replayList/getList", makeMap({{"code", 0}, {"data", makeList({1})}})},
                         {"pvpPeak/getFinalRankList",
                          makeMap({{"code", 0}, {"data", makeMap({{"list", makeList({})}})}})}}));
    openCity();
    season(1);
    // The entry data has reward rows but no exchange rows, which is why the exchange button is
    // hidden until the last part of the test gives one.
    const Value enter =
        makeMap({{"my", makeMap({{"rank", 2}})},
                 {"rewardTsvData", makeList({makeList({1, 3, makeMap({{"10002", 50}})})})}});
    DFYWTuWeiView* v = open(enter);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(shown(*v, "btn_duihuan")) << "no exchange rows";
    tapAt(*v, "btn_rule");
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "common.help_view");
    EXPECT_EQ(stubs.opened()[0].args[0].getInt("startId"), 2800);
    clearScreens();
    stubs.clear();

    // Reports and rewards by the phase: at the tap for the reports, at the opening for rewards.
    struct Case {
        int64_t status;
        std::vector<std::string> sentActions;
        std::vector<std::string> opened;
        bool rewardsTip;
    };
    // In status 1 the reports button asks for the replay list and the rewards button opens its
    // view. In status 3 the reports button asks for the final ranking instead, and rewards answer
    // with a tip. In 2 and 4 neither button sends or opens anything.
    const Case cases[] = {
        {1,
         {"replayList/getList"},
         {"city.pvp.dfyw.dfyw_replay", "city.pvp.dfyw.dfyw_awards"},
         false},
        {3, {"pvpPeak/getFinalRankList"}, {"city.pvp.dfyw.dfyw_wait"}, true},
        {2, {}, {}, true},
        {4, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        season(c.status);
        // Requests of earlier rounds are dropped, so the exact comparison below sees this phase
        // alone.
        server_.received.clear();
        v = open(enter);
        ASSERT_NE(v, nullptr);
        tapAt(*v, "btn_zhanbao");
        ASSERT_TRUE(settle());
        advance(0.6);
        // The reports tap may have put a view over the lobby, so the stack is emptied and the
        // lobby opened anew before the second button is tried.
        ui_->closeAllStackUI();
        v = open(enter);
        tapAt(*v, "btn_jiangli");
        std::vector<std::string> actions;
        // The online notice is not an answer to either button, so it is kept out of the
        // comparison.
        for (const std::string& a : received())
            if (a != "player/iAmOnline") actions.push_back(a);
        EXPECT_EQ(actions, c.sentActions);
        std::vector<std::string> names;
        for (const test::StubOpening& o : stubs.opened())
            names.push_back(o.name);
        EXPECT_EQ(names, c.opened);
        if (c.status == 1) {
            EXPECT_EQ(sent("replayList/getList")[0], R"({"replayType":3})");
        }
        if (c.status == 3) {
            // The server's answer holds only an empty list, so rank 2 shows that the lobby passes
            // its own entry data on.
            EXPECT_EQ(stubs.opened()[0].args[0].get("my").getInt("rank"), 2);
        }
        // Only the last toast is looked at, because the reports tap comes first and may have shown
        // one of its own.
        EXPECT_EQ(!toasts().empty() && toasts().back() == tip("dfyw_tip1"), c.rewardsTip);
        clearScreens();
        stubs.clear();
    }
    v = open(makeMap({{"exchangeTsvData", makeMap({{"1", makeMap({{"id", 1}})}})}}));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(shown(*v, "btn_duihuan"));
}

TEST_F(DFYWTuWeiViewTest, MatchingNeedsADefenceShadesTheLobbyAndOpensTheMatch) {
    test::StubViews stubs({std::string(kMatchView)});
    // The two replies are used in order: the first match request succeeds and the second is
    // refused with code 7.
    startServer(makeMap(
        {{"pvpPeak/match", makeList({makeMap({{"code", 0}, {"data", makeMap({{"ok", 1}})}}),
                                     makeMap({{"code", 7}, {"message", "no opponent"}})})}}));
    openCity();
    season(1);
    const Value enter = makeMap({{"my", makeMap({{"rank", 4}})},
                                 {"exchangeTsvData", makeMap({{"1", makeMap({{"id", 1}})}})}});
    DFYWTuWeiView* v = open(enter);
    ASSERT_NE(v, nullptr);
    // With no defence stored the lobby answers with a tip and sends no request, so neither reply
    // above is used up here.
    tapAt(*v, "btn_pipei");
    EXPECT_THAT(toasts(), ElementsAre(tip("dfyw_tip2")));
    EXPECT_THAT(sent("pvpPeak/match"), IsEmpty());
    clearScreens();

    defence(makeMap({{"1", makeMap({{"heros", makeList({1})}})}}));
    v = open(enter);
    ASSERT_NE(v, nullptr);
    // The tap is made directly because tapAt also advances time, and the shade has to be seen
    // while the request is still open.
    engine::touch::tap(engine::touch::centreOf(*v->getResourceNode("btn_pipei")));
    ASSERT_NE(v->shade(), nullptr);
    EXPECT_TRUE(v->shade()->isVisible());
    // The shade takes the back button's tap.
    engine::touch::tap(engine::touch::centreOf(*v->getResourceNode("btn_end")));
    ASSERT_TRUE(settle());
    advance(0.6);
    // Exactly one request with an empty body went out during the shaded time.
    EXPECT_THAT(sent("pvpPeak/match"), ElementsAre("{}"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The match view receives the entry data without the exchange rows, while the player's rank is
    // kept.
    const Value copy = stubs.opened()[0].args[0];
    EXPECT_EQ(copy.get("my").getInt("rank"), 4);
    EXPECT_TRUE(copy.get("exchangeTsvData").isNil());
    EXPECT_EQ(ui_->getStackTopView()->getViewName(), kMatchView);
    // An index of 1 means the match view is alone on the stack.
    EXPECT_EQ(ui_->getUIStackTopIdx(), 1) << "the lobby closed";
    clearScreens();
    stubs.clear();

    v = open(enter);
    ASSERT_NE(v, nullptr);
    tapAt(*v, "btn_pipei");
    ASSERT_TRUE(settle());
    advance(0.2);
    // A refusal must take the shade away, or the lobby would stay blocked. The toast is the
    // lobby's own text, not the server's message, and the lobby remains on top.
    EXPECT_EQ(v->shade(), nullptr);
    EXPECT_THAT(toasts(), ElementsAre(tip("dfyw_tip14")));
    EXPECT_EQ(ui_->getStackTopView(), v);
    EXPECT_TRUE(stubs.opened().empty());
}

}  // namespace

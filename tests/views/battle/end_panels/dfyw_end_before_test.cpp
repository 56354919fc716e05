// The peak arena series result: the star change and the other values it derives over the
// shipped star table (top star 20; stars 0, 4, 8 and 20 protected), and the panel on the view
// stack: its timeline, its three detail parts, the close gate and the callback after the close.

#include "views/battle/end_panels/dfyw_end_before.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "store_fixture.h"
#include "views/city/city_fixture.h"

namespace {

// The expected numbers in both value tests depend on the shipped pvp_peak_star rows, so a change
// to the top star or to the protected stars there has to be carried into the cases here.
class SeriesValuesTest : public fixture::ShippedPack {};

// A win adds one star, or two once the streak in the earlier record has reached 4. A loss takes
// one, unless the star is protected. The star before is first brought into 0 to 20, and the star
// after never passes the top.
TEST_F(SeriesValuesTest, TheStarChangeFollowsTheOutcomeStreakProtectionAndTheTopStar) {
    struct Case {
        const char* name;
        Value result;
        Value pre;
        int64_t before, after;
        dfywend::Details details;
    };
    // The star is a Value and not a number, so that a case can also pass text such as "x".
    auto pre = [](Value star, int64_t streak) {
        return makeMap({{"star", star}, {"continueWinTimes", streak}});
    };
    const Value win = makeMap({{"isWin", true}});
    const Value loss = makeMap({{"isWin", false}});
    // isWin stays true here on purpose: the case shows that admitDefeat outranks it, so star 5
    // falls to 4 even with a streak of 4.
    const Value conceded = makeMap({{"isWin", true}, {"admitDefeat", true}});
    // Worked cases: 19 with a streak of 4 would reach 21 and is held at 20. Star 25 is first
    // brought down to 20, which is protected, so a loss leaves it there. Stars -3 and "x" both
    // count as 0, and a win gives 1. The last case has no isWin at all and wins through "result".
    const Case cases[] = {
        {"top star, win", win, pre(20, 5), 20, 20, dfywend::Details::Score},
        {"top star, loss", loss, pre(20, 0), 20, 20, dfywend::Details::Score},
        {"protected star, loss", loss, pre(4, 0), 4, 4, dfywend::Details::Star},
        {"star 0, loss", loss, pre(0, 0), 0, 0, dfywend::Details::Star},
        {"loss", loss, pre(5, 2), 5, 4, dfywend::Details::Star},
        {"streak 3", win, pre(5, 3), 5, 6, dfywend::Details::Star},
        {"streak 4", win, pre(5, 4), 5, 7, dfywend::Details::Star},
        {"one below the top", win, pre(19, 4), 19, 20, dfywend::Details::Star},
        {"concession", conceded, pre(5, 4), 5, 4, dfywend::Details::Star},
        {"star above the top", loss, pre(25, 0), 20, 20, dfywend::Details::Score},
        {"star below 0", win, pre(-3, 0), 0, 1, dfywend::Details::Star},
        {"star no number", win, pre("x", 0), 0, 1, dfywend::Details::Star},
        {"the engine's result", makeMap({{"result", "win"}}), pre(5, 0), 5, 6,
         dfywend::Details::Star},
    };
    const Value table = tsv::common("pvp_peak_star");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is empty and the points are nil, because neither has a part in the star change
        // or in this choice of details.
        const dfywend::SeriesValues v =
            dfywend::seriesValues(c.result, c.pre, makeTable(), table, Value());
        EXPECT_EQ(v.topStar, 20);
        EXPECT_EQ(v.starBefore, c.before);
        EXPECT_EQ(v.starAfter, c.after);
        // Score is chosen only when the star stands at the top both before and after. Going from
        // 19 to 20 ends at the top but still gives Star, as there is a star change to show.
        EXPECT_EQ(dfywend::detailsOf(v), c.details);
    }
}

// Ranks are stored counting from 0 and shown counting from 1, so 7 becomes 8 and 4 becomes 5.
// Scores and points are taken as they are.
TEST_F(SeriesValuesTest, SeriesRanksScoresAndPointsWithTheirDefaults) {
    const Value table = tsv::common("pvp_peak_star");
    // The star is at the top, which alone would choose Score; isXunHuanSai must win over it and
    // give Points.
    const Value pre = makeMap({{"matchScore", makeList({1, 1})},
                               {"rank", 7},
                               {"score", 1500},
                               {"finalScore", 20},
                               {"star", 20},
                               {"isXunHuanSai", true}});
    // The old figures come from the earlier record, the new rank and score from the reply, and the
    // new points from the last argument. The score of 1 : 1 does not count this win yet, hence 2 :
    // 1.
    dfywend::SeriesValues v = dfywend::seriesValues(
        makeMap({{"isWin", true}}), pre, makeMap({{"rank", 4}, {"score", 1488}}), table, 26);
    EXPECT_EQ(v.wins, 2);
    EXPECT_EQ(v.losses, 1);
    EXPECT_EQ(v.rankBefore, 8);
    EXPECT_EQ(v.rankAfter, 5);
    EXPECT_EQ(v.scoreBefore, 1500);
    EXPECT_EQ(v.scoreAfter, 1488);
    EXPECT_EQ(v.pointsBefore, 20);
    EXPECT_EQ(v.pointsAfter, 26);
    EXPECT_EQ(dfywend::detailsOf(v), dfywend::Details::Points) << "whatever the star";

    // No reply, no series before, numbers of the wrong kind.
    v = dfywend::seriesValues(makeMap({{"isWin", false}}),
                              makeMap({{"rank", "x"}, {"score", makeTable()}}), makeTable(), table,
                              "x");
    EXPECT_EQ(v.wins, 0);
    EXPECT_EQ(v.losses, 1);
    // A rank that is no number counts as 0 and a missing one does too, so both show as place 1.
    EXPECT_EQ(v.rankBefore, 1);
    EXPECT_EQ(v.rankAfter, 1);
    EXPECT_EQ(v.scoreAfter, 0);
    EXPECT_EQ(v.pointsAfter, 0);

    v = dfywend::seriesValues(makeMap({{"admitDefeat", true}}), makeTable(), makeTable(), table,
                              Value());
    // A concession without any isWin must still count as not won.
    EXPECT_FALSE(v.win);
    EXPECT_TRUE(v.conceded);
}

// --- The panel on the view stack ---------------------------------------------------------------

class SeriesPanelTest : public test::CityFixture {
protected:
    // The stack is emptied while ui_ and this fixture's members still exist; the base teardown has
    // to come last.
    void TearDown() override {
        ui_->closeAllStackUI();
        CityFixture::TearDown();
    }
    // The argument order is the panel's own: result, earlier record, reply, callback. The return
    // is null when something other than this panel is on top, so callers assert on it first.
    DFYWBeforeEndPanel* open(const Value& result, const Value& pre, const Value& reply) {
        // The callback notes what the stack looks like at the moment it runs, which lets a test
        // check the order of close and callback and not just that both happened.
        Value done = Value::function([this](Args) {
            // The panel is gone when the callback runs.
            calls.push_back(ui_->getStackTopView() == nullptr ? "after close" : "while shown");
            return Value();
        });
        ui_->stackUI(DFYWBeforeEndPanel::kViewName, {result, pre, reply, done});
        return dynamic_cast<DFYWBeforeEndPanel*>(ui_->getStackTopView());
    }
    // A missing node or one that is no text gives "?", so a wrong path fails a comparison and does
    // not crash the test.
    static std::string text(DFYWBeforeEndPanel& p, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(p.getResourceNode(path));
        return t ? t->getString() : "?";
    }
    // A missing node counts as not shown, so a false result alone does not tell a hidden node from
    // a wrong path.
    static bool shown(DFYWBeforeEndPanel& p, std::string_view path) {
        engine::Node* n = p.getResourceNode(path);
        return n && n->isVisible();
    }
    // "?" means there is no such node, while an empty string means the node has no picture.
    static std::string picture(DFYWBeforeEndPanel& p, std::string_view path) {
        engine::Node* n = p.getResourceNode(path);
        return n ? n->inspectPicture().value_or("") : "?";
    }
    // One entry for each run of the callback, gathered over a whole test, so its size also counts
    // the runs.
    std::vector<std::string> calls;
};

// The clock is read at 0.1, 2.1, 3.1, 3.3 and 4.7 seconds after opening. Changing one advance
// moves all the later checks along the panel's timeline.
TEST_F(SeriesPanelTest, AtTheTopStarTheScorePartFollowsTheRankAndOnlyALateTapCloses) {
    startServer();
    openCity();
    const Value pre = makeMap({{"matchScore", makeList({1, 1})},
                               {"star", 20},
                               {"rank", 7},
                               {"score", 1500},
                               {"continueWinTimes", 2}});
    // The panel takes the whole reply and finds rank and score under "data", unlike seriesValues,
    // which is given the inner map.
    const Value reply = makeMap({{"data", makeMap({{"rank", 4}, {"score", 1488}})}});
    DFYWBeforeEndPanel* p = open(makeMap({{"isWin", true}}), pre, reply);
    ASSERT_NE(p, nullptr);
    advance(0.1);
    EXPECT_FALSE(shown(*p, "panel_rank"));
    EXPECT_FALSE(shown(*p, "panel_star_di"));
    EXPECT_FALSE(shown(*p, "panel_score_di"));
    engine::Node* outcome = p->getResourceNode("node_ani")->getChildByName("outcomeAni");
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->getScale(), 2);

    advance(2);
    EXPECT_EQ(p->getResourceNode("node_ani")->getChildByName("outcomeAni"), nullptr);
    EXPECT_TRUE(shown(*p, "panel_rank"));
    EXPECT_NE(p->getResourceNode("panel_rank")->getChildByName("glowAni"), nullptr);
    EXPECT_EQ(picture(*p, "panel_rank.img_rank"), "pvp_yq/dfpvp/text_df_0.astc");
    EXPECT_FALSE(shown(*p, "panel_score_di"));

    advance(1);
    EXPECT_TRUE(shown(*p, "panel_score_di"));
    EXPECT_FALSE(shown(*p, "panel_star_di"));
    // From the input: 1 : 1 plus this win is 2 : 1, 1488 - 1500 is -12 with the falling picture,
    // and place 8 to place 5 is 3 places up with the rising one.
    EXPECT_EQ(text(*p, "panel_score_di.lab_zhanji"), "Series result 2 : 1");
    EXPECT_EQ(text(*p, "panel_score_di.lab_score"), "Score: 1488");
    EXPECT_EQ(text(*p, "panel_score_di.lab_score_change"), "-12");
    EXPECT_EQ(picture(*p, "panel_score_di.img_score_change"), "5_xiaotubiao_yq/pvp_xiajiang.astc");
    EXPECT_EQ(text(*p, "panel_score_di.lab_rank"), "Rank: 5");
    EXPECT_EQ(text(*p, "panel_score_di.lab_rank_change"), "3");
    EXPECT_EQ(picture(*p, "panel_score_di.img_rank_change"), "5_xiaotubiao_yq/pvp_shangshen.astc");

    // Taps before 4.5 s do nothing; the callback runs once, after the close.
    engine::touch::tap({960, 540});
    advance(0.2);
    EXPECT_EQ(ui_->getStackTopView(), p);
    EXPECT_FALSE(p->closable());
    // This brings the clock to 4.7 s, just past the gate.
    advance(1.4);
    EXPECT_TRUE(p->closable());
    // The top star unchanged: once the tier figure's pass is over, the rank inside the rank part,
    // counted from the old place to the new.
    EXPECT_TRUE(shown(*p, "panel_rank.node_rank"));
    EXPECT_FALSE(shown(*p, "panel_rank.node_star"));
    EXPECT_EQ(text(*p, "panel_rank.node_rank.lab_nb_rank"), "5");
    engine::touch::tap({960, 540});
    advance(0.1);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    // Comparing the whole list checks both things at once: exactly one run, and that run after the
    // panel left the stack.
    EXPECT_EQ(calls, (std::vector<std::string>{"after close"}));
}

TEST_F(SeriesPanelTest, BelowTheTopTheStarPartShowsTheStreakAndTheRoundRobinItsPoints) {
    startServer();
    openCity();
    // The replies in this test carry no points. The round robin's new total is read from this
    // module record, and the change is 26 - 20 = 6.
    setRecord(ModulesRecord::peakArenaModule, makeMap({{"finalScore", 26}}));
    struct Case {
        const char* name;
        Value result, pre;
        std::string part, line, second;
    };
    const Value streak = makeMap({{"star", 5}, {"continueWinTimes", 4}});
    // The streak line shows the earlier record's 4 after a win but 0 after a concession, although
    // both cases share the same record.
    const Case cases[] = {
        {"win", makeMap({{"isWin", true}}), streak, "panel_star_di", "Series result 1 : 0",
         "Winning streak: 4"},
        {"concession", makeMap({{"isWin", false}, {"admitDefeat", true}}), streak, "panel_star_di",
         "You conceded the series", "Winning streak: 0"},
        {"round robin", makeMap({{"isWin", true}}),
         makeMap({{"star", 20}, {"finalScore", 20}, {"isXunHuanSai", true}, {"rank", 3}}),
         "panel_score_di", "Series result 1 : 0", "Points: 26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DFYWBeforeEndPanel* p = open(c.result, c.pre, makeMap({{"data", makeMap({{"rank", 0}})}}));
        ASSERT_NE(p, nullptr);
        advance(3.1);
        EXPECT_TRUE(shown(*p, c.part));
        EXPECT_EQ(text(*p, c.part + ".lab_zhanji"), c.line);
        const bool points = c.part == "panel_score_di";
        EXPECT_EQ(text(*p, c.part + (points ? ".lab_score" : ".lab_liansheng")), c.second);
        if (points) {
            EXPECT_EQ(text(*p, "panel_score_di.lab_score_change"), "6");
            // The rank does move here, from 3 to 0 as stored, yet the round robin shows its points
            // without any rank change.
            EXPECT_FALSE(shown(*p, "panel_score_di.lab_rank_change"));
            EXPECT_FALSE(shown(*p, "panel_score_di.img_rank_change"));
        } else {
            EXPECT_TRUE(shown(*p, "panel_rank.node_star"));
            EXPECT_FALSE(shown(*p, "panel_rank.node_rank"));
        }
        advance(1.5);
        // The reference keeps the panel alive after it leaves the stack, so that the second
        // close() acts on a living object.
        const Ref<DFYWBeforeEndPanel> keep(p);
        p->close();
        p->close();
        advance(0.1);
        EXPECT_EQ(ui_->getStackTopView(), nullptr);
    }
    // Three cases with two close() calls each still give three runs: a repeated close must not
    // call back again.
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace

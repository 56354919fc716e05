// The ranking-board page on the real view stack against the loopback server: the board request
// and the page it builds, the refresh on gold and recharged gold changes while visible, a failed
// first request, the countdown's ended and lasting states, the server tag of board 193, and the
// rank list it opens.

#include "views/activity/activity119.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "utils/foo/time.h"
#include "utils/message.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;

// A successful reply, marked by code 0. Ranks count from 0, so a rank of 0 is shown as "1"; the
// tests pass -1 for a player without a rank.
Value board(const Value& list, int64_t rank, int64_t score) {
    return makeMap(
        {{"code", 0},
         {"data", makeMap({{"list", list}, {"my", makeMap({{"rank", rank}, {"score", score}})}})}});
}

Value player(int64_t id, const char* name, int64_t score) {
    return makeMap({{"playerId", id}, {"name", name}, {"score", score}, {"avatar", 100001}});
}

class RankingBoard : public test::ActivityFixture {
protected:
    void TearDown() override {
        // Open pages are closed first, while what the base class takes down still exists.
        clearScreens();
        ActivityFixture::TearDown();
    }
    // Each row starts with its range of ranks, followed by the score needed: rank 1 needs 0, ranks
    // 2 to 3 need 500. The page turns these into "Rank 2-3" and "Recharge 500 to rank here".
    Value rows() const {
        return fixture::table(R"({"1": [[1, 1], 0, 0, 0, [10002, 500]],
                                  "2": [[2, 3], 500, 0, 0, [10002, 300]]})");
    }
    // The default end is worked out anew at each call, two days (86400 * 2 s) from then;
    // std::nullopt makes an activity without an end. The result is null when the page is no longer
    // on the stack, which the test of the failed request relies on.
    Activity119* open(int64_t id, std::optional<double> end = timetool::getTime() + 86400 * 2) {
        // The activity is put into the world before the page opens, as the page is given no more
        // than its id.
        world().activity(RawActivity(id).rows(rows()).end(end));
        ui_->stackUI(Activity119::kViewName, {Value(id)});
        // Lets the exchange with the server finish before the frames that follow, so the caller
        // gets a page already built from the reply.
        settle();
        advance(0.6);
        return dynamic_cast<Activity119*>(ui_->getStackViewByName(Activity119::kViewName));
    }
    static std::string text(Activity119& page, std::string_view path) {
        return textOf(page.getResourceNode(path));
    }
};

TEST_F(RankingBoard, TheReplyBuildsTheTopThreeTheOwnRankAndTheRewardRows) {
    startServer(
        makeMap({{"activity/getRankList", board(makeList({player(9, "Aria", 1200)}), 0, 1200)}}));
    Activity119* page = open(119);
    ASSERT_NE(page, nullptr);
    EXPECT_THAT(sent("activity/getRankList"), ElementsAre(R"({"type":119})"));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(text(*page, "lab_my_rank"), "1");
    EXPECT_EQ(text(*page, "lab_rank_condition"), "Recharged: 1200");
    EXPECT_EQ(text(*page, "sc_rank.panel_rank_1.lab_name"), "Aria");
    // The reply lists one player, so places 2 and 3 are free and show the score that the second
    // reward row asks for.
    EXPECT_EQ(text(*page, "sc_rank.panel_rank_2.lab_name"), "Recharge 500 to rank here");
    EXPECT_EQ(text(*page, "sc_rank.panel_rank_3.lab_name"), "Recharge 500 to rank here");
    auto* content = page->getResourceNode("sc_content");
    ASSERT_NE(content, nullptr);
    engine::Node* second = content->getChildByPath("reward_2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(textOf(second->getChildByName("lab_range")), "Rank 2-3");
    // No showcase id: the first-place row's reward stands in.
    EXPECT_NE(page->getResourceNode("node_my_reward")->getChildByName("showcase"), nullptr);
}

TEST_F(RankingBoard, OnlyAChangedGoldOrRechargedGoldRefreshesAndOnlyWhileVisible) {
    startServer(makeMap({{"activity/getRankList", board(makeTable(), -1, 0)}}));
    // Set before the page opens: these amounts are what later ones are compared with.
    setPlayer({{"gold", 1000}, {"rechargeGold", 50}});
    Activity119* page = open(119);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(sent("activity/getRankList").size(), 1u);

    // A currency message with the amounts unchanged sends nothing.
    message::postMessage("currencyRefresh");
    // Longer than the wait for one check, so a needless request would have gone out by now.
    advance(1.2);
    settle();
    EXPECT_EQ(sent("activity/getRankList").size(), 1u);

    // A change sends one request at the next check, however many messages came.
    setPlayer({{"gold", 900}});
    message::postMessage("currencyRefresh");
    message::postMessage("currencyRefresh");
    advance(1.2);
    settle();
    EXPECT_EQ(sent("activity/getRankList").size(), 2u);
    // More time without a new change: the second message must not have left a request waiting.
    advance(2.2);
    EXPECT_EQ(sent("activity/getRankList").size(), 2u);

    // Hidden, the page waits; shown again, it asks at its next check.
    page->hide();
    // This time the recharged gold changes, so between them the two steps cover both amounts.
    setPlayer({{"rechargeGold", 80}});
    message::postMessage("currencyRefresh");
    advance(2.2);
    EXPECT_EQ(sent("activity/getRankList").size(), 2u);
    // Nothing is posted after this; the change made while hidden has to be remembered for the
    // request to go out.
    page->show();
    advance(1.2);
    settle();
    EXPECT_EQ(sent("activity/getRankList").size(), 3u);
}

TEST_F(RankingBoard, AFailedFirstRequestClosesThePageWithoutAPanel) {
    startServer(makeMap({{"activity/getRankList", makeMap({{"code", 5}, {"message", "closed"}})}}));
    // The error code takes the page off the stack, so open() finds nothing under its name.
    EXPECT_EQ(open(119), nullptr);
    EXPECT_EQ(ui_->getStackViewByName("common.error_box"), nullptr);
}

TEST_F(RankingBoard, ThePermanentLabelCarriesTheEndedTextOrTheLastingOne) {
    startServer(makeMap({{"activity/getRankList", board(makeTable(), -1, 0)}}));
    struct Case {
        const char* what;
        std::optional<double> end;
        bool clock;
        std::string permanent;
    };
    // The clock and the permanent label exclude each other: an end 3600 s ahead shows the clock,
    // an end 10 s ago or no end at all shows the label with its own text.
    const std::vector<Case> cases = {
        {"running", timetool::getTime() + 3600, true, ""},
        {"ended", timetool::getTime() - 10, false, "Ended"},
        {"no end", std::nullopt, false, "Permanent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Activity119* page = open(119, c.end);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(shownNode(page->getResourceNode("lab_time")), c.clock);
        EXPECT_EQ(shownNode(page->getResourceNode("sm_yongjiu_time")), !c.clock);
        if (!c.clock) {
            EXPECT_EQ(text(*page, "sm_yongjiu_time"), c.permanent);
        }
        // Closed before the next case, since open() looks the page up by name and could otherwise
        // return this one.
        page->onClose();
        advance(0.1);
    }
}

TEST_F(RankingBoard, Board193TagsOnlyOtherPlayersWithTheirServer) {
    // The same id as the first entry of the list, which makes that row the player's own and leaves
    // it without a server tag.
    setPlayer({{"playerId", 500001}});
    startServer(
        makeMap({{"activity/getRankList",
                  board(makeList({player(500001, "Me", 9), player(1200007, "Kai", 7)}), 0, 9)}}));
    Activity119* page = open(193);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(*page, "sc_rank.panel_rank_1.lab_server"), "");
    EXPECT_NE(text(*page, "sc_rank.panel_rank_2.lab_server"), "");
    EXPECT_EQ(text(*page, "sc_rank.panel_rank_3.lab_server"), "");
    // On this board a free place stays blank, unlike board 119, which shows the score needed.
    EXPECT_EQ(text(*page, "sc_rank.panel_rank_3.lab_name"), "");
}

TEST_F(RankingBoard, TheRankListShowsMedalsNumbersAndPlaceholders) {
    Value list = makeTable();
    // Four players are the fewest that go past the three medal places. Scores run from 99 down to
    // 96, so the fourth row reads "Recharged: 96".
    for (int i = 1; i <= 4; ++i)
        list.asTable().append(player(10 + i, ("P" + std::to_string(i)).c_str(), 100 - i));
    startServer(makeMap({{"activity/getRankList", board(list, -1, 0)}}));
    Activity119* page = open(119);
    ASSERT_NE(page, nullptr);
    tapNode(page->getResourceNode("btn_rank"));
    advance(0.6);
    // The list is a view of its own on the stack, found under its own name and not inside the
    // page.
    ViewBase* panel = ui_->getStackViewByName(Activity119::kRankListView);
    ASSERT_NE(panel, nullptr);
    auto* items = panel->getResourceNode("panel_main.li_items");
    ASSERT_NE(items, nullptr);
    engine::Node* third = items->getChildByName("item_3");
    engine::Node* fourth = items->getChildByName("item_4");
    ASSERT_NE(fourth, nullptr);
    // Rank 3 is the last with a medal image in place of a number; rank 4 is the first with a
    // number.
    EXPECT_TRUE(shownNode(third->getChildByName("img_rank")));
    EXPECT_FALSE(shownNode(third->getChildByName("lab_rank")));
    EXPECT_EQ(textOf(fourth->getChildByName("lab_rank")), "4");
    EXPECT_EQ(textOf(fourth->getChildByName("lab_msg")), "Recharged: 96");
    EXPECT_EQ(textOf(fourth->getChildByName("lab_msg_extra")), "");
}

}  // namespace

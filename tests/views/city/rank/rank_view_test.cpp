// The rankings and the power board on the real view stack against the loopback server: the menu
// with and without the cross-server power list, the cache of the lists, the guild instance player
// list outside a guild, the peak arena's final boards, a disbanded guild, the likes on the arena
// list and on the podium, and the podium's taps; the reading rules of a ranking reply, the like
// check and the bubble pick.

#include "views/city/rank/rank_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "def/app_def.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "uieasy/ani_easy.h"
#include "uieasy/common_easy.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"
#include "views/city/rank/rank_person_panel.h"
#include "views/city/rank/rank_rules.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the ranking rules as plain functions, then the whole view against canned server answers.
// entry, listOf, reply and ranked build those answers from the inside out; the Rankings fixture
// gathers them in actions(), opens the view with open() and reads its nodes by dotted path. The
// usual order is to start the server, open the view, switch lists or tap, let the reply arrive
// with settle() and advance(), and then compare labels and recorded requests. An entry carrying
// kMe counts as the player's own.
constexpr int64_t kMe = 500012;

Value entry(int64_t id, int64_t score, int64_t likes = 0) {
    return makeMap({{"playerId", id},
                    {"name", "P" + std::to_string(id)},
                    {"avatar", 100001},
                    {"level", 10},
                    {"score", score},
                    {"cp", score},
                    {"zanNumber", likes},
                    {"memo", "Hia"}});
}
// The list is keyed from 1 while the loop counts from 0: listOf(2) gives 600001 with score 1000 at
// key 1 and 600002 with 999 at key 2, each with 5 likes. A distinct firstId keeps the players of
// several boards apart.
Value listOf(int64_t count, int64_t firstId = 600001) {
    Value list = makeTable();
    for (int64_t i = 0; i < count; ++i)
        list.set(i + 1, entry(firstId + i, 1000 - i, 5));
    return list;
}
// A nil my is left out altogether rather than stored, so an answer without a standing can be told
// from one whose standing has odd content.
Value reply(const Value& list, const Value& my = Value()) {
    Value data = makeMap({{"list", list}});
    if (!my.isNil()) data.set("my", my);
    return makeMap({{"code", 0}, {"data", data}});
}
// Puts a condition beside the answer's code and data. A list of such answers under one action lets
// the request's rankType choose: type 4 gets six lines, type 21 two.
Value ranked(int64_t type, const Value& r) {
    return makeMap({{"when", makeMap({{"rankType", type}})},
                    {"code", r.get("code")},
                    {"data", r.get("data")}});
}

TEST(RankRules, FinalBoardsJoinWithThePlayersStanding) {
    Value boards = makeTable();
    for (int64_t b = 1; b <= 3; ++b)
        boards.set(b, listOf(16, 1000 * b));
    boards.get(2).set(3, entry(kMe, 77));
    const Value joined = rank_rules::joinFinalBoards(boards, Value(kMe));
    ASSERT_EQ(joined.get("list").asTable().length(), 48u);
    EXPECT_EQ(joined.get("list").get(19).get("playerId"), Value(kMe));
    EXPECT_EQ(joined.get("my").get("rank"), Value(18));
    EXPECT_EQ(joined.get("my").get("score"), Value(77));
    // The join copies: the reply's boards stay as they were.
    joined.get("list").get(19).set("score", 1);
    EXPECT_EQ(boards.get(2).get(3).get("score"), Value(77));

    // A player found on no board gets rank -1 and score 0, not a missing standing. A board that is
    // no list adds no lines, while its neighbours still count.
    const struct {
        const char* name;
        Value boards;
        size_t lines;
    } cases[] = {
        {"boards that are not lists count empty", makeList({Value("x"), listOf(2), Value(3)}), 2},
        {"no boards", Value(), 0},
        {"the player on none", makeList({listOf(1)}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value j = rank_rules::joinFinalBoards(c.boards, Value(kMe));
        EXPECT_EQ(j.get("list").asTable().length(), c.lines);
        EXPECT_EQ(j.get("my").get("rank"), Value(-1));
        EXPECT_EQ(j.get("my").get("score"), Value(0));
    }
}

// The reader tells two cases apart: no standing at all leaves the rank unset, while a standing
// with an unreadable rank gives -1. A list field that is no list reads as zero lines.
TEST(RankRules, ARankingReplyIsReadLeniently) {
    const struct {
        const char* name;
        Value data;
        size_t lines;
        std::optional<int64_t> rank;
    } cases[] = {
        {"a list and a standing", makeMap({{"list", listOf(3)}, {"my", makeMap({{"rank", 4}})}}), 3,
         4},
        {"a list that is no list", makeMap({{"list", "x"}, {"my", makeMap({{"rank", "x"}})}}), 0,
         -1},
        {"no standing", makeMap({{"list", listOf(1)}}), 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rank_rules::ReadList read = rank_rules::readList(c.data);
        EXPECT_EQ(read.lines.size(), c.lines);
        EXPECT_EQ(read.myRank, c.rank);
    }
    // The two ids join with an underscore; a nil first one becomes 0 and a nil second one -1.
    EXPECT_EQ(rank_rules::guildInstanceArg(Value(7), Value(31)), "7_31");
    EXPECT_EQ(rank_rules::guildInstanceArg(Value(), Value()), "0_-1");
}

// Moving the device clock one second a step over 3000 steps gives a sample that does not hang on
// the real time. The shares 1/4, 1/2, 1/4 are what rounding an even spread from 1 to 3 yields: 1
// takes 1 to 1.5, 2 takes 1.5 to 2.5, 3 takes the rest.
TEST(MemoPick, WithASetDeviceClockThePicksFollowTheRule) {
    double now = 1700000000;
    clocks::setDeviceTimeSource([&now] { return now; });
    std::vector<int> seen(4, 0);
    for (int s = 0; s < 3000; ++s) {
        now = 1700000000 + s;
        const int64_t pick = uieasy::memoPick(3);
        ASSERT_GE(pick, 1);
        ASSERT_LE(pick, 3);
        ++seen[static_cast<size_t>(pick)];
        EXPECT_EQ(uieasy::memoPick(1), 1);
    }
    // The first and the last get half the chance of the middle one.
    EXPECT_NEAR(seen[1] / 3000.0, 0.25, 0.04);
    EXPECT_NEAR(seen[2] / 3000.0, 0.5, 0.04);
    EXPECT_NEAR(seen[3] / 3000.0, 0.25, 0.04);
    // The source reads the local now by reference, so it has to be taken out before the test
    // returns.
    clocks::setDeviceTimeSource({});
}

class Rankings : public test::CityFixture {
protected:
    // Answers by action name for the tests below. Board 2 of the peak arena holds the player at
    // place 3 with 55 points. Type 23 has two lines ready although a player outside a guild should
    // not ask for them: a stray request would fill the list and show up.
    Value actions() const {
        Value boards = makeTable();
        for (int64_t b = 1; b <= 3; ++b)
            boards.set(b, listOf(16, 700000 + 100 * b));
        boards.get(2).set(3, entry(kMe, 55));
        return makeMap(
            {{"rankList/clientGetRankList",
              makeList({ranked(21, reply(listOf(2), makeMap({{"rank", 1}, {"score", 999}}))),
                        ranked(1, reply(makeList({makeMap({{"avatar", 0}, {"name", ""}}),
                                                  makeMap({{"avatar", 3}, {"name", "Dawn"}})}))),
                        ranked(4, reply(listOf(6), makeMap({{"rank", 9}, {"score", 3}}))),
                        ranked(23, reply(listOf(2)))})},
             {"rankList/clientGetCpGlobalRankList", reply(listOf(5))},
             {"pvpPeak/getFinalRankList", reply(boards)},
             {"zan/zan", makeMap({{"code", 0}, {"data", makeMap({{"reward", makeTable()}})}})},
             {"friend/getPlayerInfo", makeMap({{"code", 0}, {"data", makeTable()}})}});
    }
    // Without an argument the view chooses its own first list; with one it starts there. The city
    // is opened on the first call only, so a test can close the view and open it again. settle()
    // is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    RankView* open(const Value& list = Value()) {
        if (!city_) openCity();
        std::vector<Value> args;
        if (!list.isNil()) args.push_back(list);
        ui_->stackUI(RankView::kViewName, args);
        EXPECT_TRUE(settle());
        advance(0.5);
        return dynamic_cast<RankView*>(ui_->getStackViewByName(RankView::kViewName));
    }
    void tapAt(engine::Node* n) {
        ASSERT_NE(n, nullptr);
        engine::touch::tap(engine::touch::centreOf(*n));
        ASSERT_TRUE(settle());
        advance(0.5);
    }
    size_t sentCount(std::string_view action) const { return sent(action).size(); }
    static engine::Node* at(engine::Node& n, std::string_view name) {
        return nodetool::get(n, name);
    }
    // A missing node, or one that is no text, reads as a marker that no expected label equals.
    static std::string textAt(engine::Node& n, std::string_view name) {
        auto* t = dynamic_cast<engine::Text*>(nodetool::get(n, name));
        return t ? t->getString() : "<none>";
    }
    static bool visibleAt(engine::Node& n, std::string_view name) {
        engine::Node* c = nodetool::get(n, name);
        return c && c->isVisible();
    }
};

TEST_F(Rankings, FromTheCityThePowerGroupHoldsTheLocalListOnTheBoard) {
    startServer(actions());
    RankView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->current(), 21);
    EXPECT_THAT(sent("rankList/clientGetRankList"),
                ElementsAre(R"({"rankType":21,"arg1":0,"arg2":0})"));
    // The cross-server list is off in this channel: one list, the short background.
    EXPECT_THAT(view->shownLists(1), ElementsAre(21));
    EXPECT_EQ(view->getResourceNode("list_menu.btn_group_1.img_group_bg")->getContentSize().height,
              97);
    RankPersonPanel* board = view->board();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_FALSE(view->getResourceNode("panel_right.list_rank")->isVisible());
    // Two entries: place 3 stays empty and the bubbles cycle between two.
    EXPECT_EQ(board->bubbles().size(), 2u);
    EXPECT_FALSE(visibleAt(*board->place(3), "btn_zan"));
    EXPECT_TRUE(at(*board->place(3), "node_figure")->getChildren().empty());
    EXPECT_EQ(textAt(*board->place(3), "lab_power"), "");
    EXPECT_TRUE(visibleAt(*board->place(1), "btn_zan"));
    EXPECT_EQ(textAt(*board->place(1), "lab_power"), "Power 1000");
    EXPECT_GE(board->scroll().getInnerContainerSize().height, RankPersonPanel::kMinContentHeight);
    // Revisiting a power list asks again; a list that is not shown opens nothing.
    view->onChangePage(21);
    ASSERT_TRUE(settle());
    // One request from opening and one from the revisit, so the power list is not served from the
    // cache.
    EXPECT_EQ(sentCount("rankList/clientGetRankList"), 2u);
    ui_->closeAllStackUI();
    advance(0.3);
    // Cleared so that what follows counts the second opening alone. List 22 is not on the menu
    // here, and the view comes up without asking for anything.
    server_.received.clear();
    EXPECT_NE(open(Value(22)), nullptr);
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(Rankings, TheCrossServerListJoinsThePowerGroupWhereTheChannelOpensIt) {
    // The channel is set before the view is opened, since it decides which lists the menu builds.
    app::CHANNEL = "ulv";
    startServer(actions());
    RankView* view = open(Value(22));
    ASSERT_NE(view, nullptr);
    EXPECT_THAT(view->shownLists(1), ElementsAre(21, 22));
    EXPECT_EQ(view->getResourceNode("list_menu.btn_group_1.img_group_bg")->getContentSize().height,
              195);
    EXPECT_EQ(sentCount("rankList/clientGetCpGlobalRankList"), 1u);
    ASSERT_NE(view->board(), nullptr);
    // Three of the five entries stand on the podium; 5 - 3 = 2 remain as lines.
    EXPECT_EQ(view->board()->lines().size(), 2u);
}

TEST_F(Rankings, TheGuildListIsFetchedOnceAndADisbandedGuildSaysSo) {
    startServer(actions());
    RankView* view = open(Value(1));
    ASSERT_NE(view, nullptr);
    view->onChangePage(4);
    ASSERT_TRUE(settle());
    advance(0.3);
    // Second visit to list 1: it has to come from the cache, so the count below stays at two for
    // three page showings.
    view->onChangePage(1);
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_EQ(sentCount("rankList/clientGetRankList"), 2u);  // 1 once, 4 once
    ASSERT_EQ(view->lines().size(), 2u);
    // This is the guild entry with avatar 0; its line still gets one icon.
    engine::Widget& gone = *view->lines()[0];
    EXPECT_EQ(textAt(gone, "lab_name"), "Disbanded guild");
    ASSERT_EQ(at(gone, "node_icon")->getChildren().size(), 1u);
    // Reused for a player list the line shows a head, at the usual size.
    view->onChangePage(4);
    advance(0.3);
    EXPECT_FALSE(visibleAt(*view->lines()[0], "lab_name"));
    // One child, not two: the guild's icon was removed before the head went in.
    ASSERT_EQ(at(*view->lines()[0], "node_icon")->getChildren().size(), 1u);
    EXPECT_EQ(at(*view->lines()[0], "node_icon")->getChildren()[0]->getScale(), 0.9);
}

TEST_F(Rankings, OutsideAGuildTheInstancePlayerListIsEmptyAndUnrequested) {
    startServer(actions());
    RankView* view = open(Value(24));
    ASSERT_NE(view, nullptr);
    // Forgets the traffic of opening on list 24, so the check below sees what list 23 alone
    // causes.
    server_.received.clear();
    view->onChangePage(23);
    advance(0.3);
    EXPECT_THAT(received(), IsEmpty());
    EXPECT_TRUE(view->lines().empty());
    engine::Node* own = view->getResourceNode("panel_right.panel_my");
    EXPECT_TRUE(own->isVisible());
    EXPECT_TRUE(visibleAt(*own, "img_rank"));
    EXPECT_NE(dynamic_cast<engine::ImageView*>(at(*own, "img_rank"))
                  ->getPictureName()
                  .find("weishangbang"),
              std::string::npos);
}

TEST_F(Rankings, ThePlayerOnTheSecondFinalBoardStandsAtPlaceNineteen) {
    Value events = makeMap({{"4", makeMap({{"status", 3}})}});
    merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"11", events}})}})}}));
    startServer(actions());
    RankView* view = open(Value(15));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sentCount("pvpPeak/getFinalRankList"), 1u);
    ASSERT_EQ(view->lines().size(), 48u);
    // The lines count from 0 and the labels from 1, so index 18 shows 19, the place that the join
    // works out as 16 + 3.
    EXPECT_EQ(textAt(*view->lines()[18], "lab_rank"), "19");
    EXPECT_EQ(textAt(*view->getResourceNode("panel_right.panel_my"), "lab_rank"), "19");
    EXPECT_EQ(textAt(*view->lines()[18], "lab_value"), "Points: 55");
}

TEST_F(Rankings, LikesOnTheArenaListOnlyOnTheFirstFourAndCounted) {
    startServer(actions());
    test::StubViews stubs({"common.awards_display"});
    RankView* view = open(Value(4));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->lines().size(), 6u);
    std::vector<bool> zan;
    for (const Ref<engine::Widget>& line : view->lines())
        zan.push_back(visibleAt(*line, "btn_zan"));
    EXPECT_THAT(zan, ElementsAre(true, true, true, true, false, false));
    EXPECT_FALSE(visibleAt(*view->getResourceNode("panel_right.panel_my"), "btn_zan"));
    // The answer's rank 9 counts from 0 and is shown as 10.
    EXPECT_EQ(textAt(*view->getResourceNode("panel_right.panel_my"), "lab_rank"), "10");
    EXPECT_EQ(textAt(*view->lines()[1], "btn_zan.lab_zan"), "Likes:5");
    tapAt(at(*view->lines()[1], "btn_zan"));
    EXPECT_THAT(sent("zan/zan"), ElementsAre(R"({"targetPlayerId":600002,"type":1})"));
    // The canned list still says 5, so the 6 comes from the view counting its own like.
    EXPECT_EQ(textAt(*view->lines()[1], "btn_zan.lab_zan"), "Likes:6");
    EXPECT_EQ(stubs.opened().size(), 1u);
}

TEST_F(Rankings, TheLikeCheckTestsTheAllowanceBeforeThePlayer) {
    startServer();
    openCity();
    // Stores the given ids as already liked under one kind, the same kind that is then passed to
    // rankCanZan.
    auto likes = [&](const Value& kind, const Value& liked) {
        Value record = makeTable();
        record.set(kind, makeMap({{"2", liked}}));
        merge(makeMap({{"autoStore", makeMap({{"3", makeMap({{"5", record}})}})}}));
    };
    Value ten = makeTable();
    for (int64_t i = 1; i <= 10; ++i)
        ten.set(i, 700000 + i);
    // The fourth case settles the order: 700001 is among the ten already liked and the allowance
    // of kind 1 is spent too, and the tip names the allowance. Kind 3 is refused with nothing
    // liked yet, so it has no allowance at all. A nil player is refused silently.
    const struct {
        const char* name;
        Value kind;
        Value liked;
        Value target;
        bool allowed;
        const char* tip;
    } cases[] = {
        {"a fresh like", Value(2), makeList({600001}), Value(600002), true, ""},
        {"the same player again", Value(2), makeList({600001}), Value(600001), false,
         "You already liked this player today."},
        {"the allowance used up", Value(1), ten, Value(600009), false,
         "You have no likes left today."},
        {"used up and the same player", Value(1), ten, Value(700001), false,
         "You have no likes left today."},
        {"another kind", Value(3), makeTable(), Value(600001), false,
         "You have no likes left today."},
        {"a record that is no list", Value(2), Value("x"), Value(600001), true, ""},
        {"no player", Value(2), makeTable(), Value(), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Old toasts are wiped first, or the last case's tip could be counted again.
        clearScreens();
        likes(c.kind, c.liked);
        EXPECT_EQ(uieasy::rankCanZan(c.target, c.kind), c.allowed);
        advance(0.1);
        const std::vector<std::string> shown = toasts();
        if (*c.tip)
            EXPECT_THAT(shown, ElementsAre(c.tip));
        else
            EXPECT_THAT(shown, IsEmpty());
    }
}

TEST_F(Rankings, ThePodiumLikesOpensTheEditorForTheOwnPlaceAndTheCardForOthers) {
    Value actionsWithMe = actions();
    Value list = listOf(5);
    list.set(2, entry(kMe, 999, 3));
    // A single answer replaces the list of conditional ones, so any rankType gets this list.
    actionsWithMe.set("rankList/clientGetRankList", reply(list, makeMap({{"rank", 1}})));
    startServer(actionsWithMe);
    test::StubViews stubs({"common.awards_display", "city.pvp.pvp_change_memo"});
    RankView* view = open();
    ASSERT_NE(view, nullptr);
    RankPersonPanel* board = view->board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->lines().size(), 2u);
    EXPECT_EQ(textAt(*board->ownLine(), "lab_rank"), "");
    // A like on place 1 counts one more in the same form.
    EXPECT_EQ(textAt(*board->place(1), "lab_zan"), "Likes 5");
    tapAt(at(*board->place(1), "btn_zan"));
    EXPECT_THAT(sent("zan/zan"), ElementsAre(R"({"targetPlayerId":600001,"type":2})"));
    EXPECT_EQ(textAt(*board->place(1), "lab_zan"), "Likes 6");
    ui_->getStackTopView()->onClose();  // the award display
    advance(0.6);
    // The own place asks for the editor; its callback sets the bubble's text.
    stubs.clear();
    tapAt(at(*board->place(2), "img_place_bg"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "city.pvp.pvp_change_memo");
    // Both arguments must be there before the second is called: it is the editor's callback, and
    // calling it plays the part of a saved text.
    ASSERT_EQ(stubs.opened()[0].args.size(), 2u);
    EXPECT_EQ(stubs.opened()[0].args[0], Value(3));
    stubs.opened()[0].args[1](Value("Ready"));
    EXPECT_EQ(textAt(*at(*board->place(2), "img_bubble"), "lab_memo"), "Ready");
    ui_->getStackTopView()->onClose();
    advance(0.6);
    // Another place opens the player card.
    server_.received.clear();
    tapAt(at(*board->place(3), "img_place_bg"));
    EXPECT_EQ(sentCount("friend/getPlayerInfo"), 1u);
}

}  // namespace

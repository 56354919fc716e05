// The peak arena's reports, round detail, rewards, exchange, boards, round-robin results and
// promotion on the real view stack against the loopback server: what each lists and shows from
// the player record and its arguments, what each button sends or answers, the redraws after a
// claim or an exchange, the boards' phases, and the promotion's chain messages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badge_model.h"
#include "base/json.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/pvp/dfyw/dfyw_awards_view.h"
#include "views/city/pvp/dfyw/dfyw_popup_view.h"
#include "views/city/pvp/dfyw/dfyw_replay_view.h"
#include "views/city/pvp/dfyw/dfyw_wait_view.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The player's id and the season's id decide which records the views count as the player's own and
// as current. The JSON texts below spell them out as 300042 and 7, so a change here must be made
// there too.
constexpr int64_t kMe = 300042;
constexpr int64_t kSeason = 7;

// A text that does not parse fails the test but does not stop it: the caller goes on with a nil
// value.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// Wraps data the way the loopback server's successful replies are shaped, with code 0 beside it.
Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"data", data}});
}

// The receiver of the popup chain's messages, kept in the order they arrive so that a test can
// compare the whole sequence.
struct Chain {
    std::vector<std::string> posted;
};

// Prepares a level 60 player with 30 of item 601 and a listener for the chain messages, then
// offers helpers that write the season record, open a view and read its nodes. A test usually
// starts the server, opens the city, sets its records and only then opens the view.
class DFYWBoardsViewsTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        test::BadgeModel model;
        model.player({{"playerId", kMe}, {"name", "Me"}, {"level", 60}, {"vip", 0}});
        model.item(601, 30);
        merge(model.reply());
        // Both messages land in the same record under their own names, so a test sees which one
        // was posted as well as how often.
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp"})
            message::regMessage(name, &chain_, [](Chain& self, std::string_view msg, Args) {
                self.posted.emplace_back(msg);
            });
    }
    void TearDown() override {
        // The handlers are registered on the address of a member, so they are removed before the
        // fixture and that member go away.
        message::unRegTargetMessages(&chain_);
        CityFixture::TearDown();
    }
    // Puts the record where the views look for the season, under autoStore 4, 11, 4. Tests call it
    // directly when the id or the end time has to be absent.
    void season(const Value& record) {
        merge(makeMap(
            {{"autoStore", makeMap({{"4", makeMap({{"11", makeMap({{"4", record}})}})}})}}));
    }
    // The end time is counted from the game's clock, not from a fixed date, so left is the number
    // of seconds the views will see remaining.
    void season(int64_t status, double left = 3600) {
        season(makeMap(
            {{"id", kSeason}, {"status", status}, {"endStatusTimer", timetool::getTime() + left}}));
    }
    // Time is advanced after stacking so that the view is up before it is inspected. The result is
    // null when the view on top is not a V, which is why callers assert on it before going on.
    template <class V>
    V* open(std::string_view name, std::vector<Value> args) {
        ui_->stackUI(name, std::move(args));
        advance(0.6);
        return dynamic_cast<V*>(ui_->getStackTopView());
    }
    static std::string textAt(ViewBase& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    // A missing node counts as not shown, the same as a hidden one.
    static bool shown(ViewBase& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        return n && n->isVisible();
    }
    // The result is empty when the path leads to no list view, so tests assert the size before
    // they index into it.
    static std::vector<engine::Widget*> rows(ViewBase& v, std::string_view list) {
        auto* l = dynamic_cast<engine::ListView*>(v.getResourceNode(list));
        std::vector<engine::Widget*> out;
        if (l)
            for (engine::Widget* item : l->getItems())
                out.push_back(item);
        return out;
    }
    // The path starts at the row, not at the view, since each row carries nodes of the same names.
    static std::string rowText(engine::Node& row, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(row.getChildByPath(path));
        return t ? t->getString() : "<none>";
    }
    static bool rowShown(engine::Node& row, std::string_view path) {
        engine::Node* n = row.getChildByPath(path);
        return n && n->isVisible();
    }
    // Expected texts are looked up by key, so the tests compare which message was chosen and not
    // its wording.
    static std::string tip(std::string_view key) { return langtool::getStr(Value(key)); }
    // The last toast, cleared so that the next tap is not swallowed.
    std::string takeToast() {
        // The texts are copied out before the layer is emptied; no toast at all gives an empty
        // string.
        const std::vector<std::string> t = toasts();
        ui_->messageLayer().removeAllChildren();
        return t.empty() ? std::string() : t.back();
    }
    Chain chain_;
};

// --- Reports and rounds ----------------------------------------------------------------------

Value reports() {
    // Reports 31, 32, 34 and 35 belong to season 7, number 20 to season 6, and "time" is a plain
    // number among the records. The playerId in serverData names the attacker and win is told from
    // the attacker's side. Reports 34 and 35 share time 700, which leaves their order to the key.
    return json(R"({
        "time": 1000,
        "31": {"playerData1": {"playerId": 300042}, "playerData2": {"playerId": 600205, "name": "Dusk", "cp": 48000},
               "serverData": {"id": 7, "playerId": 300042, "win": 1, "time": 900, "updateData": {"starChange": 1},
                              "round": [{"win": 1, "replayId": 91}, {"win": 0}, {"win": 1, "replayId": 93}]}},
        "32": {"playerData1": {"playerId": 600205, "name": "Dusk"}, "playerData2": {"playerId": 300042},
               "serverData": {"id": 7, "playerId": 600205, "win": 0, "admitDefeat": 1, "time": 800}},
        "35": {"playerData1": {"playerId": 600311}, "playerData2": {"playerId": 300042},
               "serverData": {"id": 7, "playerId": 600311, "win": 1, "time": 700, "updateData": {"starChange": -1}}},
        "34": {"playerData1": {"playerId": 300042}, "playerData2": {},
               "serverData": {"id": 7, "playerId": 300042, "win": 0, "time": 700, "admitDefeat": 1,
                              "updateData": {"scoreChange": -12, "starChange": 0}}},
        "20": {"playerData1": {"playerId": 300042}, "playerData2": {"playerId": 5},
               "serverData": {"id": 6, "playerId": 300042, "win": 1, "time": 990}}})");
}

// The list has to drop the other season's report and the entry that is no report, sort the rest,
// and turn each result to the player's side. A tap on a row then either answers with a tip or
// fetches the replays and opens the round detail.
TEST_F(DFYWBoardsViewsTest, TheReportsListTheSeasonFromThePlayersSideAndTheirButtonsAnswer) {
    // The round detail is stubbed, so opening it only records its arguments for the checks at the
    // end.
    test::StubViews stubs({std::string(DFYWReplayView::kRoundsName)});
    startServer(makeMap({{"replay/get", ok(makeMap({{"replays", makeTable()}}))}}));
    openCity();
    season(1);
    auto* v = open<DFYWReplayListView>(DFYWReplayView::kListName, {reports()});
    ASSERT_NE(v, nullptr);
    std::vector<std::string> keys;
    for (const Value& k : v->keys())
        keys.push_back(k.describe());
    EXPECT_THAT(keys, ElementsAre("31", "32", "34", "35")) << "the season's, newest first, by key";
    const std::vector<engine::Widget*> r = rows(*v, "panel_box.list_replay");
    ASSERT_EQ(r.size(), 4u);
    struct Line {
        bool won;
        std::string name, result;
    };
    const Line lines[] = {{true, "Dusk", "Stars +1"},
                          {true, "Dusk", "Stars no change"},
                          {false, "??", "Score -12"},
                          {false, "600311", "Stars -1"}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rowShown(*r[i], "img_win"), lines[i].won);
        EXPECT_EQ(rowShown(*r[i], "img_fail"), !lines[i].won);
        EXPECT_EQ(rowText(*r[i], "lab_name"), lines[i].name);
        EXPECT_EQ(rowText(*r[i], "lab_result"), lines[i].result);
    }
    EXPECT_EQ(rowText(*r[0], "lab_cp"), "Power: 48000");

    // tapPlay takes the index of the row, counted from 0 in the sorted order, not the report's
    // key.
    v->tapPlay(1);
    EXPECT_EQ(takeToast(), tip("dfyw_tip10")) << "a defence the attacker conceded";
    v->tapPlay(2);
    EXPECT_EQ(takeToast(), tip("dfyw_tip9")) << "an own attack conceded";
    v->tapPlay(3);
    EXPECT_EQ(takeToast(), tip("dfyw_tip11")) << "no rounds";
    // The three refusals were decided on the client: none of them asked the server.
    EXPECT_TRUE(sent("replay/get").empty());
    v->tapPlay(0);
    ASSERT_TRUE(settle());
    advance(0.1);
    // Report 31 has three rounds, but the middle one carries no replay id, so only 91 and 93 are
    // requested.
    EXPECT_THAT(sent("replay/get"), ElementsAre(R"({"replayId":[91,93]})"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The detail gets the report's own serverData first and the server's reply second.
    EXPECT_EQ(stubs.opened()[0].args[0].getInt("playerId"), kMe);
    EXPECT_TRUE(stubs.opened()[0].args[1].get("replays").isTable());
}

// Without an id in the season record no report can be matched to it, so the list stays empty
// although the same reports are passed in.
TEST_F(DFYWBoardsViewsTest, ReportsNeedASeasonIdAndShowSixRowsAtFirst) {
    startServer();
    openCity();
    season(makeMap({{"status", 1}}));
    auto* v = open<DFYWReplayListView>(DFYWReplayView::kListName, {reports()});
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->keys().empty());
    // The first view is cleared away here, so v must not be used again until the next open assigns
    // it.
    clearScreens();

    season(1);
    Value many = makeTable();
    // Times fall from 99 to 92, so key 1 is the newest. All eight rows exist in the list; only the
    // first six start out visible.
    for (int64_t k = 1; k <= 8; ++k)
        many.set(k, makeMap({{"serverData", makeMap({{"id", kSeason}, {"time", 100 - k}})}}));
    v = open<DFYWReplayListView>(DFYWReplayView::kListName, {many});
    ASSERT_NE(v, nullptr);
    std::vector<bool> visible;
    for (engine::Widget* row : rows(*v, "panel_box.list_replay"))
        visible.push_back(row->isVisible());
    EXPECT_THAT(visible, ElementsAre(true, true, true, true, true, true, false, false));
}

// Panels come from the rounds in serverData and are shown for each round that has a replay id.
// Names and heroes come from the reply, looked up by that id, so a round can have its result
// without its teams.
TEST_F(DFYWBoardsViewsTest, TheRoundDetailShowsThePlayedRoundsWithBothTeams) {
    startServer();
    openCity();
    // The first slot is the hero's id, the only part that differs between the heroes built here.
    auto hero = [](int64_t id) {
        return makeList({id, 3, 0, 0, 30, "0", makeList({1, 0, 0, 0}),
                         makeList({-1, -1, -1, -1, -1, -1}), 2000, makeTable(),
                         makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
    };
    // The slots are written 5, 1, 3 while the heads are expected as 1, 3, 5: the order follows the
    // slot number, not the order of writing.
    Value left = makeMap(
        {{"name", "Me"}, {"heros", makeMap({{"5", hero(5)}, {"1", hero(1)}, {"3", hero(3)}})}});
    Value right = makeMap({{"name", "Dusk"}, {"heros", makeMap({{"2", hero(2)}})}});
    const Value data = makeMap(
        {{"replays", makeMap({{"91", makeMap({{"playerData1", left}, {"playerData2", right}})}})}});
    const Value serverData = json(R"({"round": [{"win": 1, "replayId": 91},
                                                {"win": 0, "replayId": 92}, {"win": 1}]})");
    auto* v = open<DFYWReplayRoundsView>(DFYWReplayView::kRoundsName, {serverData, data});
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(shown(*v, "panel_box.panel_team1"));
    EXPECT_TRUE(shown(*v, "panel_box.panel_team2"));
    EXPECT_FALSE(shown(*v, "panel_box.panel_team3")) << "a round without a replay id";
    auto picture = [&](std::string_view path) {
        auto* img = dynamic_cast<engine::ImageView*>(v->getResourceNode(path));
        return img ? img->getPictureName() : "<none>";
    };
    // A win of 1 marks the left side as the winner and the right as the loser; round 2 has win 0,
    // so its left side lost.
    EXPECT_EQ(picture("panel_box.panel_team1.img_result_left"), DFYWReplayRoundsView::kWon);
    EXPECT_EQ(picture("panel_box.panel_team1.img_result_right"), DFYWReplayRoundsView::kLost);
    EXPECT_EQ(picture("panel_box.panel_team2.img_result_left"), DFYWReplayRoundsView::kLost);
    EXPECT_EQ(textAt(*v, "panel_box.panel_team1.lab_name_left"), "Me");
    EXPECT_EQ(textAt(*v, "panel_box.panel_team1.lab_name_right"), "Dusk");
    std::vector<std::string> heads;
    for (const Ref<engine::Node>& h :
         v->getResourceNode("panel_box.panel_team1.node_heads_left")->getChildren())
        heads.push_back(h->getName());
    EXPECT_THAT(heads, ElementsAre("head_1", "head_3", "head_5"));
    // The button stays hidden even in round 1, whose replay is in the reply.
    EXPECT_FALSE(shown(*v, "panel_box.panel_team1.btn_replay"));
    // Round 2's replay is missing from the reply: its results, no names, no heroes.
    EXPECT_EQ(textAt(*v, "panel_box.panel_team2.lab_name_left"), "");
    EXPECT_EQ(v->getResourceNode("panel_box.panel_team2.node_heads_left")->getChildrenCount(), 0u);
}

// --- Rewards and exchange --------------------------------------------------------------------

TEST_F(DFYWBoardsViewsTest, TheTierRewardOfferedAndWhatItsClaimDoes) {
    // The reply carries no changed record, so what a case shows depends only on the record set at
    // its start.
    startServer(makeMap({{"pvpPeak/getBreakStarReward", ok(makeTable())}}));
    openCity();
    struct Case {
        const char* name;
        int64_t star;
        const char* claimed;
        bool button;
        std::string answer;  // the tip, or "sent" when the claim was sent
    };
    // The tier on offer is the lowest unclaimed one. At star 9 with only 4 claimed that is 8,
    // which is reached, so the claim goes out. With 4 and 8 claimed it is 12, so the tap only
    // shows a tip. Falling back to star 7 after claiming 8 does not offer 8 again.
    const Case cases[] = {
        {"star 9 with 4 and 8 claimed", 9, "[4, 8]", true, "dfyw_no_awards_get_tip2"},
        {"star 9 with 4 claimed", 9, "[4]", true, "sent"},
        {"star 0", 0, "[]", true, "dfyw_no_awards_get_tip2"},
        {"all five at star 20", 20, "[4, 8, 12, 16, 20]", false, "dfyw_no_awards_get_tip"},
        {"back at star 7", 7, "[4, 8]", true, "dfyw_no_awards_get_tip2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRecord(ModulesRecord::peakArenaModule,
                  makeMap({{"star", c.star}, {"breakStarRewardLine", json(c.claimed)}}));
        // Requests of the case before are dropped, or a refused claim would still find the earlier
        // one among those sent.
        server_.received.clear();
        auto* v = open<DFYWAwardsView>(DFYWAwardsView::kViewName, {});
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(shown(*v, "panel_box.panel_tier.btn_lingqu"), c.button);
        if (!c.button) {
            EXPECT_EQ(textAt(*v, "panel_box.panel_tier.lab_title"), tip("dfyw_tip13"));
        }
        // The tap is called directly, even when the button is hidden, so the handler itself has to
        // answer once all tiers are claimed.
        v->tapTier();
        ASSERT_TRUE(settle());
        if (c.answer == "sent")
            EXPECT_THAT(sent("pvpPeak/getBreakStarReward"), ElementsAre(R"({"star":8})"));
        else {
            EXPECT_EQ(takeToast(), tip(c.answer));
            EXPECT_TRUE(sent("pvpPeak/getBreakStarReward").empty());
        }
        clearScreens();
    }
}

// Two openings of the same view: first with no pool in the record, then with a pool of two items
// that is claimed. The second follows the claim through to the redraw.
TEST_F(DFYWBoardsViewsTest, TheRewardsShowTheTierAndThePoolWhoseClaimHidesItsButton) {
    // The reply writes an empty rewardPool into the player's record, and the open view has to
    // notice that change and clear what it shows.
    const Value emptied =
        makeMap({{"autoStore",
                  makeMap({{"3", makeMap({{"18", makeMap({{"rewardPool", makeTable()}})}})}})}});
    startServer(makeMap({{"pvpPeak/getPoolReward", ok(emptied)}}));
    openCity();
    setRecord(ModulesRecord::peakArenaModule,
              makeMap({{"star", 8}, {"beFightDailyTimes", 3}, {"beFightDailyWinTimes", "x"}}));
    auto* v = open<DFYWAwardsView>(DFYWAwardsView::kViewName, {});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "panel_box.lab_level"), tip("dfyw_level3"));
    // The count of wins is text in the record and is shown as 0, while the count of fights, a
    // number, is shown as it is.
    EXPECT_EQ(textAt(*v, "panel_box.panel_daily.lab_win_count"),
              langtool::formatStr("dfyw_beida_win_count", "3", "0"));
    EXPECT_FALSE(shown(*v, "panel_box.panel_daily.btn_lingqu")) << "an empty pool";
    // The daily reward is drawn even though there is nothing in the pool to claim.
    EXPECT_GT(v->getResourceNode("panel_box.panel_daily.node_daily_reward")->getChildrenCount(),
              0u);
    v->tapPool();
    EXPECT_EQ(takeToast(), tip("dfyw_no_awards_get_tip"));
    clearScreens();

    setRecord(ModulesRecord::peakArenaModule,
              makeMap({{"star", 8}, {"rewardPool", makeMap({{"10001", 500}, {"10005", 20}})}}));
    v = open<DFYWAwardsView>(DFYWAwardsView::kViewName, {});
    ASSERT_NE(v, nullptr);
    engine::Node* pool = v->getResourceNode("panel_box.panel_daily.node_pool");
    // One node for each of the two items in the pool.
    EXPECT_EQ(pool->getChildrenCount(), 2u);
    EXPECT_TRUE(shown(*v, "panel_box.panel_daily.btn_lingqu"));
    v->tapPool();
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_EQ(sent("pvpPeak/getPoolReward").size(), 1u);
    // The node fetched before the claim is checked again after it, so the redraw must empty this
    // same node and not replace it.
    EXPECT_EQ(pool->getChildrenCount(), 0u);
    EXPECT_FALSE(shown(*v, "panel_box.panel_daily.btn_lingqu"));
    EXPECT_FALSE(ui_->isTheViewInTop("common.awards_display")) << "a reply without reward";
}

// Rows are keyed from 1, and each costs 5 of item 601, gives 1 of item 101 and may be exchanged 3
// times.
Value exchangeData(int64_t rowsCount) {
    Value data = makeTable();
    for (int64_t id = 1; id <= rowsCount; ++id)
        data.set(id, makeList({makeMap({{"601", 5}}), makeMap({{"101", 1}}), 3}));
    return data;
}

TEST_F(DFYWBoardsViewsTest, ExchangeRowsCountWhatIsLeftAndAnExchangeRedrawsItsRow) {
    // The state after exchanging row 2 once: item 601 falls from 30 to 25 and exchangeLine gains
    // an entry of 1 for row 2, while row 1 keeps its 3.
    const Value reply =
        makeMap({{"autoStore",
                  makeMap({{"1", makeMap({{"601", 25}})},
                           {"3", makeMap({{"18", makeMap({{"exchangeLine",
                                                           makeMap({{"1", 3}, {"2", 1}})}})}})}})},
                 {"reward", makeMap({{"101", 1}})}});
    startServer(makeMap({{"pvpPeak/exchange", ok(reply)}}));
    openCity();
    // Row 1 has used all 3 of its exchanges; the other rows have no entry yet, which counts as
    // none used.
    setRecord(ModulesRecord::peakArenaModule, makeMap({{"exchangeLine", makeMap({{"1", 3}})}}));
    Value data = exchangeData(8);
    data.set(2, makeList({makeMap({{"601", 5}}), makeMap({{"101", 1}}), "5"}));
    auto* v = open<DFYWExchangeView>(DFYWExchangeView::kViewName, {data});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "panel_box.lab_cost_num"), "30");
    const std::vector<engine::Widget*> r = rows(*v, "panel_box.list_exchange");
    ASSERT_EQ(r.size(), 8u);
    std::vector<bool> visible;
    for (engine::Widget* row : r)
        visible.push_back(row->isVisible());
    // All eight rows are built at once, but only the five in the opening window are visible.
    EXPECT_THAT(visible, ElementsAre(true, true, true, true, true, false, false, false));
    // Scrolled to the end, the last rows show.
    auto* list = dynamic_cast<engine::ListView*>(v->getResourceNode("panel_box.list_exchange"));
    list->jumpToBottom();
    advance(0.1);
    EXPECT_TRUE(r[5]->isVisible());
    EXPECT_TRUE(r[7]->isVisible());
    // The list goes back to the top before the first rows are read and tapped.
    list->jumpToTop();
    advance(0.1);
    // The first number is what is left, not what is used: limit 3 minus 3 used gives 0.
    EXPECT_EQ(rowText(*r[0], "lab_times"), "(0/3)");
    EXPECT_EQ(rowText(*r[1], "lab_times"), "(5/5)") << "a limit given as text";
    // Row 0 has nothing left, so the tap shows a tip and no request goes out.
    v->tapExchange(0);
    EXPECT_EQ(takeToast(), tip("dfyw_tip6"));
    EXPECT_TRUE(sent("pvpPeak/exchange").empty());
    v->tapExchange(1);
    ASSERT_TRUE(settle());
    advance(0.1);
    // tapExchange(1) takes a row index from 0, while the request names the row's key, "2", as
    // text.
    EXPECT_THAT(sent("pvpPeak/exchange"), ElementsAre(R"({"exchangeId":"2"})"));
    // The row fetched before the exchange is read again, so it has to be redrawn in place: 5 - 1
    // leaves 4, and the stock shown is now 25.
    EXPECT_EQ(rowText(*r[1], "lab_times"), "(4/5)");
    EXPECT_EQ(textAt(*v, "panel_box.lab_cost_num"), "25");
}

// --- Boards and results ----------------------------------------------------------------------

Value board(int64_t count, int64_t firstId = 600201) {
    // Ids rise by one with each place and scores fall from 99, so an expected id follows from the
    // place: with the default first id, place 16 is 600216.
    Value list = makeTable();
    for (int64_t p = 1; p <= count; ++p)
        list.asTable().append(makeMap({{"playerId", firstId + p - 1},
                                       {"name", "P" + std::to_string(p)},
                                       {"avatar", 100001},
                                       {"score", 100 - p}}));
    return list;
}

// In status 2 the boards can be looked at and switched, but a tap on a player sends nothing.
// Changing the season while the view is open checks that its time label follows the record.
TEST_F(DFYWBoardsViewsTest, WaitingForTheRoundRobinTheBoardsCountDownAndTakeNoTaps) {
    startServer();
    openCity();
    // A day and two hours remain, and the label drops the whole day.
    season(2, 86400 + 2 * 3600);
    // The boards are keyed by text here and board 2 is left out, so it has no list to switch to.
    const Value ranks = makeMap({{"list", makeMap({{"1", board(15)}, {"3", board(3, 700001)}})}});
    auto* v = open<DFYWWaitView>(DFYWWaitView::kViewName,
                                 {makeMap({{"exchangeTsvData", exchangeData(1)}}), ranks});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "lab_time"), "02:00:00") << "no days";
    EXPECT_TRUE(shown(*v, "btn_duihuan"));
    EXPECT_EQ(v->shownBoard(), 1);
    const std::vector<engine::Widget*> r = rows(*v, "li_tian");
    // Two entries share a row, so 15 players need 8 rows and the last one is half filled.
    ASSERT_EQ(r.size(), 8u);
    EXPECT_FALSE(rowShown(*r[7], "panel_entry_2")) << "the last row holds one entry";
    for (int p = 0; p < 4; ++p) {
        // Place p + 1 sits in row p / 2: for p = 3 that is row 1, second cell, the first place
        // without a medal, which shows the number 4.
        engine::Node& row = *r[static_cast<size_t>(p / 2)];
        const std::string cell = "panel_entry_" + std::to_string(p % 2 + 1);
        EXPECT_EQ(rowShown(row, cell + ".img_medal"), p < 3) << p + 1;
    }
    EXPECT_EQ(rowText(*r[1], "panel_entry_2.lab_rank"), "4");
    EXPECT_EQ(rowText(*r[0], "panel_entry_1.lab_score"), tip("dfyw_jifen2") + "99");
    // The arguments are the board and the place on it, both counted from 1.
    v->tapEntry(1, 1);
    EXPECT_TRUE(sent("pvpPeak/getFinalOnePlayerReplayList").empty());
    v->showBoard(2);
    EXPECT_EQ(v->shownBoard(), 1) << "a board without a list";
    v->showBoard(3);
    EXPECT_EQ(v->shownBoard(), 3);
    // Each board has its own list node, and switching hides the one left behind.
    EXPECT_FALSE(shown(*v, "li_tian"));
    EXPECT_TRUE(shown(*v, "li_ren"));

    // The season ends while the screen is open.
    season(makeMap({{"status", 4}}));
    // Only time passes between the change of the record and the check, so the open view has to
    // pick up the new status by itself.
    advance(1.2);
    EXPECT_EQ(textAt(*v, "lab_time"), tip("to_be_continued"));
}

// In status 4 the view opens on the board that holds the player, and a tap on an entry fetches
// that player's replays and opens the results, which are stubbed here to capture their arguments.
TEST_F(DFYWBoardsViewsTest, AfterTheSeasonTheBoardsOpenOnThePlayersBoardAndPlayersCanBeTapped) {
    test::StubViews stubs({std::string(DFYWXHS16ResultView::kViewName), "common.help_view"});
    startServer(makeMap({{"pvpPeak/getFinalOnePlayerReplayList",
                          ok(makeMap({{"list", makeList({makeMap({{"x", 1}})})}}))}}));
    openCity();
    season(makeMap({{"status", 4}}));
    Value second = board(16, 600301);
    // This replaces place 5 of the second board. Counted over both boards it is 16 + 5 = 21, so
    // the opening board has to be found from the player's id.
    second.set(5, makeMap({{"playerId", kMe}, {"name", "Me"}, {"score", 40}}));
    // The boards are a plain list this time; the view takes it just like the map with text keys.
    const Value ranks = makeMap({{"list", makeList({board(16), second})}});
    auto* v = open<DFYWWaitView>(DFYWWaitView::kViewName, {Value(), ranks});
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(shown(*v, "btn_duihuan"));
    EXPECT_EQ(textAt(*v, "lab_time"), tip("to_be_continued"));
    EXPECT_EQ(v->shownBoard(), 2) << "place 21 of the three boards";
    const std::vector<engine::Widget*> r = rows(*v, "li_di");
    ASSERT_EQ(r.size(), 8u);
    // Place 5 is the first cell of row index 2, since (5 - 1) / 2 is 2 with nothing left over.
    EXPECT_EQ(rowText(*r[2], "panel_entry_1.lab_score"), tip("dfyw_points2") + "40");
    v->tapRule();
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_TRUE(stubs.opened()[0].args[0].get("serverTsv").isNil()) << "no brackets";
    clearScreens();
    // The recorded openings are dropped so that the count after the next tap starts from zero.
    stubs.clear();

    v = open<DFYWWaitView>(DFYWWaitView::kViewName, {Value(), ranks});
    ASSERT_NE(v, nullptr);
    v->tapEntry(2, 3);
    ASSERT_TRUE(settle());
    advance(0.1);
    // Board 2 starts at id 600301, so its place 3 is 600303.
    EXPECT_THAT(sent("pvpPeak/getFinalOnePlayerReplayList"),
                ElementsAre(R"({"targetPlayerId":600303})"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The results get the place tapped, the whole board of 16 and the list of replays from the
    // reply, in that order.
    EXPECT_EQ(stubs.opened()[0].args[0].toInt(), 3);
    EXPECT_EQ(stubs.opened()[0].args[1].asTable().length(), 16u);
    EXPECT_EQ(stubs.opened()[0].args[2].asTable().length(), 1u);
}

// The view shows one player of a board against the others. Each opponent gets a result mark and a
// replay button only when a replay of this season with a result exists.
TEST_F(DFYWBoardsViewsTest, TheResultsShowEveryOtherPlayerWithTheirMarksAndReplays) {
    test::StubViews stubs({std::string(DFYWReplayView::kRoundsName)});
    startServer(makeMap({{"replay/get", ok(makeMap({{"replays", makeTable()}}))}}));
    openCity();
    season(3);
    // The viewed player, 600216, is the attacker in each replay, so the opponent is found in
    // playerData2 and win can be read without turning it round.
    auto against = [](int64_t id, const char* facts) {
        Value r = json(facts);
        return makeMap({{"playerData1", makeMap({{"playerId", 600216}})},
                        {"playerData2", makeMap({{"playerId", id}})},
                        {"serverData", r}});
    };
    const Value replays = makeList(
        {against(600201, R"({"id": 7, "win": 1, "round": [{"replayId": 71}, {"replayId": 72}]})"),
         against(600202, R"({"id": 7, "win": 0, "admitDefeat": 1})"),
         against(600203, R"({"id": 7, "win": 1})"), against(600204, R"({"id": 6, "win": 1})"),
         against(600205, R"({"id": 7})")});
    auto* v =
        open<DFYWXHS16ResultView>(DFYWXHS16ResultView::kViewName, {Value(16), board(16), replays});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "panel_box.lab_name"), "P16");
    EXPECT_EQ(textAt(*v, "panel_box.lab_id"), "ID: 600216");
    const std::vector<engine::Widget*> r = rows(*v, "panel_box.list_opponents");
    // The viewed player is left out of the board of 16, which leaves 15 cells over two rows.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(rowShown(*r[0], "panel_opp_8"));
    EXPECT_TRUE(rowShown(*r[1], "panel_opp_7"));
    EXPECT_FALSE(rowShown(*r[1], "panel_opp_8")) << "15 others: rows of 8 and 7";
    // The first three have a result from season 7. The fourth replay is from season 6, the fifth
    // has no win field and the sixth opponent has no replay, so these stay unmarked.
    const bool marks[] = {true, true, true, false, false, false};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string cell = "panel_opp_" + std::to_string(i + 1);
        EXPECT_EQ(rowShown(*r[0], cell + ".img_result"), marks[i]);
        EXPECT_EQ(rowShown(*r[0], cell + ".img_replay"), marks[i]);
    }
    // Opponent 600202 has win 0, so the mark is the losing picture although the match ended by
    // conceding.
    auto* mark = dynamic_cast<engine::ImageView*>(r[0]->getChildByPath("panel_opp_2.img_result"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPictureName(), DFYWXHS16ResultView::kLost);

    // tapReplay takes the opponent's id. A conceded match and one without rounds answer with
    // different tips, and neither asks the server.
    v->tapReplay(600202);
    EXPECT_EQ(takeToast(), tip("dfyw_tip9"));
    v->tapReplay(600203);
    EXPECT_EQ(takeToast(), tip("dfyw_tip11"));
    v->tapReplay(600204);
    EXPECT_TRUE(toasts().empty()) << "another season's replay does not count";
    v->tapReplay(600201);
    ASSERT_TRUE(settle());
    advance(0.1);
    // Both rounds of the match go out in a single request, and the round detail opens once.
    EXPECT_THAT(sent("replay/get"), ElementsAre(R"({"replayId":[71,72]})"));
    EXPECT_EQ(stubs.opened().size(), 1u);
}

// The replay belongs to season 3 and the season record has no id to compare it with. In status 4
// it is counted anyway; in status 3 it is not.
TEST_F(DFYWBoardsViewsTest, WithoutASeasonIdEveryReplayCountsOnceTheSeasonIsOver) {
    startServer();
    openCity();
    const Value replays = makeList({makeMap({{"playerData2", makeMap({{"playerId", 600202}})},
                                             {"serverData", makeMap({{"id", 3}, {"win", 1}})}})});
    for (const auto& [status, counted] : {std::pair{4, 1u}, std::pair{3, 0u}}) {
        SCOPED_TRACE(status);
        season(makeMap({{"status", status}}));
        auto* v = open<DFYWXHS16ResultView>(DFYWXHS16ResultView::kViewName,
                                            {Value(1), board(4), replays});
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->results().size(), counted);
        // The view is removed before the next status is set, so that each status is read by a
        // newly opened view.
        clearScreens();
    }
}

// --- Promotion -------------------------------------------------------------------------------

TEST_F(DFYWBoardsViewsTest, ThePromotionPostsOneChainMessageFromTheChainAndNoneElse) {
    // The popup is told by its argument whether the chain opened it. Closing then posts
    // msgOnNextPopUp and going posts msgOnClosePopUp; opened from the city it posts neither.
    startServer(makeMap({{"pvpPeak/enter", ok(makeTable())}}));
    openCity();
    season(makeMap({{"id", kSeason}, {"status", 2}}));
    struct Case {
        const char* name;
        bool popup, go;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {"closed from the chain", true, false, {"msgOnNextPopUp"}},
        {"closed from the city", false, false, {}},
        {"go from the chain", true, true, {"msgOnClosePopUp"}},
        {"go from the city", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and requests are both cleared for each case, because the checks compare the
        // full list and the exact count.
        chain_.posted.clear();
        server_.received.clear();
        auto* v = open<DFYWPopUpView>(DFYWPopUpView::kViewName, {Value(c.popup)});
        ASSERT_NE(v, nullptr);
        if (c.go)
            v->tapGo();
        else
            v->tapClose();
        ASSERT_TRUE(settle());
        advance(0.1);
        // The whole list is compared, so a second message or one of the other kind fails as well.
        EXPECT_EQ(chain_.posted, c.posted);
        EXPECT_FALSE(ui_->isTheViewInTop(DFYWPopUpView::kViewName));
        // From the city the go enters at once; from the chain the chain runs the entry.
        EXPECT_EQ(sent("pvpPeak/enter").size(), c.go && !c.popup ? 1u : 0u);
        clearScreens();
    }
}

// The popup was opened from the chain, yet a refused go must not post msgOnClosePopUp: the view is
// still open, and the chain would otherwise be told that it was done.
TEST_F(DFYWBoardsViewsTest, AGoStoppedByALockShowsItsTipStaysAndPostsNothing) {
    startServer();
    openCity();
    setPlayer({{"level", 40}});  // the peak arena opens at 48
    auto* v = open<DFYWPopUpView>(DFYWPopUpView::kViewName, {Value(true)});
    ASSERT_NE(v, nullptr);
    v->tapGo();
    advance(0.1);
    EXPECT_FALSE(toasts().empty());
    EXPECT_TRUE(chain_.posted.empty());
    EXPECT_TRUE(ui_->isTheViewInTop(DFYWPopUpView::kViewName));
}

}  // namespace

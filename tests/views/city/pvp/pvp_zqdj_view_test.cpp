// The ranked arena on the real view stack against the loopback server: the rank panel, the
// opponents' slots (order, buttons, power, figures, team tips, bubbles), the fight and sweep
// roads with their checks, new opponents, bought challenges, the own defence team, the other
// buttons and the rebuild after a battle. Fields of the wrong kind read as absent.

#include "views/city/pvp/pvp_zqdj_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badge_model.h"
#include "base/random.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "stub_views.h"
#include "uieasy/ani_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Doubles as the name passed to stackUI and as the name the rebuild test looks for on top of the
// stack.
constexpr std::string_view kRanked = PVPZQDJView::kViewName;
constexpr std::string_view kSelect = "common.select_heros.select_heros";
constexpr std::string_view kTips = "common.tips.tips_entrance";

// Builds one hero entry of an opponent. The eight leading fields are fixed apart from the card id,
// and the power is appended as the ninth. A nil power leaves the array at eight fields, which is
// how a hero without a power is made.
Value heroArray(int64_t cardId, const Value& power) {
    Value h = makeList({cardId, 3, 1, 2, 30, 0, makeList({1, 1, 1, 0}), makeList({})});
    if (!power.isNil()) h.asTable().append(power);
    return h;
}

// Builds one opponent record. The name follows from the id, so id 30 reads "P30" in a slot. A nil
// rank leaves the key out altogether, which stands for an unranked opponent. The single default
// hero carries a power of 1000.
Value opponent(int64_t id, const Value& rank, int64_t avatar = 100003) {
    Value o = makeMap({{"playerId", id},
                       {"name", "P" + std::to_string(id)},
                       {"avatar", avatar},
                       {"memo", "hia"},
                       {"heros", makeMap({{"3", heroArray(3, Value(1000))}})}});
    if (!rank.isNil()) o.set("rank", rank);
    return o;
}

// Builds the data the view is opened with, in the same shape as the server's list reply. The two
// mailReward entries are why the reward node is expected to hold two children.
Value enemyList(const Value& pkData, const Value& rank = Value(10)) {
    return makeMap({{"rank", rank},
                    {"mailReward", makeMap({{"10002", 120}, {"10001", 8000}})},
                    {"pkData", pkData}});
}

// Puts a known player state under each test and offers short lookups into the view. The fixture's
// numbers reappear in the expectations, so a change in SetUp shifts results in several tests at
// once.
class PVPZQDJViewTest : public test::CityFixture {
protected:
    // The base set-up and the config come first, then the whole model is merged in one reply. Card
    // 99 stands in the team without being an owned hero, so the own team must cope with it.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        test::BadgeModel model;
        model.hero(3, {.level = 30}).hero(2, {.level = 30});
        model.module(2, makeMap({{"1", makeMap({{"heros", makeList({3, 2, 99})}})}}));
        // Two of the five daily challenges are used here, which gives the "3/5" of the rank panel.
        // Tests that need another count overwrite this record.
        model.module(40, makeMap({{"10058", makeMap({{"1", 2}})}}));
        // The two cost steps are per purchase: the first costs 20 and the second 40. The purchase
        // test has one bought already and so meets the 40.
        model.serverTable(
            "price", makeMap({{"1", makeMap({{"priceId", "7"}, {"cost", "10002,20|10002,40"}})}}));
        // One reward row for the ranks 1 to 3; the rule button must hand this range on to the help
        // view as min and max.
        model.serverTable("pvpRankReward",
                          makeMap({{"1", makeList({1, 3, makeMap({{"10002", 500}})})}}));
        merge(model.reply());
    }
    // Call it once the stubs and reply scripts are ready and before open(). The server starts
    // ahead of the city, so it can answer from the city's first request on.
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    // Stacks the view with the data as its first argument and lets 0.6 s pass for it to appear.
    // The result is null when another view is on top, so callers assert on it before use. Those
    // 0.6 s count towards the bubble's cycle too.
    PVPZQDJView* open(const Value& data) {
        ui_->stackUI(kRanked, {data});
        advance(0.6);
        return dynamic_cast<PVPZQDJView*>(ui_->getStackTopView());
    }
    // The path is dotted, and callers that dereference the result rely on the node being there;
    // textAt and shown take care of a null themselves.
    engine::Node* at(PVPZQDJView& v, std::string_view path) { return v.getResourceNode(path); }
    std::string textAt(PVPZQDJView& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(at(v, path));
        return t ? t->getString() : "<none>";
    }
    // A missing node counts as not shown.
    bool shown(PVPZQDJView& v, std::string_view path) {
        engine::Node* n = at(v, path);
        return n && n->isVisible();
    }
    // Slots are numbered from 1, as in the view's tap methods: slot(2, "lab_rank") is
    // "node_enemy_2.lab_rank".
    std::string slot(int n, std::string_view node) {
        return "node_enemy_" + std::to_string(n) + "." + std::string(node);
    }
    // The fields of the messages of that action the server received.
    std::vector<Value> sentOf(std::string_view action) const {
        // Keeps the order of arrival, so index 0 is the first request of that action. Call it
        // after settle(), when the requests have reached the server.
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.get("action").describe() == action) out.push_back(m);
        return out;
    }
};

// Five opponents compete for four slots. Sorted by rank they read 1, 3, 9, 12 and then the
// unranked one, which drops out. Against the own rank 10, the first three stand above and offer a
// fight, while 12 offers a sweep.
TEST_F(PVPZQDJViewTest, SlotsShowTheBestRankedInOrderWithFightAboveAndSweepOtherwise) {
    start();
    PVPZQDJView* v = open(
        enemyList(makeList({opponent(1, Value(12)), opponent(2, Value(3)), opponent(3, Value()),
                            opponent(4, Value(9)), opponent(5, Value(1))})));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "panel_left.lab_rank"), "10");
    EXPECT_EQ(textAt(*v, "panel_left.lab_num"), "3/5");
    EXPECT_EQ(at(*v, "panel_left.node_reward")->getChildrenCount(), 2u);
    const char* ranks[] = {"1", "3", "9", "12"};
    const bool fights[] = {true, true, true, false};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(shown(*v, "node_enemy_" + std::to_string(n)));
        EXPECT_EQ(textAt(*v, slot(n, "lab_rank")), ranks[n - 1]);
        EXPECT_EQ(shown(*v, slot(n, "btn_fight")), fights[n - 1]);
        EXPECT_EQ(shown(*v, slot(n, "btn_saodang")), !fights[n - 1]);
        // The bubble is still hidden this soon after opening, yet its text is already set; the
        // memo "hia" appears as "hi", without its last character.
        EXPECT_FALSE(shown(*v, slot(n, "img_memo")));
        EXPECT_EQ(textAt(*v, slot(n, "img_memo.lab_memo")), "hi");
    }

    // Three opponents, one of the player's own rank and one unranked: slot 4 hidden, both swept.
    clearScreens();
    // Sorted, the ranks read 4, 10 and none. A rank equal to the player's own is not above it, so
    // slot 2 gets the sweep button.
    v = open(
        enemyList(makeList({opponent(1, Value(10)), opponent(2, Value()), opponent(3, Value(4))})));
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(shown(*v, "node_enemy_4"));
    EXPECT_EQ(textAt(*v, slot(1, "lab_rank")), "4");
    EXPECT_TRUE(shown(*v, slot(2, "btn_saodang")));
    // No rank gives an empty label, not "0", and the slot is still shown because there is room for
    // it.
    EXPECT_EQ(textAt(*v, slot(3, "lab_rank")), "");
    EXPECT_TRUE(shown(*v, slot(3, "btn_saodang")));
}

// The power is a sum over the hero arrays, and the figure depends on the avatar being a usable
// whole number. Each source is broken in slot 3 to show that the rest of the slot survives.
TEST_F(PVPZQDJViewTest, PowerAndFigureComeFromTheHeroArraysAndTheAvatar) {
    start();
    Value strong = opponent(1, Value(2), 100003);
    // The hero without a ninth field adds nothing to the sum: 1200 + 0 + 800 gives 2000.
    strong.set("heros", makeMap({{"3", heroArray(3, Value(1200))},
                                 {"4", heroArray(4, Value())},
                                 {"5", heroArray(5, Value(800))}}));
    Value skinned = opponent(2, Value(3), 8011 + 100000);
    Value broken = opponent(3, Value(4), 100003);
    broken.set("heros", "none");
    // A number with a fraction is not taken as an avatar id and is not rounded to 100003 either,
    // so the slot gets no figure.
    broken.set("avatar", 100003.5);
    PVPZQDJView* v = open(enemyList(makeList({strong, skinned, broken})));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, slot(1, "lab_power")), "Power 2000");
    EXPECT_EQ(textAt(*v, slot(3, "lab_power")), "Power 0");
    EXPECT_EQ(at(*v, slot(1, "node_figure"))->getChildrenCount(), 1u);
    EXPECT_EQ(at(*v, slot(2, "node_figure"))->getChildrenCount(), 1u);
    EXPECT_EQ(at(*v, slot(3, "node_figure"))->getChildrenCount(), 0u);
}

// Each of the three fields has a wrong kind here: a text rank, a number for the rewards and a text
// for the opponents. The view must still open, with an empty rank label, no reward icons, four
// hidden slots and an empty opponents list.
TEST_F(PVPZQDJViewTest, DataOfTheWrongKindShowsNothingOfIt) {
    start();
    PVPZQDJView* v = open(makeMap({{"rank", "first"}, {"mailReward", 5}, {"pkData", "none"}}));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "panel_left.lab_rank"), "");
    EXPECT_EQ(at(*v, "panel_left.node_reward")->getChildrenCount(), 0u);
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(shown(*v, "node_enemy_" + std::to_string(n))) << n;
    EXPECT_TRUE(v->opponents().empty());
}

// Covers two halves separately: showTeam shows the panel and opens the tips, and a tap on the
// visible panel hides it again. The view is reopened in between, and v is fetched anew because the
// old pointer belongs to a closed screen.
TEST_F(PVPZQDJViewTest, TheTeamTipsOpenOverThePanelAndAPanelTapHidesIt) {
    test::StubViews stubs({std::string(kTips)});
    start();
    PVPZQDJView* v = open(enemyList(makeList({opponent(7, Value(3))})));
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(shown(*v, "panel_show_team"));
    v->showTeam(1);
    EXPECT_TRUE(shown(*v, "panel_show_team"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(21));
    // The second argument carries the opponent's own record, so the tips can tell whose team they
    // show.
    EXPECT_EQ(stubs.opened()[0].args.at(1).get("playerId"), Value(7));
    clearScreens();
    v = open(enemyList(makeList({opponent(7, Value(3))})));
    ASSERT_NE(v, nullptr);
    v->showTeam(1);
    ui_->closeAllStackUI();
    v = open(enemyList(makeList({opponent(7, Value(3))})));
    ASSERT_NE(v, nullptr);
    engine::Node* panel = at(*v, "panel_show_team");
    // Made visible directly instead of through showTeam, so no tips view lies over the panel when
    // the tap comes.
    panel->setVisible(true);
    engine::touch::tap({100, 100});
    advance(0.1);
    EXPECT_FALSE(panel->isVisible());
}

// Runs the three outcomes of the fight button in the order of its checks. A refusal shows a toast
// and leaves the view visible; a pass opens the selection and hides the view until the selection
// calls back.
TEST_F(PVPZQDJViewTest, TheFightChecksChallengesAndTheDefenceTeamThenOpensTheSelection) {
    test::StubViews stubs({std::string(kSelect)});
    start();
    const Value data = enemyList(makeList({opponent(7, Value(3))}));
    struct Case {
        const char* name;
        Value counters;
        Value team;
        const char* toast;  // null: the selection opens
    };
    // Five used challenges are the whole daily allowance, so the first case stops there. It leaves
    // the team nil and thereby keeps the one from SetUp. The other cases have all five left, so
    // the team alone decides.
    const Case cases[] = {
        {"no challenge left", makeMap({{"10058", makeMap({{"1", 5}})}}), Value(),
         "No challenges left today."},
        {"no defence team", makeMap({{"10058", makeMap({{"1", 0}})}}),
         makeMap({{"1", makeMap({{"heros", makeList({})}})}}), "Set your defence team first."},
        {"ready", makeMap({{"10058", makeMap({{"1", 0}})}}),
         makeMap({{"1", makeMap({{"heros", makeList({3})}})}}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records are set before the view opens, so that both its drawing and the tap see the
        // case's state.
        setRecord(ModulesRecord::timesModule, c.counters);
        if (!c.team.isNil()) setRecord(ModulesRecord::teamModule, c.team);
        PVPZQDJView* v = open(data);
        ASSERT_NE(v, nullptr);
        // The stubs collect openings across all cases, so each case compares with the count from
        // just before its tap.
        const size_t before = stubs.opened().size();
        v->tapFight(1);
        // (The stand-in keeps the screen below drawn once it is shown; the selection hides it.)
        if (c.toast) {
            EXPECT_EQ(stubs.opened().size(), before);
            EXPECT_THAT(toasts(), Contains(c.toast));
            EXPECT_TRUE(v->getResourceNode()->isVisible());
        } else {
            ASSERT_EQ(stubs.opened().size(), before + 1);
            const std::vector<Value>& args = stubs.opened().back().args;
            ASSERT_EQ(args.size(), 2u);
            EXPECT_EQ(args[0], Value(PVPZQDJView::instanceId));
            // This flag tells a fight from a change of the defence team, which opens the same
            // selection without it.
            EXPECT_TRUE(args[1].get("fight").truthy());
            EXPECT_EQ(args[1].get("rank"), Value(10));
            EXPECT_EQ(args[1].get("enemyData").get("playerId"), Value(7));
            EXPECT_FALSE(v->getResourceNode()->isVisible());
            // func1 is the way back: the view hid itself when the selection opened, and without
            // this call it would stay hidden.
            args[1].get("func1").call({});
            EXPECT_TRUE(v->getResourceNode()->isVisible());
        }
        clearScreens();
    }
}

// Follows sweeps through each kind of reply: a reward, no reward, a reward of the wrong kind, and
// an opponent whose id cannot be sent. The replies are matched by enemyPlayerId, so each slot
// meets its own. With ranks 12, 13, 14 and 20 the slots keep the order of the list.
TEST_F(PVPZQDJViewTest, ASweepSendsOneTimeAndShowsOnlyARealReward) {
    test::StubViews stubs({"common.awards_display"});
    const Value refused = makeMap({{"code", 5}, {"message", "refused"}});
    start(makeMap(
        {{"pvp/swipe",
          makeList(
              {makeMap({{"when", makeMap({{"enemyPlayerId", 7}})},
                        {"code", 0},
                        {"data",
                         makeMap({{"reward", makeMap({{"10001", 300}})},
                                  {"autoStore",
                                   makeMap({{"3",
                                             makeMap({{"40",
                                                       makeMap({{"10058",
                                                                 makeMap({{"1", 3}})}})}})}})}})}}),
               makeMap(
                   {{"when", makeMap({{"enemyPlayerId", 8}})}, {"code", 0}, {"data", makeTable()}}),
               makeMap({{"when", makeMap({{"enemyPlayerId", 9}})},
                        {"code", 0},
                        {"data", makeMap({{"reward", "lots"}})}}),
               refused})}}));
    Value noId = opponent(10, Value(20));
    // A text id makes this opponent one that can be shown but not swept.
    noId.set("playerId", "ten");
    PVPZQDJView* v = open(enemyList(
        makeList({opponent(7, Value(12)), opponent(8, Value(13)), opponent(9, Value(14)), noId})));
    ASSERT_NE(v, nullptr);
    v->tapSweep(1);
    v->tapSweep(1);  // while the first is under way
    ASSERT_TRUE(settle());
    const std::vector<Value> sweeps = sentOf("pvp/swipe");
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(sweeps[0].get("enemyPlayerId"), Value(7));
    EXPECT_EQ(sweeps[0].get("times"), Value(1));
    // The reply's autoStore raised the used counter from 2 to 3, and the label follows with 5 - 3
    // = 2 left.
    EXPECT_EQ(textAt(*v, "panel_left.lab_num"), "2/5");
    EXPECT_EQ(stubs.opened().size(), 1u);

    // Starts capturing only now, so the messages checked below come from the sweeps that follow.
    test::LogCapture log;
    v->tapSweep(2);
    ASSERT_TRUE(settle());
    v->tapSweep(3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(stubs.opened().size(), 1u);  // no reward, and a reward that is no reward set
    EXPECT_TRUE(log.contains("no reward set"));
    v->tapSweep(4);
    ASSERT_TRUE(settle());
    // Slots 1 to 3 account for the three requests. The fourth tap sent nothing and left a log
    // entry instead.
    EXPECT_EQ(sentOf("pvp/swipe").size(), 3u);
    EXPECT_TRUE(log.contains("numeric playerId"));

    // With all five used, the tap must be stopped on the client: the request count stays at 3 and
    // a toast explains it.
    setRecord(ModulesRecord::timesModule, makeMap({{"10058", makeMap({{"1", 5}})}}));
    v->tapSweep(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentOf("pvp/swipe").size(), 3u);
    EXPECT_THAT(toasts(), Contains("No challenges left today."));
}

// The reply deliberately carries another rank and a single reward. Only the opponents may change:
// the label stays at 10 and the two rewards remain. The reply matches a request with flush set,
// which separates this road from the rebuild's plain fetch.
TEST_F(PVPZQDJViewTest, NewOpponentsReplaceTheSlotsAndKeepTheRankPanel) {
    start(makeMap(
        {{"pvp/clientGetEnemyList",
          makeMap({{"when", makeMap({{"flush", true}})},
                   {"code", 0},
                   {"data", makeMap({{"rank", 2},
                                     {"mailReward", makeMap({{"10002", 1}})},
                                     {"pkData", makeList({opponent(30, Value(1))})}})}})}}));
    PVPZQDJView* v = open(enemyList(makeList({opponent(7, Value(3)), opponent(8, Value(4))})));
    ASSERT_NE(v, nullptr);
    v->tapNewOpponents();
    // Comes before the first reply and must be ignored, hence the single request below.
    v->tapNewOpponents();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentOf("pvp/clientGetEnemyList").size(), 1u);
    EXPECT_EQ(textAt(*v, slot(1, "lab_name")), "P30");
    // One new opponent after two old ones: the slot left over has to be hidden, or the old
    // opponent would still stand there.
    EXPECT_FALSE(shown(*v, "node_enemy_2"));
    EXPECT_EQ(textAt(*v, "panel_left.lab_rank"), "10");
    EXPECT_EQ(at(*v, "panel_left.node_reward")->getChildrenCount(), 2u);
}

// Walks the purchase through its checks in order: challenges still unused, the daily allowance,
// the confirm box and, on confirming, the gold. In the records, 10058 counts the used challenges
// and 10059 the bought ones.
TEST_F(PVPZQDJViewTest, BuyingAChallengeChecksUseAndAllowanceThenAsksAndSends) {
    test::StubViews stubs({"common.message_box", "common.gold.no_gold_tip"});
    start(makeMap(
        {{"buySomeThing/buyPvpFightTimes",
          makeList(
              {makeMap({{"code", 0},
                        {"data",
                         makeMap({{"autoStore",
                                   makeMap({{"3",
                                             makeMap({{"40",
                                                       makeMap({{"10058", makeMap({{"1", 2}})},
                                                                {"10059",
                                                                 makeMap({{"1", 2}})}})}})}})}})}}),
               makeMap({{"code", 5}, {"message", "refused"}})})}}));
    const Value data = enemyList(makeList({opponent(7, Value(3))}));
    // VIP 4 may buy 8 a day.
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10058", makeMap({{"1", 0}})}, {"10059", makeMap({{"1", 0}})}}));
    // Nothing is used yet, so a purchase is turned down before the allowance or the price matters.
    PVPZQDJView* v = open(data);
    ASSERT_NE(v, nullptr);
    v->btnAddNumhandler();
    EXPECT_THAT(toasts(), Contains("You still have every challenge of today."));
    EXPECT_THAT(stubs.opened(), IsEmpty());

    // Some challenges are used, which passes the first check, but 8 bought reaches the limit of 8.
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10058", makeMap({{"1", 3}})}, {"10059", makeMap({{"1", 8}})}}));
    v->btnAddNumhandler();
    EXPECT_THAT(toasts(), Contains("No purchases left today."));
    EXPECT_THAT(stubs.opened(), IsEmpty());

    // Three used and one bought pass both checks, so the price is that of the second purchase, 40.
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10058", makeMap({{"1", 3}})}, {"10059", makeMap({{"1", 1}})}}));
    v->btnAddNumhandler();
    ASSERT_EQ(stubs.opened().size(), 1u);
    // Held as a value of its own, so the callback can be called after the checks on the text.
    const Value box = stubs.opened()[0].args.at(0);
    EXPECT_EQ(box.get("content").describe(), "Spend 40 Gold for 1 more challenge? Bought today: 1");
    // Confirmed with the gold the player has: the purchase is sent and the counter redrawn.
    box.get("yesCb").call({});
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentOf("buySomeThing/buyPvpFightTimes").size(), 1u);
    // The reply set the used counter from 3 to 2, so the label goes from 2 to 3 left; the limit of
    // 5 itself does not grow.
    EXPECT_EQ(textAt(*v, "panel_left.lab_num"), "3/5");
    // A refusal shows nothing at all.
    clearScreens();
    v = open(data);
    ASSERT_NE(v, nullptr);
    v->btnAddNumhandler();
    ASSERT_EQ(stubs.opened().size(), 2u);
    stubs.opened()[1].args.at(0).get("yesCb").call({});
    ASSERT_TRUE(settle());
    // Gives a late popup time to appear before the top view and the label are checked.
    advance(0.3);
    EXPECT_EQ(sentOf("buySomeThing/buyPvpFightTimes").size(), 2u);
    EXPECT_EQ(ui_->getStackTopView(), v);
    EXPECT_EQ(textAt(*v, "panel_left.lab_num"), "3/5");
    // Short of gold, the confirm opens the no-gold prompt instead.
    setPlayer({{"gold", 5}});
    v->btnAddNumhandler();
    ASSERT_EQ(stubs.opened().size(), 3u);
    stubs.opened()[2].args.at(0).get("yesCb").call({});
    advance(0.2);
    // Still the two requests from before: with 5 gold, confirming sends nothing.
    EXPECT_EQ(sentOf("buySomeThing/buyPvpFightTimes").size(), 2u);
}

// The team lists 3, 2 and 99, and 99 is not owned, so two heads remain. The expected order is
// worked out with the shared team comparison instead of being fixed: if card 3 sorts before card
// 2, the children read head_2, head_3.
TEST_F(PVPZQDJViewTest, TheOwnTeamShowsTheOwnedHeroesInReverseOrderAndTheirPower) {
    start();
    PVPZQDJView* v = open(enemyList(makeList({opponent(7, Value(3))})));
    ASSERT_NE(v, nullptr);
    engine::Node* row = at(*v, "panel_my.node_my_team");
    ASSERT_EQ(row->getChildrenCount(), 2u);
    std::vector<std::string> order;
    for (const Ref<engine::Node>& head : row->getChildren())
        order.push_back(head->getName());
    const bool threeFirst = uieasy::sortHerosInTeamByCardId(Value(3), Value(2));
    EXPECT_EQ(order, threeFirst ? (std::vector<std::string>{"head_2", "head_3"})
                                : (std::vector<std::string>{"head_3", "head_2"}));
    // The children also run from left to right, so the reversed order is what the player sees.
    EXPECT_LT(row->getChildren()[0]->getPositionX(), row->getChildren()[1]->getPositionX());
    EXPECT_EQ(textAt(*v, "panel_my.sm_zhan_dou_li"), "2000");  // 1000 each
}

// Takes the change-team, record and rule buttons in turn with one set of stubs, so the expected
// number of openings grows from 1 to 3 along the test.
TEST_F(PVPZQDJViewTest, TheOtherButtons) {
    test::StubViews stubs({std::string(kSelect), "common.help_view", "city.pvp.pvp_replay"});
    start(makeMap(
        {{"replayList/getList",
          makeList({makeMap({{"code", 0}, {"data", makeMap({{"1", makeMap({{"id", 5}})}})}}),
                    makeMap({{"code", 0}, {"data", makeTable()}})})}}));
    // Collects what the guide is told about clicks. It serves as the message target, so it has to
    // outlive its registration.
    struct Clicks {
        std::vector<std::string> nodes;
    } clicks;
    message::regMessage("MsgGuideClick", &clicks, [](Clicks& self, std::string_view, Args args) {
        if (!args.empty()) self.nodes.push_back(args[0].describe());
    });
    PVPZQDJView* v = open(enemyList(makeList({opponent(7, Value(3))})));
    ASSERT_NE(v, nullptr);
    v->tapChangeTeam();
    // Ends the registration once the one click of interest is in; later taps must not reach this
    // local object.
    message::unRegTargetMessages(&clicks);
    EXPECT_THAT(clicks.nodes, Contains("btn_change"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(PVPZQDJView::instanceId));
    // Without the fight flag the selection edits the defence team.
    EXPECT_TRUE(stubs.opened()[0].args.at(1).get("fight").isNil());
    EXPECT_FALSE(v->getResourceNode()->isVisible());
    stubs.opened()[0].args.at(1).get("func1").call({});
    EXPECT_TRUE(v->getResourceNode()->isVisible());
    ui_->closeAllStackUI();

    v = open(enemyList(makeList({opponent(7, Value(3))})));
    ASSERT_NE(v, nullptr);
    v->tapRecord();
    ASSERT_TRUE(settle());
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[1].name, "city.pvp.pvp_replay");
    // The replay view gets the same type number, 1, that the request below carries as replayType.
    EXPECT_EQ(stubs.opened()[1].args.at(1), Value(1));
    EXPECT_EQ(sentOf("replayList/getList")[0].get("replayType"), Value(1));
    ui_->closeAllStackUI();
    v = open(enemyList(makeList({opponent(7, Value(3))})));
    ASSERT_NE(v, nullptr);
    v->tapRecord();
    ASSERT_TRUE(settle());
    EXPECT_THAT(toasts(), Contains("No replays yet."));

    v->tapRule();
    // The count has gone up by one since the first record tap, which also shows that the empty
    // list opened no replay view.
    ASSERT_EQ(stubs.opened().size(), 3u);
    const Value help = stubs.opened()[2].args.at(0);
    EXPECT_EQ(help.get("startId"), Value(2700));
    EXPECT_EQ(help.get("serverTsv").get(1).get("min"), Value(1));
    EXPECT_EQ(help.get("serverTsv").get(1).get("max"), Value(3));
}

// Uses a real touch at the button's centre, so it also checks that the button can be reached and
// is wired. The line holds the opened view's name and its argument, 4.
TEST_F(PVPZQDJViewTest, TheRankButtonOpensTheArenaList) {
    test::StubViews stubs({"city.rank.rank"});
    start();
    PVPZQDJView* v = open(enemyList(makeList({opponent(7, Value(3))})));
    ASSERT_NE(v, nullptr);
    engine::Node* b = at(*v, "btn_rank");
    ASSERT_NE(b, nullptr);
    engine::touch::tap(engine::touch::centreOf(*b));
    advance(0.1);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.rank.rank 4"));
}

// Leaves the city for a battle and comes back twice. The first return gets a list and rebuilds the
// view, which is what lets the second return fetch again. That second reply has no data, so the
// view closes. The pointer v is not used after the first switch, because the rebuilt view is
// another object.
TEST_F(PVPZQDJViewTest, ARebuildFetchesTheListAndClosesWithoutData) {
    test::StubViews stubs({"battle.view"});
    start(makeMap(
        {{"pvp/clientGetEnemyList",
          makeList({makeMap({{"code", 0},
                             {"data", enemyList(makeList({opponent(40, Value(2))}), Value(8))}}),
                    makeMap({{"code", 0}, {"data", makeTable()}})})}}));
    PVPZQDJView* v = open(enemyList(makeList({opponent(7, Value(3))})));
    ASSERT_NE(v, nullptr);
    for (int round = 0; round < 2; ++round) {
        ui_->closeUIRoot();
        ui_->switchUI("battle.view");
        advance(0.2);
        ui_->closeUIRoot();
        ui_->switchUI("city.view");
        ASSERT_TRUE(settle());
        advance(0.1);
    }
    const std::vector<Value> lists = sentOf("pvp/clientGetEnemyList");
    ASSERT_EQ(lists.size(), 2u);
    // The fetch after a battle leaves flush out, unlike the new-opponents button.
    EXPECT_TRUE(lists[0].get("flush").isNil());
    EXPECT_FALSE(ui_->isTheViewInTop(kRanked));
}

// Samples one cycle at chosen moments, away from the borders between its phases so that small
// frame differences do not matter. Times count from the build and include the 0.6 s spent in
// open().
TEST_F(PVPZQDJViewTest, OneBubbleAtATimeFadesInStaysAndFadesOutInItsCycle) {
    start();
    // A fixed seed makes the random choice of slot repeatable; it must be set before the view is
    // built.
    generalRandom().seed64(7);
    PVPZQDJView* v = open(enemyList(makeList({opponent(7, Value(3)), opponent(8, Value(4))})));
    ASSERT_NE(v, nullptr);
    auto visibleBubbles = [&] {
        std::vector<int> shownSlots;
        for (int n = 1; n <= 2; ++n)
            if (shown(*v, slot(n, "img_memo"))) shownSlots.push_back(n);
        return shownSlots;
    };
    advance(4.2);  // 4.8 s after the build
    EXPECT_THAT(visibleBubbles(), IsEmpty());
    advance(0.4);  // 5.2 s: fading in
    ASSERT_EQ(visibleBubbles().size(), 1u);
    // Either slot may have been picked, so the bubble is looked up by the slot found visible and
    // then followed through its phases.
    engine::Node* bubble = at(*v, slot(visibleBubbles()[0], "img_memo"));
    EXPECT_GT(bubble->getOpacity(), 0);
    EXPECT_LT(bubble->getOpacity(), 255);
    advance(2);  // 7.2 s: staying
    EXPECT_EQ(bubble->getOpacity(), 255);
    advance(2);  // 9.2 s: fading out
    EXPECT_LT(bubble->getOpacity(), 255);
    advance(0.5);  // 9.7 s: the pause
    EXPECT_THAT(visibleBubbles(), IsEmpty());
    advance(0.6);  // 10.3 s: the next
    // One bubble again, in whichever slot the next draw picks.
    EXPECT_EQ(visibleBubbles().size(), 1u);
}

}  // namespace

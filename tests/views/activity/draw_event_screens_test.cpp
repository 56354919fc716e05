// The time-limited draw, its start-up popup and the turntable on the real view stack against
// the loopback server: the chests and their claims, the ranking and its switch, the draw handed
// to the recruitment, the refresh after the result screen, the popup's two ways out of the
// chain, the grand prize, and the turntable's spins with their locks and turns.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activity_fixture.h"
#include "base/json.h"
#include "base/random.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "stub_views.h"
#include "utils/message.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/widget.h"
#include "views/activity/activity152.h"
#include "views/activity/activity79.h"
#include "views/activity/activity_limit_draw_popup.h"
#include "views/city/popup/popup_view.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Views that the screens open on top of themselves. The tests replace them with stubs that note
// the name and arguments of an opening, so the hand-over can be checked without building the real
// views.
constexpr const char* kAwards = "common.awards_display";
constexpr const char* kObtain = "common.obtain_way.obtain_way";
constexpr const char* kAnim = "city.pub.draw_card_anim";

// A parse failure is reported with its text and the test goes on with nil, so a typing error in a
// record shows up here and not just as an odd screen.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// The rows carry no enclosing brackets so that they can be joined with the chest rows in either
// order. The last row covers places 5 to 20: it is one line of the awards list and fills one place
// of the ranking.
constexpr std::string_view kFiveRankRows = R"(
    {"rewardType": 2, "rank": "1", "miniScore": 900, "itemId1": 10002, "itemNum1": 500},
    {"rewardType": 2, "rank": "2", "miniScore": 800, "itemId1": 10002, "itemNum1": 400},
    {"rewardType": 2, "rank": "3", "miniScore": 700, "itemId1": 10002, "itemNum1": 300},
    {"rewardType": 2, "rank": "4", "miniScore": 600, "itemId1": 10002, "itemNum1": 200},
    {"rewardType": 2, "rank": "5,20", "miniScore": 500, "itemId1": 10002, "itemNum1": 100})";

// The time-limited draw's record: chests at 100, 300 and 600 after the rank rows or before
// them, three ranked players, 350 points and draw kinds 1 and 10 of token 972.
Value timedDraw(bool chestsLast = false, std::string_view my = R"({"rank": 1, "score": 350})") {
    const std::string chests = R"(
        {"rewardType": 1, "rank": 100, "itemId1": 969, "itemNum1": 2},
        {"rewardType": 1, "rank": 300, "itemId1": 970, "itemNum1": 1},
        {"rewardType": 1, "rank": 600, "itemId1": 972, "itemNum1": 2})";
    // The order decides the row numbers that claims are counted by. The chests are rows 1 to 3
    // when they come first and rows 6 to 8 after the five rank rows.
    const std::string rows = chestsLast ? std::string(kFiveRankRows) + "," + chests
                                        : chests + "," + std::string(kFiveRankRows);
    return json(R"({"rankList": {"list": [
                        {"playerId": 1234567, "name": "Ann", "score": 2400},
                        {"playerId": 10086, "name": "Me", "score": 350},
                        {"playerId": 2100042, "name": "Bo", "score": 180}],
                    "my": )" +
                std::string(my) + R"(},
                    "trunTableConfig": {"tableId": 1, "rewardTsvData": [)" +
                rows + R"(],
                        "itemTsvData": {"1": {"score": 10, "cost": {"972": 1}},
                                        "10": {"score": 100, "cost": {"972": 10}}}}})");
}

// The turntable's record: eight slots, spins at 973 x1 and x10, chests at 200, 500, 1,000.
Value turntable() {
    // The 600 points are 60 percent of the largest chest, 1000, and the rank of -1 makes the
    // player unranked. Items 10001 and 10002 each fill two slots, so a slot is told by its place
    // on the wheel and not by its item.
    return json(R"({"rankList": {"list": [{"playerId": 1234567, "name": "Ann", "score": 900}],
                                 "my": {"rank": -1, "score": 600}},
        "trunTableConfig": {"tableId": 1,
            "rewardTsvData": [{"rewardType": 1, "rank": 200}, {"rewardType": 1, "rank": 500},
                              {"rewardType": 1, "rank": 1000},
                              {"rewardType": 2, "rank": "1,3", "miniScore": 100}],
            "itemTsvData": [{"itemId": 10001, "itemNum": 1}, {"itemId": 10002, "itemNum": 2},
                            {"itemId": 969, "itemNum": 1}, {"itemId": 970, "itemNum": 1},
                            {"itemId": 10001, "itemNum": 5}, {"itemId": 10002, "itemNum": 6},
                            {"itemId": 972, "itemNum": 1}, {"itemId": 973, "itemNum": 1}],
            "priceTsvData": [{"drawCost1": "973,1", "drawCost2": "973,10"}]}})");
}

Value eventRow(Value field2) {
    // The second field switches the ranking side on or off, and the sixth names the item of the
    // grand prize. The row is wrapped in a list because an activity holds a list of rows, and the
    // screen reads these settings from the first.
    Value row = makeList({"", std::move(field2), "", "23,1,5001,8011", "", "65"});
    return makeList({row});
}

// Opens the draw screens over the base fixture's view stack and loopback server. The helpers read
// a screen back as plain names and numbers, and the tests compare those.
class DrawEvents : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        // The id is the one of "Me" in the timed draw's ranking, so the logged-in player is also
        // one of the ranked ones.
        setPlayer({{"playerId", 10086}});
    }
    void TearDown() override {
        // Screens go while the base fixture still stands, since closing a view needs the view
        // stack.
        clearScreens();
        ActivityFixture::TearDown();
    }
    // Stacks a view and lets its opening run for 0.6 seconds. The result is null when the view is
    // not on the stack or is of another type, so callers assert it before use.
    template <class T>
    T* open(std::string_view view, std::vector<Value> args) {
        ui_->stackUI(view, std::move(args));
        advance(0.6);
        return dynamic_cast<T*>(ui_->getStackViewByName(view));
    }
    // The defaults give the usual case: 350 points, the ranking side on, row 1 claimed. The
    // activity and its progress are set before the view opens, because the chests take their
    // states from them. Id 153 is the cross-server event and passes 1 as its last argument where
    // others pass 0.
    Activity152* openTimedDraw(int64_t id = 152, Value data = timedDraw(),
                               Value rows = eventRow(Value(1)),
                               const char* progress = R"({"rewardLine": [1]})") {
        world().activity(RawActivity(id).rows(std::move(rows)));
        world().progress(id, progress);
        return open<Activity152>(Activity152::kViewName,
                                 {Value(id), std::move(data), Value(id == 153 ? 1 : 0)});
    }
    Activity79* openTurntable(int64_t id = 79) {
        world().activity(RawActivity(id).rows(eventRow(Value(1))));
        std::vector<Value> args{Value(id), turntable()};
        // The cross-server turntable is told apart by an extra argument; the ordinary one is
        // opened without it.
        if (id == 122) args.push_back(Value(true));
        return open<Activity79>(Activity79::kViewName, std::move(args));
    }
    // Gives the state that each chest's figure is showing, not one worked out again from the
    // points. "none" marks a figure that has not been given a state.
    static std::vector<std::string> states(const DrawEventScreen& s) {
        std::vector<std::string> out;
        for (const DrawEventScreen::Chest& c : s.chests()) {
            const auto st = c.figure.state();
            out.push_back(!st                                        ? "none"
                          : *st == draw_event::ChestState::Locked    ? "locked"
                          : *st == draw_event::ChestState::Claimable ? "claimable"
                                                                     : "claimed");
        }
        return out;
    }
    // The path is the same in the timed draw and the turntable, so one helper reads both bars. It
    // expects the bar to exist and does not handle a screen without one.
    static double bar(DrawEventScreen& s) {
        return dynamic_cast<engine::LoadingBar*>(
                   s.getResourceNode("panel_left.panel_score.bar_score"))
            ->getPercent();
    }
    // Reads the place and the name as drawn in the list, so the tests cover the formatted text,
    // such as "Rank 1 Ann", and not just the data behind it.
    static std::vector<std::string> rankNames(DrawEventScreen& s) {
        std::vector<std::string> names;
        auto* list = dynamic_cast<engine::ListView*>(s.getResourceNode("panel_right.list_rank"));
        for (engine::Widget* item : list->getItems())
            names.push_back(textOf(item->getChildByName("lab_rank")) + " " +
                            textOf(item->getChildByName("lab_name")));
        return names;
    }
    // A node of the screen's layout by leaf name or path.
    static engine::Node* find(ViewBase& s, std::string_view name) {
        // The leaf name is tried first, and the lookup by path is the fallback when no member has
        // that name.
        engine::Node* n = widgettool::member(*s.getResourceNode(), name);
        return n ? n : nodetool::get(*s.getResourceNode(), name);
    }
    // Closes what stands over the screen (stubs, error panels, toasts), the screen kept.
    void uncover(ViewBase& screen) {
        // The loop stops at the given screen, at an empty stack or after ten closings, so a view
        // that refuses to close cannot hang the test. Toasts are not on the view stack and have to
        // be removed from their own layer.
        for (int i = 0; i < 10 && ui_->getStackTopView() && ui_->getStackTopView() != &screen; ++i)
            ui_->getStackTopView()->onClose();
        ui_->messageLayer().removeAllChildren();
        advance(0.5);
    }
    // Counts the requests that reached the server under one action, whatever they carried. Tests
    // use it to show that a tap sent nothing or was not sent twice.
    int sentCount(std::string_view action) const {
        const std::vector<std::string> all = received();
        return static_cast<int>(std::count(all.begin(), all.end(), action));
    }
};

// Claims name table rows, while positions follow the place among the chests. The same three states
// must therefore come out whether the claimed chest is row 1 or row 6.
TEST_F(DrawEvents, ChestsReadTheirStatesAndStandByTheirPlaceAmongTheChests) {
    for (bool chestsLast : {false, true}) {
        SCOPED_TRACE(chestsLast ? "chest rows after the rank rows" : "chest rows first");
        // The first chest's row is claimed: row 1, or row 6 after the five rank rows.
        Activity152* s =
            openTimedDraw(152, timedDraw(chestsLast), eventRow(Value(1)),
                          chestsLast ? R"({"rewardLine": [6]})" : R"({"rewardLine": [1]})");
        ASSERT_NE(s, nullptr);
        EXPECT_THAT(states(*s), ElementsAre("claimed", "claimable", "locked"));
        EXPECT_DOUBLE_EQ(bar(*s), 200.0 / 3);
        const double width =
            s->getResourceNode("panel_left.panel_score.node_baoxiang_pos")->getContentSize().width;
        std::vector<double> at;
        for (const DrawEventScreen::Chest& c : s->chests())
            at.push_back(c.node->getPositionX() / width);
        // The chests stand at one, two and three thirds of the width, evenly spaced although their
        // points are 100, 300 and 600. That matches the bar, which counts chests: with two reached
        // it ends exactly at the second.
        EXPECT_NEAR(at[0], 1.0 / 3, 1e-9);
        EXPECT_NEAR(at[1], 2.0 / 3, 1e-9);
        EXPECT_NEAR(at[2], 1.0, 1e-9);
        EXPECT_EQ(textOf(find(*s, "lab_now_score")), "350");
        s->onClose();
        advance(0.2);
    }
}

// Tapping chest 1, already claimed, or chest 3, still locked, shows its reward without a request.
// Chest 2 is the one that can be claimed, and it is the one that sends.
TEST_F(DrawEvents, ALockedOrClaimedChestPreviewsAndAClaimOpensItsChest) {
    test::StubViews stubs({kAwards});
    // The reply names type 152 and idx 2 under "when", the same values the claim has to carry, so
    // it belongs to the second chest and to no other.
    Value reply = makeMap({{"when", makeMap({{"type", 152}, {"idx", 2}})},
                           {"code", 0},
                           {"data", makeMap({{"reward", makeMap({{"970", 1}})}})}});
    startServer(makeMap({{"activity/getReward", makeList({reply})}}));
    Activity152* s = openTimedDraw();
    ASSERT_NE(s, nullptr);
    for (size_t k : {1u, 3u}) {
        s->tapChest(k);
        advance(0.1);
    }
    settle();
    EXPECT_EQ(sentCount("activity/getReward"), 0);
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args[0]), R"({"969":2})");
    EXPECT_EQ(stubs.opened()[0].args[2], Value(""));
    EXPECT_EQ(jsonEncode(stubs.opened()[1].args[0]), R"({"972":2})");
    // The two previews still cover the screen. They are closed and their record is emptied, so
    // that the counts below concern the claim alone.
    uncover(*s);
    stubs.clear();

    s->tapChest(2);
    s->tapChest(2);  // in flight: not sent twice
    settle();
    // Two taps led to one request, because the second came while the first was unanswered. The idx
    // is the chest's row number in the reward table.
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":152,"idx":2})"));
    const DrawEventScreen::Chest& chest = s->chests()[1];
    // Once the reply is in, the chest can no longer be touched and plays its opening animation.
    // The awards follow when that has run, so no view is open yet here and one is after another
    // 0.6 seconds.
    EXPECT_FALSE(chest.node->isTouchEnabled());
    EXPECT_EQ(chest.figure.figure()->getCurrentAnimationName(), "baoxiang_3");
    EXPECT_THAT(stubs.opened(), IsEmpty());
    advance(0.6);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args[0]), R"({"970":1})");
}

// A refusal must undo the lock that a claim sets. The chest reads claimable again, and the second
// tap reaches the server, which it would not if the first claim still counted as in flight.
TEST_F(DrawEvents, AFailedClaimLeavesTheChestClaimable) {
    startServer(makeMap({{"activity/getReward", makeMap({{"code", 5}, {"message", "no"}})}}));
    Activity152* s = openTimedDraw();
    ASSERT_NE(s, nullptr);
    s->tapChest(2);
    settle();
    // The refusal leaves something over the screen; it is closed before the second tap.
    uncover(*s);
    EXPECT_THAT(states(*s), ElementsAre("claimed", "claimable", "locked"));
    s->tapChest(2);
    settle();
    EXPECT_EQ(sentCount("activity/getReward"), 2);
}

// Three players are followed by the minimums of rank rows 4 and 5. Event 153 puts the server tag
// before the name and event 152 does not, with the same ranking data in both.
TEST_F(DrawEvents, TheRankingShowsPlayersThenPlaceholdersAndTagsOnlyTheCrossServerEvent) {
    struct Case {
        int64_t id;
        const char* first;
    };
    for (const Case& c : {Case{152, "Rank 1 Ann"}, Case{153, "Rank 1 [S12]-Ann"}}) {
        SCOPED_TRACE(c.id);
        Activity152* s = openTimedDraw(c.id);
        ASSERT_NE(s, nullptr);
        EXPECT_THAT(rankNames(*s),
                    ElementsAre(c.first, ::testing::EndsWith("Me"), ::testing::EndsWith("Bo"),
                                "Rank 4 At least 600 points", "Rank 5 At least 500 points"));
        // The record says rank 1, counted from 0, so the label reads 2, which is also where "Me"
        // stands in the list.
        EXPECT_EQ(textOf(find(*s, "lab_my_rank")), "My rank: 2");
        auto* awards =
            dynamic_cast<engine::ListView*>(s->getResourceNode("panel_right.list_awards"));
        // The awards list has one item per rank row, so five, and the row for places 5 to 20 shows
        // its whole range even though the ranking gives it a single line.
        EXPECT_EQ(awards->getItems().size(), 5u);
        EXPECT_EQ(textOf(awards->getItems()[4]->getChildByName("lab_rank_range")), "Ranks 5-20");
        s->onClose();
        advance(0.2);
    }
    // A rank of -1, a record without a rank and an empty record read the same. A missing rank must
    // not be taken for 0, which would show the player in first place.
    for (const char* my : {R"({"rank": -1, "score": 5})", R"({"score": 5})", R"({})"}) {
        SCOPED_TRACE(my);
        Activity152* s = openTimedDraw(152, timedDraw(false, my));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(textOf(find(*s, "lab_my_rank")), "My rank: Not ranked");
        s->onClose();
        advance(0.2);
    }
}

// A first row whose switch is 0 or blank hides the ranking side, and 1 shows it. An activity
// without any rows also shows it, since there is no row to turn it off.
TEST_F(DrawEvents, TheRankingSideHidesOnlyWhenTheFirstRowTurnsItOff) {
    struct Case {
        const char* label;
        Value rows;
        bool hidden;
    };
    for (const Case& c :
         {Case{"switch 1", eventRow(Value(1)), false}, Case{"switch 0", eventRow(Value(0)), true},
          Case{"switch absent", eventRow(Value("")), true}, Case{"no rows", makeTable(), false}}) {
        SCOPED_TRACE(c.label);
        Activity152* s = openTimedDraw(152, timedDraw(), c.rows);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->noPanelRight(), c.hidden);
        EXPECT_EQ(shownNode(s->getResourceNode("panel_right")), !c.hidden);
        engine::Node* left = s->getResourceNode("panel_left");
        // The left edge plus half the width gives the middle of the panel. With the ranking side
        // gone, the left panel moves to the middle of the screen and does not stay beside an empty
        // space.
        const double centre = left->getPositionX() + left->getContentSize().width / 2;
        if (c.hidden) {
            EXPECT_DOUBLE_EQ(centre, s->getResourceNode()->getContentSize().width / 2);
        }
        s->onClose();
        advance(0.2);
    }
}

// Follows one draw through: the request, the result screen with its arguments, the message sent
// when that screen closes, the second request for fresh data, and the redrawn points, rank, chests
// and tokens.
TEST_F(DrawEvents, ADrawGoesToTheResultScreenAndItsCloseRefreshesTheEvent) {
    test::StubViews stubs({kAnim});
    // The record served after the draw: rank 0, which shows as 1, and 700 points, enough for the
    // last chest at 600.
    Value after = timedDraw(false, R"({"rank": 0, "score": 700})");
    startServer(makeMap(
        {{"timeLimitDrawCard/draw",
          makeMap({{"code", 0},
                   {"data", makeMap({{"rewardShow", makeList({makeList({65, 1})})},
                                     {"autoStore", makeMap({{"1", makeMap({{"972", 11}})}})}})}})},
         {"timeLimitDrawCard/get", makeMap({{"code", 0}, {"data", after}})}}));
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"972", 12}})}})}}));
    Activity152* s = openTimedDraw();
    ASSERT_NE(s, nullptr);
    // The token is not a fixed item. It comes from the cost of the event's draw kinds, here 972,
    // and the count beside it is what the player's store holds.
    EXPECT_EQ(s->token(), Value(972));
    EXPECT_EQ(textOf(find(*s, "lab_cyn_count")), "12");
    EXPECT_EQ(textOf(s->getResourceNode("panel_left.panel_score.lab_score_10")), "100");
    EXPECT_EQ(textOf(s->getResourceNode("panel_left.panel_draw.panel_cost_10.lab_cost")), "10");
    tapNode(s->getResourceNode("panel_left.panel_draw.btn_1"));
    settle();
    advance(0.1);
    EXPECT_THAT(sent("timeLimitDrawCard/draw"), ElementsAre(R"({"drawType":1,"global":0})"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0], Value(-1));
    EXPECT_EQ(args[1], Value(152));
    // The last argument carries what is needed to draw again from the result screen: the item, how
    // many it costs, the server flag and the number of draws.
    EXPECT_EQ(jsonEncode(args[3]), R"({"itemId":972,"count":1,"isGlobal":0,"times":1})");

    // The result screen is a stub and never sends its closing message, so the test posts it. The
    // event asks for its data again on this message, not on the draw's own reply.
    message::postMessage("draw_card_refresh_view", makeTable());
    settle();
    advance(0.1);
    EXPECT_THAT(sent("timeLimitDrawCard/get"), ElementsAre(R"({"global":0})"));
    EXPECT_EQ(textOf(find(*s, "lab_now_score")), "700");
    EXPECT_EQ(textOf(find(*s, "lab_my_rank")), "My rank: 1");
    // 700 points open the third chest. The second stays claimable because a draw claims nothing,
    // and the first is still claimed, as progress comes from the activity and not from the new
    // record.
    EXPECT_THAT(states(*s), ElementsAre("claimed", "claimable", "claimable"));
    EXPECT_EQ(textOf(find(*s, "lab_cyn_count")), "11");
}

// The draw kinds are text instead of a table, which reads as none. There is then no token and no
// cost, and a tap neither sends a request nor opens another view.
TEST_F(DrawEvents, WithoutDrawKindsTheButtonsDoNothing) {
    startServer();
    Value data = timedDraw();
    data.get("trunTableConfig").set("itemTsvData", "none");
    Activity152* s = openTimedDraw(152, data);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->token().isNil());
    tapNode(s->getResourceNode("panel_left.panel_draw.btn_10"));
    settle();
    EXPECT_EQ(sentCount("timeLimitDrawCard/draw"), 0);
    EXPECT_TRUE(ui_->getStackTopView() == s);
}

// The figure follows the kind of item: a hero's skeleton, a weapon's skeleton playing "stand2", or
// a figure for which no skeleton is asked. An id the game does not know leaves the place empty,
// glow included.
TEST_F(DrawEvents, TheGrandPrizeShowsByItemType) {
    struct Case {
        const char* item;
        const char* figure;  // the file of the figure, empty for none
        const char* animation;
    };
    for (const Case& c : {Case{"65", "res/spine/hero/", ""},
                          Case{"5001", "res/spine/weapon/weapon_1/weapon_1.skel", "stand2"},
                          Case{"969", "", ""}, Case{"424242", nullptr, ""}}) {
        SCOPED_TRACE(c.item);
        Value rows = makeList({makeList({"", "1", "", "", "", c.item})});
        Activity152* s = openTimedDraw(152, timedDraw(), rows);
        ASSERT_NE(s, nullptr);
        engine::Node* prize = find(*s, "node_max_award");
        engine::Node* figure = prize->getChildByName("max_award_figure");
        // A null figure means that nothing may be drawn. An empty string still asks for a figure
        // and its glow, and just skips the checks on the skeleton file.
        if (!c.figure) {
            EXPECT_TRUE(prize->getChildren().empty());
        } else {
            ASSERT_NE(figure, nullptr);
            EXPECT_NE(prize->getChildByName("max_award_glow"), nullptr);
            if (*c.figure) {
                auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(figure);
                ASSERT_NE(skeleton, nullptr);
                EXPECT_THAT(skeleton->getRequestedFile(), ::testing::StartsWith(c.figure));
                if (*c.animation) {
                    EXPECT_EQ(skeleton->getCurrentAnimationName(), c.animation);
                }
            }
        }
        s->onClose();
        advance(0.2);
    }
}

// Adds the start-up popup chain to the draw fixture and listens to the two messages by which a
// popup moves the chain on or ends it.
class DrawPopup : public DrawEvents {
protected:
    // Cuts the popup table down to a single row and clears the note of popups already shown, so
    // the chain has this event alone to offer. The listeners are registered before the city opens,
    // because that is what starts the chain. They keep the address of the caller's vector, which
    // must live until stopWatching.
    void startChain(std::vector<std::string>& posted) {
        tsv::store().get("data").set(
            "popup", fixture::table(R"({"1": {"priority": 1, "typeId": 2, "funcId": 5}})"));
        gvars.set("popupViewShowed", Value());
        world().activity(RawActivity(152).rows(eventRow(Value(1))));
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp"})
            message::regMessage(name, &posted,
                                [](std::vector<std::string>& log, std::string_view n, Args) {
                                    log.emplace_back(n);
                                });
        openCity();
        advance(0.6);
    }
    // Messages are unregistered by the same address they were registered with. Until this runs, a
    // later message would still be written to that vector.
    void stopWatching(std::vector<std::string>& posted) {
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp"})
            message::unRegMessage(name, &posted);
    }
    ActivityLDPopupPanel* popup() const {
        return dynamic_cast<ActivityLDPopupPanel*>(
            ui_->getStackViewByName(ActivityLDPopupPanel::kViewName));
    }
};

// The close button posts "next" and not "close", since the rest of the chain should go on. The
// exact list also shows that it is posted once, not again while the view is being removed.
TEST_F(DrawPopup, CloseMovesTheChainOnOnce) {
    startServer();
    std::vector<std::string> posted;
    startChain(posted);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->activityId(), 152);
    tapNode(popup()->getResourceNode("btn_close"));
    advance(0.3);
    stopWatching(posted);
    EXPECT_THAT(posted, ElementsAre("msgOnNextPopUp"));
    EXPECT_EQ(popup(), nullptr);
}

// The go button ends the chain at once but waits for the server before opening the event. The
// first part has the request refused, the second has it answered, and the event opens in the
// second alone.
TEST_F(DrawPopup, GoLeavesTheChainAndOpensTheEventOnlyAfterItsReply) {
    test::StubViews stubs({"activity.activity152"});
    // The list holds one reply per request, taken in turn: a refusal first, then the event's
    // record.
    startServer(makeMap(
        {{"timeLimitDrawCard/get", makeList({makeMap({{"code", 5}, {"message", "closed"}}),
                                             makeMap({{"code", 0}, {"data", timedDraw()}})})}}));
    std::vector<std::string> posted;
    startChain(posted);
    ASSERT_NE(popup(), nullptr);
    tapNode(popup()->getResourceNode("btn_go"));
    settle();
    advance(0.3);
    stopWatching(posted);
    EXPECT_THAT(posted, ElementsAre("msgOnClosePopUp"));
    // The chain's own view has to be gone as well, not just the popup that stood in it.
    EXPECT_EQ(ui_->getStackViewByName("city.popup.popup"), nullptr);
    // The first answer is a refusal: nothing opens.
    EXPECT_THAT(sent("timeLimitDrawCard/get"), ElementsAre(R"({"global":0})"));
    EXPECT_THAT(stubs.opened(), IsEmpty());
    clearScreens();

    // Outside the chain the go button posts nothing and opens the event on the reply.
    posted.clear();
    for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp"})
        message::regMessage(
            name, &posted,
            [](std::vector<std::string>& log, std::string_view n, Args) { log.emplace_back(n); });
    auto* alone = open<ActivityLDPopupPanel>(ActivityLDPopupPanel::kViewName, {Value(0)});
    ASSERT_NE(alone, nullptr);
    // Calls the popup's close directly with Go::Yes. There is no chain to leave here, so neither
    // message may be posted.
    alone->close(ActivityLDPopupPanel::Go::Yes);
    settle();
    advance(0.3);
    stopWatching(posted);
    EXPECT_THAT(posted, IsEmpty());
    // The list of opened stubs was still empty after the refusal, so this single opening comes
    // from the second reply.
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[0], Value(152));
    EXPECT_EQ(stubs.opened()[0].args[2], Value(0));
}

// Opened alone, without the chain. The weapon and the skin are checked for having been drawn at
// all, the skills by the names of their icons, which run from 2 to 5 in order.
TEST_F(DrawPopup, ItShowsTheEventsBackgroundItemsAndSkills) {
    world().activity(RawActivity(152).rows(eventRow(Value(1))));
    auto* p = open<ActivityLDPopupPanel>(ActivityLDPopupPanel::kViewName, {Value(0)});
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->getResourceNode("node_weapon")->getChildren().empty());
    EXPECT_FALSE(p->getResourceNode("node_skin")->getChildren().empty());
    std::vector<std::string> skills;
    for (const Ref<engine::Node>& icon : p->getResourceNode("node_skill")->getChildren())
        skills.push_back(icon->getName());
    EXPECT_THAT(skills, ElementsAre("skill_2", "skill_3", "skill_4", "skill_5"));
}

// Unlike in the timed draw, the chests here stand by their points: 200, 500 and 1000 lie at 0.2,
// 0.5 and 1.0 of the bar, and 600 points fill it to 60.
TEST_F(DrawEvents, TheTurntableLaysOutItsWheelChestsAndPrices) {
    Activity79* s = openTurntable();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->slots(), 8);
    engine::Node* wheel = s->getResourceNode("panel_left.sc_pan");
    const engine::Vec2 centre{wheel->getContentSize().width / 2,
                              wheel->getContentSize().height / 2};
    const engine::Vec2 third = wheel->getChildByName("slot_3")->getPosition();
    // Slot 3 of eight lies two steps of 45 degrees clockwise from the top, so it is level with the
    // wheel's centre and 300 to its right.
    EXPECT_NEAR(third.x - centre.x, 300, 1e-6);
    EXPECT_NEAR(third.y - centre.y, 0, 1e-6);
    EXPECT_DOUBLE_EQ(bar(*s), 60);
    const double width =
        s->getResourceNode("panel_left.panel_score.bar_score")->getContentSize().width;
    const double half = s->getResourceNode("node_baoxiang")->getContentSize().width / 2;
    std::vector<double> at;
    for (const DrawEventScreen::Chest& c : s->chests())
        at.push_back((c.node->getPositionX() + half) / width);
    // Half a chest's width is added because the node is placed so that its middle, not its edge,
    // meets the mark on the bar.
    EXPECT_THAT(at, ElementsAre(::testing::DoubleNear(0.2, 1e-9), ::testing::DoubleNear(0.5, 1e-9),
                                ::testing::DoubleNear(1.0, 1e-9)));
    EXPECT_EQ(textOf(s->getResourceNode("panel_left.btn_pull10.lab_total")), "10");
    EXPECT_EQ(textOf(s->getResourceNode("panel_left.panel_score.lab_once_score")), "100");
    EXPECT_EQ(textOf(find(*s, "lab_my_rank")), "My rank: Not ranked");
}

TEST_F(DrawEvents, SpinsAreIgnoredWhileOneIsInFlightOrTurning) {
    // Thirty tickets cover the spins of this test, so a spin that is not sent was held back by a
    // lock and not by a lack of tickets.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"973", 30}})}})}}));
    // The replies in turn, one a request.
    auto spin = [](Value shown) {
        return makeMap(
            {{"code", 0},
             {"data", makeMap({{"rewardShow", std::move(shown)},
                               {"reward", makeMap({{"10002", 5}})},
                               {"rankList", makeMap({{"my", makeMap({{"score", 700}})}})}})}});
    };
    // Four replies for four accepted spins: a refusal, a single slot, four slots with one off the
    // wheel, and no slot at all. An extra request would take a reply out of turn and upset the
    // checks that follow.
    startServer(
        makeMap({{"trunTable/trun",
                  makeList({makeMap({{"code", 5}, {"message", "busy"}}), spin(makeList({2})),
                            spin(makeList({1, 3, 9, 6})), spin(makeTable())})}}));
    test::StubViews stubs({kAwards});
    Activity79* s = openTurntable();
    ASSERT_NE(s, nullptr);
    // The first answer is a refusal: the next tap is sent.
    s->pull(1);
    // The second pull comes before the first is answered, so it is dropped and one request
    // arrives. The refusal then clears the sending lock.
    s->pull(1);
    settle();
    uncover(*s);
    EXPECT_EQ(sentCount("trunTable/trun"), 1);
    EXPECT_FALSE(s->sending());

    // The number of full rounds is random, so the seed is fixed to make the run repeatable.
    generalRandom().seed64(3);
    s->pull(1);
    settle();
    EXPECT_TRUE(s->turning());
    // The pointer's slot is already the target while the wheel is still turning. One step from
    // slot 1 to slot 2 is 45 degrees, and five or six full rounds add 1800 or 2160.
    EXPECT_EQ(s->pointerSlot(), 2);
    const double once = s->lastTurn();
    EXPECT_TRUE(once == 45 + 1800 || once == 45 + 2160) << once;
    s->pull(2);  // while turning
    advance(0.5);
    EXPECT_EQ(sentCount("trunTable/trun"), 2);
    // The awards wait for the pointer: nothing opens while it moves, and the stub count rises to
    // one after it has stopped.
    EXPECT_THAT(stubs.opened(), IsEmpty());
    advance(2.3);
    EXPECT_FALSE(s->turning());
    // The rotation keeps its full rounds, so it is reduced to one circle before it is compared
    // with the 45 degrees of slot 2.
    EXPECT_NEAR(std::fmod(s->pointer()->getRotation(), 360), 45, 1e-6);
    EXPECT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(textOf(find(*s, "lab_now_score")), "700");

    // Ten spins: slot 9 lies off the wheel and is ignored; the last slot hit is 6.
    s->pull(2);
    settle();
    EXPECT_EQ(s->pointerSlot(), 6);
    // The pointer starts from slot 2, where the last spin left it, so slot 6 is four steps or 180
    // degrees on. Starting again from slot 1 would have given 225.
    EXPECT_DOUBLE_EQ(std::fmod(s->lastTurn(), 360), 180);
    advance(3);
    EXPECT_FALSE(s->turning());
    EXPECT_EQ(stubs.opened().size(), 2u);

    // A reply naming no slot turns nothing and shows its rewards.
    const double rotation = s->pointer()->getRotation();
    s->pull(1);
    settle();
    advance(0.1);
    EXPECT_FALSE(s->turning());
    // Without a slot to go to, the pointer keeps its exact rotation, and the awards open without
    // waiting for a turn.
    EXPECT_EQ(s->pointer()->getRotation(), rotation);
    EXPECT_EQ(stubs.opened().size(), 3u);
    // The full list of requests proves both locks: the pulls made in flight and while turning left
    // no trace. The types are 1 for a single spin and 2 for ten.
    EXPECT_THAT(sent("trunTable/trun"),
                ElementsAre(R"({"trunType":1,"global":0})", R"({"trunType":1,"global":0})",
                            R"({"trunType":2,"global":0})", R"({"trunType":1,"global":0})"));
}

// Ten spins need ten tickets and the player has three. The shortage is found before anything is
// sent, and the view listing where item 973 comes from opens instead.
TEST_F(DrawEvents, TooFewTicketsOpenTheItemSources) {
    test::StubViews stubs({kObtain});
    startServer();
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"973", 3}})}})}}));
    Activity79* s = openTurntable();
    ASSERT_NE(s, nullptr);
    s->pull(2);
    settle();
    EXPECT_THAT(stubs.openedLines(), ElementsAre("common.obtain_way.obtain_way 973"));
    EXPECT_EQ(sentCount("trunTable/trun"), 0);
}

// Event 122 sends 1 as its server flag. Its ranking still shows the bare name, unlike the
// cross-server timed draw, which puts a server tag before it.
TEST_F(DrawEvents, TheCrossServerTurntableSendsGlobalAndTagsNoName) {
    startServer(makeMap({{"trunTable/trun", makeMap({{"code", 5}, {"message", "no"}})}}));
    // Three tickets are enough for the single spin below, so the request goes out and its flag can
    // be read.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"973", 3}})}})}}));
    Activity79* s = openTurntable(122);
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(rankNames(*s), ElementsAre("Rank 1 Ann"));
    s->pull(1);
    settle();
    EXPECT_THAT(sent("trunTable/trun"), ElementsAre(R"({"trunType":1,"global":1})"));
}

}  // namespace

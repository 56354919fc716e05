// The daily sign-in page on the real view stack against the loopback server: the month's data
// request, the day cells and buttons by the sign record, the VIP second claim, the paid re-sign,
// the line rewards of 145, and the page's data read leniently.

#include "views/activity/activity127.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "stub_views.h"

namespace {

using activity127::ItemState;
using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Six days; day 5 gives a second claim from VIP `vip5` (0: none).
Value sixDays(int vip5 = 0) {
    // A month is a map from the day number as text to a pair: the reward as item and count, then
    // the VIP level for a second claim. Day 2 gives 200 of item 10001 with 0; day 5 gives 500 with
    // `vip5`.
    Value days = makeTable();
    for (int d = 1; d <= 6; ++d)
        days.set(std::to_string(d), makeList({makeMap({{"10001", 100 * d}}), d == 5 ? vip5 : 0}));
    return days;
}

// The "when" part ties a reply to requests for that activity type, so the replies for 127 and 145
// can stand in one list and be picked by what is asked, not by order. A code other than 0 makes it
// a failure with a message.
Value dataReply(int type, const Value& data, int code = 0) {
    return makeMap({{"when", makeMap({{"type", type}})},
                    {"code", code},
                    {"message", code ? "no data" : ""},
                    {"data", data}});
}

// A successful answer to a sign, re-sign or line claim. `json` is the new sign record, stored
// under module `record`, and the reward is what the player receives. `record` must be the module
// that open() fills for the same activity: "26" for 127, "60" for 145.
Value signMerge(const char* record, const char* json) {
    return makeMap({{"code", 0},
                    {"data", makeMap({{"autoStore",
                                       makeMap({{"3", makeMap({{record, fixture::table(json)}})}})},
                                      {"reward", makeMap({{"10001", 500}})}})}});
}

class SignIn : public test::ActivityFixture {
protected:
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    // The page stacked alone once its month arrived.
    Activity127* open(int64_t id, const char* record) {
        // Activity, sign record and price table are in place before the page is stacked, because
        // its buttons are drawn from them. A server must already be running, as the page asks for
        // its month on opening.
        world().activity(RawActivity(id));
        // The two variants keep their sign records in different modules, 60 for activity 145 and
        // 26 for 127.
        world().module(id == 145 ? 60 : 26, record);
        // The re-sign's price list: 20 of item 10002 for the first one bought and 40 for the
        // second. Past its end the last entry goes on applying.
        world().serverTable("price",
                            R"({"37": {"priceId": 37, "cost": [[10002, 20], [10002, 40]]}})");
        ui_->stackUI(Activity127::kViewName, {Value(id)});
        settle();
        advance(0.6);
        // Looked up again by name instead of keeping the pointer from stackUI(), because a page
        // whose data request fails removes itself during settle(). In that case the result is
        // null.
        return dynamic_cast<Activity127*>(ui_->getStackViewByName(Activity127::kViewName));
    }
    // The month of 127 for each data request in turn.
    void serveInTurn(const std::vector<Value>& months) {
        // These replies carry no "when", so they are handed out in the order of the requests. Each
        // opened page takes one, and pages must be opened in the order of `months`.
        Value replies = makeTable();
        for (const Value& m : months)
            replies.asTable().append(
                makeMap({{"code", 0}, {"data", makeMap({{"dailySignConfigData", m}})}}));
        startServer(makeMap({{"activity/getPlayerActivityData", replies}}));
    }
    // Starts the server with the month data plus the routes in `more`. Only the month of 127 can
    // be chosen; 145 gets sixDays() together with lines_, as a pair of days and line rewards. A
    // test that needs month data to fail or change between requests calls startServer() itself.
    void serve(const Value& month127, Value more = makeTable()) {
        more.set("activity/getPlayerActivityData",
                 makeList({dataReply(127, makeMap({{"dailySignConfigData", month127}})),
                           dataReply(145, makeMap({{"dailySignNewConfigData",
                                                    makeList({sixDays(), lines_})}}))}));
        startServer(more);
    }
    void closeAwards() {
        // The awards display opens over the page after a successful sign. It may not be there,
        // hence the check. The half second lets the closing finish before the next tap.
        if (ViewBase* awards = ui_->getStackViewByName("common.awards_display")) awards->onClose();
        advance(0.5);
    }
    // Per cell "mask", "claim", "claim+pulse" or "-".
    static std::vector<std::string> cells(Activity127& page) {
        std::vector<std::string> out;
        for (int64_t d = 1; d <= static_cast<int64_t>(page.cellCount()); ++d) {
            // Cells count from 1, like the days.
            engine::Widget* c = page.cellWidget(d);
            // The mask is asked first, so a received day reads "mask" whatever else is visible on
            // it. The pulse is looked at only on a claimable cell and marks the VIP second claim.
            if (shownNode(c->getChildByName("img_mask")))
                out.push_back("mask");
            else if (shownNode(c->getChildByName("img_can_receive")))
                out.push_back(shownNode(c->getChildByName("img_coutinue")) ? "claim+pulse"
                                                                           : "claim");
            else
                out.push_back("-");
        }
        return out;
    }
    static std::string buttons(Activity127& page) {
        engine::Widget* panel = page.shownPanel();
        // Visible buttons in a fixed order, the re-sign with its price: "sign", "fix 20", "sign
        // fix 20", or empty text when neither is shown.
        std::string s = shownNode(panel->getChildByName("btn_sign")) ? "sign" : "";
        // One operand has to be a std::string, as two plain literals can't be joined with +.
        if (shownNode(panel->getChildByName("btn_fix")))
            s += (s.empty() ? "" : " ") + std::string("fix ") +
                 textOf(panel->getChildByPath("btn_fix.node_cost.node_currency.lab_count"));
        return s;
    }

    // Line rewards by the number of signed days that unlocks them: 2 of item 969 at three days,
    // 100 of item 10002 at seven. With four days signed, one is reached and the other is still
    // ahead, which is the split the test of 145 needs.
    Value lines_ = makeMap(
        {{"7", makeList({makeMap({{"10002", 100}})})}, {"3", makeList({makeMap({{"969", 2}})})}});
};

TEST_F(SignIn, CellsButtonsAndCountFollowTheRecord) {
    // How a record drives the page: signTimes 4 of sign2 6 with signDoneType 0 masks days 1 to 4
    // and opens day 5. Type 1 means signed today, type 2 that the VIP claim is taken too. The
    // re-sign shows once today is signed and signTimes is below sign2. Its price entry follows
    // reSignTimes: 0 gives 20, 1 gives 40, and 7 stays at the last entry, 40.
    struct Case {
        const char* name;
        int vip5;
        const char* record;
        std::vector<std::string> cells;
        std::string buttons, count;
    };
    // The record merges field by field: the case without one comes first.
    const std::vector<Case> cases = {
        Case{"no record", 0, "{}", {"-", "-", "-", "-", "-", "-"}, "sign", "0/0"},
        Case{"4 of 6, today unsigned",
             0,
             R"({"signTimes": 4, "signDoneType": 0, "sign2": 6, "reSignTimes": 0})",
             {"mask", "mask", "mask", "mask", "claim", "-"},
             "sign",
             "4/6"},
        Case{"signed today: the re-sign at entry 1",
             0,
             R"({"signTimes": 5, "signDoneType": 1, "sign2": 6, "reSignTimes": 0})",
             {"mask", "mask", "mask", "mask", "mask", "-"},
             "fix 20",
             "5/6"},
        Case{"one re-sign bought: entry 2",
             0,
             R"({"signTimes": 5, "signDoneType": 1, "sign2": 6, "reSignTimes": 1})",
             {"mask", "mask", "mask", "mask", "mask", "-"},
             "fix 40",
             "5/6"},
        Case{"past the price list: its last entry",
             0,
             R"({"signTimes": 5, "signDoneType": 1, "sign2": 6, "reSignTimes": 7})",
             {"mask", "mask", "mask", "mask", "mask", "-"},
             "fix 40",
             "5/6"},
        Case{"signed a VIP day: its second claim",
             3,
             R"({"signTimes": 5, "signDoneType": 1, "sign2": 6, "reSignTimes": 0})",
             {"mask", "mask", "mask", "mask", "claim+pulse", "-"},
             "sign fix 20",
             "5/6"},
        Case{"the VIP claim taken",
             3,
             R"({"signTimes": 5, "signDoneType": 2, "sign2": 6, "reSignTimes": 0})",
             {"mask", "mask", "mask", "mask", "mask", "-"},
             "fix 20",
             "5/6"},
        Case{"every day signed, today unsigned",
             0,
             R"({"signTimes": 6, "signDoneType": 0, "sign2": 6})",
             {"mask", "mask", "mask", "mask", "mask", "mask"},
             "sign",
             "6/6"},
        Case{"another sign type is not claimable",
             0,
             R"({"signTimes": 2, "signDoneType": 7, "sign2": 4})",
             {"mask", "-", "-", "-", "-", "-"},
             "sign",
             "2/4"},
    };
    // One month for each case in the same order, since the replies go out by turn. Only the VIP
    // level of day 5 differs between them.
    std::vector<Value> months;
    for (const Case& c : cases)
        months.push_back(sixDays(c.vip5));
    serveInTurn(months);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activity127* page = open(127, c.record);
        ASSERT_NE(page, nullptr);
        // The page exists before its month arrives, so this confirms the reply was used before
        // cells and buttons are read.
        ASSERT_TRUE(page->built());
        EXPECT_EQ(cells(*page), c.cells);
        EXPECT_EQ(buttons(*page), c.buttons);
        EXPECT_EQ(textOf(page->shownPanel()->getChildByName("lab_count")),
                  "Signed in this month: " + c.count);
        EXPECT_FALSE(shownNode(page->getResourceNode("panel_145")));
        // The page has to go so that the next open() stacks a new one, which sends its own data
        // request and takes the next month.
        clearScreens();
    }
}

// Day 5 is signed and offers a second claim from VIP 3. At VIP 2 the tap opens a question instead
// of sending; at exactly VIP 3 it sends.
TEST_F(SignIn, TheVipSecondClaimAsksForTheLevelFirst) {
    serve(sixDays(3),
          makeMap({{"dailySign/sign",
                    signMerge("26", R"({"signTimes": 5, "signDoneType": 2, "sign2": 6})")}}));
    test::StubViews stubs({"common.message_box", "city.chongzhi.chongzhi"});
    world().player({{"vip", 2}});
    Activity127* page = open(127, R"({"signTimes": 5, "signDoneType": 1, "sign2": 6})");
    ASSERT_NE(page, nullptr);
    tapNode(page->cellWidget(5));
    advance(0.3);
    // An assertion that stops the test, because the next line reads the first opening.
    ASSERT_EQ(stubs.opened().size(), 1u);
    const Value box = stubs.opened()[0].args.at(0);
    EXPECT_EQ(box.getString("content"), "The second claim of this day needs VIP 3. Recharge now?");
    // Checked before the confirm is called: the question alone must not send a claim.
    EXPECT_TRUE(sent("dailySign/sign").empty());
    // Its confirm leads to the recharge store.
    box.get("yesCb").call({});
    advance(0.3);
    EXPECT_EQ(stubs.opened().back().name, "city.chongzhi.chongzhi");
    clearScreens();

    world().player({{"vip", 3}});
    // The record is still at type 1, since nothing was sent the first time. The month reply is
    // picked by type, so it serves this second page as well.
    page = open(127, R"({"signTimes": 5, "signDoneType": 1, "sign2": 6})");
    ASSERT_NE(page, nullptr);
    tapNode(page->cellWidget(5));
    ASSERT_TRUE(settle());
    advance(0.3);
    // The second claim uses the same request as the ordinary sign and names no day; the server has
    // to tell them apart from its own record.
    EXPECT_THAT(sent("dailySign/sign"), ElementsAre("{}"));
    EXPECT_EQ(cells(*page),
              (std::vector<std::string>{"mask", "mask", "mask", "mask", "mask", "-"}));
    // The 2 comes from the merged reply, not from the tap. It is what masks day 5 and ends the
    // second claim.
    EXPECT_EQ(page->record().signDoneType, 2);
}

// Two steps on one page. The sign moves signTimes from 4 to 5 and masks day 5; the re-sign moves
// it to 6 and masks day 6. Both moves come from the records in the replies.
TEST_F(SignIn, TheSignAndTheReSignMoveTodaysCell) {
    serve(sixDays(),
          makeMap({{"dailySign/sign",
                    signMerge("26", R"({"signTimes": 5, "signDoneType": 1, "sign2": 6})")},
                   {"dailySign/reSign",
                    signMerge("26", R"({"signTimes": 6, "signDoneType": 1, "sign2": 6,
                                        "reSignTimes": 1})")}}));
    // Enough for the re-sign's 20; with less, the tap would end at the gold tip.
    setPlayer({{"gold", 5000}});
    Activity127* page = open(127, R"({"signTimes": 4, "signDoneType": 0, "sign2": 6})");
    ASSERT_NE(page, nullptr);
    tapNode(page->shownPanel()->getChildByName("btn_sign"));
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(sent("dailySign/sign"), ElementsAre("{}"));
    // The sign's reply carried a reward, so its display is closed before the page is tapped again.
    closeAwards();
    EXPECT_EQ(cells(*page),
              (std::vector<std::string>{"mask", "mask", "mask", "mask", "mask", "-"}));
    // Today is signed, but 5 is still below 6, so one day is left to buy at the first price.
    EXPECT_EQ(buttons(*page), "fix 20");
    tapNode(page->shownPanel()->getChildByName("btn_fix"));
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(sent("dailySign/reSign"), ElementsAre("{}"));
    EXPECT_EQ(cells(*page),
              (std::vector<std::string>{"mask", "mask", "mask", "mask", "mask", "mask"}));
    // Signed today and 6 of 6: there is nothing to sign and nothing to buy back, so both buttons
    // are gone.
    EXPECT_EQ(buttons(*page), "");
}

// All six cells are received, so no cell is claimable, yet signDoneType 0 keeps the sign button
// working and the request goes out.
TEST_F(SignIn, WithEveryDaySignedTheSignStillSends) {
    serve(sixDays(),
          makeMap({{"dailySign/sign", signMerge("26", R"({"signTimes": 6, "signDoneType": 1,
                                                         "sign2": 6})")}}));
    Activity127* page = open(127, R"({"signTimes": 6, "signDoneType": 0, "sign2": 6})");
    ASSERT_NE(page, nullptr);
    tapNode(page->shownPanel()->getChildByName("btn_sign"));
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("dailySign/sign"), ElementsAre("{}"));
}

TEST_F(SignIn, AMissingReSignPriceShowsZeroAndStillAsksTheCurrencyCheck) {
    // Set up by hand because open() would install the price table, and this case needs the page
    // without one.
    startServer(makeMap({{"activity/getPlayerActivityData",
                          dataReply(127, makeMap({{"dailySignConfigData", sixDays()}}))},
                         {"dailySign/reSign",
                          signMerge("26", R"({"signTimes": 6, "signDoneType": 1, "sign2": 6})")}}));
    world().activity(RawActivity(127));
    world().module(26, R"({"signTimes": 5, "signDoneType": 1, "sign2": 6})");
    ui_->stackUI(Activity127::kViewName, {Value(127)});
    settle();
    advance(0.6);
    auto* page = dynamic_cast<Activity127*>(ui_->getStackViewByName(Activity127::kViewName));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(buttons(*page), "fix 0");
    tapNode(page->shownPanel()->getChildByName("btn_fix"));
    ASSERT_TRUE(settle());
    // A cost of 0 passes the currency check, so the missing price doesn't hold the request back.
    EXPECT_THAT(sent("dailySign/reSign"), ElementsAre("{}"));
}

// 10 gold against the first price of 20. The tip opens and the request is never made, so the
// server needs no re-sign route here.
TEST_F(SignIn, AReSignShortOfGoldSendsNothing) {
    serve(sixDays());
    test::StubViews stubs({"common.gold.no_gold_tip"});
    setPlayer({{"gold", 10}});
    Activity127* page = open(127, R"({"signTimes": 5, "signDoneType": 1, "sign2": 6})");
    ASSERT_NE(page, nullptr);
    tapNode(page->shownPanel()->getChildByName("btn_fix"));
    advance(0.3);
    EXPECT_EQ(stubs.opened().size(), 1u);
    EXPECT_TRUE(sent("dailySign/reSign").empty());
}

// With four days signed, the marker at 3 can be claimed and the one at 7 can't. The first tap must
// only show a tip; the second sends a claim and redraws the same marker.
TEST_F(SignIn, TheLineRewardsOfTheNewerVariant) {
    serve(sixDays(), makeMap({{"dailySignNew/getLineReward",
                               signMerge("60", R"({"signTimes": 4, "signDoneType": 1, "sign2": 6,
                                                   "rewardLine": [3]})")}}));
    test::StubViews stubs({"common.tips.tips_entrance"});
    Activity127* page = open(145, R"({"signTimes": 4, "signDoneType": 1, "sign2": 6})");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shownNode(page->getResourceNode("panel_145")));
    // This variant's label holds the bare count, without the words that 127 puts before it.
    EXPECT_EQ(textOf(page->shownPanel()->getChildByName("lab_count")), "4/6");
    // lineMarker() takes the number of days the reward asks for, not its place in the list.
    engine::Widget* reached = page->lineMarker(3);
    engine::Widget* ahead = page->lineMarker(7);
    ASSERT_NE(reached, nullptr);
    ASSERT_NE(ahead, nullptr);
    const double width = page->shownPanel()->getChildByName("bar_reward")->getContentSize().width;
    // Day 3 of 6 stands at half the bar's width. The 3.0 matters: in whole numbers 3 / 6 would be
    // 0.
    EXPECT_DOUBLE_EQ(reached->getPositionX(), 3.0 / 6 * width);
    EXPECT_DOUBLE_EQ(reached->getPositionY(), -40);
    // The light marks a reward that can be claimed now, and it goes out once the claim is
    // recorded. The reward still ahead is greyed by its shader instead.
    EXPECT_TRUE(shownNode(reached->getChildByPath("panel_icon.node_icon.spine_bg_light")));
    EXPECT_EQ(ahead->getChildByName("panel_icon")->getShaderName(), "hslgray");
    EXPECT_EQ(reached->getChildByName("panel_icon")->getShaderName(), "normal");

    // Not reached: the reward's tip, nothing sent.
    tapNode(ahead->getChildByName("panel_icon"));
    advance(0.3);
    EXPECT_EQ(stubs.opened().size(), 1u);
    EXPECT_TRUE(sent("dailySignNew/getLineReward").empty());
    // Closes the tip so that it doesn't lie over the page when the reached marker is tapped.
    ui_->getStackViewByName("common.tips.tips_entrance")->onClose();
    advance(0.5);

    tapNode(reached->getChildByName("panel_icon"));
    ASSERT_TRUE(settle());
    advance(0.3);
    // The request names the reward by its days, matching the entry 3 that the reply adds to
    // rewardLine.
    EXPECT_THAT(sent("dailySignNew/getLineReward"), ElementsAre(R"({"day":3})"));
    EXPECT_TRUE(shownNode(reached->getChildByName("img_received")));
    EXPECT_FALSE(shownNode(reached->getChildByPath("panel_icon.node_icon.spine_bg_light")));
}

// Code 5 with a message would normally be worth showing. Here the page has to vanish without an
// error box and without anything on the message layer.
TEST_F(SignIn, AFailedDataRequestRemovesThePageSilently) {
    startServer(makeMap({{"activity/getPlayerActivityData", dataReply(127, makeTable(), 5)}}));
    world().activity(RawActivity(127));
    ui_->stackUI(Activity127::kViewName, {Value(127)});
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_EQ(ui_->getStackViewByName(Activity127::kViewName), nullptr);
    EXPECT_EQ(ui_->getStackViewByName("common.error_box"), nullptr);
    EXPECT_EQ(ui_->messageLayer().getChildrenCount(), 0u);
}

// The first data request fails and the page closes itself inside the hub, which leaves its tab
// without a view. Leaving the tab and coming back must build a new page and ask again.
TEST_F(SignIn, InsideTheHubAPageThatClosedItselfIsMadeAnewOnItsTab) {
    startServer(makeMap(
        {{"activity/getPlayerActivityData",
          makeList({makeMap({{"code", 5}, {"message", "busy"}}),
                    makeMap({{"code", 0},
                             {"data", makeMap({{"dailySignConfigData", sixDays()}})}})})}}));
    world()
        .activity(RawActivity(127).order(2))
        .activity(RawActivity(310).order(1))
        .module(26, R"({"signTimes": 4, "signDoneType": 0, "sign2": 6})");
    Activity* hub = openHub({Value(2)});
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(settle());
    advance(0.3);
    // pageView() counts from 1 and pageBtns() from 0, so page 1 belongs to button 0. Null here
    // means the failed page is really gone from the hub.
    EXPECT_EQ(hub->pageView(1), nullptr);
    EXPECT_EQ(ui_->messageLayer().getChildrenCount(), 0u);
    // Moves to the other tab first, so that the next tap is a real change of tab.
    tapNode(hub->pageBtns()[1]);
    advance(0.6);
    tapNode(hub->pageBtns()[0]);
    ASSERT_TRUE(settle());
    advance(0.6);
    auto* page = dynamic_cast<Activity127*>(hub->pageView(1));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->built());
    EXPECT_TRUE(shownNode(page->getResourceNode()));
    // One failed request and one good one. More would mean the hub rebuilt the page without being
    // asked.
    EXPECT_EQ(sent("activity/getPlayerActivityData").size(), 2u);
}

// The month is text instead of a map of days, which reads as no days at all. The record alone
// would leave day 1 open to sign, so it is the missing day that keeps the tap from sending.
TEST_F(SignIn, AMonthWithoutDaysShowsNoCellsAndTheSignDoesNothing) {
    serve(Value("none"));
    Activity127* page = open(127, R"({"signTimes": 0, "signDoneType": 0, "sign2": 1})");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cellCount(), 0u);
    tapNode(page->shownPanel()->getChildByName("btn_sign"));
    advance(0.3);
    EXPECT_TRUE(sent("dailySign/sign").empty());
}

// An entry is dropped when its key is no number ("x") or its value no list ("3"), leaving days 1,
// 2 and 4. Day 4 stays although its reward is empty and its VIP level is text: the item reads nil
// and the level 0. Of day 1's two items, 10001 is the one taken.
TEST(SignInData, TheDayListIsReadLeniently) {
    const Value list = fixture::table(R"({
        "1": [{"10003": 5, "10001": 100}, 0],
        "2": [{"969": 1}, 3],
        "x": [{"969": 1}, 0],
        "3": "broken",
        "4": [{}, "high"]})");
    const std::map<int64_t, activity127::Day> days = activity127::readDays(list);
    // Must hold before the at() calls below, which throw on a missing day.
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days.at(1).itemId, Value(10001));
    EXPECT_EQ(days.at(1).count, Value(100));
    EXPECT_EQ(days.at(2).vip, 3);
    EXPECT_TRUE(days.at(4).itemId.isNil());
    EXPECT_EQ(days.at(4).vip, 0);
}

TEST(SignInData, TheDayStateTable) {
    using activity127::SignRecord;
    // The record's first three numbers are signTimes, sign2 and signDoneType. `vip` is the level
    // the day's second claim asks for, with 0 for none; the player's own level plays no part in
    // this table.
    struct Case {
        SignRecord r;
        int64_t vip;
        std::vector<ItemState> days;  // days 1 to 4
    };
    const ItemState R = ItemState::Received, U = ItemState::UnReceive, C1 = ItemState::CanReceive1,
                    C2 = ItemState::CanReceive2;
    // With 2 of 3 signed and type 0, day 3 can be claimed; with 2 of 2 there is no day 3 to claim
    // yet. Type 1 closes day 3, and if the day has a VIP level, day 2 opens again as CanReceive2
    // until type 2. An unknown type such as -1 counts only day 1 as received.
    for (const Case& c : {
             Case{{2, 3, 0, 0}, 0, {R, R, C1, U}},
             Case{{2, 2, 0, 0}, 0, {R, R, U, U}},
             Case{{2, 3, 1, 0}, 0, {R, R, U, U}},
             Case{{2, 3, 1, 0}, 2, {R, C2, U, U}},
             Case{{2, 3, 2, 0}, 2, {R, R, U, U}},
             Case{{2, 3, -1, 0}, 0, {R, U, U, U}},
         }) {
        SCOPED_TRACE(testing::Message() << c.r.signTimes << "/" << c.r.sign2 << " type "
                                        << c.r.signDoneType << " vip " << c.vip);
        std::vector<ItemState> got;
        for (int64_t d = 1; d <= 4; ++d)
            got.push_back(activity127::dayState(d, c.r, c.vip));
        EXPECT_EQ(got, c.days);
    }
}

}  // namespace

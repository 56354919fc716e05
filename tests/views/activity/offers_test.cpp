// The offer screens on the real view stack against the loopback server: the first-recharge page
// and preview, the one-time gift, the gift packs and the tiered first recharge, with their ways
// out of the start-up chain, their claims, purchases and refreshes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "activity_fixture.h"
#include "app/lib.h"
#include "base/file.h"
#include "base/format.h"
#include "base/random.h"
#include "case_folder.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "engine/file_utils.h"
#include "engine/native_bridge.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "frame_pump.h"
#include "loopback_server.h"
#include "stub_views.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "views/activity/activity14.h"
#include "views/activity/activity160.h"
#include "views/activity/activity305.h"
#include "views/activity/activity_packs.h"
#include "views/activity/activity_tiers.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kAwards = "common.awards_display";
constexpr const char* kRecharge = "city.chongzhi.chongzhi";
constexpr const char* kHub = "activity.activity";

// Builds a successful claim's reply. The activity's new progress sits in autoStore under "3", "12"
// and the id, which is how the screens come to see the claim as recorded. Without a reward text
// the reply has no "reward" key at all.
Value claimReply(int64_t id, const std::string& progress, const char* reward = nullptr) {
    Value data =
        makeMap({{"autoStore",
                  makeMap({{"3", makeMap({{"12", makeMap({{std::to_string(id),
                                                           fixture::table(progress)}})}})}})}});
    if (reward) data.set("reward", fixture::table(reward));
    return makeMap({{"code", 0}, {"data", data}});
}

// The server zone's date of today plus days, "Y-M-D".
std::string serverDate(int64_t days) {
    // Moves the game's clock by whole days of 86400 s before taking the date: -2 gives the day
    // before yesterday, 0 today. The parts are not padded with zeros.
    const timetool::DateRecord d =
        timetool::getDate(static_cast<int64_t>(timetool::getTime()) + days * 86400);
    return formatText("%d-%d-%d", d.year, d.month, d.day);
}

// Base of the screen tests. It logs the chain and city-icon messages in posted_, so that a test
// can compare the whole sequence a screen sent, including that it sent nothing.
class Offers : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        // The address of posted_ is both the log the handler writes to and the key under which it
        // is registered; TearDown must pass the same address to remove it.
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp", "msgRightUpBtnsRefresh"})
            message::regMessage(name, &posted_,
                                [](std::vector<std::string>& log, std::string_view n, Args a) {
                                    log.emplace_back(n);
                                    // The chain runs a leaving popup's continuation.
                                    if (n == "msgOnClosePopUp" && !a.empty() && a[0].isFunction())
                                        a[0].call({});
                                });
    }
    void TearDown() override {
        // The handlers go before the screens are cleared, so what a screen posts while being torn
        // down is not logged, and no handler keeps a pointer to the log once the fixture is gone.
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp", "msgRightUpBtnsRefresh"})
            message::unRegMessage(name, &posted_);
        clearScreens();
        ActivityFixture::TearDown();
    }
    template <class T>
    T* open(std::string_view view, std::vector<Value> args) {
        // The 0.6 s run here count towards a screen's own timers. A test that needs earlier
        // moments stacks the view itself and advances in smaller steps.
        ui_->stackUI(view, std::move(args));
        advance(0.6);
        return dynamic_cast<T*>(ui_->getStackViewByName(view));
    }
    static engine::Node* at(ViewBase& v, std::string_view path) { return v.getResourceNode(path); }
    // The cast gives null both for a missing node and for a node that is no Widget, and both read
    // as not enabled.
    static bool enabled(engine::Node* n) {
        auto* w = dynamic_cast<engine::Widget*>(n);
        return w && w->isEnabled();
    }
    bool awardsShown() const { return ui_->getStackViewByName(kAwards) != nullptr; }
    // Does nothing but run 0.3 s when no awards screen is up, so it can follow a claim whether or
    // not that claim showed rewards.
    void closeAwards() {
        if (ViewBase* a = ui_->getStackViewByName(kAwards)) a->onClose();
        advance(0.3);
    }

    std::vector<std::string> posted_;
};

// ---- First recharge

TEST_F(Offers, TheFirstRechargePageDecidesItsButtonFromTheRecords) {
    // A recorded claim decides first: totals of 0 and 60 both read "Claimed" once row 1 is in
    // rewardLine. Without it, any total above 0 gives "Claim", and 0 or no total gives "Recharge".
    struct Case {
        const char* progress;
        const char* label;
        bool enabled;
    } cases[] = {
        {R"({})", "Recharge", true},
        {R"({"totalRecharge": 0})", "Recharge", true},
        {R"({"totalRecharge": 6})", "Claim", true},
        {R"({"totalRecharge": 0, "rewardLine": [1]})", "Claimed", false},
        {R"({"totalRecharge": 60, "rewardLine": [1]})", "Claimed", false},
    };
    world().activity(RawActivity(14).rows(makeList({makeList({"", "", "", "", "10002,300"})})));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // The records are set before the page opens, since the label is read from them as it
        // builds; clearing the screens at the end gives the next case a new page.
        world().progress(14, c.progress);
        auto* page = open<Activity14>(Activity14::kViewName, {Value(14)});
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(textOf(at(*page, "btn_ok.lab_btn_name")), c.label);
        EXPECT_EQ(enabled(at(*page, "btn_ok")), c.enabled);
        // The row's one reward pair makes one icon.
        EXPECT_EQ(at(*page, "node_item")->getChildren().size(), 1u);
        clearScreens();
    }
}

TEST_F(Offers, ThePageOpensTheRechargeScreenOrClaimsAndRefreshesTheCityIcons) {
    test::StubViews stubs({kRecharge});
    // The reply's progress carries rewardLine [1], and that is what turns the button to "Claimed"
    // after the claim.
    startServer(
        makeMap({{"activity/getReward", claimReply(14, R"({"totalRecharge": 6, "rewardLine": [1]})",
                                                   R"({"10002": 300})")}}));
    world().activity(RawActivity(14).rows(makeList({makeList({"", "", "", "", "10002,300"})})));
    world().progress(14, "{}");
    auto* page = open<Activity14>(Activity14::kViewName, {Value(14)});
    ASSERT_NE(page, nullptr);
    // With empty records the button leads to the recharge screen and sends no claim.
    tapNode(at(*page, "btn_ok"));
    advance(0.3);
    EXPECT_THAT(stubs.openedLines(), ElementsAre(kRecharge));
    EXPECT_THAT(sent("activity/getReward"), IsEmpty());
    clearScreens();

    // A recharge made meanwhile: the currency refresh turns the button to a claim.
    page = open<Activity14>(Activity14::kViewName, {Value(14)});
    world().progress(14, R"({"totalRecharge": 6})");
    message::postMessage("currencyRefresh");
    EXPECT_EQ(textOf(at(*page, "btn_ok.lab_btn_name")), "Claim");
    tapNode(at(*page, "btn_ok"));
    // The claim's result is checked after the reply has come in; label, button state and awards
    // all depend on it.
    settle();
    advance(0.3);
    // idx is the row's index counted from 1; this activity has a single row.
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":14,"idx":1})"));
    EXPECT_EQ(textOf(at(*page, "btn_ok.lab_btn_name")), "Claimed");
    EXPECT_FALSE(enabled(at(*page, "btn_ok")));
    EXPECT_TRUE(awardsShown());
    // The exact match also shows that the earlier tap on "Recharge" posted nothing: the icons are
    // refreshed by the claim.
    EXPECT_THAT(posted_, ElementsAre("msgRightUpBtnsRefresh"));
}

TEST_F(Offers, ThePreviewShowsItsPartsInTurnAndGoesWhereItsStateLeads) {
    // The stubs take the place of the recharge screen and the hub and log each opening as the
    // view's name followed by its arguments.
    test::StubViews stubs({kRecharge, kHub});
    world().activity(RawActivity(14).rows(makeList({makeList({"", "", "", "", "10002,300"})})));
    world().progress(14, R"({"totalRecharge": 6})");
    ui_->stackUI(Activity14Preview::kViewName, {Value(14)});
    // A short first step, because the parts appear in turn: neither is there at 0.1 s, the tip is
    // by 1.3 s, and the button comes between 1.3 and 1.6 s.
    advance(0.1);
    auto* p =
        dynamic_cast<Activity14Preview*>(ui_->getStackViewByName(Activity14Preview::kViewName));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(textOf(at(*p, "btn_ok.lab_btn_name")), "Claim now");
    EXPECT_FALSE(shownNode(at(*p, "sm_shouchong_tip")));
    EXPECT_FALSE(shownNode(at(*p, "btn_ok")));
    advance(1.2);
    EXPECT_TRUE(shownNode(at(*p, "sm_shouchong_tip")));
    EXPECT_FALSE(shownNode(at(*p, "btn_ok")));
    advance(0.3);
    EXPECT_TRUE(shownNode(at(*p, "btn_ok")));
    EXPECT_TRUE(shownNode(at(*p, "node_spine.spine_hero")));

    tapNode(at(*p, "btn_ok"));
    advance(0.3);
    // A claimable state leads to the hub, opened with 2 and the activity's id, instead of the
    // recharge screen.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("activity.activity 2 14"));
    EXPECT_EQ(ui_->getStackViewByName(Activity14Preview::kViewName), nullptr);
    // No second argument was passed, so the preview does not count as opened by the chain and
    // sends it nothing.
    EXPECT_THAT(posted_, IsEmpty());
}

TEST_F(Offers, ThePreviewFromTheChainLeavesItBeforeTheHubOpensAndItsCloseMovesItOn) {
    test::StubViews stubs({kRecharge, kHub});
    world().activity(RawActivity(14).rows(makeList({makeList({"", "", "", "", "10002,300"})})));
    world().progress(14, R"({"totalRecharge": 6})");
    // The second argument, true, tells the preview that the start-up chain opened it.
    auto* p = open<Activity14Preview>(Activity14Preview::kViewName, {Value(14), Value(true)});
    ASSERT_NE(p, nullptr);
    // Together with the 0.6 s inside open this is 2.2 s, past the moment the button appears, so
    // the tap finds it.
    advance(1.6);
    tapNode(at(*p, "btn_ok"));
    advance(0.3);
    // Leaving through the button posts the closing message and not "msgOnNextPopUp", which would
    // move the chain on to its next popup while the hub opens. The handler in SetUp runs the
    // function that comes with the message.
    EXPECT_THAT(posted_, ElementsAre("msgOnClosePopUp"));
    EXPECT_THAT(stubs.openedLines(), ElementsAre("activity.activity 2 14"));
    clearScreens();
    stubs.clear();
    // Both logs are emptied here because the checks after the loop cover its two passes together.
    posted_.clear();

    // Closed plainly: once "msgOnNextPopUp" in the chain, nothing outside it.
    for (bool isPopUP : {true, false}) {
        world().progress(14, "{}");
        p = open<Activity14Preview>(Activity14Preview::kViewName, {Value(14), Value(isPopUP)});
        ASSERT_NE(p, nullptr);
        tapNode(at(*p, "btn_close"));
        advance(0.3);
        EXPECT_EQ(ui_->getStackViewByName(Activity14Preview::kViewName), nullptr);
    }
    // The list spans both passes: one message from the pass with true, none from the pass with
    // false.
    EXPECT_THAT(posted_, ElementsAre("msgOnNextPopUp"));
    EXPECT_THAT(stubs.opened(), IsEmpty());
}

// ---- One-time gift

TEST_F(Offers, TheGiftsCloseAndClaimLeaveOrMoveTheChainOnlyWhenOpenedByIt) {
    // The two replies are served in turn, so the first claim brings a reward and the second has
    // none.
    startServer(makeMap({{"activity/getReward",
                          makeList({claimReply(160, R"({"rewardLine": [1]})", R"({"10002": 200})"),
                                    claimReply(160, R"({"rewardLine": [1]})")})}}));
    world().activity(
        RawActivity(160).rows(makeList({makeList({"", "", "", "", "10002,200|10001,5"})})));
    world().progress(160, R"({"rewardLine": []})");
    // The four pairs of origin and way out. A close in the chain moves it on, a claim in the chain
    // leaves it, and outside the chain neither posts a message.
    struct Case {
        bool isPopUP;
        bool claim;
        std::vector<std::string> posted;
    } cases[] = {
        {true, false, {"msgOnNextPopUp"}},
        {true, true, {"msgOnClosePopUp"}},
        {false, false, {}},
        {false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isPopUP ? "chain" : "city") + (c.claim ? " claim" : " close"));
        posted_.clear();
        // The flag belongs to the account and outlives the screen. Lowered here, its value after
        // the tap is this case's own doing: a claim raises it, a close leaves it down.
        account_->setActivityRefresh(false);
        auto* g = open<Activity160>(Activity160::kViewName, {Value(160), Value(c.isPopUP)});
        ASSERT_NE(g, nullptr);
        // Two pairs separated by "|" make two icons.
        EXPECT_EQ(at(*g, "node_item")->getChildren().size(), 2u);
        tapNode(at(*g, c.claim ? "btn_ok" : "btn_close"));
        settle();
        advance(0.3);
        // The gift goes away both on a close and on a claim, also when the claim's reply names no
        // reward.
        EXPECT_EQ(ui_->getStackViewByName(Activity160::kViewName), nullptr);
        EXPECT_EQ(posted_, c.posted);
        EXPECT_EQ(account_->activityRefresh(), c.claim);
        clearScreens();
    }
    // Two claims, the second without a reward.
    EXPECT_EQ(sent("activity/getReward").size(), 2u);
}

// ---- Gift packs

class Packs : public Offers {
protected:
    // Row 1 free (limit 1, renewing daily), row 2 product 8 (limit 2), row 3 limit 0.
    void packs171(const char* progress = R"({})") {
        // The end lies 30 s beyond a full day, so more than one whole day is still left while the
        // test runs.
        world().activity(RawActivity(171)
                             .end(timetool::getTime() + 86400 + 30)
                             .rows(makeList({
                                 makeList({"0", "3", "1", "1", "10001,5000", "Daily"}),
                                 makeList({"8", "", "2", "0", "10002,120|969,1", "Starter"}),
                                 makeList({"9", "", "0", "0", "10002,260", "Growth"}),
                             })));
        world().progress(171, progress);
    }
    // A missing tab or a tab without a dot node reads as no dot, so the checks need no null tests
    // of their own.
    static bool dotShown(engine::Node* tab) {
        engine::Node* dot = tab ? tab->getChildByName("sp_red_dot") : nullptr;
        return dot && dot->isVisible();
    }
    // Sends the purchase message straight to the open screens. A nil part leaves the "activity"
    // key out altogether, which is a different case from an activity part without rewards.
    static void push(const Value& activityPart) {
        message::postMessage("push_functionType_13",
                             activityPart.isNil()
                                 ? makeMap({{"functionType", 13}})
                                 : makeMap({{"functionType", 13}, {"activity", activityPart}}));
    }
};

TEST_F(Packs, TabsShowEachPackWithItsLimitAndTheFreePacksDot) {
    packs171();
    auto* s = open<Activity171>(Activity171::kViewName, {Value(171)});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->tabs().size(), 3u);
    EXPECT_EQ(textOf(s->tabs()[1]->getChildByName("lab_name")), "Starter");
    // Pack 1 is free and not yet taken, which earns it the dot; pack 2 has to be paid for and gets
    // none.
    EXPECT_TRUE(dotShown(s->tabs()[0]));
    EXPECT_FALSE(dotShown(s->tabs()[1]));
    // The chosen tab is disabled while it is chosen. The screen opens on the first one, and
    // choosing the third enables it again below.
    EXPECT_FALSE(enabled(s->tabs()[0]));
    // The tip goes with the renewal mark in field 4: row 1 has "1" and shows it, row 3 has "0" and
    // hides it.
    EXPECT_TRUE(shownNode(at(*s, "sm_activity_171_tip")));
    // No purchase is recorded against row 1's limit of 1.
    EXPECT_EQ(textOf(at(*s, "lab_times")), "Purchases: 0/1");
    EXPECT_EQ(textOf(at(*s, "lab_active_type")), "Recharge");
    EXPECT_FALSE(at(*s, "node_desc")->getChildren().empty());

    s->chooseTab(3);
    EXPECT_FALSE(shownNode(at(*s, "btn_buy")));  // limit 0: sold out at once
    EXPECT_TRUE(shownNode(at(*s, "img_bought")));
    EXPECT_FALSE(shownNode(at(*s, "sm_activity_171_tip")));
    EXPECT_TRUE(enabled(s->tabs()[0]));
}

TEST_F(Packs, TheFreePackTurnsSoldOutOnItsReplyAndLosesItsDot) {
    // The reply records one purchase of pack 1, which uses up its limit of 1.
    startServer(makeMap({{"activity/getReward",
                          claimReply(171, R"({"recordBuy": {"1": 1}})", R"({"10001": 5000})")}}));
    packs171();
    auto* s = open<Activity171>(Activity171::kViewName, {Value(171)});
    ASSERT_NE(s, nullptr);
    tapNode(at(*s, "btn_buy"));
    // A step too short for the reply: the pack must not look taken on the strength of the tap
    // alone.
    advance(0.02);
    EXPECT_TRUE(shownNode(at(*s, "btn_buy")));  // not before the reply
    settle();
    advance(0.3);
    // A free pack is taken through the reward claim, with its row index as idx; a paid one goes
    // through a recharge order instead.
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":171,"idx":1})"));
    EXPECT_TRUE(shownNode(at(*s, "img_bought")));
    EXPECT_FALSE(dotShown(s->tabs()[0]));
    EXPECT_EQ(textOf(at(*s, "lab_times")), "Purchases: 1/1");
}

TEST_F(Packs, APaidPackSellsOutOnThePushAndAnyPushShowsItsRewards) {
    // The store after the purchase: pack 2 at two purchases, its limit. It travels with the push,
    // while the order's own reply holds just the order's id.
    const Value merged = fixture::table(R"({"3": {"12": {"171": {"recordBuy": {"2": 2}}}}})");
    const Value pushData = makeMap({{"functionType", 13},
                                    {"activity", fixture::table(
                                                     R"({"activityType": 171,
                                                         "reward": {"10002": 120}})")},
                                    {"autoStore", merged}});
    startServer(makeMap(
        {{"recharge/recharge", makeMap({{"code", 0},
                                        {"data", makeMap({{"orderId", "o-1"}})},
                                        {"push", makeMap({{"code", 0}, {"data", pushData}})}})}}));
    packs171(R"({"recordBuy": {"2": 1}})");
    auto* s = open<Activity171>(Activity171::kViewName, {Value(171)});
    ASSERT_NE(s, nullptr);
    // One purchase of two is on record, so the pack can still be bought once.
    s->chooseTab(2);
    EXPECT_EQ(textOf(at(*s, "lab_times")), "Purchases: 1/2");
    tapNode(at(*s, "btn_buy"));
    advance(0.1);
    // The confirmation is a child of the message layer and not a view on the stack, so it is
    // looked up by node name there.
    auto* box = dynamic_cast<ViewBase*>(ui_->messageLayer().getChildByName("common.message_box"));
    ASSERT_NE(box, nullptr);
    // Calls the "yes" callback from the box's first argument directly, in place of a tap on its
    // button; the order goes out from there.
    box->initArgs()[0].get("yesCb").call(Args{});
    settle();
    advance(0.2);
    // The push model hands the delivery on as the message.
    message::postMessage("push_functionType_13", pushData);
    advance(0.3);
    ASSERT_EQ(sent("recharge/recharge").size(), 1u);
    // The order is searched for its two relevant fields instead of being compared whole: the
    // activity and the pack's row index, which tells the server what was bought.
    const std::string order = sent("recharge/recharge")[0];
    EXPECT_NE(order.find(R"("activityType":171)"), std::string::npos) << order;
    EXPECT_NE(order.find(R"("innerId":2)"), std::string::npos) << order;
    // The push rebuilds the screen's contents, and the buyer must stay on the tab of the pack just
    // bought.
    EXPECT_EQ(s->chosenTab(), 2u);
    EXPECT_TRUE(shownNode(at(*s, "img_bought")));
    EXPECT_EQ(textOf(at(*s, "lab_times")), "Purchases: 2/2");
    EXPECT_TRUE(awardsShown());
}

TEST_F(Packs, ThePushRewardRuleOfEachScreen) {
    // A delivery for an activity that none of the tested screens belongs to.
    const Value other = fixture::table(R"({"activityType": 999, "reward": {"10002": 5}})");
    // Screens 171 and 179 show the rewards of any activity's push, while 175 shows them for a push
    // that names 175. A push without an activity part shows none.
    struct Case {
        const char* view;
        int64_t id;
        Value part;
        bool shows;
    } cases[] = {
        {Activity171::kViewName.data(), 171, other, true},
        {Activity179::kViewName.data(), 179, other, true},
        {Activity175::kViewName.data(), 175, other, false},
        {Activity175::kViewName.data(), 175,
         fixture::table(R"({"activityType": 175, "reward": {"10002": 5}})"), true},
        {Activity171::kViewName.data(), 171, Value(), false},  // no activity part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + c.part.describe());
        world().activity(RawActivity(c.id).rows(
            makeList({makeList({"8", "3", "2", "1", "10002,120", "A pack"})})));
        world().progress(c.id, "{}");
        // Opened through the common base type, since the cases mix three screens; the assertion
        // covers both a missing view and a wrong type.
        ASSERT_NE(open<PackScreen>(c.view, {Value(c.id)}), nullptr);
        // The rewards come with a delay: not there after 0.05 s, there by 0.25 s if the case shows
        // them. The case that expects none is checked at both moments too.
        push(c.part);
        advance(0.05);
        EXPECT_FALSE(awardsShown());  // 0.1 s later
        advance(0.2);
        EXPECT_EQ(awardsShown(), c.shows);
        clearScreens();
    }
}

TEST_F(Packs, BundlesStandSideBySideAndASoldOutPressTips) {
    // Three rows with an empty field 2 and no title, so the texts for missing values are shown;
    // the second has limit 0 and is sold out from the start.
    world().activity(RawActivity(175).rows(makeList({
        makeList({"0", "", "1", "1", "10001,3000"}),
        makeList({"8", "", "0", "0", "10002,120"}),
        makeList({"77", "", "1", "0", "10002,120"}),
    })));
    world().progress(175, "{}");
    auto* s = open<Activity175>(Activity175::kViewName, {Value(175)});
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->panelOf(3), nullptr);
    // The panels are spread evenly about the middle: with three, the first and the last mirror
    // each other and the second stands at 0.
    EXPECT_DOUBLE_EQ(s->panelOf(1)->getPosition().x, -s->panelOf(3)->getPosition().x);
    EXPECT_DOUBLE_EQ(s->panelOf(2)->getPosition().x, 0);
    // Field 2 is empty, so the lookup of the recharge type's name finds no text and the key itself
    // is shown, with "?" for the type.
    EXPECT_EQ(textOf(at(*s, "lab_active_type")), "buy_active_type_?");
    EXPECT_EQ(textOf(at(*s, "lab_time")), "No end date");
    // A row without a title falls back to question marks, as does the third panel's price for
    // product 77.
    EXPECT_EQ(textOf(s->panelOf(1)->getChildByPath("lab_title")), "???");
    EXPECT_EQ(textOf(s->panelOf(1)->getChildByPath("lab_progress")), "Spent 0/1");
    EXPECT_EQ(textOf(s->panelOf(1)->getChildByPath("btn_buy.lab_state")), "Free");
    EXPECT_EQ(textOf(s->panelOf(3)->getChildByPath("btn_buy.lab_state")), "???");
    EXPECT_FALSE(shownNode(s->panelOf(2)->getChildByPath("btn_buy")));
    EXPECT_TRUE(shownNode(s->panelOf(2)->getChildByPath("img_bought")));
    // Tapping a chest previews its pack.
    tapNode(s->panelOf(1)->getChildByPath("node_awards"));
    advance(0.3);
    EXPECT_TRUE(awardsShown());
    closeAwards();
    // The second pack's button is hidden, so the press is called directly; it answers with a tip
    // and makes no purchase.
    s->press(2);
    advance(0.1);
    EXPECT_THAT(toasts(), ElementsAre("This reward's condition is not met yet."));
}

TEST_F(Packs, TheShowcaseTurnsEveryOneAndAHalfSecondsAndPlainTitlesShowNone) {
    // Both rows carry plain-text titles here; the first row's title is replaced below, before the
    // screen opens.
    world().activity(RawActivity(179).rows(makeList({
        makeList({"8", "3", "3", "0", "10002,120|969,1", ""}),
        makeList({"9", "", "1", "0", "10002,260", "Hero Pack"}),
    })));
    world().progress(179, R"({"recordBuy": {"1": 1}})");
    // Row 1's field 6 as the server sends lists: {{title}, {pictures}}.
    Value raw = RawActivity(179)
                    .rows(makeList({
                        makeList({"8", "3", "3", "0", "10002,120|969,1", ""}),
                        makeList({"9", "", "1", "0", "10002,260", "Hero Pack"}),
                    }))
                    .array();
    // Walks to the rows in field 11, then to row 1, and replaces its field 6. The nested calls
    // reach the tables that raw itself holds, so the change is part of raw when it is stored.
    raw.get(int64_t{11})
        .get(int64_t{1})
        .set(int64_t{6}, makeList({makeList({"Starter"}), makeList({"a", "b", "c"})}));
    // The edited record takes the place of the one set at the start; the progress with one
    // purchase of pack 1 stays.
    world().raw(179, raw);
    auto* s = open<Activity179>(Activity179::kViewName, {Value(179)});
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(s->showcase(), ElementsAre("a", "b", "c"));
    EXPECT_EQ(s->showcasePosition(), 0u);
    EXPECT_EQ(textOf(at(*s, "list.panel_item_1.lab_item_title")), "Starter");
    // Row 2 keeps its plain-text title, so both forms of field 6 work side by side in one list.
    EXPECT_EQ(textOf(at(*s, "list.panel_item_2.lab_item_title")), "Hero Pack");
    // One recorded purchase against the limit of 3.
    EXPECT_EQ(textOf(at(*s, "list.panel_item_1.btn_buy.lab_progress")), "1/3");
    EXPECT_EQ(textOf(at(*s, "list.panel_item_1.btn_buy.lab_price")), "0.99");
    // That makes 1.6 s since opening, just past the first turn at 1.5 s. The two steps that follow
    // reach 3.1 and 4.6 s, past the turns at 3.0 and 4.5 s, and the third turn wraps from the last
    // picture back to 0.
    advance(1.0);  // opened 0.6 s ago
    EXPECT_EQ(s->showcasePosition(), 1u);
    advance(1.5);
    EXPECT_EQ(s->showcasePosition(), 2u);
    advance(1.5);
    EXPECT_EQ(s->showcasePosition(), 0u);
    // A rebuild moves on at once and waits its 1.5 s afresh.
    s->resetShow();
    EXPECT_EQ(s->showcasePosition(), 1u);
    // One more turn is due 1.5 s after the rebuild: 1.4 s falls short of it and the next 0.2 s
    // passes it.
    advance(1.4);
    EXPECT_EQ(s->showcasePosition(), 1u);
    advance(0.2);
    EXPECT_EQ(s->showcasePosition(), 2u);
    clearScreens();

    // A plain-text field 6: the text is the title, and there is no showcase.
    world().activity(
        RawActivity(179).rows(makeList({makeList({"8", "3", "3", "0", "10002,120", "Plain"})})));
    s = open<Activity179>(Activity179::kViewName, {Value(179)});
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->showcase().empty());
    // Without pictures the image node is hidden rather than left empty.
    EXPECT_FALSE(shownNode(at(*s, "img_award")));
    EXPECT_EQ(textOf(at(*s, "list.panel_item_1.lab_item_title")), "Plain");
}

// ---- Tiered first recharge

class Tiers : public Offers {
protected:
    // 151: tier 1 of three days at 6, tier 2 of three days at 30, a chest at 100 (row 7).
    void tiers151(const std::string& progress) {
        // The later rows of a tier leave the name empty, so the tab takes its name from the tier's
        // first row.
        world().activity(RawActivity(151).rows(makeList({
            makeList({"1", "6", "Six", "", "10002,100"}),
            makeList({"1", "6", "", "", "10002,100"}),
            makeList({"1", "6", "", "", "10002,200"}),
            makeList({"2", "30", "Thirty", "", "969,1"}),
            makeList({"2", "30", "", "", "969,1"}),
            makeList({"2", "30", "", "", "969,2"}),
            makeList({"10", "100", "Chest", "", "972,5"}),
        })));
        world().progress(151, progress);
    }
    // Finds a part of a day's row in the list; k counts from 1 like the days.
    engine::Node* day(ViewBase& s, int k, const char* part) {
        return at(s, "panel_reward.li_awards.day_" + std::to_string(k) + "." + part);
    }
};

TEST_F(Tiers, TheDayRowsFollowTheThresholdAndTheActivationDate) {
    // An activation two days ago makes today day 3, so the three days of tier 1 have come. Tier 2
    // has no entry in activeLine.
    const std::string activated = serverDate(-2);
    tiers151(R"({"totalRecharge": 6, "rewardLine": [1], "activeLine": [")" + activated + R"("]})");
    auto* s = open<Activity151>(Activity151::kViewName, {Value(151)});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->tabs().size(), 3u);  // two tiers and the chest
    EXPECT_EQ(textOf(s->tabs()[2]->getChildByName("lab_name")), "Chest");
    EXPECT_EQ(textOf(day(*s, 1, "lab_day")), "Day 1");
    // A claimed day shows its mark in place of the button.
    EXPECT_TRUE(shownNode(day(*s, 1, "img_get")));
    EXPECT_FALSE(shownNode(day(*s, 1, "btn_get")));
    EXPECT_TRUE(enabled(day(*s, 3, "btn_get")));  // two days after the activation
    // The way to the recharge screen is offered while the tier's threshold is not reached; at 6 of
    // 6 it is gone.
    EXPECT_FALSE(shownNode(day(*s, 2, "btn_go")));
    EXPECT_NE(at(*s, "node_tip")->getChildByName("tip"), nullptr);

    s->chooseTab(2);  // 30 not reached
    EXPECT_TRUE(shownNode(day(*s, 1, "btn_go")));
    EXPECT_FALSE(shownNode(day(*s, 1, "btn_get")));
    EXPECT_FALSE(shownNode(day(*s, 1, "img_get")));
    clearScreens();

    // Activated today: day 1 open, day 2 not yet.
    tiers151(R"({"totalRecharge": 6, "activeLine": [")" + serverDate(0) + R"("]})");
    s = open<Activity151>(Activity151::kViewName, {Value(151)});
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(enabled(day(*s, 1, "btn_get")));
    // A reached tier whose day has not come yet shows the claim button, but disabled. That differs
    // from a tier not reached, where the button is hidden and btn_go stands instead.
    EXPECT_TRUE(shownNode(day(*s, 2, "btn_get")));
    EXPECT_FALSE(enabled(day(*s, 2, "btn_get")));
}

TEST_F(Tiers, TheChestPreviewsWhenShortClaimsAtItsOpenEventAndIgnoresTapsOnceReceived) {
    auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
    // The engine takes ownership of the bridge with the move, so a plain pointer is kept first to
    // read the recorded calls. It is valid until the bridge is replaced at the end of the test.
    engine::FakeNativeBridge* calls = bridge.get();
    engine::setNativeBridge(std::move(bridge));
    // Platform, channel and the channel flag are globals shared by the tests in this program; the
    // values found here are put back at the end.
    const auto platform = app::PLATFORM;
    const auto channel = app::CHANNEL;
    const bool own = app::IS_3_CHANNEL;
    app::PLATFORM = app::Platform::Android;
    app::CHANNEL = "ulv";
    app::IS_3_CHANNEL = true;
    // Counts the tracking calls whose JSON holds "firstCostGift" as a complete quoted string, so
    // an event with a longer name is not counted.
    const auto firstCostGifts = [&] {
        int n = 0;
        for (const engine::NativeCall& c : calls->calls())
            if (c.funcName == "eventTracking" &&
                c.json.find("\"firstCostGift\"") != std::string::npos)
                ++n;
        return n;
    };
    startServer(makeMap(
        {{"activity/getReward",
          claimReply(151, R"({"totalRecharge": 100, "rewardLine": [1]})", R"({"972": 5})")}}));
    // The chest as row 1 of the activity.
    world().activity(RawActivity(151).rows(makeList({
        makeList({"10", "100", "Chest", "", "972,5"}),
        makeList({"1", "6", "Six", "", "10002,100"}),
    })));
    // A total of 50 is short of the chest's 100, so the first tap previews the contents and sends
    // nothing.
    world().progress(151, R"({"totalRecharge": 50})");
    auto* s = open<Activity151>(Activity151::kViewName, {Value(151)});
    ASSERT_NE(s, nullptr);
    // The chest's tab follows the tiers whatever the order of the rows: it is row 1 here, yet it
    // stands second, after tier 1.
    s->chooseTab(2);
    ASSERT_NE(s->chest(), nullptr);
    s->tapChest();
    advance(0.3);
    EXPECT_TRUE(awardsShown());
    EXPECT_THAT(sent("activity/getReward"), IsEmpty());
    closeAwards();

    // The push carries no activity part, so it makes the screen read the new total without showing
    // rewards; the chest changes to its openable animation.
    world().progress(151, R"({"totalRecharge": 100})");
    message::postMessage("push_functionType_13", makeMap({{"functionType", 13}}));
    EXPECT_EQ(s->chest()->getCurrentAnimationName(), "baoxiang_2");
    // The tap starts the opening animation, and the claim is sent when that animation reaches its
    // "open" event. Checking after 0.1 s shows that the tap itself sends nothing.
    s->tapChest();
    advance(0.1);
    EXPECT_EQ(s->chest()->getCurrentAnimationName(), "baoxiang_3");
    EXPECT_THAT(sent("activity/getReward"), IsEmpty());  // waits for "open"
    advance(0.6);
    settle();
    advance(0.2);
    // idx is the chest's row index, 1 in this activity, and not its tab or its tier.
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":151,"idx":1})"));
    EXPECT_EQ(firstCostGifts(), 1);
    EXPECT_EQ(s->chest()->getCurrentAnimationName(), "baoxiang_4");
    EXPECT_TRUE(shownNode(at(*s, "panel_max.img_received")));
    closeAwards();
    // On a received chest the tap neither claims nor previews. One second is longer than the
    // opening took above, so a late request would show up.
    s->tapChest();
    advance(1.0);
    EXPECT_EQ(sent("activity/getReward").size(), 1u);
    EXPECT_FALSE(awardsShown());

    // The globals go back to their saved values, so the tests that follow see the platform they
    // expect.
    app::PLATFORM = platform;
    app::CHANNEL = channel;
    app::IS_3_CHANNEL = own;
    // This drops the fake bridge, and with it the object that calls points to.
    engine::setNativeBridge(nullptr);
}

class Tiers306 : public Tiers {
protected:
    // Tier 1: one row featuring a hero (item 1, a Card) on showcase 4; tier 2: two rows; tier
    // 3: three days; tier 5 after a gap.
    void tiers306(const std::string& progress) {
        // Row indexes run across the tiers: row 1 is tier 1, rows 2 and 3 tier 2, rows 4 to 6 tier
        // 3, row 7 tier 5 and row 8 the chest. Field 4 holds the showcase and, after a comma, the
        // featured item.
        world().activity(RawActivity(306).rows(makeList({
            makeList({"1", "6", "Hero", "4,1", "1,1"}),
            makeList({"2", "30", "Two", "", "10002,100"}),
            makeList({"2", "30", "", "", "10002,100"}),
            makeList({"3", "60", "Three", "2", "10002,100"}),
            makeList({"3", "60", "", "3", "10002,200"}),
            makeList({"3", "60", "", "", "10002,300"}),
            makeList({"5", "90", "Gap", "", "10002,1"}),
            makeList({"10", "100", "Top", "", "972,5"}),
        })));
        world().progress(306, progress);
    }
};

TEST_F(Tiers306, OnePressClaimsTheFirstOpenDayAndPanelsFollowTheRowCount) {
    // The replies follow the two claims: rewardLine holds row 2 first, then rows 2 and 3. Tier 2
    // stays activated yesterday in both, so its two days remain open.
    startServer(makeMap({{"activity/getReward",
                          makeList({claimReply(306, R"({"totalRecharge": 60, "rewardLine": [2],
                                        "activeLine": ["2020-1-1", ")" +
                                                        serverDate(-1) + R"("]})"),
                                    claimReply(306, R"({"totalRecharge": 60, "rewardLine": [2, 3],
                                        "activeLine": ["2020-1-1", ")" +
                                                        serverDate(-1) + R"("]})")})}}));
    tiers306(R"({"totalRecharge": 60, "activeLine": ["2020-1-1", ")" + serverDate(-1) + R"("]})");
    // Here the chain flag is the third argument; the second is left nil.
    auto* s = open<Activity306>(Activity306::kViewName, {Value(306), Value(), Value(false)});
    ASSERT_NE(s, nullptr);
    // Tier 5 is cut off because tier 4 has no row, and this screen gives the chest row no tab of
    // its own.
    ASSERT_EQ(s->tabs().size(), 3u);  // tiers 1 to 3; no chest tab
    EXPECT_TRUE(shownNode(at(*s, "panel_reward_1")));
    EXPECT_EQ(s->shownShowcase(), Value(4));

    s->chooseTab(2);  // two rows: no panel, the claim still works
    EXPECT_FALSE(shownNode(at(*s, "panel_reward_1")));
    EXPECT_FALSE(shownNode(at(*s, "panel_reward_3")));
    // Tier 2 was activated yesterday, so days 1 and 2 have both come. The first press claims row
    // 2, the earlier one, and the button stays enabled for row 3.
    ASSERT_TRUE(enabled(at(*s, "btn_get")));
    tapNode(at(*s, "btn_get"));
    settle();
    advance(0.2);
    closeAwards();
    EXPECT_TRUE(enabled(at(*s, "btn_get")));
    tapNode(at(*s, "btn_get"));
    settle();
    advance(0.2);
    closeAwards();
    EXPECT_THAT(sent("activity/getReward"),
                ElementsAre(R"({"type":306,"idx":2})", R"({"type":306,"idx":3})"));
    EXPECT_FALSE(shownNode(at(*s, "btn_get")));  // every day claimed

    // The total of 60 reaches tier 3, but activeLine ends at tier 2, so the button is shown and
    // cannot be pressed.
    s->chooseTab(3);  // three days, tier 3 not activated
    EXPECT_TRUE(shownNode(at(*s, "panel_reward_3")));
    EXPECT_EQ(textOf(at(*s, "panel_reward_3.lab_day_2")), "Day 2");
    // Rows 4 and 5 name the showcases 2 and 3 and row 6 names none; the last one named stays.
    EXPECT_EQ(s->shownShowcase(), Value(3));  // the later day's showcase
    EXPECT_TRUE(shownNode(at(*s, "btn_get")));
    EXPECT_FALSE(enabled(at(*s, "btn_get")));
}

TEST_F(Tiers306, TheFeaturedHeroOpensItsHandbookAndPlaysAMoveWhenTouched) {
    // The handbook and the recharge screen are replaced by stubs, so the test sees where the two
    // buttons lead and with which arguments.
    test::StubViews stubs({"city.card.handbookitem", kRecharge});
    tiers306(R"({"totalRecharge": 0})");
    auto* s = open<Activity306>(Activity306::kViewName, {Value(306)});
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(shownNode(at(*s, "btn_go")));  // 0 < 6
    EXPECT_FALSE(shownNode(at(*s, "btn_get")));
    auto* hero =
        dynamic_cast<engine::SkeletonAnimation*>(at(*s, "panel_reward_1.node_spine.spine_card"));
    ASSERT_NE(hero, nullptr);
    // The featured item is a card, so the button for a card's details is shown and the one for a
    // skin's is not.
    EXPECT_TRUE(shownNode(at(*s, "panel_reward_1.btn_card_detail")));
    EXPECT_FALSE(shownNode(at(*s, "panel_reward_1.btn_skin_detail")));
    // The move is picked at random. The seed makes the run repeatable, while the check accepts any
    // of the four moves and so does not depend on the generator's sequence.
    generalRandom().seed64(7);
    s->touchHero();
    const std::string move = hero->getCurrentAnimationName();
    EXPECT_THAT(move, ::testing::AnyOf("attack", "skill1", "skill2", "skill3"));
    tapNode(at(*s, "panel_reward_1.btn_card_detail"));
    advance(0.3);
    // The handbook opens with 1, the featured item's number from row 1.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.card.handbookitem 1"));
    clearScreens();
    stubs.clear();
    s = open<Activity306>(Activity306::kViewName, {Value(306)});
    ASSERT_NE(s, nullptr);
    tapNode(at(*s, "btn_go"));
    advance(0.3);
    EXPECT_THAT(stubs.openedLines(), ElementsAre(kRecharge));
}

TEST_F(Tiers306, FromTheChainTheCloseMovesItOnOnce) {
    tiers306("{}");
    // One pass with the chain flag and one without; the check after the loop expects a single
    // message from both together.
    for (bool isPopUP : {true, false}) {
        auto* s = open<Activity306>(Activity306::kViewName, {Value(306), Value(), Value(isPopUP)});
        ASSERT_NE(s, nullptr);
        tapNode(at(*s, "btn_close"));
        advance(0.3);
    }
    EXPECT_THAT(posted_, ElementsAre("msgOnNextPopUp"));
}

// ---- Customer service

// A PNG of 2 x 3 pixels as far as its header goes.
std::string tinyPng() {
    // The lengths are given because the pieces hold zero bytes: a string built from the bare
    // literal would end at the first of them.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x02\0\0\0\x03", 8);
    png += std::string("\x08\x06\0\0\0", 5) + "crc.";
    return png;
}

// Adds a picture server beside the game's own, so that the contact picture is fetched over a real
// connection and the number of requests can be counted.
class Service : public Offers {
protected:
    // The picture server: each path answers with the tiny picture under its status, "plain.png"
    // with a text, "slow.png" late.
    void startPictures() {
        const auto folder = test::caseFolder("pictures");
        // ASSERT_TRUE returns from the enclosing function on failure, which is why this is a void
        // method and the server is not started without its file.
        ASSERT_TRUE(writeFileAtomic((folder / "tiny.png").string(), tinyPng()));
        Value get = makeTable();
        for (int status : {200, 206, 207})
            get.set("img/s" + std::to_string(status) + ".png",
                    makeMap({{"status", status}, {"file", "tiny.png"}}));
        get.set("img/s404.png", makeMap({{"status", 404}, {"body", "gone"}}));
        get.set("img/plain.png", makeMap({{"body", "not a picture"}}));
        get.set("img/slow.png", makeMap({{"delay", 0.3}, {"file", "tiny.png"}}));
        pictures_.start(makeMap({{"get", get}}), folder.string());
    }
    std::string address(const std::string& path) const {
        return "http://" + pictures_.host() + "/" + path;
    }
    // Opens the page with the given picture address and progress, then pumps frames until the
    // fetch is over, whatever its outcome, within the limit of 200. With no address there is no
    // fetch to wait for.
    Activity305* openWith(const std::string& picture, const char* progress = "{}") {
        world().activity(RawActivity(305).rows(
            makeList({makeList({"100", picture, "Call us any time", "", "10002,500|969,1"})})));
        world().progress(305, progress);
        auto* s = open<Activity305>(Activity305::kViewName, {Value(305)});
        if (s) test::pumpUntil([&] { return !s->fetching(); }, 200);
        advance(0.1);
        return s;
    }
    // The page adds the image as a named child once it has a picture, so the child's presence is
    // the test.
    static bool pictureShown(Activity305& s) {
        return s.getResourceNode("node_vr_code")->getChildByName("img_vr_code") != nullptr;
    }

    test::LoopbackServer pictures_;
};

TEST_F(Service, ThePictureIsKeptForStatuses200To206AndReadFromTheCacheAfterwards) {
    startPictures();
    struct Case {
        const char* path;
        bool shown;
    } cases[] = {
        {"img/s200.png", true},  {"img/s206.png", true},   {"img/s207.png", false},
        {"img/s404.png", false}, {"img/plain.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Activity305* s = openWith(address(c.path));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(pictureShown(*s), c.shown);
        // The file in the cache and the picture on the page go together. A 207 answer is not kept
        // although its body is the same valid picture, and plain.png is not kept because its body
        // is no picture.
        EXPECT_EQ(std::filesystem::exists(offers::ContactPictureCache::pathOf(address(c.path))),
                  c.shown);
        clearScreens();
    }
    const size_t asked = pictures_.requests.size();
    // One request for each of the five cases; the count must not move from here on.
    EXPECT_EQ(asked, 5u);
    // Another address with the same last segment shows the picture kept under that name.
    Activity305* s = openWith("http://elsewhere.invalid/other/s200.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(pictureShown(*s));
    // The host name cannot resolve, and the unchanged count shows the picture came from the kept
    // file.
    EXPECT_EQ(pictures_.requests.size(), asked);
    clearScreens();
    // No address: nothing shown, nothing asked.
    s = openWith("");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(pictureShown(*s));
    EXPECT_EQ(pictures_.requests.size(), asked);
}

TEST_F(Service, HostileAddressesStayInsideTheCacheFolder) {
    const std::string folder = engine::FileUtils::instance().writablePath() +
                               std::string(offers::ContactPictureCache::kFolder);
    // digest tells whether the last segment of the address is replaced by a hashed name. Plain
    // names of up to 64 characters are used as they are; 65 characters, an empty segment, a
    // leading dot, a backslash or a query lead to the digest.
    struct Case {
        std::string address;
        bool digest;
    } cases[] = {
        {"http://h/a/qr_code-1.png", false},
        {"http://h/a/..", true},
        {"http://h/a/.hidden", true},
        {"http://h/a\\b", true},
        {"http://h/", true},
        {"http://h/p.png?x=1", true},
        {"http://h/" + std::string(65, 'a'), true},
        {"http://h/" + std::string(64, 'a'), false},
        {"ftp://h/../../etc/passwd", false},  // "passwd", inside the folder, and never fetched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string name = offers::ContactPictureCache::fileName(c.address);
        // A digest is 64 lowercase hex digits that do not occur in the address. The last condition
        // is needed for the name of 64 times "a", which has the length and the digits of a digest
        // but is the segment itself.
        EXPECT_EQ(name.size() == 64 &&
                      name.find_first_not_of("0123456789abcdef") == std::string::npos &&
                      c.address.find(name) == std::string::npos,
                  c.digest)
            << name;
        // Without a slash the name cannot leave the folder it is appended to.
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(offers::ContactPictureCache::pathOf(c.address), folder + name);
    }
    // Naming a file and fetching it are separate decisions: the ftp address above gets a name, but
    // its scheme is refused here, as is a local file.
    EXPECT_FALSE(offers::ContactPictureCache::fetchable("ftp://h/a.png"));
    EXPECT_FALSE(offers::ContactPictureCache::fetchable("file:///etc/passwd"));
    EXPECT_TRUE(offers::ContactPictureCache::fetchable("https://h/a.png"));
}

TEST_F(Service, ACompletionAfterTheCloseTouchesNothingAndTheClaimMarksTheReward) {
    startPictures();
    startServer(makeMap(
        {{"activity/getReward", claimReply(305, R"({"rewardLine": [1]})", R"({"10002": 500})")}}));
    world().activity(RawActivity(305).rows(
        makeList({makeList({"100", address("img/slow.png"), "Call us", "", "10002,500|969,1"})})));
    world().progress(305, R"({"rewardLine": []})");
    ui_->stackUI(Activity305::kViewName, {Value(305)});
    // 0.05 s is well inside the server's delay of 0.3 s, so the request is still under way when
    // the page closes.
    advance(0.05);
    auto* s = dynamic_cast<Activity305*>(ui_->getStackViewByName(Activity305::kViewName));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->fetching());
    s->onClose();
    // The late answer arrives after the page went.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The sleep passes real time for the server's answer; these frames then let the completion
    // run, with the page already gone. The pointer s must not be used until it is set again.
    advance(0.2);
    EXPECT_EQ(ui_->getStackViewByName(Activity305::kViewName), nullptr);
    EXPECT_TRUE(std::filesystem::exists(
        offers::ContactPictureCache::pathOf(address("img/slow.png"))));  // kept all the same

    // The file kept by the closed page's request is used now. openWith also resets the progress to
    // "{}", so the reward can still be claimed.
    s = openWith(address("img/slow.png"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(pictureShown(*s));
    EXPECT_EQ(textOf(at(*s, "lab_info")), "Call us any time");
    EXPECT_EQ(at(*s, "node_rewards")->getChildren().size(), 2u);
    EXPECT_TRUE(enabled(at(*s, "btn_receive")));
    EXPECT_FALSE(shownNode(at(*s, "img_received")));
    tapNode(at(*s, "btn_receive"));
    settle();
    advance(0.3);
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":305,"idx":1})"));
    // The button is disabled and the mark appears once the reply has recorded row 1.
    EXPECT_FALSE(enabled(at(*s, "btn_receive")));
    EXPECT_TRUE(shownNode(at(*s, "img_received")));
    clearScreens();

    // The same state when the page opens with the claim already on record, and without any
    // picture.
    s = openWith("", R"({"rewardLine": [1]})");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(enabled(at(*s, "btn_receive")));
    EXPECT_TRUE(shownNode(at(*s, "img_received")));
}

// ---- The start-up chain

// The real chain over a popup table of one row: each offer opens from its row with the chain's
// arguments, and its close moves the chain on, which then ends.
TEST_F(Offers, EachOfferOpensFromItsChainRowAndItsCloseEndsTheChain) {
    // One popup row per offer: funcId is the number by which the popup table refers to it, id the
    // activity behind it. The rows are the least each screen needs to have something to offer.
    struct Case {
        int64_t funcId;
        int64_t id;
        const char* view;
        Value rows;
    } cases[] = {
        {1, 151, "activity.activity151", makeList({makeList({"1", "6", "Six", "", "10002,1"})})},
        {4, 160, "activity.activity160", makeList({makeList({"", "", "", "", "10002,1"})})},
        {7, 171, "activity.activity171",
         makeList({makeList({"0", "3", "1", "1", "10002,1", "A"})})},
        {11, 179, "activity.activity179",
         makeList({makeList({"8", "3", "1", "0", "10002,1", "B"})})},
        {17, 306, "activity.activity306", makeList({makeList({"1", "6", "One", "", "10002,1"})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        posted_.clear();
        // Replaces the popup table in the shared store by a single row, so no other popup can come
        // before or after the offer under test.
        tsv::store().get("data").set(
            "popup", fixture::table(R"({"1": {"priority": 1, "typeId": 2, "funcId": )" +
                                    std::to_string(c.funcId) + "}}"));
        // Clears the record of popups already shown; left from the previous case, it could keep
        // the chain from running again.
        gvars.set("popupViewShowed", Value());
        // The activity and its unclaimed progress must be in place before the city opens, because
        // the chain starts from there.
        world().activity(RawActivity(c.id).rows(c.rows));
        world().progress(c.id, R"({"rewardLine": []})");
        openCity();
        advance(0.6);
        auto* offer = ui_->getStackViewByName(c.view);
        ASSERT_NE(offer, nullptr);
        tapNode(offer->getResourceNode("btn_close"));
        advance(0.5);
        EXPECT_EQ(ui_->getStackViewByName(c.view), nullptr);
        // With no further row the chain's own view goes as well.
        EXPECT_EQ(ui_->getStackViewByName("city.popup.popup"), nullptr);
        EXPECT_THAT(posted_, ElementsAre("msgOnNextPopUp"));
        // The activity is ended and the city left for a plain view, so the next case enters the
        // city anew with just its own offer running.
        world().end(c.id);
        clearScreens();
        ui_->switchUI("test.plain");
        advance(0.1);
    }
}

}  // namespace

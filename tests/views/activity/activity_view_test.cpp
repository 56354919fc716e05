// The activity hub on the real view stack: its tabs from the running activities, the choice of
// a tab and the pages it makes, keeps and closes, the not-built and missing-page roads, the
// festival and ranking looks and the badges.

#include "views/activity/activity_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "badge_model.h"
#include "def/ui_def.h"
#include "engine/sprite.h"
#include "log_capture.h"
#include "uieasy/red_dot_easy.h"
#include "utils/message.h"
#include "views/activity/activity_hub_rules.h"
#include "views/common/red_dot_manager.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two tabs of show type 1 whose pages record what the hub asks: 9001 (order 2) and 9002.
constexpr std::string_view kRecordingRows = R"({
    "9001": {"showType": 1, "contentType": 9001},
    "9002": {"showType": [1, 2], "contentType": 9001},
    "9003": {"showType": 1},
    "9004": {"showType": 1, "contentType": 9004},
    "9009": {"showType": 1, "contentType": 9001}})";

// Turns an entry of the shared text palette into the engine's colour type, so that a test can
// compare it directly with what a label reports as its text colour.
engine::Color4B colour(int64_t n) {
    const ui::Color c = ui::TEXT_COLOR[n];
    return {c.r, c.g, c.b, c.a};
}

// The fixture puts its own show-type rows and a recording page in place for the length of a test.
// The page writes lines such as "9001 create", "9001 reset" and "9001 close" to a log, and the
// tests read the hub's handling of its pages from that log.
class ActivityHub : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        rows_ = std::make_unique<test::ScopedShowRows>(kRecordingRows);
        pages_ = std::make_unique<test::ScopedRecordingPage>("activity.activity9001");
    }
    // Teardown runs in the reverse order of setup. The screens go first because closing a hub
    // closes its pages, and those pages still write to the recorder; the replaced rows and the
    // base fixture go after that.
    void TearDown() override {
        clearScreens();
        pages_.reset();
        rows_.reset();
        ActivityFixture::TearDown();
    }
    // Registers a running activity with the given display order and title. A test that opens the
    // hub afterwards finds its tabs sorted by that order, largest first.
    void run(int64_t id, double order, const std::string& title = "Event") {
        world().activity(RawActivity(id).order(order).title(title));
    }
    // Positions count from 1, as the hub's chosen() and pageView() do, so position 1 reads the
    // first button. A tab without a text label gives a default colour, which makes the comparison
    // fail instead of crashing the test.
    static engine::Color4B labelColour(Activity& hub, size_t position) {
        auto* label = dynamic_cast<engine::Text*>(
            hub.pageBtns().at(position - 1)->getChildByName("lab_name"));
        return label ? label->getTextColor() : engine::Color4B{};
    }
    // A missing tab, a tab without a badge node and a tab with a hidden badge give the same
    // answer, false. A test that has to tell a hidden badge from an absent one must look up the
    // node itself.
    static bool badgeShown(engine::Node* tab) {
        engine::Node* badge = tab ? tab->getChildByName(uieasy::kRedDotName) : nullptr;
        return badge && badge->isVisible();
    }

    std::unique_ptr<test::ScopedShowRows> rows_;
    std::unique_ptr<test::ScopedRecordingPage> pages_;
};

// Order 9 puts 11 first. 13 and 10 tie at 5, so the larger id leads, and 67 comes last with an
// order that counts as 0. Activity 35 has the largest order, 99, yet gets no tab, because the
// filter by show type does not look at the order.
TEST_F(ActivityHub, TabsFollowTheDisplayOrderThenTheLargerId) {
    run(10, 5, "Recharge");
    run(11, 9, "Spend");
    run(13, 5, "Gift");
    run(35, 99, "Ranking");  // show type 3
    // A display order that is no number sorts as 0.
    Value raw = RawActivity(67).title("Bonus").array();
    // Field 3 of the raw record is the display order. It is overwritten in the finished array
    // because the builder's order() is given numbers here.
    raw.set(3, "soon");
    world().raw(67, raw);
    Activity* hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    EXPECT_THAT(hub->activityIds(), ElementsAre(11, 13, 10, 67));
    EXPECT_THAT(tabLabels(*hub), ElementsAre("Spend", "Gift", "Recharge", "Bonus"));
    EXPECT_EQ(hub->pageBtns().front()->getName(), "btn1");
    EXPECT_EQ(hub->pageBtns().back()->getName(), "btn4");
}

// Field 4 is the title, here a table instead of text. The tab must still exist, with an empty
// label: one bad title may not drop the tab or stop the hub from opening.
TEST_F(ActivityHub, ATitleThatIsNoTextShowsNothing) {
    Value raw = RawActivity(9001).array();
    raw.set(4, makeTable());
    world().raw(9001, raw);
    Activity* hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    EXPECT_THAT(tabLabels(*hub), ElementsAre(""));
}

// The one running activity belongs to show type 3, so a hub of type 1 has nothing to list. Since
// positions count from 1, a chosen value of 0 means that no tab is chosen, and the empty log shows
// that no page was made.
TEST_F(ActivityHub, WithoutTabsOnlyTheFrameShows) {
    run(35, 1);
    Activity* hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    EXPECT_THAT(hub->pageBtns(), IsEmpty());
    EXPECT_EQ(hub->chosen(), 0u);
    EXPECT_THAT(pages_->log(), IsEmpty());
    EXPECT_FALSE(hub->getResourceNode("btn_tab")->isVisible());
}

// Progress without a claimed list and progress with an empty one both keep the tab; a list holding
// row 1 removes it. The check goes through the id list of show type 2, so no hub has to be opened.
TEST_F(ActivityHub, TheFirstRechargeTabGoesOnceARowIsClaimed) {
    struct Case {
        const char* progress;
        bool tab;
    };
    for (const Case& c : {Case{"{}", true}, Case{R"({"rewardLine": []})", true},
                          Case{R"({"rewardLine": [1]})", false}}) {
        SCOPED_TRACE(c.progress);
        run(14, 1);
        world().progress(14, c.progress);
        const std::vector<int64_t> ids = activity_hub::tabActivityIds(2);
        EXPECT_EQ(std::find(ids.begin(), ids.end(), 14) != ids.end(), c.tab);
    }
}

// The hub takes its list of tabs when it opens. Starting 9002 leaves the open hub at one tab, and
// the next opening lists it first because its order, 2, beats 1.
TEST_F(ActivityHub, AnActivityStartedWhileOpenGetsATabAtTheNextOpening) {
    run(9001, 1);
    Activity* hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    run(9002, 2);
    EXPECT_THAT(hub->activityIds(), ElementsAre(9001));
    clearScreens();
    hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    EXPECT_THAT(hub->activityIds(), ElementsAre(9002, 9001));
}

// 9001 stands at position 1 and 9002 at position 2. An id given as a number or as numeric text
// finds its tab. The rest fall back to position 1: 35 runs but under another show type, 404 is not
// running, "soon" is no number, and nil stands for no preselect.
TEST_F(ActivityHub, APreselectThatIsNoTabOpensTheFirst) {
    run(9001, 2);
    run(9002, 1);
    run(35, 1);
    struct Case {
        Value preselect;
        size_t chosen;
    };
    for (const Case& c :
         {Case{Value(9002), 2}, Case{Value("9002"), 2}, Case{Value(9001), 1}, Case{Value(35), 1},
          Case{Value(404), 1}, Case{Value("soon"), 1}, Case{Value(), 1}}) {
        SCOPED_TRACE(c.preselect.describe());
        Activity* hub = openHub({Value(1), c.preselect});
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->chosen(), c.chosen);
        clearScreens();
    }
}

// A tab's page is created on the first visit and kept. Coming back to it logs one "reset" and no
// second "create", while a tap on the chosen tab logs nothing because its button is disabled.
TEST_F(ActivityHub, TheChosenTabIsDisabledAndAReturnResetsItsPageOnce) {
    run(9001, 2);
    run(9002, 1);
    Activity* hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    EXPECT_THAT(pages_->log(), ElementsAre("9001 create"));
    EXPECT_FALSE(hub->pageBtns()[0]->isEnabled());
    EXPECT_TRUE(hub->pageBtns()[1]->isEnabled());
    tapNode(hub->pageBtns()[0]);
    advance(0.6);
    EXPECT_THAT(pages_->log(), ElementsAre("9001 create"));
    tapNode(hub->pageBtns()[1]);
    advance(0.6);
    tapNode(hub->pageBtns()[0]);
    advance(0.6);
    EXPECT_THAT(pages_->log(), ElementsAre("9001 create", "9002 create", "9001 reset"));
    EXPECT_TRUE(hub->pageView(1)->isVisible());
    EXPECT_FALSE(hub->pageView(2)->isVisible());
    // After the return to the first tab, its label carries the chosen colour, entry 9, and the
    // label of the tab just left goes back to entry 6.
    EXPECT_EQ(labelColour(*hub, 1), colour(9));
    EXPECT_EQ(labelColour(*hub, 2), colour(6));
    // Emptying the log here leaves just the lines that closing writes. Both pages must close,
    // including the hidden second one, and in tab order.
    pages_->clear();
    tapNode(hub->getResourceNode("btn_end"));
    advance(0.4);
    EXPECT_EQ(ui_->getStackViewByName(Activity::kViewName), nullptr);
    EXPECT_THAT(pages_->log(), ElementsAre("9001 close", "9002 close"));
}

// The page of 9009 is logged as created, yet pageView(1) is already null once the hub has opened.
// The hub therefore may not keep treating it as a kept page: on the return it creates the page
// again, where a page that still stood would be reset.
TEST_F(ActivityHub, APageThatRemovedItselfIsMadeAnew) {
    run(9009, 2);
    run(9001, 1);
    Activity* hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->pageView(1), nullptr);
    tapNode(hub->pageBtns()[1]);
    advance(0.6);
    tapNode(hub->pageBtns()[0]);
    advance(0.6);
    EXPECT_THAT(pages_->log(), ElementsAre("9009 create", "9001 create", "9009 create"));
}

// Two ways to have no page: 9003 has a row without a content type, which is logged without a
// toast, and 9004 names a page that cannot be opened, which is logged and also tells the player
// "Coming soon."
TEST_F(ActivityHub, ATabWithoutAPageKeepsTheShownOne) {
    struct Case {
        int64_t activity;
        const char* logged;
        std::vector<std::string> toasts;
    };
    for (const Case& c :
         {Case{9003, "活动:9003 没有在 tsv.data.activity_show 中配置显示样式 contentType", {}},
          Case{9004, "activity.activity9004", {"Coming soon."}}}) {
        SCOPED_TRACE(c.activity);
        run(9001, 2);
        run(c.activity, 1);
        Activity* hub = openHub({Value(1)});
        ASSERT_NE(hub, nullptr);
        // The capture starts after the hub has opened, so the count of one belongs to the tap
        // alone.
        test::LogCapture logs;
        tapNode(hub->pageBtns()[1]);
        advance(0.6);
        EXPECT_EQ(logs.count(LogLevel::Warn, c.logged), 1u);
        EXPECT_EQ(toasts(), c.toasts);
        // Only the labels recolour; the first page stays shown and its tab marked.
        EXPECT_EQ(labelColour(*hub, 2), colour(9));
        EXPECT_EQ(labelColour(*hub, 1), colour(6));
        EXPECT_TRUE(hub->pageView(1)->isVisible());
        EXPECT_FALSE(hub->pageBtns()[0]->isEnabled());
        EXPECT_EQ(hub->pageView(2), nullptr);
        clearScreens();
        // Ending the activity keeps this round's tab out of the next round, which again starts
        // with 9001 and one tab that has no page.
        world().end(c.activity);
    }
}

// Layout and the two colours fall back one by one. "soon|7" gives 2 and 7, since just the first
// part is unreadable; "5" gives 5 and 13. An unknown layout is replaced and logged, but the
// colours beside it, 5 and 7, still count.
TEST_F(ActivityHub, AFestivalTakesItsOwnLayoutAndColours) {
    struct Case {
        Value entry;
        activity_hub::HubLook look;
        bool logged;
    };
    auto entry = [](Value layout, Value colours) {
        return makeList({makeList({"jieri", layout, "pop", colours})});
    };
    for (const Case& c : {
             Case{entry("ui_activity_hd", "5|7"), {"ui_activity_hd", 5, 7}, false},
             Case{makeList({makeList({"jieri"})}), {"ui_activity_jr", 2, 13}, false},
             Case{entry("", "soon|7"), {"ui_activity_jr", 2, 7}, false},
             Case{entry("", "5"), {"ui_activity_jr", 5, 13}, false},
             Case{entry("ui_no_such_layout", "5|7"), {"ui_activity_jr", 5, 7}, true},
             Case{Value(), {"ui_activity_jr", 2, 13}, false},
         }) {
        SCOPED_TRACE(c.entry.describe());
        world().activity(RawActivity(200).display(c.entry));
        test::LogCapture logs;
        EXPECT_EQ(activity_hub::hubLook(200), c.look);
        EXPECT_EQ(logs.count(LogLevel::Warn, "ui_no_such_layout"), c.logged ? 1u : 0u);
    }
    // The second festival reads its own entry.
    EXPECT_EQ(activity_hub::hubLook(400), (activity_hub::HubLook{"ui_activity_jr", 2, 13}));
}

TEST_F(ActivityHub, TheFestivalColoursReachTheTabs) {
    world().activity(
        RawActivity(200).display(makeList({makeList({"jieri", "ui_activity_jr", "pop", "5|7"})})));
    run(9002, 1);
    // The old rows are dropped before the new ones are built. A single assignment would construct
    // the new object first and destroy the old one after it, so the old one's cleanup would run on
    // top of the new rows.
    rows_ = nullptr;
    rows_ = std::make_unique<test::ScopedShowRows>(
        R"({"9002": {"showType": 200, "contentType": 9001}})");
    Activity* hub = openHub({Value(200)});
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->look().layout, "ui_activity_jr");
    // The only tab is also the chosen one, so it shows the second number of "5|7".
    EXPECT_EQ(labelColour(*hub, 1), colour(7));
}

// A show type without a look gives nullopt, and the hub then closes itself. The view is stacked
// directly because the test expects no hub to be left on the stack, just one warning that names
// the type.
TEST_F(ActivityHub, AShowTypeOutsideTheTableClosesTheHub) {
    EXPECT_EQ(activity_hub::hubLook(7), std::nullopt);
    test::LogCapture logs;
    ui_->stackUI(Activity::kViewName, {Value(7)});
    advance(0.3);
    EXPECT_EQ(ui_->getStackViewByName(Activity::kViewName), nullptr);
    EXPECT_EQ(logs.count(LogLevel::Warn, "show type 7"), 1u);
}

// Ranking hubs use entry 25 for the chosen label and entry 1 for the others, and the colours swap
// on a tap. The red dot manager has already checked show type 3 before the opening, so the missing
// badges are not merely due to a check that never ran.
TEST_F(ActivityHub, ARankingHubColoursItsLabelsAndShowsNoBadges) {
    test::ScopedRecordingPage ranking("activity.activity119");
    run(35, 2);
    run(36, 1);
    auto* manager = dynamic_cast<RedDotManager*>(ui_->redDotManager());
    ASSERT_NE(manager, nullptr);
    manager->checkAllActivity(3);
    Activity* hub = openHub({Value(3)});
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(labelColour(*hub, 1), colour(25));
    EXPECT_EQ(labelColour(*hub, 2), colour(1));
    tapNode(hub->pageBtns()[1]);
    advance(0.6);
    EXPECT_EQ(labelColour(*hub, 2), colour(25));
    EXPECT_EQ(labelColour(*hub, 1), colour(1));
    for (engine::Button* tab : hub->pageBtns())
        EXPECT_FALSE(badgeShown(tab));
}

// Activity 10 has recharged 100 against a row asking for 100, so its badge shows. Activity 11 has
// spent 50 of 200, so it shows none.
TEST_F(ActivityHub, BadgesFollowTheRedDotManager) {
    test::BadgeModel model;
    model
        .serverInfo(8, makeMap({{"10", RawActivity(10)
                                           .order(2)
                                           .rows(makeList({makeList({"100", "", "", "", ""})}))
                                           .array()},
                                {"11", RawActivity(11)
                                           .order(1)
                                           .rows(makeList({makeList({"200", "", "", "", ""})}))
                                           .array()}}))
        .module(12, makeMap({{"10", makeMap({{"totalRecharge", 100}})},
                             {"11", makeMap({{"totalCost", 50}})}}));
    merge(model.reply());
    auto* manager = dynamic_cast<RedDotManager*>(ui_->redDotManager());
    ASSERT_NE(manager, nullptr);
    manager->checkAllActivity(1);
    Activity* hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    ASSERT_THAT(hub->activityIds(), ElementsAre(10, 11));
    engine::Node* badge = hub->pageBtns()[0]->getChildByName(uieasy::kRedDotName);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    const engine::Size size = hub->getResourceNode("btn_tab")->getContentSize();
    // The badge sits 12 in from the right edge and 10 below the top of the tab. A tab of 200 by 80
    // would have it at (188, 70).
    EXPECT_EQ(badge->getPosition(), engine::Vec2(size.width - 12, size.height - 10));
    EXPECT_FALSE(badgeShown(hub->pageBtns()[1]));

    // Spending rises to 250, past the 200 needed, and the manager checks again. The open hub still
    // shows no badge at that point, because it redraws its badges on the "red_dot_update" message
    // and not by asking the manager all the time.
    world().progress(11, R"({"totalCost": 250})");
    manager->checkAllActivity(1);
    EXPECT_FALSE(badgeShown(hub->pageBtns()[1]));
    message::postMessage("red_dot_update", Value(102));
    EXPECT_TRUE(badgeShown(hub->pageBtns()[1]));
}

}  // namespace

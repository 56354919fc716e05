// The arena hub on the real view stack against the loopback server: the ranked entry's counter
// and reset hour, the locked and unlocked looks of the weather and peak entries, their titles
// and countdowns, the peak entry's margin, the badges, and what a rebuild after a battle does.

#include "views/city/pvp/pvp_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badge_model.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "node_text.h"
#include "scoped_env.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::Not;

constexpr std::string_view kHub = PVPView::kViewName;
const std::vector<std::string> kPeakScreens = {
    "city.pvp.dfyw.dfyw_pipei", "city.pvp.dfyw.dfyw_tuwei", "city.pvp.dfyw.dfyw_wait"};

// Runs the hub over the city with canned answers for the requests the arena entries make. State
// that the hub has to see when it is built, such as counters and events, goes in before the hub is
// opened.
class PVPViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        const Value list = makeMap({{"code", 0}, {"data", makeMap({{"rank", 10}})}});
        startServer(makeMap({{"pvpPeak/enter", makeMap({{"code", 0}, {"data", makeTable()}})},
                             {"pvpPeak/getFinalRankList", list},
                             {"pvp/clientGetEnemyList", list},
                             {"pvpWeather/clientGetEnemyList", list}}));
        openCity();
    }
    // The 0.6 s stay short of the hub's one-second tick, so a countdown is still blank when this
    // returns. The title test depends on that and adds 0.5 s to pass the first tick. The result is
    // null when another view is on top.
    PVPView* open() {
        ui_->stackUI(kHub);
        advance(0.6);
        return dynamic_cast<PVPView*>(ui_->getStackTopView());
    }
    // Event 2 is the weather arena and event 4 the peak season. A nil becomes an empty table, so
    // both keys are written on each call and an event can be left out without dropping its key.
    void setEvents(const Value& weather, const Value& season) {
        Value events = makeTable();
        events.set("2", weather.isNil() ? Value(makeTable()) : weather);
        events.set("4", season.isNil() ? Value(makeTable()) : season);
        merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"11", events}})}})}}));
    }
    static double now() { return timetool::getTime(); }
    engine::Node* at(PVPView& hub, std::string_view path) { return hub.getResourceNode(path); }
    std::string textAt(PVPView& hub, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(at(hub, path));
        return t ? t->getString() : "<none>";
    }
    size_t sent(std::string_view action) {
        const std::vector<std::string> all = received();
        return static_cast<size_t>(std::count(all.begin(), all.end(), action));
    }
};

TEST_F(PVPViewTest, TheRankedEntryShowsTheChallengesLeftAndTheResetHour) {
    // 2026-03-04 00:00 UTC.
    const double midnight = 1772582400;
    struct Case {
        const char* zone;
        double reset;
        const char* hour;
    };
    // The sign in TZ counts westward, so UTC-8 lies eight hours east of UTC. There 16:00 UTC is
    // midnight, shown as 24, and 21:00 UTC is 05:00 the next day.
    const Case cases[] = {{"UTC", midnight, "24"},
                          {"UTC", midnight + 5 * 3600, "05"},
                          {"UTC-8", midnight + 16 * 3600, "24"},
                          {"UTC-8", midnight + 21 * 3600, "05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.hour);
        test::ScopedEnv tz("TZ", c.zone);
        // Field 1 holds the challenges used and field 3 the reset time: 5 - 2 = 3 gives the 3/5
        // below.
        setRecord(ModulesRecord::timesModule,
                  makeMap({{"10058", makeMap({{"1", 2}, {"3", c.reset}})}}));
        PVPView* hub = open();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(textAt(*hub, "panel_zqdj.lab_remain"), "3/5");
        std::string rich;
        test::richLines(*at(*hub, "panel_zqdj.node_open_time"), rich);
        EXPECT_EQ(rich, std::string("Resets daily at ") + c.hour + ":00");
        clearScreens();
    }
}

TEST_F(PVPViewTest, CountersAndEventRecordsOfAnotherKindReadAsAbsent) {
    // A text stands where a table of counters belongs. It reads as no challenges used, which gives
    // the 5/5 below.
    setRecord(ModulesRecord::timesModule, makeMap({{"10058", "two"}}));
    Value events = makeMap({{"2", "running"}, {"4", makeList({1, 2})}});
    merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"11", events}})}})}}));
    PVPView* hub = open();
    ASSERT_NE(hub, nullptr);
    // With the 0.6 s of open() this passes the one-second tick, so the countdown code has also met
    // the odd records before the labels are read.
    advance(1.2);
    EXPECT_EQ(textAt(*hub, "panel_zqdj.lab_remain"), "5/5");
    EXPECT_EQ(at(*hub, "panel_fyyw.node_time")->getChildrenCount(), 0u);
    EXPECT_EQ(textAt(*hub, "panel_dfjj.node_time.lab_time"), "Stay tuned");
    const size_t before = received().size();
    hub->tapDFYW();
    EXPECT_TRUE(settle());
    EXPECT_EQ(received().size(), before);
}

TEST_F(PVPViewTest, ALockedEntryIsDimmedWithItsConditionUntilTheLevelIsReached) {
    setEvents(makeMap({{"status", 1}, {"endTimer", now() + 3600}}), Value());
    PVPView* hub = open();
    ASSERT_NE(hub, nullptr);
    advance(1);  // past the entry slide
    for (const char* panel : {"panel_fyyw", "panel_dfjj"}) {
        SCOPED_TRACE(panel);
        const std::string p(panel);
        engine::Node* entry = at(*hub, p);
        EXPECT_EQ(entry->getOpacity(), PVPView::kLockedOpacity);
        // The opacity set on the node and the one its renderer draws with are checked apart, since
        // a value on the node alone would not show that the picture is dimmed.
        EXPECT_EQ(dynamic_cast<engine::Widget*>(entry)->getVirtualRenderer()->getDisplayedOpacity(),
                  PVPView::kLockedOpacity);
        // With cascading on, the children would be dimmed along with the entry. It is off so that
        // the condition in panel_cant_use stays at 255 and can be read.
        EXPECT_FALSE(entry->isCascadeOpacityEnabled());
        EXPECT_EQ(at(*hub, p + ".panel_cant_use")->getOpacity(), 255);
        EXPECT_FALSE(at(*hub, p + ".panel_use")->isVisible());
        EXPECT_TRUE(at(*hub, p + ".panel_cant_use")->isVisible());
        EXPECT_THAT(textAt(*hub, p + ".panel_cant_use.lab_open_condition"),
                    ::testing::StartsWith("Level "));
    }
    // The running weather event has its countdown even while the entry is locked.
    EXPECT_EQ(textAt(*hub, "panel_fyyw.node_time.lab_time_title"), "Ends in");
    EXPECT_EQ(textAt(*hub, "panel_dfjj.node_time.lab_time_title"), "Next season");
    EXPECT_EQ(textAt(*hub, "panel_dfjj.node_time.lab_time"), "Stay tuned");

    setPlayer({{"level", 60}});
    // The hub is not reopened: it has to take up the new level while it stands. 1.1 s is long
    // enough for one of its second ticks.
    advance(1.1);
    for (const char* panel : {"panel_fyyw", "panel_dfjj"}) {
        SCOPED_TRACE(panel);
        const std::string p(panel);
        EXPECT_EQ(at(*hub, p)->getOpacity(), 255);
        EXPECT_EQ(
            dynamic_cast<engine::Widget*>(at(*hub, p))->getVirtualRenderer()->getDisplayedOpacity(),
            255);
        EXPECT_TRUE(at(*hub, p + ".panel_use")->isVisible());
        EXPECT_FALSE(at(*hub, p + ".panel_cant_use")->isVisible());
    }
    // The titles were made once and stay.
    EXPECT_EQ(at(*hub, "panel_fyyw.node_time")->getChildrenCount(), 2u);
    EXPECT_EQ(textAt(*hub, "panel_dfjj.node_time.lab_time"), "Stay tuned");
}

TEST_F(PVPViewTest, ThePeakTitleFollowsThePhaseAndTheCountdownsTick) {
    setPlayer({{"level", 60}});
    struct Case {
        int64_t status;
        const char* title;
    };
    for (const Case& c : {Case{1, "Qualifier ends in"}, Case{2, "Qualifier ends in"},
                          Case{3, "Round robin ends in"}}) {
        SCOPED_TRACE(c.status);
        // 86400 + 10800 s is one day and three hours. The extra 1.5 s covers the 1.1 s up to the
        // reading, 0.6 in open() and 0.5 after it, so about 0.4 s are left over and the peak label
        // still reads 1 d03:00:00, while the weather label shows the day alone.
        const double dayAndThree = 86400 + 3 * 3600;
        setEvents(makeMap({{"status", 1}, {"endTimer", now() + dayAndThree + 1.5}}),
                  makeMap({{"status", c.status}, {"endStatusTimer", now() + dayAndThree + 1.5}}));
        PVPView* hub = open();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(textAt(*hub, "panel_dfjj.node_time.lab_time_title"), c.title);
        EXPECT_EQ(textAt(*hub, "panel_dfjj.node_time.lab_time"), "");
        advance(0.5);  // the first tick, a second after the build
        EXPECT_EQ(textAt(*hub, "panel_fyyw.node_time.lab_time"), "1 d");
        EXPECT_EQ(textAt(*hub, "panel_dfjj.node_time.lab_time"), "1 d03:00:00");
        clearScreens();
    }
    // A weather event that ends while the hub is open counts down to zero and stays there.
    setEvents(makeMap({{"status", 1}, {"endTimer", now() + 2}}), Value());
    PVPView* hub = open();
    ASSERT_NE(hub, nullptr);
    // The event ends 2 s after it is set and 3.6 s pass in all, so the ticks go on beyond the end;
    // the label has to stop at zero and not run negative.
    advance(3);
    EXPECT_EQ(textAt(*hub, "panel_fyyw.node_time.lab_time"), "00:00:00");
    EXPECT_EQ(textAt(*hub, "panel_fyyw.node_time.lab_time_title"), "Ends in");
}

TEST_F(PVPViewTest, APeakTapEntersWithMoreThanTenSecondsLeftAndAlwaysClearsTheCitysFlag) {
    test::StubViews stubs(kPeakScreens);
    setPlayer({{"level", 60}});
    struct Case {
        const char* name;
        Value season;
        const char* request;  // null: nothing sent
    };
    // The end times are fixed here, before the loop, and time runs on through the rounds. The
    // first case taps after the 0.6 s of open() with about 10.6 s left, just over the limit, so it
    // has to stay first; the second is below 10 s by then.
    const Case cases[] = {
        {"11 s left", makeMap({{"status", 1}, {"endStatusTimer", now() + 11.2}}), "pvpPeak/enter"},
        {"10 s left", makeMap({{"status", 1}, {"endStatusTimer", now() + 10}}), nullptr},
        {"season over", makeMap({{"status", 4}, {"endStatusTimer", now() - 50}}),
         "pvpPeak/getFinalRankList"},
        {"no season record", Value(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setEvents(Value(), c.season);
        PVPView* hub = open();
        ASSERT_NE(hub, nullptr);
        message::postMessage("msgSetKeyValue", Value("fromDFYWBtn"), Value(true));
        // Makes sure the flag was up before the tap; without this the EXPECT_FALSE below could
        // pass although nothing was cleared.
        ASSERT_TRUE(city_->fromDFYWBtn());
        const size_t before = received().size();
        hub->tapDFYW();
        ASSERT_TRUE(settle());
        EXPECT_FALSE(city_->fromDFYWBtn());
        EXPECT_EQ(hub->curChoosePVP(), "DFYW");
        const std::vector<std::string> all = received();
        const std::vector<std::string> after(all.begin() + static_cast<long>(before), all.end());
        if (c.request)
            EXPECT_THAT(after, Contains(c.request));
        else
            EXPECT_THAT(after, Not(Contains(::testing::StartsWith("pvpPeak/"))));
        clearScreens();
    }
}

struct GuideClicks {
    std::vector<std::string> nodes;
};

TEST_F(PVPViewTest, TheRankedTapEntersThroughItsRouteAndPostsTheGuideClick) {
    test::StubViews stubs({"city.pvp.pvp_zqdj"});
    GuideClicks clicks;
    message::regMessage("MsgGuideClick", &clicks,
                        [](GuideClicks& self, std::string_view, Args args) {
                            if (!args.empty()) self.nodes.push_back(args[0].describe());
                        });
    PVPView* hub = open();
    ASSERT_NE(hub, nullptr);
    hub->tapZQDJ();
    ASSERT_TRUE(settle());
    message::unRegTargetMessages(&clicks);
    EXPECT_THAT(received(), Contains("pvp/clientGetEnemyList"));
    EXPECT_THAT(clicks.nodes, Contains("panel_zqdj"));
    EXPECT_EQ(hub->curChoosePVP(), "ZQDJ");
}

TEST_F(PVPViewTest, BadgesFollowTheRedDotUpdates) {
    PVPView* hub = open();
    ASSERT_NE(hub, nullptr);
    auto badge = [&](const char* panel) {
        engine::Node* dot = at(*hub, std::string(panel) + ".sp_red_dot");
        return dot && dot->isVisible();
    };
    EXPECT_TRUE(badge("panel_zqdj"));  // challenges left
    EXPECT_FALSE(badge("panel_fyyw"));
    EXPECT_DOUBLE_EQ(at(*hub, "panel_zqdj.sp_red_dot")->getScale(), PVPView::kBadgeScale);
    // Five used of five leaves none. The new counter is merged before update 3 is posted, so that
    // the badge finds it when the message arrives.
    merge(test::BadgeModel().module(40, makeMap({{"10058", makeMap({{"1", 5}})}})).reply());
    message::postMessage("red_dot_update", Value(3));
    EXPECT_FALSE(badge("panel_zqdj"));
}

TEST_F(PVPViewTest, ARebuildReentersThePeakArenaOnlyAfterAPeakTapAndSlidesOnlyOnOpening) {
    test::StubViews stubs({"battle.view", "city.pvp.pvp_zqdj", "city.pvp.pvp_fyyw",
                           "city.pvp.dfyw.dfyw_pipei", "city.pvp.dfyw.dfyw_tuwei",
                           "city.pvp.dfyw.dfyw_wait"});
    setPlayer({{"level", 60}});
    setEvents(makeMap({{"status", 1}, {"endTimer", now() + 7200}}),
              makeMap({{"status", 1}, {"endStatusTimer", now() + 7200}}));
    // Stacked by hand: after the 0.6 s of open() the entry slide could be over, and here it has to
    // be caught running.
    ui_->stackUI(kHub);
    advance(0.1);
    auto* hub = dynamic_cast<PVPView*>(ui_->getStackTopView());
    ASSERT_NE(hub, nullptr);
    EXPECT_GT(at(*hub, "panel_dfjj")->getNumberOfRunningActions(), 0u);
    advance(1);
    // Leaves for a battle, returns, and gives the number of peak entries requested on the way
    // back. The count before is taken once the battle stands, so the request made by the tap
    // itself is left out. The same hub pointer is used throughout, so the hub has to outlive the
    // change of root.
    auto battleAndBack = [&] {
        ui_->closeUIRoot();
        ui_->switchUI("battle.view");
        advance(0.2);
        const size_t before = sent("pvpPeak/enter");
        ui_->closeUIRoot();
        ui_->switchUI("city.view");
        // The slide is the opening's alone.
        EXPECT_EQ(at(*hub, "panel_dfjj")->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(settle());
        return sent("pvpPeak/enter") - before;
    };
    struct Case {
        const char* name;
        std::function<void()> tap;
        size_t entered;
    };
    // entered is what the way back should request. Ranked and weather taps give 0 and a peak tap
    // gives 1. The rebuild flag is set after the tap: true turns the peak tap's 1 into 0, and
    // false leaves it at 1.
    const Case cases[] = {
        {"ranked", [&] { hub->tapZQDJ(); }, 0},
        {"weather", [&] { hub->tapFYYW(); }, 0},
        {"peak", [&] { hub->tapDFYW(); }, 1},
        {"peak, from its replay",
         [&] {
             hub->tapDFYW();
             hub->setRebuildFromDFYWReplay(true);
         },
         0},
        {"peak, before a battle",
         [&] {
             hub->tapDFYW();
             hub->setRebuildFromDFYWReplay(false);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap();
        ASSERT_TRUE(settle());
        // The arena's stand-in closes; the hub stays below.
        while (ui_->getStackTopView() != hub)
            ui_->getStackTopView()->onClose();
        advance(0.5);
        EXPECT_EQ(battleAndBack(), c.entered);
        while (ui_->getStackTopView() != hub)
            ui_->getStackTopView()->onClose();
        advance(0.5);
    }
}

}  // namespace

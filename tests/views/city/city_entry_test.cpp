// The city's entry sequence and badges: the steps on the clock, the level-up panel, the
// analytics of VIP and recharge changes, a new gift offer, the three badge tiers and their
// re-test on "red_dot_update", the exclusive service button and the seven-day badge.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "engine/native_bridge.h"
#include "models/plain_models.h"
#include "utils/foo/time.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the city through its entry steps and through model changes, then reads the badges, the
// stubbed screens it opened or the events handed to the SDK bridge. Changes go in silently through
// setPlayer() or setRecord(), so a test posts "levelChange" itself and advances the clock before
// it looks. Tests that watch a later change first let the entry sequence finish and clear its
// screens, so that only the change's own effects are left to compare.
class CityEntry : public test::CityFixture {
protected:
    // False covers three cases alike: no such control, a control whose badge was not created, and
    // a badge that is hidden.
    bool badgeShown(std::string_view control) const {
        engine::Node* n = node(control);
        engine::Node* badge = n ? n->getChildByName("sp_red_dot") : nullptr;
        return badge && badge->isVisible();
    }
    // The city made the root now, its sequence not yet run.
    void switchToCity() {
        // Unlike openCity(), this runs no frames. Its 0.7 s would already pass the first badge
        // tier, which comes at 0.5 s.
        Ref<ViewBase> root = ui_->switchUI("city.view");
        city_ = Ref<CityView>(dynamic_cast<CityView*>(root.get()));
        ASSERT_TRUE(city_);
    }
    // Lists the events since the bridge was set, oldest first, without clearing them. Other native
    // calls and payloads that do not decode are left out.
    std::vector<std::string> sdkEvents(engine::FakeNativeBridge& bridge) const {
        std::vector<std::string> names;
        for (const engine::NativeCall& c : bridge.calls()) {
            if (c.funcName != "eventTracking") continue;
            auto sent = jsonDecode(c.json);
            if (sent) names.push_back(sent->getString("eventName"));
        }
        return names;
    }
    engine::FakeNativeBridge& androidBridge() {
        app::PLATFORM = app::Platform::Android;
        app::IS_3_CHANNEL = true;
        auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
        // The pointer is taken before the move, as the engine owns the bridge from then on. The
        // returned reference holds until the fixture's TearDown replaces the bridge, where the
        // platform and channel values are put back too.
        engine::FakeNativeBridge* calls = bridge.get();
        engine::setNativeBridge(std::move(bridge));
        return *calls;
    }
};

TEST_F(CityEntry, TheBadgeTiersComeAtHalfASecondThenATenthApart) {
    startServer();
    gvars.set("popupViewShowed", true);
    switchToCity();
    // Set before the first frame, so every type counts as due from the start and only the clock
    // decides when a badge appears.
    city_->setRedDotSource([](int64_t) { return true; });
    std::string seen;
    for (int frame = 1; frame <= 45; ++frame) {
        advance(0.02);
        std::string now = std::string(badgeShown("btn_yx") ? "M" : "") +
                          (badgeShown("btn_task") ? "T" : "") +
                          (badgeShown("btn_wujiang") ? "H" : "");
        // An entry is added only when the set of letters changes; the empty set before the first
        // badge adds nothing. Frame 25 of 0.02 s is written as 50, in hundredths of a second, so
        // the expected text reads 0.5, 0.7 and 0.8 s.
        if (!seen.ends_with(now)) seen += " " + std::to_string(frame * 2) + ":" + now;
    }
    EXPECT_EQ(seen, " 50:M 70:MT 80:MTH");
}

TEST_F(CityEntry, TwoLevelsInOneReplyShowOnePanelWithTheLevelBeforeBothUnderAStackedScreen) {
    startServer();
    test::StubViews stubs({"common.my_level_up", "city.card.card", "city.popup.popup"});
    openCity();
    advance(1);
    clearScreens();
    stubs.clear();
    ui_->stackUI("city.card.card");
    advance(0.1);
    // Forgets the card screen just stacked, so that the list below holds only what the level
    // change opens.
    stubs.clear();
    setPlayer({{"level", 32}});
    message::postMessage("levelChange");
    // The level went from 30 to 32 in one step but is announced twice. The two messages must end
    // in a single panel, which carries the old level 30, while the city remembers 32.
    message::postMessage("levelChange");
    advance(1);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("common.my_level_up 30"));
    EXPECT_EQ(city_->lastPlayerLv(), 32);
}

TEST_F(CityEntry, AVipRiseAndARechargeGoToTheSdkAndVoskStopsAtItsCap) {
    engine::FakeNativeBridge& bridge = androidBridge();
    app::CHANNEL = "ulv";
    startServer();
    test::StubViews stubs({"city.popup.popup"});
    openCity();
    advance(1);
    // VIP goes from 4 to 5 and the total from 100 to 999.99, so one message yields two events, the
    // VIP one first.
    setPlayer({{"vip", 5}, {"totalRecharge", 999.99}});
    message::postMessage("levelChange");
    advance(0.6);
    EXPECT_THAT(sdkEvents(bridge), ElementsAre("vipLevelUp", "playerRecharge"));
    // The channel changes while the city is open, so it has to be read at the time of each
    // recharge and not kept from the entry.
    app::CHANNEL = "vosk";
    setPlayer({{"totalRecharge", 1200}});
    message::postMessage("levelChange");
    advance(0.6);
    // The total stood at 999.99 before this change.
    EXPECT_THAT(sdkEvents(bridge), ElementsAre("vipLevelUp", "playerRecharge"));
}

TEST_F(CityEntry, AVoskRechargeBelowTheCapIsStillSent) {
    engine::FakeNativeBridge& bridge = androidBridge();
    app::CHANNEL = "vosk";
    startServer();
    test::StubViews stubs({"city.popup.popup"});
    openCity();
    advance(1);
    // One hundredth below the 999.99 of the test above, and the event goes out. VIP stays at 4, so
    // no second event joins it.
    setPlayer({{"totalRecharge", 999.98}});
    message::postMessage("levelChange");
    advance(0.6);
    EXPECT_THAT(sdkEvents(bridge), ElementsAre("playerRecharge"));
}

TEST_F(CityEntry, AGiftOfferedUnderAStackedScreenOpensAfterItClosesTheHighestStillAhead) {
    setPlayer({{"level", 99}});
    startServer();
    test::StubViews stubs({"common.time_limit_gift", "city.card.card", "city.popup.popup"});
    openCity();
    advance(1);
    clearScreens();
    ui_->stackUI("city.card.card");
    advance(0.1);
    stubs.clear();
    const double now = timetool::getTime();
    // Each pack's list starts with its end time. Packs 3_1 and 8_1 run for another 600 s and 9_1
    // is over, so the choice must fall on 8, not on 9, the highest number in the record.
    setRecord(ModulesRecord::timedGiftModule, makeMap({{"record", makeList({"3_1", "8_1", "9_1"})},
                                                       {"3_1", makeList({now + 600, makeTable()})},
                                                       {"8_1", makeList({now + 600, makeTable()})},
                                                       // Gift 9's first pack has ended.
                                                       {"9_1", makeList({now - 5, makeTable()})}}));
    message::postMessage("levelChange");
    advance(1);
    // The offer waits while a screen is stacked. Closing the stack is enough to bring it up, with
    // no further message.
    EXPECT_THAT(stubs.opened(), IsEmpty());
    ui_->closeAllStackUI();
    advance(1);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("common.time_limit_gift 8"));
}

// --- Badges ------------------------------------------------------------------------------------

TEST_F(CityEntry, EachBadgeRowShowsOnItsControlWhenItsTypeIsDue) {
    startServer();
    test::StubViews stubs({"city.popup.popup"});
    setPlayer({{"level", 99}});
    Value rows = makeList({makeList({"1", "6", "", "", "10002,100"})});
    openCity();
    advance(1);
    clearScreens();
    for (int tier = 1; tier <= 3; ++tier) {
        for (const CityView::RedDotEntry& entry : CityView::redDotTier(tier)) {
            SCOPED_TRACE(std::string(entry.control) + " " + std::to_string(entry.type));
            engine::Node* control = node(entry.control);
            // A row whose control is not in this city's view is passed over, so it neither fails
            // nor counts.
            if (!control) continue;
            // Only this row's type is due, so a badge tied to a wrong type stays hidden and fails
            // the test. The type is captured by copy because the city keeps the source beyond this
            // turn of the loop.
            city_->setRedDotSource([due = entry.type](int64_t type) { return type == due; });
            city_->checkRedDotList(tier);
            EXPECT_TRUE(badgeShown(entry.control));
            // With nothing due the same check has to take the badge away again, not just leave it
            // as it was.
            city_->setRedDotSource([](int64_t) { return false; });
            city_->checkRedDotList(tier);
            EXPECT_FALSE(badgeShown(entry.control));
        }
    }
}

TEST_F(CityEntry, TheArenaOverlayShowsWithEitherOfItsTypes) {
    startServer();
    openCity();
    // Type 3 alone and type 4 alone each light the one badge. The empty set comes last, when the
    // badge is already showing, so it also proves that it goes out.
    for (const auto& [due, shown] :
         {std::pair{std::set<int64_t>{3}, true}, std::pair{std::set<int64_t>{4}, true},
          std::pair{std::set<int64_t>{}, false}}) {
        city_->setRedDotSource([due](int64_t type) { return due.contains(type); });
        city_->checkRedDotList(1);
        EXPECT_EQ(badgeShown("btn_pvp_1"), shown);
    }
}

TEST_F(CityEntry, ARedDotUpdateRetestsTheTiersThatListItsType) {
    startServer();
    test::StubViews stubs({"city.popup.popup"});
    openCity();
    advance(1);
    clearScreens();
    std::vector<int64_t> asked;
    city_->setRedDotSource([&asked](int64_t type) {
        asked.push_back(type);
        return false;
    });
    // No frame runs between the message and the count, so the re-test happens within the post. One
    // question for each row of tier 2 means that the whole tier is asked again, not just type 73,
    // and that no other tier is.
    message::postMessage("red_dot_update", Value(73));
    EXPECT_EQ(asked.size(), CityView::redDotTier(2).size());
    asked.clear();
    // A type that no tier lists must not cause a single question.
    message::postMessage("red_dot_update", Value(555));
    EXPECT_THAT(asked, IsEmpty());
}

TEST_F(CityEntry, TheServiceButtonShowsOnceTheFirstThresholdIsReached) {
    startServer();
    test::StubViews stubs({"city.popup.popup", "activity.activity305"});
    const double now = timetool::getTime();
    // The row's first column is the threshold, here a total recharge of 100. The player starts at
    // 99 and reaches it exactly, so equality has to be enough.
    Value rows = makeList({makeList({"100", "", "", "", "10002,500"})});
    Value raw =
        makeList({305, 305, 0, "Service", 1, "", now - 100, now + 86400, "", makeTable(), rows});
    // Merged before the city opens, through the reply decoder, which turns the text keys "4", "8"
    // and "305" into numbers as for a real reply.
    merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"8", makeMap({{"305", raw}})}})}})}}));
    setPlayer({{"totalRecharge", 99}});
    openCity();
    advance(1);
    clearScreens();
    EXPECT_FALSE(node("btn_vip_faltrin")->isVisible());
    setPlayer({{"totalRecharge", 100}});
    message::postMessage("levelChange");
    advance(1);
    EXPECT_TRUE(node("btn_vip_faltrin")->isVisible());
    tap("btn_vip_faltrin");
    // The screen opens with the activity's id, 305, as its argument.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("activity.activity305 305"));
}

TEST_F(CityEntry, TheSevenDayIconGetsItsBadgeAfterTheFirstCreation) {
    const double now = timetool::getTime();
    // The activity began a day ago and ends a day from now, so its icon is due as soon as the city
    // is made.
    Value raw = makeList(
        {161, 161, 0, "Seven", 1, "", now - 86400, now + 86400, "", makeTable(), makeList({})});
    merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"8", makeMap({{"161", raw}})}})}})}}));
    startServer();
    openCity();
    engine::Node* icon = node("btn_qiri3");
    ASSERT_TRUE(icon->isVisible());
    // No badge source is set here and no message is posted: the badge has to come from the city's
    // own entry within the 0.7 s of openCity().
    engine::Node* badge = icon->getChildByName("sp_red_dot");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    // The badge sits 12 in from the right edge and 10 down from the top, worked out from the
    // icon's own size.
    EXPECT_EQ(badge->getPosition(), (engine::Vec2{icon->getContentSize().width - 12,
                                                  icon->getContentSize().height - 10}));
}

}  // namespace

// The city's feature-unlock animations: the due list and targets, the queue with its reports,
// refusals and stuck guard, the returned times, the veil and the flight, the guide's direct call
// and the pictures of bad design rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Tests how the city plays unlock animations for features not yet recorded as shown. A test
// usually picks the unshown ids with unshown(), starts the fake server with canned replies to the
// report, opens the city and steps time by hand. The same id list has to reach both the login data
// and the guide record, which is why unshown() fills shown_ and the record together. Results are
// read from the handler's lists, from the layer and nodes found by name under the city, and from
// the report requests the server received.
constexpr const char* kReport = "clientGuideSign/insertSign";
constexpr const char* kLayer = "layer_function_on_anim";

// Builds a fresh table from the full set of shown ids, skipping those in drop; an id in drop that
// the set lacks has no effect.
Value idsWithout(std::vector<int64_t> drop) {
    Value ids = makeTable();
    test::shownUnlocks().asTable().forEach([&](const Value&, const Value& id) {
        if (std::find(drop.begin(), drop.end(), id.toInt()) == drop.end()) ids.asTable().append(id);
    });
    return ids;
}

// The report of the id accepted: the reply records it among the shown ones.
Value recorded(int64_t id, std::vector<int64_t> stillDue = {}) {
    // The list sits under autoStore, 3, 61, 2, the same path loginData() fills. Ids in stillDue
    // are left out: recorded(131, {23}) marks 131 as shown and keeps 23 due.
    Value reply = makeMap(
        {{"code", 0},
         {"data",
          makeMap(
              {{"autoStore",
                makeMap({{"3", makeMap({{"61", makeMap({{"2", idsWithout(stillDue)}})}})}})}})}});
    // Names the request this reply belongs to by its fields, type 2 and a list holding just this
    // id.
    reply.set("when", makeMap({{"type", 2}, {"signIds", makeList({id})}}));
    return reply;
}

class CityFunctionOnTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // Set after the base set-up, so nothing done there can overwrite it.
        gvars.set("popupViewShowed", true);
    }
    // Reads shown_ at the moment of the call, so a change made to it later does not reach login
    // data already built. The write relies on get handing back the nested tables themselves, not
    // copies.
    Value loginData() const override {
        Value data = test::cityLoginData();
        data.get("autoStore").get("3").get("61").set("2", shown_);
        return data;
    }
    // The features unshown at login; set before SetUp runs the login merge.
    void unshown(std::vector<int64_t> ids) {
        shown_ = idsWithout(std::move(ids));
        setRecord(ModulesRecord::guideModule, makeMap({{"2", shown_}}));
    }
    CityFunctionOn& handler() { return city_->functionOnHandler(); }
    // Looked up afresh on each call, so a removed layer reads as null instead of leaving a stale
    // pointer.
    engine::LayerColor* layer() const {
        return dynamic_cast<engine::LayerColor*>(city_->getChildByName(kLayer));
    }
    // Null when the layer is gone as well as when another id is playing, so a non-null result
    // means that this id's node is on screen.
    engine::Node* animNode(int64_t id) const {
        engine::LayerColor* l = layer();
        return l ? l->getChildByName("node_function_on_" + std::to_string(id)) : nullptr;
    }
    std::vector<std::string> reports() const { return sent(kReport); }

    // 131 plays, its report gets the reply: it stays due, nothing runs, nothing follows, and the
    // next arrival plays it again.
    void expectStillDueAfter(const Value& reply) {
        // Two ids are due on purpose: 131 goes first, and 23 would start next if the queue wrongly
        // moved on after the bad reply.
        unshown({23, 131});
        startServer(makeMap({{kReport, reply}}));
        openCity();
        advance(3);
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(settle());
        advance(0.1);
        EXPECT_EQ(reports().size(), 1u);
        EXPECT_THAT(handler().needAnimFunction(), ElementsAre(131, 23));
        EXPECT_FALSE(handler().isPlayingAnim());
        EXPECT_EQ(layer(), nullptr);
        // A bad reply to the report must stay silent, so the top layer is searched for an error
        // box.
        for (const Ref<engine::Node>& child : ui_->topLayer().getChildren()) {
            auto* view = dynamic_cast<ViewBase*>(child.get());
            EXPECT_FALSE(view && view->getViewName() == GameUI::kErrorBoxView);
        }
        // Stands for the next arrival in the city: 131 is still due, so it has to start again,
        // ahead of 23.
        handler().checkFunctionOn();
        EXPECT_NE(animNode(131), nullptr);
    }

    // By default the full set counts as shown, so a test that needs a due feature has to call
    // unshown() first.
    Value shown_ = test::shownUnlocks();
};

// The ids are given as 23, 131, 311 and expected back as 131, 23: sorted downwards, with 311
// dropped for want of a target.
TEST_F(CityFunctionOnTest, TheDueListHoldsTheUnshownFeaturesWithATargetHighestFirst) {
    // 311 has no building or button in the city.
    unshown({23, 131, 311});
    startServer();
    openCity();
    EXPECT_THAT(handler().needAnimFunction(), ElementsAre(131, 23));
    EXPECT_EQ(handler().targetNode(131), node("btn_guanzhi"));
    EXPECT_EQ(handler().targetNode(23), node("btn_liliansuo"));
    EXPECT_FALSE(handler().hasTarget(311));
}

TEST_F(CityFunctionOnTest, SubFeaturesFlyToTheirParentsTarget) {
    struct Case {
        int64_t id;
        int64_t target;
    };
    // The mapping does not simply follow the tens digit: 22 and 27 go to 21 but 28 keeps its own
    // target, and likewise 44 goes to 41 while 45 stands alone.
    for (const Case c :
         {Case{21, 21}, Case{22, 21}, Case{27, 21}, Case{28, 28}, Case{41, 41}, Case{42, 41},
          Case{44, 41}, Case{45, 45}, Case{82, 81}, Case{83, 83}, Case{122, 121}, Case{123, 123}})
        EXPECT_EQ(CityFunctionOn::targetOf(c.id), c.target) << c.id;
}

TEST_F(CityFunctionOnTest, TwoDueFeaturesPlayHighestFirstTheSecondOnceTheFirstReportIsAccepted) {
    unshown({23, 131});
    // The first reply still omits 23, so 23 remains due while 131 is cleared; the second omits
    // nothing, which empties the due list.
    startServer(makeMap({{kReport, makeList({recorded(131, {23}), recorded(23)})}}));
    openCity();
    ASSERT_NE(animNode(131), nullptr);
    EXPECT_TRUE(handler().isPlayingAnim());
    // By the end of this step 131 must have sent its report, so that settle() can deliver the
    // reply. The short step after it gives the queue frames to start 23.
    advance(2.5);
    ASSERT_TRUE(settle());
    advance(0.1);
    ASSERT_NE(animNode(23), nullptr);
    advance(2.5);
    ASSERT_TRUE(settle());
    advance(0.1);
    // Matching the whole list also proves that each id was reported once, in playing order.
    EXPECT_THAT(reports(), ElementsAre(HasSubstr("[131]"), HasSubstr("[23]")));
    EXPECT_THAT(reports()[0], HasSubstr("\"type\":2"));
    EXPECT_THAT(handler().needAnimFunction(), IsEmpty());
    EXPECT_FALSE(handler().isPlayingAnim());
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(CityFunctionOnTest, ARefusedReportLeavesTheFeatureDueNoPanelAndNothingRunning) {
    expectStillDueAfter(makeMap({{"code", 5}, {"message", "no"}}));
}

// A success code is not enough to clear a feature: the data is empty, so 131 is still missing from
// the shown list.
TEST_F(CityFunctionOnTest, AnAcceptedReportThatDoesNotRecordTheIdLeavesItDue) {
    expectStillDueAfter(makeMap({{"code", 0}, {"data", makeTable()}}));
}

TEST_F(CityFunctionOnTest, ARunningFlagLeftBehindBlocksTheQueueForTenSecondsOfServerTime) {
    unshown({131});
    startServer();
    openCity();
    ASSERT_NE(layer(), nullptr);
    // The layer goes with its node; the running flag stays.
    city_->removeChildByName(kLayer);
    advance(5);
    handler().checkFunctionOn();
    EXPECT_EQ(layer(), nullptr);
    // Together with the 5 s before, 10.5 s have passed, just beyond the ten-second guard, so the
    // left-over flag no longer blocks 131.
    advance(5.5);
    handler().checkFunctionOn();
    EXPECT_NE(animNode(131), nullptr);
}

TEST_F(CityFunctionOnTest, TheReturnedTimeAndTheVeilFollowWhetherTheSceneMustScroll) {
    struct Case {
        int64_t id;
        double returned;
        double scrolledTo;
    };
    // The scene stands at 50 %: the forge (90 %) is away, the office (50 %) in view.
    for (const Case c : {Case{81, 3.1, 90}, Case{131, 2.8, 50}}) {
        SCOPED_TRACE(c.id);
        // The city is opened on the first pass only; the jump to 50 % then undoes the scroll to 90
        // % that the forge case left behind.
        if (!city_) {
            startServer();
            openCity();
        }
        scene().jumpToPercentHorizontal(50);
        const std::optional<double> returned = handler().createAnimUIAndPlay(c.id, true);
        ASSERT_TRUE(returned);
        EXPECT_NEAR(*returned, c.returned, 1e-9);
        ASSERT_NE(layer(), nullptr);
        // The limit of 3 separates the two cases, 3.1 s with a scroll and 2.8 s without. With a
        // scroll the veil starts clear and fades in; without one it is at 150 from the start.
        const bool scrolls = c.returned > 3;
        EXPECT_EQ(layer()->getOpacity(), scrolls ? 0 : 150);
        EXPECT_EQ(layer()->getLocalZOrder(), 5);
        advance(0.42);
        EXPECT_EQ(layer()->getOpacity(), 150);
        EXPECT_NEAR(scene().getScrolledPercentHorizontal(), c.scrolledTo, 0.5);
        // A test play reports nothing and ends with its layer.
        advance(3.5);
        EXPECT_EQ(layer(), nullptr);
        EXPECT_FALSE(handler().isPlayingAnim());
        EXPECT_THAT(reports(), IsEmpty());
    }
}

TEST_F(CityFunctionOnTest, TheIconLandsOnItsBuildingAtHalfSizeAndTheVeilLifts) {
    startServer();
    openCity();
    // The office in view: no scroll, the reveal starts at once.
    scene().jumpToPercentHorizontal(50);
    ASSERT_TRUE(handler().createAnimUIAndPlay(131, true));
    // Holds a reference of its own, so the node can still be read should its parent let go of it.
    Ref<engine::Node> anim(animNode(131));
    ASSERT_NE(anim, nullptr);
    engine::Node* building = node("btn_guanzhi");
    // The building and the animation have different parents, so the target goes through world
    // space into the layer's space before the two positions are compared.
    engine::Vec2 to = layer()->convertToNodeSpace(building->convertToWorldSpaceAR({0, 0}));
    // Lifts the target from the anchor to the middle of the building: an anchor at the bottom edge
    // adds half the height, a centred one adds nothing.
    to.y += building->getContentSize().height * std::abs(building->getAnchorPoint().y - 0.5);
    const engine::Vec2 from = anim->getPosition();
    // The flight has constant speed, so its length in seconds is the straight distance divided by
    // kMoveSpeed. Both ends are read before time moves.
    const double flight = std::hypot(to.x - from.x, to.y - from.y) / CityFunctionOn::kMoveSpeed;
    ASSERT_GT(flight, 0.04);
    // The reveal (23 frames), then the pause before the flight.
    advance(23.0 / 30 + 0.2);
    for (const char* part : {"sp_icon", "sp_title", "sp_bg"})
        EXPECT_TRUE(anim->getChildByName(part)->isVisible()) << part;
    // About 0.97 s in, the parts are shown but the icon must not have left yet.
    EXPECT_NEAR(anim->getPositionX(), from.x, 1e-9);
    // Covers the rest of the pause, the computed flight and a margin of 0.06 s.
    advance(0.3 + flight + 0.06);
    EXPECT_NEAR(anim->getPositionX(), to.x, 1);
    EXPECT_NEAR(anim->getPositionY(), to.y, 1);
    EXPECT_NEAR(anim->getScale(), 0.5, 1e-6);
    EXPECT_FALSE(anim->getChildByName("sp_bg")->isVisible());
    EXPECT_NEAR(anim->getChildByName("spine_eff")->getScale(), 1.2, 1e-9);
    EXPECT_EQ(layer()->getOpacity(), 0);
}

TEST_F(CityFunctionOnTest, AGuideOnlyFeaturePlaysWhenAskedAndIsReported) {
    // With cityAni at 2 the feature stays out of the due list although it is unshown, so opening
    // the city starts nothing.
    tsv::common("function_on").get(int64_t{21}).set("cityAni", 2);
    unshown({21});
    startServer(makeMap({{kReport, recorded(21)}}));
    openCity();
    EXPECT_THAT(handler().needAnimFunction(), IsEmpty());
    EXPECT_EQ(layer(), nullptr);
    // Called through the interface the city implements, and with false as second argument, which
    // makes this a real play that reports.
    FunctionOnPlayer& player = *city_;
    EXPECT_TRUE(player.createAnimUIAndPlay(21, false));
    advance(3);
    ASSERT_TRUE(settle());
    EXPECT_THAT(reports(), ElementsAre(HasSubstr("[21]")));
}

TEST_F(CityFunctionOnTest, ARebuildDropsTheQueueAndTheLayer) {
    unshown({23, 131});
    startServer();
    openCity();
    handler().checkFunctionOn();
    // 131 is running, so 23 alone waits; the repeated check must not queue it twice.
    ASSERT_EQ(handler().waitAnimArray().size(), 1u);
    ASSERT_NE(layer(), nullptr);
    handler().init(*city_, &scene(), city_->uiWidget());
    EXPECT_THAT(handler().waitAnimArray(), IsEmpty());
    EXPECT_EQ(layer(), nullptr);
    EXPECT_FALSE(handler().isPlayingAnim());
    // Nothing of the dropped animation reports later.
    advance(4);
    // The 4 s outlast a full play, so a callback surviving init() would have sent its report by
    // now.
    EXPECT_THAT(reports(), IsEmpty());
}

TEST_F(CityFunctionOnTest, BadDesignRowsAndRecordsPlayNothingOrThePlaceholder) {
    Value rows = tsv::common("function_on");
    // Text instead of a number: 81 then has no target, and even a direct call refuses to play it.
    rows.get(int64_t{81}).set("cityAni", "1");
    // Neither picture name is a plain relative one: the first climbs out of its folder, the second
    // starts at the root. Both must end as the placeholder.
    rows.get(int64_t{131}).set("functionIcon", "../../secret");
    rows.get(int64_t{131}).set("functionNameImg", "/etc/passwd");
    // Field 2 that is neither list nor set: nothing counts as shown.
    shown_ = Value(7);
    setRecord(ModulesRecord::guideModule, makeMap({{"2", shown_}}));
    startServer();
    openCity();
    EXPECT_FALSE(handler().hasTarget(81));
    EXPECT_FALSE(handler().createAnimUIAndPlay(81, true));
    EXPECT_THAT(handler().needAnimFunction(), ::testing::Contains(131));
    // Opening the city has already started a play; its layer goes first, so that the lookup by
    // name below finds the new one.
    city_->removeChildByName(kLayer);
    ASSERT_TRUE(handler().createAnimUIAndPlay(131, true));
    for (const char* part : {"sp_icon", "sp_title"}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(animNode(131)->getChildByName(part));
        ASSERT_NE(sprite, nullptr) << part;
        EXPECT_EQ(sprite->getPictureName(), ui::TEXTURE_UNKNOWN_PATH) << part;
    }
}

}  // namespace
